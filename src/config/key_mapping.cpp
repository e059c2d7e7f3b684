// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/key_mapping.h"

#include "config/font_table.h"
#include "document/block.h"

namespace glymora {

void MapKeys(const FontTable& fonts, Block& block, const UnmappedKeySink& unmapped) {
  bool skip = false;  // runs across line ends: a mark may end its line
  for (int row = 1; row <= block.Count(); ++row) {
    Line& line = *block.LineAt(row);
    for (int j = 1; j <= line.Count(); ++j) {
      Cell& cell = *line.At(j);
      // A cell of a font that no FontMap describes stays as it was read.
      const FontMap* map = fonts.Slot(cell.Font);
      if (map == nullptr) {
        skip = IsFootnoteMarkCell(cell);
        continue;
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
  }
}

}  // namespace glymora
