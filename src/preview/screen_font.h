// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  // The header: the font's name from byte 1, the glyph width and height.
  static constexpr int kHeaderBytes = 344;
  static constexpr int kNameByte = 1;
  static constexpr int kNameBytes = 18;
  static constexpr int kWidthByte = 19;
  static constexpr int kHeightByte = 20;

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

// The header of a screen font file for glyphs of width x height pixels; the
// glyphs' bitmaps follow it, a byte per row of eight pixels.
std::string ScreenFontHeader(std::string_view name, int width, int height);

// Draws the set bits of a w x h bit pattern with its top left pixel at (x, y);
// clear bits leave what is below them.
void DrawBits(Canvas& canvas, int x, int y, int w, int h, const BitSet& bits, int colour);

// The file of a font's screen font: FontDir (blanks dropped, upper-cased, with
// a closing backslash), the font's name, a dot and FontExt.
std::string ScreenFontFileName(std::string_view fontDir, std::string_view name,
                               std::string_view fontExt);

// The font's screen font, freshly loaded. A file that cannot be read is
// reported on standard error and the built-in 8 x 8 font stands in, so that
// the preview never costs the conversion.
std::unique_ptr<ScreenFont> LoadScreenFont(const FontMap& map, const Settings& settings);

// The screen fonts of the run, each read when the preview first draws its
// font. They are keyed by their file, so a file is read (or reported) once.
class ScreenFontCache {
 public:
  const ScreenFont& FontFor(const FontMap& map, const Settings& settings);
  // The font already read for the map, or nullptr.
  const ScreenFont* Find(const FontMap& map, const Settings& settings) const;
  // Uses the given font for the map instead of reading its file.
  void Put(const FontMap& map, const Settings& settings, std::unique_ptr<ScreenFont> font);
  // Forgets every font; the configuration they were read for has ended.
  void Clear() {
    fonts_.clear();
    std::vector<Recent>().swap(recent_);  // its storage too: the memory report counts it
  }

 private:
  std::map<std::string, std::unique_ptr<ScreenFont>> fonts_;
  // Every block asks for its fonts again: the file name of each font asked
  // for is made once, and the same settings and name find the same font.
  struct Recent {
    std::string Name, FontDir, FontBase, FontExt;
    const ScreenFont* Font;
  };
  std::vector<Recent> recent_;
};

}  // namespace glymora
