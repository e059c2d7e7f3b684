// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Roots: the radical sign 0xFB, a stem of "|" every second row for a tall
// root, a bar drawn in a drawing font, and an index above and left of the sign.
// Fonts: 1 roman text, 4 mathematics, 5 rules, 7 a drawing font for bars,
// 8 a mathematical font whose key v is the radical sign.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

using Lines = std::vector<std::string>;

std::string Convert(Lines lines) {
  lines.insert(lines.begin(), std::begin(kRootBindings), std::end(kRootBindings));
  return ConvertLines(lines, "", RootFonts());
}

TEST(Radicals, SquareRootsAndRootsWithAnIndex) {
  const std::pair<Lines, std::string> cases[] = {
      {{R"(\+\7 -)", R"(\8v\4x)"}, R"($ \sqrt x$ <end>)"},
      {{R"(\+\7 ---)", R"(\8v\4x+1)"}, R"($ \sqrt{x+1}$ <end>)"},
      // The blank before the sign belongs to the root's index columns, so it
      // writes no space of its own.
      {{R"(\+\1          \7-)", R"(\1the root \8v\4x)"}, R"(the root$ \sqrt x$ <end>)"},
      // The index stands above and left of the sign, from the loop column on.
      {{R"(\+\43\7 ---)", R"(\4 \8v\4x+1)"}, R"($ \root 3 \of{x+1}$ <end>)"},
      {{R"(\+\4nm\7 -)", R"(\4  \8v\4x)"}, R"($ \root{nm} \of x$ <end>)"},
      // The index may stand in the sign's own column.
      {{R"(\+\43\7-)", R"(\8v\4x)"}, R"($ \root 3 \of x$ <end>)"},
      // It stands on the two half-lines above the sign: what lies higher up
      // (here "p"; in a block of tied lines the roots of the lines above,
      // each of which would again take everything above it) is no index.
      {{R"(\+\4p)", R"(\+\4  q)", R"(\+\43\7-)", R"(\8v\4x)"}, R"($ \root 3 \of x^q$ <end>)"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(Convert(lines), tex) << lines[1];
}

TEST(Radicals, ATallRootWithAStem) {
  // The bar lies above the top of the stem, the radicand below the bar on
  // the Region's base row: here a fraction.
  EXPECT_EQ(Convert({R"(\+\7 ---)", R"(\+\8|)", R"(\+\4  b)", R"(\8v\5---)", R"(\-\4  c)"}),
            R"($ \sqrt{\frac bc}$ <end>)");
  // The index ends above the top of the stem, not above the sign.
  EXPECT_EQ(Convert({R"(\+\43\7 --)", R"(\+\4 \8|)", R"(\+\4  b)", R"(\4 \8v\5--)", R"(\-\4  c)"}),
            R"($ \root 3 \of{\frac bc}$ <end>)");
}

TEST(Radicals, ARootWithoutABar) {
  EXPECT_EQ(Convert({R"(\8v\4x)"}), R"($ \sqrt{}x$ <end>)");
  // Characters above the sign that are not of a drawing font are no bar.
  EXPECT_EQ(Convert({R"(\+\4 -)", R"(\8v\4x)"}), R"($ \sqrt{}x$ <end>)");
}

TEST(Radicals, TheLowestSignAndTheLongestBar) {
  // Of two signs in one column the lower counts; the upper one is part of its index.
  EXPECT_EQ(Convert({R"(\+\8v\7-)", R"(\8v\4x)"}), R"($ \root{\sqrt{}} \of x$ <end>)");
  // Of two bars the longer counts, of two equally long the upper.
  EXPECT_EQ(Convert({R"(\+\7 --)", R"(\+\7 ---)", R"(\8v\4xyz)"}), R"($ \sqrt{xyz}$ <end>)");
  EXPECT_EQ(Convert({R"(\+\7 --)", R"(\+\7  --)", R"(\8v\4xyz)"}), R"($ \sqrt{xy}z$ <end>)");
  // Like the index, the bar stands on the two half-lines above the sign's
  // top: a longer one higher up is another root's.
  EXPECT_EQ(Convert({R"(\+\7 ---)", R"(\+\4)", R"(\+\7 -)", R"(\8v\4xyz)"}),
            R"($ \sqrt xyz$ <end>)");
  EXPECT_EQ(Convert({R"(\+\7 ---)", R"(\+\4)", R"(\+\4)", R"(\8v\4xyz)"}),
            R"($ \sqrt{}xyz$ <end>)");
}

TEST(Radicals, ARootInsideAFraction) {
  EXPECT_EQ(Convert({R"(\+\7  -)", R"(\+\42\8v\4x)", R"(\5---)", R"(\-\4 c)"}),
            R"($\frac{2 \sqrt x}c$ <end>)");
}

}  // namespace
}  // namespace glymora::testing
