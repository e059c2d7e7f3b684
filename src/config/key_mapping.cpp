// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/key_mapping.h"

#include "config/font_table.h"
#include "document/block.h"

namespace glymora {

void MapKeys(const FontTable& fonts, Block& block, const UnmappedKeySink& unmapped) {
  bool skip = false;  // runs across line ends: a mark may end its line
  for (int row = 1; row <= block.Count(); ++row) {
    Line& line = *block.LineAt(row);
    for (int j = 1; j <= line.Count(); ++j) MapCell(fonts, *line.At(j), skip, row, unmapped);
  }
}

}  // namespace glymora
