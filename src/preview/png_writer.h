// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace glymora {

// The bytes of a PNG file of a 16-colour picture, four bits a pixel: height
// scanlines, each a 0 (no filter) and (width + 1) / 2 bytes, the left pixel
// of each pair in the high half. The palette is 16 RGB triples. Scanlines
// before row firstDrawn and after row lastDrawn, counted from 0, may be
// promised all 0, filter byte included, and are then not read. Where
// sameAsAbove is given, a row marked nonzero in it is promised equal to the
// row above, and is not compared with it.
std::string EncodePng16(int width, int height, const uint8_t* scanlines,
                        const std::array<uint8_t, 48>& palette, int firstDrawn = 0,
                        int lastDrawn = std::numeric_limits<int>::max(),
                        const uint8_t* sameAsAbove = nullptr);

}  // namespace glymora
