// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/graphics.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/cp866.h"
#include "core/dos_path.h"
#include "core/foreign_memory.h"
#include "core/program_end.h"
#include "core/warning.h"
#include "preview/keyboard.h"
#include "preview/snapshot.h"
#include "preview/window_keys.h"

namespace glymora {

namespace {

// A burst of drawing steps is shown at most this often; a wait for a key
// always shows the latest picture.
constexpr Uint32 kFrameMs = 20;

// A step of the mouse wheel moves a tall block's screen by a tenth of the window.
constexpr int kWheelStep = Canvas::kHeight / 10;
constexpr int kScrollBarWidth = 2;

// The video drivers to try: the user's choice, or those whose display is
// named in the environment, so that SDL never falls back to drawing nowhere
// and never complains about a display that is not there.
std::string VideoDrivers() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen != nullptr && *chosen != '\0') return chosen;
  std::string drivers;
  if (std::getenv("DISPLAY") != nullptr) drivers = "x11";
  if (std::getenv("WAYLAND_DISPLAY") != nullptr)
    drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

// SDL is loaded only when a display is named: linked, it would load its
// audio, X11 and Wayland libraries before main in every run.
// clang-format off
#define GLYMORA_SDL_FUNCTIONS(X) \
  X(SDL_SetHint) \
  X(SDL_Init) \
  X(SDL_Quit) \
  X(SDL_GetCurrentVideoDriver) \
  X(SDL_GetDisplayUsableBounds) \
  X(SDL_CreateWindow) \
  X(SDL_CreateRenderer) \
  X(SDL_RenderSetLogicalSize) \
  X(SDL_RenderSetIntegerScale) \
  X(SDL_CreateTexture) \
  X(SDL_RaiseWindow) \
  X(SDL_DestroyTexture) \
  X(SDL_DestroyRenderer) \
  X(SDL_DestroyWindow) \
  X(SDL_LockTexture) \
  X(SDL_UnlockTexture) \
  X(SDL_SetRenderDrawColor) \
  X(SDL_RenderClear) \
  X(SDL_RenderCopy) \
  X(SDL_RenderPresent) \
  X(SDL_GetTicks) \
  X(SDL_PollEvent) \
  X(SDL_WaitEventTimeout) \
  X(SDL_HideWindow) \
  X(SDL_SetWindowTitle) \
  X(SDL_GetWindowWMInfo)
// clang-format on

struct SdlFunctions {
#define GLYMORA_SDL_POINTER(name) decltype(&::name) name = nullptr;
  GLYMORA_SDL_FUNCTIONS(GLYMORA_SDL_POINTER)
#undef GLYMORA_SDL_POINTER
};

// The library's functions, or nullptr when it or one of them is missing. The
// library stays loaded to the end of the process.
const SdlFunctions* LoadSdl() {
  static SdlFunctions functions;
  static const bool loaded = [] {
    void* library = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    bool complete = true;
#define GLYMORA_SDL_LOOKUP(name)                                   \
  if (void* address = ::dlsym(library, #name); address != nullptr) \
    functions.name = reinterpret_cast<decltype(&::name)>(address); \
  else                                                             \
    complete = false;
    GLYMORA_SDL_FUNCTIONS(GLYMORA_SDL_LOOKUP)
#undef GLYMORA_SDL_LOOKUP
    return complete;
  }();
  return loaded ? &functions : nullptr;
}

// SDL falls back to drawing nowhere when there is no display; that is no
// window for the user.
bool RealDisplay(const SdlFunctions& sdl) {
  const char* current = sdl.SDL_GetCurrentVideoDriver();
  return current != nullptr && std::strcmp(current, "offscreen") != 0 &&
         std::strcmp(current, "dummy") != 0;
}

// When the display goes away the X library calls the IO error handler, then
// the exit handler, which ends the program unless one of our own returns
// instead: the connection is then marked dead and every later call returns
// at once, so the run can go on without the window. The exit handler exists
// from libX11 1.7 on; without it the program ends as before.
volatile sig_atomic_t displayLost = 0;

int OnDisplayError(Display*) { return 0; }
void OnDisplayLost(Display*, void*) { displayLost = 1; }

void SurviveDisplayLoss(const SdlFunctions& sdl, SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl.SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  // Loaded already, by SDL: only looked up.
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  using SetExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
  using SetErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
  const auto setExit = reinterpret_cast<SetExitHandler>(::dlsym(x11, "XSetIOErrorExitHandler"));
  const auto setError = reinterpret_cast<SetErrorHandler>(::dlsym(x11, "XSetIOErrorHandler"));
  if (setExit == nullptr || setError == nullptr) return;
  // The library's own handler would print a line of its own; the run says it.
  setError(OnDisplayError);
  setExit(info.info.x11.display, OnDisplayLost, nullptr);
}

}  // namespace

// The SDL window showing the canvas at a whole-number scale, and the keys
// typed into it. What SDL and the window system allocate in its calls is
// theirs, not the program's.
class Graphics::Window : public KeySource {
 public:
  static std::unique_ptr<Window> Open(Graphics& graphics);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void Present();
  int ReadKey() override;
  bool KeyWaiting() override;

 private:
  Window(const SdlFunctions& sdl, Graphics& graphics)
      : sdl_(sdl), graphics_(graphics), canvas_(graphics.Screen), title_(&graphics.title_) {}
  bool Create();
  void Render();
  void Pump();
  void Handle(const SDL_Event& event);
  void Push(int byte);

  const SdlFunctions& sdl_;
  Graphics& graphics_;  // its view of the canvas
  const Canvas& canvas_;
  const std::string* title_;  // set with the next picture: one change a frame at most
  std::string shownTitle_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Uint32 lastFrame_ = 0;
  bool dirty_ = true;
  bool closed_ = false;  // the user closed the window: no more keys
  std::array<int, 64> keys_{};
  int head_ = 0;
  int count_ = 0;
};

std::unique_ptr<Graphics::Window> Graphics::Window::Open(Graphics& graphics) {
  const ForeignMemory foreign;
  const std::string drivers = VideoDrivers();
  if (drivers.empty()) return nullptr;
  const SdlFunctions* loaded = LoadSdl();
  if (loaded == nullptr) return nullptr;
  const SdlFunctions& sdl = *loaded;
  sdl.SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  // Ctrl-C ends the program as it does without a window.
  sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl.SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (sdl.SDL_Init(SDL_INIT_VIDEO) != 0) {
    sdl.SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window(sdl, graphics));
  if (!RealDisplay(sdl) || !window->Create()) return nullptr;
  return window;
}

bool Graphics::Window::Create() {
  int scale = 1;
  SDL_Rect bounds;
  if (sdl_.SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
    scale = std::max(
        1, std::min(bounds.w * 9 / 10 / Canvas::kWidth, bounds.h * 9 / 10 / Canvas::kHeight));
  }
  shownTitle_ = *title_;
  window_ =
      sdl_.SDL_CreateWindow(shownTitle_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            Canvas::kWidth * scale, Canvas::kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return false;
  renderer_ = sdl_.SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = sdl_.SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return false;
  sdl_.SDL_RenderSetLogicalSize(renderer_, Canvas::kWidth, Canvas::kHeight);
  sdl_.SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  texture_ = sdl_.SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, Canvas::kWidth, Canvas::kHeight);
  if (texture_ == nullptr) return false;
  SurviveDisplayLoss(sdl_, window_);
  sdl_.SDL_RaiseWindow(window_);
  Render();
  return true;
}

Graphics::Window::~Window() {
  const ForeignMemory foreign;
  if (texture_ != nullptr) sdl_.SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) sdl_.SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) sdl_.SDL_DestroyWindow(window_);
  sdl_.SDL_Quit();
}

void Graphics::Window::Render() {
  if (shownTitle_ != *title_) {
    shownTitle_ = *title_;
    sdl_.SDL_SetWindowTitle(window_, shownTitle_.c_str());
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (sdl_.SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    // The canvas may have become shorter since the view last moved.
    graphics_.Scroll(0);
    const int top = graphics_.ViewTop();
    for (int y = 0; y < Canvas::kHeight; ++y) {
      const uint8_t* source = canvas_.Row(graphics_.ShownRow(y));
      auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + y * pitch);
      for (int x = 0; x < Canvas::kWidth; ++x) {
        const Rgb& c = kEgaPalette[source[x]];
        row[x] = 0xFF000000u | (Uint32{c.Red} << 16) | (Uint32{c.Green} << 8) | c.Blue;
      }
    }
    // On a tall canvas a bar at the right edge shows where the view stands.
    if (canvas_.Height() > Canvas::kHeight) {
      const int from = top * Canvas::kHeight / canvas_.Height();
      const int to = (top + Canvas::kHeight) * Canvas::kHeight / canvas_.Height();
      const Rgb& c = kEgaPalette[7];
      for (int y = from; y < to; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + y * pitch);
        for (int x = Canvas::kWidth - kScrollBarWidth; x < Canvas::kWidth; ++x) {
          row[x] = 0xFF000000u | (Uint32{c.Red} << 16) | (Uint32{c.Green} << 8) | c.Blue;
        }
      }
    }
    sdl_.SDL_UnlockTexture(texture_);
  }
  sdl_.SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl_.SDL_RenderClear(renderer_);
  sdl_.SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  sdl_.SDL_RenderPresent(renderer_);
  lastFrame_ = sdl_.SDL_GetTicks();
  dirty_ = false;
}

void Graphics::Window::Present() {
  const ForeignMemory foreign;
  dirty_ = true;
  Pump();
  if (sdl_.SDL_GetTicks() - lastFrame_ >= kFrameMs) Render();
}

void Graphics::Window::Pump() {
  SDL_Event event;
  while (sdl_.SDL_PollEvent(&event)) Handle(event);
}

void Graphics::Window::Push(int byte) {
  if (count_ == static_cast<int>(keys_.size())) return;
  keys_[static_cast<size_t>((head_ + count_) % static_cast<int>(keys_.size()))] = byte;
  ++count_;
}

void Graphics::Window::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (const int code = WindowKeyCode(event.key.keysym.scancode); code > 0) {
        Push(code);
      } else if (code < 0) {
        Push(0);
        Push(-code);
      }
      break;
    case SDL_MOUSEWHEEL: {
      // Not a key: the wheel only moves the view of a block taller than the screen.
      const int steps =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      const int before = graphics_.ViewTop();
      graphics_.Scroll(-steps * kWheelStep);
      if (graphics_.ViewTop() != before) dirty_ = true;
      break;
    }
    case SDL_TEXTINPUT:
      for (const char c : WindowTextCodes(event.text.text)) Push(static_cast<unsigned char>(c));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (!closed_) Push(27);
        closed_ = true;
        sdl_.SDL_HideWindow(window_);
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        dirty_ = true;
      }
      break;
    case SDL_QUIT:
      if (!closed_) Push(27);
      closed_ = true;
      break;
    default: break;
  }
}

int Graphics::Window::ReadKey() {
  const ForeignMemory foreign;
  while (count_ == 0 && !closed_) {
    if (displayLost) {
      graphics_.DropLostWindow();
      return kSourceGone;
    }
    if (dirty_) Render();
    SDL_Event event;
    if (sdl_.SDL_WaitEventTimeout(&event, 100)) {
      Handle(event);
      Pump();
    }
  }
  if (count_ == 0) return -1;
  const int byte = keys_[static_cast<size_t>(head_)];
  head_ = (head_ + 1) % static_cast<int>(keys_.size());
  --count_;
  return byte;
}

bool Graphics::Window::KeyWaiting() {
  const ForeignMemory foreign;
  Pump();
  if (displayLost && count_ == 0) {
    Keyboard* keys = graphics_.keys_;
    graphics_.DropLostWindow();
    return keys != nullptr && keys->KeyWaiting();
  }
  return count_ > 0;
}

Graphics::Graphics() = default;

// The program closes its window itself when it ends well. A window still
// open here belongs to a run that exit() ended (an X library older than 1.7
// does so when the display goes away): calls into a lost display could spin for ever, so
// the window is left to the end of the process, still reachable.
Graphics::~Graphics() {
  [[maybe_unused]] static Window* abandoned = nullptr;
  if (window_ != nullptr) abandoned = window_.release();
}

void Graphics::EnterGraphics() {
  if (GraphicsActive) return;
  GraphicsActive = true;
  if (keys_ == nullptr) return;
  window_ = Window::Open(*this);
  if (window_ != nullptr) keys_->SetSource(window_.get());
}

void Graphics::LeaveGraphics() {
  if (window_ == nullptr) return;
  if (keys_ != nullptr) keys_->SetSource(nullptr);
  window_.reset();
  // Keys typed on the terminal while the window had the keyboard were meant
  // for the program, never for the shell that comes after it. In the
  // background the terminal's keys belong to someone else.
  if (::isatty(STDIN_FILENO) == 1 && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp())
    ::tcflush(STDIN_FILENO, TCIFLUSH);
}

void Graphics::Present() {
  if (window_ == nullptr) return;
  window_->Present();
  if (displayLost) DropLostWindow();
}

// Its calls would go to a dead connection: the window is left as it is, still
// reachable, and the keys come from standard input again.
void Graphics::DropLostWindow() {
  if (window_ == nullptr) return;
  if (keys_ != nullptr) keys_->SetSource(nullptr);
  [[maybe_unused]] static Window* lost = nullptr;
  lost = window_.release();
  Warn("the display went away; the run goes on without the window");
}

void Graphics::SetScreens(int screens) {
  Screen.SetScreens(screens);
  viewTop_ = 0;
}

void Graphics::Scroll(int pixels) {
  viewTop_ = std::clamp(viewTop_ + pixels, 0, Screen.Height() - Canvas::kHeight);
}

void Graphics::Reveal(int top, int bottom) {
  if (bottom >= viewTop_ + Canvas::kHeight) Scroll(bottom - (viewTop_ + Canvas::kHeight) + 1);
  if (top < viewTop_ && bottom - top < Canvas::kHeight) Scroll(top - viewTop_);
}

void Graphics::ShowPlace(const BlockPlace& place, std::string_view awaited) {
  title_ = std::string(kName) + ": " + PlaceText(place);
  if (!awaited.empty()) title_ += ": " + std::string(awaited);
}

namespace {

bool IsNumber(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Exactly the names a run makes for a document: DOCUMENT-blockNNNN.png, the
// number in four digits or more without a needless leading zero and never 0,
// and DOCUMENT-blockNNNN-K.png for the screenfuls 2 to 8 of a tall block. A
// file of the user's that only looks like one is left alone.
bool IsPictureOf(const std::string& name, const std::string& document) {
  const std::string head = document + "-block";
  if (!name.starts_with(head) || !name.ends_with(".png")) return false;
  std::string_view number =
      std::string_view(name).substr(head.size(), name.size() - head.size() - 4);
  if (number.size() > 2 && number[number.size() - 2] == '-') {
    const char screen = number.back();
    if (screen < '2' || screen > '8') return false;
    number.remove_suffix(2);
  }
  if (!IsNumber(number) || number.size() < 4) return false;
  if (number.size() > 4 && number[0] == '0') return false;
  return number != "0000";
}

// Only plain files go: a link or a folder of such a name is not a picture of
// ours, and removing the link never touches what it leads to.
void RemovePicturesOf(const std::string& dir, const std::string& document) {
  std::error_code error;
  std::filesystem::directory_iterator entries(dir.empty() ? "." : dir, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    std::error_code kind;
    if (IsPictureOf(entries->path().filename().string(), document) &&
        entries->is_regular_file(kind) && !entries->is_symlink(kind)) {
      std::filesystem::remove(entries->path(), kind);
    }
  }
}

}  // namespace

void Graphics::Snapshot(const std::string& directory, const std::string& document) {
  // A folder named as it is found needs no looking for again.
  const bool found = snapshots_ > 0 && directory == snapshotDir_ && document == snapshotDocument_;
  const std::string dir = found ? snapshotDir_ : ResolveDosPath(directory);
  if (dir != snapshotDir_ || document != snapshotDocument_) {
    snapshotDir_ = dir;
    snapshotDocument_ = document;
    snapshots_ = 0;
    snapshotFailed_ = false;
    snapshotPid_ = ::getpid();
    snapshotFiles_ = NewFiles();
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    RemovePicturesOf(dir, document);
  }
  ++snapshots_;
  const std::string folder = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  for (int screen = 1; screen <= Screen.Screens(); ++screen) {
    char number[32];
    if (screen == 1) {
      std::snprintf(number, sizeof number, "%04d", snapshots_);
    } else {
      std::snprintf(number, sizeof number, "%04d-%d", snapshots_, screen);
    }
    const std::string name = document + "-block" + number + ".png";
    const std::string path = folder + name;
    std::string reason;
    const bool written = snapshotFiles_.Write(
        folder, name, folder + "." + name + "." + std::to_string(snapshotPid_) + ".",
        SnapshotPng(Screen, (screen - 1) * Canvas::kHeight), reason);
    if (!written && !snapshotFailed_) {
      snapshotFailed_ = true;
      Warn("cannot write the snapshot '" + path + "': " + reason);
    }
  }
}

Graphics& TheGraphics() {
  static Graphics graphics;
  return graphics;
}

}  // namespace glymora
