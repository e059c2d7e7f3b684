// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The Region helpers that can be wrong on their own.
#include "convert/region.h"

#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

TEST(FindBaseRow, LowestNonBlankRowOfTheLeftmostColumnThatHoldsAnything) {
  BlockFixture f({"\\1  a", "\\1 b", "\\1  c", "\\1 d", "\\1   e"});
  Region r = f.MakeRegion(1);
  EXPECT_EQ(r.FindBaseRow(Rect{1, 5, 1, 5}), 4);  // column 2 has b and d; e lies further right
  EXPECT_EQ(r.FindBaseRow(Rect{1, 3, 1, 5}), 2);
  EXPECT_EQ(r.FindBaseRow(Rect{1, 5, 3, 5}), 3);
  EXPECT_EQ(r.FindBaseRow(Rect{1, 5, 1, 1}), 0);
  EXPECT_EQ(r.FindBaseRow(Rect{6, 9, 1, 9}), 0);
}

TEST(ColumnBits, OnlyRowWithinOneWordAndAcrossWords) {
  ColumnBits bits;
  bits.Reset(130, 3);
  bits.Set(70, 1);  // column 1: row 70 alone
  bits.Set(5, 2);   // column 2: rows 5 and 64, either side of a word's end
  bits.Set(64, 2);
  const struct {
    int col, top, bottom, row;
    bool only;
  } cases[] = {
      {1, 65, 75, 70, true},   {1, 1, 130, 70, true}, {1, 70, 70, 70, true},
      {1, 71, 130, 70, false},  // outside the range asked
      {1, 1, 130, 69, false},  {2, 1, 63, 5, true},   {2, 1, 64, 5, false},
      {2, 5, 130, 64, false},  {2, 6, 200, 64, true}, {3, 1, 130, 5, false},
      {4, 1, 130, 5, false},  // no such column
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bits.OnlyRow(c.col, c.top, c.bottom, c.row), c.only)
        << c.col << " " << c.top << "-" << c.bottom << " " << c.row;
  }
  EXPECT_TRUE(bits.Has(64, 2));
  EXPECT_FALSE(bits.Has(63, 2));
}

TEST(ColumnBits, BitsSetThroughARowsWordsAreFoundPastTheSummaries) {
  // A tall column's search passes empty words by their summaries: a bit set
  // through RowWords once they are made is found only after SummariseRow.
  ColumnBits bits;
  bits.Reset(400, 2);
  bits.Set(10, 1);
  EXPECT_EQ(bits.First(1, 11, 400), 0);  // makes the summaries
  ASSERT_TRUE(bits.Summarised());
  bits.RowWords(300)[1 * bits.Stride()] |= uint64_t{1} << (300 % 64);
  bits.SummariseRow(300);
  EXPECT_EQ(bits.First(1, 11, 400), 300);
  EXPECT_EQ(bits.Last(1, 1, 400), 300);
  EXPECT_TRUE(bits.Any(1, 200, 400));
  EXPECT_EQ(bits.First(2, 1, 400), 0);  // the other column keeps none
}

TEST(ColumnBits, AnyWithinOneWordAcrossWordsAndPastTheGrid) {
  ColumnBits bits;
  bits.Reset(130, 3);
  bits.Set(70, 1);
  bits.Set(63, 2);    // the last row of the first word
  ColumnBits spaces;  // missing cells have the bit
  spaces.Reset(130, 3, true);
  const struct {
    const ColumnBits& bits;
    int col, top, bottom;
    bool any;
  } cases[] = {
      {bits, 1, 64, 127, true},  {bits, 1, 71, 127, false}, {bits, 1, 1, 69, false},
      {bits, 1, 1, 130, true},   {bits, 1, 70, 70, true},   {bits, 2, 63, 63, true},
      {bits, 2, 64, 200, false}, {bits, 2, 1, 62, false},   {bits, 2, -5, 63, true},
      {bits, 3, 1, 130, false},  {bits, 4, 1, 130, false},  {spaces, 4, 1, 130, true},
      {spaces, 0, 2, 2, true},   {spaces, 4, 3, 2, false},  {spaces, 1, 1, 130, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.bits.Any(c.col, c.top, c.bottom), c.any)
        << c.col << " " << c.top << "-" << c.bottom;
    EXPECT_EQ(c.bits.Any(c.col, c.top, c.bottom), c.bits.First(c.col, c.top, c.bottom) != 0);
  }
}

// Every column fact against the cell test it stands for, cell by cell, the
// missing cells past the longest line included.
void ExpectFactsTrue(ConversionContext& context) {
  const ColumnFacts& facts = context.Columns();
  const SymbolList& signs = context.Config.SignList;
  const Block& block = context.TheBlock;
  for (int row = 1; row <= block.Count(); ++row) {
    int lastDrawn = 0;
    for (int col = 1; col <= facts.NonBlank.Cols() + 2; ++col) {
      SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(col));
      const Cell cell = block.CellAt(row, col);
      const Cell next = block.CellAt(row, col + 1);
      EXPECT_EQ(facts.NonBlank.Has(row, col), !IsBlankCell(cell));
      EXPECT_EQ(facts.SignKey.Has(row, col), context.StartsSign(cell));
      EXPECT_EQ(facts.Radical.Has(row, col), IsRadicalCell(cell));
      EXPECT_EQ(facts.OverRule.Has(row, col), IsRuleCell(cell) && IsRuleCell(next));
      EXPECT_EQ(facts.UnderRule.Has(row, col), IsUnderlineCell(cell) && IsUnderlineCell(next));
      for (size_t key = 0; key < facts.Pieces.size(); ++key) {
        EXPECT_EQ(facts.Pieces[key].Has(row, col),
                  signs.KeyIndex(cell.Char) == static_cast<int>(key));
      }
      if (context.IsDrawingCell(cell)) lastDrawn = col;
      if (IsBlankCell(cell) && context.StartsSign(cell)) {
        EXPECT_TRUE(facts.BlankSignKey);
      }
      if (IsBlankCell(cell) && cell.Font == 0 && cell.Char != ' ' && cell.Char != '\t' &&
          context.Config.AccentList.SomeItemStartsWith(cell.Char)) {
        EXPECT_TRUE(facts.MarkerAccentStart);
      }
    }
    EXPECT_EQ(facts.LastDrawn[static_cast<size_t>(row)], lastDrawn) << "row " << row;
  }
}

TEST(ColumnFacts, StayTrueWhileCellsAreDeletedAndBlanked) {
  struct Edit {
    bool remove;  // DeleteCell, else BlankCell
    int row, col;
  };
  const Edit edits[] = {
      {true, 3, 3},    // a footnote's number: the row moves left
      {false, 1, 3},   // a sign's key
      {false, 2, 5},   // the last drawing cell of its row, inside a rule
      {false, 2, 4},   // then the one before it
      {true, 4, 1},    // the first cell of the longest line
      {false, 5, 2},   // the centre mark between underscores
      {true, 1, 40},   // past the line: nothing changes
      {false, 6, 40},  // no such line
  };
  const char* const symbols[] = {
      "brac = (( (\nsign = SS \\sum\n",
      // A blank begins a sign and is a key of another: missing cells hold it.
      "brac = \x7F( \\big(\nsign = (\x7F\x7F \\x\n",
      // The centre mark's character begins a sign and an accent: a blank
      // cell may start either.
      "sign = y( \\why\nacce = y \\hat\n",
  };
  for (const char* signs : symbols) {
    SCOPED_TRACE(signs);
    BlockFixture f({"\\6a(S(", "\\6(\\5-=-=\\1x", "\\1a\\F!b", "\\6SS \\1ab\\5==-", "\\1_\\^__"},
                   signs);
    f.Config().Fonts.Slot(5)->Draw = true;  // the rules of font 5 become drawing cells
    Region r = f.MakeRegion(2);
    ConversionContext& context = r.Context;
    context.TheBlock.PutCell(1, 2, Cell{6, kRadicalSign});
    ExpectFactsTrue(context);
    for (const Edit& e : edits) {
      SCOPED_TRACE((e.remove ? "deleted " : "blanked ") + std::to_string(e.row) + "," +
                   std::to_string(e.col));
      if (e.remove) {
        context.DeleteCell(e.row, e.col);
      } else {
        context.BlankCell(e.row, e.col);
      }
      ExpectFactsTrue(context);
    }
  }
}

// A context serves one block after another: the facts of the next block,
// found in the storage of the last one's, hold nothing of the last.
TEST(ColumnFacts, AreFoundAnewForTheNextBlock) {
  const std::vector<std::string> full = {"\\6a(S(", "\\6(\\5-=-=\\1x", "\\1a\\F!b",
                                         "\\6SS \\1ab\\5==-", "\\1_\\^__"};
  const std::vector<std::string> blocks[] = {{"\\1a b", "\\6S"}, full, {"\\1b"}};
  for (const char* signs : {"brac = (( (\nsign = SS \\sum\n", "sign = y( \\why\nacce = y \\hat\n",
                            "brac = \x7F( \\big(\nsign = (\x7F\x7F \\x\n"}) {
    SCOPED_TRACE(signs);
    BlockFixture f(full, signs);
    f.Config().Fonts.Slot(5)->Draw = true;
    Region r = f.MakeRegion(2);
    ConversionContext& context = r.Context;
    context.TheBlock.PutCell(1, 2, Cell{6, kRadicalSign});
    ExpectFactsTrue(context);
    for (const std::vector<std::string>& lines : blocks) {
      SCOPED_TRACE(lines.front());
      Block& block = context.TheBlock;
      block.Clear();
      for (const std::string& line : lines) block.AddTextLine(line);
      MapKeys(context.Config.Fonts, block);
      context.NextBlock();
      ExpectFactsTrue(context);
      EXPECT_EQ(context.Triggers().RadicalSign, false);
      EXPECT_EQ(context.Columns().NonBlank.Cols(), block.LongestLine());
    }
  }
}

TEST(SkipOffBaseColumns, StopsAtBaseTextAndReportsACrossedEmptyColumn) {
  // Row 1 holds script material, row 2 is the base row.
  BlockFixture f({"\\+\\1 xx yyy", "\\1a      b"});
  Region r = f.MakeRegion(2);
  const struct {
    int start, stop;
    bool crossed;
  } cases[] = {
      {1, 1, false},  // base text at the start: no move
      {2, 8, true},   // script, an empty column, more script, then b
      {4, 8, false},  // starting on the empty column
      {5, 8, false},  // script up to b, nothing empty between
  };
  for (const auto& c : cases) {
    int col = c.start;
    EXPECT_EQ(r.SkipOffBaseColumns(col), c.crossed) << c.start;
    EXPECT_EQ(col, c.stop) << c.start;
  }
}

TEST(SkipOffBaseColumns, StopsAtASymbolCentredOnTheBaseRow) {
  // A sum drawn above and below the base row, with a blank base cell between.
  BlockFixture f({"\\+\\1 x  \\6S", "\\1a       b", "\\-\\1    \\6S"}, "sign = SS \\sum\n");
  Region r = f.MakeRegion(2);
  int col = 2;
  EXPECT_TRUE(r.SkipOffBaseColumns(col));
  EXPECT_EQ(col, 5);
}

TEST(FindColumnSymbol, CharactersInOrderDownTheColumn) {
  BlockFixture f({"\\6a", "\\6(", "\\6b", "\\6|", "\\6)", "\\4)", "\\6c"},
                 "sign =\nbrac = () \\left(\nbrac = (|) \\bigl(\n");
  Region r = f.MakeRegion(1);
  int first = 0;
  int last = 0;
  const SymbolItem* item = r.FindColumnSymbol(1, 7, 1, first, last);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Text.View(), "\\left(");
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 5);
  first = last = -1;
  EXPECT_EQ(r.FindColumnSymbol(3, 7, 1, first, last), nullptr);  // no "(" from row 3 on
  EXPECT_EQ(first, -1);
  EXPECT_EQ(r.FindColumnSymbol(1, 4, 1, first, last), nullptr);
}

TEST(FindColumnSymbol, APatternMayBeginWithABlank) {
  // 127 in the configuration stands for the blank that begins the keys.
  BlockFixture f({"\\6 ", "\\6(", "\\6x"}, "brac = \x7F( \\big(\n");
  Region r = f.MakeRegion(3);
  int first = 0;
  int last = 0;
  const SymbolItem* item = r.FindColumnSymbol(1, 3, 1, first, last);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Text.View(), "\\big(");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  EXPECT_EQ(r.FindColumnSymbol(2, 3, 1, first, last), nullptr);
}

TEST(ConvertSubRegion, BracesAroundLongerTextsOnly) {
  BlockFixture f({"\\4 x ", "\\4xy", "\\1    "});
  Region r = f.MakeRegion(1);
  EXPECT_EQ(r.ConvertSubRegion(1, Rect{1, 1, 1, 3})->View(), "x");
  EXPECT_EQ(r.ConvertSubRegion(2, Rect{2, 2, 1, 2})->View(), "{xy}");
  EXPECT_EQ(r.ConvertSubRegion(0, Rect{3, 3, 1, 4})->View(), "");
  EXPECT_EQ(r.ConvertSubRegion(0, Rect{2, 1, 1, 4}), nullptr);
  EXPECT_EQ(r.ConvertSubRegion(0, Rect{1, 1, 3, 2}), nullptr);
}

// A body written in place after its parent's text is the argument the
// spliced sub-Region would give, and leaves the text before it alone.
TEST(WriteSubRegion, WritesTheArgumentAfterTheParentsText) {
  BlockFixture f({"\\4 x ", "\\4xy", "\\1    ", "\\4y  ", "\\4 x "});
  const struct {
    int baseRow;
    Rect part;
    bool spaced;
    const char* text;
  } cases[] = {
      {1, Rect{1, 1, 1, 3}, true, "\\cmd x"},   {1, Rect{1, 1, 1, 3}, false, "\\cmdx"},
      {2, Rect{2, 2, 1, 2}, true, "\\cmd{xy}"}, {0, Rect{3, 3, 1, 4}, true, "\\cmd{}"},
      {0, Rect{2, 1, 1, 4}, false, "\\cmd{}"},  {5, Rect{4, 5, 1, 3}, true, "\\cmd{{}^yx}"},
  };
  for (const auto& c : cases) {
    Region r = f.MakeRegion(1);
    r.AddString("\\cmd");
    r.WriteSubRegion(c.baseRow, c.part, c.spaced);
    EXPECT_EQ(r.View(), c.text) << c.baseRow << " " << c.part.Top;
  }
}

TEST(SetMathMode, ClosingBalancesAnOpenLeftAndLeavesNoEmptyPair) {
  BlockFixture f({"\\1x"});
  const struct {
    const char* before;
    int16_t delimiters;
    const char* after;
  } cases[] = {
      {"$x", 0, "$x$\xF3"}, {"$x", 1, "$x\\right.$\xF3"}, {"$x", 2, "$x$\xF3"},     {"$", 0, ""},
      {"a $", 0, "a "},     {"$x, ", 0, "$x$\xF3, "},     {"$x -", 0, "$x $\xF3-"},
  };
  for (const auto& c : cases) {
    Region r = f.MakeRegion(1);
    r.AddString(c.before);
    r.InMath = true;
    r.DelimiterCount = c.delimiters;
    r.SetMathMode(false);
    EXPECT_EQ(r.View(), c.after) << c.before;
    EXPECT_FALSE(r.InMath);
  }
}

}  // namespace
}  // namespace glymora::testing
