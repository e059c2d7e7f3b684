// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Where the text of one line meets what comes after it: control words that
// a following letter would lengthen.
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

}  // namespace
}  // namespace glymora::testing
