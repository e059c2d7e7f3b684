// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/configuration.h"

#include <gtest/gtest.h>

#include "output/tex_writer.h"
#include "test_support.h"

namespace glymora {
namespace {

// Reads a configuration given as text; the writer's output is the preamble.
struct Configured {
  // Members are built in the order of their declaration, so out must stay declared before writer,
  // which takes its file here.
  explicit Configured(const std::string& ini) : writer(out.File(), 25, 70) {
    IniReader reader(TextFileReader::FromMemory(ini));
    ReadConfiguration(reader, config, writer);
    // The limits are known only once the whole text has been read, so they are handed to the
    // writer afterwards.
    writer.SetLimits(config.Settings.LineLim, config.Settings.SeeLins);
  }
  // The flush must come first, or lines the writer still holds would be absent from the text.
  std::string Output() {
    writer.FlushAll();
    return out.Text();
  }
  testing::MemoryOutput out;
  TexWriter writer;
  Configuration config;
};

// An empty text stands in for an absent file here, so these values are what a setting keeps when
// nothing names it.
TEST(ReadConfiguration, DefaultsWithoutAFile) {
  Configured c("");
  const Settings& s = c.config.Settings;
  EXPECT_EQ(s.FontDir, "");
  EXPECT_EQ(s.FontExt, "sft");
  EXPECT_EQ(s.EndText, "\xFE\\end{document}");
  EXPECT_EQ(c.config.JobMode, 2);
  EXPECT_EQ(s.RowDist, 5);
  EXPECT_EQ(s.ForeCol, 15);
  EXPECT_EQ(s.BackCol, 1);
  EXPECT_EQ(s.MathCol, 1);
  EXPECT_EQ(s.TabuPos, 6);
  EXPECT_EQ(s.BegRefr, 60);
  EXPECT_EQ(s.EndRefr, 80);
  EXPECT_EQ(s.SnapDir, "");
  EXPECT_EQ(s.LineLim, 70);
  EXPECT_EQ(s.SeeLins, 25);
  EXPECT_TRUE(s.AuthorLineEnds);
  EXPECT_EQ(c.config.Fonts.Slots[0], nullptr);
  EXPECT_EQ(c.Output(), "");
}

// A line that looks like a setting stays text inside the preamble, so JobMode keeps its default 2.
// Leading blanks go, while comments and empty lines stay. [MyPreamble] is a different section and
// its line is not copied; a second [Preamble] continues the first. Each copied line ends in CR LF,
// even the last one, which has no line end in the input.
TEST(ReadConfiguration, PreambleLinesAreCopiedNotInterpreted) {
  Configured c(
      "[Preamble]\n\\documentclass{article}\n  JobMode = 1\n; kept\n\n[MyPreamble]\n"
      "x = 1\n[Preamble]\nlast line");
  EXPECT_EQ(c.config.JobMode, 2);
  EXPECT_EQ(c.Output(), "\\documentclass{article}\r\nJobMode = 1\r\n; kept\r\n\r\nlast line\r\n");
}

// The settings stand under a font section on purpose: global keys count there too. The later
// "jobmode = 3" in lower case leaves the 1 from JobMode in place.
TEST(ReadConfiguration, GlobalKeysAnywhereOutsideThePreamble) {
  Configured c(
      "[FONTA]\nJobMode = 1\nFontExt = chr4\nLineLim=40\nSeeLins = 3\nTabuPos = 2.5\n"
      "MathCol = -2.5\nBegRefr = 700\nEndRefr = none\nFontDir = my fonts\n"
      "jobmode = 3\nSnapDir = shots\\Run 1\nLineEnds = join\n");
  EXPECT_EQ(c.config.JobMode, 1);
  // The extension is cut to three characters: "chr4" becomes "chr".
  EXPECT_EQ(c.config.Settings.FontExt, "chr");
  EXPECT_EQ(c.writer.LineLimit(), 40);
  EXPECT_EQ(c.writer.KeepLines(), 3);
  EXPECT_EQ(c.config.Settings.TabuPos, 3);
  EXPECT_EQ(c.config.Settings.MathCol, -3);
  EXPECT_EQ(c.config.Settings.BegRefr, 700);
  // A value that is no number gives 0, not the default 80.
  EXPECT_EQ(c.config.Settings.EndRefr, 0);
  EXPECT_EQ(c.config.Settings.FontDir, "my fonts");
  EXPECT_EQ(c.config.Settings.SnapDir, "shots\\Run 1");
  EXPECT_FALSE(c.config.Settings.AuthorLineEnds);
}

// The order of the lines matters: a text is given to a key only when the section's key row already
// holds that character, and FONTB can take texts from FONTA because that section has been read
// before it.
TEST(ReadConfiguration, FontSectionsFillTheirMaps) {
  Configured c(
      "a = ignored before any font\n[FONTA]\nb = \\beta\nAK = "
      "`1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./ \n"
      "math = 1\na = \\alpha\ncomm = \\it and a comment far longer than thirty characters\n"
      "[FONTB]\nAK = a\nbase = FONTA\ndraw = 1\nmath = yes\n[system]\n[SYSTEM]\n");
  const FontMap* a = c.config.Fonts.FindMap("fonta");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->Math);
  EXPECT_FALSE(a->Draw);
  // Thirty characters are kept, which ends the comment after the first letter of "than".
  EXPECT_EQ(a->Comment, "\\it and a comment far longer t");
  EXPECT_EQ(a->Text(42), nullptr);  // "b" came before the keys were given
  ASSERT_NE(a->Replacement('a'), nullptr);
  EXPECT_EQ(*a->Replacement('a'), "\\alpha");

  const FontMap* b = c.config.Fonts.FindMap("FONTB");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->Draw);
  // "math = yes" does not switch the flag on; "math = 1" did so for FONTA.
  EXPECT_FALSE(b->Math);
  ASSERT_NE(b->Text(1), nullptr);  // "a" sits at position 1 in FONTB
  // The base's text follows the character: "a" is at position 27 in FONTA and at 1 here.
  EXPECT_EQ(*b->Text(1), "\\alpha");

  // The section spelled in capitals is the one bound to slot 0, although [system] comes before it.
  ASSERT_NE(c.config.Fonts.Slots[0], nullptr);
  EXPECT_EQ(c.config.Fonts.Slots[0]->Name, "SYSTEM");
}

// The first blank ends the keys and the rest is the text, so a blank inside either one is written
// as the byte 0x7F.
TEST(ReadConfiguration, SymbolEntriesGoToTheirLists) {
  Configured c(
      "[MATH]\nbrac = ([{ \\left(\nsign = \x7F\x7Fq  \\sum\x7Fx\nwide = abcdefghijklm "
      "\\widehat{}\\textrm{and more}\nacce = ^\n");
  ASSERT_EQ(c.config.SignList.Count(), 2);
  const SymbolItem& brac = *c.config.SignList.At(1);
  EXPECT_EQ(brac.Keys.View(), "([{");
  EXPECT_EQ(brac.Text.View(), "\\left(");
  // Entries of brac and sign share one list, in the order read; this field tells them apart.
  EXPECT_EQ(brac.Bracket, 1);
  EXPECT_EQ(brac.Font, c.config.Fonts.FindMap("MATH"));
  const SymbolItem& sign = *c.config.SignList.At(2);
  EXPECT_EQ(sign.Keys.View(), "  q");
  // Of the two blanks after the keys one separates and the other stays in the text; the 0x7F
  // before "x" becomes a blank.
  EXPECT_EQ(sign.Text.View(), " \\sum x");
  EXPECT_EQ(sign.Bracket, 0);
  ASSERT_EQ(c.config.WideList.Count(), 1);
  // Thirteen keys are given and ten kept; the text below is cut as well, after 18 characters.
  EXPECT_EQ(c.config.WideList.At(1)->Keys.View(), "abcdefghij");
  EXPECT_EQ(c.config.WideList.At(1)->Text.View(), "\\widehat{}\\textrm{");
  ASSERT_EQ(c.config.AccentList.Count(), 1);
  EXPECT_EQ(c.config.AccentList.At(1)->Keys.View(), "^");
  EXPECT_EQ(c.config.AccentList.At(1)->Text.View(), "");
}

// The inner scope destroys the original before the checks, so a pointer or reference left to its
// fonts would dangle.
TEST(CopyConfiguration, TheCopyHasFontsOfItsOwnAndOutlivesTheOriginal) {
  Configuration copy;
  {
    Configured c(
        "LineLim = 40\nJobMode = 0\n[SYSTEM]\nAK = ab\na = x\n[MATH]\nAK = ab\nbase = SYSTEM\n"
        "b = \\beta\nsign = a \\sum\nwide = b \\hat{}\nacce = ^\n[MATH]\nAK = ab\n");
    // Slot 3 gets the first of the two fonts named MATH, which a lookup by name would not return;
    // the copy therefore has to match fonts by their place in the list.
    c.config.Fonts.Slots[3] = c.config.Fonts.Maps()[1].get();
    CopyConfiguration(c.config, copy);
  }
  EXPECT_EQ(copy.Settings.LineLim, 40);
  EXPECT_EQ(copy.JobMode, 0);
  // Both fonts named MATH are kept, and the later one is still found first.
  ASSERT_EQ(copy.Fonts.Maps().size(), 3u);
  const FontMap* system = copy.Fonts.Maps()[0].get();
  const FontMap* math = copy.Fonts.Maps()[1].get();
  EXPECT_EQ(copy.Fonts.FindMap("MATH"), copy.Fonts.Maps()[2].get());
  EXPECT_EQ(copy.Fonts.Slots[0], system);
  EXPECT_EQ(copy.Fonts.Slots[3], math);
  EXPECT_EQ(copy.Fonts.Slots[1], nullptr);
  // Each map refers to its table, and the copied one must refer to the copy's.
  EXPECT_EQ(&math->Table, &copy.Fonts);
  ASSERT_NE(math->Text(1), nullptr);
  // This text came from the base font SYSTEM, so inherited texts are copied too.
  EXPECT_EQ(*math->Text(1), "x");
  EXPECT_EQ(*math->Text(2), "\\beta");
  EXPECT_EQ(math->KeyChar(2), 'b');
  ASSERT_EQ(copy.SignList.Count(), 1);
  // The symbol was read under the first MATH and must keep that font, not the later one of the
  // same name.
  EXPECT_EQ(copy.SignList.At(1)->Font, math);
  EXPECT_TRUE(copy.SignList.SomeItemStartsWith('a'));
  EXPECT_EQ(copy.SignList.KeyIndex('a'), 0);
  ASSERT_EQ(copy.WideList.Count(), 1);
  EXPECT_EQ(copy.WideList.At(1)->Font, math);
  ASSERT_EQ(copy.AccentList.Count(), 1);
  EXPECT_EQ(copy.AccentList.At(1)->Text.View(), "");
}

// The range is checked after rounding: 32767.5 becomes 32768 and no longer fits. A number out of
// range gives no value instead of wrapping, as 65536 would to 0, while a text that is no number
// gives 0.
TEST(SettingNumber, RoundsHalfAwayFromZeroAndHoldsOnly16Bits) {
  const std::pair<const char*, std::optional<int16_t>> cases[] = {{"2.5", 3},
                                                                  {"-2.5", -3},
                                                                  {"2.4", 2},
                                                                  {"32767", 32767},
                                                                  {"-32768", -32768},
                                                                  {"32767.5", std::nullopt},
                                                                  {"32768", std::nullopt},
                                                                  {"65536", std::nullopt},
                                                                  {"-70000", std::nullopt},
                                                                  {"1e30", std::nullopt},
                                                                  {"x", 0}};
  for (auto [text, value] : cases) EXPECT_EQ(SettingNumber(text), value) << text;
}

}  // namespace
}  // namespace glymora
