// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/key_mapping.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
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

// Fonts of every kind a line's cells meet, and lines of every escape: the
// readers that map lines as they read them must give what the block's cells
// give once mapped.
struct MappingCase {
  MappingCase() {
    text.SetKeyRow("AK", "ab cdefgh\xA1");  // ` 1 2 3 ...: a b, a blank, c d ...
    text.SetKey('a', "\\alpha");
    text.SetKey('\x82', "\\'e");  // a key above the keyboard with a text
    draw.Draw = true;
    // Bound to slot 0, it maps the marker cells too: the footnote mark to
    // another character, the centre mark to the footnote mark's.
    std::string keys(FontTable::Layout.substr(0, 48));
    std::swap(keys[keys.find('x')], keys[keys.find('y')]);
    markers.SetKeyRow("AK", keys);
    t.Slots[1] = &text;
    t.Slots[2] = &draw;
    // Slot 3 names no FontMap: its keys stay as typed.
    lines = {
        "`1 2q\\\\\\ 3\x82\x83",        // characters, an escaped backslash and blank, unmapped keys
        "\\2q`\\3q`\\1`",               // a drawing font, a font with no FontMap
        "\\F`\\F",                      // footnote marks: the number after each keeps its key
        "`\\^\\[\\+\\-\\,\f ",          // the other markers and escapes, a page end
        "    ",                         // blanks only: no line end in a listing
        "\\^\\[",                       // markers only
        "1\\",                          // a backslash that ends the line
        std::string("\\3\0`\\1\0", 7),  // key 0 in a font with no FontMap and in one with
    };
    std::mt19937 random(26);
    const std::string alphabet = std::string("`12 3q\\\\\\F^[+-,\f~!@#x\x82\x83\x7F") + '\0';
    for (int i = 0; i < 300; ++i) {
      std::string line;
      for (size_t n = random() % 12; n > 0; --n) line += alphabet[random() % alphabet.size()];
      lines.push_back(line);
    }
  }
  FontTable t;
  FontMap text{t, "TEXT"};
  FontMap draw{t, "DRAW"};
  FontMap markers{t, "MARKERS"};
  std::vector<std::string> lines;
};

using Told = std::vector<std::pair<unsigned char, int>>;

// The listing reads lines straight to characters; it must give what the
// block's cells give once mapped, line by line, with the same keys told.
TEST(MapTextLine, GivesWhatTheMappedCellsOfABlockGive) {
  MappingCase c;
  FontTable& t = c.t;
  const std::vector<std::string>& lines = c.lines;
  for (const bool boundMarkers : {false, true}) {
    t.Slots[0] = boundMarkers ? &c.markers : nullptr;
    Block b;
    for (const std::string& line : lines) b.AddTextLine(line);
    Told byBlock;
    MapKeys(t, b,
            [&](const FontMap&, unsigned char key, int row) { byBlock.emplace_back(key, row); });
    Told byLine;
    uint8_t font = 1;
    bool skip = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      std::string expected;
      bool expectedNonBlank = false;
      for (int col = 1; col <= b.LineAt(row)->Count(); ++col) {
        expected += static_cast<char>(b.CellAt(row, col).Char);
        expectedNonBlank = expectedNonBlank || !IsBlankCell(b.CellAt(row, col));
      }
      std::string got(lines[i].size(), '\0');
      bool nonBlank = false;
      char* end = MapTextLine(
          t, lines[i], font, skip, row, got.data(), nonBlank,
          [&](const FontMap&, unsigned char key, int at) { byLine.emplace_back(key, at); });
      got.resize(static_cast<size_t>(end - got.data()));
      EXPECT_EQ(got, expected) << "line " << row << " markers " << boundMarkers;
      EXPECT_EQ(nonBlank, expectedNonBlank) << "line " << row << " markers " << boundMarkers;
    }
    EXPECT_EQ(byLine, byBlock);
    EXPECT_FALSE(byBlock.empty());
  }
}

// A block read with its keys mapped holds the cells, marks and fonts of one
// read and then mapped, the same keys told; unmapped, the cells as read.
TEST(ReadMappedLine, GivesWhatReadingAndThenMappingGive) {
  MappingCase c;
  for (const bool boundMarkers : {false, true}) {
    c.t.Slots[0] = boundMarkers ? &c.markers : nullptr;
    Block read;
    Block expected;
    for (const std::string& line : c.lines) {
      read.AddTextLine(line);
      expected.AddTextLine(line);
    }
    Told byBlock;
    MapKeys(c.t, expected,
            [&](const FontMap&, unsigned char key, int row) { byBlock.emplace_back(key, row); });
    Block got;
    Told byLine;
    bool skip = false;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const std::string& line = c.lines[i];
      got.AddReadLine(line.size(), [&](Cell* cells, LineMarks& marks) {
        return ReadMappedLine(
            c.t, line, got.CurrentFont, marks, skip, static_cast<int>(i) + 1, cells,
            [&](const FontMap&, unsigned char key, int at) { byLine.emplace_back(key, at); });
      });
    }
    EXPECT_EQ(byLine, byBlock);
    EXPECT_EQ(got.CurrentFont, expected.CurrentFont);
    const auto same = [&](const Block& a, const Block& b, const char* what) {
      ASSERT_EQ(a.Count(), b.Count());
      for (int row = 1; row <= a.Count(); ++row) {
        const Line& x = *a.LineAt(row);
        const Line& y = *b.LineAt(row);
        EXPECT_EQ(x.Kind, y.Kind) << what << " line " << row;
        EXPECT_EQ(x.HardEnd, y.HardEnd) << what << " line " << row;
        EXPECT_EQ(x.FormFeed, y.FormFeed) << what << " line " << row;
        ASSERT_EQ(x.Count(), y.Count()) << what << " line " << row;
        for (int col = 1; col <= x.Count(); ++col) {
          const Cell p = *x.At(col);
          const Cell q = *y.At(col);
          EXPECT_TRUE(p.Font == q.Font && p.Char == q.Char && p.Key == q.Key &&
                      p.Mapped == q.Mapped)
              << what << " line " << row << " column " << col << " markers " << boundMarkers;
        }
      }
    };
    same(got, expected, "mapped");
    UnmapKeys(got);
    same(got, read, "unmapped");
  }
}

}  // namespace
}  // namespace glymora
