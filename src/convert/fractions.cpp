// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A built-up fraction: a rule on the base row with the numerator above it and
// the denominator below, each taking only the columns under the rule.
#include "convert/region.h"

namespace glymora {

namespace {

void AppendArgument(Region& region, const Region& part) {
  if (part.Count() == 0) {
    region.AddString("{}");
  } else {
    region.AppendText(part);
  }
  region.ArgumentEnd = region.Count();
}

}  // namespace

bool Region::ConvertFraction(int& col) {
  const int row = BaseRow;
  if (!IsRuleCell(CellAt(row, col))) return false;
  int left = col;
  SkipBlankColumns(left);
  int end = left;
  Cell cell;
  while (end <= Right && GetCell(row, end, cell) && IsRuleCell(cell)) ++end;
  if (end <= left) return true;
  const std::unique_ptr<Region> numerator = ConvertSubRegion(0, Rect{Top, row - 1, left, end - 1});
  if (!numerator) return true;
  const std::unique_ptr<Region> denominator =
      ConvertSubRegion(0, Rect{row + 1, Bottom, left, end - 1});
  if (!denominator) return true;
  SetMathMode(true);
  TrimTrailing();
  AddString("\\frac");
  if (numerator->Count() == 1) AddChar(' ');
  AppendArgument(*this, *numerator);
  AppendArgument(*this, *denominator);
  col = end - 1;
  return true;
}

}  // namespace glymora
