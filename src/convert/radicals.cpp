// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A root: the radical sign in one column, raised by a stem of "|" every second
// row for a tall root, a bar of a drawing font over the radicand, and an index
// above and left of the sign.
#include <algorithm>

#include "convert/region.h"

namespace glymora {

namespace {

struct Bar {
  int Row = 0;
  int Start = 0;
  int End = 0;  // the column after the bar
};

// The longest run of drawing-font cells in the rows from..to, each row scanned
// from the sign's column rightwards; of two equally long runs the upper wins.
// Row 0 when no row has one.
Bar FindBar(const Region& region, int from, int to, int signCol) {
  Bar bar;
  Cell cell;
  const std::vector<int>& lastDrawn = region.Columns().LastDrawn;
  for (int r = from; r <= to; ++r) {
    // A row with no drawing-font cell from the sign on has no bar.
    if (r >= 1 && r < static_cast<int>(lastDrawn.size()) &&
        lastDrawn[static_cast<size_t>(r)] < signCol) {
      continue;
    }
    int start = 0;
    int j = signCol;
    for (; j <= region.Right && region.GetCell(r, j, cell); ++j) {
      const bool isBar = region.Context.IsDrawingCell(cell);
      if (start == 0 && isBar) {
        start = j;
      } else if (start != 0 && !isBar) {
        break;
      }
    }
    if (start != 0 && j - start > bar.End - bar.Start) bar = Bar{r, start, j};
  }
  return bar;
}

}  // namespace

bool Region::ConvertRadical(int& col) {
  if (!Triggers().RadicalSign) return false;
  int signCol = col;
  SkipOffBaseColumns(signCol);
  // The lowest sign in the column counts, in whatever font it is.
  int signRow = Columns().Radical.Last(signCol, Top, Bottom);
  if (signRow == 0) return false;
  Cell cell;
  while (GetCell(signRow - 2, signCol, cell) && cell.Char == '|') signRow -= 2;

  // The index stands above the sign's top, from the loop column up to the
  // sign; it is written after "\\root", which gives way to "\\sqrt" when
  // there is none.
  SetMathMode(true);
  const int start = Count();
  AddString(" \\root");
  if (WriteSubRegion(0, Rect{std::max(Top, signRow - 2), signRow - 1, col, signCol}, true) > 0) {
    AddString(" \\of");
  } else {
    DropLast(Count() - start);
    AddString(" \\sqrt");
  }

  // The bar, too, stands on the two half-lines above the sign's top: a bar
  // higher up belongs to another root (in a block of tied lines, to the roots
  // of the lines above), and searching all of them made such blocks quadratic.
  const Bar bar = FindBar(*this, std::max(Top, signRow - 2), signRow - 1, signCol);
  if (bar.Row == 0) {
    AddString("{}");
    col = signCol;
    return true;
  }
  WriteSubRegion(BaseRow, Rect{bar.Row + 1, Bottom, bar.Start, bar.End - 1}, true);
  ArgumentEnd = Count();
  col = bar.End - 1;
  return true;
}

}  // namespace glymora
