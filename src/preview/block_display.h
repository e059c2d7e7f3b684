// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <array>
#include <cstdint>

namespace glymora {

class Block;
class FontTable;
class Graphics;
class TexWriter;
struct Settings;

// Colours of the grid: a cell by its font number 0 to 20, a line number by
// its line's kind.
inline constexpr std::array<uint8_t, 21> kFontColours = {8,  15, 2,  3,  4,  5,  6,  7,  9,  10, 11,
                                                         12, 13, 14, 15, 10, 11, 12, 13, 14, 1};
inline constexpr std::array<uint8_t, 3> kKindColours = {7, 15, 7};

// What the driver draws of a block: the block as typed alone (JobMode 2), or
// also its grid and the names of its fonts (JobMode 1), and the LaTeX text
// under it (JobMode 3).
enum class BlockScreen { kBlock, kGrid, kGridAndText };

// Makes the canvas as high as the block's screen needs, before it is drawn
// from PreviewY on: one screenful when the block's band, keys, grid and ruler
// fit on it (the rest is clipped as it always was), otherwise as many as hold
// all of it, the font names and four lines of text included. A block that
// would need more than Canvas::kMaxScreens, or whose lines climb (a negative
// RowDist), keeps one screenful. The window shows the first.
void FitScreen(Graphics& graphics, const FontTable& fonts, const Block& block,
               const Settings& settings, BlockScreen shown);

// Clears the screen and draws the block's keys, as read, in the screen fonts
// of their fonts on a band of the background colour. Moves PreviewY down by
// RowDist a line.
void DrawBlock(Graphics& graphics, const FontTable& fonts, Block& block, const Settings& settings);

// Draws the mapped cells as a grid of 8 x 8 characters, each in its font's
// colour and every space as a middle dot, with line numbers and a column
// ruler. Moves PreviewY down by 16 and 8 a line.
void ListLines(Graphics& graphics, Block& block);

// The names of the fonts bound to slots 1 to 20, one every 10 pixels from y + 10.
void ListFonts(Graphics& graphics, int x, int y, const FontTable& fonts);

// The text the writer still holds, 12 pixels a line from (x, y): the newest
// lines that fit above the bottom of the canvas, at least four (drawn higher
// up, on black, when the block has left no room); the window's view moves to
// the newest line. The writer
// then counts one line break more than it holds, so from here on it keeps one
// finished line fewer before it writes the oldest out.
void ShowText(Graphics& graphics, int x, int y, TexWriter& writer);

}  // namespace glymora
