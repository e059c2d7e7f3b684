// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Whole documents converted by the real program in JobMode 2.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

TEST(Conversion, ADocumentOfTextScriptsAndFractions) {
  ScratchDir dir;
  dir.Write("paper.ini",
            TestFonts() + "[Preamble]\r\n\\documentclass{article}\r\n\\begin{document}\r\n");
  // CR LF line ends and a closing Ctrl-Z, as ChiWriter writes them.
  std::string doc = "\\1cw 3.16\r\n" + Bindings();
  for (const char* line : {"\\1Let \\2f\\1 be given by", "\\+\\4      2   p",
                           "\\4f(x)=x\\1 + \\5---\\1, so...", "\\-\\4          r",
                           "\\1and \\2that's \\3all."}) {
    doc += std::string(line) + "\r\n";
  }
  dir.Write("paper.chi", doc + "\x1A");
  const RunResult run = RunGlymora(dir, {"paper.chi", "paper.ini"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, kMemoryReport);
  EXPECT_EQ(dir.Read("paper.TeX"),
            "\\documentclass{article}\r\n\\begin{document}\r\n"
            "Let {\\it f} be given by $f(x)=x^2$+ $\\frac pr$, so\\dots and {\\it "
            "that's \\bf all. }<end>");
}

}  // namespace
}  // namespace glymora::testing
