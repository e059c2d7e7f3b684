// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/key_mapping.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "config/font_table.h"
#include "document/block.h"

namespace glymora {
namespace {

TEST(MapKeys, MapsCellsThroughTheirFontsAndSkipsFootnoteNumbers) {
  FontTable t;
  FontMap system(t, "SYSTEM");
  system.SetKeyRow("AK", std::string(FontTable::Layout.substr(0, 48)));
  FontMap upper(t, "UPPER");
  upper.SetKeyRow("AK", std::string(FontTable::Layout.substr(48, 48)));
  upper.SetKey('#', "\\#");
  t.Slots[0] = &system;
  t.Slots[1] = &upper;

  Block b;
  b.AddTextLine("3\\1\\F");
  b.AddTextLine("3\\2z\\F");
  b.AddTextLine("\\13");
  MapKeys(t, b);
  const Cell c11 = b.CellAt(1, 1);
  EXPECT_EQ(c11.Char, '#');
  ASSERT_NE(t.TextOf(c11), nullptr);
  EXPECT_EQ(*t.TextOf(c11), "\\#");
  EXPECT_EQ(b.CellAt(1, 2).Char, kFootnoteMark);
  // The first cell after a mark at a line's end keeps its typed key.
  EXPECT_EQ(b.CellAt(2, 1).Char, '3');
  EXPECT_EQ(t.TextOf(b.CellAt(2, 1)), nullptr);
  // Font 2 has no FontMap: its cells stay as read.
  EXPECT_EQ(b.CellAt(2, 2).Char, 'z');
  EXPECT_EQ(b.CellAt(3, 1).Char, '3');
}

TEST(MapKeys, TellsOfKeysThatPrintNothingAlsoWhereTheyStayAsTyped) {
  FontTable t;
  FontMap text(t, "TEXT");
  text.SetKeyRow("AK", "ab ");  // keys ` 1 2: characters a b and a blank
  FontMap draw(t, "DRAW");
  draw.Draw = true;
  t.Slots[1] = &text;
  t.Slots[2] = &draw;
  Block b;
  b.AddTextLine("`q\\F");   // q has no position's character; a footnote mark ends the line
  b.AddTextLine("q \\2q");  // the footnote's number keeps its key; a blank; a drawing font
  std::vector<std::pair<unsigned char, int>> told;
  MapKeys(t, b, [&](const FontMap& map, unsigned char key, int row) {
    EXPECT_EQ(&map, &text);
    told.emplace_back(key, row);
  });
  const std::vector<std::pair<unsigned char, int>> expected = {{'q', 1}, {'q', 2}};
  EXPECT_EQ(told, expected);
  EXPECT_EQ(b.CellAt(1, 1).Char, 'a');
  EXPECT_EQ(b.CellAt(1, 2).Char, kNoCharacter);
  EXPECT_EQ(b.CellAt(2, 1).Char, 'q');
}

}  // namespace
}  // namespace glymora
