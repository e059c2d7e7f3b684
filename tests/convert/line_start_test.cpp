// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// How lines begin: numbered lists, paragraphs and centred lines.
// Fonts: 1 roman text, 2 italic, 3 bold, 4 mathematics.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(Enumerations, ItemsOpenAListThatTheNextParagraphCloses) {
  const std::pair<Lines, std::string> cases[] = {
      // A wrong number is ordinary text of the item before it.
      {{"\\1Steps:", "\\11. mix", "\\12) stir", "\\14. bake", "\\1      Done."},
       "Steps: \r\n\\begin{enumerate}\r\n\\item\r\nmix \r\n\\item\r\nstir 4. bake \r\n"
       "\\end{enumerate}\r\n\r\nDone. <end>"},
      // The end of the document closes a list still open.
      {{"\\11. one"}, "\r\n\\begin{enumerate}\r\n\\item\r\none \r\n\\end{enumerate}<end>"},
      // A display inside an item leaves the list open.
      {{"\\11. one", "\\4      x=1", "\\12. six"},
       "\r\n\\begin{enumerate}\r\n\\item\r\none \r\n\\[x=1 \r\n\\]\r\n\r\n\\item\r\nsix \r\n"
       "\\end{enumerate}<end>"},
      // The number must stand in the first column and be followed by ". " or ") ".
      {{"\\1 1. one"}, "1. one <end>"},
      {{"\\11.5 is"}, "1.5 is <end>"},
      {{"\\12. six"}, "2. six <end>"},
      // Inline mathematics closes before the list opens.
      {{"\\1see \\4x", "\\11. one"},
       "see $x$ \r\n\\begin{enumerate}\r\n\\item\r\none \r\n\\end{enumerate}<end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.back();
}

TEST(Enumerations, AnItemNumberOfTwoDigitsIsSkippedWhole) {
  Lines lines;
  std::string tex = "\r\n\\begin{enumerate}";
  for (int n = 1; n <= 10; ++n) {
    lines.push_back("\\1" + std::to_string(n) + ". item");
    tex += "\r\n\\item\r\nitem ";
  }
  EXPECT_EQ(ConvertLines(lines), tex + "\r\n\\end{enumerate}<end>");
}

TEST(Enumerations, TheItemTestWithExtremeTabuPos) {
  // 2 x 200 + 6 characters pass the longest string: the text is cut, items still count.
  EXPECT_EQ(ConvertLines({"\\11. one"}, "", "TabuPos = 200\n"),
            "\r\n\\begin{enumerate}\r\n\\item\r\none \r\n\\end{enumerate}<end>");
  // Below one character there is no text to hold a number, and every line is indented.
  EXPECT_EQ(ConvertLines({"\\11. one"}, "", "TabuPos = -3\n"), "\r\n\r\n1. one <end>");
}

TEST(Paragraphs, AnIndentedLineStartsAParagraph) {
  const std::pair<Lines, std::string> cases[] = {
      {{"\\1Before.", "\\1      First line of a para-", "\\1graph goes on", "\\1and ends."},
       "Before. \r\n\r\nFirst line of a paragraph goes on and ends. <end>"},
      {{"\\1one", "\\1     six"}, "one \r\n\r\nsix <end>"},  // column 6
      {{"\\1one", "\\1    six"}, "one six <end>"},           // column 5 runs on
      {{"\\1see \\4x", "\\1      next"}, "see $x$ \r\n\r\nnext <end>"},
      {{"\\1see \\4x", "\\4y\\1 next"}, "see $x y$ next <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.back();
  EXPECT_EQ(ConvertLines({"\\1one", "\\1  six"}, "", "TabuPos = 3\n"), "one \r\n\r\nsix <end>");
}

TEST(CentredLines, TheMarkerNearEitherEndCentresTheLine) {
  const std::pair<Lines, std::string> cases[] = {
      {{"\\11. first", "\\1\\^\\3Title \\2here", "\\1after"},
       "\r\n\\begin{enumerate}\r\n\\item\r\nfirst \r\n\\end{enumerate}\r\n\r\n"
       "\\centerline{\\bf Title \\it here}\r\nafter <end>"},
      {{"\\1Title\\^"}, "\r\n\r\n\\centerline{Title}\r\n<end>"},
      {{"\\1abc\\^def"}, "\r\n\r\n\\centerline{abc def}\r\n<end>"},
      {{"\\1abcde\\^" + std::string(34, 'f')}, "abcde " + std::string(34, 'f') + " <end>"},
      // Mathematics closes inside the group.
      {{"\\1\\^Title \\4x"}, "\r\n\r\n\\centerline{Title $x$}\r\n<end>"},
      // A centred formula is a display.
      {{"\\1\\^\\4x+y"}, "\r\n\\[x+y \r\n\\]\r\n<end>"},
      // The font change made inside the line ends with it.
      {{"\\1\\^\\3Title", "\\3more"}, "\r\n\r\n\\centerline{\\bf Title}\r\n{\\bf more }<end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.back();
}

// A font group open when a list or a centred line begins would be closed
// inside it by the next change of font; it is closed before them instead.
TEST(LineStart, AnOpenFontGroupClosesBeforeListsAndCentredLines) {
  const std::pair<Lines, std::string> cases[] = {
      {{"\\1see \\2this", "\\1\\^Title"}, "see {\\it this} \r\n\r\n\\centerline{Title}\r\n<end>"},
      {{"\\1Note \\2this", "\\11. one"},
       "Note {\\it this} \r\n\\begin{enumerate}\r\n\\item\r\none \r\n\\end{enumerate}<end>"},
      {{"\\11. \\2one", "\\1      \\2six"},
       "\r\n\\begin{enumerate}\r\n\\item\r\n{\\it one} \r\n\\end{enumerate}\r\n\r\n{\\it six "
       "}<end>"},
      {{"\\11. \\2one"},
       "\r\n\\begin{enumerate}\r\n\\item\r\n{\\it one }\r\n\\end{enumerate}<end>"},
      // A paragraph or a display may stand inside a font group.
      {{"\\1see \\2this", "\\1      \\1next"}, "see {\\it this} \r\n\r\nnext <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.back();
}

}  // namespace
}  // namespace glymora::testing
