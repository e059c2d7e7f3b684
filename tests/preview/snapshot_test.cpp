// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/snapshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "preview/canvas.h"
#include "preview/graphics.h"
#include "preview/pixels.h"
#include "test_support.h"

namespace glymora {
namespace {

// Canvases are written as PNG files and read back as RGB bytes, three a pixel and row by row, to
// be compared with the EGA palette. Other tests go through Graphics, which numbers the pictures of
// a document, clears those of an earlier run and splits a tall canvas into one file a screenful.
// Numbering and clearing depend on the Graphics object, so a test starts a new run by making a new
// one.
TEST(Snapshot, ThePictureHoldsTheCanvasInEgaColours) {
  testing::ScratchDir dir;
  Canvas canvas;
  for (int colour = 0; colour < 16; ++colour) canvas.PutPixel(colour, 0, colour);
  // The bottom right corner, whose three bytes are the last of the picture.
  canvas.PutPixel(639, 479, 12);
  std::string reason;
  ASSERT_TRUE(WritePng(canvas, (dir / "a.png").string(), reason)) << reason;
  png_uint_32 width = 0, height = 0;
  const std::vector<uint8_t> rgb = testing::ReadRgb((dir / "a.png").string(), &width, &height);
  ASSERT_EQ(width, 640u);
  ASSERT_EQ(height, 480u);
  for (int colour = 0; colour < 16; ++colour) {
    const uint8_t* p = &rgb[static_cast<size_t>(colour) * 3];
    EXPECT_EQ(p[0], kEgaPalette[static_cast<size_t>(colour)].Red) << colour;
    EXPECT_EQ(p[1], kEgaPalette[static_cast<size_t>(colour)].Green) << colour;
    EXPECT_EQ(p[2], kEgaPalette[static_cast<size_t>(colour)].Blue) << colour;
  }
  EXPECT_EQ(rgb[rgb.size() - 3], 0xFF);  // light red: FF 55 55
  EXPECT_EQ(rgb[rgb.size() - 1], 0x55);
  // Pixels are packed two a byte: every one keeps its own colour.
  for (int x = 0; x < 640; ++x) canvas.PutPixel(x, 240, (x * 7) % 16);
  // Since 7 is odd, x * 7 modulo 16 runs through all sixteen colours, and neighbouring pixels
  // always differ, so swapped or merged halves of a byte would show.
  ASSERT_TRUE(WritePng(canvas, (dir / "b.png").string(), reason)) << reason;
  const std::vector<uint8_t> row = testing::ReadRgb((dir / "b.png").string());
  for (int x = 0; x < 640; ++x) {
    const Rgb& c = kEgaPalette[static_cast<size_t>((x * 7) % 16)];
    // Despite its name, row holds the whole picture, so row 240 starts at pixel 240 * 640 =
    // 153600.
    const uint8_t* p = &row[static_cast<size_t>(240 * 640 + x) * 3];
    ASSERT_TRUE(p[0] == c.Red && p[1] == c.Green && p[2] == c.Blue) << x;
  }
  // A write that fails says why.
  EXPECT_FALSE(WritePng(canvas, "/dev/full", reason));
  // On Linux every write to /dev/full fails with ENOSPC, which gives a disk-full error without
  // filling a disk.
  EXPECT_EQ(reason, std::strerror(ENOSPC));
}

TEST(Snapshot, PicturesAreNumberedAndAFailureIsReportedOnce) {
  testing::ScratchDir dir;
  Graphics graphics;
  // The backslash counts as a folder separator, so this call and the next one write to the same
  // folder and the second picture gets number 2.
  graphics.Snapshot((dir / "new\\shots").string(), "paper");  // made when missing
  graphics.Snapshot((dir / "new/shots").string(), "paper");
  EXPECT_TRUE(dir.Exists("new/shots/paper-block0001.png"));
  EXPECT_TRUE(dir.Exists("new/shots/paper-block0002.png"));

  // A plain file stands where the folder should be, so no picture can be written below it.
  dir.Write("file", "");
  ::testing::internal::CaptureStderr();
  graphics.Snapshot((dir / "file").string(), "paper");
  graphics.Snapshot((dir / "file").string(), "paper");
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  // The number is 0001 again although this Graphics has already written two pictures: another
  // folder starts its own count.
  EXPECT_EQ(warnings.find("glymora: cannot write the snapshot '" + (dir / "file").string() +
                          "/paper-block0001.png'"),
            0u)
      << warnings;
  // The first line break is also the last character, so the two failed calls gave a single line.
  EXPECT_EQ(warnings.find('\n'), warnings.size() - 1);
}

TEST(Snapshot, ARunRemovesOnlyTheEarlierPicturesOfItsOwnDocument) {
  testing::ScratchDir dir;
  for (const char* name : {"paper-block0001.png", "paper-block0002.png", "paper-block0003.png",
                           "other-block0001.png", "paper-blockx.png", "paper-notes.png"}) {
    dir.Write(std::string("shots/") + name, "old");
  }
  // The first snapshot of a new Graphics clears the numbered pictures of its document, then writes
  // its own number 1 over the old one.
  Graphics graphics;
  graphics.Snapshot((dir / "shots").string(), "paper");
  EXPECT_NE(dir.Read("shots/paper-block0001.png"), "old");
  EXPECT_FALSE(dir.Exists("shots/paper-block0002.png"));
  EXPECT_FALSE(dir.Exists("shots/paper-block0003.png"));
  for (const char* kept : {"other-block0001.png", "paper-blockx.png", "paper-notes.png"}) {
    EXPECT_EQ(dir.Read(std::string("shots/") + kept), "old") << kept;
  }
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir / "shots")) {
    ++files;
  }
  // The new picture and the three files that had to stay.
  EXPECT_EQ(files, 4u);  // no temporary is left
}

// The pictures of one run share what is known of their rows: a band of
// rows like the ones above, drawn first, says nothing of the next picture,
// whose band ends where the first one's went on.
TEST(Snapshot, EachPictureOfARunHoldsItsOwnBand) {
  testing::ScratchDir dir;
  Canvas canvas;
  canvas.SetFillStyle(Canvas::kSolidFill, 3);
  canvas.Bar(0, 100, 639, 199);
  std::string reason;
  ASSERT_TRUE(WritePng(canvas, (dir / "a.png").string(), reason)) << reason;
  canvas.ClearDevice();
  // The colour runs from 1 to 15 and is never the background 0: row 50 gets 1 + 50 % 15 = 6, row
  // 150 gets 1.
  for (int y = 50; y <= 150; ++y) canvas.PutPixel(y, y, 1 + y % 15);
  ASSERT_TRUE(WritePng(canvas, (dir / "b.png").string(), reason)) << reason;
  // Each file is paired with a function giving the colour expected at a point. The std::function
  // type is spelled out because two lambdas have different types and could not share one list.
  for (const auto& [name, pixel] :
       {std::pair{"a.png", std::function<int(int, int)>(
                               [](int, int y) { return y >= 100 && y <= 199 ? 3 : 0; })},
        std::pair{"b.png", std::function<int(int, int)>([](int x, int y) {
                    return y >= 50 && y <= 150 && x == y ? 1 + y % 15 : 0;
                  })}}) {
    const std::vector<uint8_t> rgb = testing::ReadRgb((dir / name).string());
    ASSERT_EQ(rgb.size(), 640u * 480u * 3u) << name;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const Rgb& c = kEgaPalette[static_cast<size_t>(pixel(x, y))];
        const uint8_t* p = &rgb[static_cast<size_t>(y * 640 + x) * 3];
        // An assertion that stops the test keeps a wrong picture from reporting up to 307200
        // pixels.
        ASSERT_TRUE(p[0] == c.Red && p[1] == c.Green && p[2] == c.Blue)
            << name << " " << x << "," << y;
      }
    }
  }
}

TEST(Snapshot, ATallCanvasIsPicturedOneScreenfulAFile) {
  testing::ScratchDir dir;
  Graphics graphics;
  graphics.SetScreens(3);
  for (int screen = 0; screen < 3; ++screen) {
    // One pixel a screenful, at rows 5, 485 and 965 in colours 1, 2 and 3, so each file can be
    // told by its colour.
    graphics.Screen.PutPixel(0, 480 * screen + 5, screen + 1);
  }
  graphics.Snapshot((dir / "shots").string(), "paper");
  // Back to one screenful, the second block must get a single file without a page suffix.
  graphics.SetScreens(1);
  graphics.Snapshot((dir / "shots").string(), "paper");
  const std::pair<const char*, size_t> pages[] = {
      {"paper-block0001.png", 1}, {"paper-block0001-2.png", 2}, {"paper-block0001-3.png", 3}};
  for (const auto& [name, colour] : pages) {
    const std::vector<uint8_t> rgb = testing::ReadRgb((dir / "shots" / name).string());
    ASSERT_EQ(rgb.size(), 640u * 480u * 3u) << name;
    const Rgb& c = kEgaPalette[colour];
    // Each page counts its rows from its own top, so the pixel is at row 5, column 0 in every
    // file.
    const uint8_t* p = &rgb[5 * 640 * 3];
    EXPECT_TRUE(p[0] == c.Red && p[1] == c.Green && p[2] == c.Blue) << name;
  }
  EXPECT_TRUE(dir.Exists("shots/paper-block0002.png"));
  EXPECT_FALSE(dir.Exists("shots/paper-block0002-2.png"));
  // A later run removes every page of the earlier one, and only those.
  dir.Write("shots/paper-block0001-x.png", "old");
  // This name and the one before only resemble a page: here the block number is missing, there the
  // page is not a number.
  dir.Write("shots/paper-block-2.png", "old");
  Graphics later;
  later.Snapshot((dir / "shots").string(), "paper");
  EXPECT_TRUE(dir.Exists("shots/paper-block0001.png"));
  EXPECT_FALSE(dir.Exists("shots/paper-block0001-2.png"));
  EXPECT_FALSE(dir.Exists("shots/paper-block0001-3.png"));
  EXPECT_FALSE(dir.Exists("shots/paper-block0002.png"));
  EXPECT_EQ(dir.Read("shots/paper-block0001-x.png"), "old");
  EXPECT_EQ(dir.Read("shots/paper-block-2.png"), "old");
}

}  // namespace
}  // namespace glymora
