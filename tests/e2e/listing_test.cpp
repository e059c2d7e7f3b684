// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Whole runs in JobMode 0, where blocks are listed character by character.
#include <gtest/gtest.h>

#include "e2e/run_glymora.h"
#include "fakes.h"

namespace glymora::testing {
namespace {

// The AK line gives the font RUSSIAN one character for each key, in key order, so text typed on
// Latin keys is stored as Latin letters and becomes Cyrillic only through this font. SYSTEM and
// STANDARD show each key as itself.
const std::string kConfiguration =
    "; fonts that show keys as themselves, and one with Cyrillic letters\r\n"
    "JobMode = 0\r\n"
    "[Preamble]\r\n"
    "\\documentclass{article}\r\n"
    "\\begin{document}\r\n"
    "[SYSTEM]\r\n" +
    IdentityKeys("\r\n") + "[STANDARD]\r\n" + IdentityKeys("\r\n") +
    "[RUSSIAN]\r\n"
    "AK = "
    "\xF1\x31\x32\x33\x34\x35\x36\x37\x38\x39\x30-="
    "\\\xA9\xE6\xE3\xAA\xA5\xAD\xA3\xE8\xE9\xA7\xE5\xEA"
    "\xE4\xEB\xA2\xA0\xAF\xE0\xAE\xAB\xA4\xA6\xED\xEF\xE7\xE1\xAC\xA8\xE2\xEC\xA1\xEE.\x7F\r\n";

// Slot 1 is bound to STANDARD and slot # to RUSSIAN, so \# switches to Cyrillic for "ghbdtn" and
// \1 switches back for " y". Neither the \H header nor the line after it reaches the expected
// output.
const std::string kDocument =
    "\\1cw 3.16\r\n"
    "\\U1STANDARD\r\n"
    "\\U#RUSSIAN\r\n"
    "\\pPL  129\r\n"
    "\\+\r\n"
    " 2\r\n"
    "x\\#ghbdtn\\1 y\r\n"
    "\\-\r\n"
    "\\ \\ i\r\n"
    "\\=\r\n"
    "\r\n"
    "note\\F#here\x0c\r\n"
    "\\Hheader\r\n"
    "never listed\r\n"
    "\x1A";

TEST(Listing, BlocksAreListedAheadOfTheHeldPreamble) {
  ScratchDir dir;
  dir.Write("PAPER.CHI", kDocument);
  dir.Write("Glymora.ini", kConfiguration);
  const RunResult run = RunGlymora(dir, {"PAPER.CHI"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, kMemoryReport);
  EXPECT_EQ(dir.Read("PAPER.TeX"),
            " 2\r\n"
            "x\xAF\xE0\xA8\xA2\xA5\xE2 y\r\n"  // "привет" typed on Latin keys
            "  i\r\n"
            "notex#here\r\n"
            "\\documentclass{article}\r\n"
            "\\begin{document}\r\n"
            "\r\n"
            "\\end{document}");
}

TEST(Listing, HeldTextIsWrittenFirstWhenNothingIsHeldBack) {
  ScratchDir dir;
  dir.Write("paper.chi", "\\U1STANDARD\r\nabc\r\n");
  dir.Write("Glymora.ini", "SeeLins = 0\r\n" + kConfiguration);
  ASSERT_EQ(RunGlymora(dir, {"paper.chi"}).exitCode, 0);
  EXPECT_EQ(dir.Read("paper.TeX"),
            "\\documentclass{article}\r\n\\begin{document}\r\nabc\r\n\r\n\\end{document}");
}

TEST(Writer, LinesAreWrappedAndControlBytesRevisePendingText) {
  ScratchDir dir;
  dir.Write("empty.chi", ChiDocument(""));
  // The literal is cut after \xFB\xFB because a hex escape takes every hex digit that follows it,
  // and the "b" of "b}" would be read as part of the byte.
  dir.Write("Glymora.ini",
            "LineLim = 30\r\n"
            "[Preamble]\r\n"
            "one two three four five six seven eight nine\r\n"
            "\\usepackage{a}\xFB\xFB"
            "b}\r\n"
            "\xFB\r\n"
            "\xFE\xFE\xFE\r\n"
            "word \xFEX\xF3\r\n"
            "[Other]\r\n"
            "EndText = \xFE\\end{document}\xFE\r\n");
  ASSERT_EQ(RunGlymora(dir, {"empty.chi"}).exitCode, 0);
  EXPECT_EQ(dir.Read("empty.TeX"),
            "one two three four five six \r\n"
            "seven eight nine\r\n"
            "\\usepackage{b}\r\n"
            "\r\n"
            "wordX \r\n"
            "\r\n"
            "\\end{document}\r\n");
}

}  // namespace
}  // namespace glymora::testing
