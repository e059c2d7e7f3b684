// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/region.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace glymora {

namespace {

// Which cells that start a construct a block holds, from the kinds of the
// characters its cells hold; a cell that is missing reads as a space.
void SetTriggers(BlockTriggers& found, uint8_t seen) {
  found.RadicalSign = (seen & CharKinds::kRadical) != 0;
  found.Rule = (seen & CharKinds::kRule) != 0;
  found.Underscore = (seen & CharKinds::kUnderscore) != 0;
  found.SignKey = (seen & CharKinds::kSignFirst) != 0;
  found.WideKey = (seen & CharKinds::kWideFirst) != 0;
  found.AccentKey = (seen & CharKinds::kAccentFirst) != 0;
}

}  // namespace

const BlockTriggers& ConversionContext::FindTriggers() {
  BlockTriggers& found = FoundTriggers.emplace();
  const std::array<uint8_t, 256>& kinds = Kinds().Of;
  uint8_t seen = kinds[' '];
  for (int row = 1; row <= TheBlock.Count(); ++row) {
    const Line& line = *TheBlock.LineAt(row);
    const Cell* cells = line.At(1);  // the line's cells lie one after another
    for (int i = 0; i < line.Count(); ++i) {
      seen |= kinds[cells[i].Char];
      found.FootnoteMark |= IsFootnoteMarkCell(cells[i]);
    }
  }
  SetTriggers(found, seen);
  return found;
}

void ColumnBits::Reset(int rows, int cols, bool outside) {
  rows_ = rows;
  cols_ = cols;
  outside_ = outside;
  words_ = rows / 64 + 1;
  summaries_ = words_ / 64 + 1;
  bits_.assign(static_cast<size_t>(cols + 1) * static_cast<size_t>(words_), 0);
  words_used_.clear();
  summarised_ = false;
}

void ColumnBits::Forget() {
  if (cols_ == 0 && bits_.empty()) return;  // not reset since last forgotten
  bits_.clear();
  words_used_.clear();
  summarised_ = false;
  summaries_ = rows_ = cols_ = words_ = 0;
  outside_ = false;
}

void ColumnFacts::Forget() {
  for (ColumnBits* bits : {&NonBlank, &SignKey, &Radical, &OverRule, &UnderRule}) bits->Forget();
  for (ColumnBits& bits : Pieces) {
    if (!bits.Empty()) bits.Forget();  // most blocks hold few keys of signs
  }
  BlankSignKey = false;
  LastDrawn.clear();
  TextRows.clear();
  MarkerAccentStart = false;
  MathCell = false;
  CentreMark = false;
}

void ConversionContext::NextBlock() {
  FoundTriggers.reset();
  if (FoundColumns) SpareColumns = std::move(FoundColumns);
  CountedBaseRow = 0;
}

void ColumnBits::SummariseRow(int row) {
  const int word = row / 64;
  for (int col = 0; col <= cols_; ++col) {
    if (bits_[Word(col, row)] != 0) words_used_[Summary(col, word)] |= uint64_t{1} << (word % 64);
  }
}

void ColumnBits::Summarise() const {
  words_used_.assign(static_cast<size_t>(cols_ + 1) * static_cast<size_t>(summaries_), 0);
  for (int col = 0; col <= cols_; ++col) {
    for (int word = 0; word < words_; ++word) {
      if (bits_[Word(col, word * 64)] != 0) {
        words_used_[Summary(col, word)] |= uint64_t{1} << (word % 64);
      }
    }
  }
  summarised_ = true;
}

int ColumnBits::NextWord(int col, int word, int last) const {
  if (word > last) return -1;  // a column of one word needs no summary
  if (!summarised_) Summarise();
  while (word <= last) {
    const uint64_t used = words_used_[Summary(col, word)] >> (word % 64);
    if (used != 0) {
      const int found = word + std::countr_zero(used);
      return found <= last ? found : -1;
    }
    word += 64 - word % 64;
  }
  return -1;
}

int ColumnBits::PreviousWord(int col, int word, int first) const {
  if (word < first) return -1;
  if (!summarised_) Summarise();
  while (word >= first) {
    const uint64_t used = words_used_[Summary(col, word)] << (63 - word % 64);
    if (used != 0) {
      const int found = word - std::countl_zero(used);
      return found >= first ? found : -1;
    }
    word -= word % 64 + 1;
  }
  return -1;
}

int ColumnBits::First(int col, int top, int bottom) const {
  if (col < 1 || col > cols_) return outside_ && top <= bottom ? std::max(top, 1) : 0;
  top = std::max(top, 1);
  bottom = std::min(bottom, rows_);
  if (top > bottom) return 0;
  uint64_t word = bits_[Word(col, top)] >> (top % 64);
  int row = top;
  if (word == 0) {
    const int next = NextWord(col, top / 64 + 1, bottom / 64);
    if (next < 0) return 0;
    row = next * 64;
    word = bits_[Word(col, row)];
  }
  const int found = row + std::countr_zero(word);
  return found <= bottom ? found : 0;
}

int ColumnBits::Last(int col, int top, int bottom) const {
  if (col < 1 || col > cols_) return outside_ && top <= bottom ? bottom : 0;
  top = std::max(top, 1);
  bottom = std::min(bottom, rows_);
  if (top > bottom) return 0;
  uint64_t word = bits_[Word(col, bottom)] << (63 - bottom % 64);
  int row = bottom;
  if (word == 0) {
    const int previous = PreviousWord(col, bottom / 64 - 1, top / 64);
    if (previous < 0) return 0;
    row = previous * 64 + 63;
    word = bits_[Word(col, previous * 64)];
  }
  const int found = row - std::countl_zero(word);
  return found >= top ? found : 0;
}

const ColumnFacts& ConversionContext::FindColumns() {
  if (SpareColumns) {
    FoundColumns = std::move(SpareColumns);
    FoundColumns->Forget();
  } else {
    FoundColumns = std::make_unique<ColumnFacts>();
  }
  ColumnFacts& facts = *FoundColumns;
  const int rows = TheBlock.Count();
  const int cols = TheBlock.LongestLine();
  const SymbolList& signs = Config.SignList;
  // A missing cell reads as a space: where a space starts a sign, or is one
  // of its keys, the cells beyond the lines hold it too.
  // The bits of radicals and rules are sized by the first cell that has
  // one: most blocks hold neither.
  facts.NonBlank.Reset(rows, cols);
  const bool missingStarts = Kinds().MissingStartsSign;
  facts.SignKey.Reset(rows, cols, missingStarts);
  facts.BlankSignKey = missingStarts;
  // The keys of the signs are numbered by the configuration: a table per
  // key, sized when the block holds that key (most hold few).
  facts.Pieces.resize(static_cast<size_t>(signs.KeyCount()));
  if (const int space = signs.KeyIndex(' '); space >= 0) {
    facts.Pieces[static_cast<size_t>(space)].Reset(rows, cols, true);
  }
  facts.LastDrawn.assign(static_cast<size_t>(rows + 1), 0);
  facts.TextRows.assign(static_cast<size_t>(rows / 64 + 1), 0);
  // By font slot: which draw, and which hold cells of mathematics: all of
  // their cells (Math, Draw), or mapped ones whose text is mathematics.
  // The fonts stay bound from block to block: the kinds of the last block's
  // facts hold while its slots are the same.
  if (!facts.FontKindsFound || facts.FontKindsOf != Config.Fonts.Slots) {
    facts.FontKinds.fill(ColumnFacts::kAny);
    for (int font = 0; font <= kFontSlots; ++font) {
      const FontMap* map = Config.Fonts.Slot(font);
      uint8_t kind = ColumnFacts::kAny;
      if (map != nullptr && map->Draw) kind |= ColumnFacts::kDraws;
      if (map != nullptr && (map->Math || map->Draw)) kind |= ColumnFacts::kMath;
      if (map != nullptr && map->Keys().MathText) kind |= ColumnFacts::kMathText;
      facts.FontKinds[static_cast<size_t>(font)] = kind;
    }
    facts.FontKindsOf = Config.Fonts.Slots;
    facts.FontKindsFound = true;
  }
  // The triggers, when not asked for yet, are found in the same pass: the
  // kinds of the characters they would be found from are the ones read here,
  // and a missing cell reads as a space.
  uint8_t seen = Kinds().Of[' '];
  for (int row = 1; row <= rows; ++row) seen |= AddRowFacts(row);
  if (!FoundTriggers) {
    BlockTriggers& triggers = FoundTriggers.emplace();
    SetTriggers(triggers, seen);
    // Only a block that holds the marker's character is read again for it.
    for (int row = 1;
         row <= rows && (seen & CharKinds::kFootnoteChar) != 0 && !triggers.FootnoteMark; ++row) {
      const Line& line = *TheBlock.LineAt(row);
      for (int col = 1; col <= line.Count() && !triggers.FootnoteMark; ++col) {
        triggers.FootnoteMark = IsFootnoteMarkCell(*line.At(col));
      }
    }
  }
  return facts;
}

namespace {

// Sets the bit in bits that stay unsized until a cell first has one.
void SetSized(ColumnBits& bits, int rows, int cols, int row, int col) {
  if (bits.Empty()) bits.Reset(rows, cols);
  bits.Set(row, col);
}

// The bits of one cell that it has on its own, without its neighbours.
void SetCellFacts(ColumnFacts& facts, const SymbolList& signs, int rows, int cols, int row, int col,
                  const Cell& cell, bool startsSign) {
  if (!IsBlankCell(cell)) facts.NonBlank.Set(row, col);
  if (startsSign) {
    facts.SignKey.Set(row, col);
    facts.BlankSignKey |= IsBlankCell(cell);
  }
  if (const int key = signs.KeyIndex(cell.Char); key >= 0) {
    ColumnBits& piece = facts.Pieces[static_cast<size_t>(key)];
    if (piece.Empty()) piece.Reset(rows, cols);
    piece.Set(row, col);
  }
  if (IsRadicalCell(cell)) SetSized(facts.Radical, rows, cols, row, col);
}

}  // namespace

const CharKinds& ConversionContext::FindKinds() {
  CharKinds& kinds = FoundKinds.emplace();
  for (int c = 0; c < 256; ++c) {
    const auto ch = static_cast<unsigned char>(c);
    uint8_t kind = 0;
    if (Config.SignList.KeyIndex(ch) >= 0) kind |= CharKinds::kSignKey;
    if (Config.SignList.SomeItemStartsWith(ch)) kind |= CharKinds::kSignFirst;
    if (Config.WideList.SomeItemStartsWith(ch)) kind |= CharKinds::kWideFirst;
    if (Config.AccentList.SomeItemStartsWith(ch)) kind |= CharKinds::kAccentFirst;
    if (ch == kRadicalSign) kind |= CharKinds::kRadical;
    if (ch == 0xC4 || ch == 0xCD) kind |= CharKinds::kRule;
    if (ch == '_') kind |= CharKinds::kUnderscore;
    if (ch == kFootnoteMark) kind |= CharKinds::kFootnoteChar;
    kinds.Of[ch] = kind;
    const bool ends =
        !IsLetterOrDigit(static_cast<char>(ch)) || (kind & CharKinds::kWideFirst) != 0;
    kinds.RunEnds[ch] = ends;
    kinds.RunEndsOnOneRow[ch] = ends || (kind & CharKinds::kSignFirst) != 0;
  }
  kinds.MissingStartsSign = StartsSign(Cell{});
  return kinds;
}

uint8_t ConversionContext::AddRowFacts(int row) {
  ColumnFacts& facts = *FoundColumns;
  const SymbolList& signs = Config.SignList;
  const std::array<uint8_t, 256>& kinds = Kinds().Of;
  const int rows = TheBlock.Count();
  const int cols = facts.NonBlank.Cols();  // the longest line before any was shortened
  const Line& line = *TheBlock.LineAt(row);
  const int count = line.Count();
  const Cell* cells = count > 0 ? line.At(1) : nullptr;  // the cells lie one after another
  // Most cells, letters of a text font that are no key of a sign, only get
  // their NonBlank bit: a first loop that calls nothing gives every cell
  // that. Only a row that holds one of the others (keys of signs, radicals,
  // rules, texts of mathematics) is read again, to note their columns for a
  // second look, which does the rest of SetCellFacts for them.
  uint64_t* const nonBlank = facts.NonBlank.RowWords(row);
  const size_t stride = facts.NonBlank.Stride();
  const uint64_t bit = uint64_t{1} << (row % 64);
  const std::array<uint8_t, 256>& fontKinds = facts.FontKinds;
  constexpr uint8_t kRare =
      CharKinds::kSignKey | CharKinds::kRadical | CharKinds::kRule | CharKinds::kUnderscore;
  uint8_t seen = 0;
  uint8_t fontsSeen = 0;
  bool markers = false;
  for (int col = 1; col <= count; ++col) {
    const Cell& cell = cells[col - 1];
    seen |= kinds[cell.Char];
    if (!IsBlankCell(cell)) {
      nonBlank[static_cast<size_t>(col) * stride] |= bit;
      fontsSeen |= fontKinds[cell.Font];
    } else if (cell.Font == 0 && cell.Char != ' ' && cell.Char != '\t') {
      markers = true;
    }
  }
  constexpr int kNoted = 256;  // a line holds at most kMaxText cells
  std::array<int, kNoted> noted;
  int notes = 0;
  bool allNoted = true;  // every column that needs the second look is in noted
  const bool mathText = (fontsSeen & ColumnFacts::kMathText) != 0;
  for (int col = 1; ((seen & kRare) != 0 || mathText) && col <= count; ++col) {
    const Cell& cell = cells[col - 1];
    const bool again =
        (kinds[cell.Char] & kRare) != 0 || (mathText && cell.Mapped && !IsBlankCell(cell) &&
                                            (fontKinds[cell.Font] & ColumnFacts::kMathText) != 0);
    if (!again) continue;
    if (notes < kNoted) {
      noted[static_cast<size_t>(notes++)] = col;
    } else {
      allNoted = false;
    }
  }
  if ((fontsSeen & ColumnFacts::kMath) != 0) facts.MathCell = true;
  if (fontsSeen != 0) facts.TextRows[static_cast<size_t>(row / 64)] |= bit;
  // Set past the summaries of a search, the bits are summarised too.
  if (facts.NonBlank.Summarised()) facts.NonBlank.SummariseRow(row);
  // The last cell of a drawing font, looked for only in a row that holds one.
  int lastDrawn = 0;
  for (int col = count; (fontsSeen & ColumnFacts::kDraws) != 0 && col >= 1; --col) {
    const Cell& cell = cells[col - 1];
    if (!IsBlankCell(cell) && (fontKinds[cell.Font] & ColumnFacts::kDraws) != 0) {
      lastDrawn = col;
      break;
    }
  }
  // The noted columns, or every column when there were more than noted holds.
  const int looks = allNoted ? notes : count;
  for (int i = 0; i < looks; ++i) {
    const int col = allNoted ? noted[static_cast<size_t>(i)] : i + 1;
    const Cell& cell = cells[col - 1];
    const unsigned char c = cell.Char;
    const bool blank = IsBlankCell(cell);
    if (!blank && !facts.MathCell && IsMathCell(cell, Config.Fonts)) facts.MathCell = true;
    // Every first key of a sign is one of its keys.
    if (const int key = signs.KeyIndex(c); key >= 0) {
      if (StartsSign(cell)) {
        facts.SignKey.Set(row, col);
        facts.BlankSignKey |= blank;
      }
      SetSized(facts.Pieces[static_cast<size_t>(key)], rows, cols, row, col);
    }
    if (IsRadicalCell(cell)) SetSized(facts.Radical, rows, cols, row, col);
    if (col < count && IsUnderlineCell(cell)) {
      const Cell& next = cells[col];
      if (IsRuleCell(cell) && IsRuleCell(next)) SetSized(facts.OverRule, rows, cols, row, col);
      if (IsUnderlineCell(next)) SetSized(facts.UnderRule, rows, cols, row, col);
    }
  }
  // Marker cells are few: their accents and the centring marker.
  for (int col = 1; markers && col <= count; ++col) {
    const Cell& cell = cells[col - 1];
    const unsigned char c = cell.Char;
    if (!IsBlankCell(cell) || cell.Font != 0 || c == ' ' || c == '\t') continue;
    if ((kinds[c] & CharKinds::kAccentFirst) != 0) facts.MarkerAccentStart = true;
    if (c == kCentreMark) facts.CentreMark = true;
  }
  if (lastDrawn != 0) facts.LastDrawn[static_cast<size_t>(row)] = lastDrawn;
  // The cells beyond the line are blanks of font 1: only a space that
  // starts a sign or is one of its keys gives them bits.
  const int space = signs.KeyIndex(' ');
  if (space < 0 || count >= cols) return seen;
  const bool starts = Kinds().MissingStartsSign;
  if (starts) facts.BlankSignKey = true;
  ColumnBits& piece = facts.Pieces[static_cast<size_t>(space)];
  if (piece.Empty()) piece.Reset(rows, cols);
  for (int col = count + 1; col <= cols; ++col) {
    if (starts) facts.SignKey.Set(row, col);
    piece.Set(row, col);
  }
  return seen;
}

void ConversionContext::DeleteCell(int row, int col) {
  Line* line = TheBlock.LineAt(row);
  if (line == nullptr) return;
  line->Delete(col, 1);
  ++CellChanges;
  if (!FoundColumns) return;
  // Every cell right of it has moved: the row is read again.
  ColumnFacts& facts = *FoundColumns;
  for (ColumnBits* bits :
       {&facts.NonBlank, &facts.SignKey, &facts.Radical, &facts.OverRule, &facts.UnderRule}) {
    bits->ClearRow(row);
  }
  for (ColumnBits& bits : facts.Pieces) bits.ClearRow(row);
  facts.LastDrawn[static_cast<size_t>(row)] = 0;
  facts.TextRows[static_cast<size_t>(row / 64)] &= ~(uint64_t{1} << (row % 64));
  AddRowFacts(row);
}

void ConversionContext::SetCellChar(int row, int col, unsigned char character) {
  Line* line = TheBlock.LineAt(row);
  if (line == nullptr || col < 1 || col > line->Count()) return;
  line->At(col)->Char = character;
  ++CellChanges;
  // Rare (dashes typed as an underline, before the Region is made): the
  // triggers and facts are found again when next asked.
  FoundTriggers.reset();
  FoundColumns.reset();
}

void ConversionContext::BlankCell(int row, int col) {
  const Cell blank;
  Line* line = TheBlock.LineAt(row);
  if (line == nullptr || !line->Put(col, blank)) return;
  ++CellChanges;
  if (!FoundColumns) return;
  ColumnFacts& facts = *FoundColumns;
  for (ColumnBits* bits : {&facts.NonBlank, &facts.SignKey, &facts.Radical}) bits->Clear(row, col);
  for (ColumnBits& bits : facts.Pieces) bits.Clear(row, col);
  // A rule pair starts at the cell or at the one before it.
  for (ColumnBits* bits : {&facts.OverRule, &facts.UnderRule}) {
    bits->Clear(row, col);
    bits->Clear(row, col - 1);
  }
  SetCellFacts(facts, Config.SignList, TheBlock.Count(), facts.NonBlank.Cols(), row, col, blank,
               StartsSign(blank));
  int& last = facts.LastDrawn[static_cast<size_t>(row)];
  if (last == col) {
    // Blanks are made from left to right: the search for the drawing cell
    // before it passes each cell of a row about once.
    for (--last; last > 0 && !IsDrawingCell(*line->At(last)); --last) {
    }
  }
}

namespace {

// Whether an item of the list, of the cell's font, begins with its character.
bool ItemOfItsFontStartsWith(const SymbolList& list, const FontTable& fonts, const Cell& cell) {
  if (!list.SomeItemStartsWith(cell.Char)) return false;
  const FontMap* map = fonts.Slot(cell.Font);
  for (int k = 1; k <= list.Count(); ++k) {
    const SymbolItem& item = *list.At(k);
    if (item.Font == map && !item.Keys.Empty() &&
        static_cast<unsigned char>(item.Keys[0]) == cell.Char) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool ConversionContext::StartsSign(const Cell& cell) const {
  return ItemOfItsFontStartsWith(Config.SignList, Config.Fonts, cell);
}

bool ConversionContext::IsTextCell(const Cell& cell) const {
  if (IsBlankCell(cell) || cell.Font == 0 || IsBoxDrawingCell(cell)) return false;
  const FontMap* map = Config.Fonts.Slot(cell.Font);
  return map != nullptr && !map->Math && !map->Draw;
}

bool ConversionContext::IsAccentKey(const Cell& cell) const {
  return ItemOfItsFontStartsWith(Config.AccentList, Config.Fonts, cell);
}

bool ConversionContext::WritesText(const Cell& cell) const {
  if (IsBlankCell(cell) || cell.Font == 0 || IsBoxDrawingCell(cell)) return false;
  const FontMap* map = Config.Fonts.Slot(cell.Font);
  return (map == nullptr || !map->Draw) && !IsAccentKey(cell);
}

void ConversionContext::NoteDroppedCell(int row) {
  if (Notes == nullptr) return;
  if (Notes->DroppedCells++ == 0) Notes->FirstDroppedLine = TheBlock.FirstLine + row - 1;
}

namespace {

// Braced, a longer text follows "^", "_", "\frac" or "\sqrt" as one argument.
void BraceLongText(Region& part) {
  if (part.Count() > 1) {
    part.InsertGap(1, 1);
    part.Chars()[0] = '{';
    part.AddChar('}');
  }
}

}  // namespace

CharBuffer& ConversionContext::TakeBuffer() {
  if (SpareBuffers.empty()) {
    // Refilled again and again: the storage that a text needed stays.
    auto* buffer = new CharBuffer;
    buffer->KeepStorage();
    return *buffer;
  }
  CharBuffer& buffer = *SpareBuffers.back().release();
  SpareBuffers.pop_back();
  return buffer;
}

void ConversionContext::GiveBack(CharBuffer& buffer) {
  std::unique_ptr<CharBuffer> owned(&buffer);
  owned->DropAll();  // the storage stays for the next
  SpareBuffers.push_back(std::move(owned));
}

namespace {

uint64_t RowMask(int top, int bottom, int rows) {
  if (top < 1 || bottom > rows || top > bottom || top / 64 != bottom / 64) return 0;
  return (~uint64_t{0} >> (63 - bottom % 64)) & (~uint64_t{0} << (top % 64));
}

}  // namespace

Region::Region(const Rect& rect, int baseRow, ConversionContext& context)
    : RegionText(OwnBuffer()),
      Top(rect.Top),
      Bottom(rect.Bottom),
      Left(rect.Left),
      Right(rect.Right),
      Context(context),
      BaseRow(baseRow),
      rowMask_(RowMask(Top, Bottom, Context.TheBlock.Count())) {}

Region::Region(const Rect& rect, int baseRow, ConversionContext& context, SpareText)
    : RegionText(context.TakeBuffer()),
      Top(rect.Top),
      Bottom(rect.Bottom),
      Left(rect.Left),
      Right(rect.Right),
      Context(context),
      BaseRow(baseRow),
      spareText_(true),
      rowMask_(RowMask(Top, Bottom, Context.TheBlock.Count())) {}

Region::Region(const Rect& rect, int baseRow, Region& parent)
    : RegionText(parent.Buffer()),
      Top(rect.Top),
      Bottom(rect.Bottom),
      Left(rect.Left),
      Right(rect.Right),
      Context(parent.Context),
      BaseRow(baseRow),
      rowMask_(RowMask(Top, Bottom, Context.TheBlock.Count())) {}

Region::~Region() {
  if (spareText_) Context.GiveBack(Buffer());
}

std::unique_ptr<Region> Region::ConvertSubRegion(int baseRow, const Rect& part) {
  if (part.Top > part.Bottom || part.Left > part.Right) return nullptr;
  if (baseRow < 1) baseRow = FindBaseRow(part);
  auto sub = std::make_unique<Region>(part, baseRow, Context, SpareText{});
  sub->InMath = true;
  sub->Nested = true;
  sub->DropLeadingSpaces();
  sub->FontCommand = FontCommand;
  sub->Convert();
  // A "\left" pairs only with a "\right" inside the same braces.
  if (sub->DelimiterCount % 2 == 1) sub->AddString(kRightNull);
  sub->TrimBlanks();
  BraceLongText(*sub);
  return sub;
}

std::unique_ptr<Region> Region::ConvertTextSubRegion(int baseRow, const Rect& part) {
  if (part.Top > part.Bottom || part.Left > part.Right) return nullptr;
  auto sub = std::make_unique<Region>(part, baseRow, Context, SpareText{});
  sub->InTableCell = true;  // like a cell: no line start, no font groups
  sub->FontCommand = FontCommand;
  sub->Convert();
  sub->SetMathMode(false);
  sub->TrimBlanks();
  BraceLongText(*sub);
  return sub;
}

int Region::WriteSubRegion(int baseRow, const Rect& part, bool spaced, bool inText) {
  if (part.Top > part.Bottom || part.Left > part.Right) {
    AddString("{}");
    return 0;
  }
  if (baseRow < 1 && !inText) baseRow = FindBaseRow(part);
  AddChar('{');  // the place of the opening brace, or of the space
  const int slot = Count();
  int length = 0;
  {
    Region sub(part, baseRow, *this);
    sub.FontCommand = FontCommand;
    if (inText) {
      sub.InTableCell = true;
    } else {
      sub.InMath = true;
      sub.Nested = true;
      sub.DropLeadingSpaces();
    }
    sub.Convert();
    if (inText) {
      sub.SetMathMode(false);
    } else if (sub.DelimiterCount % 2 == 1) {
      sub.AddString(kRightNull);
    }
    sub.TrimBlanks();
    length = sub.Count();
  }
  if (length != 1) {
    AddChar('}');
  } else if (spaced) {
    Chars()[slot - 1] = ' ';
  } else {
    Delete(slot, 1);
  }
  return length;
}

// The lowest non-blank row of the leftmost column that holds anything.
int Region::FindBaseRow(const Rect& part) const {
  const auto [top, bottom, left, right] = part;
  const ColumnBits& nonBlank = Columns().NonBlank;
  for (int col = left; col <= right; ++col) {
    if (const int row = nonBlank.Last(col, top, bottom); row != 0) return row;
  }
  return 0;
}

void Region::SkipBlankColumns(int& col) const {
  while (col <= Right && IsBlankColumn(col)) ++col;
}

// Passes the columns with nothing on the base row, stopping at a tall symbol
// centred on it; tells whether an empty column lay between a non-empty start
// and the stop, which ends the material that belongs to the start.
bool Region::SkipOffBaseColumns(int& col) const {
  // The recognisers tried at one column ask the same in turn.
  if (col == skip_.From && skip_.Changes == Context.CellChanges) {
    col = skip_.To;
    return skip_.Parted;
  }
  skip_.From = col;
  skip_.Changes = Context.CellChanges;
  skip_.Parted = PassOffBaseColumns(col);
  skip_.To = col;
  return skip_.Parted;
}

bool Region::PassOffBaseColumns(int& col) const {
  const bool startBlank = IsBlankColumn(col);
  bool seenBlank = startBlank;
  int first = 0;
  int last = 0;
  while (col <= Right && IsBlankCell(CellAt(BaseRow, col))) {
    if (!seenBlank) seenBlank = IsBlankColumn(col);
    if (FindColumnSymbol(Top, Bottom, col, first, last) != nullptr &&
        std::abs(first + last - 2 * BaseRow) <= 1) {
      break;
    }
    ++col;
  }
  return !startBlank && seenBlank;
}

// The first SignList entry whose characters stand in column col, in order
// from top down, each in a cell of the entry's font; other rows may lie between.
const SymbolItem* Region::FindColumnSymbol(int top, int bottom, int col, int& firstRow,
                                           int& lastRow) const {
  if (!Triggers().SignKey) return nullptr;
  // Small Regions ask rarely; their answers are not kept.
  constexpr int kRowsWorthKeeping = 32;
  if (top != Top || bottom != Bottom || col < Left || col > Right ||
      Bottom - Top + 1 < kRowsWorthKeeping) {
    return SearchColumnSymbol(top, bottom, col, firstRow, lastRow);
  }
  if (symbolAnswers_.empty()) symbolAnswers_.resize(static_cast<size_t>(Right - Left + 1));
  SymbolAnswer& answer = symbolAnswers_[static_cast<size_t>(col - Left)];
  if (answer.Changes != Context.CellChanges) {
    answer.Item = SearchColumnSymbol(top, bottom, col, answer.First, answer.Last);
    answer.Changes = Context.CellChanges;
  }
  if (answer.Item != nullptr) {
    firstRow = answer.First;
    lastRow = answer.Last;
  }
  return answer.Item;
}

const SymbolItem* Region::SearchColumnSymbol(int top, int bottom, int col, int& firstRow,
                                             int& lastRow) const {
  const SymbolList& signs = Context.Config.SignList;
  // Most columns hold no piece of any symbol: every item needs its first key
  // in the column.
  const ColumnFacts& facts = Columns();
  if (!facts.SignKey.Any(col, top, bottom)) return nullptr;
  for (int k = 1; k <= signs.Count(); ++k) {
    const SymbolItem& item = *signs.At(k);
    const size_t length = item.Keys.Size();
    if (length == 0) continue;  // an empty pattern would match every column
    size_t i = 0;
    int first = 0;
    int last = 0;
    // Only the rows that hold the key looked for can match it.
    const auto next = [&](int row) {
      if (i == length) return row;
      const auto key = static_cast<unsigned char>(item.Keys[i]);
      return facts.Pieces[static_cast<size_t>(signs.KeyIndex(key))].First(col, row, bottom);
    };
    for (int row = next(top); row != 0 && row <= bottom && i < length; row = next(row + 1)) {
      const Cell cell = CellAt(row, col);
      if (static_cast<unsigned char>(item.Keys[i]) == cell.Char && MapOf(cell) == item.Font) {
        if (i == 0) first = row;
        if (i == length - 1) last = row;
        ++i;
      }
    }
    if (i == length) {
      firstRow = first;
      lastRow = last;
      return &item;
    }
  }
  return nullptr;
}

}  // namespace glymora
