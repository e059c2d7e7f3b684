// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <array>
#include <cstdint>

namespace glymora {

struct ConversionContext;

enum Direction : uint8_t { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

// What one cell of a drawn block draws: line arms from its middle to the
// sides of its cell (0 none, 1 single, 2 double), an arrow head pointing one
// way, or a diagonal across a full text line.
struct Piece {
  std::array<uint8_t, 4> Arms{};
  int8_t Arrow = -1;     // a Direction, or -1
  int8_t Diagonal = 0;   // 1 "/", -1 "\", 0 none
  bool IsPiece = false;  // the cell draws something and is no text
  bool Label = false;    // the cell is text of a label

  bool Vertical() const { return Arms[kUp] != 0 || Arms[kDown] != 0; }
  bool Horizontal() const { return Arms[kLeft] != 0 || Arms[kRight] != 0; }
};

// Whether the box-drawing character of code page 866 has an arm that way.
bool BoxArm(unsigned char c, Direction d);

// The pieces of every cell of a block, rows 1 .. Rows and columns 1 .. Cols,
// read from the cells when asked: a block of ten thousand lines keeps no
// second copy of itself.
class DrawingPieces {
 public:
  explicit DrawingPieces(const ConversionContext& context);

  // A cell outside the block is none.
  Piece At(int row, int col) const;
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // Cells that draw lines or arrows; diagonals alone make no drawing.
  bool HasLines() const { return lines_; }
  bool HasArrowsOrDiagonals() const { return arrows_; }

 private:
  // What the cell draws by itself, before its neighbours are looked at.
  Piece OwnPiece(int row, int col) const;

  const ConversionContext& context_;
  int rows_ = 0;
  int cols_ = 0;
  bool lines_ = false;
  bool arrows_ = false;
};

}  // namespace glymora
