// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// What a run could not do is said on standard error, one line each, naming
// the document's line; the output and the exit code stay as they are.
#include <gtest/gtest.h>

#include "convert/conversion_fixture.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

// Each test hands a few document lines to RunDocument, which writes them with a configuration into
// a scratch directory, runs the converter there and returns its exit code and both output streams.
// The tests then compare standard error word for word, or look in it for one message. paper.ini is
// written whatever name is passed, so a name such as none.ini makes the run ask for a file that is
// not there.
RunResult RunDocument(const ScratchDir& dir, const std::vector<std::string>& lines,
                      const std::string& configuration = "paper.ini",
                      const std::string& settings = "", const std::string& keys = kNullInput) {
  std::string document = Bindings();
  for (const std::string& line : lines) document += line + "\r\n";
  dir.Write("paper.chi", ChiDocument(document));
  dir.Write("paper.ini", TestFonts() + settings);
  return RunGlymora(dir, {"paper.chi", configuration}, keys);
}

TEST(Warnings, WhatTheRunCouldNotDoIsSaid) {
  // An empty err demands silence: in the first case the reference (2) finds its equation number.
  // The literal after Garc\xA1 is split because the next letter, a, would be read as part of the
  // hex escape.
  const struct {
    std::vector<std::string> lines;
    std::string err;
  } cases[] = {
      // Lines 1 to 6 bind the test fonts.
      {{"\\1A clean line, (2) and", "          \\4x = y" + std::string(50, ' ') + "\\1(2)"}, ""},
      {{"\\U7NOSUCH", "\\7x", "\\U8NOSUCH"},
       "glymora: paper.chi:8: warning: font NOSUCH is not described in the configuration; its "
       "keys are written as typed\n"},
      {{"\\1Rodr\xA1guez",
        "\\1Garc\xA1"
        "a and Rodr\xA1guez"},
       "glymora: paper.chi:8: warning: key 0xA1 of font TEXT maps to no text; dropped 3 times\n"},
      {{"\\1one", "\\+\\4y", "\\1a"},
       "glymora: paper.chi:9: warning: 1 character over or under the text that no rule converts; "
       "dropped\n"},
      // Over a mathematical character, and over another script's base row.
      {{"\\+\\4y", "\\4a"},
       "glymora: paper.chi:8: warning: 1 character over or under the text that no rule converts; "
       "dropped\n"},
      {{"\\+\\4 y", "\\+\\4 z", "\\4a b"},
       "glymora: paper.chi:8: warning: 1 character over or under the text that no rule converts; "
       "dropped\n"},
      // What the rules convert is not counted: a script, an accent, a fraction.
      {{"\\+\\4 2", "\\4x", "\\+\\4^", "\\4y", "\\+\\4a", "\\5--", "\\-\\4b"}, ""},
      {{"\\1born (1967)", "\\1see (3)"},
       "glymora: paper.chi:8: warning: (1967) names no equation of the document; printed as "
       "typed\n"
       "glymora: paper.chi:9: warning: (3) names no equation of the document; printed as typed\n"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    const RunResult run = RunDocument(dir, c.lines);
    EXPECT_EQ(run.exitCode, 0);
    // The whole text must match, so a second or repeated warning fails too; the first document
    // line tells which case it was.
    EXPECT_EQ(WithoutScreenFonts(run.err), c.err) << c.lines.front();
    EXPECT_EQ(run.out, kMemoryReport);
  }
}

// A preview writes no output, and its messages speak of none.
TEST(Warnings, JobModeOneSaysWhatWasShown) {
  const struct {
    std::vector<std::string> lines;
    std::string keys;
    std::string err;
  } cases[] = {
      {{"\\U7NOSUCH", "\\7x"},
       " ",
       "glymora: paper.chi:8: warning: font NOSUCH is not described in the configuration; its "
       "keys are shown as typed\n"},
      {{"\\1Rodr\xA1guez", "\\1Garc\xA1"},
       "  ",
       "glymora: paper.chi:8: warning: key 0xA1 of font TEXT maps to no text (2 times)\n"},
      {{"\\1one", "\\1two", "\\1three"},
       " \x1B",
       "glymora: paper.chi:10: warning: stopped by Escape before the end of the document: the "
       "blocks before line 10 were shown\n"},
      {{"\\1one", "\\1two", "\\1three"},
       " ",
       "glymora: paper.chi:10: warning: the keys ended before the end of the document: the "
       "blocks before line 10 were shown\n"},
  };
  for (const auto& c : cases) {
    // A new directory for each case keeps an earlier run's paper.TeX from deciding the check
    // below.
    ScratchDir dir;
    const RunResult run = RunDocument(dir, c.lines, "paper.ini", "JobMode = 1\n", c.keys);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(WithoutScreenFonts(run.err), c.err) << c.lines.front();
    EXPECT_FALSE(dir.Exists("paper.TeX"));
  }
}

TEST(Warnings, AMissingConfigurationFileLeavesTheDefaults) {
  ScratchDir dir;
  const RunResult run = RunDocument(dir, {"\\1text"}, "none.ini");
  EXPECT_EQ(run.exitCode, 0);
  // Only this message is looked for, so other warnings may stand beside it.
  EXPECT_NE(run.err.find("glymora: none.ini: warning: cannot read the configuration (No such file "
                         "or directory); the defaults gave no preamble\n"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace glymora::testing
