// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "preview/font_8x8.h"

namespace glymora {
namespace {

// The pixels of an 8 x 8 character cell as rows of '#' and '.'.
std::string Cell8x8(const Canvas& canvas, int x, int y, int colour) {
  std::string rows;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) rows += canvas.GetPixel(x + c, y + r) == colour ? '#' : '.';
    rows += '\n';
  }
  return rows;
}

std::string Glyph8x8(unsigned char code) {
  std::string rows;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) rows += (Font8x8Glyph(code)[r] & (0x80 >> c)) ? '#' : '.';
    rows += '\n';
  }
  return rows;
}

TEST(Font8x8, IsCodePage866) {
  EXPECT_EQ(Glyph8x8('A'),
            "..##....\n"
            ".####...\n"
            "##..##..\n"
            "##..##..\n"
            "######..\n"
            "##..##..\n"
            "##..##..\n"
            "........\n");
  std::string blank;
  for (int r = 0; r < 8; ++r) blank += "........\n";
  EXPECT_EQ(Glyph8x8(' '), blank);
  // Code page 866 has the Cyrillic small er at 0xE0, shaped like a Latin p.
  EXPECT_EQ(Glyph8x8(0xE0).substr(0, 4 * 9), Glyph8x8('p').substr(0, 4 * 9));
}

TEST(Canvas, ClearingLeavesNoPixelOfAnyDrawingAnywhere) {
  Canvas canvas;
  for (int round = 0; round < 3; ++round) {
    canvas.SetColor(9);
    canvas.SetFillStyle(Canvas::kSolidFill, 4);
    canvas.PutPixel(5, 0, 7);
    canvas.Bar(-10, 100, 700, 102 + round);
    canvas.Line(0, 470, 639, 479);
    canvas.Rectangle(600, 200 - round, 700, 300);
    canvas.OutTextXY(300, 476, "Wg");
    canvas.PutPixel(639, 479, 2);
    canvas.Bar(10, -5, 5, -1);  // wholly off the screen
    canvas.ClearDevice();
    for (int i = 0; i < Canvas::kWidth * Canvas::kHeight; ++i) {
      ASSERT_EQ(canvas.Pixels()[i], 0) << "pixel " << i << " after round " << round;
    }
  }
  canvas.ClearDevice();  // a clear screen stays clear
  EXPECT_EQ(canvas.GetPixel(5, 0), 0);

  // Clearing around rows keeps theirs, and only those are drawn on after it.
  for (const int y : {0, 99, 100, 150, 151, 479}) canvas.PutPixel(3, y, 6);
  canvas.ClearDeviceBut(100, 150);
  for (const int y : {0, 99, 151, 479}) EXPECT_EQ(canvas.GetPixel(3, y), 0) << y;
  EXPECT_EQ(canvas.GetPixel(3, 100), 6);
  EXPECT_EQ(canvas.GetPixel(3, 150), 6);
  EXPECT_EQ(canvas.DrawnTop(), 100);
  EXPECT_EQ(canvas.DrawnBottom(), 150);
  canvas.ClearDeviceBut(-20, -10);  // rows off the screen keep nothing
  EXPECT_EQ(canvas.GetPixel(3, 100), 0);
  EXPECT_GT(canvas.DrawnTop(), canvas.DrawnBottom());
}

TEST(Canvas, TextDrawsOnlyTheSetPixelsOfEachCharacter) {
  Canvas canvas;
  canvas.SetFillStyle(Canvas::kSolidFill, 1);
  canvas.Bar(0, 0, 100, 20);
  canvas.SetColor(14);
  canvas.OutTextXY(10, 5, "AZ");
  EXPECT_EQ(Cell8x8(canvas, 10, 5, 14), Glyph8x8('A'));
  EXPECT_EQ(Cell8x8(canvas, 18, 5, 14), Glyph8x8('Z'));
  EXPECT_EQ(canvas.GetPixel(10, 5), 1);  // clear pixel: the bar shows through
}

TEST(Canvas, BarsAndLinesIncludeBothEnds) {
  Canvas canvas;
  canvas.SetFillStyle(Canvas::kSolidFill, 3);
  canvas.Bar(12, 8, 10, 6);  // corners in any order
  EXPECT_EQ(canvas.GetPixel(10, 6), 3);
  EXPECT_EQ(canvas.GetPixel(12, 8), 3);
  EXPECT_EQ(canvas.GetPixel(13, 8), 0);
  EXPECT_EQ(canvas.GetPixel(12, 9), 0);

  canvas.SetColor(8);
  canvas.Line(30, 10, 30, 14);
  for (int y = 10; y <= 14; ++y) EXPECT_EQ(canvas.GetPixel(30, y), 8) << y;
  EXPECT_EQ(canvas.GetPixel(30, 15), 0);
  canvas.Line(40, 0, 44, 4);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(canvas.GetPixel(40 + i, i), 8) << i;

  canvas.SetColor(5);
  canvas.Rectangle(50, 50, 53, 52);
  EXPECT_EQ(canvas.GetPixel(50, 50), 5);
  EXPECT_EQ(canvas.GetPixel(53, 52), 5);
  EXPECT_EQ(canvas.GetPixel(51, 51), 0);  // the inside stays
}

TEST(Canvas, DrawingIsClippedAtTheEdges) {
  Canvas canvas;
  canvas.SetColor(15);
  canvas.OutTextXY(-4, -4, "\xDB");  // a full block, three quarters off the screen
  EXPECT_EQ(canvas.GetPixel(0, 0), 15);
  EXPECT_EQ(canvas.GetPixel(3, 3), 15);
  EXPECT_EQ(canvas.GetPixel(4, 4), 0);
  canvas.OutTextXY(636, 476, "\xDB\xDB");
  EXPECT_EQ(canvas.GetPixel(639, 479), 15);
  canvas.SetFillStyle(Canvas::kSolidFill, 2);
  canvas.Bar(-100, 470, 10000, 30000);
  EXPECT_EQ(canvas.GetPixel(0, 479), 2);
  EXPECT_EQ(canvas.GetPixel(639, 470), 2);
  canvas.Line(-50, 5, 700, 5);
  canvas.PutPixel(640, 0, 15);
  canvas.PutPixel(-1, 0, 15);
  EXPECT_EQ(canvas.GetPixel(640, 0), 0);
  EXPECT_EQ(canvas.GetMaxX(), 639);
}

// Bit patterns of every width their rows are read in: narrower than a byte,
// a byte, rows that begin inside a byte, wider than two bytes; whole on the
// screen, cut at each edge and off it. Each sets exactly the pixels, and marks
// exactly the rows as drawn, that setting its bits one pixel at a time does.
TEST(Canvas, BitPatternsSetThePixelsOfTheirOnesOnly) {
  const int sizes[][2] = {{1, 1}, {6, 2}, {8, 16}, {8, 1}, {13, 5}, {17, 3}};
  // On a canvas of two screenfuls, (300, 472) lies across the seam of the
  // first screenful's rows and those below it.
  const int places[][2] = {{100, 50}, {-5, -3},  {636, 476}, {-11, 200},
                           {0, 470},  {645, 10}, {300, 472}};
  std::mt19937 random(3);
  for (const int screens : {1, 2})
    for (const auto [w, h] : sizes) {
      for (const auto [x, y] : places) {
        // Exactly the pattern's bytes, some of them blank.
        std::vector<uint8_t> bits(static_cast<size_t>(w * h + 7) / 8);
        for (uint8_t& byte : bits) byte = random() % 3 == 0 ? 0 : static_cast<uint8_t>(random());
        Canvas drawn;
        Canvas expected;
        drawn.SetScreens(screens);
        expected.SetScreens(screens);
        drawn.PutBits(x, y, w, h, bits.data(), 28);
        for (int bit = 0; bit < w * h; ++bit) {
          if (bits[static_cast<size_t>(bit / 8)] & (0x80 >> bit % 8))
            expected.PutPixel(x + bit % w, y + bit / w, 28);
        }
        for (int row = 0; row < drawn.Height(); ++row) {
          ASSERT_EQ(std::memcmp(drawn.Row(row), expected.Row(row), Canvas::kWidth), 0)
              << w << " x " << h << " at " << x << ", " << y << ": row " << row;
        }
        EXPECT_EQ(drawn.DrawnTop(), expected.DrawnTop()) << w << " x " << h << " at " << x;
        EXPECT_EQ(drawn.DrawnBottom(), expected.DrawnBottom()) << w << " x " << h << " at " << x;
      }
    }
}

// A row's known colour is never wrong, whatever is drawn on it after it is
// filled; a bar from edge to edge makes its rows known.
TEST(Canvas, ARowOfOneKnownColourHoldsOnlyThatColour) {
  Canvas canvas;
  std::mt19937 random(5);
  const uint8_t glyph[16] = {0x18, 0, 0, 0x81};
  for (int step = 0; step < 400; ++step) {
    const int y = static_cast<int>(random() % 1000) - 20;
    const int colour = static_cast<int>(random() % 16);
    canvas.SetColor(colour);
    canvas.SetFillStyle(Canvas::kSolidFill, colour);
    switch (random() % 9) {
      case 0: canvas.Bar(0, y, 639, y + 30); break;
      case 1: canvas.Bar(-5, y, 700, y + 3); break;
      case 2: canvas.Bar(1, y, 639, y + 2); break;
      case 3: canvas.PutPixel(static_cast<int>(random() % 640), y, colour); break;
      case 4: canvas.PutBits(static_cast<int>(random() % 640), y, 8, 16, glyph, colour); break;
      case 5: canvas.PutBits(static_cast<int>(random() % 640), y, 5, 3, glyph, colour); break;
      case 6: canvas.Line(0, y, 639, y + static_cast<int>(random() % 3)); break;
      case 7: canvas.ClearDeviceBut(y, y + 40); break;
      default: canvas.SetScreens(1 + static_cast<int>(random() % 3)); break;
    }
    for (int row = 0; row < canvas.Height(); ++row) {
      const int plain = canvas.PlainColour(row);
      if (plain < 0) continue;
      for (int x = 0; x < Canvas::kWidth; ++x) {
        ASSERT_EQ(canvas.Row(row)[x], plain) << "step " << step << ": " << x << "," << row;
      }
    }
  }
  canvas.SetScreens(1);
  canvas.SetFillStyle(Canvas::kSolidFill, 9);
  canvas.Bar(-1, 10, 640, 12);
  for (int row : {10, 11, 12}) EXPECT_EQ(canvas.PlainColour(row), 9) << row;
  canvas.ClearDevice();
  EXPECT_EQ(canvas.PlainColour(11), 0);
}

TEST(Canvas, ColoursKeepTheirLowFourBits) {
  Canvas canvas;
  canvas.PutPixel(1, 1, 17);
  canvas.SetColor(-1);
  canvas.Line(2, 2, 2, 2);
  EXPECT_EQ(canvas.GetPixel(1, 1), 1);
  EXPECT_EQ(canvas.GetPixel(2, 2), 15);
  canvas.ClearDevice();
  EXPECT_EQ(canvas.GetPixel(1, 1), 0);
}

TEST(Canvas, ATallCanvasDrawsOnEveryScreenfulAndGivesItsRowsBack) {
  Canvas canvas;
  canvas.SetScreens(3);
  EXPECT_EQ(canvas.Height(), 1440);
  EXPECT_EQ(canvas.GetMaxY(), 1439);
  canvas.SetFillStyle(Canvas::kSolidFill, 4);
  canvas.Bar(0, 470, 639, 5000);  // across the seam, cut at the bottom
  canvas.SetColor(14);
  canvas.OutTextXY(8, 1436, "\xDB");
  for (int y : {470, 479, 480, 1000, 1435}) EXPECT_EQ(canvas.GetPixel(639, y), 4) << y;
  EXPECT_EQ(canvas.Row(1439)[639], 4);
  EXPECT_EQ(canvas.GetPixel(8, 1439), 14);
  EXPECT_EQ(canvas.GetPixel(0, 1440), 0);
  canvas.ClearDevice();
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) ASSERT_EQ(canvas.Row(y)[x], 0) << x << "," << y;
  }
  // Shrinking drops the rows below; grown again, they are blank.
  canvas.Bar(0, 900, 9, 900);
  canvas.SetScreens(1);
  EXPECT_EQ(canvas.Height(), 480);
  EXPECT_EQ(canvas.GetPixel(0, 900), 0);
  canvas.ClearDevice();
  canvas.SetScreens(2);
  EXPECT_EQ(canvas.GetPixel(0, 900), 0);
  // Out of range, the number of screenfuls is kept to what a canvas may have.
  canvas.SetScreens(0);
  EXPECT_EQ(canvas.Screens(), 1);
  canvas.SetScreens(1000);
  EXPECT_EQ(canvas.Screens(), Canvas::kMaxScreens);
}

}  // namespace
}  // namespace glymora
