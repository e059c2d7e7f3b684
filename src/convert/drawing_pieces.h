// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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

  constexpr bool Vertical() const { return Arms[kUp] != 0 || Arms[kDown] != 0; }
  constexpr bool Horizontal() const { return Arms[kLeft] != 0 || Arms[kRight] != 0; }
};

// The arms of the box-drawing characters of code page 866, a bit for each
// Direction; 0 for every other character.
extern const std::array<uint8_t, 256> kBoxArmBits;

// Whether the box-drawing character of code page 866 has an arm that way.
inline bool BoxArm(unsigned char c, Direction d) { return (kBoxArmBits[c] >> d & 1) != 0; }

// The fonts whose keys draw lines and are no text, a bit for each font
// number (IsDrawingFont).
uint32_t DrawingFonts(const ConversionContext& context);
inline bool IsDrawingFont(uint32_t fonts, uint8_t font) { return font < 32 && (fonts >> font & 1); }

// The pieces of every cell of a block, rows 1 .. Rows and columns 1 .. Cols,
// found once: a byte a cell names one of the few pieces there are, a
// quarter of what the block's own cells take.
class DrawingPieces {
 public:
  explicit DrawingPieces(const ConversionContext& context);

  // A cell outside the block is none.
  const Piece& At(int row, int col) const { return kKinds[KindAt(row, col)]; }
  // The kinds of the cells of a row from 1 .. Rows, for columns 1 .. Cols
  // (index 0 the first), read a byte at a time where a drawing walks a row.
  const uint8_t* Row(int row) const {
    return &kinds_[static_cast<size_t>(row - 1) * static_cast<size_t>(cols_)];
  }
  static const Piece& PieceOf(uint8_t kind) { return kKinds[kind]; }
  // The last column of the row that holds a piece or a label, 0 for none.
  int LastMarked(int row) const { return lastMarked_[static_cast<size_t>(row)]; }
  // The cell is blank, or outside the block.
  bool IsBlank(int row, int col) const { return KindAt(row, col) == kBlank; }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // Cells that draw lines or arrows; diagonals alone make no drawing.
  bool HasLines() const { return lines_; }
  bool HasArrowsOrDiagonals() const { return arrows_; }

  // The kinds of piece a cell can be, each a fixed Piece.
  static constexpr uint8_t kBlank = 0;    // draws nothing and is blank
  static constexpr uint8_t kNothing = 1;  // draws nothing, a key of a drawing font
  static constexpr uint8_t kLabel = 2;
  static constexpr uint8_t kShade = 3;      // a shade or block: a piece with no arms
  static constexpr uint8_t kArrow = 4;      // + the Direction
  static constexpr uint8_t kDiagonal = 8;   // "/"; "\" is the next
  static constexpr uint8_t kBoxFirst = 10;  // + the character - 0xB3
  static constexpr int kKindCount = kBoxFirst + 0xDA - 0xB3 + 1;
  // Every kind from kLabel on is a label or a piece, every one after it a piece.
  static bool IsMarked(uint8_t kind) { return kind >= kLabel; }
  static bool IsPieceKind(uint8_t kind) { return kind > kLabel; }
  // A box piece: of the kinds, only these have arms.
  static bool IsBoxKind(uint8_t kind) { return kind >= kBoxFirst; }

 private:
  uint8_t KindAt(int row, int col) const {
    if (row < 1 || row > rows_ || col < 1 || col > cols_) return kBlank;
    return kinds_[static_cast<size_t>(row - 1) * static_cast<size_t>(cols_) +
                  static_cast<size_t>(col - 1)];
  }

  static const std::array<Piece, kKindCount> kKinds;

  int rows_ = 0;
  int cols_ = 0;
  std::vector<uint8_t> kinds_;   // by row, then column
  std::vector<int> lastMarked_;  // by row, from 1
  bool lines_ = false;
  bool arrows_ = false;
};

}  // namespace glymora
