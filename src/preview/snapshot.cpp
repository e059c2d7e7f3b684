// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/snapshot.h"

#include <png.h>

#include <array>
#include <cstring>

#include "preview/canvas.h"

namespace glymora {

bool WritePng(const Canvas& canvas, const std::string& path, std::string& reason) {
  std::array<png_color, 16> palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {kEgaPalette[i].Red, kEgaPalette[i].Green, kEgaPalette[i].Blue};
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = Canvas::kWidth;
  image.height = Canvas::kHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(palette.size());
  // The canvas holds one palette index a pixel, which is what a colour-mapped
  // image wants.
  if (png_image_write_to_file(&image, path.c_str(), 0, canvas.Pixels(), Canvas::kWidth,
                              palette.data()) == 0) {
    reason = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace glymora
