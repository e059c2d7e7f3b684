// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

namespace glymora {

// The preview's text font: 256 glyphs of 8 x 8 pixels in code page 866 order,
// 8 bytes a glyph, one byte a row from the top, the leftmost pixel in the
// most significant bit. Made at build time from console-data's alt-8x8 font.
extern const unsigned char kFont8x8[256 * 8];

inline const unsigned char* Font8x8Glyph(unsigned char code) { return kFont8x8 + code * 8; }

}  // namespace glymora
