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

constexpr uint8_t BoxKind(unsigned char c) {
  return static_cast<uint8_t>(DrawingPieces::kBoxFirst + (c - 0xB3));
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

// What a cell draws by itself, before its neighbours are looked at: box
// pieces whatever their font, the keys of a drawing font that stand for
// lines and arrows. The other keys of a drawing font write nothing; those of
// a text font are labels.
uint8_t OwnKind(const Cell& cell, bool drawFont) {
  if (IsBlankCell(cell)) return DrawingPieces::kBlank;
  const unsigned char c = cell.Char;
  // 127 is a font's blank that the end of its key list would lose.
  if (c == 0x7F) return DrawingPieces::kNothing;
  if (c >= 0xB3 && c <= 0xDA) return BoxKind(c);
  if (!drawFont) {
    // Shades and blocks are no text in any font; they draw no line.
    if (IsBoxDrawingCell(cell)) return DrawingPieces::kShade;
    return cell.Font != 0 ? DrawingPieces::kLabel : DrawingPieces::kNothing;
  }
  switch (c) {
    case '-':
    case '_':
    case 0xDC:
    case 0xDF: return BoxKind(0xC4);
    case '=': return BoxKind(0xCD);
    case '+': return BoxKind(0xC5);
    case '|':
    case 0xDD:
    case 0xDE: return BoxKind(0xB3);
    default: break;
  }
  const int arrow = ArrowOf(c);
  return arrow >= 0 ? static_cast<uint8_t>(DrawingPieces::kArrow + arrow) : DrawingPieces::kNothing;
}

}  // namespace

constexpr std::array<uint8_t, 256> kBoxArmBits = [] {
  std::array<uint8_t, 256> bits{};
  for (int c = 0xB3; c <= 0xDA; ++c) {
    for (int d = 0; d < 4; ++d) {
      if (kBoxArms[c - 0xB3][d] != '0') {
        bits[static_cast<size_t>(c)] = static_cast<uint8_t>(bits[static_cast<size_t>(c)] | 1 << d);
      }
    }
  }
  return bits;
}();

constexpr std::array<Piece, DrawingPieces::kKindCount> DrawingPieces::kKinds = [] {
  std::array<Piece, kKindCount> kinds;
  kinds.fill(Piece{});  // in a constant, g++ 12 gives "{}" the defaults of only the first few
  kinds[kLabel].Label = true;
  kinds[kShade].IsPiece = true;
  for (int d = 0; d < 4; ++d) {
    kinds[static_cast<size_t>(kArrow + d)].Arrow = static_cast<int8_t>(d);
    kinds[static_cast<size_t>(kArrow + d)].IsPiece = true;
  }
  kinds[kDiagonal].Diagonal = 1;
  kinds[kDiagonal + 1].Diagonal = -1;
  kinds[kDiagonal].IsPiece = kinds[kDiagonal + 1].IsPiece = true;
  for (int c = 0xB3; c <= 0xDA; ++c) {
    Piece& piece = kinds[BoxKind(static_cast<unsigned char>(c))];
    for (int d = 0; d < 4; ++d) {
      piece.Arms[static_cast<size_t>(d)] = static_cast<uint8_t>(kBoxArms[c - 0xB3][d] - '0');
    }
    piece.IsPiece = true;
  }
  return kinds;
}();

uint32_t DrawingFonts(const ConversionContext& context) {
  static_assert(kFontSlots < 32);
  uint32_t fonts = 0;
  for (int font = 0; font <= kFontSlots; ++font) {
    const FontMap* map = context.Config.Fonts.Slot(font);
    if (map != nullptr && map->Draw) fonts |= uint32_t{1} << font;
  }
  return fonts;
}

namespace {

// What a cell of a font other than 0 draws by itself, by its character, in
// a text font (0) and in a drawing font (1): OwnKind once for every
// character, so that a cell costs a look.
const std::array<std::array<uint8_t, 256>, 2>& OwnKinds() {
  static const std::array<std::array<uint8_t, 256>, 2> kinds = [] {
    std::array<std::array<uint8_t, 256>, 2> table{};
    for (int draw = 0; draw < 2; ++draw) {
      for (int c = 0; c < 256; ++c) {
        const Cell cell{1, static_cast<unsigned char>(c), 0, false};
        table[static_cast<size_t>(draw)][static_cast<size_t>(c)] = OwnKind(cell, draw == 1);
      }
    }
    return table;
  }();
  return kinds;
}

// Whether every kind reads as IsMarked, IsPieceKind and IsBoxKind say.
constexpr bool KindsAreOrdered(const std::array<Piece, DrawingPieces::kKindCount>& kinds) {
  for (int k = 0; k < DrawingPieces::kKindCount; ++k) {
    const Piece& p = kinds[static_cast<size_t>(k)];
    if (p.Label != (k == DrawingPieces::kLabel) || p.IsPiece != (k > DrawingPieces::kLabel) ||
        (p.Horizontal() || p.Vertical()) != (k >= DrawingPieces::kBoxFirst)) {
      return false;
    }
  }
  return true;
}

}  // namespace

DrawingPieces::DrawingPieces(const ConversionContext& context)
    : rows_(context.TheBlock.Count()), cols_(context.TheBlock.LongestLine()) {
  static_assert(KindsAreOrdered(kKinds));
  const uint32_t drawFonts = DrawingFonts(context);
  const auto& ownKinds = OwnKinds();
  kinds_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), kBlank);
  lastMarked_.assign(static_cast<size_t>(rows_) + 1, 0);
  uint64_t seen = 0;  // a bit for every kind met
  for (int row = 1; row <= rows_; ++row) {
    const Line* line = context.TheBlock.LineAt(row);
    if (line == nullptr || line->Count() == 0) continue;
    const Cell* cells = line->At(1);  // the line's cells lie in one array
    const int count = line->Count();
    uint8_t* kinds = &kinds_[static_cast<size_t>(row - 1) * static_cast<size_t>(cols_)];
    bool slashOrBar = false;
    int last = 0;
    for (int i = 0; i < count; ++i) {
      const Cell& cell = cells[i];
      if (cell.Char == ' ') continue;  // a blank in every font, as kinds_ holds already
      const bool drawFont = IsDrawingFont(drawFonts, cell.Font);
      const uint8_t kind =
          cell.Font == 0 ? OwnKind(cell, drawFont) : ownKinds[drawFont ? 1 : 0][cell.Char];
      kinds[i] = kind;
      seen |= uint64_t{1} << kind;
      if (IsMarked(kind)) last = i + 1;
      slashOrBar = slashOrBar ||
                   (kind == kLabel && (cell.Char == '/' || cell.Char == '\\' || cell.Char == '|'));
    }
    lastMarked_[static_cast<size_t>(row)] = last;
    if (!slashOrBar) continue;
    // A slash or a bar with nothing but blanks or pieces beside it is a line
    // of the drawing, not a character of a word: decided from what its
    // neighbours draw by themselves.
    uint8_t left = kBlank;
    for (int i = 0; i < count; ++i) {
      const uint8_t own = kinds[i];
      const unsigned char c = cells[i].Char;
      if (own == kLabel && (c == '/' || c == '\\' || c == '|')) {
        const uint8_t right = i + 1 < count ? kinds[i + 1] : kBlank;
        if (c != '|' && left != kLabel && right != kLabel) {
          kinds[i] = c == '/' ? kDiagonal : kDiagonal + 1;
        } else if (c == '|' && kKinds[left].IsPiece && kKinds[right].IsPiece) {
          kinds[i] = BoxKind(0xB3);
        }
        seen |= uint64_t{1} << kinds[i];
      }
      left = own;
    }
  }
  // Lines and arrows draw lines; arrows and diagonals make no grid.
  static_assert(kKindCount <= 64);
  const auto range = [](int from, int to) {  // the bits of kinds from .. to - 1
    return (to >= 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1) & ~((uint64_t{1} << from) - 1);
  };
  lines_ = (seen & (range(kBoxFirst, kKindCount) | range(kArrow, kDiagonal))) != 0;
  arrows_ = (seen & range(kArrow, kBoxFirst)) != 0;
}

}  // namespace glymora
