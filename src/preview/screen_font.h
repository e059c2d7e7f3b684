// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

#include "core/bit_set.h"
#include "core/item_array.h"

namespace glymora {

class Canvas;
class FontMap;
struct Settings;

// One character's bitmap: Width x Height bits, row by row from the top.
class Glyph : public BitSet {
 public:
  Glyph(int width, int height) : BitSet(width * height) {}
};

// A ChiWriter screen font: item k is the glyph of character code 32 + k.
class ScreenFont : public ItemArray<Glyph*> {
 public:
  static constexpr int kHeaderBytes = 344;

  ScreenFont() : ItemArray<Glyph*>(50) {}
  ~ScreenFont();
  ScreenFont(const ScreenFont&) = delete;
  ScreenFont& operator=(const ScreenFont&) = delete;

  // Fills the font from a screen font file. On failure the font is left
  // empty and reason says what was wrong.
  bool Load(const std::string& fileName, std::string& reason);
  // Fills the font with the preview's own 8 x 8 text font.
  void LoadBuiltIn();

  // Draws the glyph of ch with its top left pixel at (x, y); the space, the
  // codes below it and codes past the last glyph draw nothing.
  void DrawChar(Canvas& canvas, int x, int y, unsigned char ch, int colour) const;

  int Width = 0;
  int Height = 0;

 private:
  void Reset(int count, int width, int height);
};

// Draws the set bits of a w x h bit pattern with its top left pixel at (x, y);
// clear bits leave what is below them.
void DrawBits(Canvas& canvas, int x, int y, int w, int h, const BitSet& bits, int colour);

// The file of a font's screen font: FontDir (blanks dropped, upper-cased, with
// a closing backslash), the font's name, a dot and FontExt.
std::string ScreenFontFileName(std::string_view fontDir, std::string_view name,
                               std::string_view fontExt);

// Gives the FontMap a freshly loaded screen font. A file that cannot be read
// is reported once on standard error and the font is drawn in the built-in
// 8 x 8 font instead, so that the preview never costs the conversion.
void LoadScreenFont(FontMap& map, const Settings& settings);

}  // namespace glymora
