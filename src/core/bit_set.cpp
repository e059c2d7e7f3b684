// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/bit_set.h"

namespace glymora {

// The storage starts cleared, so bits that no byte was written to read as 0.
BitSet::BitSet(int size)
    : Size(size < 0 ? 0 : size),
      data_(std::make_unique<uint8_t[]>(static_cast<size_t>(StorageBytes()))) {}

}  // namespace glymora
