// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Documents whose lines meet where one line's end is taken back or runs on
// into the next, converted by the real program and compiled by pdflatex.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"
#include "e2e/pdflatex.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

// Fonts 1 roman, 2 italic, 3 mathematics with a tall parenthesis and two
// accents, 4 a drawing font of box characters; and a preamble.
const std::string kConfiguration =
    "Tables = yes\n[SYSTEM]\n" + Identity("") + "[ROMAN]\n" + Identity("comm = \\rm\n") +
    "[ITALIC]\n" + Identity("comm = \\it\n") + "[MATH]\n" +
    Identity("math = 1\nbrac = (( (\nbrac = )) )\nacce = v \\check\nacce = u \\breve\n") +
    kGridFont + "[Preamble]\n\\documentclass{article}\n\\begin{document}\n";

const std::string kBindings[] = {"\\U1ROMAN", "\\U2ITALIC", "\\U3MATH", "\\U4GRID"};

TEST(LineJunctionsCompile, TextSurvivesWhereLinesMeet) {
  ASSERT_TRUE(HavePdfLatex()) << "pdflatex is not installed (scripts/setup installs it)";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      // A half-line of text over a display line that the next line continues.
      {{"\\+\\2          cd", "\\3      x+y \\1ab", "\\3      u-v"},
       "\r\n\\[x+y ab \\\\\r\nu-v \r\n\\]\r\n{\\it cd} "},
      // A half-line of text over a word joined over the line end.
      {{"\\+\\1   cd", "\\1ab exam-", "\\1ple"}, "ab example cd "},
      // Accents of text that are control words.
      {{"\\+\\3v   u", "\\1a word"}, "\\v a wo\\u rd "},
      // A word joined over the line end after a control word.
      {{"\\1and so on...-", "\\1but"}, "and so on\\dots but "},
      // A display that ends with a tall bracket still open.
      {{"\\+\\3      (", "\\3      (x+y"}, "\r\n\\[\\left( x+y \\right.\r\n\\]\r\n"},
      // A display line after a table.
      {{"\\3      x=1", "\\+\\4+--+", "\\+\\4|\\1a \\4|", "\\+\\4+--+", "\\+\\4|\\1b \\4|",
        "\\4+--+", "\\3      y=2"},
       "\r\n\\[x=1 "
       "\r\n\\]\r\n\r\n\\noindent{\\setbox0\\hbox{\\begin{tabular}{|l|}"
       "\\hline\r\na\\\\\\hline\r\nb\\\\\\hline\r\n"
       "\\end{tabular}}\\ifdim\\wd0>\\linewidth\\ifdefined\\resizebox\\resizebox{%\r\n\\linewidth}{"
       "!}{\\box0}\\fi\\fi\\box0}\r\n\r\n"
       "\\[y=2 \r\n\\]\r\n"},
  };
  for (const auto& [lines, body] : cases) {
    ScratchDir dir;
    std::vector<std::string> document(std::begin(kBindings), std::end(kBindings));
    document.insert(document.end(), lines.begin(), lines.end());
    EXPECT_EQ(ConvertWithProgram(dir, kConfiguration, document),
              "\\documentclass{article}\r\n\\begin{document}\r\n" + body + "\r\n\\end{document}")
        << lines.back();
    std::string error;
    EXPECT_EQ(CompileTwice(dir, "paper.TeX", error), 0) << lines.back() << error;
  }
}

}  // namespace
}  // namespace glymora::testing
