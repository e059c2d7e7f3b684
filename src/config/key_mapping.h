// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

namespace glymora {

class Block;
class FontTable;

// Replaces every cell's key by its font's character and attaches the LaTeX
// text of that key. The cell after a footnote mark keeps the key as typed: it
// encodes the footnote's number.
void MapKeys(const FontTable& fonts, Block& block);

}  // namespace glymora
