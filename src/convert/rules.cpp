// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Over- and underlines: a rule of at least two cells starting at the loop
// column, drawn in a row above the base row or below it.
#include "convert/region.h"

namespace glymora {

namespace {

struct Rule {
  int Row = 0;
  int End = 0;  // the column after the rule
};

// The longest rule that starts at col in the rows from..to; of two equally
// long ones the upper stays. With none, End is col. Only the rows that hold
// two rule cells from col on are read (pairs): a rule of one cell is never
// taken.
template <typename IsRule>
Rule LongestRule(const Region& region, int from, int to, int col, IsRule isRule,
                 const ColumnBits& pairs) {
  Rule rule{0, col};
  Cell cell;
  for (int r = from; r <= to; ++r) {
    if ((r = pairs.First(col, r, to)) == 0) break;
    int j = col;
    while (region.GetCell(r, j, cell) && j <= region.Right && isRule(cell)) ++j;
    if (j > rule.End) rule = Rule{r, j};
    if (j > region.Right) break;  // as long as the Region is wide: no lower rule is longer
  }
  return rule;
}

}  // namespace

bool Region::ConvertOverline(int& col) {
  const int row = BaseRow;
  if (!Triggers().Rule) return false;
  const Rule rule = LongestRule(*this, Top, row - 1, col, IsRuleCell, Columns().OverRule);
  if (col + 1 >= rule.End) return false;
  // The body is written after the command, a one-character one apart from it.
  SetMathMode(true);
  TrimTrailing();
  AddString(" \\overline");
  WriteSubRegion(BaseRow, Rect{rule.Row + 1, Bottom, col, rule.End - 1}, true);
  ArgumentEnd = Count();
  col = rule.End - 1;
  return true;
}

// Unlike the overline, "\underline" is written in running text as well as in
// mathematics, so neither the mode nor the text before it changes; in running
// text its body is running text, with mathematics of its own where needed.
bool Region::ConvertUnderline(int& col) {
  const int row = BaseRow;
  if (!Triggers().Rule && !Triggers().Underscore) return false;
  const Rule rule = LongestRule(*this, row + 1, Bottom, col, IsUnderlineCell, Columns().UnderRule);
  if (col + 1 >= rule.End) return false;
  const Rect part{Top, rule.Row - 1, col, rule.End - 1};
  if (part.Top > part.Bottom) return false;
  AddString("\\underline");
  WriteSubRegion(BaseRow, part, true, !InMath);
  ArgumentEnd = Count();
  col = rule.End - 1;
  return true;
}

}  // namespace glymora
