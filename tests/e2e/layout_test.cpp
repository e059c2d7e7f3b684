// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The shape the author gave the text, as the compiled PDF shows it: small
// documents converted with the shipped configuration, compiled by pdflatex
// and read back with pdftotext -layout, which keeps line ends and columns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;

struct Printed {
  std::vector<std::string> Lines;  // of all pages; a page starts after a form feed
  int Pages = 0;
  std::string Log;
  // The printed line that holds the text, or none.
  std::string LineWith(const std::string& text) const {
    for (const std::string& line : Lines) {
      if (line.find(text) != std::string::npos) return line;
    }
    return {};
  }
  // Where the text starts on its line, in characters of the layout; -1 when absent.
  int ColumnOf(const std::string& text) const {
    const std::string line = LineWith(text);
    const size_t at = line.find(text);
    return at == std::string::npos ? -1 : static_cast<int>(at);
  }
  int LineOf(const std::string& text) const {
    for (size_t i = 0; i < Lines.size(); ++i) {
      if (Lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
};

// The lines of the document, each text line wrapped in the half-lines
// ChiWriter puts around it (a newline in a line starts what stands on the
// half-line below it); a trailing form feed goes on the half-line after it, where
// ChiWriter writes it.
Printed PrintDocument(const std::vector<std::string>& lines) {
  std::string document = "\\1cw 3.10\r\n\\U1STANDARD\r\n\\U8LINEDRAW\r\n\\pRM   60\r\n";
  for (const std::string& line : lines) {
    // The lines that open and close a section stand alone.
    if (line.starts_with("\\N") || line.starts_with("\\=")) {
      document += line + "\r\n";
      continue;
    }
    // What follows a newline goes on the half-line below.
    const size_t split = line.find('\n');
    const std::string below = split == std::string::npos ? "" : line.substr(split + 1);
    const std::string text = line.substr(0, split);
    const bool page = text.ends_with("\f");
    document += "\\+\r\n" + (page ? text.substr(0, text.size() - 1) : text) + "\r\n";
    document += "\\-" + below + (page ? "\f\r\n" : "\r\n");
  }
  ScratchDir dir;
  dir.Write("shape.chi", document + "\x1A");
  fs::copy_file(fs::path(GLYMORA_SOURCE_DIR) / "samples" / "Glymora.ini", dir / "Glymora.ini");
  const RunResult run = RunGlymora(dir, {"shape.chi"}, kNullInput);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string cache = (fs::path(GLYMORA_BUILD_DIR) / "texmf-var").string();
  const std::string command = "cd '" + dir.Path().string() + "' && TEXMFVAR='" + cache +
                              "' pdflatex -interaction=nonstopmode -halt-on-error shape.TeX " +
                              ">/dev/null 2>&1 && pdftotext -layout -enc UTF-8 shape.pdf shape.txt";
  EXPECT_EQ(std::system(command.c_str()), 0)
      << "pdflatex and pdftotext (poppler-utils) are needed: " << dir.Read("shape.log");
  Printed printed;
  printed.Log = dir.Read("shape.log");
  std::istringstream text(dir.Read("shape.txt"));
  std::string line;
  while (std::getline(text, line)) {
    for (size_t feed; (feed = line.find('\f')) != std::string::npos; line.erase(feed, 1)) {
      ++printed.Pages;
    }
    printed.Lines.push_back(line);
  }
  return printed;
}

// Lines that run into the margin, and line breaks where there is no line.
void ExpectCleanLog(const Printed& printed) {
  EXPECT_EQ(printed.Log.find("Overfull"), std::string::npos) << printed.Log;
  EXPECT_EQ(printed.Log.find("no line here to end"), std::string::npos) << printed.Log;
}

const std::string kWrapped = "\\1The first line of a paragraph that the editor wrapped at the ";

TEST(Layout, HardLineEndsKeepLinesAndParagraphsAndWrapsJoin) {
  const Printed printed = PrintDocument({
      "\\1Contents\\,",
      "\\1Introduction.........4\\,",
      "\\1Survey . . . . . . 12\\,",
      "\\ \\ \\[" + kWrapped,
      "\\1margin and ended by Enter.\\,",
      "\\1Smith J. Notes on lines.\\,",
      "\\1Brown K. More notes.\\,",
  });
  for (const char* line : {"Contents", "Smith J. Notes on lines.", "Brown K. More notes."}) {
    EXPECT_EQ(printed.ColumnOf(line), 0) << line;  // a line of its own, not indented
  }
  // The leaders fill their lines: the page numbers stand at the right edge.
  const std::string intro = printed.LineWith("Introduction");
  const std::string survey = printed.LineWith("Survey");
  EXPECT_NE(intro.find(". . . . . . . . . . . ."), std::string::npos) << intro;
  EXPECT_TRUE(intro.ends_with("4") && survey.ends_with("12")) << intro << "\n" << survey;
  EXPECT_GT(survey.size(), 60u);
  EXPECT_NEAR(static_cast<double>(intro.size()), static_cast<double>(survey.size()), 3.0);
  // The wrapped paragraph is indented and set as one paragraph: its words
  // across the editor's wrap stand on one printed line.
  EXPECT_GT(printed.ColumnOf("The first line"), 0);
  EXPECT_EQ(printed.LineOf("wrapped at the"), printed.LineOf("margin"));
  EXPECT_LT(printed.LineOf("Contents"), printed.LineOf("Introduction"));
  ExpectCleanLog(printed);
}

TEST(Layout, ShortLinesWithoutEnterAreLinesOfTheirOwn) {
  const Printed printed =
      PrintDocument({"\\1Goals:", "\\1-study the rules;", "\\11.make a library;"});
  EXPECT_EQ(printed.ColumnOf("Goals:"), 0);
  EXPECT_EQ(printed.ColumnOf("-study the rules;"), 0);
  EXPECT_EQ(printed.ColumnOf("1.make a library;"), 0);
  ExpectCleanLog(printed);
}

TEST(Layout, ATitlePageKeepsItsSpaceAndEndsItsPage) {
  const std::string side(20, ' ');
  const auto centred = [&](const std::string& text) {
    return "\\^" + side + "\\1" + text + side + "\\^\\,";
  };
  std::vector<std::string> lines = {centred("INSTITUTE")};
  for (int i = 0; i < 6; ++i) lines.push_back("\\,");
  lines.push_back(centred("THESIS"));
  lines.push_back(centred("Dubna 1992") + "\f");
  lines.push_back(kWrapped + "\f");  // the editor's page end inside a paragraph
  lines.push_back("\\1margin.\\,");
  const Printed printed = PrintDocument(lines);
  // Six empty lines are six lines of space; the page the author ended stays
  // one page, and the editor's page end leaves none.
  EXPECT_GE(printed.LineOf("THESIS") - printed.LineOf("INSTITUTE"), 4);
  EXPECT_EQ(printed.LineOf("THESIS") + 1, printed.LineOf("Dubna"));
  EXPECT_EQ(printed.Pages, 2);
  EXPECT_GT(printed.LineOf("The first line"), printed.LineOf("Dubna") + 3);
  EXPECT_EQ(printed.LineOf("wrapped at the"), printed.LineOf("margin."));
  // Centred lines stay centred: their middles stand one under the other.
  const auto middle = [&](const std::string& line) {
    return printed.ColumnOf(line) + static_cast<double>(line.size()) / 2;
  };
  EXPECT_NEAR(middle("INSTITUTE"), middle("THESIS"), 1.5);
  EXPECT_NEAR(middle("INSTITUTE"), middle("Dubna 1992"), 1.5);
  ExpectCleanLog(printed);
}

TEST(Layout, FlushRightLinesStandAtTheRightEdge) {
  const std::string far(48, ' ');
  const Printed printed = PrintDocument({
      "\\^" + far + "\\1Draft\\,",
      "\\1" + std::string(42, ' ') + "Code: 05.13.11\\,",
      kWrapped,
      "\\1margin, and then it runs on over a second line of the page.\\,",
  });
  // The first line of the paragraph is justified to the right edge.
  const std::string text = printed.LineWith("The first line");
  const size_t edge = text.find_last_not_of(' ') + 1;
  for (const std::string line : {"Draft", "Code: 05.13.11"}) {
    const size_t end = printed.ColumnOf(line) + line.size();
    EXPECT_NEAR(static_cast<double>(end), static_cast<double>(edge), 3.0) << printed.LineWith(line);
  }
  ExpectCleanLog(printed);
}

TEST(Layout, AFootnoteStandsAtItsMarkAndItsTextAtTheFoot) {
  const Printed printed = PrintDocument({
      "\\N!",
      "\\1The text of the note.\\,",
      "\\=",
      "\\1The running text with a mark\\F!\\1) and more.\\,",
  });
  // The note's text is no paragraph above the running text, and the mark
  // is LaTeX's number, raised at the word: "mark1 and more".
  EXPECT_GT(printed.LineOf("The text of the note."), printed.LineOf("The running text") + 3);
  EXPECT_NE(printed.LineWith("The running text").find("mark1 and more."), std::string::npos)
      << printed.LineWith("The running text");
  ExpectCleanLog(printed);
}

TEST(Layout, UnderlinedHeadingsAndIndicesStayWithTheirWords) {
  const Printed printed = PrintDocument({
      "\\1Main results.\\,\n\\8------------",
      "\\1Other results: text.\\,\n\\1--------------",
      "\\1The signals x ,x ,...,x  follow.\\,\n\\1             1  2      n",
  });
  // The heading alone on its line stays at the left, in text, its words apart.
  EXPECT_EQ(printed.ColumnOf("Main results."), 0);
  EXPECT_EQ(printed.ColumnOf("Other results: text."), 0);
  EXPECT_EQ(printed.LineWith("Other results").find("−"), std::string::npos);
  // Each index stands at its letter.
  const std::string signals = printed.LineWith("signals");
  for (const char* indexed : {"x1", "x2", "xn"}) {
    EXPECT_NE(signals.find(indexed), std::string::npos) << signals;
  }
  ExpectCleanLog(printed);
}

}  // namespace
}  // namespace glymora::testing
