// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/new_file.h"
#include "preview/block_place.h"
#include "preview/canvas.h"
#include "preview/screen_font.h"

namespace glymora {

class Keyboard;

// The graphics state of the run: the canvas every drawing goes to and, when
// the program may open one and a display is there, the window that shows it.
// Without a window the canvas works alone and the run goes on.
class Graphics {
 public:
  Graphics();
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Only the program itself opens a window, so that tests never do. While
  // the window is open, keys come from it through the given keyboard.
  void AllowWindow(Keyboard& keys) { keys_ = &keys; }

  // Begins graphics on the first call: opens the window when allowed.
  void EnterGraphics();
  // Closes the window, if one was opened.
  void LeaveGraphics();
  // Shows the canvas in the window and keeps the window answering; a quick
  // run of drawing steps is shown at most every few milliseconds.
  void Present();

  // Writes the canvas as the next numbered picture of the document,
  // DOCUMENT-blockNNNN.png, into directory; a canvas of several screenfuls
  // adds DOCUMENT-blockNNNN-2.png, -3.png, ... for the ones below the first.
  // The first picture of a document removes the pictures an earlier run left
  // of it (plain files of exactly the names a run makes); each is written
  // whole under a temporary name that it creates anew. One that cannot be
  // written is reported once.
  void Snapshot(const std::string& directory, const std::string& document);

  // The canvas becomes the given number of screenfuls high, and the window
  // shows its first.
  void SetScreens(int screens);
  // The first row of the canvas that the window shows: a canvas taller than
  // the screen is seen one screenful at a time, moved by the mouse wheel.
  int ViewTop() const { return viewTop_; }
  // Moves the view down by pixels (up when negative), never off the canvas.
  void Scroll(int pixels);
  // Moves the view the least so that rows top to bottom are in it; rows
  // higher than the screen show their bottom.
  void Reveal(int top, int bottom);
  // The top rows of the canvas stay at the top of the window whatever the
  // view, so that a question standing there is seen until it is answered;
  // 0 lets them scroll again.
  void HoldTop(int rows) { heldRows_ = rows; }
  // The row of the canvas that the window shows in its row y.
  int ShownRow(int y) const { return y < heldRows_ ? y : viewTop_ + y; }

  // Names the document, the block and its lines in the window's title, and
  // what the program waits for when it waits for a particular answer.
  void ShowPlace(const BlockPlace& place, std::string_view awaited = {});
  // Back to the program's name alone, the memory of the title given back.
  void ForgetPlace() { std::string(kName).swap(title_); }
  const std::string& Title() const { return title_; }
  static constexpr const char* kName = "Glymora";

  // Whether a window shows the canvas; without one nobody sees it.
  bool HasWindow() const { return window_ != nullptr; }

  bool GraphicsActive = false;
  Canvas Screen;
  ScreenFontCache ScreenFonts;

 private:
  class Window;
  void DropLostWindow();
  std::unique_ptr<Window> window_;
  Keyboard* keys_ = nullptr;
  std::string title_ = kName;
  int viewTop_ = 0;
  int heldRows_ = 0;
  std::string snapshotDir_;
  std::string snapshotDocument_;
  int snapshotPid_ = 0;  // the process that began the document's pictures
  int snapshots_ = 0;
  bool snapshotFailed_ = false;
  NewFiles snapshotFiles_;  // how the folder's pictures are written
};

// The one graphics state of the process.
Graphics& TheGraphics();

}  // namespace glymora
