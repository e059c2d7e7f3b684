// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/terminal.h"

#include <gtest/gtest.h>

namespace glymora {
namespace {

// Key sequences are looked up without their leading escape character. Several forms can give one
// key, as OP, [[A and [11~ all give 59, a modifier such as ;5 is ignored, and an unknown sequence
// gives 0.
TEST(TerminalScanCode, EscapeSequencesBecomePcScanCodes) {
  const std::pair<const char*, int> cases[] = {
      {"[A", 72},    {"OA", 72},    {"[B", 80},  {"[C", 77},   {"[D", 75},   {"[H", 71},
      {"OF", 79},    {"[5~", 73},   {"[6~", 81}, {"[2~", 82},  {"[3~", 83},  {"OP", 59},
      {"[[A", 59},   {"[11~", 59},  {"OS", 62},  {"[15~", 63}, {"[21~", 68}, {"[24~", 134},
      {"[1;5A", 72}, {"[5;2~", 73}, {"[Z", 0},   {"[99~", 0},  {"", 0},      {"x", 0}};
  for (auto [sequence, scan] : cases) EXPECT_EQ(TerminalScanCode(sequence), scan) << sequence;
}

}  // namespace
}  // namespace glymora
