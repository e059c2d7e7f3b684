// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The screen font maker draws each key as what it stands for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "config/configuration.h"
#include "config/ini_reader.h"
#include "output/preamble_sink.h"
#include "test_support.h"

namespace glymora::testing {
namespace {

TEST(ScreenFontMaker, KeysShowTheSymbolsOfTheirTextsFromUnifontElseTheConsoleFont) {
  ScratchDir dir;
  // A console font whose glyph of code c is 16 rows of c; a Unifont with a
  // sum of full rows, the letter c of rows 0x0F, and an A too wide for a cell.
  std::string psf = std::string("\x36\x04") + '\0' + '\x10';
  for (int c = 0; c < 256; ++c) psf += std::string(16, static_cast<char>(c));
  dir.Write("console.psf", psf);
  std::string rows;
  for (int i = 0; i < 16; ++i) rows += "0F";
  dir.Write("unifont.hex", "2211:" + std::string(32, 'F') + "\n0063:" + rows +
                               "\n0041:" + std::string(64, 'F') + "\n");
  dir.Write("fonts.ini",
            "[MATH]\nAK = `1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\n"
            "BK = ~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?\nS = $\\sum$\nb = \\alpha\n");
  const std::string tool = GLYMORA_BUILD_DIR "/make_screen_fonts";
  const std::string command = "'" + tool + "' '" + (dir / "fonts.ini").string() + "' '" +
                              (dir / "console.psf").string() + "' '" + (dir / "out").string() +
                              "' '" + (dir / "unifont.hex").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string font = dir.Read("out/MATH.sft");
  ASSERT_EQ(font.size(), 344u + 223u * 16u);
  EXPECT_EQ(font[20], 16);
  const auto glyph = [&](char key) { return font.substr(344 + 16 * (key - 33), 16); };
  EXPECT_EQ(glyph('S'), std::string(16, '\xFF'));  // the sum its text names
  EXPECT_EQ(glyph('b'), std::string(16, 'b'));     // no alpha in this Unifont
  EXPECT_EQ(glyph('A'), std::string(16, 'A'));     // a wide glyph does not fit
  EXPECT_EQ(glyph('c'), std::string(16, '\x0F'));  // the font's own character
  // Without Unifont every glyph is the console font's; its height must match.
  EXPECT_EQ(std::system((command.substr(0, command.rfind(" '")) + " > /dev/null").c_str()), 0);
  EXPECT_EQ(dir.Read("out/MATH.sft").substr(344 + 16 * ('S' - 33), 16), std::string(16, 'S'));
}

// Lines of a block closer than the glyphs are high run into each other: a
// sum's limits cover the sum. Further apart, drawings on lines that follow
// each other break.
TEST(ScreenFontMaker, TheShippedRowDistIsTheHeightOfTheBuiltFonts) {
  IniReader reader(TextFileReader::Open(GLYMORA_SOURCE_DIR "/samples/Glymora.ini"));
  Configuration config;
  HeldPreamble preamble;
  ReadConfiguration(reader, config, preamble);
  int fonts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GLYMORA_BUILD_DIR "/fonts")) {
    if (entry.path().extension() != ".sft") continue;
    ++fonts;
    std::ifstream file(entry.path(), std::ios::binary);
    std::string header(ScreenFont::kHeaderBytes, '\0');
    ASSERT_TRUE(file.read(header.data(), ScreenFont::kHeaderBytes)) << entry.path();
    EXPECT_EQ(config.Settings.RowDist, header[ScreenFont::kHeightByte]) << entry.path();
  }
  EXPECT_GT(fonts, 0);
}

}  // namespace
}  // namespace glymora::testing
