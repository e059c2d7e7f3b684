// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/key_mapping.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace glymora
