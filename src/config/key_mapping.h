// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <functional>

#include "config/font_table.h"
#include "document/block.h"

namespace glymora {

// Told of each typed key of a described font (not a drawing one, not a
// blank) that has neither a character nor a text there: it prints nothing.
using UnmappedKeySink = std::function<void(const FontMap& map, unsigned char key, int row)>;

// Replaces every cell's key by its font's character and attaches the LaTeX
// text of that key. The cell after a footnote mark keeps the key as typed: it
// encodes the footnote's number. One pass also finds the unmapped keys.
void MapKeys(const FontTable& fonts, Block& block, const UnmappedKeySink& unmapped = nullptr);

// What MapKeys does to one cell, for a reader that goes through the cells of
// a block in order without keeping them; skip carries from one cell to the
// next (false at a block's start).
inline void MapCell(const FontTable& fonts, Cell& cell, bool& skip, int row,
                    const UnmappedKeySink& unmapped) {
  // A cell of a font that no FontMap describes stays as it was read.
  const FontMap* map = fonts.Slot(cell.Font);
  if (map == nullptr) {
    skip = IsFootnoteMarkCell(cell);
    return;
  }
  const unsigned char key = cell.Char;
  const unsigned char screen = map->ScreenChar(key);
  if (screen == kNoCharacter && unmapped && cell.Font != 0 && key != ' ' && !map->Draw &&
      map->Replacement(key) == nullptr) {
    unmapped(*map, key, row);
  }
  if (!skip) {
    cell.Key = key;
    cell.Mapped = true;
    cell.Char = screen;
  }
  skip = IsFootnoteMarkCell(cell);
}

}  // namespace glymora
