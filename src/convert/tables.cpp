// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/tables.h"

#include <functional>
#include <vector>

#include "convert/region.h"
#include "output/tex_writer.h"

namespace glymora {

namespace {

bool IsRuleOrBlank(const ConversionContext& context, const Cell& cell) {
  if (IsBlankCell(cell)) return true;
  const FontMap* map = context.Config.Fonts.Slot(cell.Font);
  return map != nullptr && map->Draw;
}

// The boundaries of the bands of content among lines 1 .. count, in pairs:
// a band's first line, then the first line after it.
std::vector<int> Bands(int count, const std::function<bool(int)>& isRule) {
  std::vector<int> marks;
  bool previous = true;  // as if a rule stood before the first line
  for (int i = 1; i <= count; ++i) {
    const bool current = isRule(i);
    if (current != previous) marks.push_back(i);
    previous = current;
  }
  if (marks.size() % 2 == 1) marks.push_back(count + 1);
  return marks;
}

std::vector<int> RowBands(const ConversionContext& context) {
  return Bands(context.TheBlock.Count(), [&](int row) { return IsRuleRow(context, row); });
}

}  // namespace

bool IsRuleRow(const ConversionContext& context, int row) {
  const Line* line = context.TheBlock.LineAt(row);
  if (line == nullptr) return true;
  for (int col = 1; col <= line->Count(); ++col) {
    if (!IsRuleOrBlank(context, *line->At(col))) return false;
  }
  return true;
}

bool IsRuleColumn(const ConversionContext& context, int col) {
  const Block& block = context.TheBlock;
  for (int row = 1; row <= block.Count(); ++row) {
    if (!IsRuleOrBlank(context, block.CellAt(row, col))) return false;
  }
  return true;
}

bool LooksLikeTable(const ConversionContext& context) {
  return RowBands(context).size() > 2;  // one band of content is no table
}

void WriteTable(ConversionContext& context, TexWriter& writer) {
  const Block& block = context.TheBlock;
  const std::vector<int> rowMarks = RowBands(context);
  const std::vector<int> colMarks =
      Bands(block.LongestLine(), [&](int col) { return IsRuleColumn(context, col); });
  const size_t rows = rowMarks.size() / 2;
  const size_t cols = colMarks.size() / 2;

  writer.AddChar(kLineBreak);
  writer.AddChar(kLineBreak);
  writer.AddString("\\begin{tabular}{" + std::string(cols, 'l') + "}");
  writer.AddChar(kLineBreak);
  for (size_t i = 0; i < rows; ++i) {
    for (size_t j = 0; j < cols; ++j) {
      const Rect cell{rowMarks[2 * i], rowMarks[2 * i + 1] - 1, colMarks[2 * j],
                      colMarks[2 * j + 1] - 1};
      // Each cell starts afresh, in running text; as in a centred line, no
      // line start is looked for and font changes open no groups.
      Region region(cell, cell.Top, context);
      region.BaseRow = region.FindBaseRow(cell.Top, cell.Bottom, cell.Left, cell.Right);
      region.InTableCell = true;
      region.Convert();
      region.SetMathMode(false);
      writer.AppendBuffer(region);
      if (j + 1 < cols) writer.AddString(" & ");
    }
    writer.AddString("\\\\");
    writer.AddChar(kLineBreak);
  }
  writer.AddString("\\end{tabular}");
  writer.AddChar(kLineBreak);
  writer.AddChar(kLineBreak);
}

}  // namespace glymora
