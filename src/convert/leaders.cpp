// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A run of dots between a title and its page number, as contents are typed:
// a leader that fills the line, so that the number stands at the margin.
#include <algorithm>

#include "convert/region.h"

namespace glymora {

namespace {

constexpr int kLeastDots = 3;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool Region::ConvertLeader(int& col) {
  if (!Context.Config.Settings.AuthorLineEnds || Nested || InTableCell || InDisplay) return false;
  const Line* line = Context.TheBlock.LineAt(BaseRow);
  if (line == nullptr || col < noLeaderBefore_) return false;
  const auto isDot = [&](int c) {
    const Cell* cell = line->At(c);
    if (cell == nullptr || cell->Char != '.' || cell->Font == 0) return false;
    const FontMap* map = MapOf(*cell);
    return map != nullptr && !map->Math && !map->Draw;
  };
  const int end = std::min(Right, line->Count());
  int dots = 0;
  int last = col;
  int c = col;
  for (; c <= end && (isDot(c) || IsBlankCell(*line->At(c))); ++c) {
    if (isDot(c)) {
      ++dots;
      last = c;
    }
  }
  noLeaderBefore_ = c;  // a later dot of this run has the same end after it
  if (dots < kLeastDots) return false;
  // Only a page number, and nothing over or under the leader or the number.
  bool number = false;
  for (; c <= end; ++c) {
    const Cell& cell = *line->At(c);
    if (IsBlankCell(cell)) continue;
    if (!IsDigit(cell.Char)) return false;
    number = true;
  }
  if (!number) return false;
  for (int r = Top; r <= Bottom; ++r) {
    if (r == BaseRow) continue;
    for (int k = col; k <= end; ++k) {
      if (!IsBlankCell(CellAt(r, k))) return false;
    }
  }
  if (InMath) SetMathMode(false);
  AddString("\\dotfill ");
  col = last;
  return true;
}

}  // namespace glymora
