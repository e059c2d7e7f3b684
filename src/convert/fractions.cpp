// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A built-up fraction: a rule on the base row with the numerator above it and
// the denominator below, each taking only the columns under the rule.
#include "convert/region.h"

namespace glymora {

bool Region::ConvertFraction(int& col) {
  const int row = BaseRow;
  if (!IsRuleCell(CellAt(row, col))) return false;
  int left = col;
  SkipBlankColumns(left);
  int end = left;
  Cell cell;
  while (end <= Right && GetCell(row, end, cell) && IsRuleCell(cell)) ++end;
  if (end <= left) return true;
  const Rect numerator{Top, row - 1, left, end - 1};
  const Rect denominator{row + 1, Bottom, left, end - 1};
  if (numerator.Top > numerator.Bottom) return true;
  if (denominator.Top > denominator.Bottom) {
    // No fraction, and the rule writes nothing; what the numerator's
    // conversion notes and takes still counts.
    ConvertSubRegion(0, numerator);
    return true;
  }
  // Both parts are written after the command, a one-character numerator
  // apart from it.
  SetMathMode(true);
  TrimTrailing();
  AddString("\\frac");
  WriteSubRegion(0, numerator, true);
  WriteSubRegion(0, denominator, false);
  ArgumentEnd = Count();
  col = end - 1;
  return true;
}

}  // namespace glymora
