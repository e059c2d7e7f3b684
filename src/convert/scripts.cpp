// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Exponents and indices, which stand on the half-lines above and below the
// text line in columns where the line itself is blank.
#include <algorithm>
#include <cctype>

#include "convert/region.h"

namespace glymora {

bool Region::IsTextLetter(const Cell& cell) const {
  const FontMap* map = MapOf(cell);
  if (map == nullptr || map->Math || map->Draw || IsBlankCell(cell) || cell.Font == 0) return false;
  const unsigned char c = cell.Char;
  return std::isalnum(c) != 0 || (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF1);
}

void Region::AppendScript(char mark, const Region& part) {
  TrimTrailing();  // the mark follows its base directly
  // With nothing to attach to here, or after a script of the same kind, the
  // script would be a second one of the same base: an empty base keeps it
  // on its own.
  if (Count() != scriptEnd_) scriptMarks_.clear();
  if (Count() == 0 || scriptMarks_.find(mark) != std::string::npos) {
    AddString("{}");
    scriptMarks_.clear();
  }
  AddChar(mark);
  // A prime alone is itself an exponent, not a script's argument.
  if (part.View() == "'") {
    AddString("{'}");
  } else {
    AppendText(part);
  }
  scriptEnd_ = Count();
  scriptMarks_ += mark;
}

// A prime is an exponent that follows its base directly: a blank between
// would part it from the primes before it. After an exponent of the same
// base, or at the start of a block's formula (the block before may have
// ended it on one), it would be a second one: an empty base comes between.
// A sub-Region's text is an argument in braces of its own.
void Region::StartPrimes() {
  TrimTrailing();
  const bool blockStart = Count() == 0 && !Nested;
  if (blockStart || (Count() == scriptEnd_ && scriptMarks_.find('^') != std::string::npos)) {
    AddString("{}");
  }
}

int Region::ConvertScript(int top, int bottom, int col, char mark) {
  int stop = col;
  SkipOffBaseColumns(stop);
  const std::unique_ptr<Region> part = ConvertSubRegion(0, Rect{top, bottom, col, stop - 1});
  if (!part) return col;
  if (part->Count() > 0) {
    // An index typed under the blank after a letter of a text font is that
    // letter's: no blank, and so no line break, comes between them.
    if (!InMath && Last() == ' ' && IsTextLetter(CellAt(BaseRow, col - 1))) {
      bool beside = false;  // the script starts in the column next to the letter
      for (int r = top; r <= bottom && !beside; ++r) beside = !IsBlankCell(CellAt(r, col));
      if (beside) TrimTrailing();
    }
    SetMathMode(true);
    const std::string_view text = part->View();
    const std::string_view inner = text.size() == 1 ? text : text.substr(1, text.size() - 2);
    // Primes follow their base instead of forming an exponent.
    if (mark == '^' && std::all_of(inner.begin(), inner.end(), [](char c) { return c == '\''; })) {
      StartPrimes();
      AddString(inner);
    } else {
      AppendScript(mark, *part);
    }
  }
  return stop - 1;
}

}  // namespace glymora
