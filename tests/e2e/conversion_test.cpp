// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Whole documents converted by the real program in JobMode 2.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

// Joins font bindings and typed lines into one document, has ConvertWithProgram convert it and
// compares the whole LaTeX output.
TEST(Conversion, ADocumentOfTextScriptsAndFractions) {
  ScratchDir dir;
  std::vector<std::string> lines = {"\\1cw 3.16"};
  for (const std::string& binding : BindingLines()) lines.push_back(binding);
  // Columns count without the font codes: f(x)=x fills 0 to 5, so the 2 at 6 is its exponent; the
  // rule fills 9 to 11, so p and r at 10 become \frac pr.
  for (const char* line :
       {"\\1Let \\2f\\1 be given by", "\\+\\4      2   p", "\\4f(x)=x\\1 + \\5---\\1, so...",
        "\\-\\4          r", "\\1and \\2that's \\3all."}) {
    lines.push_back(line);
  }
  const std::string configuration =
      TestFonts() + "[Preamble]\r\n\\documentclass{article}\r\n\\begin{document}\r\n";
  EXPECT_EQ(ConvertWithProgram(dir, configuration, lines),
            "\\documentclass{article}\r\n\\begin{document}\r\n"
            "Let {\\it f} be given by $f(x)=x^2$+ $\\frac pr$, so\\dots and {\\it "
            "that's \\bf all. }<end>");
}

}  // namespace
}  // namespace glymora::testing
