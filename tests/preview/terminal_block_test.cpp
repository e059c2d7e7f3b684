// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/terminal_block.h"

#include <gtest/gtest.h>

#include "config/font_table.h"
#include "document/block.h"
#include "preview/block_place.h"
#include "preview/symbols.h"

namespace glymora {
namespace {

// Blocks are turned into numbered terminal rows, once in Unicode and once in code page 866. The
// other tests cover the wording of a block's place and the lookup from LaTeX text to character
// that gives mapped cells their symbol.
TEST(TerminalBlock, RowsShowTheMappedCellsNumberedByTheirDocumentLines) {
  Block block;
  block.AddTextLine("x\\Fab  ");         // a footnote mark, trailing blanks
  block.AddTextLine("\x1B[2J\xC4\x80");  // control codes, a rule, a Cyrillic letter
  FontTable fonts;
  FontMap upper(fonts, "UPPER");
  upper.SetKeyRow("BK", FontTable::Layout.substr(48, 48));
  upper.SetKey('S', "$\\sum$");
  upper.SetKey('I', "@{}@");
  fonts.Slots[1] = &upper;
  block.AddTextLine("SI");
  for (int col : {1, 2}) {
    Cell& cell = *block.LineAt(3)->At(col);
    cell.Key = cell.Char;
    cell.Mapped = true;
  }
  // Ten lines starting at 8 end at 17, so single-digit numbers are padded to two places.
  for (int i = 0; i < 7; ++i) block.AddTextLine("");
  const std::string rows = TerminalBlock::Rows(block, fonts, 8, true);
  EXPECT_EQ(rows.substr(0, rows.find(" 9 ")), " 8 \u2502 x ab\n");
  EXPECT_NE(rows.find(" 9 \u2502 ?[2J\u2500\u0410\n10 \u2502 \u2211I\n11 \u2502\n"),
            std::string::npos)
      << rows;
  // In code page 866 the bytes stay as they are and no symbol is looked up.
  EXPECT_EQ(TerminalBlock::Rows(block, fonts, 8, false).substr(0, 30),
            " 8 \xB3 x ab\n 9 \xB3 ?[2J\xC4\x80\n10 \xB3 SI\n");
}

TEST(TerminalBlock, ThePlaceNamesDocumentBlockAndLines) {
  EXPECT_EQ(PlaceText({"a.chi", 2, 7, 1}), "a.chi, block 2, line 7");
  // Four lines from 7 end at 7 + 4 - 1 = 10.
  EXPECT_EQ(PlaceText({"a.chi", 3, 7, 4}), "a.chi, block 3, lines 7-10");
}

// Dollar signs and a trailing empty group are ignored, and 0 means that the text names no single
// character.
TEST(Symbols, TheCharacterATextStandsFor) {
  const std::pair<const char*, char32_t> cases[] = {
      {"$\\sum$", 0x2211}, {"\\int", 0x222B}, {"$\\alpha$", 0x03B1},
      {"$\\le$", 0x2264},  {"$+$", '+'},      {"$\\{$", '{'},
      {"\\to{}", 0x2192},  {"@{}@", 0},       {"$\\frac$", 0},
      {"ab", 0},           {"", 0},           {"$\\Omega$", 0x03A9},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(SymbolOfText(text), code) << text;
  EXPECT_EQ(Utf8Of(0x2211), "\u2211");
  EXPECT_EQ(Utf8Of(0xB1), "\u00B1");
}

}  // namespace
}  // namespace glymora
