// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/block_display.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "config/configuration.h"
#include "core/text.h"
#include "document/block.h"
#include "output/tex_writer.h"
#include "preview/graphics.h"
#include "preview/screen_font.h"

namespace glymora {

namespace {

// The line of the block's screen, kept in 16 bits as the block keeps it.
void MoveDown(Block& block, int pixels) {
  block.PreviewY = static_cast<int16_t>(block.PreviewY + pixels);
}

constexpr char kMiddleDot = '\xFA';

// A coordinate far off the screen, kept in range: a block may have very many lines.
int Clamped(long long coordinate) {
  return static_cast<int>(std::clamp<long long>(coordinate, -1'000'000, 1'000'000));
}

// Where ListLines and ShowText put what they draw under the block.
constexpr int kGridGap = 16;     // from the block's last line to the top of the grid
constexpr int kCellHeight = 8;   // a line of the grid, a line of text
constexpr int kRulerDepth = 18;  // the ruler's long ticks under the frame
constexpr int kBelowGrid = 50;   // from the grid's last line to the fonts and the text
constexpr int kFontPitch = 10;
constexpr int kTextPitch = 12;
constexpr int kMinimumText = 4;

}  // namespace

void FitScreen(Graphics& graphics, const FontTable& fonts, const Block& block,
               const Settings& settings, BlockScreen shown) {
  // Rows needed from the top of the canvas, worked out in 64 bits: a block
  // may have very many lines. The block's own rows decide whether it fits.
  const long long n = block.Count();
  const long long rowDist = settings.RowDist;
  const long long lastLine = block.PreviewY + n * rowDist;
  long long blockRows = block.PreviewY + (n + 2) * rowDist + 1;  // the band
  long long rows = blockRows;
  if (shown != BlockScreen::kBlock) {
    const long long gridLast = lastLine + kGridGap + kCellHeight * n;
    const long long frame = gridLast + kCellHeight;
    blockRows = std::max(blockRows, frame + 1 + (block.LongestLine() > 0 ? kRulerDepth : 0));
    int bound = 0;
    for (int i = 1; i <= kFontSlots; ++i) bound += fonts.Slot(i) != nullptr ? 1 : 0;
    const long long below = gridLast + kBelowGrid;
    rows = std::max(blockRows, below + kFontPitch * bound + kCellHeight);
    if (shown == BlockScreen::kGridAndText)
      rows = std::max(rows, below + kTextPitch * (kMinimumText - 1) + kCellHeight);
  }
  const long long most = static_cast<long long>(Canvas::kHeight) * Canvas::kMaxScreens;
  if (rowDist < 0 || block.PreviewY < 0 || rows > most) {
    graphics.SetScreens(1);
    return;
  }
  // The keys in the screen fonts of their fonts, each font read once and in
  // the order DrawBlock meets them, so that reports come in the same order.
  std::array<int, 256> heights;
  heights.fill(-1);
  for (int row = 1; row <= block.Count(); ++row) {
    const Line& line = *block.LineAt(row);
    int tallest = 0;
    for (int j = 1; j <= line.Count(); ++j) {
      int& height = heights[line.At(j)->Font];
      if (height < 0) {
        const FontMap* map = fonts.Slot(line.At(j)->Font);
        height = map == nullptr ? 0 : graphics.ScreenFonts.FontFor(*map, settings).Height;
      }
      tallest = std::max(tallest, height);
    }
    blockRows = std::max(blockRows, block.PreviewY + row * rowDist + tallest);
  }
  rows = std::max(rows, blockRows);
  const bool fits = blockRows <= Canvas::kHeight;
  graphics.SetScreens(
      fits || rows > most ? 1 : static_cast<int>((rows + Canvas::kHeight - 1) / Canvas::kHeight));
}

void DrawBlock(Graphics& graphics, const FontTable& fonts, Block& block, const Settings& settings) {
  graphics.EnterGraphics();
  Canvas& screen = graphics.Screen;
  const int bandTop = block.PreviewY;
  const int bandBottom = Clamped(block.PreviewY + (block.Count() + 2LL) * settings.RowDist);
  // The band covers its rows from edge to edge: only the rows around it are cleared.
  screen.ClearDeviceBut(std::min(bandTop, bandBottom), std::max(bandTop, bandBottom));
  screen.SetFillStyle(Canvas::kSolidFill, settings.BackCol);
  screen.Bar(0, bandTop, screen.GetMaxX(), bandBottom);
  // Each font's screen font is looked up once a block, when it is first met.
  std::array<const ScreenFont*, 256> screenFonts{};
  std::array<bool, 256> looked{};
  for (int row = 1; row <= block.Count(); ++row) {
    MoveDown(block, settings.RowDist);
    const Line& line = *block.LineAt(row);
    int x = 27;
    for (int j = 1; j <= line.Count(); ++j) {
      const Cell& cell = *line.At(j);
      if (!looked[cell.Font]) {
        looked[cell.Font] = true;
        // A cell whose font no FontMap describes has no shape and takes no room.
        const FontMap* map = fonts.Slot(cell.Font);
        if (map != nullptr) screenFonts[cell.Font] = &graphics.ScreenFonts.FontFor(*map, settings);
      }
      const ScreenFont* glyphs = screenFonts[cell.Font];
      if (glyphs == nullptr) continue;
      glyphs->DrawChar(screen, x, block.PreviewY, cell.Char, settings.ForeCol);
      x += glyphs->Width;
    }
  }
  graphics.Present();
}

void ListLines(Graphics& graphics, Block& block) {
  graphics.EnterGraphics();
  Canvas& screen = graphics.Screen;
  const int n = block.Count();
  const int width = block.LongestLine();
  MoveDown(block, 16);
  screen.SetColor(8);
  const int top = block.PreviewY;
  const int bottom = Clamped(top + 8LL * n + 8);
  screen.Rectangle(25, top + 6, 8 * width + 29, bottom);
  for (int i = 1; i <= width; ++i) {
    const int x = 8 * i + 18;  // one pixel left of the column's text cell
    if (i == 1 || i % 10 == 0) {
      screen.Line(x, top + 6, x, bottom + 18);
      screen.OutTextXY(x + 2, bottom + 10, NumberToText(i));
    } else {
      screen.Line(x, bottom, x, bottom + 4);
    }
  }
  for (int row = 1; row <= n; ++row) {
    MoveDown(block, 8);
    const Line& line = *block.LineAt(row);
    char number[16];
    std::snprintf(number, sizeof number, "%2d", row);
    screen.SetColor(line.Kind < kKindColours.size() ? kKindColours[line.Kind] : 7);
    screen.OutTextXY(0, block.PreviewY, number);
    int x = 27;
    for (int j = 1; j <= line.Count(); ++j) {
      const Cell& cell = *line.At(j);
      screen.SetColor(cell.Font < kFontColours.size() ? kFontColours[cell.Font] : 15);
      const char shown = cell.Char == ' ' ? kMiddleDot : static_cast<char>(cell.Char);
      screen.OutTextXY(x, block.PreviewY, std::string_view(&shown, 1));
      x += 8;
    }
  }
  graphics.Present();
}

void ListFonts(Graphics& graphics, int x, int y, const FontTable& fonts) {
  Canvas& screen = graphics.Screen;
  for (int i = 1; i <= kFontSlots; ++i) {
    const FontMap* map = fonts.Slot(i);
    if (map == nullptr) continue;
    screen.SetColor(kFontColours[static_cast<size_t>(i)]);
    y += 10;
    screen.OutTextXY(x, y, map->Name);
  }
  graphics.Present();
}

void ShowText(Graphics& graphics, int x, int y, TexWriter& writer) {
  graphics.EnterGraphics();
  Canvas& screen = graphics.Screen;
  const std::string_view text = writer.View();
  // The newest lines are the ones just converted: when they do not all fit,
  // the oldest give way; under a tall block the text moves up over it.
  constexpr int kPitch = kTextPitch;
  const int height = screen.Height();
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), kLineBreak));
  const int fit = y >= 0 && y <= height - 8 ? (height - 8 - y) / kPitch + 1 : 0;
  const int shown = std::min(lines, std::max(fit, kMinimumText));
  const int lowest = height - 8 - kPitch * (shown - 1);
  const int top = y >= 0 ? std::min(y, lowest) : lowest;
  if (top < y) {
    screen.SetFillStyle(Canvas::kSolidFill, 0);
    screen.Bar(0, top - 2, screen.GetMaxX(), screen.GetMaxY());
  }
  screen.SetColor(2);
  int line = 0;
  int column = x;
  for (const char c : text) {
    if (c == kLineBreak) {
      column = x;
      ++line;
    } else if (line >= lines - shown) {
      screen.OutTextXY(column, top + kPitch * (line - (lines - shown)), std::string_view(&c, 1));
      column += 8;
    }
  }
  graphics.Reveal(top, top + kPitch * (shown - 1) + 7);
  writer.MarkShown();
  graphics.Present();
}

}  // namespace glymora
