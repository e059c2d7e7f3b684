// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/snapshot.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "preview/canvas.h"
#include "preview/png_writer.h"

namespace glymora {

namespace {

// A scanline: its filter type (0, none), then two pixels a byte.
constexpr int kScanline = Canvas::kWidth / 2 + 1;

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
  std::array<uint8_t, 48> palette{};
  for (size_t i = 0; i < 16; ++i) {
    palette[3 * i] = kEgaPalette[i].Red;
    palette[3 * i + 1] = kEgaPalette[i].Green;
    palette[3 * i + 2] = kEgaPalette[i].Blue;
  }
  // Two pixels a byte: the canvas holds palette indices 0 to 15.
  static std::array<uint8_t[kScanline], Canvas::kHeight> scanlines;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    const uint8_t* pixel = canvas.Row(top + y);
    uint8_t* line = scanlines[static_cast<size_t>(y)];
    line[0] = 0;
    for (int i = 1; i < kScanline; ++i) {
      line[i] = static_cast<uint8_t>((pixel[0] & 0x0F) << 4 | (pixel[1] & 0x0F));
      pixel += 2;
    }
  }
  const std::string png = EncodePng16(Canvas::kWidth, Canvas::kHeight, scanlines[0], palette);
  errno = 0;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  const int writeError = errno != 0 ? errno : EIO;
  const bool closed = std::fclose(file) == 0;
  if (!written) {
    reason = std::strerror(writeError);
  } else if (!closed) {
    reason = std::strerror(errno);
  }
  return written && closed;
}

}  // namespace glymora
