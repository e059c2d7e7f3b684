// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "output/listing.h"

#include <string>

#include "document/block.h"
#include "output/output_file.h"

namespace glymora {

void WriteListing(OutputFile& file, const Block& block) {
  std::string text;
  for (int row = 1; row <= block.Count(); ++row) {
    const Line& line = *block.LineAt(row);
    bool nonBlank = false;
    for (int j = 1; j <= line.Count(); ++j) {
      const Cell& cell = *line.At(j);
      text += static_cast<char>(cell.Char);
      nonBlank = nonBlank || !IsBlankCell(cell);
    }
    if (nonBlank) text += "\r\n";
  }
  file.Write(text);
}

}  // namespace glymora
