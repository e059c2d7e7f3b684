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
}

}  // namespace

int Region::ConvertFraction(int row, int col) {
  int left = col;
  SkipBlankColumns(left);
  int end = left;
  Cell cell;
  while (end <= Right && GetCell(row, end, cell) && IsRuleCell(cell)) ++end;
  if (end <= left) return col;
  const std::unique_ptr<Region> numerator = ConvertSubRegion(0, Top, row - 1, left, end - 1);
  if (!numerator) return col;
  const std::unique_ptr<Region> denominator = ConvertSubRegion(0, row + 1, Bottom, left, end - 1);
  if (!denominator) return col;
  SetMathMode(true);
  TrimTrailing();
  AddString("\\frac");
  if (numerator->Count() == 1) AddChar(' ');
  AppendArgument(*this, *numerator);
  AppendArgument(*this, *denominator);
  return end - 1;
}

}  // namespace glymora
