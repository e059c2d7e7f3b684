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
