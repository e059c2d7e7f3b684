// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Drawn blocks written as they are drawn: a grid of lines as a ruled
// "tabular", anything else as a "picture" at the author's grid.
// Fonts: 1 roman text, 4 mathematics, 7 a drawing font of box pieces and
// arrows on the keys of the shipped line font.
#include "convert/pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

// u i o / j k l / m , . the single corners and tees, - and = the single and
// double rules, p and ` the single and double verticals; A S D the tees and
// cross of single verticals on a double rule; < I J L the arrows down, up,
// left and right.
std::string BoxFont() {
  const std::map<char, char> pieces = {{'u', '\xDA'}, {'i', '\xC2'}, {'o', '\xBF'}, {'j', '\xC3'},
                                       {'k', '\xC5'}, {'l', '\xB4'}, {'m', '\xC0'}, {',', '\xC1'},
                                       {'.', '\xD9'}, {'-', '\xC4'}, {'=', '\xCD'}, {'p', '\xB3'},
                                       {'`', '\xBA'}, {'A', '\xC6'}, {'S', '\xD8'}, {'D', '\xB5'},
                                       {'<', '\x1F'}, {'I', '\x1E'}, {'J', '\x11'}, {'L', '\x10'}};
  auto mapped = [&](std::string keys) {
    for (char& key : keys) {
      if (const auto p = pieces.find(key); p != pieces.end()) key = p->second;
    }
    return keys;
  };
  return "[BOX]\ndraw = 1\nAK = " + mapped("`1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F") +
         "\nBK = " + mapped("~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?\x7F") + "\n";
}

std::string Convert(const std::vector<std::string>& lines) {
  std::string document = Bindings() + "\\U7BOX\n";
  for (const std::string& line : lines) document += line + "\n";
  QueuedKeys keys({'y'});
  return ConvertInMemory(document, TestFonts() + BoxFont(), keys);
}

// widen: the lines that let the unit grow until a label fits its room.
std::string Picture(const std::string& size, const std::string& commands,
                    const std::string& widen = "") {
  return "\r\n\r\n" + kOpenFit + "\\setlength{\\unitlength}{0.6em}%\r\n" + widen +
         "\\begin{picture}" + size + commands + "\r\n\\end{picture}" + kCloseFit + "\r\n\r\n<end>";
}

// The line that widens the unit for a label of the given room, in tenths of
// a column.
std::string Widen(const std::string& label, const std::string& tenths) {
  return "\\settowidth{\\dimen0}{" + label + "}\\dimen0=\\dimexpr\\dimen0*10/" + tenths +
         "\\relax\\ifdim\\dimen0>\\unitlength\\setlength{\\unitlength}{\\dimen0}\\fi%\r\n";
}

std::string Table(const std::string& columns, const std::string& rows) {
  return "\r\n\r\n" + kOpenFit + "\\begin{tabular}{" + columns + "}" + rows + "\\end{tabular}" +
         kCloseFit + "\r\n\r\n";
}

TEST(Drawings, ABoxWithAnArrowToALabelIsAPictureAtTheGrid) {
  // Rows 1-3 a box round "go" whose bottom tee leads down to an arrow; "end"
  // under it, and "x" beside the box. A column is a unit, a row is one; y
  // counts up from the last row. The corners join their lines, the
  // vertical arms reach the middle of the next row, the arrow's head stands
  // at the side of its cell, its shaft starts at the other.
  EXPECT_EQ(
      Convert({"\\+\\7u-i-o", "\\+\\7p\\1go \\7p\\1  x", "\\+\\7m-,-.", "\\+\\7  <", "\\1 end"}),
      Picture("(8,5)",
              "\r\n\\put(0.5,4.5){\\line(1,0){4}}"
              "\r\n\\put(0.5,2.5){\\line(1,0){4}}"
              "\r\n\\put(0.5,2.5){\\line(0,1){2}}"
              "\r\n\\put(2.5,2.5){\\line(0,1){2}}"  // the tees' arms, up and down
              "\r\n\\put(4.5,2.5){\\line(0,1){2}}"
              "\r\n\\put(2.5,2){\\vector(0,-1){1}}"
              "\r\n\\put(1,3.5){\\makebox(0,0)[l]{go}}"
              "\r\n\\put(7,3.5){\\makebox(0,0)[l]{x}}"
              "\r\n\\put(1,0.5){\\makebox(0,0)[l]{end}}",
              // "go" has room up to the box's side; nothing ends "x" and "end"
              Widen("go", "33")));
}

TEST(Drawings, APictureAfterALargerOneIsWrittenAsOnItsOwn) {
  // Pictures are made in storage kept from one to the next: nothing of the
  // box with its labels and arrow may reach the small drawing after it.
  const std::vector<std::string> large = {"\\+\\7u-i-o", "\\+\\7p\\1go \\7p\\1  x", "\\+\\7m-,-.",
                                          "\\+\\7  <", "\\1 end"};
  const std::vector<std::string> small = {"\\+\\7p", "\\+\\7-Lp", "\\+\\7  p", "\\7==="};
  std::string document = Bindings() + "\\U7BOX\n";
  for (const auto* lines : {&large, &small}) {
    for (const std::string& line : *lines) document += line + "\n";
  }
  QueuedKeys keys({'y', 'y'});
  const std::string both = ConvertInMemory(document, TestFonts() + BoxFont(), keys);
  const std::string alone = Convert(small);
  ASSERT_NE(alone.find(kOpenFit), std::string::npos);
  EXPECT_TRUE(both.ends_with(alone.substr(alone.find(kOpenFit)))) << both;
}

TEST(Drawings, ArrowsMeetTheLinesTheyPointAtAndDoubleLinesAreTwo) {
  // An arrow pointing right ends in the middle of the vertical line it
  // meets; a line running into an arrow reaches its middle. The double rule
  // is drawn as two lines.
  EXPECT_EQ(Convert({"\\+\\7p", "\\+\\7-Lp", "\\+\\7  p", "\\7==="}),
            Picture("(3,4)",
                    "\r\n\\put(0,2.5){\\line(1,0){1.5}}"
                    "\r\n\\put(0,0.35){\\line(1,0){3}}"
                    "\r\n\\put(0,0.65){\\line(1,0){3}}"
                    "\r\n\\put(0.5,2.5){\\line(0,1){2}}"
                    "\r\n\\put(2.5,0.5){\\line(0,1){3}}"
                    "\r\n\\put(1,2.5){\\vector(1,0){1.5}}"));
}

TEST(Drawings, ASlashBetweenBlanksIsADiagonalAndInAWordAText) {
  // A slash spans a whole text line, two rows, and its column; "a/b" stays a
  // label, and so do words one blank apart, while two blanks part labels.
  EXPECT_EQ(Convert({"\\+\\7u-o", "\\+\\1 /  a/b c  d", "\\+\\7m-."}),
            Picture("(12,3)",
                    "\r\n\\put(0.5,2.5){\\line(1,0){2}}"
                    "\r\n\\put(0.5,0.5){\\line(1,0){2}}"
                    "\r\n\\put(0.5,0.5){\\line(0,1){2}}"  // the corners' arms meet
                    "\r\n\\put(2.5,0.5){\\line(0,1){2}}"
                    "\r\n\\qbezier(1,0.5)(1.5,1.5)(2,2.5)"
                    "\r\n\\put(4,1.5){\\makebox(0,0)[l]{a/b c}}"
                    "\r\n\\put(11,1.5){\\makebox(0,0)[l]{d}}",
                    Widen("a/b c", "65")));  // up to a blank before "d"
}

TEST(Drawings, ABarBetweenPiecesIsALineAndInAWordAText) {
  // A bar typed in the text font between two pieces of the drawing is a
  // vertical line through its cell; between letters it stays in the label.
  // The arrow makes the box no grid.
  EXPECT_EQ(Convert({"\\+\\7u-o", "\\+\\7p\\1|\\7p\\1  a|b", "\\7m-.L"}),
            Picture("(8,3)",
                    "\r\n\\put(0.5,2.5){\\line(1,0){2}}"
                    "\r\n\\put(0.5,0.5){\\line(1,0){2}}"
                    "\r\n\\put(0.5,0.5){\\line(0,1){2}}"
                    "\r\n\\put(1.5,0.5){\\line(0,1){2}}"  // the bar
                    "\r\n\\put(2.5,0.5){\\line(0,1){2}}"
                    "\r\n\\put(3,0.5){\\vector(1,0){1}}"
                    "\r\n\\put(5,1.5){\\makebox(0,0)[l]{a|b}}"));
}

TEST(Drawings, GridsAreTablesWithTheirRules) {
  const struct {
    const char* why;
    std::vector<std::string> lines;
    std::string latex;
  } cases[] = {
      {"single and double rules, a double vertical line, a rule under one column",
       {"\\+\\7u--i--o", "\\+\\7p\\1ab\\7`\\1cd\\7p", "\\+\\7A==S==D", "\\+\\7p\\1e \\7`\\1f \\7p",
        "\\+\\7p  `--p", "\\+\\7p\\1g \\7`\\1h \\7p", "\\7m--,--."},
       Table("|l||l|",
             "\\hline\r\nab & cd\\\\\\hline\\hline\r\ne & f \\\\\\cline{2-2}\r\n"
             "g & h \\\\\\hline\r\n") +
           "<end>"},
      {"a caption under the table is a paragraph of its own and parts no column",
       {"\\+\\7u--i---o", "\\+\\7p\\1ab\\7p\\1cde\\7p", "\\+\\7m--,---.", "\\1A caption"},
       Table("|l|l|", "\\hline\r\nab & cde\\\\\\hline\r\n") + "A caption\r\n\r\n<end>"},
      {"text on a half line of a cell is a line of the cell, not a script",
       {"\\+\\7u---o", "\\+\\7p\\1 ab\\7p", "\\+\\7p\\1c  \\7p", "\\7m---."},
       Table("|l|", "\\hline\r\n\\shortstack[l]{ab\\\\ c }\\\\\\hline\r\n") + "<end>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(c.lines), c.latex) << c.why;
}

TEST(Drawings, WhatIsNoGridIsAPicture) {
  const struct {
    const char* why;
    std::vector<std::string> lines;
  } cases[] = {
      {"an arrow", {"\\+\\7u-i-o", "\\+\\7p\\1a \\7p\\1b \\7p", "\\+\\7m-,-.", "\\7  <"}},
      {"a vertical line that stops",
       {"\\+\\7u-i-o", "\\+\\7p\\1a \\7p\\1b \\7p", "\\+\\7m---.", "\\+\\1 c   d"}},
      {"text on a row of lines", {"\\+\\7u-i-o", "\\+\\7p\\1a \\7p\\1b \\7p", "\\7m-,-.\\1 e"}},
  };
  for (const auto& c : cases) {
    EXPECT_NE(Convert(c.lines).find("\\begin{picture}"), std::string::npos) << c.why;
  }
}

// How a picture's numbers were written before they were written without
// printf: "%.2f", the trailing zeros and a lone point cut, "-0" as "0".
std::string PrintedNumber(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string Number(double value) {
  std::string text = "(";  // appended to what stands before
  AppendNumber(text, value);
  return text.substr(1);
}

TEST(PictureNumbers, AreWrittenAsPrintfWroteThem) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {-0.5, "-0.5"},
      {3.0, "3"},
      {-3.0, "-3"},
      {1e6 + 0.5, "1000000.5"},
      {3.5 - 0.15, "3.35"},
      {3.5 + 0.15, "3.65"},
      {-0.15, "-0.15"},
      // ties are rounded to even, other values by their binary value
      {0.125, "0.12"},
      {0.375, "0.38"},
      {-0.125, "-0.12"},
      {2.675, "2.67"},
      {1.005, "1"},
      {0.995, "0.99"},
      {-9.995, "-9.99"},
      {0.005, "0.01"},
      // what rounds to zero has no sign
      {-0.004, "0"},
      {-1e-9, "0"},
      {1e20, "100000000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Number(c.value), c.text) << c.value;
    EXPECT_EQ(Number(c.value), PrintedNumber(c.value)) << c.value;
  }
  // The coordinates and lengths a picture computes: halves of the grid, the
  // gaps of double lines beside them, and a fine sweep of hundredths.
  for (int k = -20000; k <= 20000; ++k) {
    for (const double value : {k * 0.5, k * 0.5 - 0.15, k * 0.5 + 0.15, k / 1000.0, k * 0.05}) {
      ASSERT_EQ(Number(value), PrintedNumber(value)) << value;
    }
  }
}

}  // namespace
}  // namespace glymora::testing
