// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/region.h"

namespace glymora {

// Over- and underlines are not recognised yet.
bool Region::ConvertOverline(int /*row*/, int& /*col*/) { return false; }
bool Region::ConvertUnderline(int /*row*/, int& /*col*/) { return false; }

}  // namespace glymora
