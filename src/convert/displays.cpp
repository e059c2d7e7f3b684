// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Displayed formulas: a line that is mostly mathematics, with the margin
// column clear, is set as a display, numbered when it carries an equation
// number at the right; and the end of every block's line.
#include <algorithm>
#include <cstdint>

#include "convert/region.h"
#include "core/text.h"

namespace glymora {

std::string Region::RowText(int row, int fromCol, int toCol) const {
  if (toCol < fromCol) return {};
  std::string text(std::min(static_cast<size_t>(toCol - fromCol) + 1, kMaxText), ' ');
  const Line* line = Context.TheBlock.LineAt(row);
  if (line == nullptr) return text;
  // Cells the line lacks stay blanks.
  const int first = std::max(fromCol, 1);
  const int last = std::min(fromCol + static_cast<int>(text.size()) - 1, line->Count());
  for (int col = first; col <= last; ++col) {
    const Cell& cell = *line->At(col);
    if (cell.Font != 0) text[static_cast<size_t>(col - fromCol)] = static_cast<char>(cell.Char);
  }
  return text;
}

// The rightmost "(" of the number field and the first ")" after it; the
// topmost row that holds such a pair wins.
bool Region::FindEquationNumber(int& row, int& openCol, int& closeCol, std::string& label) const {
  const Settings& settings = Context.Config.Settings;
  for (int r = Top; r <= Bottom; ++r) {
    const std::string field = RowText(r, settings.BegRefr, settings.EndRefr);
    const size_t open = field.rfind('(');
    if (open == std::string::npos) continue;
    const size_t close = field.find(')', open + 1);
    if (close == std::string::npos) continue;
    label = field.substr(open + 1, close - open - 1);
    openCol = static_cast<int>(open) + settings.BegRefr;
    closeCol = static_cast<int>(close) + settings.BegRefr;
    row = r;
    return true;
  }
  label.clear();
  return false;
}

void Region::EraseCells(int fromRow, int toRow, int fromCol, int toCol) {
  for (int row = fromRow; row <= toRow; ++row) {
    for (int col = fromCol; col <= toCol; ++col) Context.BlankCell(row, col);
  }
}

// A character of a text font on the base row.
bool Region::IsTextOnBase(int col) const {
  const Cell cell = CellAt(BaseRow, col);
  if (IsBlankCell(cell) || cell.Font == 0) return false;
  return !IsMathCell(cell, Context.Config.Fonts);
}

bool Region::StartDisplay() {
  // A display needs a cell of mathematics; most blocks hold none.
  if (!Columns().MathCell) return false;
  int math = 0;
  int ordinary = 0;
  // The cells not read yet: once the text has 20 characters and more of
  // them are ordinary than the rest could make mathematical, no display.
  int unread = 0;
  for (int row = Top; row <= Bottom; ++row) {
    if (const Line* line = Context.TheBlock.LineAt(row)) {
      unread += std::max(0, std::min(Right, line->Count()) - std::max(Left, 1) + 1);
    }
  }
  // IsMathCell by the facts' kinds of the fonts: all cells of a font that
  // is mathematics or draws, the mapped ones with a text of mathematics of
  // the others.
  const std::array<uint8_t, 256>& fontKinds = Columns().FontKinds;
  for (int row = Top; row <= Bottom; ++row) {
    const Line* line = Context.TheBlock.LineAt(row);
    if (line == nullptr) continue;
    const int last = std::min(Right, line->Count());
    for (int col = std::max(Left, 1); col <= last; ++col) {
      --unread;
      const Cell& cell = *line->At(col);
      if (IsBlankCell(cell)) continue;
      // A rule under or over words of text underlines them: no mathematics.
      if (row != BaseRow && IsRuleCell(cell) && IsTextOnBase(col)) continue;
      const uint8_t font = fontKinds[cell.Font];
      if ((font & ColumnFacts::kMath) != 0 ||
          ((font & ColumnFacts::kMathText) != 0 && IsMathCell(cell, Context.Config.Fonts))) {
        ++math;
      } else if (++ordinary >= math + unread && math + ordinary >= 20) {
        return false;
      }
    }
  }
  const int total = math + ordinary;
  if (!((total < 4 && math > 0) || (total < 20 && math > 1) || ordinary < math)) return false;
  int numberRow = 0;
  int openCol = 0;
  int closeCol = 0;
  std::string label;
  const bool hasNumber = FindEquationNumber(numberRow, openCol, closeCol, label);
  // Text reaches into the margin column, displays do not; an equation
  // number may stand over it.
  const int mathCol = Context.Config.Settings.MathCol;
  if (!IsBlankColumn(mathCol) && !(hasNumber && openCol <= mathCol && mathCol <= closeCol)) {
    return false;
  }
  TrimSpaces(label);
  Numbered = hasNumber && !label.empty();
  if (InMath) SetMathMode(false);
  if (hasNumber) EraseCells(numberRow, numberRow, openCol, closeCol);
  if (Numbered) {
    AddChar(kLineBreak);
    AddString("\\begin{equation} \\label{eqn" + label + "}");
    if (Context.Notes != nullptr) Context.Notes->Labels.insert(label);
    AddChar(kLineBreak);
  } else if (ContinueDisplay) {
    // Takes back the line break, "\]" and line break that ended the previous
    // line's display, so that both lines form one display.
    for (int i = 0; i < 4; ++i) AddChar(kRemoveLast);
    AddString("\\\\");
    AddChar(kLineBreak);
  } else {
    AddChar(kLineBreak);
    AddString("\\[");
  }
  InDisplay = true;
  InMath = true;
  // Brackets pair from the display's start: a count left by mathematics
  // before it would make its first bracket a "\right".
  DelimiterCount = 0;
  return true;
}

}  // namespace glymora
