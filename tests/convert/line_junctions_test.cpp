// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Where the text of one line meets what comes after it: half-lines of text
// that wait for the line that could take back or run on into their line's
// end, control words that a following letter would lengthen, and brackets
// still open when a formula ends.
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

TEST(LineJunctions, HalfLinesOfTextWaitForWhatCouldTakeBackTheirLineEnd) {
  const std::pair<Lines, std::string> cases[] = {
      // The next display line takes back the close of this one.
      {{"\\+\\1          cd", "\\4      x+y \\1ab", "\\4      u-v"},
       "\r\n\\[x+y ab \\\\\r\nu-v \r\n\\]\r\ncd <end>"},
      {{"\\+\\2          cd", "\\4      x=1 \\1ab", "\\+\\1          ef", "\\4      y=2 \\1gh",
        "\\4      z=3"},
       "\r\n\\[x=1 ab \\\\\r\ny=2 gh \\\\\r\nz=3 \r\n\\]\r\n{\\it cd} ef <end>"},
      // A line that does not continue the display comes after them.
      {{"\\+\\1          cd", "\\4      x+y \\1ab", "\\1more"},
       "\r\n\\[x+y ab \r\n\\]\r\ncd more <end>"},
      {{"\\+\\1          cd", "\\4      x+y \\1ab",
        "\\4      u-v" + std::string(51, ' ') + "\\1(7)"},
       "\r\n\\[x+y ab \r\n\\]\r\ncd \r\n\\begin{equation} \\label{eqn7}\r\nu-v \r\n"
       "\\end{equation}\r\n<end>"},
      // A hyphen joins the word to the next line's first: they follow it.
      {{"\\+\\1   cd", "\\1ab exam-", "\\1ple"}, "ab example cd <end>"},
      {{"\\+\\1   cd", "\\1ab exam-", "\\1ple \\4x\\1 more"}, "ab example cd $x$ more <end>"},
      {{"\\+\\1   cd", "\\1ab super-", "\\+\\1ef", "\\1cali-", "\\1fragile"},
       "ab supercalifragile cd ef <end>"},
      // A script over the blank after the word is the word's.
      {{"\\+\\1   cd", "\\1ab exam-", "\\+\\4   2", "\\1ple more"}, "ab example$^2$more cd <end>"},
      // Nothing follows the last line, or a table stands in between.
      {{"\\+\\1   cd", "\\1ab exam-"}, "ab exam cd <end>"},
      {{"\\+\\1   cd", "\\1ab exam-", "\\+\\7+--+", "\\+\\7|\\1a \\7|", "\\+\\7+--+",
        "\\+\\7|\\1b \\7|", "\\7+--+"},
       "ab exam cd "
       "\r\n\r\n\\noindent{\\setbox0\\hbox{\\begin{tabular}{|l|}"
       "\\hline\r\na\\\\\\hline\r\nb\\\\\\hline\r\n"
       "\\end{tabular}}\\ifdim\\wd0>\\linewidth\\ifdefined\\resizebox\\resizebox{\\linewidth}{!}{"
       "\\box0}\\fi\\fi\\box0}\r\n\r\n<end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(Convert(lines), tex) << lines[1];
}

TEST(LineJunctions, ADisplayGoesOnOnlyWhileItsCloseIsHeldBack) {
  // With no line held back, the close of the first line is written out
  // before the second could take it back.
  const Lines lines = {"\\+\\1          cd", "\\4      x+y \\1ab", "\\4      u-v"};
  EXPECT_EQ(ConvertLines(lines, "", "SeeLins = 0\n"),
            "\r\n\\[x+y ab \r\n\\]\r\ncd \r\n\\[u-v \r\n\\]\r\n<end>");
  EXPECT_EQ(ConvertLines(lines, "", "SeeLins = 1\n"),
            "\r\n\\[x+y ab \r\n\\\\\r\nu-v \r\n\\]\r\ncd <end>");
}

TEST(LineJunctions, ADisplayLineAfterATableOpensADisplayOfItsOwn) {
  // Taking back the close of the display before the table would take the
  // table's end instead.
  EXPECT_EQ(Convert({"\\4      x=1", "\\+\\7+--+", "\\+\\7|\\1a \\7|", "\\+\\7+--+",
                     "\\+\\7|\\1b \\7|", "\\7+--+", "\\4      y=2"}),
            "\r\n\\[x=1 "
            "\r\n\\]\r\n\r\n\\noindent{\\setbox0\\hbox{\\begin{tabular}{|l|}"
            "\\hline\r\na\\\\\\hline\r\nb\\\\\\hline\r\n"
            "\\end{tabular}}\\ifdim\\wd0>\\linewidth\\ifdefined\\resizebox\\resizebox{\\linewidth}{"
            "!}{\\box0}\\fi\\fi\\box0}\r\n\r\n"
            "\\[y=2 \r\n\\]\r\n<end>");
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
