// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/snapshot.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "preview/canvas.h"

namespace glymora {

namespace {

constexpr int kRowBytes = Canvas::kWidth / 2;

// What libpng's error handler leaves for the caller.
struct PngFailure {
  char message[200];
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Writes the packed rows; only plain data lives here, as libpng leaves on an
// error by a long jump. A picture of a screen is mostly long runs of one
// colour: run-length deflate without row filters is many times faster than
// the default and hardly larger.
bool Encode(std::FILE* file, const png_color* palette, const png_byte (*rows)[kRowBytes],
            PngFailure& failure) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  if (png == nullptr) {
    std::snprintf(failure.message, sizeof failure.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, Canvas::kWidth, Canvas::kHeight, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  // Runs look back one byte: a small window and hash are set up faster for
  // each picture (0.76 of a SnapDir run), and the pictures come out smaller.
  png_set_compression_mem_level(png, 3);
  png_set_compression_window_bits(png, 12);
  png_write_info(png, info);
  for (int y = 0; y < Canvas::kHeight; ++y) png_write_row(png, rows[y]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const Canvas& canvas, const std::string& path, std::string& reason, int top) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    reason = std::strerror(errno);
    return false;
  }
  return WritePng(canvas, file, reason, top);
}

bool WritePng(const Canvas& canvas, std::FILE* file, std::string& reason, int top) {
  std::array<png_color, 16> palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {kEgaPalette[i].Red, kEgaPalette[i].Green, kEgaPalette[i].Blue};
  }
  // Two pixels a byte: the canvas holds palette indices 0 to 15.
  static std::array<png_byte[kRowBytes], Canvas::kHeight> rows;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    const uint8_t* pixel = canvas.Row(top + y);
    for (png_byte& pair : rows[static_cast<size_t>(y)]) {
      pair = static_cast<png_byte>((pixel[0] & 0x0F) << 4 | (pixel[1] & 0x0F));
      pixel += 2;
    }
  }
  PngFailure failure{};
  const bool written = Encode(file, palette.data(), rows.data(), failure);
  const bool closed = std::fclose(file) == 0;
  if (!written) {
    reason = failure.message;
  } else if (!closed) {
    reason = std::strerror(errno);
  }
  return written && closed;
}

}  // namespace glymora
