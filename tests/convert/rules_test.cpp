// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Over- and underlines: a rule of at least two cells in a row above or below
// the base row, starting at the loop column.
// Fonts: 1 roman text, 4 mathematics, 5 rules ("-" single, "=" double).
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(Overlines, RuleAboveTheBaseRow) {
  const std::pair<Lines, std::string> cases[] = {
      {{R"(\+\5--)", R"(\4bc)"}, R"($ \overline{bc}$ <end>)"},
      // The body is trimmed to the one character, which stays apart from the command.
      {{R"(\+\5--)", R"(\4x =y)"}, R"($ \overline x=y$ <end>)"},
      // In running text the overline opens mathematics.
      {{R"(\+\1    \5==)", R"(\1see \4xy\1 too)"}, "see $ \\overline{xy}$ too <end>"},
      // A single rule cell is no overline.
      {{R"(\+\5-)", R"(\4x)"}, "$x$ <end>"},
      // The body reaches down to the bottom, scripts included.
      {{R"(\+\5--)", R"(\4b)", R"(\-\4 i)"}, R"($ \overline{b_i}$ <end>)"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines[1];
}

TEST(Overlines, TheLongestRuleAndOfTwoEquallyLongTheUpper) {
  // The shorter rule above the longer one belongs to neither body.
  EXPECT_EQ(ConvertLines({R"(\+\5---)", R"(\+\5-----)", R"(\4bcdef)"}),
            R"($ \overline{bcdef}$ <end>)");
  // The lower of two equal rules is part of the upper one's body.
  EXPECT_EQ(ConvertLines({R"(\+\5--)", R"(\+\5--)", R"(\4bc)"}),
            R"($ \overline{\overline{bc}}$ <end>)");
}

TEST(Underlines, RuleBelowTheBaseRow) {
  const std::pair<Lines, std::string> cases[] = {
      // In running text no mathematics is opened, and a row of underscores is a rule.
      {{R"(\1see this one)", R"(\-\1    ____)"}, R"(see \underline{this} one <end>)"},
      {{R"(\1this)", R"(\-\5--==)"}, R"(\underline{this} <end>)"},
      {{R"(\4b+xy)", R"(\-\5  --)"}, R"($b+\underline{xy}$ <end>)"},
      {{R"(\4x)", R"(\-\1_)"}, "$x$ <end>"},
      // Mathematics in a body in running text opens and closes inside it.
      {{R"(\+\1   2)", R"(\1a \4x )", R"(\-\1____)"}, R"(\underline{a $x^2$} <end>)"},
      {{R"(\1an \4x)", R"(\-\1____)"}, R"(\underline{an $x$} <end>)"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines[0];
}

TEST(Underlines, AnUnderlinedHeadingIsTextWithItsBlanks) {
  const std::pair<Lines, std::string> cases[] = {
      // Alone on its line the heading is no display: the rule is no mathematics.
      {{R"(\1  Main results.)", R"(\-  \5------------)"}, R"(\underline{Main results}. <end>)"},
      // Dashes of a text font under words are their underline.
      {{R"(\1Main results: text)", R"(\-\1-------------)"},
       R"(\underline{Main results:} text <end>)"},
      // Two dashes stay as typed.
      {{R"(\1ab)", R"(\-\1--)"}, "ab <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines[1];
}

TEST(Underlines, TheLongestRuleAndOfTwoEquallyLongTheUpper) {
  // The body reaches up to the top, so an exponent is part of it.
  EXPECT_EQ(ConvertLines({R"(\+\4    2)", R"(\4b+cd\1 )", R"(\-\5  ---)"}),
            R"($b+\underline{cd^2}$ <end>)");
  // A longer rule further down wins.
  EXPECT_EQ(ConvertLines({R"(\4b+cd)", R"(\-\5  -)", R"(\-\5  --)"}),
            R"($b+\underline{cd}$ <end>)");
  // The lower of two equal rules lies outside the upper one's body.
  EXPECT_EQ(ConvertLines({R"(\4b+cd)", R"(\-\5  --)", R"(\-\5  --)"}),
            R"($b+\underline{cd}$ <end>)");
}

// The Region's own text: the overline opens mathematics and trims the text
// before it; the underline leaves both alone.
TEST(Rules, ModeAndTrimmingInTheRegionsText) {
  BlockFixture above({R"(\+\5--)", R"(\4xy)"});
  Region over = above.MakeRegion(2);
  over.AddString("b  ");
  int col = 1;
  ASSERT_TRUE(over.ConvertOverline(col));
  EXPECT_EQ(col, 2);
  EXPECT_EQ(over.View(), "b  $ \\overline{xy}");
  Region inMath = above.MakeRegion(2);
  inMath.AddString("$b  ");
  inMath.InMath = true;
  col = 1;
  ASSERT_TRUE(inMath.ConvertOverline(col));
  EXPECT_EQ(inMath.View(), "$b \\overline{xy}");
  col = 2;  // a rule that does not start at col is not taken
  EXPECT_FALSE(inMath.ConvertOverline(col));
  EXPECT_EQ(col, 2);

  BlockFixture below({R"(\4xy)", R"(\-\5--)"});
  Region under = below.MakeRegion(1);
  under.AddString("b  ");
  col = 1;
  ASSERT_TRUE(under.ConvertUnderline(col));
  EXPECT_EQ(col, 2);
  // In running text the body's mathematics opens and closes inside it.
  EXPECT_EQ(under.View(), std::string("b  \\underline{$xy$") + kMoveBack + "}");
  EXPECT_FALSE(under.InMath);
}

}  // namespace
}  // namespace glymora::testing
