// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "document/block.h"

#include <gtest/gtest.h>

namespace glymora {
namespace {

// Feeds escaped text lines into a block and reads back the resulting grid of cells, then checks
// the predicates that classify single cells. The current font runs on from line to line and
// survives Clear, so the expected fonts in a test depend on the calls before it. Rows and columns
// count from 1. This helper prints each cell of a row as font:character.
std::string Cells(const Block& b, int row) {
  std::string s;
  const Line& line = *b.LineAt(row);
  for (int j = 1; j <= line.Count(); ++j) {
    s += std::to_string(line.At(j)->Font) + ":" + static_cast<char>(line.At(j)->Char) + " ";
  }
  return s;
}

TEST(Block, FontKeys) {
  EXPECT_EQ(FontOfKey('A'), 0);
  EXPECT_EQ(FontOfKey('1'), 1);
  EXPECT_EQ(FontOfKey('0'), 10);
  EXPECT_EQ(FontOfKey('!'), 11);
  EXPECT_EQ(FontOfKey('*'), 20);
}

TEST(Block, TextLineEscapes) {
  Block b;
  b.AddTextLine("\\1ab\\2c");
  EXPECT_EQ(Cells(b, 1), "1:a 1:b 2:c ");
  EXPECT_EQ(b.CurrentFont, 2);
  b.Clear();
  // The d is in font 2 because Clear kept the font chosen above. A doubled backslash gives one
  // cell, "\!" switches to font 11, and the lone backslash at the end adds no cell.
  b.AddTextLine("d\\\\\\ \\F\\^\\[\\Q\f\\!e\\");
  EXPECT_EQ(Cells(b, 1), "2:d 2:\\ 2:  0:x 0:y 0:v 11:e ");
  EXPECT_EQ(b.LineAt(1)->Kind, kFullLine);
  b.AddTextLine("\\+");
  EXPECT_EQ(b.LineAt(2)->Count(), 0);
  EXPECT_EQ(b.LineAt(2)->Kind, kJoinedBelow);
  b.AddTextLine("a\\-b");
  // The tie mark works in mid-line too: it sets the line's kind and leaves no cell between a and
  // b.
  EXPECT_EQ(b.LineAt(3)->Kind, kJoinedAbove);
  EXPECT_EQ(Cells(b, 3), "11:a 11:b ");
}

TEST(Block, CellAccessOutsideTheGrid) {
  Block b;
  EXPECT_EQ(b.FirstFullLine(), 0);
  EXPECT_EQ(b.LongestLine(), 0);
  b.AddTextLine("\\+\\3ab");
  b.AddTextLine("\\-abcd");
  // Both lines are tied, one below and one above, so no full line exists and the answer is 0,
  // which is no valid row.
  EXPECT_EQ(b.FirstFullLine(), 0);
  EXPECT_EQ(b.LongestLine(), 4);
  Cell cell{7, 'q'};
  // Column 3 is past the two cells of row 1. The call fails but still overwrites the caller's cell
  // with a blank in font 1.
  EXPECT_FALSE(b.GetCell(1, 3, cell));
  EXPECT_EQ(cell.Font, 1);
  EXPECT_EQ(cell.Char, ' ');
  EXPECT_TRUE(b.GetCell(1, 2, cell));
  EXPECT_EQ(cell.Char, 'b');
  // Writes outside the grid are ignored and never lengthen a line.
  b.PutCell(1, 3, Cell{3, 'z'});
  b.PutCell(9, 1, Cell{3, 'z'});
  EXPECT_EQ(b.LineAt(1)->Count(), 2);
  b.PutCell(1, 1, Cell{3, 'z'});
  EXPECT_EQ(b.CellAt(1, 1).Char, 'z');
}

TEST(Block, ClearKeepsTheCarriedState) {
  Block b;
  const std::string command = "\\it";
  b.AddTextLine("\\5x");
  b.ItemCount = 2;
  b.DelimiterCount = 1;
  b.FontCommand = &command;
  b.InMath = true;
  b.ContinueDisplay = true;
  b.PreviewY = 40;
  b.Clear();
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(b.PreviewY, 0);
  EXPECT_EQ(b.CurrentFont, 5);
  EXPECT_EQ(b.ItemCount, 2);
  EXPECT_EQ(b.DelimiterCount, 1);
  EXPECT_EQ(b.FontCommand, &command);
  EXPECT_TRUE(b.InMath);
  EXPECT_TRUE(b.ContinueDisplay);
  // The lines of the next block start afresh, also where earlier ones are reused.
  for (int i = 0; i < 100; ++i) b.AddTextLine("\\+abcdef");
  // A hundred tied lines of six cells go first, so that any kind or cell left over from them would
  // show in the two lines added next.
  b.Clear();
  b.AddTextLine("x");
  b.AddTextLine("");
  EXPECT_EQ(b.LineAt(1)->Kind, kFullLine);
  EXPECT_EQ(b.LineAt(1)->Count(), 1);
  EXPECT_EQ(b.LineAt(2)->Count(), 0);
  // Reading past the end gives a blank, not the b that stood in this column before Clear.
  EXPECT_EQ(b.CellAt(1, 2).Char, ' ');
}

TEST(CellPredicates, BlankAndRuleCells) {
  EXPECT_TRUE(IsBlankCell(Cell{5, ' '}));
  // In font 0, y and v are marks that count as blank, while x does not.
  EXPECT_TRUE(IsBlankCell(Cell{0, 'y'}));
  EXPECT_TRUE(IsBlankCell(Cell{0, 'v'}));
  EXPECT_FALSE(IsBlankCell(Cell{0, 'x'}));
  EXPECT_FALSE(IsBlankCell(Cell{1, 'x'}));
  EXPECT_TRUE(IsBlankCell(Cell{}));
  EXPECT_TRUE(IsRuleCell(Cell{3, 0xCD}));
  EXPECT_TRUE(IsRuleCell(Cell{0, 0xC4}));
  EXPECT_FALSE(IsRuleCell(Cell{1, '-'}));
}

// The font decides for the footnote mark, which counts in font 0 alone; underline cells are
// recognised in fonts 1 and 7 alike.
TEST(CellPredicates, UnderlineFootnoteMarkAndRadicalCells) {
  const struct {
    Cell cell;
    bool underline, footnoteMark, radical;
  } cases[] = {
      {Cell{1, '_'}, true, false, false},
      {Cell{7, 0xC4}, true, false, false},
      {Cell{7, 0xCD}, true, false, false},
      {Cell{1, '-'}, false, false, false},
      {Cell{0, kFootnoteMark}, false, true, false},
      {Cell{1, kFootnoteMark}, false, false, false},  // an x typed in a font
      {Cell{0, kCentreMark}, false, false, false},
      {Cell{8, kRadicalSign}, false, false, true},
      {Cell{1, 0xFA}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cell.Char));
    EXPECT_EQ(IsUnderlineCell(c.cell), c.underline);
    EXPECT_EQ(IsFootnoteMarkCell(c.cell), c.footnoteMark);
    EXPECT_EQ(IsRadicalCell(c.cell), c.radical);
  }
}

}  // namespace
}  // namespace glymora
