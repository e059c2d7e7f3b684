// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Numbers in parentheses in the text refer to numbered displays.
// Fonts: 1 roman text, 4 mathematics, 6 symbols.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

TEST(EquationReferences, ParenthesisedNumbersBecomeReferences) {
  const std::pair<std::string, std::string> cases[] = {
      {"\\1see (12)", "see (\\ref{eqn12}) <end>"},
      {"\\1by (1.2).", "by (\\ref{eqn1.2}). <end>"},
      {"\\1by ( 3 )", "by (\\ref{eqn3}) <end>"},
      {"\\1by ()", "by (\\ref{eqn}) <end>"},
      {"\\1(4) and (5)", "(\\ref{eqn4}) and (\\ref{eqn5}) <end>"},
      // Anything but digits, full stops and blanks inside is no number.
      {"\\1see (x) and (1a) or 2)", "see (x) and (1a) or 2) <end>"},
      {"\\1) first", ") first <end>"},
      // In mathematics too.
      {"\\4f(1)", "$f (\\ref{eqn1})$ <end>"},
  };
  for (const auto& [line, tex] : cases) EXPECT_EQ(ConvertLines({line}), tex) << line;
}

TEST(EquationReferences, OnlyAOneCharacterParenthesis) {
  // A replacement text in dollars is one character once unwrapped; a longer one is not.
  EXPECT_EQ(ConvertLines({"\\4x(7\\6)"}, ") = $)$\n"), "$x (\\ref{eqn7})$ <end>");
  EXPECT_EQ(ConvertLines({"\\4x(7\\6)"}, ") = ))\n"), "$x(7))$ <end>");
}

TEST(EquationReferences, AParenthesisOfTheLineBeforeIsOutOfReach) {
  // The parenthesis of the line before is out of reach.
  EXPECT_EQ(ConvertLines({"\\1see (", "\\112)"}), "see ( 12) <end>");
}

}  // namespace
}  // namespace glymora::testing
