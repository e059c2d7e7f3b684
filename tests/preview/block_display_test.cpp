// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/block_display.h"

#include <gtest/gtest.h>

#include "config/configuration.h"
#include "document/block.h"
#include "output/tex_writer.h"
#include "preview/graphics.h"
#include "preview/pixels.h"
#include "preview/screen_font.h"
#include "test_support.h"

namespace glymora {
namespace {

using testing::Area;
using testing::ScratchDir;
using testing::ScreenFontBytes;

// How text looks in the 8 x 8 font, as Area shows it.
std::string Text(std::string_view text) {
  Canvas canvas;
  canvas.SetColor(15);
  canvas.OutTextXY(0, 0, text);
  return Area(canvas, 0, 0, 8 * static_cast<int>(text.size()), 8, 15);
}

// Fonts 1 (ONE) and 2 (TWO) are bound, and so is slot 20; ONE draws with the
// built-in font, TWO with a 4 x 4 screen font read from its file when first needed.
class BlockDisplayTest : public ::testing::Test {
 protected:
  BlockDisplayTest() : writer(out.File(), 3, 70) {
    fonts.Slots[1] = &fonts.AddMap(std::make_unique<FontMap>(fonts, "ONE"));
    fonts.Slots[2] = &fonts.AddMap(std::make_unique<FontMap>(fonts, "TWO"));
    fonts.Slots[20] = &fonts.AddMap(std::make_unique<FontMap>(fonts, "LAST"));
    // Every glyph of TWO is a hollow 4 x 4 square.
    std::string glyphs;
    for (int i = 0; i < 94; ++i) glyphs += "\xF9\x9F";
    dir.Write("two.sft", ScreenFontBytes(4, 4, glyphs));
    settings.FontDir = dir.Path().string();
    for (int slot : {1, 20}) {
      auto builtIn = std::make_unique<ScreenFont>();
      builtIn->LoadBuiltIn();
      graphics.ScreenFonts.Put(*fonts.Slots[slot], settings, std::move(builtIn));
    }
    settings.RowDist = 10;
    settings.ForeCol = 14;
    settings.BackCol = 1;
    block.PreviewY = 20;
  }

  void AddLines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) block.AddTextLine(line);
  }

  ScratchDir dir;
  FontTable fonts;
  Settings settings;
  Block block;
  testing::MemoryOutput out;
  TexWriter writer;
  Graphics graphics;
  const Canvas& screen = graphics.Screen;
};

TEST_F(BlockDisplayTest, DrawBlockShowsEachLineInItsScreenFontsOnABand) {
  AddLines({"A", "\\2ab\\1c\\3d\\1e"});  // font 3 is bound to no FontMap
  graphics.Screen.SetColor(7);
  graphics.Screen.OutTextXY(0, 400, "old");
  DrawBlock(graphics, fonts, block, settings);

  EXPECT_EQ(block.PreviewY, 40);
  EXPECT_TRUE(graphics.GraphicsActive);
  EXPECT_EQ(screen.GetPixel(1, 401), 0);  // the screen was cleared
  // The band covers y 20 to 20 + (2 + 2) * RowDist, the whole width.
  for (int y : {20, 45, 60}) {
    EXPECT_EQ(screen.GetPixel(0, y), 1) << y;
    EXPECT_EQ(screen.GetPixel(639, y), 1) << y;
  }
  EXPECT_EQ(screen.GetPixel(0, 19), 0);
  EXPECT_EQ(screen.GetPixel(0, 61), 0);
  // Line 1 at y 30, line 2 at y 40; x advances by each font's own width.
  EXPECT_EQ(Area(screen, 27, 30, 8, 8, 14), Text("A"));
  EXPECT_EQ(Area(screen, 26, 40, 9, 4, 14),
            ".########\n"
            ".#..##..#\n"
            ".#..##..#\n"
            ".########\n");
  EXPECT_EQ(Area(screen, 35, 40, 16, 8, 14), Text("ce"));
  const ScreenFont* two = graphics.ScreenFonts.Find(*fonts.Slots[2], settings);
  ASSERT_NE(two, nullptr);  // read on first use
  EXPECT_EQ(two->Width, 4);
}

TEST_F(BlockDisplayTest, DrawBlockOfNoLinesIsABandTwoRowsHigh) {
  DrawBlock(graphics, fonts, block, settings);
  EXPECT_EQ(screen.GetPixel(320, 40), 1);
  EXPECT_EQ(screen.GetPixel(320, 41), 0);
  EXPECT_EQ(block.PreviewY, 20);
}

TEST_F(BlockDisplayTest, ListLinesDrawsAFramedGridWithARuler) {
  AddLines({"ab  cdefghij", "\\+\\2k\\1 \\*z"});
  ListLines(graphics, block);
  // T = 36; n = 2 lines, W = 12 columns: Bottom = T + 8 * n + 8 = 60.
  EXPECT_EQ(block.PreviewY, 52);
  EXPECT_EQ(screen.GetPixel(25, 42), 8);   // frame from (25, T + 6)
  EXPECT_EQ(screen.GetPixel(125, 60), 8);  // to (8 * W + 29, Bottom)
  EXPECT_EQ(screen.GetPixel(126, 60), 0);
  // Long ticks at columns 1 and 10 run from T + 6 to Bottom + 18, with the
  // number under them; the others are short ticks below the frame.
  for (int x : {26, 98}) {
    EXPECT_EQ(screen.GetPixel(x, 43), 8) << x;
    EXPECT_EQ(screen.GetPixel(x, 78), 8) << x;
    EXPECT_EQ(screen.GetPixel(x, 79), 0) << x;
  }
  EXPECT_EQ(Area(screen, 28, 70, 8, 8, 8), Text("1"));
  EXPECT_EQ(Area(screen, 100, 70, 16, 8, 8), Text("10"));
  for (int x : {34, 90, 114}) {
    EXPECT_EQ(screen.GetPixel(x, 59), 0) << x;
    EXPECT_EQ(screen.GetPixel(x, 64), 8) << x;
    EXPECT_EQ(screen.GetPixel(x, 65), 0) << x;
  }
  // Line numbers by line kind, cells by font, spaces as middle dots.
  EXPECT_EQ(Area(screen, 0, 44, 16, 8, 15), Text(" 1"));
  EXPECT_EQ(Area(screen, 0, 52, 16, 8, 7), Text(" 2"));
  EXPECT_EQ(Area(screen, 27, 44, 32, 8, 15), Text("ab\xFA\xFA"));
  EXPECT_EQ(Area(screen, 27, 52, 8, 8, 2), Text("k"));
  EXPECT_EQ(Area(screen, 35, 52, 8, 8, 15), Text("\xFA"));
  EXPECT_EQ(Area(screen, 43, 52, 8, 8, 1), Text("z"));
}

TEST_F(BlockDisplayTest, GridColoursFollowTheFontNumber) {
  AddLines({"\\Fa\\2b\\3c\\9d\\0e\\*f"});
  ListLines(graphics, block);
  const std::pair<int, int> cells[] = {{0, 8}, {1, 15}, {2, 2}, {3, 3}, {9, 10}, {10, 11}, {20, 1}};
  for (size_t i = 0; i < std::size(cells); ++i) {
    EXPECT_EQ(Area(screen, 27 + 8 * static_cast<int>(i), 44, 8, 8, cells[i].second),
              Text(i == 0 ? "x" : std::string(1, static_cast<char>('a' + i - 1))))
        << "font " << cells[i].first;
  }
}

TEST_F(BlockDisplayTest, ListLinesOfNoLinesIsAnEmptyFrame) {
  ListLines(graphics, block);
  EXPECT_EQ(screen.GetPixel(25, 42), 8);
  EXPECT_EQ(screen.GetPixel(29, 44), 8);
  EXPECT_EQ(screen.GetPixel(27, 43), 0);
  EXPECT_EQ(screen.GetPixel(30, 44), 0);
}

TEST_F(BlockDisplayTest, ListFontsNamesTheBoundFontsInTheirColours) {
  fonts.Slots[0] = fonts.Slots[2];  // the SYSTEM font is not listed
  ListFonts(graphics, 570, 100, fonts);
  EXPECT_EQ(Area(screen, 570, 110, 24, 8, 15), Text("ONE"));
  EXPECT_EQ(Area(screen, 570, 120, 24, 8, 2), Text("TWO"));
  EXPECT_EQ(Area(screen, 570, 130, 32, 8, 1), Text("LAST"));
  EXPECT_EQ(Area(screen, 570, 140, 32, 8, 15).find('#'), std::string::npos);
}

TEST_F(BlockDisplayTest, ListFontsWithNoBoundFontDrawsNothing) {
  FontTable empty;
  ListFonts(graphics, 0, 0, empty);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screen.GetPixel(x, y), 0);
  }
}

TEST_F(BlockDisplayTest, ShowTextDrawsTheHeldLinesTwelvePixelsApart) {
  writer.AddString(
      "ab\xFE"
      "cd\xFE"
      "e");
  ShowText(graphics, 4, 100, writer);
  EXPECT_EQ(Area(screen, 4, 100, 16, 8, 2), Text("ab"));
  EXPECT_EQ(Area(screen, 4, 112, 16, 8, 2), Text("cd"));
  EXPECT_EQ(Area(screen, 4, 124, 8, 8, 2), Text("e"));
  EXPECT_EQ(Area(screen, 20, 100, 8, 8, 2).find('#'), std::string::npos);
}

TEST_F(BlockDisplayTest, ShowTextKeepsTheNewestLinesInView) {
  // Ten lines "0" to "9": from y 400 the seven newest fit, the last at 472;
  // from y 470 (or a y that ran out of range) the four newest move up over
  // what is drawn there, on black.
  TexWriter tall(out.File(), 20, 70);
  for (char c = '0'; c <= '9'; ++c) tall.AddString(std::string(1, c) + (c < '9' ? "\xFE" : ""));
  struct Case {
    int y, top;
    char first;
  };
  for (const Case& test : {Case{400, 400, '3'}, Case{470, 436, '6'}, Case{-5, 436, '6'}}) {
    graphics.Screen.ClearDevice();
    graphics.Screen.SetFillStyle(Canvas::kSolidFill, 5);
    graphics.Screen.Bar(0, 300, 639, 479);
    ShowText(graphics, 0, test.y, tall);
    for (char c = test.first; c <= '9'; ++c) {
      const int y = test.top + 12 * (c - test.first);
      EXPECT_EQ(Area(screen, 0, y, 8, 8, 2), Text(std::string(1, c))) << test.y << c;
    }
    EXPECT_EQ(Area(screen, 0, test.top - 12, 8, 8, 2).find('#'), std::string::npos) << test.y;
    EXPECT_EQ(screen.GetPixel(639, test.top), test.top < test.y ? 0 : 5) << test.y;
  }
}

TEST_F(BlockDisplayTest, AfterShowTextTheWriterHoldsOneLineFewer) {
  // Holding back 3 lines, the writer keeps "ab", "cd" and "e" after one more
  // break; after ShowText it counts one break more and writes "ab" out.
  writer.AddString(
      "ab\xFE"
      "cd\xFE"
      "e");
  ShowText(graphics, 0, 0, writer);
  EXPECT_EQ(writer.PendingBreaks(), 3);
  writer.BreakLine();
  EXPECT_EQ(out.Text(), "ab\r\n");
  EXPECT_EQ(writer.View(),
            "cd\xFE"
            "e\xFE");
}

TEST_F(BlockDisplayTest, FitScreenKeepsOneScreenfulUnlessTheBlockDoesNotFit) {
  // RowDist 10, lines of one key in the 8 x 8 font, fonts 1, 2 and 20 bound.
  // The band of n lines ends at 20 + (n + 2) * 10; the grid's ruler at
  // 20 + 10 n + 16 + 8 n + 8 + 18: n = 43 and n = 23 are the last that fit.
  struct Case {
    BlockScreen shown;
    int lines;
    int rowDist;
    int screens;
  };
  const Case cases[] = {
      {BlockScreen::kBlock, 43, 10, 1},       {BlockScreen::kBlock, 44, 10, 2},
      {BlockScreen::kGrid, 23, 10, 1},        {BlockScreen::kGrid, 24, 10, 2},
      {BlockScreen::kGridAndText, 23, 10, 1}, {BlockScreen::kGridAndText, 24, 10, 2},
      {BlockScreen::kGrid, 200, 10, 8},       {BlockScreen::kGrid, 210, 10, 1},
      {BlockScreen::kBlock, 100, -10, 1},     {BlockScreen::kBlock, 0, 10, 1},
  };
  for (const Case& test : cases) {
    block.Clear();
    block.PreviewY = 20;
    for (int i = 0; i < test.lines; ++i) block.AddTextLine("a");
    settings.RowDist = static_cast<int16_t>(test.rowDist);
    graphics.Scroll(480);
    FitScreen(graphics, fonts, block, settings, test.shown);
    EXPECT_EQ(screen.Screens(), test.screens) << test.lines << " lines, " << test.rowDist;
    EXPECT_EQ(graphics.ViewTop(), 0);
    if (test.screens == 1 || test.lines > 100) continue;
    // The first tall block's band, or its ruler, reaches the row just past the first screenful.
    DrawBlock(graphics, fonts, block, settings);
    if (test.shown == BlockScreen::kBlock) {
      EXPECT_EQ(screen.GetPixel(0, 480), 1);
      EXPECT_EQ(screen.GetPixel(0, 481), 0);
      continue;
    }
    ListLines(graphics, block);
    EXPECT_EQ(screen.GetPixel(26, 494), 8);  // the long tick of column 1
    EXPECT_EQ(screen.GetPixel(26, 495), 0);
    EXPECT_EQ(Area(screen, 0, 468, 16, 8, 15), Text("24"));
  }
  // A key of a font taller than the band reaches below it: from y 310, 250
  // rows high.
  dir.Write("tall.sft", ScreenFontBytes(8, 250, std::string(94 * 250, '\xFF')));
  fonts.Slots[3] = &fonts.AddMap(std::make_unique<FontMap>(fonts, "TALL"));
  block.Clear();
  block.PreviewY = 300;
  block.AddTextLine("\\3a");
  settings.RowDist = 10;
  FitScreen(graphics, fonts, block, settings, BlockScreen::kBlock);
  EXPECT_EQ(screen.Screens(), 2);
  fonts.Slots[3] = nullptr;
}

TEST_F(BlockDisplayTest, TheViewStaysOnTheCanvasAndShowTextMovesItToTheNewestLine) {
  graphics.SetScreens(2);
  graphics.Scroll(-50);
  EXPECT_EQ(graphics.ViewTop(), 0);
  graphics.Scroll(10000);
  EXPECT_EQ(graphics.ViewTop(), 480);
  graphics.Reveal(500, 600);  // in view already
  EXPECT_EQ(graphics.ViewTop(), 480);
  graphics.Reveal(100, 107);
  EXPECT_EQ(graphics.ViewTop(), 100);
  graphics.Reveal(0, 900);  // higher than the screen: its bottom
  EXPECT_EQ(graphics.ViewTop(), 421);
  graphics.Scroll(-1000);
  // Ten lines from y 600 all fit on two screenfuls; the last, "9", ends at 715.
  TexWriter tall(out.File(), 20, 70);
  for (char c = '0'; c <= '9'; ++c) tall.AddString(std::string(1, c) + (c < '9' ? "\xFE" : ""));
  ShowText(graphics, 0, 600, tall);
  EXPECT_EQ(Area(screen, 0, 600, 8, 8, 2), Text("0"));
  EXPECT_EQ(Area(screen, 0, 708, 8, 8, 2), Text("9"));
  EXPECT_EQ(graphics.ViewTop(), 715 - 479);
  graphics.SetScreens(1);
  EXPECT_EQ(graphics.ViewTop(), 0);
  graphics.Scroll(100);
  EXPECT_EQ(graphics.ViewTop(), 0);
}

}  // namespace
}  // namespace glymora
