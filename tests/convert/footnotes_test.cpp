// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Footnote references: the marker of the footnote escape and the cell after
// it, whose character is the footnote's number plus 32.
// Fonts: 1 roman text, 4 mathematics.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"

namespace glymora::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(Footnotes, NumberOnALineOfItsOwn) {
  const std::pair<Lines, std::string> cases[] = {
      // The number cell is deleted, so the text after it closes up.
      {{"\\1ab\\F#cd"}, "ab\r\n\\footnote{3}\r\ncd <end>"},
      // At the end of the block the line end takes the place of the break after it.
      {{"\\1see\\F$"}, "see\r\n\\footnote{4} <end>"},
      {{"\\1a\\F\\ b"}, "a\r\n\\footnote{0}\r\nb <end>"},  // a space is footnote 0
      {{"\\1text\\F"}, "text\r\n\\footnote{0} <end>"},     // a marker that ends its line
      {{"\\1a\\F4b"}, "a\r\n\\footnote{20}\r\nb <end>"},
      // One after another, they make no empty line: in a formula it would end the formula.
      {{"\\1a\\F#\\F$b"}, "a\r\n\\footnote{3}\r\n\\footnote{4}\r\nb <end>"},
      {{"\\1a\\F# \\F$b"}, "a\r\n\\footnote{3}\r\n\\footnote{4}\r\nb <end>"},
      {{"\\4x\\F#\\F$\\1 b"}, "$x\r\n\\footnote{3}\r\n\\footnote{4}$ b <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.front();
}

TEST(Footnotes, MarkerOnARaisedHalfLine) {
  EXPECT_EQ(ConvertLines({"\\+\\1  \\F#", "\\1ab cd"}), "ab\r\n\\footnote{3}\r\ncd <end>");
  // After a formula the footnote stays inside it: the closing dollar moves
  // back over the line break after the footnote.
  EXPECT_EQ(ConvertLines({"\\+\\1 \\F%", "\\4x\\1 and y"}), "$x\r\n\\footnote{5}$\r\nand y <end>");
}

TEST(Footnotes, TheUpperOfTwoMarkersInOneColumn) {
  // The lower marker's number cell stays and is converted as text; a dollar
  // without a LaTeX text of its font prints as one.
  EXPECT_EQ(ConvertLines({"\\+\\1 \\F#", "\\1a\\F$b"}), "a\r\n\\footnote{3}\r\n\\$b <end>");
}

// A footnote section ("\\N" with the mark's character, its lines, "\\=")
// gives the text of the footnote at its mark.
TEST(Footnotes, TheTextOfItsSectionGoesInAtTheMark) {
  const std::pair<Lines, std::string> cases[] = {
      // The author's ")" after the mark goes with LaTeX's number; the rule
      // that parts the notes from the text is no part of the note.
      {{"\\N!", "\\5-----", "\\+", "\\F!\\1) A note", "\\-", "\\1in three lines.",
        "\\=", "\\1Text\\F!\\1) goes on."},
       "Text\\footnote{A note in three lines.} goes on. <end>"},
      // What the note opens closes inside it, and the running text keeps its
      // own font and mathematics.
      {{"\\1see \\4x", "\\N#", "\\3Bold \\4y", "\\=", "\\4z\\F#"},
       "see $x z$\\footnote{{\\bf Bold $y$}} <end>"},
      // A mark without a section keeps its number; a note without a mark keeps its text.
      {{"\\1a\\F#b"}, "a\r\n\\footnote{3}\r\nb <end>"},
      {{"\\N$", "\\1Lost note", "\\=", "\\1Text"}, "Text \r\n\r\nLost note <end>"},
  };
  for (const auto& [lines, tex] : cases) EXPECT_EQ(ConvertLines(lines), tex) << lines.back();
}

}  // namespace
}  // namespace glymora::testing
