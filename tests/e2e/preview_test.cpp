// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Whole runs in the JobModes that draw: keys piped in, screens as pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "convert/conversion_fixture.h"
#include "e2e/run_glymora.h"
#include "fakes.h"
#include "preview/canvas.h"
#include "preview/pixels.h"

namespace glymora::testing {
namespace {

const std::string kKeys = IdentityKeys("\r\n");

// Two fonts that show every key as itself; their screen fonts are in fonts/.
std::string Configuration(int jobMode) {
  return "JobMode = " + std::to_string(jobMode) +
         "\r\nSnapDir = snaps\r\nFontDir = fonts\r\n[Preamble]\r\n\\begin{document}\r\n"
         "[SYSTEM]\r\n" +
         kKeys + "[STANDARD]\r\n" + kKeys + "[BOLD]\r\n" + kKeys;
}

const std::string kDocument = ChiDocument("\\U1STANDARD\r\n\\U2BOLD\r\none\r\n\\2two\r\nthree\r\n");

// Every glyph a 2 x 2 square.
const std::string kSquares = ScreenFontBytes(2, 2, std::string(94, '\xF0'));

// The pixels of a picture as EGA colour numbers, row by row; empty when it
// cannot be read.
std::vector<int> ReadPicture(const std::filesystem::path& path) {
  const std::vector<uint8_t> rgb = ReadRgb(path.string());
  std::vector<int> colours;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    int colour = -1;
    for (int c = 0; c < 16; ++c) {
      const Rgb& p = kEgaPalette[static_cast<size_t>(c)];
      if (p.Red == rgb[i] && p.Green == rgb[i + 1] && p.Blue == rgb[i + 2]) colour = c;
    }
    colours.push_back(colour);
  }
  return colours;
}

int At(const std::vector<int>& picture, int x, int y) {
  return picture[static_cast<size_t>(y * Canvas::kWidth + x)];
}

// Whether text stands at (x, y) in the colour, as the 8 x 8 font draws it.
bool ShowsText(const std::vector<int>& picture, int x, int y, std::string_view text, int colour) {
  Canvas expected;
  expected.SetColor(15);
  expected.OutTextXY(x, y, text);
  for (int r = y; r < y + 8; ++r) {
    for (int c = x; c < x + 8 * static_cast<int>(text.size()); ++c) {
      if ((expected.GetPixel(c, r) == 15) != (At(picture, c, r) == colour)) return false;
    }
  }
  return true;
}

size_t Pictures(const ScratchDir& dir) {
  if (!dir.Exists("snaps")) return 0;
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir / "snaps")) ++n;
  return n;
}

TEST(Preview, EachBlockWaitsForAKeyAndEscapeStops) {
  // Any key but Escape goes on, an extended one too (0 and 59 is F1).
  const std::pair<std::string, size_t> cases[] = {
      {"\x1B", 1}, {"a\x1B", 2}, {std::string("\0;\x1B", 3), 2}, {"abc", 3}, {"", 1}};
  for (const auto& [keys, shown] : cases) {
    ScratchDir dir;
    dir.Write("paper.chi", kDocument);
    dir.Write("Glymora.ini", Configuration(1));
    dir.Write("fonts/STANDARD.sft", kSquares);
    dir.Write("fonts/BOLD.sft", kSquares);
    dir.Write("paper.TeX", "an earlier conversion");
    const RunResult run = RunGlymora(dir, {"paper.chi"}, keys);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // A run stopped before the last block says where.
    const std::string reason = shown == 3     ? ""
                               : keys.empty() ? "the keys ended"
                                              : "stopped by Escape";
    EXPECT_EQ(run.err, reason.empty() ? ""
                                      : "glymora: paper.chi:" + std::to_string(shown + 4) +
                                            ": warning: " + reason +
                                            " before the end of the document: the blocks "
                                            "before line " +
                                            std::to_string(shown + 4) + " were shown\n")
        << keys;
    EXPECT_EQ(run.out, kMemoryReport);
    EXPECT_EQ(Pictures(dir), shown) << keys;
    // A preview writes no output: the earlier one stays, and nothing else is left.
    EXPECT_EQ(dir.Read("paper.TeX"), "an earlier conversion");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 5);
  }
}

TEST(Preview, PipedKeysAreNeitherLostNorWaitedForForever) {
  ScratchDir dir;
  std::string document = "\\U1STANDARD\r\n";
  for (int i = 0; i < 1002; ++i) document += "x\r\n";
  dir.Write("paper.chi", document);
  std::string configuration = Configuration(1);
  configuration.replace(configuration.find("SnapDir = snaps"), 15, "");
  dir.Write("paper.ini", configuration);
  // A thousand spaces page through a thousand blocks; the keys end at the
  // block of line 1002, which ends at line 1003.
  const RunResult run = RunGlymora(dir, {"paper.chi", "paper.ini"}, std::string(1000, ' '));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("paper.chi:1003: warning: the keys ended before the end of the "
                         "document: the blocks before line 1003 were shown\n"),
            std::string::npos)
      << run.err;
  // An endless pipe of answers: the conversion reads only what it needs.
  dir.Write("paper.ini", "JobMode = 2\r\n" + configuration.substr(configuration.find("\r\n") + 2));
  const std::string command = "cd '" + dir.Path().string() +
                              "' && yes | '" GLYMORA_BINARY "' paper.chi paper.ini >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(dir.Read("paper.TeX").ends_with("\\end{document}"));
}

TEST(Preview, TheScreenOfABlockInJobModeOne) {
  ScratchDir dir;
  dir.Write("paper.chi", "\\U1STANDARD\r\n\\U2BOLD\r\n\\+\\2x\r\na\\1b c\r\n");
  dir.Write("Glymora.ini", Configuration(1) + "RowDist = 6\r\nBackCol = 4\r\nForeCol = 14\r\n");
  dir.Write("fonts/STANDARD.sft", kSquares);
  dir.Write("fonts/BOLD.sft", kSquares);
  ASSERT_EQ(RunGlymora(dir, {"paper.chi"}, "\x1B").exitCode, 0);
  const std::vector<int> screen = ReadPicture(dir / "snaps/paper-block0001.png");
  ASSERT_EQ(screen.size(), 640u * 480u);
  // The band, y 20 to 20 + (2 + 2) * 6; the keys in their screen fonts.
  EXPECT_EQ(At(screen, 639, 20), 4);
  EXPECT_EQ(At(screen, 0, 44), 4);
  EXPECT_EQ(At(screen, 0, 45), 0);
  EXPECT_EQ(At(screen, 27, 26), 14);  // "x", line 1 at y 26
  EXPECT_EQ(At(screen, 27, 32), 14);  // "a", line 2 at y 32
  EXPECT_EQ(At(screen, 29, 32), 14);  // "b", 2 pixels on
  EXPECT_EQ(At(screen, 31, 32), 4);   // the space has no glyph
  // G = 20 + 2 * 6 + 16 = 48: the grid's lines at G + 8 k, the names of the
  // fonts at x 570 from G + 8 n + 60 on.
  EXPECT_TRUE(ShowsText(screen, 0, 56, " 1", 7));
  EXPECT_TRUE(ShowsText(screen, 27, 56, "x", 2));
  EXPECT_TRUE(ShowsText(screen, 0, 64, " 2", 15));
  EXPECT_TRUE(ShowsText(screen, 27, 64, "a", 2));
  EXPECT_TRUE(ShowsText(screen, 35, 64,
                        "b\xFA"
                        "c",
                        15));
  EXPECT_TRUE(ShowsText(screen, 570, 124, "STANDARD", 15));
  EXPECT_TRUE(ShowsText(screen, 570, 134, "BOLD", 2));
}

TEST(Preview, AScreenFontThatCannotBeReadIsReportedOnceAndTheRunGoesOn) {
  // Without SnapDir (and without a window) nothing is drawn: no screen font
  // is read, so none is reported.
  for (const bool pictures : {true, false}) {
    for (int jobMode : {1, 2, 3}) {
      ScratchDir dir;
      dir.Write("paper.chi", kDocument);
      std::string configuration = Configuration(jobMode);
      if (!pictures) configuration.erase(configuration.find("SnapDir"), 17);
      dir.Write("Glymora.ini", configuration);
      dir.Write("fonts/STANDARD.sft", std::string(100, '\x08'));  // shorter than its header
      const RunResult run = RunGlymora(dir, {"paper.chi"}, "xyz");
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.out, kMemoryReport);
      EXPECT_EQ(run.err,
                pictures
                    ? "glymora: cannot read screen font 'fonts/STANDARD.sft': shorter than its "
                      "344-byte header; its characters are drawn in the built-in font\n"
                      "glymora: cannot read screen font 'fonts/BOLD.sft': No such file or "
                      "directory; its characters are drawn in the built-in font\n"
                    : "")
          << jobMode << pictures;
      EXPECT_EQ(Pictures(dir), pictures ? 3u : 0u);
      // The conversion is complete in the modes that convert; a preview writes none.
      EXPECT_EQ(dir.Exists("paper.TeX"), jobMode != 1);
      if (jobMode != 1) {
        const std::string tex = dir.Read("paper.TeX");
        EXPECT_NE(tex.find("three"), std::string::npos) << tex;
        EXPECT_TRUE(tex.ends_with("\\end{document}")) << tex;
      }
      if (!pictures) continue;
      const std::vector<int> screen = ReadPicture(dir / "snaps/paper-block0001.png");
      ASSERT_FALSE(screen.empty());
      EXPECT_TRUE(ShowsText(screen, 27, 25, "one", 15)) << jobMode;
    }
  }
}

TEST(Preview, WithoutADisplaySdlIsNeverLoaded) {
  // The dynamic loader's log of a drawing run with no display named.
  ScratchDir dir;
  dir.Write("paper.chi", kDocument);
  dir.Write("Glymora.ini", Configuration(2));
  const std::string command = "cd '" + dir.Path().string() + "' && env -i LD_DEBUG=libs '" +
                              GLYMORA_BINARY + "' paper.chi > /dev/null 2> loader.log";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string log = dir.Read("loader.log");
  EXPECT_NE(log.find("libc.so"), std::string::npos) << log;  // the log lists what is loaded
  EXPECT_EQ(log.find("libSDL2"), std::string::npos) << log;
  EXPECT_EQ(Pictures(dir), 3u);
}

TEST(Preview, ExtremeBlocksAndSettingsStayOnTheScreen) {
  // A block of hundreds of tied lines, each as long as a line can be, with
  // settings far outside the screen and the palette.
  std::string doc = "\\U1STANDARD\r\n";
  for (int i = 0; i < 800; ++i)
    doc += "\\+" + std::string(253, static_cast<char>('!' + i % 90)) + "\r\n";
  doc += "end\r\n";
  for (const char* settings : {"RowDist = 32767\r\nForeCol = -5\r\nBackCol = 99999\r\n",
                               "RowDist = -32768\r\n", "RowDist = 0\r\n"}) {
    ScratchDir dir;
    dir.Write("paper.chi", doc);
    dir.Write("Glymora.ini", std::string(settings) + Configuration(3));
    dir.Write("fonts/STANDARD.sft", ScreenFontBytes(24, 24, std::string(94 * 72, '\xA5')));
    const RunResult run = RunGlymora(dir, {"paper.chi"}, "x");
    EXPECT_EQ(run.exitCode, 0) << settings << run.err;
    EXPECT_EQ(run.out, kMemoryReport);
    EXPECT_EQ(Pictures(dir), 1u) << settings;
  }
}

TEST(Preview, ABlockTallerThanTheScreenIsPicturedWholeOneScreenfulAFile) {
  // A short block, then one of 40 tied lines: its grid runs from y 236 to
  // 564, past the first screenful, and the run ends on it.
  std::string doc = "\\U1STANDARD\r\nfirst\r\n";
  for (int i = 1; i < 40; ++i) doc += "\\+x\r\n";
  doc += "last\r\n";
  for (int jobMode : {1, 3}) {
    ScratchDir dir;
    dir.Write("paper.chi", doc);
    dir.Write("Glymora.ini", Configuration(jobMode));
    dir.Write("fonts/STANDARD.sft", kSquares);
    const RunResult run = RunGlymora(dir, {"paper.chi"}, "xx");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kMemoryReport);  // the tall canvas is given back
    EXPECT_EQ(Pictures(dir), 3u) << jobMode;
    EXPECT_FALSE(dir.Exists("snaps/paper-block0001-2.png"));
    const std::vector<int> first = ReadPicture(dir / "snaps/paper-block0002.png");
    const std::vector<int> second = ReadPicture(dir / "snaps/paper-block0002-2.png");
    ASSERT_EQ(first.size(), 640u * 480u);
    ASSERT_EQ(second.size(), 640u * 480u) << jobMode;
    // Line 1 of the grid at y 244 on the first screenful, line 40 at 556,
    // y 76 on the second, over the ruler's "1".
    EXPECT_TRUE(ShowsText(first, 0, 244, " 1", 7));
    EXPECT_TRUE(ShowsText(second, 0, 76, "40", 15)) << jobMode;
    EXPECT_TRUE(ShowsText(second, 28, 94, "1", 8));
    EXPECT_TRUE(ShowsText(second, 570 + 5 * (jobMode == 3), 136, "STANDARD", 15));
  }
}

TEST(Preview, ShowTextInJobModeThreeMakesTheWriterHoldOneLineFewer) {
  // Holding back 2 lines: after "A" and "b", the first of three closing line
  // breaks writes "A" out in JobMode 3 (ShowText counted one break more)
  // but not in JobMode 2. In JobMode 3 the breaks that follow no longer see
  // the ones written out, and the file ends in two empty lines, not one.
  for (int jobMode : {2, 3}) {
    ScratchDir dir;
    dir.Write("paper.chi", Bindings() + "\\1b\r\n");
    dir.Write("paper.ini", TestFonts() + "JobMode = " + std::to_string(jobMode) +
                               "\nSeeLins = 2\nEndText = \xFE\xFE\xFE\n[Preamble]\nA\n");
    const RunResult run = RunGlymora(dir, {"paper.chi", "paper.ini"}, "x");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.Read("paper.TeX"), jobMode == 3 ? "A\r\nb \r\n\r\n\r\n" : "A\r\nb \r\n\r\n");
  }
}

TEST(Preview, TheNewestLinesOfTheLatexTextStayInView) {
  // Forty words, one to an output line (LineLim 8) and all held back: the
  // LaTeX area under the block cannot hold them, so the oldest give way.
  std::string line;
  for (int i = 1; i <= 40; ++i) line += (i < 10 ? "w0" : "w") + std::to_string(i) + " ";
  ScratchDir dir;
  dir.Write("paper.chi", "\\U1STANDARD\r\n" + line + "\r\n");
  dir.Write("Glymora.ini", "LineLim = 8\r\nSeeLins = 80\r\n" + Configuration(3));
  dir.Write("fonts/STANDARD.sft", kSquares);
  const RunResult run = RunGlymora(dir, {"paper.chi"}, "x");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<int> screen = ReadPicture(dir / "snaps/paper-block0001.png");
  ASSERT_EQ(screen.size(), 640u * 480u);
  const auto shownAt = [&](std::string_view word) {
    for (int y = 0; y <= Canvas::kHeight - 8; ++y) {
      if (ShowsText(screen, 0, y, word, 2)) return y;
    }
    return -1;
  };
  EXPECT_GT(shownAt("w40"), shownAt("w30"));
  EXPECT_GT(shownAt("w30"), 0);
  EXPECT_EQ(shownAt("w01"), -1);
}

}  // namespace
}  // namespace glymora::testing
