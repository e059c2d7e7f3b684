// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The author's line ends: Enter ("\,"), short lines, empty lines, page ends,
// flush-right lines and dot leaders. Fonts: 1 roman text, 4 mathematics.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

using Lines = std::vector<std::string>;

// Every line of the document wrapped in the half-lines that ChiWriter puts
// around it; the form feed ChiWriter puts on the half-line after a page.
Lines AsTyped(const Lines& lines) {
  Lines typed;
  for (const std::string& line : lines) {
    const bool page = line.ends_with("\f");
    typed.push_back("\\+");
    typed.push_back(page ? line.substr(0, line.size() - 1) : line);
    typed.push_back(page ? "\\-\f" : "\\-");
  }
  return typed;
}

TEST(LineEnds, AfterEnterTheNextLineStartsALineOfItsOwn) {
  const std::pair<Lines, std::string> cases[] = {
      // Lines that follow each other flush stay lines, without an indent.
      {{"\\1Contents\\,", "\\1Lists\\,", "\\1Tables\\,"},
       "\\noindent Contents \r\n\r\n\\noindent Lists \r\n\r\n\\noindent Tables <end>"},
      // A few columns of indentation are LaTeX's paragraph indent, more are kept.
      {{"\\1End.\\,", "\\1\\ \\ \\[Next para\\,", "\\1          Far in\\,"},
       "\\noindent End. \r\n\r\nNext para \r\n\r\n\\noindent\\hspace*{5em}Far in <end>"},
      // A line the editor wrapped runs on into the next.
      {{"\\1Begun and", "\\1ended.\\,", "\\1Next"},
       "Begun and ended. \r\n\r\n\\noindent Next <end>"},
      // Empty lines are a line of space each.
      {{"\\1Title\\,", "\\,", "\\,", "\\1Text\\,"},
       "\\noindent Title \r\n\r\n\\vspace{2\\baselineskip}\r\n\r\n\\noindent Text <end>"},
      {{"\\1Title\\,", "\\,", "\\1Text"},
       "\\noindent Title \r\n\r\n\\vspace{\\baselineskip}\r\n\r\n\\noindent Text <end>"},
      // Mathematics open at an Enter closes before the new line.
      {{"\\1see \\4x\\,", "\\4y"}, "\\noindent see $x$ \r\n\r\n\\noindent $y$ <end>"},
  };
  for (const auto& [lines, tex] : cases) {
    EXPECT_EQ(ConvertLines(AsTyped(lines)), tex) << lines.front() << " / " << lines.back();
  }
}

TEST(LineEnds, ATabBeforeTheFirstWordAddsNoSecondIndent) {
  // The end of the underline under the tab keeps its column from being
  // skipped as blank (in the test's line font it is a script).
  const Lines lines = {"\\+",
                       "\\1End.\\,",
                       "\\-",
                       "\\+",
                       "\\1\\ \\ \\[Main results. Text\\,",
                       "\\-  \\5[------------"};
  EXPECT_EQ(ConvertLines(lines),
            "\\noindent End. \r\n\r\n$_[\\underline{Main results}$. Text <end>");
  // Read the old way, the tab writes its space.
  EXPECT_EQ(ConvertLines(lines, "", "LineEnds = join\n"),
            "End. \\qquad $_[\\underline{Main results}$. Text <end>");
}

TEST(LineEnds, AFormFeedAfterEnterIsANewPageAndTheEditorsLeavesNoTrace) {
  const std::pair<Lines, std::string> cases[] = {
      {{"\\1Title\\,\f", "\\1Text"},
       "\\noindent Title \r\n\r\n\\newpage\r\n\r\n\\noindent Text <end>"},
      // After empty lines, the page still ends; no space is left at the top.
      {{"\\1Title\\,", "\\,\f", "\\1Text"},
       "\\noindent Title \r\n\r\n\\newpage\r\n\r\n\\noindent Text <end>"},
      // Inside a paragraph the form feed is the editor's pagination.
      {{"\\1Begun and\f", "\\1ended."}, "Begun and ended. <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(AsTyped(lines)), tex);
}

TEST(LineEnds, AShortLineWithoutEnterIsNoWrapAgainstTheDocumentsMargin) {
  // With a right margin of 20 a full line reaches column 21: "Goals:" and
  // "ask" would have fitted on the line before them, "stir" would not.
  const Lines lines = {"\\1Goals:", "\\1-mix all of it and", "\\1stir;", "\\1-ask"};
  Lines withMargin = AsTyped(lines);
  withMargin.insert(withMargin.begin(), "\\pRM   20");
  EXPECT_EQ(ConvertLines(withMargin),
            "\\noindent Goals: \r\n\r\n\\noindent -mix all of it and stir; \r\n\r\n\\noindent -ask "
            "<end>");
  // Without a margin nothing tells them apart: the lines run on.
  EXPECT_EQ(ConvertLines(AsTyped(lines)), "Goals: -mix all of it and stir; -ask <end>");
  // A margin beyond any number of columns (and beyond int) is a far margin:
  // every line was short.
  for (const char* far : {"\\pRM 300", "\\pRM 1e30", "\\pRM 99999999999999999999"}) {
    Lines withFar = AsTyped(lines);
    withFar.insert(withFar.begin(), far);
    EXPECT_EQ(ConvertLines(withFar),
              "\\noindent Goals: \r\n\r\n\\noindent -mix all of it and \r\n\r\n\\noindent stir; "
              "\r\n\r\n\\noindent -ask <end>")
        << far;
  }
}

TEST(LineEnds, FlushRightLinesAndCentredLines) {
  const std::string blanks(40, ' ');
  const std::pair<Lines, std::string> cases[] = {
      // The centring marker with the text far right and none after it.
      {{"\\^" + blanks + "\\1Draft\\,", "\\1Text"},
       "\r\n\r\n\\rightline{Draft}\r\n\r\n\\noindent Text <end>"},
      // Text that starts far right and reaches the margin, on a line ended by Enter.
      {{"\\1" + blanks + "            Dubna, 1992\\,"},
       "\r\n\r\n\\rightline{Dubna, 1992}\r\n<end>"},
      // A marker at both ends still centres; a line that stops short of the margin is no
      // flush-right line.
      {{"\\^" + std::string(20, ' ') + "\\1Title" + std::string(20, ' ') + "\\^\\,"},
       "\r\n\r\n\\centerline{Title}\r\n<end>"},
      {{"\\1Before\\,", "\\1" + std::string(30, ' ') + "Middle\\,"},
       "\\noindent Before \r\n\r\n\\noindent\\hspace*{15em}Middle <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(AsTyped(lines)), tex);
}

TEST(LineEnds, DotsBeforeAPageNumberAreALeader) {
  const std::pair<Lines, std::string> cases[] = {
      {{"\\1Intro.......4\\,", "\\1Survey . . . 12\\,"},
       "\\noindent Intro\\dotfill 4 \r\n\r\n\\noindent Survey \\dotfill 12 <end>"},
      // Dots with no page number after them, or two dots only, are as typed.
      {{"\\1Wait...\\,"}, "\\noindent Wait\\dots <end>"},
      {{"\\1See p..4\\,"}, "\\noindent See p..4 <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(AsTyped(lines)), tex);
}

TEST(LineEnds, LineEndsJoinKeepsTheRunningText) {
  const Lines lines = {"\\1Contents\\,", "\\1Intro.......4\\,", "\\,", "\\1Text\\,\f", "\\1More"};
  EXPECT_EQ(ConvertLines(AsTyped(lines), "", "LineEnds = join\n"),
            "Contents Intro\\dots\\dots.4 Text More <end>");
}

}  // namespace
}  // namespace glymora::testing
