// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// How a block's line begins: a display, a centred line, the next item of a
// numbered list, a new paragraph, or the text running on.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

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

// Whether the text of the line from col on, within width columns, starts
// with number and ". " or ") ": read from the cells, as the row's text would
// read (a marker cell or a missing one is a blank), with no text made.
bool StartsWithNumber(const Line* line, int col, int width, std::string_view number) {
  const int length = static_cast<int>(number.size());
  if (width < length + 2) return false;
  const auto at = [&](int i) {
    const int c = col + i;
    if (line == nullptr || c < 1 || c > line->Count()) return ' ';
    const Cell& cell = *line->At(c);
    return cell.Font != 0 ? static_cast<char>(cell.Char) : ' ';
  };
  for (int i = 0; i < length; ++i) {
    if (at(i) != number[static_cast<size_t>(i)]) return false;
  }
  const char mark = at(length);
  return (mark == '.' || mark == ')') && at(length + 1) == ' ';
}

}  // namespace

void Region::StartLine(int& col) {
  col = Left;
  SkipBlankColumns(col);
  // Sub-Regions, table cells and displays have no line structure of their own.
  if (InDisplay || Nested || InCentre || InTableCell) return;
  const Settings& settings = Context.Config.Settings;
  const int tabuPos = settings.TabuPos;
  // Only the next number of the list, standing in the first column, makes an item.
  char digits[16];  // the same digits as NumberToText
  const std::string_view number(
      digits,
      static_cast<size_t>(std::to_chars(digits, std::end(digits), ItemCount + 1).ptr - digits));
  const int width =
      2 * tabuPos + 6 <= 0 ? 0 : std::min(2 * tabuPos + 6, static_cast<int>(kMaxText));
  const bool item = StartsWithNumber(Context.TheBlock.LineAt(BaseRow), Left, width, number);
  const bool indented = col >= tabuPos;
  // After the author's Enter the line starts a line of its own; after a line
  // the editor wrapped it runs on.
  // The first line starts as after an Enter where the document tells its
  // line ends: ended by the author, or in a document that gives its margin.
  const bool afterEnter =
      settings.AuthorLineEnds &&
      (HardEnd || FollowsShortLine() ||
       (!TextSeen && (Context.TheBlock.EndsHard() || Context.TheBlock.RightMargin > 0)));
  if (settings.AuthorLineEnds) {
    if (col > Right && (HardEnd || Context.TheBlock.EndsHard())) {
      CountEmptyLine();
      return;
    }
    if (afterEnter && !ContinueDisplay) WriteSpaceBefore();
    EmptyLines = 0;
    PageBreak = false;
  }
  if (StartDisplay() || StartCentredLine(afterEnter)) return;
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
  } else if (indented || afterEnter) {
    CloseInlineMath(*this);
    if (indented && ItemCount > 0) {
      CloseFontGroup(*this);
      AddChar(kLineBreak);
      AddString(kEndEnumerate);
      ItemCount = 0;
    }
    // An empty line: a new paragraph; the document's first needs none.
    if (TextSeen || indented || !afterEnter) {
      AddChar(kLineBreak);
      AddChar(kLineBreak);
    }
    if (afterEnter) {
      StartIndentation(TextColumn(BaseRow, true) - Left);
      indentEnd_ = Count();
    }
  }
}

// A line without the author's Enter that the editor did not wrap either:
// this line's first word would have fitted on it before the right margin.
bool Region::FollowsShortLine() const {
  // Without the document's margin nothing tells a short line from a wrap.
  if (LastColumn <= 0 || Context.TheBlock.RightMargin <= 0) return false;
  const int first = TextColumn(BaseRow, true);
  if (first == 0) return false;
  int word = 0;
  while (!IsBlankCell(CellAt(BaseRow, first + word)) && first + word <= Right) ++word;
  // A full line reaches the column after the margin.
  return LastColumn + 1 + word <= Context.TheBlock.RightMargin + 1;
}

// An empty line the author typed: it writes nothing, but the next line
// starts a paragraph after it, with space when there were several.
void Region::CountEmptyLine() {
  if (Context.TheBlock.EndsHard() && EmptyLines < INT16_MAX) ++EmptyLines;
  HardEnd = true;
  BlankLine = true;
}

// What the empty lines and a page end before this line leave: a new page,
// or a line of space for each empty line, as the author saw them.
void Region::WriteSpaceBefore() {
  if (!PageBreak && EmptyLines == 0) return;
  CloseInlineMath(*this);
  AddChar(kLineBreak);
  AddChar(kLineBreak);
  if (PageBreak) {
    AddString("\\newpage");
  } else {
    AddString(EmptyLines == 1 ? std::string("\\vspace{\\baselineskip}")
                              : "\\vspace{" + std::to_string(EmptyLines) + "\\baselineskip}");
  }
}

// A line of its own keeps the author's indentation: none in the first
// column, LaTeX's own paragraph indent for a few columns, and half an em a
// column (a typed column at the usual width of a page) for more.
void Region::StartIndentation(int columns) {
  if (columns <= 0) {
    AddString("\\noindent ");
  } else if (columns >= kWideIndent) {
    AddString("\\noindent\\hspace*{" + std::to_string(columns / 2) + (columns % 2 ? ".5" : "") +
              "em}");
  }
}

// The first (or last) column of the row that holds more than a blank; 0
// for a blank row.
int Region::TextColumn(int row, bool first) const {
  const Line* line = Context.TheBlock.LineAt(row);
  if (line == nullptr) return 0;
  const int last = std::min(Right, line->Count());
  if (first) {
    for (int c = std::max(Left, 1); c <= last; ++c) {
      if (!IsBlankCell(*line->At(c))) return c;
    }
  } else {
    for (int c = last; c >= std::max(Left, 1); --c) {
      if (!IsBlankCell(*line->At(c))) return c;
    }
  }
  return 0;
}

bool Region::StartCentredLine(bool afterEnter) {
  const Cell marker{0, kCentreMark};
  const bool marks = Columns().CentreMark;
  const bool atStart = marks && FindMarkCell(marker, BaseRow, BaseRow, Left, Left + 3);
  const bool atEnd = marks && FindMarkCell(marker, BaseRow, BaseRow, Right - 3, Right);
  // Set flush right: the centring marker with the text far to its right and
  // none after it, or, on a line the author ended, text that starts far
  // right and reaches the right margin.
  bool right = false;
  if (Context.Config.Settings.AuthorLineEnds && !atEnd) {
    const int first = TextColumn(BaseRow, true) - Left;
    const int last = TextColumn(BaseRow, false) - Left;
    right = first > 0 && ((atStart && first >= kFlushRightMarked) ||
                          (!atStart && (afterEnter || Context.TheBlock.EndsHard()) &&
                           first >= kFlushRightStart && last >= kFlushRightEnd));
  }
  if (!atStart && !atEnd && !right) return false;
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
  AddString(right ? "\\rightline{" : "\\centerline{");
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
  if (BlankLine) {
    ContinueDisplay = false;  // an empty line parts two displays
    return;
  }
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
