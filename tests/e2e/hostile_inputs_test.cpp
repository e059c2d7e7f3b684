// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Damaged, huge and strange inputs given to the real program: each run ends
// normally with its whole output and nothing on standard error, which is
// also where the sanitizer builds would report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/conversion_fixture.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The text as LaTeX reads it: a comment sign before a line end joins the lines.
std::string WithoutLineEnds(std::string text) {
  for (size_t p = text.find("%\r\n"); p != std::string::npos; p = text.find("%\r\n", p)) {
    if (p == 0 || text[p - 1] != '\\') text.erase(p, 1);
    ++p;
  }
  std::erase(text, '\r');
  std::erase(text, '\n');
  return text;
}

const char* const kScreenFontNames[] = {"SYSTEM", "TEXT", "ITAL", "BOLD", "MATH", "LINE", "SYMB"};

// Screen fonts for the test fonts in fonts/, so that the preview of JobModes
// 2 and 3 draws real glyphs.
void WriteScreenFonts(const ScratchDir& dir) {
  std::string glyphs;
  for (int i = 0; i < 94 * 8; ++i) glyphs += static_cast<char>(i * 37);
  for (const char* name : kScreenFontNames) {
    dir.Write(std::string("fonts/") + name + ".sft", ScreenFontBytes(8, 8, glyphs));
  }
}

// Runs the document with the test fonts and gives the LaTeX file, expecting
// a run without faults (warnings about what the document holds may come).
std::string ConvertDocument(const ScratchDir& dir, const std::string& document,
                            const std::string& configuration = TestFonts(),
                            const RunLimits& limits = {}, const std::string& keys = "") {
  if (!dir.Exists("fonts")) WriteScreenFonts(dir);
  dir.Write("doc.chi", document);
  dir.Write("doc.ini", "FontDir = fonts\n" + configuration);
  const RunResult run = RunGlymora(dir, {"doc.chi", "doc.ini"}, keys, "C.UTF-8", limits);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(WithoutWarnings(run.err), "");
  EXPECT_EQ(run.out, kMemoryReport);
  return dir.Read("doc.TeX");
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text = Bindings();
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(HostileInputs, EmptyAndEndedFilesGiveTheClosingTextOnly) {
  ScratchDir dir;
  for (const std::string& text :
       {std::string(), std::string(10000, '\x1A'), "\x1A" + Lines({"never read"})}) {
    EXPECT_EQ(ConvertDocument(dir, kChiHeader + text, TestFonts() + "[Preamble]\n%p\n"),
              "%p\r\n<end>");
    // Without the header nothing before the end says it is a document.
    dir.Write("doc.chi", text);
    std::filesystem::remove(dir / "doc.TeX");
    const RunResult run = RunGlymora(dir, {"doc.chi", "doc.ini"});
    EXPECT_EQ(run.exitCode, 65);
    EXPECT_TRUE(run.err.starts_with("glymora: doc.chi: not a ChiWriter document: ")) << run.err;
    EXPECT_FALSE(dir.Exists("doc.TeX"));
  }
}

TEST(HostileInputs, LinesOfBackslashesOnly) {
  // Pairs are escaped backslashes; an odd one at a line's end is dropped.
  // A typed backslash prints as one.
  ScratchDir dir;
  const std::string backslash = "\\mbox{\\textbackslash}";
  const std::string expected = Repeated(backslash, 3) + " " + Repeated(backslash, 3) + " <end>";
  EXPECT_EQ(ConvertDocument(dir, Lines({"\\1\\\\\\\\\\\\", "\\\\\\\\\\\\\\"})), expected);
  const std::string text = ConvertDocument(dir, Lines({std::string(100000, '\\')}));
  EXPECT_EQ(WithoutLineEnds(text), Repeated(backslash, 127) + " <end>");
}

TEST(HostileInputs, HugeLinesConvertAsTheirFirst255Characters) {
  ScratchDir dir;
  std::vector<std::string> longLines;
  std::vector<std::string> cutLines;
  for (const char* piece : {"\\1word \\4x+y ", "\\+\\4 2  ", "\\-\\1 i \\\\ ", "\\F#a\\^b\\[c "}) {
    const std::string line = Repeated(piece, 100000 / static_cast<int>(std::strlen(piece)));
    longLines.push_back(line);
    cutLines.push_back(line.substr(0, 255));
  }
  EXPECT_EQ(ConvertDocument(dir, Lines(longLines)), ConvertDocument(dir, Lines(cutLines)));
}

TEST(HostileInputs, EveryByteValueInDocumentAndConfiguration) {
  std::string bytes;
  for (int c = 0; c < 256; ++c) {
    if (c != 0x1A) bytes += static_cast<char>(c);
  }
  std::string document = kChiHeader + Bindings();
  for (int shift = 0; shift < 40; ++shift) {
    document += (shift % 3 == 0 ? "\\+" : "") + bytes.substr(shift) + bytes.substr(0, shift) + "\n";
  }
  ScratchDir dir;
  for (const char* mode : {"JobMode = 0\n", "JobMode = 2\n", "JobMode = 3\n"}) {
    const std::string text =
        ConvertDocument(dir, document + "\x1A" + bytes, TestFonts() + mode + "[BYTES]\n" + bytes);
    EXPECT_TRUE(text.ends_with("<end>")) << mode;
  }
}

TEST(HostileInputs, ABlockOfTenThousandTiedLines) {
  std::vector<std::string> lines;
  for (int i = 0; i < 9999; ++i) lines.push_back("\\+\\1" + std::to_string(i));
  lines.push_back("\\1last line");
  // The numbers stand over the text, where no script does: lines of text,
  // written after their line.
  std::string numbers;
  for (int i = 0; i < 9999; ++i) numbers += std::to_string(i) + " ";
  ScratchDir dir;
  EXPECT_EQ(WithoutLineEnds(ConvertDocument(dir, Lines(lines))), "last line " + numbers + "<end>");
}

// Thousands of fractions nested in numerators, each a rule with a letter
// below it, and the innermost x over y.
std::string NestedFractions(int depth) {
  std::vector<std::string> lines{"\\+\\4 x"};
  for (int level = 1; level <= depth; ++level) {
    const bool last = level == depth;
    lines.push_back(last ? "\\5---" : "\\+\\5---");
    lines.push_back(last ? "\\-\\4 y" : "\\+\\4 y");
  }
  return Lines(lines);
}

TEST(HostileInputs, FractionsNestedThousandsOfRowsDeep) {
  // A small stack for the program's main thread makes the depth that would
  // overflow it reachable in a short test: the conversion must not need it.
  constexpr int kDepth = 2500;
  ScratchDir dir;
  const std::string text = ConvertDocument(dir, NestedFractions(kDepth), TestFonts(),
                                           RunLimits{.StackBytes = 512 * 1024});
  EXPECT_EQ(WithoutLineEnds(text), "$" + Repeated("\\frac{", kDepth - 1) + "\\frac xy" +
                                       Repeated("}y", kDepth - 1) + "$ <end>");
}

TEST(HostileInputs, ScriptsNestedAcrossTheWidestLine) {
  // Each exponent stands one column right of its base and one row higher.
  constexpr int kDepth = 250;
  std::vector<std::string> lines;
  for (int k = kDepth; k >= 1; --k) lines.push_back("\\+\\4" + std::string(k, ' ') + "x");
  lines.push_back("\\4b");
  ScratchDir dir;
  const std::string text =
      ConvertDocument(dir, Lines(lines), TestFonts(), RunLimits{.StackBytes = 64 * 1024});
  EXPECT_EQ(WithoutLineEnds(text),
            "$b" + Repeated("^{x", kDepth - 1) + "^x" + std::string(kDepth - 1, '}') + "$ <end>");
}

TEST(HostileInputs, AConfigurationOfTenThousandSectionsAndAHundredThousandSymbols) {
  // Sections that the document never binds change nothing of its conversion.
  std::string big = TestFonts("brac = ( (\nsign = S \\sum\n");
  for (int i = 0; i < 10000; ++i) {
    big += "[F" + std::to_string(i) + "]\n" + Identity("math = 1\n");
    for (int j = 0; j < 10; ++j)
      big += "sign = " + std::string(3, static_cast<char>('!' + j)) + " \\int\n";
  }
  const std::string document =
      Lines({"\\+\\4 2      n", "\\4x\\1 and \\6(\\4a\\6S\\1 as", "\\-\\6      i"});
  ScratchDir dir;
  EXPECT_EQ(ConvertDocument(dir, document, big),
            ConvertDocument(dir, document, TestFonts("brac = ( (\nsign = S \\sum\n")));
}

TEST(HostileInputs, DamagedScreenFontsAreReportedOnceAndTheConversionIsWhole) {
  const std::string document = Lines({"\\+\\4 2", "\\1Text \\2italic \\3bold \\4x = y",
                                      "\\1more \\2text \\3and \\4a+b", "\\1end"});
  const std::string configuration = TestFonts() + "JobMode = 3\n";
  const std::string keys = "    ";  // one for each block the preview waits after
  ScratchDir good;
  const std::string expected = ConvertDocument(good, document, configuration, {}, keys);
  EXPECT_TRUE(expected.ends_with(" end <end>")) << expected;

  ScratchDir dir;
  WriteScreenFonts(dir);
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } damaged[] = {
      {"TEXT", ScreenFontBytes(0, 8, std::string(800, '\xFF')), "its glyph width or height is 0"},
      {"ITAL", ScreenFontBytes(8, 0, std::string(800, '\xFF')), "its glyph width or height is 0"},
      {"BOLD", std::string(343, '\x08'), "shorter than its 344-byte header"},
  };
  for (const auto& font : damaged)
    dir.Write(std::string("fonts/") + font.name + ".sft", font.bytes);
  // A million 1 x 1 glyphs, of which only those of the 8-bit codes count.
  dir.Write("fonts/MATH.sft", ScreenFontBytes(1, 1, std::string(1000000, '\x80')));
  dir.Write("doc.chi", document);
  // Pictures, so that the blocks are drawn in their screen fonts.
  dir.Write("doc.ini", "FontDir = fonts\nSnapDir = snaps\n" + configuration);
  const RunResult run = RunGlymora(dir, {"doc.chi", "doc.ini"}, keys);
  EXPECT_EQ(run.exitCode, 0);
  std::string reports;
  for (const auto& font : damaged) {
    reports += std::string("glymora: cannot read screen font 'fonts/") + font.name +
               ".sft': " + font.reason + "; its characters are drawn in the built-in font\n";
  }
  EXPECT_EQ(WithoutWarnings(run.err), reports);
  EXPECT_EQ(run.out, kMemoryReport);
  EXPECT_EQ(dir.Read("doc.TeX"), expected);
}

TEST(HostileInputs, ASettingOutOfRangeIsReportedAndKeepsItsDefault) {
  const std::pair<const char*, const char*> cases[] = {
      {"LineLim = 0", "1 to 32767; it stays 250"},
      {"LineLim = -5", "1 to 32767; it stays 250"},
      {"LineLim = 32768", "1 to 32767; it stays 250"},
      {"LineLim = 65536", "1 to 32767; it stays 250"},
      {"LineLim = 1e300", "1 to 32767; it stays 250"},
      {"SeeLins = -1", "0 to 32767; it stays 25"},
      {"JobMode = 4", "0 to 3; it stays 2"},
      {"JobMode = -1", "0 to 3; it stays 2"},
      {"ForeCol = 16", "0 to 15; it stays 15"},
  };
  ScratchDir dir;
  WriteScreenFonts(dir);
  const std::string document =
      ChiDocument(Lines({"A line of words, long enough to be broken once at least "
                         "when the limit is the default one of seventy."}));
  const std::string expected = ConvertDocument(dir, document);
  const std::string fonts = TestFonts();
  const int line = static_cast<int>(std::count(fonts.begin(), fonts.end(), '\n')) + 2;
  for (const auto& [setting, range] : cases) {
    dir.Write("doc.ini", "FontDir = fonts\n" + fonts + std::string(setting) + "\n");
    const RunResult run = RunGlymora(dir, {"doc.chi", "doc.ini"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "glymora: doc.ini:" + std::to_string(line) + ": " + setting +
                           " is out of its range " + range + "\n");
    EXPECT_EQ(dir.Read("doc.TeX"), expected) << setting;
  }
}

TEST(HostileInputs, ABlockTooLargeForTheMemoryEndsWithTheOutOfMemoryReport) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
  ScratchDir dir;
  dir.Write("doc.chi", Lines({}) + Repeated("\\+x\r\n", 200000) + "x\r\n");
  dir.Write("doc.TeX", "an earlier conversion");
  const RunResult run =
      RunGlymora(dir, {"doc.chi"}, "", "C.UTF-8", RunLimits{.AddressBytes = 128 * 1024 * 1024});
  EXPECT_EQ(run.exitCode, ENOMEM);
  EXPECT_EQ(WithoutWarnings(run.err), "glymora: out of memory\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.Read("doc.TeX"), "an earlier conversion");
#endif
}

}  // namespace
}  // namespace glymora::testing
