// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/canvas.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "preview/font_8x8.h"

namespace glymora {

const std::array<Rgb, 16> kEgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

uint8_t* Canvas::ZeroedScreen() {
  void* bytes = std::calloc(kWidth * kHeight, 1);
  if (bytes == nullptr) throw std::bad_alloc();
  return static_cast<uint8_t*>(bytes);
}

void Canvas::ClearDevice() {
  for (int y = dirtyTop_; y <= dirtyBottom_; ++y) {
    std::fill(RowAt(y), RowAt(y) + kWidth, 0);
    plain_[static_cast<size_t>(y)] = 1;
  }
  dirtyTop_ = kClean;
  dirtyBottom_ = -1;
}

void Canvas::ClearDeviceBut(int top, int bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, height_ - 1);
  if (top > bottom) {
    ClearDevice();
    return;
  }
  for (int y = dirtyTop_; y <= std::min(dirtyBottom_, top - 1); ++y) {
    std::fill(RowAt(y), RowAt(y) + kWidth, 0);
    plain_[static_cast<size_t>(y)] = 1;
  }
  for (int y = std::max(dirtyTop_, bottom + 1); y <= dirtyBottom_; ++y) {
    std::fill(RowAt(y), RowAt(y) + kWidth, 0);
    plain_[static_cast<size_t>(y)] = 1;
  }
  dirtyTop_ = std::max(dirtyTop_, top);
  dirtyBottom_ = std::min(dirtyBottom_, bottom);
  if (dirtyTop_ > dirtyBottom_) {
    dirtyTop_ = kClean;
    dirtyBottom_ = -1;
  }
}

void Canvas::SetScreens(int screens) {
  const int before = height_;
  height_ = kHeight * std::clamp(screens, 1, kMaxScreens);
  // Rows below the first screenful come back blank, of no known colour.
  if (height_ != before) std::fill(plain_.begin() + kHeight, plain_.end(), 0);
  if (height_ == kHeight) {
    std::vector<uint8_t>().swap(below_);
  } else {
    below_.resize(Index(0, height_ - kHeight));
  }
  dirtyBottom_ = std::min(dirtyBottom_, height_ - 1);
  if (dirtyTop_ > dirtyBottom_) dirtyTop_ = kClean;
}

void Canvas::Fill(int x1, int y1, int x2, int y2, uint8_t colour) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), GetMaxX());
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), GetMaxY());
  if (left > right) return;
  Touch(top, bottom);
  const uint8_t plain = left == 0 && right == kWidth - 1 ? colour + 1 : 0;
  for (int y = top; y <= bottom; ++y) {
    // A row known to be of the colour already stays as it is.
    if (plain != 0 && plain_[static_cast<size_t>(y)] == plain) continue;
    std::fill(RowAt(y) + left, RowAt(y) + right + 1, colour);
    plain_[static_cast<size_t>(y)] = plain;
  }
}

void Canvas::Bar(int x1, int y1, int x2, int y2) { Fill(x1, y1, x2, y2, fill_); }

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void Canvas::Line(int x1, int y1, int x2, int y2) {
  // Straight lines are cut to the screen first: a block of many lines draws
  // ruler ticks far longer than the screen is high.
  if (x1 == x2 || y1 == y2) {
    Fill(x1, y1, x2, y2, colour_);
    return;
  }
  // Bresenham's walk, both ends included; points off the screen are skipped.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (int x = x1, y = y1;;) {
    Plot(x, y, colour_);
    if (x == x2 && y == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void Canvas::OutTextXY(int x, int y, std::string_view text) {
  if (y <= -8 || y >= height_) return;
  for (const char c : text) {
    if (x >= kWidth) return;
    const unsigned char* rows = Font8x8Glyph(static_cast<unsigned char>(c));
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (rows[row] & (0x80 >> col)) Plot(x + col, y + row, colour_);
      }
    }
    x += 8;
  }
}

namespace {

// For each byte of eight pixels' bits, the first highest: the eight pixels'
// bytes as they lie in memory, 0xFF where a bit is set.
constexpr std::array<uint64_t, 256> kPixelMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    std::array<uint8_t, 8> bytes{};
    for (int i = 0; i < 8; ++i) bytes[static_cast<size_t>(i)] = (bits & (0x80u >> i)) ? 0xFF : 0;
    masks[bits] = std::bit_cast<uint64_t>(bytes);
  }
  return masks;
}();

}  // namespace

void Canvas::PutBits(int x, int y, int w, int h, const uint8_t* bits, int colour) {
  // Only the part on the screen costs anything; each row of it is read eight
  // bits at a time, and eight without a 1 draw nothing.
  const int left = std::max(x, 0);
  const int right = std::min(x + w, kWidth);
  const int top = std::max(y, 0);
  const int bottom = std::min(y + h, height_);
  if (left >= right || w <= 0 || h <= 0) return;
  const uint8_t ink = Colour(colour);
  const size_t lastByte = (static_cast<size_t>(w) * static_cast<size_t>(h) - 1) / 8;
  int firstDrawn = -1;
  int lastDrawn = -1;
  if (w == 8 && left == x && right == x + 8) {
    // A glyph of the screen fonts, whole across: a byte a row, its eight
    // pixels put in one step through the mask of its set bits.
    const uint64_t inks = ink * 0x0101010101010101u;
    // The rows of the first screenful and those below it each lie one after
    // the other.
    const auto putRows = [&](int from, int to) {
      if (from >= to) return;
      uint8_t* pixels = RowAt(from) + x;
      for (int row = from; row < to; ++row, pixels += kWidth) {
        const unsigned eight = bits[row - y];
        if (eight == 0) continue;
        if (firstDrawn < 0) firstDrawn = row;
        lastDrawn = row;
        plain_[static_cast<size_t>(row)] = 0;
        const uint64_t mask = kPixelMasks[eight];
        uint64_t eightPixels = 0;
        std::memcpy(&eightPixels, pixels, 8);
        eightPixels = (eightPixels & ~mask) | (inks & mask);
        std::memcpy(pixels, &eightPixels, 8);
      }
    };
    putRows(top, std::min(bottom, kHeight));
    putRows(std::max(top, kHeight), bottom);
    if (firstDrawn >= 0) Touch(firstDrawn, lastDrawn);
    return;
  }
  for (int row = top; row < bottom; ++row) {
    uint8_t* pixels = RowAt(row);
    size_t bit =
        static_cast<size_t>(row - y) * static_cast<size_t>(w) + static_cast<size_t>(left - x);
    unsigned drawn = 0;
    for (int from = left; from < right; from += 8, bit += 8) {
      // The next eight bits, the first highest; those past the row are dropped.
      const size_t byte = bit / 8;
      unsigned eight = bits[byte];
      if (const auto shift = static_cast<unsigned>(bit % 8); shift != 0) {
        const unsigned next = byte < lastByte ? bits[byte + 1] : 0;
        eight = (eight << 8 | next) >> (8 - shift) & 0xFF;
      }
      if (right - from < 8) eight &= 0xFF00u >> (right - from) & 0xFF;
      drawn |= eight;
      while (eight != 0) {
        const int first = std::countl_zero(static_cast<uint8_t>(eight));
        pixels[from + first] = ink;
        eight &= ~(0x80u >> first);
      }
    }
    if (drawn != 0) {
      if (firstDrawn < 0) firstDrawn = row;
      lastDrawn = row;
      plain_[static_cast<size_t>(row)] = 0;
    }
  }
  if (firstDrawn >= 0) Touch(firstDrawn, lastDrawn);
}

int Canvas::GetPixel(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= height_) return 0;
  return Row(y)[x];
}

}  // namespace glymora
