// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The Region loop and the steps that turn one plain character into LaTeX.
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "convert/region.h"
#include "core/text.h"

namespace glymora {

const std::string kRomanCommand = "\\rm";

namespace {

// Math accents and what stands for them in running text.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kAccentTable = {{
    {"\\hat", "\\^"},
    {"\\check", "\\v"},
    {"\\tilde", "\\~"},
    {"\\acute", "\\'"},
    {"\\grave", "\\`"},
    {"\\dot", "\\."},
    {"\\ddot", "\\\""},
    {"\\breve", "\\u"},
    {"\\bar", "\\="},
    {"\\vec", ""},
}};

// Punctuation that ends a formula but belongs after its closing dollar.
constexpr std::string_view kMovedOutOfMath = ";,.:-?";
// Closing punctuation that a space before it must not part from its word.
constexpr std::string_view kClosingPunctuation = ",.;:?!)";

const std::string kNoCommand;

bool OneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

}  // namespace

void Region::Convert() {
  if (BaseRow < Top || BaseRow > Bottom) return;
  int col = Left;
  StartLine(col);
  bool isMath = false;  // runs on from one plain character to the next
  bool mathKnown = false;
  while (col <= Right) {
    // The recogniser that takes the column writes it; a rule that makes no
    // fraction writes nothing.
    const Cell base = CellAt(BaseRow, col);
    if (!HeldText.empty() && IsBlankCell(base)) ReleaseHeldText(col);
    if (base.Char == '.' && ConvertLeader(col)) {
      ++col;
      continue;
    }
    if (IsPlainColumn(col, base)) {
      if (ConvertPlainCharacter(base, col, isMath, mathKnown, true)) {
        col = ContinuePlainRun(col, base);
      }
    } else if (ConvertWordSpace(col, base)) {
    } else if (!ConvertFootnote(col) && !ConvertColumnSymbol(col) && !ConvertWideSymbol(col) &&
               !ConvertRadical(col) && !ConvertFraction(col) && !ConvertOverline(col) &&
               !ConvertUnderline(col) && !ConvertScripts(col)) {
      ConvertPlainCharacter(CellAt(BaseRow, col), col, isMath, mathKnown);
      NoteUnwrittenCells(col);
    }
    ++col;
  }
}

// A base-row character that no recogniser took writes only itself: what
// stands above and below it in the Region is lost, and counted, unless the
// block's own count of the cells over text characters had it already.
void Region::NoteUnwrittenCells(int col) {
  if (Context.Notes == nullptr) return;
  const int countedRow = Context.CountedBaseRow;
  const bool counted = countedRow != 0 && Context.IsTextCell(CellAt(countedRow, col));
  const auto note = [&](int row) {
    if (row == BaseRow || (counted && row != countedRow)) return;
    if (Context.WritesText(CellAt(row, col))) Context.NoteDroppedCell(row);
  };
  const ColumnFacts& facts = Columns();
  if (facts.NonBlank.OnlyRow(col, Top, Bottom, BaseRow)) return;
  for (int row = facts.NonBlank.First(col, Top, Bottom); row != 0;
       row = facts.NonBlank.First(col, row + 1, Bottom)) {
    note(row);
  }
}

// Most columns of running text hold one character on the base row and
// nothing above or below it, which rules out every recogniser that needs
// other cells of the column (ConvertOverline, ConvertUnderline, ConvertScripts'
// scripts). The others can take such a column only when its character is
// their trigger, one line each below: a new recogniser adds its own, or the
// loop would never ask it. ContinuePlainRun asks the same of the letters and
// digits of a run in fewer steps: a trigger that a letter or digit can be
// goes there too.
bool Region::IsPlainColumn(int col, const Cell& base) {
  if (IsBlankCell(base)) return false;                                      // ConvertScripts
  if (base.Font == 0) return false;                                         // ConvertFootnote
  if (IsRuleCell(base)) return false;                                       // ConvertFraction
  if (IsRadicalCell(base)) return false;                                    // ConvertRadical
  if (Context.Config.WideList.SomeItemStartsWith(base.Char)) return false;  // ConvertWideSymbol
  const ColumnFacts& facts = Columns();
  if (rowMask_ != 0) {
    // The same questions of the one word that holds the Region's rows.
    const uint64_t baseBit = uint64_t{1} << (BaseRow % 64);
    if ((facts.NonBlank.WordAt(col, Top) & rowMask_) != baseBit) return false;
    const uint64_t signs = facts.SignKey.WordAt(col, Top) & rowMask_;
    return facts.BlankSignKey ? signs == 0 : (signs & baseBit) == 0;
  }
  if (!facts.NonBlank.OnlyRow(col, Top, Bottom, BaseRow)) return false;
  // ConvertColumnSymbol: a sign starts in the column, in its one non-blank
  // cell unless a blank cell of the block may start one.
  return facts.BlankSignKey ? !facts.SignKey.Any(col, Top, Bottom)
                            : !facts.SignKey.Has(BaseRow, col);
}

// Most blank base-row cells stand between words in columns with nothing
// above or below them, before a character that starts no construct: of the
// recognisers only ConvertScripts takes them, and it writes them as it does
// when both scripts are empty. Asked first, this writes them so in a few
// reads of the column facts; anything else goes on to the recognisers.
bool Region::ConvertWordSpace(int& col, const Cell& base) {
  if (!IsBlankCell(base) || IsRuleCell(base)) return false;  // ConvertFraction
  const BlockTriggers& triggers = Triggers();
  if (triggers.FootnoteMark) return false;  // ConvertFootnote: a mark after the blanks
  const ColumnFacts& facts = Columns();
  const Line* line = Context.TheBlock.LineAt(BaseRow);
  const int count = line != nullptr ? line->Count() : 0;
  const Cell* cells = count > 0 ? line->At(1) : nullptr;  // one after another
  const auto baseAt = [&](int c) { return c >= 1 && c <= count ? cells[c - 1] : Cell{}; };
  // The columns up to the next base-row character: the scripts' columns,
  // where SkipOffBaseColumns would look for a sign.
  int stop = col;
  while (stop <= Right && IsBlankCell(baseAt(stop))) {
    if (!IsBlankColumn(stop) || AnyInColumn(facts.SignKey, stop)) return false;
    ++stop;
  }
  if (stop > Right) return false;
  // Where ConvertColumnSymbol, ConvertWideSymbol and ConvertRadical look
  // past the blanks, and where a rule of ConvertOverline or ConvertUnderline
  // would start.
  if (triggers.SignKey && AnyInColumn(facts.SignKey, stop)) return false;
  if (triggers.WideKey && Context.Config.WideList.SomeItemStartsWith(baseAt(stop).Char)) {
    return false;
  }
  if (triggers.RadicalSign && AnyInColumn(facts.Radical, stop)) return false;
  if (triggers.Rule && facts.OverRule.Any(col, Top, BaseRow - 1)) return false;
  if ((triggers.Rule || triggers.Underscore) && facts.UnderRule.Any(col, BaseRow + 1, Bottom)) {
    return false;
  }
  // ConvertScripts with both scripts empty.
  WriteBlankCell(base);
  PassEmptyScripts(col, stop);
  return true;
}

// The blank columns from col up to stop, where both scripts would be empty:
// a blank more for a gap wider than a column that a script could have taken.
void Region::PassEmptyScripts(int& col, int stop) {
  const int last = stop - 1;
  const int sup = Top <= BaseRow - 1 && last >= col ? last : col;
  const int sub = BaseRow + 1 <= Bottom && last >= col ? last : col;
  if (sup > col || sub > col) AddChar(' ');
  col = std::max(sup, sub);
}

// A blank on the base row, with the scripts standing above and below it.
bool Region::ConvertScripts(int& col) {
  if (!WriteBlankCell(CellAt(BaseRow, col))) return false;
  // Most blanks stand between words with nothing above or below them, up to
  // the next base-row text: both scripts would be empty sub-Regions over the
  // same columns, so their columns are passed without making them.
  int stop = col;
  SkipOffBaseColumns(stop);
  int blank = col;
  while (blank < stop && IsBlankColumn(blank)) ++blank;
  if (blank == stop) {
    PassEmptyScripts(col, stop);
    return true;
  }
  const int sup = ConvertScript(Top, BaseRow - 1, col, '^');
  const int sub = ConvertScript(BaseRow + 1, Bottom, col, '_');
  if (sup > col || sub > col) AddChar(' ');
  col = std::max(sup, sub);
  return true;
}

void Region::ReleaseHeldText(int col) {
  // Text held after a display goes before this line; in mathematics, or at a
  // blank that carries scripts, the text would part a formula from its base.
  if (ContinueDisplay || InMath || InCentre || !IsBlankColumn(col)) return;
  if (Last() != ' ' && Last() != kLineBreak) AddChar(' ');
  std::string_view held = HeldText;
  if (held.ends_with(' ')) held.remove_suffix(1);  // the blank cell writes its own
  AddString(held);
  HeldText.clear();
}

bool Region::WriteBlankCell(const Cell& cell) {
  if (!IsBlankCell(cell)) return false;
  // A hyphen standing alone between blanks is a dash.
  if (!InMath && EndsWith(" -")) {
    AddString("-- ");
  } else {
    AddChar(' ');
  }
  // A tab before the first word of a line whose indentation is already
  // written adds none of its own.
  bool lineStart = indentEnd_ >= 0;
  for (int i = std::max(indentEnd_, 0); lineStart && i < Count(); ++i) {
    lineStart = Chars()[i] == ' ';
  }
  if (cell.Char == kTabMark && !lineStart) AddString("\\qquad ");
  return true;
}

namespace {

// A key without a LaTeX text prints as the character it is: LaTeX's special
// characters are escaped, in forms that hold in text and in mathematics. The
// double quote is one too: Russian babel makes it a command with an argument.
std::string PrintedAsTyped(char c) {
  switch (c) {
    case '#':
    case '$':
    case '%':
    case '&':
    case '_':
    case '{':
    case '}': return std::string("\\") + c;
    case '\\': return "\\mbox{\\textbackslash}";
    case '^': return "\\mbox{\\textasciicircum}";
    case '~': return "\\mbox{\\textasciitilde}";
    case '"': return "\\mbox{\\textquotedbl}";
    default: return std::string(1, c);
  }
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool IsLetterOrDigit(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return IsAsciiLetter(ch) || (c >= '0' && c <= '9') || (c >= 0x80 && c <= 0xAF) ||
         (c >= 0xE0 && c <= 0xF1);
}

bool EndsWithControlWord(std::string_view text) {
  size_t p = text.size();
  while (p > 0 && IsAsciiLetter(text[p - 1])) --p;
  if (p == text.size()) return false;
  size_t run = 0;
  while (p > run && text[p - run - 1] == '\\') ++run;
  return run % 2 == 1;
}

bool Region::EndsWithControlWord() const { return glymora::EndsWithControlWord(View()); }

// Whether the character at index is a dollar that opens or closes
// mathematics, not a typed dollar "\$".
bool Region::IsMathDollar(int index) const {
  if (index < 0 || index >= Count() || Chars()[index] != '$') return false;
  int run = 0;
  while (index - run - 1 >= 0 && Chars()[index - run - 1] == '\\') ++run;
  return run % 2 == 0;
}

// Mathematics is opened or closed before anything of the character is
// written, the font command follows a closing dollar, and a reference or
// "\dots" replaces text already written before the new text is appended.
bool Region::ConvertPlainCharacter(const Cell& cell, int col, bool& isMath, bool& mathKnown,
                                   bool plainColumn) {
  // Most characters write one letter or digit (Latin or Cyrillic), their
  // own or their font's text: no accent, reference, punctuation rule or
  // prime applies to it, so the steps below reduce to these (CellText's
  // choice of mode included).
  const FontMap* map = MapOf(cell);
  const std::string* replacement = Context.Config.Fonts.TextOf(cell);
  const char c = replacement == nullptr     ? static_cast<char>(cell.Char)
                 : replacement->size() == 1 ? (*replacement)[0]
                                            : '\0';
  const bool writesItself = replacement != nullptr || map == nullptr || !map->Draw;
  if (IsLetterOrDigit(c) && writesItself &&
      !((!plainColumn || Columns().MarkerAccentStart) && MayCarryAccent(BaseRow, col))) {
    const bool fontMath = map != nullptr && map->Math;
    if (replacement == nullptr || !mathKnown) isMath = fontMath;
    mathKnown = true;
    isMath = isMath || InDisplay;
    SetMathMode(isMath);
    SwitchFont(map != nullptr ? &map->Comment : &kNoCommand);
    if (IsAsciiLetter(c) && EndsWithControlWord()) AddChar(' ');
    AddChar(c);
    return replacement == nullptr;
  }
  std::string text = CellText(cell, isMath, mathKnown);
  FilterText(text);
  if (text.empty()) {
    // A character that writes nothing changes neither the mode nor the font:
    // a dollar opened for it would close on nothing and read as a display.
    isMath = InMath;
    return false;
  }
  SetMathMode(isMath);
  const size_t plainSize = text.size();
  // A plain column is blank over the character: only a marker cell could
  // put an accent on it, as for the letters above.
  if (!plainColumn || Columns().MarkerAccentStart) ApplyAccent(text, BaseRow, col);
  const bool accented = text.size() != plainSize;
  ConvertEquationReference(text);
  SwitchFont(map != nullptr ? &map->Comment : &kNoCommand);
  AdjustPunctuation(text);
  if (InMath && text[0] == '\'') StartPrimes();
  if (IsAsciiLetter(text[0]) && EndsWithControlWord()) AddChar(' ');
  AddString(text);
  if (accented) ArgumentEnd = Count();
  return false;
}

// After a letter or digit typed in a font that gives it no text of its own,
// the plain columns that follow with the same write only their characters:
// the mode and the font are set already (the same for each of them), and a
// control word can end the text only before the first of them, never once a
// letter or digit of the run follows it.
int Region::ContinuePlainRun(int col, const Cell& first) {
  const Line* line = Context.TheBlock.LineAt(BaseRow);
  const FontMap* map = MapOf(first);
  if (line == nullptr || map == nullptr) return col;
  const Cell* cells = line->At(1);  // the line's cells lie one after another
  const int last = std::min(Right, line->Count());
  // On a Region of one row a letter or digit is plain unless it starts a
  // wide symbol or a sign: the column holds nothing else. On a Region whose
  // rows lie in one word of the column facts, the column's other rows are
  // read in one word, as IsPlainColumn would. Either way the column is
  // blank over the letter: it can carry an accent only from a marker cell.
  const bool oneRow = Top == BaseRow && Bottom == BaseRow;
  const ColumnFacts& facts = Columns();
  const KeyTable& keys = map->Keys();
  // The characters that end a run whatever their column holds.
  const bool* const runEnds =
      oneRow ? Context.Kinds().RunEndsOnOneRow.data() : Context.Kinds().RunEnds.data();
  const auto ends = [runEnds](unsigned char c) { return runEnds[c]; };
  // The words of the columns' facts for the Region's rows; a run ends
  // within the line, which is no longer than the facts are wide.
  const bool oneWord = !oneRow && rowMask_ != 0;
  const uint64_t* nonBlank = oneWord ? facts.NonBlank.RowWords(Top) : nullptr;
  const uint64_t* signKeys = oneWord ? facts.SignKey.RowWords(Top) : nullptr;
  const size_t stride = facts.NonBlank.Stride();
  const uint64_t baseBit = uint64_t{1} << (BaseRow % 64);
  const uint64_t rows = rowMask_;  // held here: the stores to text cannot touch it
  const uint64_t signMask = facts.BlankSignKey ? rows : baseBit;
  int end = col;  // the last column of the run
  // The usual case, a line of a block, in a loop that calls nothing. It also
  // takes the blanks between words that ConvertWordSpace would write: the
  // columns are blank, hold no key of a sign, and the first of them is a
  // space of a text font; after them a base-row character whose column holds
  // no key of a sign and which starts no wide symbol; no held text to
  // release, no footnote mark, radical or rule in the block. The word after
  // them goes on in the same run where its first letter could (the mode and
  // the font it would set are set).
  constexpr int kMostText = 512;  // what the loop writes into text at most
  if (oneWord && !facts.MarkerAccentStart && last - col <= kMostText) {
    const uint8_t font = first.Font;
    const SymbolList& wides = Context.Config.WideList;
    const bool spaces = HeldText.empty() && !Triggers().FootnoteMark && facts.Radical.Empty() &&
                        facts.OverRule.Empty() && facts.UnderRule.Empty();
    // Over and under most lines of text the Region's rows hold nothing,
    // keys of signs included: a column is then plain where its base-row
    // cell is, which the run's own test of the letter tells, as on a Region
    // of one row.
    const bool baseRowOnly = !facts.BlankSignKey &&
                             (facts.TextRows[static_cast<size_t>(Top / 64)] & rows & ~baseBit) == 0;
    std::array<char, kMostText> text;
    int length = 0;
    const auto run = [&]<bool kBaseRowOnly>() {
      const bool* const letterEnds =
          kBaseRowOnly ? Context.Kinds().RunEndsOnOneRow.data() : runEnds;
      const std::string* const* const texts = keys.Text.data();
      const auto plainLetter = [&](const Cell& cell, size_t at) {
        return cell.Font == font && !letterEnds[cell.Char] &&
               !(cell.Mapped && texts[cell.Key] != nullptr) &&
               (kBaseRowOnly ||
                ((nonBlank[at] & rows) == baseBit && (signKeys[at] & signMask) == 0));
      };
      char* out = text.data();
      while (end < last) {
        // The letters of a word: most of a line.
        const Cell* next = cells + end;
        const Cell* const stop = cells + last;
        size_t at = static_cast<size_t>(end + 1) * stride;
        while (next != stop && plainLetter(*next, at)) {
          *out++ = static_cast<char>(next->Char);
          ++next;
          at += stride;
        }
        end = static_cast<int>(next - cells);
        if (end == last) break;
        const Cell& cell = *next;  // the column after end, no letter of the run
        if (!spaces || cell.Char != ' ' || cell.Font == 0) break;
        // The blank columns up to the next base-row character.
        int blank = end + 1;
        size_t blankAt = at;
        while (blank <= last && IsBlankCell(cells[blank - 1]) &&
               (kBaseRowOnly || ((nonBlank[blankAt] | signKeys[blankAt]) & rows) == 0)) {
          ++blank;
          blankAt += stride;
        }
        if (blank > last) break;
        const Cell& after = cells[blank - 1];
        if (IsBlankCell(after) || (signKeys[blankAt] & rows) != 0 ||
            wides.SomeItemStartsWith(after.Char)) {
          break;
        }
        // As ConvertScripts writes them: a blank, and one more for a gap wider
        // than a column (the Region has a row above or below the base row).
        // The word after them goes on where its first letter would.
        *out++ = ' ';
        if (blank - end > 2) *out++ = ' ';
        end = blank - 1;
      }
      length = static_cast<int>(out - text.data());
    };
    if (baseRowOnly) {
      run.template operator()<true>();
    } else {
      run.template operator()<false>();
    }
    if (end == col) return col;
    if (IsAsciiLetter(static_cast<char>(cells[col].Char)) && EndsWithControlWord()) AddChar(' ');
    AddString(std::string_view(text.data(), static_cast<size_t>(length)));
    return end;
  }
  for (; end < last; ++end) {
    const Cell& cell = cells[end];  // the column after end
    if (cell.Font != first.Font || ends(cell.Char) ||
        (cell.Mapped && keys.Text[cell.Key] != nullptr)) {
      break;
    }
    if (oneRow) continue;
    if (oneWord) {
      const size_t at = static_cast<size_t>(end + 1) * stride;
      if ((nonBlank[at] & rows) != baseBit || (signKeys[at] & signMask) != 0) break;
    } else if (!IsPlainColumn(end + 1, cell)) {
      break;
    }
    if (facts.MarkerAccentStart && MayCarryAccent(BaseRow, end + 1)) break;
  }
  if (end == col) return col;
  if (IsAsciiLetter(static_cast<char>(cells[col].Char)) && EndsWithControlWord()) AddChar(' ');
  char* out = Extend(end - col);
  for (int c = col; c < end; ++c) *out++ = static_cast<char>(cells[c].Char);
  return end;
}

std::string Region::CellText(const Cell& cell, bool& isMath, bool& mathKnown) const {
  const FontMap* map = MapOf(cell);
  const bool fontMath = map != nullptr && map->Math;
  std::string text;
  const std::string* replacement = Context.Config.Fonts.TextOf(cell);
  if (replacement == nullptr) {
    isMath = fontMath;
    // The characters of a drawing font draw rules and bars; they write nothing.
    if (map == nullptr || !map->Draw) text = PrintedAsTyped(static_cast<char>(cell.Char));
  } else {
    text = *replacement;
    if (Wrapped(text, '$')) {
      isMath = true;
      text = text.substr(1, text.size() - 2);
    } else if (Wrapped(text, '@')) {
      isMath = InMath;
      text = text.substr(1, text.size() - 2);
    } else if (!mathKnown) {
      isMath = fontMath;
    }
  }
  mathKnown = true;
  isMath = isMath || InDisplay;
  return text;
}

void Region::ChangeMathMode(bool on) {
  if (!InMath && on) {
    AddChar('$');
    DelimiterCount = 0;
  }
  if (InMath && !on) {
    // The closing dollar follows the last mathematical character directly;
    // punctuation and a space that ended the formula move out behind it.
    const bool lastSpace = Count() > 0 && Last() == ' ';
    if (lastSpace) TrimTrailing();
    char moved = '\0';
    // Punctuation that is the one-character argument of "^", "_" or another
    // command stays: moved out, it would leave the command without it.
    const bool argument =
        Count() == ArgumentEnd || (Count() > 1 && OneOf(Chars()[Count() - 2], "^_"));
    if (Count() > 0 && OneOf(Last(), kMovedOutOfMath) && !argument) {
      moved = Last();
      DropLast(1);
    }
    if (DelimiterCount % 2 == 1) AddString(kRightNull);
    if (IsMathDollar(Count() - 1)) {
      DropLast(1);  // never an empty pair of dollars
    } else {
      AddChar('$');
      AddChar(kMoveBack);
    }
    if (moved == '-') TrimTrailing();
    if (moved != '\0') AddChar(moved);
    if (lastSpace) AddChar(' ');
  }
  InMath = on;
}

// The nearest character above that is not a space or tab must begin some
// accent: most columns are ruled out without building the text above.
bool Region::MayCarryAccent(int row, int col) const {
  if (row <= Top || !Triggers().AccentKey) return false;
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
  int nearest = row - 1;
  while (nearest >= Top && row - 1 - nearest < static_cast<int>(kMaxText) &&
         blank(CellAt(nearest, col).Char)) {
    --nearest;
  }
  return nearest >= Top && row - 1 - nearest < static_cast<int>(kMaxText) &&
         Context.Config.AccentList.SomeItemStartsWith(CellAt(nearest, col).Char);
}

// An accent is a character, or a stack of them, drawn above a base-row
// character and listed among the font's "acce" symbols.
void Region::ApplyAccent(std::string& text, int row, int col) const {
  if (!MayCarryAccent(row, col)) return;
  std::string above;
  for (int r = row - 1; r >= Top && above.size() < kMaxText; --r) {
    above += static_cast<char>(CellAt(r, col).Char);
  }
  const FontMap* font = MapOf(CellAt(row - 1, col));
  TrimSpaces(above);
  if (above.empty()) return;
  const SymbolList& accents = Context.Config.AccentList;
  for (int k = 1; k <= accents.Count(); ++k) {
    const SymbolItem& item = *accents.At(k);
    if (item.Keys.Empty() || item.Font != font ||
        !std::string_view(above).starts_with(item.Keys.View())) {
      continue;
    }
    std::string accent = item.Text.Str();
    if (!InMath) {
      for (const auto& [math, plain] : kAccentTable) {
        if (accent == math) {
          accent = plain;
          break;
        }
      }
    }
    if (text.size() == 1) {
      // A letter right after a control word such as "\v" would lengthen it.
      const bool apart = InMath || (IsAsciiLetter(text[0]) && glymora::EndsWithControlWord(accent));
      text = accent + (apart ? " " : "") + text;
    } else {
      text = CutTo(accent + "{" + text + "}", kMaxText);
    }
    return;
  }
}

// Font changes are written in running text only: a change away from roman
// opens a group, the change back closes it, and a change between two other
// fonts happens inside the open group. A centred line and a sub-Region have
// no groups of their own.
// Another font's command: the same font's pointer was compared already.
void Region::ChangeFont(const std::string& command) {
  const std::string& current = FontCommand != nullptr ? *FontCommand : kRomanCommand;
  if (current == command) {
    // The same command of another font (or roman after none): kept, so that
    // the next character of this font compares only the pointers.
    FontCommand = &command;
    return;
  }
  const bool wasOther = current != kRomanCommand;
  const bool plain = !InCentre && !InTableCell && !Nested;
  if (wasOther && command == kRomanCommand && plain) {
    AddChar('}');
    AddChar(kMoveBack);
  } else if (!wasOther && plain) {
    AddChar('{');
    AddString(command);
    AddChar(' ');
  } else {
    AddString(command);
    AddChar(' ');
  }
  FontCommand = &command;
}

void Region::AdjustPunctuation(std::string& text) {
  if (text == "." && EndsWith("..")) {
    DropLast(2);
    text = "\\dots";
  }
  if (text.size() == 1 && OneOf(text[0], kClosingPunctuation) && Count() > 0 && Last() == ' ') {
    TrimTrailing();
  }
}

// Only ASCII from the space on and the Cyrillic letters reach the output:
// control characters, box drawing and the control bytes never do.
void Region::FilterText(std::string& text) {
  std::erase_if(text, [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return !((c >= 32 && c <= 175) || (c >= 224 && c <= 241));
  });
}

}  // namespace glymora
