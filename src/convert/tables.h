// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

namespace glymora {

struct ConversionContext;
class TexWriter;

// A block drawn as a grid may be a table: its rows fall into at least two
// bands of content between rows of rules and blanks, or boxes are drawn
// around its one band. Whether it is one is the user's answer.
bool LooksLikeTable(const ConversionContext& context);
// Writes the block as it is drawn: a grid of lines as a "tabular" with its
// rules, other lines as a picture, a grid of blanks as a "tabular" of "l"
// columns. Each cell of a table is converted as a Region of its own.
void WriteTable(ConversionContext& context, TexWriter& writer);

// A row (column) of the block that holds nothing but blanks and characters
// of drawing fonts; a row without cells is one too.
bool IsRuleRow(const ConversionContext& context, int row);
bool IsRuleColumn(const ConversionContext& context, int col);

}  // namespace glymora
