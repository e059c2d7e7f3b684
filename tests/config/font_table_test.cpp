// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/font_table.h"

#include <gtest/gtest.h>

namespace glymora {
namespace {

TEST(FontTable, KeyboardLayout) {
  FontTable t;
  EXPECT_EQ(t.KeyPosition('`'), 1);
  EXPECT_EQ(t.KeyPosition('\\'), 14);
  EXPECT_EQ(t.KeyPosition('q'), 15);
  EXPECT_EQ(t.KeyPosition('/'), 47);
  EXPECT_EQ(t.KeyPosition(' '), 96);
  EXPECT_EQ(t.KeyPosition('~'), 49);
  EXPECT_EQ(t.KeyPosition('|'), 62);
  EXPECT_EQ(t.KeyPosition('"'), 85);
  EXPECT_EQ(t.KeyPosition('?'), 95);
  EXPECT_EQ(t.KeyPosition(0xA0), 0);
}

TEST(FontTable, FindMapNormalisesTheAskedNameOnly) {
  FontTable t;
  t.AddMap(std::make_unique<FontMap>(t, "system"));
  EXPECT_EQ(t.FindMap("SYSTEM"), nullptr);
  FontMap& first = t.AddMap(std::make_unique<FontMap>(t, "SYSTEM"));
  EXPECT_EQ(t.FindMap("  sys tem "), &first);
  FontMap& second = t.AddMap(std::make_unique<FontMap>(t, "SYSTEM"));
  EXPECT_EQ(t.FindMap("system"), &second);
  t.AddMap(std::make_unique<FontMap>(t, "LONGFONTNAME"));
  EXPECT_EQ(t.FindMap("LONGFONTNAME"), nullptr);
  EXPECT_NE(t.FindMap("LONGFONT"), nullptr);
}

TEST(FontMap, KeyRowsAndReplacements) {
  FontTable t;
  FontMap m(t, "F");
  m.SetKey('a', "\\early");
  EXPECT_EQ(m.Text(27), nullptr);
  m.SetKeyRow("AK", std::string(47, 'a') + "\x7F" + "zz");
  EXPECT_EQ(m.KeyChar(1), 'a');
  EXPECT_EQ(m.KeyChar(48), ' ');
  EXPECT_EQ(m.KeyChar(49), '\0');
  m.SetKeyRow("CK", "bbbb");
  EXPECT_EQ(m.KeyChar(1), 'a');
  m.SetKeyRow("BK", "bb");
  m.SetKey('b', "\\beta");
  ASSERT_NE(m.Text(49), nullptr);
  ASSERT_NE(m.Text(50), nullptr);
  EXPECT_EQ(*m.Text(50), "\\beta");
  EXPECT_EQ(m.Text(51), nullptr);

  EXPECT_EQ(m.ScreenChar('~'), 'b');
  EXPECT_EQ(m.ScreenChar('#'), kNoCharacter);   // nothing given at its position
  EXPECT_EQ(m.ScreenChar(0xA0), kNoCharacter);  // not on the keyboard
  EXPECT_EQ(*m.Replacement('!'), "\\beta");
  EXPECT_EQ(m.Replacement(0xA0), nullptr);
}

TEST(FontMap, ReplacementWithoutACharacterStillCounts) {
  FontTable t;
  FontMap base(t, "BASE");
  base.SetKeyRow("AK", "`1");
  base.SetKey('1', "\\one");
  FontMap m(t, "M");
  m.SetKeyRow("AK", "1");
  m.CopyFrom(&base);
  m.CopyFrom(nullptr);
  ASSERT_NE(m.Text(1), nullptr);
  EXPECT_EQ(*m.Text(1), "\\one");  // the text follows the character, not the position
  m.KeyChars[0] = '\0';
  EXPECT_EQ(m.ScreenChar('`'), kNoCharacter);
  EXPECT_EQ(*m.Replacement('`'), "\\one");
}

TEST(FontMap, KeysAboveTheKeyboardHaveTextsOfTheirOwn) {
  // A Latin font gives a text to the byte 0xA1; a font whose keyboard holds
  // that character (a Cyrillic "б" on the , key) keeps its own text there.
  FontTable t;
  FontMap latin(t, "LATIN");
  latin.SetKeyRow("AK", "abc");
  latin.SetKey('\xA1', "\\'\\i");
  FontMap cyrillic(t, "CYR");
  cyrillic.SetKeyRow("AK", "\xA1");
  cyrillic.SetKey('\xA1', "b");
  cyrillic.CopyFrom(&latin);
  const struct {
    const FontMap& map;
    unsigned char key;
    unsigned char screen;
    const char* text;
  } cases[] = {
      {latin, 0xA1, 0xA1, "\\'\\i"},
      {latin, 0xA2, kNoCharacter, nullptr},
      {cyrillic, '`', 0xA1, "b"},
      {cyrillic, 0xA1, 0xA1, "\\'\\i"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.map.ScreenChar(c.key), c.screen) << c.map.Name << int(c.key);
    const std::string* text = c.map.Replacement(c.key);
    EXPECT_EQ(text == nullptr ? "" : *text, c.text == nullptr ? "" : c.text) << int(c.key);
  }
}

TEST(FontMap, AFontThatIsItsOwnBaseKeepsTheTextOfItsFirstPosition) {
  // A section may name itself in "base": it is already in the list. A
  // character at three positions, only the first with a text, gives all three
  // that text, and the texts being copied are never lost on the way.
  FontTable t;
  FontMap m(t, "SELF");
  m.SetKeyRow("AK", "abab");
  m.SetKey('a', "\\first");
  m.Texts[3] = std::make_unique<const std::string>("\\fourth");
  m.CopyFrom(&m);
  for (int p : {1, 3}) EXPECT_EQ(*m.Text(p), "\\first") << p;
  for (int p : {2, 4}) EXPECT_EQ(*m.Text(p), "\\fourth") << p;
}

}  // namespace
}  // namespace glymora
