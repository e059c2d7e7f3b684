// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>

namespace glymora {

struct ConversionContext;
class DrawingPieces;
class TexWriter;

// Writes a drawn block as a "picture" at the author's grid: every label at
// its row and column, the runs of line pieces as lines, arrows as vectors,
// diagonals as straight curves. Only the kernel's picture commands are
// used, so that any preamble compiles it.
void WritePicture(ConversionContext& context, const DrawingPieces& pieces, TexWriter& writer);

// Appends a coordinate or length of a picture: rounded to two decimals as
// "%.2f" rounds, without trailing zeros or a lone point, and "0" for a
// negative value that rounds to zero.
void AppendNumber(std::string& text, double value);

// The LaTeX that sets the box made by the text before it at the left margin,
// shrunk to the text width when it is wider (where graphicx is loaded).
// OpenFit comes before the box's material, CloseFit after it.
inline const std::string kOpenFit = "\\noindent{\\setbox0\\hbox{";
inline const std::string kCloseFit =
    "}\\ifdim\\wd0>\\linewidth\\ifdefined\\resizebox"
    "\\resizebox{\\linewidth}{!}{\\box0}\\fi\\fi\\box0}";

}  // namespace glymora
