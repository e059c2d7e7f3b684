// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Writes a screen font file for every font of a configuration, so that the
// preview draws documents legibly without ChiWriter's own font files. The
// glyph of each key shows what the key stands for: the character its LaTeX
// text names (a sum, an integral, a Greek letter), otherwise the font's
// character. With a GNU Unifont .hex file the glyphs come from Unifont, which
// has them all; a character Unifont lacks, or every glyph without one, comes
// from the code page 866 console font (then of the same height, 16 rows).
//
//   make_screen_fonts CONFIGURATION CONSOLE_FONT.psf OUTPUT_DIRECTORY [UNIFONT.hex]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "core/cp866.h"
#include "core/text_file.h"
#include "preview/screen_font.h"
#include "preview/symbols.h"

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

// The 8 x 16 glyphs of a Unifont .hex file ("03A3:0000...", 32 hex digits a
// glyph); the 16 x 16 ones do not fit a cell and are left out.
using UnifontGlyphs = std::map<char32_t, std::string>;

bool ReadUnifont(const std::string& path, UnifontGlyphs& glyphs) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || line.size() - colon - 1 != 32) continue;
    const auto code = static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
    std::string rows;
    for (size_t i = colon + 1; i + 2 <= line.size(); i += 2)
      rows += static_cast<char>(std::stoul(line.substr(i, 2), nullptr, 16));
    glyphs.emplace(code, std::move(rows));
  }
  return !glyphs.empty();
}

// The character a key stands for: what its LaTeX text names, otherwise the
// font's character in Unicode.
char32_t ShownCode(const glymora::FontMap& map, unsigned char key, unsigned char shown) {
  if (const std::string* text = map.Replacement(key); text != nullptr) {
    if (const char32_t symbol = glymora::SymbolOfText(*text); symbol != 0) return symbol;
  }
  if (shown < 0x20 || shown == 0x7F) return 0;
  return shown < 0x80 ? shown : glymora::kCp866High[shown - 0x80];
}

// The screen font file: the header with the name, width and height, then the
// glyphs of the character codes 33 to 255, a byte per row: Unifont's glyph of
// what the key shows where it has one, the console font's otherwise.
std::vector<char> ScreenFontFile(const glymora::FontMap& map, const ConsoleFont& font,
                                 const UnifontGlyphs& unifont) {
  const std::string header = glymora::ScreenFontHeader(map.Name, 8, font.Height);
  std::vector<char> file(header.begin(), header.end());
  for (int key = 33; key <= 255; ++key) {
    const unsigned char shown = map.ScreenChar(static_cast<unsigned char>(key));
    const auto found = unifont.find(ShownCode(map, static_cast<unsigned char>(key), shown));
    if (found != unifont.end()) {
      file.insert(file.end(), found->second.begin(), found->second.end());
    } else {
      const unsigned char* glyph = &font.Glyphs[static_cast<size_t>(shown) * font.Height];
      file.insert(file.end(), glyph, glyph + font.Height);
    }
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: make_screen_fonts CONFIGURATION CONSOLE_FONT.psf OUTPUT_DIRECTORY "
                 "[UNIFONT.hex]\n";
    return 2;
  }
  ConsoleFont font;
  if (!ReadConsoleFont(argv[2], font)) {
    std::cerr << "make_screen_fonts: '" << argv[2] << "' is no PSF version 1 console font\n";
    return 1;
  }
  UnifontGlyphs unifont;
  if (argc == 5 && !ReadUnifont(argv[4], unifont)) {
    std::cerr << "make_screen_fonts: '" << argv[4] << "' holds no 8 x 16 Unifont glyphs\n";
    return 1;
  }
  if (!unifont.empty() && font.Height != 16) {
    std::cerr << "make_screen_fonts: '" << argv[2] << "' must be 16 rows high, as Unifont is\n";
    return 1;
  }
  try {
    glymora::DiscardedPreamble preamble;
    glymora::Configuration config;
    glymora::IniReader reader(glymora::TextFileReader::Open(argv[1]));
    glymora::ReadConfiguration(reader, config, preamble);

    std::filesystem::create_directories(argv[3]);
    for (const auto& map : config.Fonts.Maps()) {
      const std::vector<char> file = ScreenFontFile(*map, font, unifont);
      const std::filesystem::path out = std::filesystem::path(argv[3]) / (map->Name + ".sft");
      std::ofstream(out, std::ios::binary).write(file.data(), static_cast<long>(file.size()));
    }
  } catch (const std::exception& error) {
    std::cerr << "make_screen_fonts: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
