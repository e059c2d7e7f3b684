// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Tall brackets and signs drawn down one column, and wide symbols drawn
// along the base row. Fonts: 1 roman text, 4 mathematics, 5 rules, 6 the
// symbols: tall parentheses of three pieces, a sum and a wide union.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kSymbols = R"(brac = /|\ (
brac = \|/ )
sign = S \sum
wide = UU \bigcup
)";

std::string Convert(const Lines& lines) { return ConvertLines(lines, kSymbols); }

TEST(ColumnSymbols, TallParenthesesAroundAFraction) {
  EXPECT_EQ(Convert({R"(\+\6/\4 p \6\\)", R"(\6|\5---\6|)", R"(\-\6\\\4 r \6/)"}),
            R"($\left(\frac pr\right)$ <end>)");
}

TEST(ColumnSymbols, ALeftStillOpenIsClosedWithTheMathematics) {
  EXPECT_EQ(Convert({R"(\+\6/)", R"(\6|\4x\1 is)", R"(\-\6\\)"}), "$\\left( x\\right.$ is <end>");
}

TEST(ColumnSymbols, ALeftStillOpenInAnArgumentIsClosedInsideIt) {
  EXPECT_EQ(Convert({R"(\+\4 \6/)", R"(\+\4 \6|)", R"(\+\4 \6\\\4x)", R"(\5---)", R"(\-\4 r)"}),
            "$\\frac{\\left( x\\right.}r$ <end>");
}

TEST(ColumnSymbols, TheBracketCountRunsOnIntoTheNextBlock) {
  EXPECT_EQ(Convert({R"(\+\6/)", R"(\6|\4x)", R"(\-\6\\)",  //
                     R"(\+\4 \6\\)", R"(\4y\6|)", R"(\-\4 \6/)"}),
            R"($\left( x y\right)$ <end>)");
}

TEST(ColumnSymbols, SignsWithAndWithoutLimits) {
  const std::pair<Lines, std::string> cases[] = {
      // The limits take the blank base-row columns before the sign in too.
      {{R"(\+\4   n)", R"(\4s  \6S\4b)", R"(\-\4 i=1)"}, R"($s \sum_{i=1}^n b$ <end>)"},
      {{R"(\4s=\6S\4b)"}, R"($s=\sum b$ <end>)"},
      {{R"(\+\4n)", R"(\6S\4b)"}, R"($\sum^n b$ <end>)"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(Convert(lines), tex) << lines.front();
}

TEST(ColumnSymbols, ASignCentredOnABlankBaseCell) {
  // Drawn in the half-lines around the base row, with its limits beyond them.
  EXPECT_EQ(ConvertLines({R"(\+\4n)", R"(\+\6S)", R"(\4 b)", R"(\-\6S)", R"(\-\4i)"},
                         "sign = SS \\sum\n"),
            R"($\sum_i^n b$ <end>)");
}

TEST(ColumnSymbols, AnEmptyColumnEndsTheScriptBeforeASign) {
  // The 2 is an exponent of x, not an upper limit of the sum.
  EXPECT_EQ(Convert({R"(\+\4 2)", R"(\4x\1  \6S)"}), R"($x^2 \sum$ <end>)");
}

TEST(ColumnSymbols, TheEarlierOfTwoMatchingEntriesWins) {
  EXPECT_EQ(ConvertLines({R"(\6S\4b)"}, "sign = S \\Sigma\nsign = S \\sum\n"),
            R"($\Sigma b$ <end>)");
}

TEST(ColumnSymbols, ASumInsideTallBrackets) {
  EXPECT_EQ(Convert({R"(\+\6/\4 n \6\\)", R"(\6|\4 \6S\4b\6|)", R"(\-\6\\\4 i \6/)"}),
            R"($\left( \sum_i^n b\right)$ <end>)");
}

TEST(WideSymbols, LimitsWiderThanTheSymbol) {
  EXPECT_EQ(Convert({R"(\+\4  n)", R"(\4A=\6UU\1  \4B)", R"(\-\4  i<10)"}),
            R"($A=\bigcup_{i<10}^n B$ <end>)");
}

TEST(WideSymbols, TheWholePatternInTheEntrysFont) {
  EXPECT_EQ(Convert({R"(\4A\6UU)"}), R"($A\bigcup$ <end>)");
  EXPECT_EQ(Convert({R"(\4A\6U\4U)"}), "$AUU$ <end>");
}

// The Region's own text, before the writer collapses its runs of spaces.
TEST(ColumnSymbols, SpacesAroundTheSymbolInTheRegionsText) {
  BlockFixture f({R"(\+\6/\4 n)", R"(\6|\4s \6S\4b)", R"(\-\6\\\4  k)"}, kSymbols);
  Region r = f.MakeRegion(2);
  int col = 1;
  ASSERT_TRUE(r.ConvertColumnSymbol(col));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(r.View(), "$\\left(  ");
  EXPECT_EQ(r.DelimiterCount, 1);
  // A space for the blank base-row column passed, then the sign with its
  // limits; the space after the sign's text gives way to each mark.
  col = 3;
  ASSERT_TRUE(r.ConvertColumnSymbol(col));
  EXPECT_EQ(col, 4);
  EXPECT_EQ(r.View(), "$\\left(   \\sum_k^n ");
  col = 2;
  EXPECT_FALSE(r.ConvertColumnSymbol(col));
  EXPECT_EQ(col, 2);
}

TEST(WideSymbols, SpacesAroundTheSymbolInTheRegionsText) {
  BlockFixture f({R"(\+\4  n)", R"(\4A\1 \6UU\1  \4B)", R"(\-\4  i<10)"}, kSymbols);
  Region r = f.MakeRegion(2);
  int col = 2;
  ASSERT_TRUE(r.ConvertWideSymbol(col));
  EXPECT_EQ(col, 6);
  EXPECT_EQ(r.View(), " $\\bigcup_{i<10}^n ");
  col = 1;
  EXPECT_FALSE(r.ConvertWideSymbol(col));
  EXPECT_EQ(col, 1);
}

}  // namespace
}  // namespace glymora::testing
