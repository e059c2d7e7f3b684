// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <cstdint>

namespace glymora {

// Bytes that the program's own objects hold now: everything allocated with
// new and not yet deleted.
int64_t AllocatedBytes();

}  // namespace glymora
