// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// What the fuzz targets share: the parts of one input, the keys they type and
// an output file held in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "output/memory_output.h"
#include "preview/keyboard.h"
#include "preview/screen_font.h"

namespace glymora::fuzz {

// Parts of an input are separated by this line, which the seeds and the
// dictionary use so that mutations keep the structure most of the time.
inline constexpr std::string_view kSeparator = "\n--8<--\n";

// The next part of the input, up to the separator or the end.
inline std::string_view TakePart(std::string_view& rest) {
  const size_t at = rest.find(kSeparator);
  const std::string_view part = rest.substr(0, at);
  rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + kSeparator.size());
  return part;
}

// A ChiWriter screen font file: the 344-byte header with the glyph size, then
// the glyph bitmaps.
inline std::string ScreenFontBytes(int width, int height, const std::string& glyphs) {
  return glymora::ScreenFontHeader("", width, height) + glyphs;
}

// A new folder, removed when the process ends, holding an 8 x 8 screen font
// of the default extension for each name.
inline std::string MakeFontDir(std::initializer_list<const char*> names) {
  struct Removed {
    std::string Dir;
    ~Removed() { std::filesystem::remove_all(Dir); }
  };
  static Removed folder{(std::filesystem::temp_directory_path() / "glymora-fuzz-XXXXXX").string()};
  std::string& dir = folder.Dir;
  if (mkdtemp(dir.data()) == nullptr) std::abort();
  std::string glyphs;
  for (int i = 0; i < 94 * 8; ++i) glyphs += static_cast<char>(i * 37);
  for (const char* name : names) {
    std::ofstream(dir + "/" + name + ".sft", std::ios::binary) << ScreenFontBytes(8, 8, glyphs);
  }
  return dir;
}

// Keys typed ahead from the input; once they are used up the console has
// ended, as standard input does at its end.
class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(std::string_view keys) : keys_(keys) {}
  int ReadKey() override {
    if (next_ >= keys_.size()) return -1;
    return static_cast<unsigned char>(keys_[next_++]);
  }
  bool KeyWaiting() override { return next_ < keys_.size(); }

 private:
  std::string_view keys_;
  size_t next_ = 0;
};

using glymora::MemoryOutput;

}  // namespace glymora::fuzz
