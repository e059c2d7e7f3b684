// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A block drawn as a grid, offered as a table while the real program runs.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "convert/conversion_fixture.h"
#include "convert/pictures.h"
#include "e2e/run_glymora.h"
#include "preview/canvas.h"

namespace glymora::testing {
namespace {

const std::string kDocument = ChiDocument(Bindings() +
                                          "\\U7GRID\r\n"
                                          "\\1before\r\n"
                                          "\\+\\1one\\7|\\1six\r\n"
                                          "\\+\\7---+---\r\n"
                                          "\\1\\4x\\1  \\7|\\1four\r\n"
                                          "\\1after\r\n");

std::string RunTable(int jobMode, const std::string& keys, RunResult& run) {
  ScratchDir dir;
  dir.Write("paper.chi", kDocument);
  dir.Write("paper.ini", TestFonts() + kGridFont + "JobMode = " + std::to_string(jobMode) +
                             "\nSnapDir = snaps\n");
  run = RunGlymora(dir, {"paper.chi", "paper.ini"}, keys);
  // The question stands at the top left corner of the table's screen.
  Canvas expected;
  expected.SetColor(7);
  expected.OutTextXY(0, 0, "\x9D\xE2\xAE \xE2\xA0\xA1\xAB\xA8\xE6\xA0? y/n ");
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  if (png_image_begin_read_from_file(&image, (dir / "snaps/paper-block0002.png").c_str()) != 0) {
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
  }
  EXPECT_EQ(rgb.size(), 640u * 480u * 3u);
  for (int y = 0; y < 8 && !rgb.empty(); ++y) {
    for (int x = 0; x < 17 * 8; ++x) {
      const bool grey = rgb[static_cast<size_t>(y * 640 + x) * 3] == 0xAA;
      EXPECT_EQ(grey, expected.GetPixel(x, y) == 7) << x << "," << y;
    }
  }
  return dir.Read("paper.TeX");
}

TEST(TableQuestion, YesWritesATabularAndNoTheOrdinaryText) {
  RunResult run;
  // The drawn line between the columns and the rule between the rows.
  EXPECT_EQ(RunTable(2, "ay", run),
            "before \r\n"
            "\r\n" +
                kOpenFit +
                "\\begin{tabular}{l|l}\r\n"
                "one & six \\\\\\hline\r\n"
                "$x$ & four\\\\\r\n"
                "\\end{tabular}" +
                kCloseFit +
                "\r\n"
                "\r\n"
                "after <end>");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kMemoryReport);
  const std::string no = RunTable(2, "aN", run);
  EXPECT_EQ(no.find("tabular"), std::string::npos) << no;
  EXPECT_NE(no.find("before"), std::string::npos) << no;
  EXPECT_NE(no.find("after"), std::string::npos) << no;
}

TEST(TableQuestion, WithoutKeysOrWindowTheBlockIsATableAndTheRunSaysSo) {
  RunResult run;
  const std::string yes = RunTable(2, "ay", run);
  EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
  EXPECT_EQ(RunTable(2, kNullInput, run), yes);
  EXPECT_EQ(run.exitCode, 0);
  // The screen fonts of the test configuration are missing: that is reported first.
  EXPECT_TRUE(run.err.ends_with(
      "\nglymora: paper.chi:10: warning: 1 table question answered without asking (no more "
      "keys): converted as tables\n"))
      << run.err;
}

TEST(TableQuestion, JobModeThreeAsksAndWaitsAfterEachBlock) {
  // Keys: one for the first block, the answer, one for the table's block;
  // Escape then ends the run before the last block.
  RunResult run;
  EXPECT_EQ(RunTable(3, "\r\x1By\x1B", run),
            "before \r\n\r\n" + kOpenFit +
                "\\begin{tabular}{l|l}\r\none & six \\\\\\hline\r\n$x$ & four\\\\\r\n"
                "\\end{tabular}" +
                kCloseFit + "\r\n\r\n<end>");
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
}  // namespace glymora::testing
