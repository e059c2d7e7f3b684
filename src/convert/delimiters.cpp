// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/region.h"

namespace glymora {

// Tall brackets, signs and wide symbols are not recognised yet.
bool Region::ConvertColumnSymbol(int /*row*/, int& /*col*/) { return false; }
bool Region::ConvertWideSymbol(int /*row*/, int& /*col*/) { return false; }

}  // namespace glymora
