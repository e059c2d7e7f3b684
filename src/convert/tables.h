// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

namespace glymora {

struct ConversionContext;
class TexWriter;

// Writes a block drawn as a grid as a "tabular" when the user says it is a
// table; true when it did. A block is offered when its rows fall into at
// least two bands of content between rows of rules and blanks; each cell of
// the grid is then converted as a Region of its own.
bool ConvertTable(ConversionContext& context, TexWriter& writer);

// A row (column) of the block that holds nothing but blanks and characters
// of drawing fonts; a row without cells is one too.
bool IsRuleRow(const ConversionContext& context, int row);
bool IsRuleColumn(const ConversionContext& context, int col);

}  // namespace glymora
