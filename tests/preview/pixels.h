// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Reading back what the preview drew: canvas areas and PNG pictures.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "preview/canvas.h"

namespace glymora::testing {

// The pixels of a w x h area as rows of '#' (the colour) and '.'.
inline std::string Area(const Canvas& canvas, int x, int y, int w, int h, int colour) {
  std::string rows;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) rows += canvas.GetPixel(x + c, y + r) == colour ? '#' : '.';
    rows += '\n';
  }
  return rows;
}

// A picture's pixels as RGB bytes, and its size; empty when it cannot be read.
inline std::vector<uint8_t> ReadRgb(const std::string& path, png_uint_32* width = nullptr,
                                    png_uint_32* height = nullptr) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return {};
  if (width != nullptr) *width = image.width;
  if (height != nullptr) *height = image.height;
  return pixels;
}

}  // namespace glymora::testing
