// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The two-dimensional constructs in a whole document converted by the real
// program: a footnote, a sum inside tall brackets, a root, an overline and an
// underline, over blocks through which the mathematics runs on.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

TEST(Conversion, ADocumentOfTwoDimensionalConstructs) {
  ScratchDir dir;
  const std::string symbols = "brac = /|\\ (\nbrac = \\|/ )\nsign = S \\sum\n";
  dir.Write("paper.ini", TestFonts(symbols) + RootFonts());
  std::string doc = "\\1cw 3.16\r\n" + Bindings();
  for (const std::string& binding : kRootBindings) doc += binding + "\r\n";
  for (const char* line : {R"(\1A note\F#here.)",                                           //
                           R"(\+\6/\4 n \6\\)", R"(\6|\4 \6S\4b\6|)", R"(\-\6\\\4 i \6/)",  //
                           R"(\+\7 -)", R"(\8v\4x\1 is \2done)",                            //
                           R"(\+\5--)", R"(\4yz\1 and \1this)", R"(\-\1       ____)"}) {
    doc += std::string(line) + "\r\n";
  }
  dir.Write("paper.chi", doc + "\x1A");
  const RunResult run = RunGlymora(dir, {"paper.chi", "paper.ini"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, kMemoryReport);
  EXPECT_EQ(dir.Read("paper.TeX"),
            "A note\r\n\\footnote{3}\r\nhere. $\\left( \\sum_i^n b\\right) \\sqrt x$ is {\\it done "
            "$ \\overline{yz}$} and \\underline{this} <end>");
}

}  // namespace
}  // namespace glymora::testing
