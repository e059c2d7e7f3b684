// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Helpers shared by the tests: in-memory output files and scratch folders.
#pragma once

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "output/memory_output.h"
#include "preview/screen_font.h"

namespace glymora::testing {

using glymora::MemoryOutput;

// A fresh folder under the system's temporary directory, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glymora-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path path_;
};

// A ChiWriter screen font file: the 344-byte header with the glyph size,
// then the glyph bitmaps as given.
inline std::string ScreenFontBytes(int width, int height, const std::string& glyphs) {
  return ScreenFontHeader("SHAPE", width, height) + glyphs;
}

// Whether a run ended through the signal, as a wait status. Under
// AddressSanitizer a SIGSEGV is the sanitizer's to report, and it exits 1.
inline bool EndedBySignal(int status, int signal) {
#if defined(__SANITIZE_ADDRESS__)
  if (signal == SIGSEGV) return WIFEXITED(status) && WEXITSTATUS(status) == 1;
#endif
  return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

// Waits up to twenty seconds for the condition, looking every 20 ms; never
// hangs a test.
template <typename Condition>
bool WaitFor(Condition condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

}  // namespace glymora::testing
