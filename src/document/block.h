// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/item_array.h"

namespace glymora {

inline constexpr int kFontSlots = 20;
// The characters that select fonts 1 to 20 after a backslash.
inline constexpr std::string_view kFontKeys = "1234567890!\"#$%&'()*";
static_assert(kFontKeys.size() == kFontSlots);

// The font each character selects after a backslash, 0 for none: a look,
// as a line holds one escape in every few characters.
inline constexpr std::array<uint8_t, 256> kFontOfKey = [] {
  std::array<uint8_t, 256> fonts{};
  for (size_t i = 0; i < kFontKeys.size(); ++i) {
    fonts[static_cast<unsigned char>(kFontKeys[i])] = static_cast<uint8_t>(i + 1);
  }
  return fonts;
}();

// 1 to 20 for a font-selection character, 0 otherwise.
inline int FontOfKey(char ch) { return kFontOfKey[static_cast<unsigned char>(ch)]; }

// Characters of the marker cells that escapes put in font 0.
inline constexpr unsigned char kFootnoteMark = 'x';
inline constexpr unsigned char kCentreMark = 'y';
inline constexpr unsigned char kTabMark = 'v';

// One character position of a block, four bytes: a block of ten thousand
// lines stays a few megabytes. Its LaTeX text is looked up from the font and
// the typed key (FontTable::TextOf).
struct Cell {
  uint8_t Font = 1;          // 0 for marker cells, 1 to 20 for document fonts
  unsigned char Char = ' ';  // the key as typed; after MapKeys the font's character
  unsigned char Key = 0;     // the key as typed, kept by MapKeys for the text
  bool Mapped = false;       // MapKeys read the cell through its font's FontMap
};
static_assert(sizeof(Cell) == 4);

// The cell tests below are the one answer to what a cell is: the
// recognisers and the per-column facts of the conversion both call them, so
// the two can never disagree.

// A space counts as blank, and so does every marker but the footnote mark.
inline bool IsBlankCell(const Cell& cell) {
  return cell.Char == ' ' || (cell.Font == 0 && cell.Char != kFootnoteMark);
}

// The single and double horizontal lines of the box-drawing characters.
inline bool IsRuleCell(const Cell& cell) { return cell.Char == 0xC4 || cell.Char == 0xCD; }

// Code page 866's shades, blocks and box pieces: they draw in every font.
inline bool IsBoxDrawingCell(const Cell& cell) { return cell.Char >= 0xB0 && cell.Char <= 0xDF; }

// An underline may also be typed as a row of underscores.
inline bool IsUnderlineCell(const Cell& cell) { return IsRuleCell(cell) || cell.Char == '_'; }

// The marker cell of the footnote escape; the cell after it holds the number.
inline bool IsFootnoteMarkCell(const Cell& cell) {
  return cell.Font == 0 && cell.Char == kFootnoteMark;
}

// The square-root sign of code page 866, in whatever font it is.
inline constexpr unsigned char kRadicalSign = 0xFB;
inline bool IsRadicalCell(const Cell& cell) { return cell.Char == kRadicalSign; }

enum LineKind : uint8_t {
  kJoinedBelow = 0,  // a half line tied to the line below it
  kFullLine = 1,
  kJoinedAbove = 2,  // a half line tied to the line above it
};

class Line : public ItemArray<Cell> {
 public:
  Line() : ItemArray<Cell>(80) {}
  uint8_t Kind = kFullLine;
  // The author pressed Enter here (the escape "\,"); lines without it were
  // wrapped by the editor.
  bool HardEnd = false;
  bool FormFeed = false;  // the line holds a page end
};

// What the escapes of a line say of the line itself.
struct LineMarks {
  uint8_t Kind = kFullLine;  // "\+" and "\-" tie it to the line below or above
  bool HardEnd = false;      // "\,": the author pressed Enter
  bool FormFeed = false;     // it holds a page end
};

// What the conversion of one block leaves for the next: the list, the
// delimiters and the mathematics left open, a display that goes on, the
// font command in force, and text held back for later.
struct RunningState {
  int16_t ItemCount = 0;
  int16_t DelimiterCount = 0;
  const std::string* FontCommand = nullptr;
  bool InMath = false;
  bool ContinueDisplay = false;
  // Text that a line's end held back because the next line could still take
  // back that end (a display it continues) or run on into it (a joined word).
  std::string HeldText;
  // How the last line of text ended, for the start of the next: with the
  // author's Enter, the empty lines typed after it, and a page the author
  // ended there.
  bool HardEnd = false;
  int16_t EmptyLines = 0;
  bool PageBreak = false;
  // The last column of the last line of text: a line the editor wrapped is full.
  int16_t LastColumn = 0;
  bool TextSeen = false;  // a line of text was converted
};

// The lines of one block as a grid of cells, with the state that runs on
// from one block to the next.
class Block : public ItemArray<Line*>, public RunningState {
 public:
  Block() : ItemArray<Line*>(20) {}
  ~Block();
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  void Clear();
  Line& AddLine();
  void AddTextLine(std::string_view text);
  // A line that read(cells, marks) fills: it writes at most room cells from
  // cells on, sets in marks (the kind of a full line) what the line's escapes
  // say, and gives the end of the cells it wrote.
  template <class Read>
  void AddReadLine(size_t room, Read&& read);

  Line* LineAt(int row) const;
  // The cell at (row, col), or a blank of font 1 and false where there is none.
  bool GetCell(int row, int col, Cell& cell) const;
  Cell CellAt(int row, int col) const;
  void PutCell(int row, int col, const Cell& cell);
  int FirstFullLine() const;
  int LongestLine() const;
  bool EndsHard() const;  // some line has the author's Enter
  bool HoldsFormFeed() const;

  int FirstLine = 0;    // the document's line of row 1, counted from 1
  int RightMargin = 0;  // the document's right margin ("\\pRM"), 0 when it gives none
  uint8_t CurrentFont = 1;
  int16_t PreviewY = 0;

 private:
  // Lines of earlier blocks, kept with their storage so that most blocks
  // allocate nothing; a line holds at most a few hundred cells.
  static constexpr size_t kSpareLines = 64;
  std::vector<Line*> spare_;
};

template <class Read>
void Block::AddReadLine(size_t room, Read&& read) {
  Line& line = AddLine();
  // Room for every cell, given back below: no check per cell.
  Cell* const first = line.Extend(static_cast<int>(room));
  LineMarks marks{line.Kind};
  Cell* const last = read(first, marks);
  line.Kind = marks.Kind;
  line.HardEnd = marks.HardEnd;
  line.FormFeed = marks.FormFeed;
  line.SetCount(static_cast<int>(last - first));
}

// The recognisers read cells millions of times a second: these stay inline.
inline Line* Block::LineAt(int row) const {
  Line* const* line = At(row);
  return line == nullptr ? nullptr : *line;
}

inline bool Block::GetCell(int row, int col, Cell& cell) const {
  cell = Cell{};
  const Line* line = LineAt(row);
  return line != nullptr && line->Get(col, cell);
}

inline Cell Block::CellAt(int row, int col) const {
  Cell cell;
  GetCell(row, col, cell);
  return cell;
}

}  // namespace glymora
