// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/configuration.h"
#include "convert/latex.h"
#include "convert/region_text.h"
#include "core/char_buffer.h"
#include "document/block.h"

namespace glymora {

// What the conversion of a whole document noticed, for the warnings at its
// end: numbers of equations, references to numbers, cells no rule wrote.
struct ConversionNotes {
  std::set<std::string> Labels;
  std::vector<std::pair<std::string, int>> References;  // the number, its line
  int DroppedCells = 0;
  int FirstDroppedLine = 0;
  // The texts of the footnote sections read so far, by the number of their
  // mark; a mark takes its text out.
  std::map<int, std::string> Footnotes;
};

// Which cells that start a construct the block holds at all, found once per
// block: a recogniser whose cells are missing returns at once instead of
// reading columns. A conversion only deletes cells or blanks them (through
// ConversionContext), so what is missing stays missing.
struct BlockTriggers {
  bool FootnoteMark = false;  // the footnote escape's marker cell
  bool RadicalSign = false;
  bool Rule = false;        // a cell of a horizontal line
  bool Underscore = false;  // "_", which can also draw an underline
  bool SignKey = false;     // the first key of a "brac" or "sign" item
  bool WideKey = false;     // the first key of a "wide" item
  bool AccentKey = false;   // the first key of an "acce" item
};

// For every column of a block, a bit for every row: which cells have a
// property. Tells in a few word reads what a column of a Region holds.
class ColumnBits {
 public:
  // outside: whether the cells beyond the grid (missing ones, which read as
  // spaces of font 1) have the property.
  void Reset(int rows, int cols, bool outside = false);
  // As never reset, the storage kept for the next Reset.
  void Forget();
  // Never reset: no bit set, every question answered with none.
  bool Empty() const { return bits_.empty(); }
  int Cols() const { return cols_; }
  // Whether a search has summarised the words: a caller that set bits
  // through RowWords then calls SummariseRow.
  bool Summarised() const { return summarised_; }
  uint64_t* RowWords(int row) { return &bits_[Word(0, row)]; }
  // Marks in the summaries, once made, the words of the row's bits that a
  // caller set through RowWords.
  void SummariseRow(int row);
  // The word of a row in column 0: the same word of column col lies
  // col * Stride() words further, for col up to Cols().
  const uint64_t* RowWords(int row) const { return &bits_[Word(0, row)]; }
  size_t Stride() const { return static_cast<size_t>(words_); }
  void Set(int row, int col) {
    bits_[Word(col, row)] |= uint64_t{1} << (row % 64);
    if (summarised_) words_used_[Summary(col, row / 64)] |= uint64_t{1} << (row / 64 % 64);
  }
  void Clear(int row, int col) {
    if (row < 1 || row > rows_ || col < 1 || col > cols_) return;
    uint64_t& word = bits_[Word(col, row)];
    word &= ~(uint64_t{1} << (row % 64));
    if (word == 0 && summarised_)
      words_used_[Summary(col, row / 64)] &= ~(uint64_t{1} << (row / 64 % 64));
  }
  void ClearRow(int row) {
    for (int col = 1; col <= cols_; ++col) Clear(row, col);
  }
  // The first row from top and the last row up to bottom that has the bit,
  // or 0.
  int First(int col, int top, int bottom) const;
  int Last(int col, int top, int bottom) const;
  // Inline, with the rows of one word read at once: the Region loop asks it
  // of every column.
  bool Any(int col, int top, int bottom) const {
    if (col < 1 || col > cols_) return outside_ && top <= bottom;
    top = std::max(top, 1);
    bottom = std::min(bottom, rows_);
    if (top > bottom) return false;
    if (top / 64 != bottom / 64) return First(col, top, bottom) != 0;
    const uint64_t range = (~uint64_t{0} >> (63 - bottom % 64)) & (~uint64_t{0} << (top % 64));
    return (bits_[Word(col, top)] & range) != 0;
  }
  bool Has(int row, int col) const {
    if (row < 1 || row > rows_ || col < 1 || col > cols_) return outside_;
    return ((bits_[Word(col, row)] >> (row % 64)) & 1) != 0;
  }
  // The bits of a column for the rows of one word (64 rows from a multiple of
  // 64 on), for a run of columns asked about the same rows; a column beyond
  // the grid has the bits of the cells outside it.
  uint64_t WordAt(int col, int row) const {
    if (col < 1 || col > cols_) return outside_ ? ~uint64_t{0} : 0;
    return bits_[Word(col, row)];
  }
  // Whether row, from top to bottom, is the one row with the bit; inline for
  // the Region loop, which asks it of every column.
  bool OnlyRow(int col, int top, int bottom, int row) const {
    if (!Has(row, col)) return false;
    top = std::max(top, 1);
    bottom = std::min(bottom, rows_);
    if (top / 64 != bottom / 64)
      return First(col, top, bottom) == row && Last(col, top, bottom) == row;
    const uint64_t range = (~uint64_t{0} >> (63 - bottom % 64)) & (~uint64_t{0} << (top % 64));
    return row >= top && row <= bottom &&
           (bits_[Word(col, top)] & range) == uint64_t{1} << (row % 64);
  }

 private:
  size_t Word(int col, int row) const {
    return static_cast<size_t>(col) * static_cast<size_t>(words_) + static_cast<size_t>(row / 64);
  }
  size_t Summary(int col, int word) const {
    return static_cast<size_t>(col) * static_cast<size_t>(summaries_) +
           static_cast<size_t>(word / 64);
  }
  // The next word of the column from word on (up to last) that holds a bit,
  // or -1: a tall column's empty stretches pass 64 words at a time.
  int NextWord(int col, int word, int last) const;
  int PreviousWord(int col, int word, int first) const;
  std::vector<uint64_t> bits_;
  // For each column, a bit for every word of bits_ that is not zero, made
  // when a search first passes a word (none for columns of one word) and
  // kept true from then on.
  void Summarise() const;
  mutable std::vector<uint64_t> words_used_;
  mutable bool summarised_ = false;
  int summaries_ = 0;
  int rows_ = 0;
  int cols_ = 0;
  int words_ = 0;
  bool outside_ = false;
};

// A replacement text wrapped in a pair of the given character, with at least
// one character inside: "$...$" is set as mathematics, "@...@" in the
// current mode.
inline bool Wrapped(const std::string& text, char wrapper) {
  return text.size() > 2 && text.front() == wrapper && text.back() == wrapper;
}

// A cell counts as mathematics when its font is mathematical or draws, or
// when its replacement text is set as mathematics or in the current mode.
// Inline: the display test asks it of every cell of a line.
inline bool IsMathCell(const Cell& cell, const FontTable& fonts) {
  const FontMap* map = fonts.Slot(cell.Font);
  if (map != nullptr && (map->Math || map->Draw)) return true;
  if (!cell.Mapped) return false;
  const std::string* text = fonts.TextOf(cell);
  return text != nullptr && (Wrapped(*text, '$') || Wrapped(*text, '@'));
}

// What each column holds, read once per block and kept true by the
// ConversionContext through every change of cells: the recognisers read
// only these where they would scan whole columns. Each bit is the answer of
// the cell test of its kind (block.h, SymbolList), missing cells included.
struct ColumnFacts {
  ColumnBits NonBlank;
  ColumnBits SignKey;  // the first key of a "brac" or "sign" item of the cell's font
  // Some blank cell, a missing one included, may have had a SignKey bit:
  // without one, only the non-blank cells of a column can start a sign.
  bool BlankSignKey = false;
  // For each key of a "brac" or "sign" item, by its number in the sign
  // list (SymbolList::KeyIndex), where it stands.
  std::vector<ColumnBits> Pieces;
  // By row, the last column with a cell of a drawing font (0: none): the bar
  // of a root is looked for right of its sign.
  std::vector<int> LastDrawn;
  // By 64 rows, a bit for each row that holds a non-blank cell. A row whose
  // last one is blanked keeps its bit: a Region that reads none over its
  // other rows knows them blank, and holding no key of a sign unless
  // BlankSignKey.
  std::vector<uint64_t> TextRows;
  ColumnBits Radical;    // the radical sign
  ColumnBits OverRule;   // a rule cell with another right of it
  ColumnBits UnderRule;  // the same for the cells of an underline
  // Some blank marker cell (font 0) may hold a character other than a space
  // or tab that starts an accent. Without one, a column that is blank over a
  // cell carries no accent there: each blank above is a space or a marker
  // whose character starts none.
  bool MarkerAccentStart = false;
  // Some non-blank cell counted as mathematics (IsMathCell) when the facts
  // were read; without one no line of the block is a display.
  bool MathCell = false;
  // Some marker cell is the centring marker (kCentreMark).
  bool CentreMark = false;
  // By font number, as bits: the font draws; its cells are all mathematics
  // (IsMathCell); it has a text of mathematics for some key. Fonts beyond
  // the slots have none of these. Every font has kAny, so the kinds of a
  // row's non-blank cells tell whether it holds one.
  static constexpr uint8_t kDraws = 1;
  static constexpr uint8_t kMath = 2;
  static constexpr uint8_t kMathText = 4;
  static constexpr uint8_t kAny = 8;
  std::array<uint8_t, 256> FontKinds{};
  // The font slots FontKinds was made for; kept when the facts are
  // forgotten, as the fonts of a document do not change.
  std::array<FontMap*, kFontSlots + 1> FontKindsOf{};
  bool FontKindsFound = false;

  // As made, every table keeping its storage for the next block's facts (a
  // new field is emptied here too).
  void Forget();
};

// What a character is to the column facts and the triggers, whatever its
// font, as bits: found once a context from the configuration's symbol lists.
struct CharKinds {
  static constexpr uint8_t kSignKey = 1;      // a key of a "brac" or "sign" item
  static constexpr uint8_t kSignFirst = 2;    // the first key of one
  static constexpr uint8_t kWideFirst = 4;    // the first key of a "wide" item
  static constexpr uint8_t kAccentFirst = 8;  // the first key of an "acce" item
  static constexpr uint8_t kRadical = 16;     // kRadicalSign
  static constexpr uint8_t kRule = 32;        // IsRuleCell's characters
  static constexpr uint8_t kUnderscore = 64;
  static constexpr uint8_t kFootnoteChar = 128;  // the character of the footnote marker
  std::array<uint8_t, 256> Of{};
  // Ends a run of letters (ContinuePlainRun): no letter or digit, or the
  // first key of a wide symbol; on a Region of one row the first key of a
  // sign too.
  std::array<bool, 256> RunEnds{};
  std::array<bool, 256> RunEndsOnOneRow{};
  // A missing cell, a space of font 1, starts a sign (StartsSign).
  bool MissingStartsSign = false;
};

// What every Region of one block's conversion reads: the block's cells and
// the configuration with its fonts and symbol lists. Cells change only
// through DeleteCell and BlankCell, which keep the column facts true.
struct ConversionContext {
  Block& TheBlock;
  const Configuration& Config;
  ConversionNotes* Notes = nullptr;  // none: nothing is noted
  // The block is text of a footnote section: its own mark is LaTeX's.
  bool InFootnoteText = false;
  // Makes the context that of the next block of the document: what was found
  // of the last one is forgotten, the storage of its column facts kept for
  // the next block's, so that a document's blocks allocate them once.
  void NextBlock();
  // Found when first asked, once the block's keys are mapped.
  // Inline: the recognisers ask for them at every column.
  const BlockTriggers& Triggers() { return FoundTriggers ? *FoundTriggers : FindTriggers(); }
  const ColumnFacts& Columns() { return FoundColumns ? *FoundColumns : FindColumns(); }
  // What each character is to the facts, found once for the context.
  const CharKinds& Kinds() { return FoundKinds ? *FoundKinds : FindKinds(); }
  // Deletes the cell from its line, so that the rest of the row moves one
  // column to the left.
  void DeleteCell(int row, int col);
  // Makes the cell a blank of font 1.
  void BlankCell(int row, int col);
  // Gives the cell another character of its font.
  void SetCellChar(int row, int col, unsigned char character);
  // A cell of a font that draws (bars, rules), which writes nothing.
  bool IsDrawingCell(const Cell& cell) const {
    const FontMap* map = Config.Fonts.Slot(cell.Font);
    return map != nullptr && map->Draw && !IsBlankCell(cell);
  }
  // A "brac" or "sign" item of the cell's font begins with its character:
  // only there can a column symbol begin (SearchColumnSymbol).
  bool StartsSign(const Cell& cell) const;
  // A character of a text font (box drawing draws whatever its font).
  bool IsTextCell(const Cell& cell) const;
  // The first key of an accent of the cell's font.
  bool IsAccentKey(const Cell& cell) const;
  // Whether leaving the cell out loses text: no blank, marker, piece of a
  // drawing or accent.
  bool WritesText(const Cell& cell) const;
  // A cell that no rule wrote, counted for the warning at the end.
  void NoteDroppedCell(int row);
  // The buffers of the sub-Regions that ended, cleared, for the next ones:
  // a block's many sub-Regions allocate no text storage of their own.
  CharBuffer& TakeBuffer();
  void GiveBack(CharBuffer& buffer);
  std::vector<std::unique_ptr<CharBuffer>> SpareBuffers{};

  std::optional<BlockTriggers> FoundTriggers{};
  std::unique_ptr<ColumnFacts> FoundColumns{};
  std::optional<CharKinds> FoundKinds{};        // the configuration's: kept from block to block
  std::unique_ptr<ColumnFacts> SpareColumns{};  // the last block's, forgotten when taken
  int CellChanges = 0;                          // answers found before a change of cells are stale
  // The cells over and under text characters of this row were counted as
  // dropped before the Regions ran (none when 0).
  int CountedBaseRow = 0;
  // What the document's drawings are made in (pictures.cpp), kept from one
  // drawing to the next and freed with the document's other storage.
  std::shared_ptr<void> DrawingStorage{};

 private:
  const BlockTriggers& FindTriggers();
  const ColumnFacts& FindColumns();
  const CharKinds& FindKinds();
  // The facts of the cells of one row; gives the kinds of their characters.
  uint8_t AddRowFacts(int row);
};

// A rectangle of rows Top..Bottom and columns Left..Right (inclusive).
struct Rect {
  int Top, Bottom, Left, Right;
};

// A rectangle of a block together with the row its content is written on and
// the LaTeX text produced for it. Conversion is recursive: a construct found
// on the base row has its parts converted as sub-Regions, whose text is
// spliced into this one's, or written where it goes (WriteSubRegion).
// The buffer of a Region that writes a text of its own, made before the
// Region's text is set on it.
class OwnText {
 protected:
  CharBuffer& OwnBuffer() { return own_.emplace(); }

 private:
  std::optional<CharBuffer> own_;
};

// A Region whose text is a buffer of the context's spares.
struct SpareText {};

class Region final : private OwnText, public RegionText, public RunningState {
 public:
  // Columns of indentation from which a line of its own is indented as
  // typed rather than by LaTeX's paragraph indent.
  static constexpr int kWideIndent = 5;
  // How far right a line starts (columns from the left edge) to be set flush
  // right: after the centring marker, or on its own reaching the right margin.
  static constexpr int kFlushRightMarked = 20;
  static constexpr int kFlushRightStart = 24;
  static constexpr int kFlushRightEnd = 54;

  // A Region with a text of its own.
  Region(const Rect& rect, int baseRow, ConversionContext& context);
  Region(const Rect& rect, int baseRow, ConversionContext& context, SpareText);
  // The body of a construct of parent, written at the end of the parent's text.
  Region(const Rect& rect, int baseRow, Region& parent);
  ~Region();

  // region_loop.cpp: the Region loop, which walks the base row from left to
  // right, and the plain-character steps.
  void Convert();
  std::string CellText(const Cell& cell, bool& isMath, bool& mathKnown) const;
  // Inline, for the characters that leave the mode as it is.
  void SetMathMode(bool on) {
    if (!Nested && InMath != on) ChangeMathMode(on);  // a sub-Region is always mathematics
  }
  void ApplyAccent(std::string& text, int row, int col) const;
  bool MayCarryAccent(int row, int col) const;
  // Inline, for the characters of the font already set.
  void SwitchFont(const std::string* command) {
    if (!InMath && command != FontCommand) ChangeFont(*command);
  }
  void AdjustPunctuation(std::string& text);
  static void FilterText(std::string& text);
  bool EndsWithControlWord() const;
  bool IsMathDollar(int index) const;

  // The recognisers, in the order the loop tries them, all of one shape: on
  // the base row at col, true when they take the column, which they write,
  // leaving col on the last column they consumed.
  bool ConvertFootnote(int& col);      // footnotes.cpp
  bool ConvertColumnSymbol(int& col);  // delimiters.cpp
  bool ConvertWideSymbol(int& col);    // delimiters.cpp
  bool ConvertRadical(int& col);       // radicals.cpp
  bool ConvertFraction(int& col);      // fractions.cpp
  bool ConvertOverline(int& col);      // rules.cpp
  bool ConvertUnderline(int& col);     // rules.cpp
  bool ConvertScripts(int& col);       // region_loop.cpp: a blank and its scripts
  bool ConvertLeader(int& col);        // leaders.cpp: dots before a page number

  // region.cpp: sub-Regions and the questions recognisers ask of columns.
  // The text of a sub-rectangle, converted in mathematics and braced when it
  // is longer than one character; none for an empty rectangle.
  std::unique_ptr<Region> ConvertSubRegion(int baseRow, const Rect& part);
  // The same in running text: mathematics opens and closes inside it where
  // its characters need it.
  std::unique_ptr<Region> ConvertTextSubRegion(int baseRow, const Rect& part);
  // The text of either written at the end of this one's as a construct's
  // argument: "{}" for none, braced when longer than one character, a lone
  // character after a space when spaced. Gives the length of the body.
  int WriteSubRegion(int baseRow, const Rect& part, bool spaced, bool inText = false);
  int FindBaseRow(const Rect& part) const;
  // Inline, with the rows of a Region in one word read at once: the Region
  // loop asks it of every blank column.
  bool IsBlankColumn(int col) const {
    const ColumnBits& nonBlank = Columns().NonBlank;
    return rowMask_ != 0 ? (nonBlank.WordAt(col, Top) & rowMask_) == 0
                         : !nonBlank.Any(col, Top, Bottom);
  }
  // Whether some row of the Region has the bit in the column.
  bool AnyInColumn(const ColumnBits& bits, int col) const {
    return rowMask_ != 0 ? (bits.WordAt(col, Top) & rowMask_) != 0 : bits.Any(col, Top, Bottom);
  }
  void SkipBlankColumns(int& col) const;
  bool SkipOffBaseColumns(int& col) const;
  const SymbolItem* FindColumnSymbol(int top, int bottom, int col, int& firstRow,
                                     int& lastRow) const;
  // Appends a sub-Region's text in one copy.
  void AppendText(const Region& part) { AddString(part.View()); }
  const BlockTriggers& Triggers() const { return Context.Triggers(); }
  const ColumnFacts& Columns() const { return Context.Columns(); }

  // delimiters.cpp: the limits of a symbol, above and below it.
  void AttachLimits(int symTop, int symBottom, int left, int right);

  // references.cpp
  void ConvertEquationReference(std::string& text);

  // line_start.cpp: the start and the end of a block's line.
  void StartLine(int& col);
  bool StartCentredLine(bool afterEnter);
  bool FollowsShortLine() const;
  void CountEmptyLine();
  void WriteSpaceBefore();
  void StartIndentation(int columns);
  int TextColumn(int row, bool first) const;
  bool FindMarkCell(const Cell& mark, int fromRow, int toRow, int fromCol, int toCol) const;
  void FinishBlock();

  // displays.cpp: displayed formulas and their numbers.
  bool StartDisplay();
  bool IsTextOnBase(int col) const;
  bool FindEquationNumber(int& row, int& openCol, int& closeCol, std::string& label) const;
  std::string RowText(int row, int fromCol, int toCol) const;
  void EraseCells(int fromRow, int toRow, int fromCol, int toCol);

  Cell CellAt(int row, int col) const { return Context.TheBlock.CellAt(row, col); }
  bool GetCell(int row, int col, Cell& cell) const {
    return Context.TheBlock.GetCell(row, col, cell);
  }
  const FontMap* MapOf(const Cell& cell) const { return Context.Config.Fonts.Slot(cell.Font); }

  int Top, Bottom, Left, Right;
  ConversionContext& Context;
  int BaseRow;
  int16_t CentreCount = 0;
  bool InCentre = false;
  bool InTableCell = false;  // like a centred line: no line start, no font groups
  bool Nested = false;
  bool Numbered = false;
  bool InDisplay = false;
  // The line ended in a hyphen after a letter or digit: its word goes on
  // with the next line's first.
  bool WordRunsOn = false;
  bool BlankLine = false;  // the block is an empty line the author typed
  // The length of the text where the last argument of a command ended:
  // punctuation there is that argument, and stays inside the mathematics.
  int ArgumentEnd = -1;

 private:
  bool spareText_ = false;  // the buffer is one of the context's spares, given back
  // The Region's rows as a mask of the word of the column facts that holds
  // them all, or 0 when they are not in one word (or there are none).
  uint64_t rowMask_ = 0;
  // region_loop.cpp
  // True when the character was a letter or digit written as typed, which a
  // run of the same can follow (ContinuePlainRun, which gives the last
  // column it wrote).
  // A plain column (IsPlainColumn) holds nothing above its character
  // that could be an accent but a marker cell.
  bool ConvertPlainCharacter(const Cell& cell, int col, bool& isMath, bool& mathKnown,
                             bool plainColumn = false);
  void ChangeMathMode(bool on);
  void ChangeFont(const std::string& command);
  int ContinuePlainRun(int col, const Cell& first);
  bool IsPlainColumn(int col, const Cell& base);
  bool ConvertWordSpace(int& col, const Cell& base);
  void PassEmptyScripts(int& col, int stop);
  void NoteUnwrittenCells(int col);
  // A blank base-row cell writes a space (a dash after a lone hyphen, a wide
  // space for a tab); false for any other cell.
  bool WriteBlankCell(const Cell& cell);
  // Writes the text an earlier line held back, at a blank column after the
  // word that it joined to this line.
  void ReleaseHeldText(int col);

  // scripts.cpp: the script of one half-line side of a column, and its text
  // written after the text so far with "^" or "_".
  int ConvertScript(int top, int bottom, int col, char mark);
  bool IsTextLetter(const Cell& cell) const;
  void AppendScript(char mark, const Region& part);
  void StartPrimes();
  int scriptEnd_ = -1;  // the length of the text when the last script ended
  // The length of the text once the author's indentation of the line was
  // written; -1 when none was.
  int indentEnd_ = -1;
  // Dots from here to this column make no leader: a run that failed once
  // is not read again from each of its dots.
  int noLeaderBefore_ = 0;
  std::string scriptMarks_;  // the marks of the scripts that end there

  // region.cpp
  const SymbolItem* SearchColumnSymbol(int top, int bottom, int col, int& firstRow,
                                       int& lastRow) const;
  // The recognisers ask for the symbol of the same column of a tall Region
  // many times: its answers, by column, once known.
  struct SymbolAnswer {
    const SymbolItem* Item = nullptr;
    int First = 0;
    int Last = 0;
    int Changes = -1;  // CellChanges when found; -1 not yet
  };
  mutable std::vector<SymbolAnswer> symbolAnswers_;
  // The last answer of SkipOffBaseColumns, while the cells are as they were.
  bool PassOffBaseColumns(int& col) const;
  struct SkipAnswer {
    int From = -1;
    int To = 0;
    int Changes = -1;
    bool Parted = false;
  };
  mutable SkipAnswer skip_;
};

}  // namespace glymora
