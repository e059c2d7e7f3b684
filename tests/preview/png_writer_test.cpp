// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace glymora {
namespace {

// The palette index of every pixel of a PNG file in memory, row by row.
std::vector<uint8_t> DecodeIndices(const std::string& png, int width, int height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return {};
  if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) return {};
  // Read as RGB and mapped back: the indices a viewer would show.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
  std::vector<uint8_t> indices;
  for (size_t i = 0; i < rgb.size(); i += 3) indices.push_back(rgb[i]);
  return indices;
}

// Pictures that take every way the encoder has: noise (literals), runs of
// every length, across row ends too, rows like the one above (125 rows of 322
// bytes leave 2 bytes after the last match of 258), rows too long for a
// match to reach back one, and bands of runs between rows promised blank
// (at the top, at the bottom, none drawn, none blank).
TEST(EncodePng16, DecodedPixelsAreThoseGiven) {
  constexpr int kAll = std::numeric_limits<int>::max();
  const struct {
    int width, height;
    const char* content;
    int firstDrawn = 0, lastDrawn = kAll;
  } cases[] = {
      {1, 1, "noise"},        {3, 5, "noise"},
      {640, 480, "screen"},   {641, 7, "runs"},
      {640, 480, "noise"},    {641, 126, "flat"},
      {70001, 2, "runs"},     {640, 480, "band", 20, 99},
      {641, 9, "band", 0, 2}, {640, 30, "band", 7, 29},
      {640, 4, "band", 3, 1}, {640, 5, "band", -4, kAll},
  };
  std::mt19937 random(7);
  for (const auto& c : cases) {
    const std::string content = c.content;
    std::vector<uint8_t> pixels(static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
    uint8_t colour = 0;
    size_t left = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const auto row = static_cast<int>(i / static_cast<size_t>(c.width));
      if (content == "band" && (row < c.firstDrawn || row > c.lastDrawn)) {
        pixels[i] = 0;
        continue;
      }
      if (content == "flat") {
        colour = 9;
      } else if (content == "noise") {
        colour = static_cast<uint8_t>(random() % 16);
      } else if (content == "screen" && row % 16 > 9 && i > static_cast<size_t>(c.width)) {
        colour = pixels[i - static_cast<size_t>(c.width)];  // blank bands repeat the row above
      } else if (left-- == 0) {
        colour = static_cast<uint8_t>(random() % 16);
        left = random() % 900;  // short runs and runs longer than a row
      }
      pixels[i] = colour;
    }
    // Each colour is its own index in the red channel.
    std::array<uint8_t, 48> palette{};
    for (size_t k = 0; k < 16; ++k) palette[3 * k] = static_cast<uint8_t>(k);
    const size_t length = static_cast<size_t>((c.width + 1) / 2 + 1);
    std::vector<uint8_t> scanlines(length * static_cast<size_t>(c.height), 0);
    for (size_t i = 0; i < pixels.size(); ++i) {
      const size_t row = i / static_cast<size_t>(c.width);
      const size_t x = i % static_cast<size_t>(c.width);
      scanlines[row * length + 1 + x / 2] |= static_cast<uint8_t>(pixels[i] << (x % 2 ? 0 : 4));
    }
    const std::string png =
        EncodePng16(c.width, c.height, scanlines.data(), palette, c.firstDrawn, c.lastDrawn);
    EXPECT_EQ(DecodeIndices(png, c.width, c.height), pixels)
        << c.width << " x " << c.height << " " << content;
    // The rows marked like the row above (every other one that is) are not
    // compared again, and the file is the same.
    std::vector<uint8_t> same(static_cast<size_t>(c.height), 0);
    for (size_t row = 1; row < same.size(); row += 2) {
      same[row] =
          std::memcmp(&scanlines[row * length], &scanlines[(row - 1) * length], length) == 0;
    }
    EXPECT_EQ(EncodePng16(c.width, c.height, scanlines.data(), palette, c.firstDrawn, c.lastDrawn,
                          same.data()),
              png)
        << c.width << " x " << c.height << " " << content;
  }
}

}  // namespace
}  // namespace glymora
