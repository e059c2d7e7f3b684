// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Where the text of one line meets what comes after it: control words that
// a following letter would lengthen, and brackets still open when a formula
// ends.
// Fonts: 1 roman text, 2 italic, 4 mathematics, 6 the symbols below, 7 a
// drawing font of box characters.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kSymbols = R"(brac = (( (
brac = )) )
acce = v \check
acce = u \breve
)";

std::string Convert(const Lines& lines) {
  Lines bound = {"\\U7GRID"};
  bound.insert(bound.end(), lines.begin(), lines.end());
  return ConvertLines(bound, kSymbols, kGridFont + "Tables = yes\n");
}

TEST(LineJunctions, ALetterNeverLengthensAControlWord) {
  const std::pair<Lines, std::string> cases[] = {
      // An accent of text that is a control word, over a letter.
      {{"\\+\\6v", "\\1a note"}, "\\v a note <end>"},
      {{"\\+\\1 \\6u", "\\1gap"}, "g\\u ap <end>"},
      // A control symbol needs no blank; in mathematics one always follows.
      {{"\\+\\4^", "\\1a"}, "\\^a <end>"},
      {{"\\+\\6v", "\\4x"}, "$\\check x$ <end>"},
      // The word joined over the line end follows a control word.
      {{"\\1and so on...-", "\\1but"}, "and so on\\dots but <end>"},
      {{"\\1so on...\\4-", "\\1but"}, "so on\\dots but <end>"},
      {{"\\1and so on...-", "\\1, but"}, "and so on\\dots, but <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(Convert(lines), tex) << lines.back();
}

TEST(LineJunctions, BracketsStillOpenCloseWithTheirFormula) {
  const std::string number = std::string(50, ' ') + "\\1(3)";
  const std::pair<Lines, std::string> cases[] = {
      {{"\\+\\6      (", "\\6      (\\4x+y"}, "\r\n\\[\\left( x+y \\right.\r\n\\]\r\n<end>"},
      {{"\\+\\6      (", "\\6      (\\4x+y" + number},
       "\r\n\\begin{equation} \\label{eqn3}\r\n\\left( x+y \\right.\r\n\\end{equation}\r\n<end>"},
      // Each line of a display pairs its own brackets.
      {{"\\+\\6      (", "\\6      (\\4x+y", "\\+\\6      (  )", "\\6      (\\4u \\6)"},
       "\r\n\\[\\left( x+y \\right.\\\\\r\n\\left( u \\right) \r\n\\]\r\n<end>"},
      // Inline mathematics closed the bracket it opened; the display pairs anew.
      {{"\\+\\6(", "\\6(\\4x\\1 is", "\\+\\6      (  )", "\\6      (\\4u \\6)"},
       "$\\left( x\\right.$ is \r\n\\[\\left( u \\right) \r\n\\]\r\n<end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(Convert(lines), tex) << lines[1];
}

}  // namespace
}  // namespace glymora::testing
