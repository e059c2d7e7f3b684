// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/text_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/io_error.h"
#include "test_support.h"

namespace glymora {
namespace {

std::vector<std::string> Lines(std::string text) {
  TextFileReader reader = TextFileReader::FromMemory(std::move(text));
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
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
  EXPECT_EQ(Lines(std::string("a\0b\n", 4)), (L{std::string("a\0b", 3)}));
}

TEST(TextFileReader, LongLinesAreCutAndTheirRestSkipped) {
  const std::string longLine(300, 'x');
  EXPECT_EQ(Lines(longLine + "\r\nnext"), (L{std::string(255, 'x'), "next"}));
  EXPECT_EQ(Lines(std::string(255, 'y') + "\r\n"), (L{std::string(255, 'y')}));
  const std::string huge(200000, 'z');
  EXPECT_EQ(Lines(huge + "\n" + huge), (L{std::string(255, 'z'), std::string(255, 'z')}));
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
