// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/document_check.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace glymora {
namespace {

using testing::ScratchDir;

// The check reads a file in pieces: what it learns must not depend on where
// a piece ends, not even in the middle of the line that decides.
TEST(CheckDocument, LooksAtLongFilesAsAWhole) {
  constexpr size_t kPiece = 65536;
  // A headless file whose one font binding starts a few bytes before the end
  // of the first piece.
  const auto headless = [](size_t before, const std::string& binding) {
    const std::string start = "no header\r\n";
    return start + std::string(kPiece - start.size() - before - 2, 'x') + "\r\n" + binding +
           "\r\nmore\r\n\x1A";
  };
  const std::string damaged = "\\1cw 3.16\r\n" + std::string(kPiece, 'x') + "\r\nab\x01\r\n\x02";
  // Every control byte but the Ctrl-Z: tab, line feed, form feed and
  // carriage return are text, the other 27 not.
  std::string controls = "\\1cw 3.16\r\n";
  for (char c = 0; c < 0x20; ++c) controls += c == '\x1A' ? "" : std::string(1, c);
  controls += "\r\n\x1A";
  struct Case {
    std::string bytes;
    bool refused;
    std::string said;  // the reason or the notes, one after another
  } cases[] = {
      {headless(1, "\\U1TEXT"), false, "d.chi:1: warning: no \\1cw header line"},
      {headless(3, "\\U1TEXT"), false, "d.chi:1: warning: no \\1cw header line"},
      {headless(2, "\\U1"), false, "d.chi:1: warning: no \\1cw header line"},
      {headless(2, "\\U"), true, "no \\1cw header and no font binding (\\U) in it"},
      {damaged, false,
       "d.chi:3: warning: 2 bytes that are not text (a damaged copy?); converted as the keys they "
       "are|d.chi:4: warning: no Ctrl-Z at the end, where ChiWriter ends every document: the "
       "copy may be cut off"},
      {std::string(kPiece + 10, ' ') + "\x1A\\U1TEXT", true, "nothing but blanks"},
      {controls, false, "d.chi:2: warning: 27 bytes that are not text"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    dir.Write("d.chi", c.bytes);
    const DocumentCheck check = CheckDocument((dir.Path() / "d.chi").string(), "d.chi");
    EXPECT_EQ(check.Refused, c.refused) << c.said;
    std::string said = check.Reason;
    for (const std::string& note : check.Notes) said += (said.empty() ? "" : "|") + note;
    EXPECT_EQ(said.substr(0, c.said.size()), c.said);
  }
}

}  // namespace
}  // namespace glymora
