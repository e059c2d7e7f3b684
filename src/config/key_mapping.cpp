// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/key_mapping.h"

#include "config/font_table.h"
#include "document/block.h"

namespace glymora {

void MapKeys(const FontTable& fonts, Block& block) {
  bool skip = false;  // runs across line ends: a mark may end its line
  for (int row = 1; row <= block.Count(); ++row) {
    Line& line = *block.LineAt(row);
    for (int j = 1; j <= line.Count(); ++j) {
      Cell& cell = *line.At(j);
      // A cell of a font that no FontMap describes stays as it was read.
      if (const FontMap* map = fonts.Slot(cell.Font); map != nullptr && !skip) {
        cell.Key = cell.Char;
        cell.Mapped = true;
        cell.Char = map->ScreenChar(cell.Char);
      }
      skip = cell.Font == 0 && cell.Char == kFootnoteMark;
    }
  }
}

}  // namespace glymora
