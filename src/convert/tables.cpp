// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/tables.h"

namespace glymora {

// Blocks drawn as grids are not offered as tables yet.
bool ConvertTable(ConversionContext& /*context*/, TexWriter& /*writer*/) { return false; }

}  // namespace glymora
