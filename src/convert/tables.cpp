// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/tables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "convert/drawing_pieces.h"
#include "convert/pictures.h"
#include "convert/region.h"
#include "output/tex_writer.h"

namespace glymora {

namespace {

// Whether some cell's character lies from 0x80 up, where every box piece
// lies: the cells are read two at a time, their characters' high bits or-ed.
bool HasHighChar(const Cell* cells, int count) {
  static_assert(sizeof(Cell) == 4 && offsetof(Cell, Char) == 1);
  uint64_t all = 0;
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    uint64_t two;
    std::memcpy(&two, cells + i, sizeof two);
    all |= two;
  }
  if (i < count) {
    uint32_t one;
    std::memcpy(&one, cells + i, sizeof one);
    all |= one;
  }
  // The Char bytes of the two cells: bytes 1 and 5 of the word, in memory order.
  uint8_t bytes[8];
  std::memcpy(bytes, &all, sizeof bytes);
  return ((bytes[1] | bytes[5]) & 0x80) != 0;
}

// Whether both cells hold a space, which is blank in every font: their two
// characters compared in one word.
bool TwoSpaces(const Cell* cells) {
  using Two = std::array<Cell, 2>;
  static constexpr uint64_t kChars =
      std::bit_cast<uint64_t>(Two{{{0, 0xFF, 0, false}, {0, 0xFF, 0, false}}});
  static constexpr uint64_t kSpaces =
      std::bit_cast<uint64_t>(Two{{{0, ' ', 0, false}, {0, ' ', 0, false}}});
  uint64_t two;
  std::memcpy(&two, cells, sizeof two);
  return (two & kChars) == kSpaces;
}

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
// formula with scripts: text fonts only, and (unless the cell is one of a
// drawn grid, whose half lines are text) some column holds characters on two
// of them, which no script does.
bool AreTextLines(const ConversionContext& context, const Rect& cell, const std::vector<int>& rows,
                  bool drawnGrid) {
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
  return stacked || drawnGrid;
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

void WriteCell(ConversionContext& context, TexWriter& writer, const Rect& cell,
               bool drawnGrid = false) {
  const std::vector<int> rows = ContentRows(context, cell);
  if (rows.size() == 1) {
    // The only line of text is the base, not a script over blanks.
    WriteCellPart(writer, *ConvertCellPart(context, Rect{rows[0], rows[0], cell.Left, cell.Right}));
  } else if (AreTextLines(context, cell, rows, drawnGrid)) {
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

void WritePlainTable(ConversionContext& context, TexWriter& writer) {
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

// A drawn grid: the rows from its first line to its last, the columns its
// lines span, and the columns of its vertical lines.
struct Grid {
  int Top = 0, Bottom = 0, Left = 0, Right = 0;
  std::vector<int> Verticals;
};

bool HasLabel(const DrawingPieces& pieces, int row, int left, int right) {
  for (int col = left; col <= right; ++col) {
    if (pieces.At(row, col).Label) return true;
  }
  return false;
}

// Whether the cell is a piece of a vertical line through the grid: a piece,
// or a blank between two vertical arms (a character stands two rows high,
// so a line typed on every other row is unbroken).
bool OnVerticalLine(const DrawingPieces& pieces, int row, int col) {
  return pieces.At(row, col).IsPiece ||
         (!pieces.At(row, col).Label && pieces.At(row - 1, col).Arms[kDown] != 0 &&
          pieces.At(row + 1, col).Arms[kUp] != 0);
}

// The lines of the block make a grid when rows of lines part its rows and
// unbroken vertical lines its columns: no arrow, no diagonal, no text on a
// row of lines, every vertical line from the first row of the grid to its
// last. Anything else drawn is a picture. Text above or below the lines is
// no part of the grid, unless the lines are rules alone with no text
// between them: then they part the rows of the whole block.
bool FindGrid(const DrawingPieces& pieces, Grid& grid) {
  if (pieces.HasArrowsOrDiagonals()) return false;
  grid.Left = pieces.Cols() + 1;
  for (int row = 1; row <= pieces.Rows(); ++row) {
    const int last = pieces.LastMarked(row);  // no piece after it
    const uint8_t* kinds = last > 0 ? pieces.Row(row) : nullptr;
    // Of the pieces only those of boxes have arms: the row's first and last.
    int first = 0;
    int end = 0;
    for (int col = 1; col <= last; ++col) {
      if (!DrawingPieces::IsBoxKind(kinds[col - 1])) continue;
      first = first == 0 ? col : first;
      end = col;
    }
    if (first == 0) continue;
    grid.Top = grid.Top == 0 ? row : grid.Top;
    grid.Bottom = row;
    grid.Left = std::min(grid.Left, first);
    grid.Right = std::max(grid.Right, end);
  }
  if (grid.Top == 0) return false;
  for (int col = grid.Left; col <= grid.Right; ++col) {
    bool vertical = false;
    for (int row = grid.Top; row <= grid.Bottom && !vertical; ++row) {
      vertical = DrawingPieces::PieceOf(pieces.Row(row)[col - 1]).Vertical();
    }
    if (!vertical) continue;
    for (int row = grid.Top; row <= grid.Bottom; ++row) {
      if (!OnVerticalLine(pieces, row, col)) return false;
    }
    grid.Verticals.push_back(col);
  }
  auto hasText = [&] {
    for (int row = grid.Top; row <= grid.Bottom; ++row) {
      if (HasLabel(pieces, row, 1, pieces.Cols())) return true;
    }
    return false;
  };
  if (grid.Verticals.empty() && !hasText()) {
    grid.Top = 1;
    grid.Bottom = pieces.Rows();
  }
  grid.Left = 1;
  grid.Right = pieces.Cols();
  for (int row = grid.Top; row <= grid.Bottom; ++row) {
    const int last = pieces.LastMarked(row);  // no piece or label after it
    const uint8_t* kinds = last > 0 ? pieces.Row(row) : nullptr;
    bool ruled = false;
    bool label = false;
    for (int col = 1; col <= last; ++col) {
      ruled = ruled || DrawingPieces::PieceOf(kinds[col - 1]).Horizontal();
      label = label || kinds[col - 1] == DrawingPieces::kLabel;
    }
    if (ruled && label) return false;
  }
  return hasText();
}

// The column letters of a ruled table: "|" (twice for a double line) for
// every vertical line between, before and after the bands of columns.
std::string RuledColumns(const DrawingPieces& pieces, const Grid& grid,
                         const std::vector<int>& colMarks) {
  std::string letters;
  size_t band = 0;
  for (int col = grid.Left; col <= grid.Right + 1; ++col) {
    if (band < colMarks.size() / 2 && col == colMarks[2 * band]) {
      letters += 'l';
      col = colMarks[2 * band + 1] - 1;
      ++band;
      continue;
    }
    if (std::find(grid.Verticals.begin(), grid.Verticals.end(), col) == grid.Verticals.end()) {
      continue;
    }
    // The line's own pieces tell single from double; a junction with a
    // double rule across it does not.
    int weight = 0;
    int junctions = 1;
    for (int row = grid.Top; row <= grid.Bottom; ++row) {
      const Piece& p = pieces.At(row, col);
      int& w = p.Horizontal() ? junctions : weight;
      w = std::max({w, static_cast<int>(p.Arms[kUp]), static_cast<int>(p.Arms[kDown])});
    }
    if (weight == 0) weight = junctions;
    letters += std::string(static_cast<size_t>(weight), '|');
  }
  return letters;
}

// The horizontal rules drawn on the rows from..to (a gap between two bands
// of rows): "\hline" where a rule spans every column, "\cline" over the
// columns it spans elsewhere; twice for a double rule or two rows of rules.
std::string Rules(const DrawingPieces& pieces, int from, int to, const std::vector<int>& colMarks) {
  std::string rules;
  const size_t bands = colMarks.size() / 2;
  for (int row = from; row <= to; ++row) {
    std::vector<bool> covered(bands, false);
    int weight = 0;
    for (size_t j = 0; j < bands; ++j) {
      for (int col = colMarks[2 * j]; col < colMarks[2 * j + 1]; ++col) {
        const Piece& p = pieces.At(row, col);
        if (!p.Horizontal()) continue;
        covered[j] = true;
        weight =
            std::max({weight, static_cast<int>(p.Arms[kLeft]), static_cast<int>(p.Arms[kRight])});
      }
    }
    if (weight == 0) continue;
    std::string line;
    if (std::all_of(covered.begin(), covered.end(), [](bool b) { return b; })) {
      line = "\\hline";
    } else {
      for (size_t j = 0; j < bands; ++j) {
        if (!covered[j]) continue;
        size_t last = j;
        while (last + 1 < bands && covered[last + 1]) ++last;
        line += "\\cline{" + std::to_string(j + 1) + "-" + std::to_string(last + 1) + "}";
        j = last;
      }
    }
    for (int k = 0; k < weight; ++k) rules += line;
  }
  return rules;
}

// Text of the block above or below its grid (a caption), in running text,
// as a paragraph of its own: the table's paragraph breaks stand between.
void WriteTextRows(ConversionContext& context, TexWriter& writer, int top, int bottom) {
  if (top > bottom) return;
  const Rect rows{top, bottom, 1, context.TheBlock.LongestLine()};
  if (ContentRows(context, rows).empty()) return;
  const bool above = top == 1;
  if (above) {
    writer.AddChar(kLineBreak);
    writer.AddChar(kLineBreak);
  }
  WriteCellPart(writer, *ConvertCellPart(context, rows));
  if (!above) {
    writer.AddChar(kLineBreak);
    writer.AddChar(kLineBreak);
  }
}

void WriteRuledTable(ConversionContext& context, const DrawingPieces& pieces, const Grid& grid,
                     TexWriter& writer) {
  auto textRow = [&](int row) { return !HasLabel(pieces, row, grid.Left, grid.Right); };
  auto textCol = [&](int col) {
    for (int row = grid.Top; row <= grid.Bottom; ++row) {
      if (pieces.At(row, col).Label) return false;
    }
    return true;
  };
  // The bands of the grid's own rows and columns: text above or below it
  // parts none of its columns.
  std::vector<int> rowMarks =
      Bands(grid.Bottom - grid.Top + 1, [&](int i) { return textRow(grid.Top + i - 1); });
  for (int& mark : rowMarks) mark += grid.Top - 1;
  std::vector<int> colMarks =
      Bands(grid.Right - grid.Left + 1, [&](int i) { return textCol(grid.Left + i - 1); });
  for (int& mark : colMarks) mark += grid.Left - 1;
  const size_t rows = rowMarks.size() / 2;
  const size_t cols = colMarks.size() / 2;

  WriteTextRows(context, writer, 1, grid.Top - 1);
  writer.AddChar(kLineBreak);
  writer.AddChar(kLineBreak);
  writer.AddString(kOpenFit + "\\begin{tabular}{" + RuledColumns(pieces, grid, colMarks) + "}");
  writer.AddString(Rules(pieces, grid.Top, rowMarks[0] - 1, colMarks));
  writer.AddChar(kLineBreak);
  for (size_t i = 0; i < rows; ++i) {
    for (size_t j = 0; j < cols; ++j) {
      const Rect cell{rowMarks[2 * i], rowMarks[2 * i + 1] - 1, colMarks[2 * j],
                      colMarks[2 * j + 1] - 1};
      WriteCell(context, writer, cell, true);
      if (j + 1 < cols) writer.AddString(" & ");
    }
    writer.AddString("\\\\");
    const int next = i + 1 < rows ? rowMarks[2 * i + 2] - 1 : grid.Bottom;
    writer.AddString(Rules(pieces, rowMarks[2 * i + 1], next, colMarks));
    writer.AddChar(kLineBreak);
  }
  writer.AddString("\\end{tabular}" + kCloseFit);
  writer.AddChar(kLineBreak);
  writer.AddChar(kLineBreak);
  WriteTextRows(context, writer, grid.Bottom + 1, context.TheBlock.Count());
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
  // One band of content is no table, unless boxes are drawn around it: a
  // vertical line of two box pieces (a character stands two rows high, so
  // one row may part them), or a vertical piece among text under or over a
  // rule (the fields of a record). Rules alone, and the corners that end an
  // underline, are no box.
  const Block& block = context.TheBlock;
  // Cells on one row at most make no second band, and a box needs pieces on
  // two rows: most blocks, a line between empty half-lines, are answered
  // without reading a cell.
  int filledRows = 0;
  for (int r = 1; r <= block.Count() && filledRows < 2; ++r) {
    const Line* line = block.LineAt(r);
    if (line != nullptr && line->Count() > 0) ++filledRows;
  }
  if (filledRows < 2) return false;
  const uint32_t drawFonts = DrawingFonts(context);
  // One pass over the cells finds the bands and, for each row, whether it
  // holds box pieces and a rule of two of them or more.
  constexpr uint8_t kBoxes = 1;
  constexpr uint8_t kRule = 2;
  // By row + 2; most blocks are a few lines, kept on the stack.
  std::array<uint8_t, 64> few{};
  std::vector<uint8_t> many;
  uint8_t* rows = few.data();
  if (static_cast<size_t>(block.Count()) + 5 > few.size()) {
    many.assign(static_cast<size_t>(block.Count()) + 5, 0);
    rows = many.data();
  }
  auto row = [&](int r) { return rows[r + 2]; };
  bool previous = true;  // as if a rule stood before the first line
  int changes = 0;       // a third change starts a second band
  bool boxes = false;
  for (int r = 1; r <= block.Count(); ++r) {
    const Line* line = block.LineAt(r);
    const int count = line == nullptr ? 0 : line->Count();
    const Cell* cells = count == 0 ? nullptr : line->At(1);
    // A row of text is told by its first cell of text; box pieces are
    // looked for only in a row that holds a character from 0x80 up.
    bool ruleRow = true;
    int first = 0;
    while (first + 2 <= count && TwoSpaces(cells + first)) first += 2;  // rows of scripts begin so
    for (int i = first; i < count && ruleRow; ++i) {
      ruleRow = IsBlankCell(cells[i]) || IsDrawingFont(drawFonts, cells[i].Font);
    }
    uint8_t facts = 0;
    const bool high = count > 0 && HasHighChar(cells, count);
    for (int i = 0; i < count && high; ++i) {
      const uint8_t arms = kBoxArmBits[cells[i].Char];
      if (arms == 0) continue;
      facts |= kBoxes;
      if ((arms >> kRight & 1) != 0 && i + 1 < count && BoxArm(cells[i + 1].Char, kLeft)) {
        facts |= kRule;
        break;  // both facts are known
      }
    }
    if (ruleRow != previous && ++changes > 2) return true;
    previous = ruleRow;
    rows[r + 2] = facts;
    boxes = boxes || facts != 0;
  }
  if (!boxes) return false;
  auto up = [&](int r, int col) {
    return (row(r) & kBoxes) != 0 && BoxArm(block.CellAt(r, col).Char, kUp);
  };
  auto rule = [&](int r) { return (row(r) & kRule) != 0; };
  for (int r = 1; r <= block.Count(); ++r) {
    if ((row(r) & kBoxes) == 0) continue;
    const Line* line = block.LineAt(r);
    const Cell* cells = line->At(1);  // the row has box pieces: cells
    for (int col = 1; col <= line->Count(); ++col) {
      const unsigned char c = cells[col - 1].Char;
      if (kBoxArmBits[c] == 0) continue;  // both tests below need a box piece
      if (BoxArm(c, kDown) && (up(r + 1, col) || up(r + 2, col))) return true;
      if ((c == 0xB3 || c == 0xBA) && (rule(r - 1) || rule(r - 2) || rule(r + 1) || rule(r + 2))) {
        return true;
      }
    }
  }
  return false;
}

void WriteTable(ConversionContext& context, TexWriter& writer) {
  const DrawingPieces pieces(context);
  Grid grid;
  if (!pieces.HasLines()) {
    WritePlainTable(context, writer);
  } else if (FindGrid(pieces, grid)) {
    WriteRuledTable(context, pieces, grid, writer);
  } else {
    WritePicture(context, pieces, writer);
  }
}

}  // namespace glymora
