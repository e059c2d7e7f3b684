// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/region.h"

namespace glymora {

// Footnote markers are not recognised yet; their cells convert as plain text.
bool Region::ConvertFootnote(int /*row*/, int& /*col*/) { return false; }

}  // namespace glymora
