// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/region.h"

namespace glymora {

// The conversion begins at the first column that holds anything.
void Region::StartLine(int& col) {
  col = Left;
  SkipBlankColumns(col);
}

}  // namespace glymora
