// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/screen_font.h"

#include <gtest/gtest.h>

#include "config/configuration.h"
#include "preview/canvas.h"
#include "preview/font_8x8.h"
#include "preview/pixels.h"
#include "test_support.h"

namespace glymora {
namespace {

using testing::Area;
using testing::ScratchDir;
using testing::ScreenFontBytes;

// Screen font files are built byte by byte in a scratch folder, loaded, and drawn on a canvas
// whose pixels are compared as text. The tests fix how the glyph size and count follow from the
// header and the bitmap bytes, which codes draw, and what a refused file reports. The last two
// cover the path built for a font and the cache, which falls back to the built-in font when the
// file is missing.
TEST(ScreenFont, GlyphsFollowTheHeaderAndTrailingBytesAreIgnored) {
  ScratchDir dir;
  // At width 8 a row is one byte, so a glyph takes 14 bytes. The 47 bytes here hold three glyphs
  // and five left over.
  dir.Write("f.sft", ScreenFontBytes(8, 14, std::string(3 * 14 + 5, '\x55')));
  ScreenFont font;
  std::string reason;
  ASSERT_TRUE(font.Load((dir / "f.sft").string(), reason)) << reason;
  EXPECT_EQ(font.Width, 8);
  EXPECT_EQ(font.Height, 14);
  EXPECT_EQ(font.Count(), 3);  // the shapes of "!", the double quote and "#"
}

TEST(ScreenFont, RowsArePackedWithoutPadding) {
  // Width 6, height 2: the second row begins with the seventh bit of the
  // first byte. Glyph 1 ("!") is 100001 / 011110, glyph 2 ('"') is empty.
  ScratchDir dir;
  // The length 4 is passed because the zero bytes would otherwise end the string early.
  dir.Write("f.sft", ScreenFontBytes(6, 2, std::string("\x85\xE0\x00\x00", 4)));
  ScreenFont font;
  std::string reason;
  ASSERT_TRUE(font.Load((dir / "f.sft").string(), reason));
  ASSERT_EQ(font.Count(), 2);
  Canvas canvas;
  font.DrawChar(canvas, 100, 50, '!', 14);
  // The area starts one pixel above and to the left of the glyph, so its blank border also shows
  // that nothing is drawn outside the 6 x 2 cell.
  EXPECT_EQ(Area(canvas, 99, 49, 8, 4, 14),
            "........\n"
            ".#....#.\n"
            "..####..\n"
            "........\n");
}

TEST(ScreenFont, OnlyCharactersWithAGlyphDraw) {
  ScreenFont font;
  font.LoadBuiltIn();
  ASSERT_EQ(font.Count(), 223);  // "!" to code 255
  // Glyphs start at code 33, so these codes lie before the first one and must leave the canvas
  // blank.
  for (int code : {0, 31, 32}) {
    Canvas canvas;
    font.DrawChar(canvas, 0, 0, static_cast<unsigned char>(code), 15);
    EXPECT_EQ(Area(canvas, 0, 0, 8, 8, 15).find('#'), std::string::npos) << code;
  }
  Canvas canvas;
  canvas.SetColor(15);
  // The canvas's own text output gives the expected picture for a code above 127.
  canvas.OutTextXY(0, 0, "\xDB");
  font.DrawChar(canvas, 10, 0, 0xDB, 15);
  EXPECT_EQ(Area(canvas, 10, 0, 8, 8, 15), Area(canvas, 0, 0, 8, 8, 15));

  ScratchDir dir;
  // Loading into the same object replaces the built-in font. Two one-byte glyphs leave '"' (34 -
  // 33 = index 1) as the last, and '#' (index 2) without a shape.
  dir.Write("f.sft", ScreenFontBytes(8, 1, "\xFF\xFF"));
  std::string reason;
  ASSERT_TRUE(font.Load((dir / "f.sft").string(), reason)) << reason;
  Canvas small;
  font.DrawChar(small, 0, 0, '"', 15);  // glyph 2, the last
  font.DrawChar(small, 0, 1, '#', 15);  // past the last glyph
  EXPECT_EQ(Area(small, 0, 0, 8, 2, 15), "########\n........\n");
}

TEST(ScreenFont, FilesThatCannotBeReadSayWhy) {
  ScratchDir dir;
  // One byte less than the header needs.
  dir.Write("short.sft", std::string(343, '\x08'));
  dir.Write("narrow.sft", ScreenFontBytes(0, 14, std::string(100, '\xFF')));
  dir.Write("flat.sft", ScreenFontBytes(8, 0, std::string(100, '\xFF')));
  // On Linux a directory can be opened for reading and the error comes with the first read, so
  // this case needs more than a check that the file opened.
  std::filesystem::create_directory(dir / "folder.sft");
  const std::pair<const char*, const char*> cases[] = {
      {"missing.sft", "No such file or directory"},
      {"short.sft", "shorter than its 344-byte header"},
      {"narrow.sft", "its glyph width or height is 0"},
      {"flat.sft", "its glyph width or height is 0"},
      {"folder.sft", "Is a directory"},
  };
  for (auto [name, why] : cases) {
    ScreenFont font;
    std::string reason;
    EXPECT_FALSE(font.Load((dir / name).string(), reason)) << name;
    EXPECT_EQ(reason, why) << name;
    EXPECT_EQ(font.Count(), 0) << name;
  }
}

// Blanks are dropped and letters become capitals, also the code page 866 ones (A0 becomes 80),
// while the extension keeps its case and an empty one still leaves the dot. A backslash is added
// unless the directory is empty or already ends in one.
TEST(ScreenFontFileName, DirectoryIsNormalisedAndEndsInABackslash) {
  const struct {
    const char* dir;
    const char* ext;
    const char* file;
  } cases[] = {{"", "sft", "STANDARD.sft"},
               {" my fonts ", "sft", "MYFONTS\\STANDARD.sft"},
               {"c:\\chi\\", "Sft", "C:\\CHI\\STANDARD.Sft"},
               {"/usr/share/\xA0\xA1", "", "/USR/SHARE/\x80\x81\\STANDARD."}};
  for (const auto& c : cases) EXPECT_EQ(ScreenFontFileName(c.dir, "STANDARD", c.ext), c.file);
}

TEST(LoadScreenFont, FindsTheFileAsMsDosDidAndWarnsOnceForAMissingOne) {
  ScratchDir dir;
  // The name is in small letters although the map is called STANDARD, so the lookup must ignore
  // case. One 4 x 4 glyph is 16 bits, hence two bytes.
  dir.Write("fonts/standard.sft", ScreenFontBytes(4, 4, std::string(2, '\xF0')));
  FontTable table;
  FontMap present(table, "STANDARD");
  FontMap absent(table, "BOLD");
  Settings settings;
  settings.FontDir = (dir / "fon ts").string();  // blanks are dropped

  ::testing::internal::CaptureStderr();
  ScreenFontCache cache;
  // This reference is used after later calls have added another font, so the cache must not move
  // its entries.
  const ScreenFont& presentGlyphs = cache.FontFor(present, settings);
  const ScreenFont& absentGlyphs = cache.FontFor(absent, settings);
  cache.FontFor(absent, settings);  // read once
  const std::string warnings = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(presentGlyphs.Width, 4);
  EXPECT_EQ(presentGlyphs.Count(), 1);
  EXPECT_EQ(absentGlyphs.Width, 8);  // the built-in font stands in
  EXPECT_EQ(absentGlyphs.Count(), 223);
  // Comparing the whole text shows that the second request for the missing font added no warning.
  EXPECT_EQ(warnings, "glymora: cannot read screen font '" + (dir / "fonts").string() +
                          "/BOLD.sft': No such file or directory; its characters are drawn in "
                          "the built-in font\n");
}

}  // namespace
}  // namespace glymora
