// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Writes the screen font files of the sample configuration, made from the
// preview's 8 x 8 font: upright for STANDARD, slanted for ITALIC and MATHI.
// Usage: glymora_sample_fonts DIRECTORY
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "preview/font_8x8.h"

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 12;  // two blank rows above and below each 8 x 8 glyph
constexpr int kFirst = 33;   // glyph 1 is the shape of "!"
constexpr int kLast = 126;

void WriteFont(const std::string& directory, const std::string& name, bool slanted) {
  std::string bytes(344, '\0');
  name.copy(&bytes[1], name.size() < 18 ? name.size() : 17);
  bytes[19] = static_cast<char>(kWidth);
  bytes[20] = static_cast<char>(kHeight);
  for (int code = kFirst; code <= kLast; ++code) {
    const unsigned char* rows = glymora::Font8x8Glyph(static_cast<unsigned char>(code));
    std::array<unsigned char, kHeight> glyph{};
    for (int r = 0; r < 8; ++r) {
      const int shift = slanted ? (7 - r) / 3 : 0;
      glyph[static_cast<size_t>(r + 2)] = static_cast<unsigned char>(rows[r] >> shift);
    }
    bytes.append(reinterpret_cast<const char*>(glyph.data()), glyph.size());
  }
  std::ofstream(directory + "/" + name + ".sft", std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: glymora_sample_fonts DIRECTORY\n", stderr);
    return 2;
  }
  WriteFont(argv[1], "STANDARD", false);
  WriteFont(argv[1], "ITALIC", true);
  WriteFont(argv[1], "MATHI", true);
  WriteFont(argv[1], "SYSTEM", false);
  return 0;
}
