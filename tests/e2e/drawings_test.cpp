// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Tables, flowcharts and record layouts drawn with the line fonts of the
// shipped configuration, converted by the real program with nobody to
// answer the table question, compiled, and read back from the PDF.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "core/cp866.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;

// Font 1 text, 8 the line font (u i o / m , . corners, p vertical, - and =
// rules, A S D a double rule's junctions, < down arrow, L right arrow), 0
// the drawing font of record layouts (- and _ rules, ? vertical, 3 corner).
const std::string kBindings = "\\U1STANDARD\r\n\\U8LINEDRAW\r\n\\U0MATHII\r\n";

struct Converted {
  std::string latex;
  std::map<std::string, std::pair<double, double>> words;  // the left and the middle of each
};

// Converts the lines, compiles the output twice and reads where each word
// of the PDF stands.
Converted ConvertAndCompile(const std::vector<std::string>& lines) {
  ScratchDir dir;
  std::string document = kBindings;
  for (const std::string& line : lines) document += line + "\r\n";
  dir.Write("drawn.chi", document + "\x1A");
  fs::copy_file(fs::path(GLYMORA_SOURCE_DIR) / "samples" / "Glymora.ini", dir / "Glymora.ini");
  const RunResult run = RunGlymora(dir, {"-q", "drawn.chi"}, kNullInput);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Without the breaks of long lines that end in "%".
  const std::string latex = std::regex_replace(dir.Read("drawn.TeX"), std::regex("%\r\n"), "");
  Converted result{Cp866ToUtf8(latex), {}};
  EXPECT_EQ(std::system("command -v pdflatex >/dev/null && command -v pdftotext >/dev/null"), 0)
      << "pdflatex and pdftotext are needed (scripts/setup installs them)";
  const std::string cache = (fs::path(GLYMORA_BUILD_DIR) / "texmf-var").string();
  const std::string compile = "cd '" + dir.Path().string() + "' && TEXMFVAR='" + cache +
                              "' pdflatex -interaction=nonstopmode -halt-on-error drawn.TeX "
                              ">/dev/null 2>&1";
  EXPECT_EQ(std::system((compile + " && " + compile).c_str()), 0) << dir.Read("drawn.log");
  const std::string words = "cd '" + dir.Path().string() +
                            "' && pdftotext -bbox -enc UTF-8 drawn.pdf words.html 2>/dev/null";
  if (std::system(words.c_str()) != 0) return result;
  const std::string html = dir.Read("words.html");
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it) {
    result.words[(*it)[4]] = {std::stod((*it)[1]), (std::stod((*it)[2]) + std::stod((*it)[3])) / 2};
  }
  return result;
}

double X(const Converted& c, const std::string& w) { return c.words.at(w).first; }
double Y(const Converted& c, const std::string& w) { return c.words.at(w).second; }

TEST(DrawnBlocks, ATableWithSingleAndDoubleRules) {
  const Converted c = ConvertAndCompile({
      "\\+\\8u-----i-----o",
      "\\+\\8p\\1 one \\8p\\1 two \\8p",
      "\\+\\8A=====S=====D",
      "\\+\\8p\\1 3   \\8p\\1 4   \\8p",
      "\\8m-----,-----.",
  });
  EXPECT_NE(c.latex.find("\\begin{tabular}{|l|l|}\\hline\r\n"
                         "one & two\\\\\\hline\\hline\r\n"
                         "3 & 4 \\\\\\hline\r\n\\end{tabular}"),
            std::string::npos)
      << c.latex;
  ASSERT_TRUE(c.words.contains("one") && c.words.contains("4")) << c.latex;
  EXPECT_LT(X(c, "one"), X(c, "two"));
  EXPECT_LT(Y(c, "one"), Y(c, "4"));
}

TEST(DrawnBlocks, ACaptionUnderATableIsNoCellOfIt) {
  const Converted c = ConvertAndCompile({
      "\\+\\8u----i---o",
      "\\+\\8p\\1name\\8p\\1 no\\8p",
      "\\+\\8m----,---.",
      "\\-\\1Table 1. Names",
  });
  const size_t end = c.latex.find("\\end{tabular}");
  EXPECT_NE(c.latex.find("\\begin{tabular}{|l|l|}\\hline\r\nname & no\\\\\\hline\r\n"),
            std::string::npos)
      << c.latex;
  EXPECT_GT(c.latex.find("Table 1. Names"), end) << c.latex;
  ASSERT_TRUE(c.words.contains("name") && c.words.contains("Names")) << c.latex;
  EXPECT_GT(Y(c, "Names"), Y(c, "name"));  // under the table, on a line of its own
}

TEST(DrawnBlocks, AFlowchartWithBoxesArrowsAndADiamond) {
  // A box, an arrow down to a diamond with "no" leading right, an arrow down
  // to a second box. A backslash is typed twice.
  const Converted c = ConvertAndCompile({
      "\\+\\8   u-----o",
      "\\+\\8   p\\1start\\8p",
      "\\+\\8   m--i--.",
      "\\+\\8      <",
      "\\+\\1     / \\\\",
      "\\+",
      "\\+\\1    /   \\\\\\8-L\\1 no",
      "\\+\\1      \\1ok",
      "\\+\\1    \\\\   /",
      "\\+",
      "\\+\\1     \\\\ /",
      "\\+\\8      <",
      "\\+\\8   u-----o",
      "\\+\\8   p\\1 end \\8p",
      "\\8   m-----.",
  });
  EXPECT_NE(c.latex.find("\\begin{picture}(14,15)"), std::string::npos) << c.latex;
  // Labels at their columns (a column is a unit), rows counted up from the last.
  EXPECT_NE(c.latex.find("\\put(4,13.5){\\makebox(0,0)[l]{start}}"), std::string::npos);
  EXPECT_NE(c.latex.find("\\put(12,8.5){\\makebox(0,0)[l]{no}}"), std::string::npos);
  EXPECT_NE(c.latex.find("\\put(6,7.5){\\makebox(0,0)[l]{ok}}"), std::string::npos);
  // The boxes' sides, the arrows down and right, the diamond's four sides
  // in eight slashes.
  EXPECT_NE(c.latex.find("\\put(3.5,12.5){\\line(0,1){2}}"), std::string::npos) << c.latex;
  EXPECT_NE(c.latex.find("\\put(6.5,12){\\vector(0,-1){1}}"), std::string::npos) << c.latex;
  EXPECT_NE(c.latex.find("\\vector(1,0)"), std::string::npos) << c.latex;
  size_t diagonals = 0;
  for (size_t at = c.latex.find("\\qbezier"); at != std::string::npos;
       at = c.latex.find("\\qbezier", at + 1)) {
    ++diagonals;
  }
  EXPECT_EQ(diagonals, 8u);
  ASSERT_TRUE(c.words.contains("start") && c.words.contains("no") && c.words.contains("end"));
  EXPECT_LT(Y(c, "start"), Y(c, "ok"));
  EXPECT_LT(Y(c, "ok"), Y(c, "end"));
  EXPECT_LT(X(c, "ok"), X(c, "no"));
  EXPECT_LT(X(c, "start"), X(c, "end"));
}

TEST(DrawnBlocks, ARecordLayoutKeepsEveryLabelBesideItsBox) {
  // Two fields in a box drawn with the record font's rules, and under them
  // leaders down to the names of the fields.
  const Converted c = ConvertAndCompile({
      "\\-\\0-----------------",
      "\\-\\0?\\1 HEAD  \\0?\\1 BODY   \\0?",
      "\\-\\0_________________",
      "\\-\\0 ?       ?",
      "\\-\\0 ?       3\\1body part",
      "\\-\\0 ?",
      "\\-\\0 3\\1head field",
  });
  EXPECT_NE(c.latex.find("\\begin{picture}"), std::string::npos) << c.latex;
  EXPECT_NE(c.latex.find("\\put(2,5.5){\\makebox(0,0)[l]{HEAD}}"), std::string::npos) << c.latex;
  EXPECT_NE(c.latex.find("\\put(10,2.5){\\makebox(0,0)[l]{body part}}"), std::string::npos);
  EXPECT_NE(c.latex.find("\\put(2,0.5){\\makebox(0,0)[l]{head field}}"), std::string::npos);
  // The leader of "head field" runs unbroken from the box's bottom rule to its corner.
  EXPECT_NE(c.latex.find("\\put(1.5,0.5){\\line(0,1){4}}"), std::string::npos) << c.latex;
  for (const char* w : {"HEAD", "BODY", "body", "part", "head", "field"}) {
    EXPECT_TRUE(c.words.contains(w)) << w;
  }
  if (c.words.contains("HEAD") && c.words.contains("field")) {
    EXPECT_LT(X(c, "HEAD"), X(c, "BODY"));
    EXPECT_LT(Y(c, "BODY"), Y(c, "body"));
    EXPECT_LT(Y(c, "body"), Y(c, "head"));
    EXPECT_NEAR(X(c, "head"), X(c, "HEAD"), 2);
  }
}

TEST(DrawnBlocks, AReferenceInALabelIsWarnedOfAtTheLabelsLine) {
  // The labels of a picture are converted apart from its lines; what they
  // note still names the document's line of the label (here line 7).
  ScratchDir dir;
  dir.Write("drawn.chi", kBindings + "\\1Some text.\r\n\r\n\\+\\8u-o\r\n" +
                             "\\+\\8p\\1a\\8p\\1 see (7)\r\n\\8m-.\\1  b\r\n\x1A");
  fs::copy_file(fs::path(GLYMORA_SOURCE_DIR) / "samples" / "Glymora.ini", dir / "Glymora.ini");
  const RunResult run = RunGlymora(dir, {"drawn.chi"}, kNullInput);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("drawn.chi:7: warning: (7) names no equation"), std::string::npos)
      << run.err;
  EXPECT_NE(dir.Read("drawn.TeX").find("{\\makebox(0,0)[l]{see (\\ref{eqn7})}}"),
            std::string::npos);
}

}  // namespace
}  // namespace glymora::testing
