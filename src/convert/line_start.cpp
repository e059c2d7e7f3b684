// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// How a block's line begins: a display, a centred line, the next item of a
// numbered list, a new paragraph, or the text running on.
#include <string>

#include "convert/region.h"
#include "core/text.h"

namespace glymora {

namespace {

// Lists and centred lines are groups of their own; a font group still open
// around them would close inside them and leave LaTeX unbalanced.
void CloseFontGroup(Region& region) {
  if (region.FontCommand == nullptr || *region.FontCommand == kRomanCommand) return;
  region.AddChar('}');
  region.AddChar(kMoveBack);
  region.FontCommand = &kRomanCommand;
}

void CloseInlineMath(Region& region) {
  if (region.InMath) region.SetMathMode(false);
}

}  // namespace

void Region::StartLine(int& col) {
  col = Left;
  SkipBlankColumns(col);
  // Sub-Regions, table cells and displays have no line structure of their own.
  if (InDisplay || Nested || InCentre || InTableCell) return;
  const int tabuPos = Context.Config.Settings.TabuPos;
  const std::string start = RowText(BaseRow, Left, Left + 2 * tabuPos + 5);
  // Only the next number of the list, standing in the first column, makes an item.
  const std::string number = std::to_string(ItemCount + 1);  // the same digits as NumberToText
  const bool item = start.starts_with(number + ". ") || start.starts_with(number + ") ");
  const bool indented = col >= tabuPos;
  if (StartDisplay() || StartCentredLine()) return;
  if (item) {
    CloseInlineMath(*this);
    CloseFontGroup(*this);
    if (ItemCount == 0) {
      AddChar(kLineBreak);
      AddString(kBeginEnumerate);
    }
    AddChar(kLineBreak);
    AddString("\\item");
    AddChar(kLineBreak);
    ++ItemCount;
    col += static_cast<int>(number.size()) + 2;  // past the number and its ". " or ") "
  } else if (indented) {
    CloseInlineMath(*this);
    if (ItemCount > 0) {
      CloseFontGroup(*this);
      AddChar(kLineBreak);
      AddString(kEndEnumerate);
      ItemCount = 0;
    }
    AddChar(kLineBreak);  // an empty line: a new paragraph
    AddChar(kLineBreak);
  }
}

bool Region::StartCentredLine() {
  const Cell marker{0, kCentreMark};
  const bool atStart = FindMarkCell(marker, BaseRow, BaseRow, Left, Left + 3);
  const bool atEnd = FindMarkCell(marker, BaseRow, BaseRow, Right - 3, Right);
  if (!atStart && !atEnd) return false;
  CloseInlineMath(*this);
  CloseFontGroup(*this);
  if (ItemCount > 0) {
    AddChar(kLineBreak);
    AddString(kEndEnumerate);
    AddChar(kLineBreak);
    ItemCount = 0;
  }
  ++CentreCount;
  AddChar(kLineBreak);
  AddChar(kLineBreak);
  AddString("\\centerline{");
  InCentre = true;
  return true;
}

bool Region::FindMarkCell(const Cell& mark, int fromRow, int toRow, int fromCol, int toCol) const {
  Cell cell;
  for (int row = fromRow; row <= toRow; ++row) {
    for (int col = fromCol; col <= toCol; ++col) {
      if (GetCell(row, col, cell) && cell.Font == mark.Font && cell.Char == mark.Char) return true;
    }
  }
  return false;
}

void Region::FinishBlock() {
  TrimTrailing();
  const char last = Last();
  const bool hyphen = Count() > 0 && (last == '-' || last == '\xC4');
  // A one-character text has nothing before its last character: a blank.
  const char before = Count() >= 2 ? Chars()[Count() - 2] : ' ';
  if (InMath && hyphen && IsMathDollar(Count() - 2)) {
    DropLast(2);  // a lone hyphen that opened mathematics at the line end
    InMath = false;
    WordRunsOn = IsLetterOrDigit(Last());
  } else if (!InMath && hyphen) {
    if (before != ' ') {
      DropLast(1);  // the word goes on at the start of the next line
      // A dash glued to the next line's word parts no word.
      WordRunsOn = IsLetterOrDigit(before);
    } else {
      AddChar(' ');  // a dash standing alone stays
    }
  } else {
    AddChar(' ');
  }
  if (CentreCount > 0 && InMath) SetMathMode(false);
  for (int i = 0; i < CentreCount; ++i) {
    TrimTrailing();
    AddChar('}');
    AddChar(kMoveBack);
    AddChar(kLineBreak);
    FontCommand = &kRomanCommand;
  }
  if (InDisplay) {
    // Every line of a display is a formula of its own: a "\left" still open
    // closes with it, and the next line's brackets pair among themselves.
    if (DelimiterCount % 2 == 1) AddString(kRightNull);
    DelimiterCount = 0;
    AddChar(kLineBreak);
    AddString(Numbered ? "\\end{equation}" : "\\]");
    AddChar(kLineBreak);
    InMath = false;
  }
  ContinueDisplay = InDisplay && !Numbered;
}

}  // namespace glymora
