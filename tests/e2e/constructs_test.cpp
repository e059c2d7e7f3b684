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
  std::vector<std::string> lines = {"\\1cw 3.16"};
  for (const std::string& binding : BindingLines()) lines.push_back(binding);
  for (const std::string& binding : kRootBindings) lines.push_back(binding);
  for (const char* line : {R"(\1A note\F#here.)",                                           //
                           R"(\+\6/\4 n \6\\)", R"(\6|\4 \6S\4b\6|)", R"(\-\6\\\4 i \6/)",  //
                           R"(\+\7 -)", R"(\8v\4x\1 is \2done)",                            //
                           R"(\+\5--)", R"(\4yz\1 and \1this)", R"(\-\1       ____)"}) {
    lines.push_back(line);
  }
  EXPECT_EQ(ConvertWithProgram(dir, TestFonts(symbols) + RootFonts(), lines),
            "A note\r\n\\footnote{3}\r\nhere. $\\left( \\sum_i^n b\\right) \\sqrt x$ is {\\it done "
            "$ \\overline{yz}$} and \\underline{this} <end>");
}

}  // namespace
}  // namespace glymora::testing
