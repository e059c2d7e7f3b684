// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "output/output_file.h"

#include <gtest/gtest.h>

#include "core/cp866.h"
#include "test_support.h"

namespace glymora {
namespace {

TEST(OutputFile, LinesAndPiecesOfAnySizeReachAPlainFileInOrder) {
  // Lines across the buffer's edges, one longer than the buffer, pieces
  // between them; Cyrillic letters and box drawing, which take two and
  // three bytes in UTF-8.
  std::string text;
  for (int i = 0; i < 400; ++i) text += std::string(static_cast<size_t>(i % 37), 'a') + "\xAE\xC4";
  const std::string longLine(10000, '\xE0');
  for (const bool utf8 : {false, true}) {
    testing::ScratchDir dir;
    const std::string lineEnd = utf8 ? "\n" : "\r\n";
    std::string expected;
    auto file = OutputFile::Create((dir / "out.TeX").string());
    if (utf8) file.WriteInUtf8();
    for (size_t at = 0; at < text.size(); at += 97) {
      const std::string line = text.substr(at, 97);
      file.WriteLine(line);
      file.Write(line.substr(0, 5));
      expected += line + lineEnd + line.substr(0, 5);
    }
    file.WriteLine(longLine);
    file.WriteLine("");
    file.Write(longLine);
    expected += longLine + lineEnd + lineEnd + longLine;
    file.Commit();
    EXPECT_EQ(dir.Read("out.TeX"), utf8 ? Cp866ToUtf8(expected) : expected) << utf8;
  }
}

}  // namespace
}  // namespace glymora
