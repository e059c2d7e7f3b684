// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Sub- and superscripts on the half-lines.
// Fonts: 1 roman text, 4 mathematics, 5 rules ("-" single, "=" double).
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(Scripts, RaisedAndLoweredHalfLines) {
  const std::pair<Lines, std::string> cases[] = {
      {{"\\+\\4 2", "\\4x"}, "$x^2$ <end>"},
      // In running text the script of the blank after a letter stands at the
      // letter: no blank, so no line break, between them.
      {{"\\+\\1 2", "\\1x"}, "x$^2$ <end>"},
      {{"\\1x ,x ,", "\\-\\1 1  2"}, "x$_1$,x$_2$, <end>"},
      // After a blank, or a letter of a mathematical font, the blank stays.
      {{"\\+\\1  2", "\\1x"}, "x $^2$ <end>"},
      {{"\\+\\4 2", "\\4x", "\\-\\4 i"}, "$x^2_i$ <end>"},
      {{"\\+\\4 2n", "\\4x\\1  is", "\\-\\4 ij"}, "$x^{2n}_{ij}$ is <end>"},
      // A prime alone is an exponent of its own: as an index it is braced.
      {{"\\4f", "\\-\\4 '"}, "$f_{'}$ <end>"},
      // Punctuation as a script stays inside the mathematics with its mark.
      {{"\\+\\4 ,", "\\4x \\1y"}, "$x^,$y <end>"},
      {{"\\4x \\1y", "\\-\\4 ."}, "$x_.$y <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.front();
}

TEST(Scripts, AScriptWithNothingToAttachToGetsAnEmptyBase) {
  // The second block begins with an index under a blank while mathematics is
  // open: on its own it would be a second index of the first block's base.
  EXPECT_EQ(ConvertLines({"\\4x", "\\-\\4 i", "", "\\-\\4j"}), "$x_i {}_j$ <end>");
}

TEST(Scripts, HalfLinesOfTextUnderTheTextFollowTheirLine) {
  const std::pair<Lines, std::string> cases[] = {
      {{"\\1one six", "\\-\\1thr  four"}, "one six thr four <end>"},
      {{"\\+\\2it is", "\\1one six"}, "one six {\\it it is} <end>"},
      // Under blanks only, or in a mathematical font, they stay scripts.
      {{"\\1one  six", "\\-\\1    i"}, "one $_i$ six <end>"},
      {{"\\4x", "\\-\\4i"}, "$x$ <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.back();
}

TEST(Scripts, PrimesFollowTheirBase) {
  EXPECT_EQ(ConvertLines({"\\+\\4 '", "\\4f"}), "$f'$ <end>");
  EXPECT_EQ(ConvertLines({"\\+\\4 ''", "\\4f\\1   = g"}), "$f''$ = g <end>");
  // Typed on the line, primes join their base and each other; after an
  // exponent they would be a second one of the same base.
  EXPECT_EQ(ConvertLines({"\\4f' '"}), "$f''$ <end>");
  EXPECT_EQ(ConvertLines({"\\+\\4 2", "\\4x '"}), "$x^2{}'$ <end>");
  EXPECT_EQ(ConvertLines({"\\+\\4 2", "\\4x", "\\4'"}), "$x^2 {}'$ <end>");
}

TEST(Scripts, AWiderSpanIsFollowedByASpace) {
  // One column of script: no space; two: a space before what follows.
  EXPECT_EQ(ConvertLines({"\\+\\4 2", "\\4x\\1 y"}), "$x^2$y <end>");
  EXPECT_EQ(ConvertLines({"\\+\\4 22", "\\4x\\1  y"}), "$x^{22}$ y <end>");
}

}  // namespace
}  // namespace glymora::testing
