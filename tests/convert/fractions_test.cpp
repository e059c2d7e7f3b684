// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Built-up fractions: a rule with a numerator above and a denominator below.
// Fonts: 1 roman text, 4 mathematics, 5 rules ("-" single, "=" double).
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(Fractions, RuleOnTheBaseRow) {
  const std::pair<Lines, std::string> cases[] = {
      {{"\\+\\4p", "\\5---", "\\-\\4r"}, "$\\frac pr$ <end>"},
      // A rule mixing single and double lines is one bar.
      {{"\\+\\4p+r", "\\5==-", "\\-\\4c"}, "$\\frac{p+r}c$ <end>"},
      {{"\\+\\4 ", "\\5---", "\\-\\4xy"}, "$\\frac{}{xy}$ <end>"},
      {{"\\+\\4xy", "\\5--", "\\-\\4 "}, "$\\frac{xy}{}$ <end>"},
      {{"\\+\\1    \\4p", "\\1see \\5-\\1 then", "\\-\\1    \\4r"}, "see $\\frac pr$ then <end>"},
      // A rule on the top or the bottom row makes no fraction and writes nothing.
      {{"\\5---\\1 x"}, "x <end>"},
      {{"\\5---", "\\-\\4b"}, "<end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.front();
}

TEST(Fractions, AFractionInsideAFraction) {
  EXPECT_EQ(ConvertLines({"\\+\\4  p", "\\+\\4 \\5---", "\\+\\4  r", "\\5-----", "\\-\\4  c"}),
            "$\\frac{\\frac pr}c$ <end>");
}

}  // namespace
}  // namespace glymora::testing
