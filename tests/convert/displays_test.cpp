// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Display equations: which lines become displays, their numbers and labels,
// and how consecutive display lines join.
// Fonts: 1 roman text (q and w carry mathematical replacements), 4 mathematics.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

using Lines = std::vector<std::string>;

// Blanks that carry a line holding `used` columns on to column `col`.
std::string PadTo(int used, int col) {
  return std::string(static_cast<size_t>(col - 1 - used), ' ');
}

// Indented by six columns, so that the margin column 1 stays clear.
const std::string kSum = "\\4      x+y=z";  // 11 columns

TEST(Displays, LinesOfMathematicsBecomeDisplays) {
  const std::pair<Lines, std::string> cases[] = {
      {{kSum}, "\r\n\\[x+y=z \r\n\\]\r\n<end>"},
      // The number and its parentheses are erased from the line; a later
      // line refers to the label.
      {{kSum + PadTo(11, 60) + "\\1(12)", "\\1see (12) above"},
       "\r\n\\begin{equation} \\label{eqn12}\r\nx+y=z \r\n\\end{equation}\r\n"
       "see (\\ref{eqn12}) above <end>"},
      // Parentheses holding only blanks make no number but are erased.
      {{"\\4      x=y" + PadTo(9, 60) + "\\1(  )"}, "\r\n\\[x=y \r\n\\]\r\n<end>"},
      // The rightmost "(" of the field starts the number; the rest is formula.
      {{kSum + PadTo(11, 60) + "\\1(a)(b)"},
       "\r\n\\begin{equation} \\label{eqnb}\r\nx+y=z (a) \r\n\\end{equation}\r\n<end>"},
      // Inline mathematics left open by the line before closes first.
      {{"\\1see \\4x", "\\4      y=2"}, "see $x$ \r\n\\[y=2 \r\n\\]\r\n<end>"},
      // A formula that starts in the margin column is inline mathematics.
      {{"\\4x+y=z"}, "$x+y=z$ <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.front();
}

TEST(Displays, ConsecutiveUnnumberedLinesFormOneDisplay) {
  const std::pair<Lines, std::string> cases[] = {
      {{"\\4      x=1", "\\4      y=2"}, "\r\n\\[x=1 \\\\\r\ny=2 \r\n\\]\r\n<end>"},
      {{"\\4      x=1", "\\4      y=2", "\\4      z=3"},
       "\r\n\\[x=1 \\\\\r\ny=2 \\\\\r\nz=3 \r\n\\]\r\n<end>"},
      // A numbered line stands alone.
      {{"\\4      x=1" + PadTo(9, 60) + "\\1(3)", "\\4      y=2"},
       "\r\n\\begin{equation} \\label{eqn3}\r\nx=1 \r\n\\end{equation}\r\n\r\n\\[y=2 \r\n\\]\r\n"
       "<end>"},
      {{"\\4      x=1", "\\4      y=2" + PadTo(9, 60) + "\\1(4)"},
       "\r\n\\[x=1 \r\n\\]\r\n\r\n\\begin{equation} \\label{eqn4}\r\ny=2 \r\n\\end{equation}\r\n"
       "<end>"},
      // A line of text between two displays ends the first.
      {{"\\4      x=1", "\\1text", "\\4      y=2"},
       "\r\n\\[x=1 \r\n\\]\r\ntext \r\n\\[y=2 \r\n\\]\r\n<end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.back();
}

TEST(Displays, HalfLinesBelongToTheDisplay) {
  // The exponents count as mathematics; the number is found on the base row.
  EXPECT_EQ(
      ConvertLines({"\\+\\4        2    2", "\\4      x  + y  = z" + PadTo(17, 70) + "\\1(1.1)"}),
      "\r\n\\begin{equation} \\label{eqn1.1}\r\nx^2 + y^2 = z \r\n\\end{equation}\r\n<end>");
}

TEST(Displays, TheMarginColumn) {
  const std::pair<Lines, std::string> cases[] = {
      {{"\\4  x+y"}, "$x+y$ <end>"},  // text covers column 3
      {{"\\4   x+y"}, "\r\n\\[x+y \r\n\\]\r\n<end>"},
      {{"\\+\\4  2", "\\4   x+y"}, "$^2x+y$ <end>"},  // a half line covers it
  };
  for (const auto& [lines, tex] : cases) {
    EXPECT_EQ(ConvertLines(lines, "", "MathCol = 3\n"), tex) << lines.back();
  }
  // An equation number standing over the margin column makes up for it.
  EXPECT_EQ(ConvertLines({"\\4x+y=z" + PadTo(5, 60) + "\\1(5)"}, "", "MathCol = 62\n"),
            "\r\n\\begin{equation} \\label{eqn5}\r\nx+y=z \r\n\\end{equation}\r\n<end>");
  EXPECT_EQ(ConvertLines({"\\4x+y=z" + PadTo(5, 60) + "\\1(5)"}, "", "MathCol = 4\n"),
            "$x+y=z$ (\\ref{eqn5}) <end>");
}

TEST(Displays, AReversedNumberFieldFindsNoNumber) {
  EXPECT_EQ(ConvertLines({kSum + PadTo(11, 25) + "\\1(12)"}, "", "BegRefr = 30\nEndRefr = 20\n"),
            "\r\n\\[x+y=z (\\ref{eqn12}) \r\n\\]\r\n<end>");
  EXPECT_EQ(ConvertLines({kSum + PadTo(11, 25) + "\\1(12)"}, "", "BegRefr = 20\nEndRefr = 30\n"),
            "\r\n\\begin{equation} \\label{eqn12}\r\nx+y=z \r\n\\end{equation}\r\n<end>");
}

TEST(FinishBlock, AHyphenAtTheLineEnd) {
  const std::pair<Lines, std::string> cases[] = {
      // A hyphen that opened mathematics goes, with the dollar, as a word break.
      {{"\\1a\\4-", "\\1b"}, "ab <end>"},
      // A hyphen alone on its line has a blank before it: it stays.
      {{"\\1-", "\\1b"}, "- b <end>"},
      // Inside a display a hyphen is a minus sign.
      {{"\\4      x=y-", "\\1b"}, "\r\n\\[x=y- \r\n\\]\r\nb <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.front();
}

// Each line is indented by two columns, clear of the margin column.
TEST(StartDisplay, MathematicalAndOrdinaryCharacters) {
  const std::string letters = "bcdefghijklmnopqrstuvxyz";
  const auto text = [&](size_t n) { return letters.substr(0, n); };
  const std::pair<std::string, bool> cases[] = {
      {"\\1  \\4x\\1y", true},  // fewer than 4, one mathematical
      {"\\1  bc\\4x", true},
      {"\\1  bcd\\4x", false},                        // 4 characters need two mathematical
      {"\\1  " + text(17) + "\\4xy", true},           // 19 characters
      {"\\1  " + text(18) + "\\4xy", false},          // 20 characters
      {"\\1  " + text(12) + "\\4" + text(13), true},  // more mathematical than ordinary
      {"\\1  " + text(13) + "\\4" + text(12), false},
      {"\\1  qw", true},  // replacement texts in dollars and in at signs count as mathematics
      {"\\1  &&", false},
      {"\\1  \\4+", true},
      {"\\1  bc", false},
  };
  for (const auto& [line, display] : cases) {
    BlockFixture f({line});
    Region r = f.MakeRegion(1);
    EXPECT_EQ(r.StartDisplay(), display) << line;
    EXPECT_EQ(r.InDisplay, display) << line;
    if (!display) {
      EXPECT_EQ(r.Count(), 0) << line;
    }
  }
}

TEST(RowText, MarkersAndMissingCellsReadAsBlanks) {
  BlockFixture f({"\\1ab\\^c"});
  const Region r = f.MakeRegion(1);
  EXPECT_EQ(r.RowText(1, 0, 6), " ab c  ");
  EXPECT_EQ(r.RowText(2, 1, 2), "  ");
  EXPECT_EQ(r.RowText(1, 3, 2), "");
  EXPECT_EQ(r.RowText(1, 1, 400).size(), 255u);
}

TEST(FindEquationNumber, TheTopmostRowWithAPairWins) {
  // Row 1: the rightmost "(" has no ")" after it. Rows 2 and 3 both hold a number.
  BlockFixture f({"\\+\\1" + PadTo(0, 60) + "(7) (", "\\1" + PadTo(0, 62) + "(8)",
                  "\\-\\1" + PadTo(0, 60) + "(9)"});
  const Region r = f.MakeRegion(2);
  int row = 0, openCol = 0, closeCol = 0;
  std::string label = "old";
  ASSERT_TRUE(r.FindEquationNumber(row, openCol, closeCol, label));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(openCol, 62);
  EXPECT_EQ(closeCol, 64);
  EXPECT_EQ(label, "8");
}

TEST(FindEquationNumber, AFieldWiderThanAStringIsCut) {
  const std::pair<int, bool> cases[] = {{250, true}, {253, true}, {254, false}};
  for (const auto& [col, found] : cases) {
    BlockFixture f({"\\1" + PadTo(0, col) + "(1)"});
    f.Config().Settings.BegRefr = 1;
    f.Config().Settings.EndRefr = 400;
    const Region r = f.MakeRegion(1);
    int row = 0, openCol = 0, closeCol = 0;
    std::string label = "old";
    EXPECT_EQ(r.FindEquationNumber(row, openCol, closeCol, label), found) << col;
    EXPECT_EQ(label, found ? "1" : "") << col;
  }
}

}  // namespace
}  // namespace glymora::testing
