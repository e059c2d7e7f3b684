// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/region.h"

namespace glymora {

// Radical signs are not recognised yet.
bool Region::ConvertRadical(int /*row*/, int& /*col*/) { return false; }

}  // namespace glymora
