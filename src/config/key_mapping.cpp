// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/key_mapping.h"

#include "config/font_table.h"
#include "document/block.h"

namespace glymora {

void MapKeys(const FontTable& fonts, Block& block, const UnmappedKeySink& unmapped) {
  bool skip = false;  // runs across line ends: a mark may end its line
  const auto tell = [&](const FontMap& map, unsigned char key, int row) {
    if (unmapped) unmapped(map, key, row);
  };
  for (int row = 1; row <= block.Count(); ++row) {
    Line& line = *block.LineAt(row);
    Cell* const first = line.At(1);
    if (first == nullptr) continue;
    // A line's cells lie side by side.
    MapCells(fonts, first, first + line.Count(), skip, row, tell);
  }
}

void UnmapKeys(Block& block) {
  for (int row = 1; row <= block.Count(); ++row) {
    Line& line = *block.LineAt(row);
    Cell* const first = line.At(1);
    if (first == nullptr) continue;
    for (Cell* cell = first; cell != first + line.Count(); ++cell) {
      // A mapped cell keeps its typed key; the others are as they were read.
      if (cell->Mapped) *cell = Cell{cell->Font, cell->Key};
    }
  }
}

}  // namespace glymora
