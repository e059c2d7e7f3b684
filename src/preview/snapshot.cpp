// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/snapshot.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "core/new_file.h"
#include "preview/canvas.h"
#include "preview/png_writer.h"

namespace glymora {

namespace {

// A scanline: its filter type (0, none), then two pixels a byte.
constexpr int kScanline = Canvas::kWidth / 2 + 1;

// The scanlines of the last picture, kept for the next: a block draws a band
// of the screen, and only the rows it drew are packed again; the others are
// blank and stay so, or are blanked once.
class Scanlines {
 public:
  const uint8_t* Pack(const Canvas& canvas, int top) {
    const int drawnTop = std::max(canvas.DrawnTop() - top, 0);
    const int drawnBottom = std::min(canvas.DrawnBottom() - top, Canvas::kHeight - 1);
    for (int y = filledTop_; y <= filledBottom_; ++y) {
      if (y < drawnTop || y > drawnBottom)
        std::memset(rows_[static_cast<size_t>(y)] + 1, 0, kScanline - 1);
    }
    for (int y = drawnTop; y <= drawnBottom; ++y) {
      // Most rows of a block's band are its background alone, like the row
      // above: compared, they are copied, which costs less than packing.
      const uint8_t* pixels = canvas.Row(top + y);
      uint8_t* line = rows_[static_cast<size_t>(y)];
      // Rows of one known colour, like most of a block's band, need no
      // comparing.
      const int plain = canvas.PlainColour(top + y);
      const bool same =
          y > drawnTop && ((plain >= 0 && plain == canvas.PlainColour(top + y - 1)) ||
                           std::memcmp(pixels, canvas.Row(top + y - 1), Canvas::kWidth) == 0);
      if (same) {
        std::memcpy(line + 1, line + 1 - kScanline, kScanline - 1);
      } else {
        PackRow(pixels, line);
      }
      same_[static_cast<size_t>(y)] = same ? 1 : 0;
    }
    // Rows outside the band are not compared; their marks are left as 0.
    for (int y = sameTop_; y <= sameBottom_; ++y) {
      if (y < drawnTop || y > drawnBottom) same_[static_cast<size_t>(y)] = 0;
    }
    sameTop_ = drawnTop;
    sameBottom_ = drawnBottom;
    filledTop_ = drawnTop;
    filledBottom_ = drawnBottom;
    return rows_[0];
  }
  // The rows of the last picture packed that may hold pixels other than 0.
  int FilledTop() const { return filledTop_; }
  int FilledBottom() const { return filledBottom_; }
  // 1 for each row of the last picture known to be like the row above, so
  // that the encoder need not compare them again.
  const uint8_t* SameAsAbove() const { return same_.data(); }

 private:
  // The canvas holds palette indices 0 to 15: two a byte, the left one high.
  static void PackRow(const uint8_t* pixel, uint8_t* line) {
    for (int i = 0; i < kScanline - 1; ++i) {
      line[i + 1] = static_cast<uint8_t>(pixel[2 * i] << 4 | pixel[2 * i + 1]);
    }
  }

  std::array<uint8_t[kScanline], Canvas::kHeight> rows_{};
  int filledTop_ = 0;
  int filledBottom_ = -1;
  std::array<uint8_t, Canvas::kHeight> same_{};
  int sameTop_ = 0;
  int sameBottom_ = -1;
};

}  // namespace

bool WritePng(const Canvas& canvas, const std::string& path, std::string& reason, int top) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  return WritePng(canvas, fd, reason, top);
}

std::string SnapshotPng(const Canvas& canvas, int top) {
  std::array<uint8_t, 48> palette{};
  for (size_t i = 0; i < 16; ++i) {
    palette[3 * i] = kEgaPalette[i].Red;
    palette[3 * i + 1] = kEgaPalette[i].Green;
    palette[3 * i + 2] = kEgaPalette[i].Blue;
  }
  static Scanlines scanlines;
  const uint8_t* packed = scanlines.Pack(canvas, top);
  return EncodePng16(Canvas::kWidth, Canvas::kHeight, packed, palette, scanlines.FilledTop(),
                     scanlines.FilledBottom(), scanlines.SameAsAbove());
}

bool WritePng(const Canvas& canvas, int fd, std::string& reason, int top) {
  // The picture is a few kilobytes: one write, straight from the buffer.
  return WriteAndClose(fd, SnapshotPng(canvas, top), reason);
}

}  // namespace glymora
