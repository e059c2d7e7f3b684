// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Plain text and inline mathematics, converted through the whole pipeline.
// Fonts: 1 roman text, 2 italic, 3 bold, 4 mathematics, 5 rules.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

TEST(PlainText, FontChangesOpenAndCloseGroups) {
  EXPECT_EQ(ConvertLines({"plain \\2italic \\3bold\\2 it\\1 back \\2end"}),
            "plain {\\it italic \\bf bold \\it it} back {\\it end }<end>");
}

TEST(PlainText, FontCommandsAreWrittenInRunningTextOnly) {
  EXPECT_EQ(ConvertLines({"\\4x\\2y\\4z\\2 w"}), "$x${\\it y$z$ w }<end>");
  EXPECT_EQ(ConvertLines({"\\2a\\4x\\3 b"}), "{\\it a$x$ \\bf b }<end>");
}

TEST(PlainText, MathematicsOpensAndClosesAroundMathCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      // Punctuation and a space that ended the formula move out behind the dollar.
      {"\\4x, \\1y", "$x$, y <end>"},
      {"\\4x\\1, y", "$x$, y <end>"},
      {"\\4a+b\\1 and", "$\\alpha+b$ and <end>"},
      // Replacement texts in dollars are mathematics, in at signs the current mode.
      {"\\1q w", "$\\theta \\omega$ <end>"},
      {"\\1w q", "\\omega $\\theta$ <end>"},
      // Mathematics still open at the end of the document is closed.
      {"\\1see \\4x", "see $x$ <end>"},
  };
  for (const auto& [line, tex] : cases) EXPECT_EQ(ConvertLines({line}), tex) << line;
}

TEST(PlainText, InlineMathematicsRunsOnIntoTheNextBlock) {
  EXPECT_EQ(ConvertLines({"\\4x", "\\4y\\1 z"}), "$x y$ z <end>");
}

TEST(PlainText, WhatCouldBreakTheLaTeXIsKeptApart) {
  const std::pair<std::string, std::string> cases[] = {
      // Keys without a LaTeX text print as the characters they are.
      {"\\1a#b%c_d{e}", "a\\#b\\%c\\_d\\{e\\} <end>"},
      {"\\1x^y~z", "x\\mbox{\\textasciicircum}y\\mbox{\\textasciitilde}z <end>"},
      // Russian babel's double quote would take the next character, or a brace, as its argument.
      {"\\1a\"", "a\\mbox{\\textquotedbl} <end>"},
      // A letter after a control word does not lengthen it.
      {"\\4ab", "$\\alpha b$ <end>"},
      {"\\4a1", "$\\alpha1$ <end>"},
      // Nor does a run of letters or digits after it.
      {"\\4abcd", "$\\alpha bcd$ <end>"},
      {"\\4a1bc", "$\\alpha1bc$ <end>"},
  };
  for (const auto& [line, tex] : cases) EXPECT_EQ(ConvertLines({line}), tex) << line;
}

TEST(PlainText, ATypedDollarNeitherOpensNorClosesMathematics) {
  const std::pair<std::string, std::string> cases[] = {
      {"\\4x$\\1y", "$x\\$$y <end>"},
      {"\\4$\\1y", "$\\$$y <end>"},
      // A hyphen after it at the line end is no lone hyphen that opened mathematics.
      {"\\4$-", "$\\$-$ <end>"},
  };
  for (const auto& [line, tex] : cases) EXPECT_EQ(ConvertLines({line}), tex) << line;
}

TEST(PlainText, CharactersThatWriteNothingOpenNoMathematics) {
  // Font 7 is a mathematical drawing font: its characters draw and write nothing.
  // A dollar opened for one closes on nothing, and "$$" reads as a display.
  const std::string drawing = "[DMATH]\n" + Identity("math = 1\ndraw = 1\n");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"\\U7DMATH", "\\1a\\7b"}, "a <end>"},
      {{"\\U7DMATH", "\\7b", "\\1c"}, "c <end>"},
      {{"\\U7DMATH", "\\4x\\7b", "\\4y"}, "$x y$ <end>"},
  };
  for (const auto& [lines, tex] : cases)
    EXPECT_EQ(ConvertLines(lines, "", drawing), tex) << lines[1];
}

TEST(PlainText, PunctuationAndDots) {
  const std::pair<std::string, std::string> cases[] = {
      {"\\1hold... and.. so....", "hold\\dots and.. so\\dots. <end>"},
      {"\\1a , b", "a, b <end>"},
      {"\\1a - b", "a --- b <end>"},
      {"\\1a\\[b", "a \\qquad b <end>"},
      {"\\1a\tb", "ab <end>"},  // a key off the keyboard is no character
  };
  for (const auto& [line, tex] : cases) EXPECT_EQ(ConvertLines({line}), tex) << line;
}

TEST(PlainText, PunctuationThatIsAnArgumentStaysInTheMathematics) {
  // Moved out behind the dollar, it would leave its command without an argument.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"\\+\\4p", "\\5---\\1 x", "\\-\\4?"}, "$\\frac p?$ x <end>"},
      {{"\\+\\5--", "\\4?\\1 x"}, "$ \\overline ?$x <end>"},
      {{"\\+\\4^", "\\4?\\1 x"}, "$\\hat ?$ x <end>"},
      // Punctuation that ends the formula still moves out.
      {{"\\+\\4p", "\\5---\\4?\\1 x", "\\-\\4r"}, "$\\frac pr$? x <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines[1];
}

TEST(PlainText, HyphenatedWordsJoinAcrossLines) {
  EXPECT_EQ(ConvertLines({"\\1hyph-", "\\1enation, a -", "\\1dash"}),
            "hyphenation, a - dash <end>");
}

TEST(PlainText, AccentsDrawnAboveACharacter) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"\\+\\4^", "\\4x"}, "$\\hat x$ <end>"},
      {{"\\+\\4^", "\\1e"}, "\\^e <end>"},
      {{"\\+\\4^ ~", "\\1& &"}, "\\^{\\&} {\\&} <end>"},
      {{"\\+\\4~", "\\4a"}, "$\\vec{\\alpha}$ <end>"},
      {{"\\+\\1^", "\\1e"}, "e <end>"},  // the accent must be in its listed font
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.front();
}

TEST(PlainText, ABlankBetweenWordsLeavesWhatFollowsItToItsRecogniser) {
  // Blank base-row cells are written quickly where nothing above, below or
  // after them starts a construct; each case has something that does.
  const std::string symbols = "brac = (( (\nsign = S \\sum\nwide = UU \\bigcup\n";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"\\1a \\6S\\1b"}, "a $\\sum$ b <end>"},
      {{"\\1a - \\6S\\1b"}, "a - $\\sum$ b <end>"},  // no dash, no tab's space before it
      {{"\\1a\\[\\6S\\1b"}, "a $\\sum$ b <end>"},
      {{"\\1a \\6(\\1b"}, "a $($b <end>"},
      {{"\\1a \\6UU\\1 b"}, "a $\\bigcup$ b <end>"},
      {{"\\1a  b"}, "a b <end>"},
      {{"\\+\\1 ", "\\1a  b c", "\\-\\1 "}, "a b c <end>"},
      {{"\\1a bc", "\\-\\5 ---"}, "a\\underline{bc} <end>"},
      {{"\\+\\5 ---", "\\1a bc"}, "a$ \\overline{bc}$ <end>"},
      {{"\\+\\4 2", "\\4a b"}, "$\\alpha^2b$ <end>"},
      {{"\\+\\6 (", "\\4a  b", "\\-\\6 ("}, "$\\alpha\\left( b \\right.$<end>"},
      // The same on lines with half-lines, where words and the blanks between
      // them are read in runs.
      {{"\\+\\1 ", "\\1ab cd \\6S\\1ef", "\\-\\1 "}, "ab cd $\\sum$ ef <end>"},
      {{"\\+\\1 ", "\\1ab cd - \\6S\\1ef", "\\-\\1 "}, "ab cd - $\\sum$ ef <end>"},
      {{"\\+\\1 ", "\\1ab cd  \\6(\\1ef", "\\-\\1 "}, "ab cd $($ef <end>"},
      {{"\\+\\1 ", "\\1ab \\6UU\\1 ef", "\\-\\1 "}, "ab $\\bigcup$ ef <end>"},
      {{"\\+\\1 ", "\\1ab cd \\2ef \\4gh \\1ij", "\\-\\1 "}, "ab cd {\\it ef $gh$} ij <end>"},
      {{"\\+\\1     2", "\\1ab cd ef", "\\-\\1 "}, "ab cd$^2$ef <end>"},
      {{"\\+\\1 ", "\\1ab cd ef", "\\-\\1      x"}, "ab cd ef x <end>"},
      {{"\\+\\1 ", "\\1ab\\[cd", "\\-\\1 "}, "ab \\qquad cd <end>"},
  };
  for (const auto& [lines, tex] : cases) {
    EXPECT_EQ(ConvertLines(lines, symbols), tex) << lines[lines.size() / 2];
  }
}

TEST(PlainText, ABlockWithoutAFullLineWritesNothing) {
  EXPECT_EQ(ConvertLines({"\\+\\1ab"}), "<end>");
}

}  // namespace
}  // namespace glymora::testing
