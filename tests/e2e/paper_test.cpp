// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A short paper converted by the real program: a centred title, paragraphs,
// a numbered list, inline mathematics and numbered displays referred to in
// the text.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

// Builds the configuration and the ChiWriter lines of one paper, runs the converter on them and
// compares the whole LaTeX text at once, so a change in any paragraph, display or list shows up as
// one failed comparison. The section names here must match the fonts that the paper's \U lines
// bind to the digits 1 to 4, since those digits select the fonts in its text.
std::string PaperFonts() {
  std::string ini = "[Preamble]\n\\documentclass{article}\n\\begin{document}\n";
  ini += "[SYSTEM]\n" + Identity("");
  ini += "[TEXT]\n" + Identity("comm = \\rm\n& = \\&\n% = \\%\n");
  ini += "[ITAL]\n" + Identity("comm = \\it\n");
  ini += "[BOLD]\n" + Identity("comm = \\bf\n");
  ini += "[MATH]\n" + Identity("math = 1\n");
  return ini;
}

// Blanks from after column `used` up to column 60, where equation numbers stand.
std::string ToNumberField(int used) { return std::string(static_cast<size_t>(59 - used), ' '); }

TEST(Conversion, AShortPaper) {
  ScratchDir dir;
  // Column positions carry meaning: each \+ line is tied to the line below it, and its 2s stand
  // one column after their bases. In the first display x, y and z are at columns 7, 12 and 17, the
  // 2s at 8, 13 and 18. Font switches take no column, so that line is 17 wide and
  // ToNumberField(17) adds 42 blanks, putting (1) at column 60.
  const std::vector<std::string> lines = {
      "\\1cw 3.16",
      "\\U1TEXT",
      "\\U2ITAL",
      "\\U3BOLD",
      "\\U4MATH",
      "\\1\\^\\3Right Triangles",
      "\\1\\^\\2A. N. Author",
      "\\1      Let a right triangle have legs \\4x\\1 and \\4y\\1 and hypote-",
      "\\1nuse \\4z\\1. Then",
      "\\+\\4       2    2    2",
      "\\4      x  + y  = z" + ToNumberField(17) + "\\1(1)",
      "\\1and the area \\4A\\1 of the triangle satisfies",
      "\\4      2A = xy" + ToNumberField(13) + "\\1(2)",
      "\\1      Three \\2proofs\\1 of (1) are well known:",
      "\\11. by similar triangles;",
      "\\12. by rearrangement, since by (2) the square of side \\4x + y\\1 holds",
      "\\1four copies of the triangle and a square of side \\4z\\1:",
      "\\+\\4             2          2",
      "\\4      (x + y)  = 2xy + z",
      "\\13. by the law of cosines.",
      "\\1      Both (1) and (2) hold in the plane only.",
  };
  // Numbered displays become labelled equations, and each (1) or (2) in the text a \ref to its
  // label; the display without a number becomes \[ \] and stays inside its list item. The hyphen
  // of "hypote-" goes as the word is joined.
  EXPECT_EQ(ConvertWithProgram(dir, PaperFonts(), lines),
            "\\documentclass{article}\r\n"
            "\\begin{document}\r\n"
            "\r\n"
            "\\centerline{\\bf Right Triangles}\r\n"
            "\r\n"
            "\\centerline{\\it A. N. Author}\r\n"
            "\r\n"
            "Let a right triangle have legs $x$ and $y$ and hypotenuse $z$. Then \r\n"
            "\\begin{equation} \\label{eqn1}\r\n"
            "x^2 + y^2 = z^2 \r\n"
            "\\end{equation}\r\n"
            "and the area $A$ of the triangle satisfies \r\n"
            "\\begin{equation} \\label{eqn2}\r\n"
            "2A = xy \r\n"
            "\\end{equation}\r\n"
            "\r\n"
            "Three {\\it proofs} of (\\ref{eqn1}) are well known: \r\n"
            "\\begin{enumerate}\r\n"
            "\\item\r\n"
            "by similar triangles; \r\n"
            "\\item\r\n"
            "by rearrangement, since by (\\ref{eqn2}) the square of side $x + y$ \r\n"
            "holds four copies of the triangle and a square of side $z$: \r\n"
            "\\[(x + y)^2 = 2xy + z^2 \r\n"
            "\\]\r\n"
            "\r\n"
            "\\item\r\n"
            "by the law of cosines. \r\n"
            "\\end{enumerate}\r\n"
            "\r\n"
            "Both (\\ref{eqn1}) and (\\ref{eqn2}) hold in the plane only. \r\n"
            "\\end{document}");
}

}  // namespace
}  // namespace glymora::testing
