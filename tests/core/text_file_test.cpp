// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/io_error.h"
#include "test_support.h"

namespace glymora {
namespace {

// The lines of a reader, each read both as a copy and as a view into the
// buffer (from a second reader of the same bytes): the two must agree.
std::vector<std::string> Lines(TextFileReader reader, TextFileReader viewed) {
  std::vector<std::string> lines;
  std::string line;
  std::string_view view;
  while (reader.ReadLine(line)) {
    EXPECT_TRUE(viewed.ReadLine(view)) << lines.size();
    EXPECT_EQ(view, line) << lines.size();
    lines.push_back(line);
  }
  EXPECT_FALSE(viewed.ReadLine(view));
  return lines;
}

std::vector<std::string> Lines(const std::string& text) {
  return Lines(TextFileReader::FromMemory(text), TextFileReader::FromMemory(text));
}

using L = std::vector<std::string>;

TEST(TextFileReader, LineEndsAsMsDosReadThem) {
  EXPECT_EQ(Lines(""), L{});
  EXPECT_EQ(Lines("a\r\nb\r\n"), (L{"a", "b"}));
  EXPECT_EQ(Lines("a\nb"), (L{"a", "b"}));
  EXPECT_EQ(Lines("a\n\nb\n"), (L{"a", "", "b"}));
  EXPECT_EQ(Lines("a\rb\r\n"), (L{"a\rb"}));
  EXPECT_EQ(Lines("a\r"), (L{"a\r"}));
  EXPECT_EQ(Lines("a\r\n\x1A"
                  "b\r\n"),
            (L{"a"}));
  EXPECT_EQ(Lines("a\x1A"
                  "b"),
            (L{"a"}));
  EXPECT_EQ(Lines("\x1A\x1A"), L{});
  // A line end after the Ctrl-Z, close enough to be seen with the line.
  EXPECT_EQ(Lines("ab\x1A\ncd\n"), (L{"ab"}));
  EXPECT_EQ(Lines(std::string("a\0b\n", 4)), (L{std::string("a\0b", 3)}));
}

TEST(TextFileReader, LongLinesAreCutAndTheirRestSkipped) {
  const std::string longLine(300, 'x');
  EXPECT_EQ(Lines(longLine + "\r\nnext"), (L{std::string(255, 'x'), "next"}));
  EXPECT_EQ(Lines(std::string(255, 'y') + "\r\n"), (L{std::string(255, 'y')}));
  const std::string huge(200000, 'z');
  EXPECT_EQ(Lines(huge + "\n" + huge), (L{std::string(255, 'z'), std::string(255, 'z')}));
}

TEST(TextFileReader, LinesOfAFileReadInPiecesAreWhole) {
  // Lines of every length up to 300 with CR LF ends, so that line ends, CRs
  // and cuts fall on each side of the end of a 64 KB read; then a Ctrl-Z.
  std::string text;
  for (size_t n = 0; text.size() < 3 * 65536; n = (n + 1) % 300)
    text += std::string(n, 'a') + "\r\n";
  // Without a Ctrl-Z the last read leaves line ends of the one before in
  // the buffer's room after the last line.
  for (const std::string end : {"last\x1Aunread", "last"}) {
    testing::ScratchDir dir;
    dir.Write("long.chi", text + end);
    const std::string path = (dir / "long.chi").string();
    const std::vector<std::string> lines =
        Lines(TextFileReader::Open(path), TextFileReader::Open(path));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "last");
    EXPECT_EQ(lines, Lines(text + end));
  }
}

TEST(TextFileReader, OpenReportsMissingFilesAndDirectories) {
  testing::ScratchDir dir;
  try {
    TextFileReader::Open((dir / "missing.chi").string());
    FAIL();
  } catch (const IoError& e) {
    EXPECT_EQ(e.ErrorNumber(), ENOENT);
  }
  try {
    TextFileReader::Open(dir.Path().string());
    FAIL();
  } catch (const IoError& e) {
    EXPECT_EQ(e.ErrorNumber(), EISDIR);
  }
  TextFileReader empty = TextFileReader::OpenOrEmpty((dir / "none.ini").string());
  EXPECT_TRUE(empty.AtEnd());
}

}  // namespace
}  // namespace glymora
