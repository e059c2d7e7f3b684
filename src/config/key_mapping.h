// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <functional>

namespace glymora {

class Block;
class FontMap;
class FontTable;

// Told of each typed key of a described font (not a drawing one, not a
// blank) that has neither a character nor a text there: it prints nothing.
using UnmappedKeySink = std::function<void(const FontMap& map, unsigned char key, int row)>;

// Replaces every cell's key by its font's character and attaches the LaTeX
// text of that key. The cell after a footnote mark keeps the key as typed: it
// encodes the footnote's number. One pass also finds the unmapped keys.
void MapKeys(const FontTable& fonts, Block& block, const UnmappedKeySink& unmapped = nullptr);

}  // namespace glymora
