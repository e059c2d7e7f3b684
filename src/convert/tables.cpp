// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/tables.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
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

// The rows of the cell that hold anything but blanks.
std::vector<int> ContentRows(const ConversionContext& context, const Rect& cell) {
  std::vector<int> rows;
  for (int row = cell.Top; row <= cell.Bottom; ++row) {
    for (int col = cell.Left; col <= cell.Right; ++col) {
      if (!IsBlankCell(context.TheBlock.CellAt(row, col))) {
        rows.push_back(row);
        break;
      }
    }
  }
  return rows;
}

// Whether the rows are lines of text, one under the other, rather than a
// formula with scripts: text fonts only, and some column holds characters on
// two of them, which no script does.
bool AreTextLines(const ConversionContext& context, const Rect& cell,
                  const std::vector<int>& rows) {
  if (rows.size() < 2) return false;
  bool stacked = false;
  for (int col = cell.Left; col <= cell.Right; ++col) {
    int filled = 0;
    for (int row : rows) {
      const Cell c = context.TheBlock.CellAt(row, col);
      if (IsBlankCell(c)) continue;
      const FontMap* map = context.Config.Fonts.Slot(c.Font);
      if (c.Font == 0 || (map != nullptr && (map->Math || map->Draw))) return false;
      ++filled;
    }
    stacked = stacked || filled > 1;
  }
  return stacked;
}

// Converts one rectangle of a cell on its own, in running text.
std::unique_ptr<Region> ConvertCellPart(ConversionContext& context, const Rect& part) {
  // Each cell starts afresh; as in a centred line, no line start is looked
  // for and font changes open no groups.
  auto region = std::make_unique<Region>(part, part.Top, context);
  region->BaseRow = region->FindBaseRow(part);
  region->InTableCell = true;
  region->Convert();
  region->SetMathMode(false);
  return region;
}

void WriteCellPart(TexWriter& writer, const Region& part) {
  // After the "\\\\" that ends a row or a line, "[" would open its optional
  // argument and "*" make it the starred form.
  const std::string_view text = part.View();
  const size_t first = text.find_first_not_of(' ');
  if (first != std::string_view::npos && (text[first] == '[' || text[first] == '*')) {
    writer.AddString("{}");
  }
  writer.AddText(part.View());
}

// Only blanks and control bytes: drawn characters write nothing.
bool WritesNothing(const Region& part) {
  const std::string_view text = part.View();
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == kLineBreak || c == kMoveBack || c == kRemoveLast;
  });
}

void WriteCell(ConversionContext& context, TexWriter& writer, const Rect& cell) {
  const std::vector<int> rows = ContentRows(context, cell);
  if (rows.size() == 1) {
    // The only line of text is the base, not a script over blanks.
    WriteCellPart(writer, *ConvertCellPart(context, Rect{rows[0], rows[0], cell.Left, cell.Right}));
  } else if (AreTextLines(context, cell, rows)) {
    // Every line of the cell that writes anything, in order, stacked as typed
    // so that the column grows no wider than its longest line. An empty line
    // in the stack would not compile.
    std::vector<std::unique_ptr<Region>> lines;
    for (const int row : rows) {
      auto line = ConvertCellPart(context, Rect{row, row, cell.Left, cell.Right});
      if (!WritesNothing(*line)) lines.push_back(std::move(line));
    }
    if (lines.size() > 1) writer.AddString("\\shortstack[l]{");
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) writer.AddString("\\\\ ");
      WriteCellPart(writer, *lines[i]);
    }
    if (lines.size() > 1) writer.AddChar('}');
  } else {
    WriteCellPart(writer, *ConvertCellPart(context, cell));
  }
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
      WriteCell(context, writer, cell);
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
