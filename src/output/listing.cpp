// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "output/listing.h"

#include <string>

#include "document/block.h"
#include "output/output_file.h"

namespace glymora {

// Gathers the block in one string and writes it with a single call. Each line first grows the
// string by its cells plus two bytes for a line end, then trims it to what was stored, so a
// missing line end leaves no stray bytes.
void WriteListing(OutputFile& file, const Block& block) {
  std::string text;
  for (int row = 1; row <= block.Count(); ++row) {
    const Line& line = *block.LineAt(row);
    const size_t start = text.size();
    text.resize(start + static_cast<size_t>(line.Count()) + 2);
    char* out = text.data() + start;
    bool nonBlank = false;
    for (int j = 1; j <= line.Count(); ++j) {
      const Cell& cell = *line.At(j);
      *out++ = static_cast<char>(cell.Char);
      nonBlank = nonBlank || !IsBlankCell(cell);
    }
    if (nonBlank) {
      *out++ = '\r';
      *out++ = '\n';
    }
    text.resize(static_cast<size_t>(out - text.data()));
  }
  file.Write(text);
}

}  // namespace glymora
