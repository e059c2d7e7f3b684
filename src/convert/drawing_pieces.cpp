// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/drawing_pieces.h"

#include "convert/region.h"

namespace glymora {

namespace {

// The arms of the box-drawing characters 0xB3 .. 0xDA of code page 866, as
// up, down, left and right, each 0, 1 (single) or 2 (double).
constexpr const char* kBoxArms[] = {
    "1100",  // B3 │
    "1110",  // B4 ┤
    "1120",  // B5 ╡
    "2210",  // B6 ╢
    "0210",  // B7 ╖
    "0120",  // B8 ╕
    "2220",  // B9 ╣
    "2200",  // BA ║
    "0220",  // BB ╗
    "2020",  // BC ╝
    "2010",  // BD ╜
    "1020",  // BE ╛
    "0110",  // BF ┐
    "1001",  // C0 └
    "1011",  // C1 ┴
    "0111",  // C2 ┬
    "1101",  // C3 ├
    "0011",  // C4 ─
    "1111",  // C5 ┼
    "1102",  // C6 ╞
    "2201",  // C7 ╟
    "2002",  // C8 ╚
    "0202",  // C9 ╔
    "2022",  // CA ╩
    "0222",  // CB ╦
    "2202",  // CC ╠
    "0022",  // CD ═
    "2222",  // CE ╬
    "1022",  // CF ╧
    "2011",  // D0 ╨
    "0122",  // D1 ╤
    "0211",  // D2 ╥
    "2001",  // D3 ╙
    "1002",  // D4 ╘
    "0102",  // D5 ╒
    "0201",  // D6 ╓
    "2211",  // D7 ╫
    "1122",  // D8 ╪
    "1010",  // D9 ┘
    "0101",  // DA ┌
};

void SetArms(Piece& piece, const char* arms) {
  for (int d = 0; d < 4; ++d) piece.Arms[d] = static_cast<uint8_t>(arms[d] - '0');
  piece.IsPiece = true;
}

// The arrow heads of code page 866 (the triangles and the arrows that the
// low control codes show).
int ArrowOf(unsigned char c) {
  switch (c) {
    case 0x1E:
    case 0x18: return kUp;
    case 0x1F:
    case 0x19: return kDown;
    case 0x10:
    case 0x1A: return kRight;
    case 0x11:
    case 0x1B: return kLeft;
    default: return -1;
  }
}

// What a cell draws by its character alone: box pieces whatever their font,
// the keys of a drawing font that stand for lines and arrows.
Piece PieceOf(const Cell& cell, bool drawFont) {
  Piece piece;
  const unsigned char c = cell.Char;
  if (c >= 0xB3 && c <= 0xDA) {
    SetArms(piece, kBoxArms[c - 0xB3]);
  } else if (!drawFont) {
    // Shades and blocks are no text in any font; they draw no line.
    piece.IsPiece = IsBoxDrawingCell(cell);
  } else if (c == '-' || c == '_' || c == 0xDC || c == 0xDF) {
    SetArms(piece, "0011");
  } else if (c == '=') {
    SetArms(piece, "0022");
  } else if (c == '+') {
    SetArms(piece, "1111");
  } else if (c == '|' || c == 0xDD || c == 0xDE) {
    SetArms(piece, "1100");
  } else if (const int arrow = ArrowOf(c); arrow >= 0) {
    piece.Arrow = static_cast<int8_t>(arrow);
    piece.IsPiece = true;
  }
  return piece;
}

}  // namespace

bool BoxArm(unsigned char c, Direction d) {
  return c >= 0xB3 && c <= 0xDA && kBoxArms[c - 0xB3][d] != '0';
}

DrawingPieces::DrawingPieces(const ConversionContext& context)
    : context_(context), rows_(context.TheBlock.Count()), cols_(context.TheBlock.LongestLine()) {
  for (int row = 1; row <= rows_; ++row) {
    const Line* line = context.TheBlock.LineAt(row);
    for (int col = 1; line != nullptr && col <= line->Count(); ++col) {
      const Piece piece = At(row, col);
      lines_ = lines_ || piece.Horizontal() || piece.Vertical() || piece.Arrow >= 0;
      arrows_ = arrows_ || piece.Arrow >= 0 || piece.Diagonal != 0;
    }
  }
}

Piece DrawingPieces::OwnPiece(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return Piece{};
  const Cell cell = context_.TheBlock.CellAt(row, col);
  // 127 is a font's blank that the end of its key list would lose.
  if (IsBlankCell(cell) || cell.Char == 0x7F) return Piece{};
  const FontMap* map = context_.Config.Fonts.Slot(cell.Font);
  const bool drawFont = map != nullptr && map->Draw;
  Piece piece = PieceOf(cell, drawFont);
  // The other keys of a drawing font write nothing; those of a text font
  // are labels, unless they stand for a line below.
  piece.Label = !piece.IsPiece && !drawFont && cell.Font != 0;
  return piece;
}

Piece DrawingPieces::At(int row, int col) const {
  Piece piece = OwnPiece(row, col);
  if (!piece.Label) return piece;
  // A slash or a bar with nothing but blanks or pieces beside it is a line
  // of the drawing, not a character of a word.
  const unsigned char c = context_.TheBlock.CellAt(row, col).Char;
  if (c != '/' && c != '\\' && c != '|') return piece;
  const Piece left = OwnPiece(row, col - 1);
  const Piece right = OwnPiece(row, col + 1);
  if (c != '|' && !left.Label && !right.Label) {
    piece = Piece{};
    piece.Diagonal = c == '/' ? 1 : -1;
    piece.IsPiece = true;
  } else if (c == '|' && left.IsPiece && right.IsPiece) {
    piece = Piece{};
    SetArms(piece, "1100");
  }
  return piece;
}

}  // namespace glymora
