// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace glymora {

// One colour of the 16-colour EGA/VGA palette, as 8-bit red, green, blue.
struct Rgb {
  uint8_t Red, Green, Blue;
};
extern const std::array<Rgb, 16> kEgaPalette;

// The preview's screen: 640 x 480 pixels of the 16 EGA colours, drawn with
// the operations of the old graphics libraries. Coordinates are pixels from
// the top left corner; whatever falls outside the canvas is clipped. For a
// block taller than the screen the canvas holds several screenfuls, one
// under the other.
class Canvas {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;  // one screenful
  // Enough for twice the tallest block of real documents at a wide RowDist;
  // beyond it the canvas would cost megabytes and pictures nobody pages through.
  static constexpr int kMaxScreens = 8;

  enum FillPattern { kSolidFill = 1 };

  void ClearDevice();
  // Clears every row but top to bottom, which keep their pixels for a
  // drawing that covers them whole, such as a bar across the screen.
  void ClearDeviceBut(int top, int bottom);
  int GetMaxX() const { return kWidth - 1; }
  int GetMaxY() const { return height_ - 1; }
  int Height() const { return height_; }
  int Screens() const { return height_ / kHeight; }
  // Makes the canvas the given number of screenfuls high (1 to kMaxScreens).
  // Rows that stay keep their pixels, rows added are blank, and the memory
  // of the rows below the first screenful is given back with them.
  void SetScreens(int screens);

  // Colour numbers keep their low 4 bits, as the 16-colour hardware did.
  void SetColor(int colour) { colour_ = Colour(colour); }
  void SetFillStyle(FillPattern, int colour) { fill_ = Colour(colour); }

  // All corners are inclusive; Bar fills with the fill colour and draws no
  // outline, Rectangle and Line draw in the current colour.
  void Bar(int x1, int y1, int x2, int y2);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Line(int x1, int y1, int x2, int y2);
  void PutPixel(int x, int y, int colour) { Plot(x, y, Colour(colour)); }
  // Sets the pixels of a w x h bit pattern whose bits are 1, with its top left
  // pixel at (x, y); the pattern's bits run row after row from the top, the
  // first of each byte its highest, with no padding at the end of a row.
  void PutBits(int x, int y, int w, int h, const uint8_t* bits, int colour);
  // Text in the 8 x 8 font, the top left corner of the first character at
  // (x, y); only the set pixels of each glyph are drawn.
  void OutTextXY(int x, int y, std::string_view text);

  // The colour number at (x, y); 0 outside the canvas.
  int GetPixel(int x, int y) const;
  // The first screenful, row by row.
  const uint8_t* Pixels() const { return pixels_.get(); }
  // The rows drawn on since the last clear, top > bottom when none; every
  // other row is all 0.
  int DrawnTop() const { return dirtyTop_; }
  int DrawnBottom() const { return dirtyBottom_; }
  // The one colour of every pixel of row y where that is known (the row was
  // cleared or filled edge to edge, and drawn on no more), else -1.
  int PlainColour(int y) const { return plain_[static_cast<size_t>(y)] - 1; }
  // The kWidth pixels of row y, 0 <= y < Height().
  const uint8_t* Row(int y) const {
    return y < kHeight ? &pixels_[Index(0, y)] : &below_[Index(0, y - kHeight)];
  }

 private:
  void Fill(int x1, int y1, int x2, int y2, uint8_t colour);
  static uint8_t Colour(int colour) { return static_cast<uint8_t>(colour & 15); }
  void Plot(int x, int y, uint8_t colour) {
    if (x >= 0 && x < kWidth && y >= 0 && y < height_) {
      Touch(y, y);
      plain_[static_cast<size_t>(y)] = 0;
      RowAt(y)[x] = colour;
    }
  }
  uint8_t* RowAt(int y) { return const_cast<uint8_t*>(Row(y)); }
  // Rows drawn on since the last clear, so that clearing a screen of which a
  // block drew a narrow band costs that band only.
  void Touch(int top, int bottom) {
    dirtyTop_ = std::min(dirtyTop_, top);
    dirtyBottom_ = std::max(dirtyBottom_, bottom);
  }
  static size_t Index(int x, int y) { return static_cast<size_t>(y * kWidth + x); }

  // The first screenful is fresh zeroed memory of the system's (calloc), so
  // that a run that never draws never touches its pages; the rows below it
  // exist only for a tall block.
  struct FreeBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
  };
  static uint8_t* ZeroedScreen();
  std::unique_ptr<uint8_t[], FreeBytes> pixels_{ZeroedScreen()};
  std::vector<uint8_t> below_;
  int height_ = kHeight;
  static constexpr int kClean = std::numeric_limits<int>::max();
  int dirtyTop_ = kClean;
  int dirtyBottom_ = -1;
  uint8_t colour_ = 15;
  uint8_t fill_ = 15;
  // Each row's colour plus 1 where the row is known to be of one colour,
  // else 0; what a picture's rows like the row above are found by.
  std::array<uint8_t, kHeight * kMaxScreens> plain_{};
};

}  // namespace glymora
