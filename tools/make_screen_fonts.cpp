// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Writes a screen font file for every font of a configuration, so that the
// preview draws documents legibly without ChiWriter's own font files: the
// glyph of each key is the console font's glyph of that key's character.
//
//   make_screen_fonts CONFIGURATION CONSOLE_FONT.psf OUTPUT_DIRECTORY
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "core/text_file.h"
#include "preview/screen_font.h"

namespace {

// A PSF version 1 console font: 256 glyphs of 8 pixels by Height rows.
struct ConsoleFont {
  int Height = 0;
  std::vector<unsigned char> Glyphs;
};

bool ReadConsoleFont(const std::string& path, ConsoleFont& font) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04) return false;
  font.Height = bytes[3];
  const size_t size = 256 * static_cast<size_t>(font.Height);
  if (font.Height == 0 || bytes.size() < 4 + size) return false;
  font.Glyphs.assign(bytes.begin() + 4, bytes.begin() + 4 + static_cast<long>(size));
  return true;
}

// The screen font file: a 344-byte header with the name, width and height,
// then the glyphs of the character codes 33 to 255, a byte per row.
std::vector<char> ScreenFontFile(const glymora::FontMap& map, const ConsoleFont& font) {
  const std::string header = glymora::ScreenFontHeader(map.Name, 8, font.Height);
  std::vector<char> file(header.begin(), header.end());
  for (int key = 33; key <= 255; ++key) {
    const unsigned char shown = map.ScreenChar(static_cast<unsigned char>(key));
    const unsigned char* glyph = &font.Glyphs[static_cast<size_t>(shown) * font.Height];
    file.insert(file.end(), glyph, glyph + font.Height);
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_screen_fonts CONFIGURATION CONSOLE_FONT.psf OUTPUT_DIRECTORY\n";
    return 2;
  }
  ConsoleFont font;
  if (!ReadConsoleFont(argv[2], font)) {
    std::cerr << "make_screen_fonts: '" << argv[2] << "' is no PSF version 1 console font\n";
    return 1;
  }
  try {
    glymora::DiscardedPreamble preamble;
    glymora::Configuration config;
    glymora::IniReader reader(glymora::TextFileReader::Open(argv[1]));
    glymora::ReadConfiguration(reader, config, preamble);

    std::filesystem::create_directories(argv[3]);
    for (const auto& map : config.Fonts.Maps()) {
      const std::vector<char> file = ScreenFontFile(*map, font);
      const std::filesystem::path out = std::filesystem::path(argv[3]) / (map->Name + ".sft");
      std::ofstream(out, std::ios::binary).write(file.data(), static_cast<long>(file.size()));
    }
  } catch (const std::exception& error) {
    std::cerr << "make_screen_fonts: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
