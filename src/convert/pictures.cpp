// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/pictures.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "convert/drawing_pieces.h"
#include "convert/region.h"
#include "output/tex_writer.h"

namespace glymora {

namespace {

using namespace std::string_view_literals;

// One column is the picture's unit, 0.6 em: a label set in the text font
// stays within the columns that it took on the editor's grid. A row, half a
// text line, is one of them: half the usual line distance of 1.2 em.
constexpr double kRowHeight = 1.0;
// How far the two lines of a double rule stand from its middle.
constexpr double kDoubleGap = 0.15;

// A picture's text as it is made: appended at the end of storage kept from
// one picture to the next, with no call for the few bytes of a command.
class PictureText {
 public:
  void clear() { size_ = 0; }
  size_t size() const { return size_; }
  void reserve(size_t n) {
    if (n > data_.size()) data_.resize(n);
  }
  std::string_view View() const { return {data_.data(), size_}; }
  void append(const char* text, size_t n) {
    if (n == 0) return;  // an empty text may have no storage at all
    if (size_ + n > data_.size()) Grow(n);
    std::memcpy(data_.data() + size_, text, n);
    size_ += n;
  }
  PictureText& operator+=(std::string_view text) {
    append(text.data(), text.size());
    return *this;
  }
  PictureText& operator+=(char c) {
    if (size_ == data_.size()) Grow(1);
    data_[size_++] = c;
    return *this;
  }
  PictureText& operator+=(const PictureText& other) { return *this += other.View(); }

 private:
  // Out of line: the rare step stays out of the appends.
  [[gnu::noinline]] void Grow(size_t n) {
    data_.resize(std::max(2 * data_.size(), size_ + n + 256));
  }
  std::vector<char> data_;
  size_t size_ = 0;
};

// Appends "(x,y)" with the coordinates as AppendNumber writes them.
void AppendPoint(PictureText& text, double x, double y);
void AppendNumber(PictureText& text, double value);

// The runs of one line of the drawing, along a row (at y) or a column (at
// x), single or double, given in the order of where they start: those that
// touch or overlap are joined into one, written when the next one is apart.
struct DrawnLine {
  double At;
  bool Along;
  bool Double;
  bool Open = false;
  double From = 0, To = 0;
};

struct Label {
  int Row;
  int First;
  size_t Start;  // of its text in the texts
  size_t Length;
  double Room;  // the width it has, in columns; 0 when nothing stands after it
};

// What a picture is made in: kept from one picture of a document to the
// next (and cleared for it), so that its many small drawings allocate it once.
struct PictureStorage {
  std::vector<uint8_t> RowWeights, ColumnWeights;
  std::vector<int> ArmColumns, ArmRows, Vertical;
  std::vector<size_t> RowArms, ColumnArms, Next;
  PictureText Out, Others;
  std::string Texts;
  std::vector<Label> Labels;
  // The block the labels are converted in, and its context (made with the
  // first drawing, for the document's configuration).
  Block LabelBlock;
  std::unique_ptr<ConversionContext> LabelContext;
};

// The last column of the label that starts at col: runs of text cells, one
// blank inside a run, more parting two.
int LabelEnd(const uint8_t* kinds, int col, int last) {
  int end = col;
  for (int next = col + 1; next <= last; ++next) {
    if (kinds[next - 1] == DrawingPieces::kLabel) {
      end = next;
    } else if (!(kinds[next - 1] == DrawingPieces::kBlank && next < last &&
                 kinds[next] == DrawingPieces::kLabel)) {
      break;
    }
  }
  return end;
}

// The context the drawing's labels are converted in: a block of the same
// rows that holds the labels' cells where they stand and blanks elsewhere.
// A label's Region reads its own row and columns only, so its text is the
// same; but the column facts of the lines, which are found for the first
// label, would cost more than all the labels, and these hold none.
ConversionContext& LabelContext(ConversionContext& context, const DrawingPieces& pieces,
                                PictureStorage& storage) {
  Block& block = storage.LabelBlock;
  if (!storage.LabelContext) {
    storage.LabelContext.reset(new ConversionContext{block, context.Config, context.Notes});
  }
  ConversionContext& labels = *storage.LabelContext;
  labels.NextBlock();  // the last drawing's facts forgotten, their storage kept
  labels.Notes = context.Notes;
  labels.InFootnoteText = context.InFootnoteText;
  if (!labels.FoundKinds && context.FoundKinds) labels.FoundKinds = context.FoundKinds;
  const Block& drawn = context.TheBlock;
  block.Clear();
  block.FirstLine = drawn.FirstLine;  // for the lines that messages name
  block.RightMargin = drawn.RightMargin;
  block.CurrentFont = drawn.CurrentFont;
  for (int row = 1; row <= drawn.Count(); ++row) {
    const Line& from = *drawn.LineAt(row);
    Line& line = block.AddLine();
    line.Kind = from.Kind;
    line.HardEnd = from.HardEnd;
    line.FormFeed = from.FormFeed;
    const int last = pieces.LastMarked(row);
    const uint8_t* kinds = last > 0 ? pieces.Row(row) : nullptr;
    for (int col = 1; col <= last; ++col) {
      // The next label's first column, found by memchr: most cells are none.
      const void* label = std::memchr(kinds + (col - 1), DrawingPieces::kLabel,
                                      static_cast<size_t>(last - col + 1));
      if (label == nullptr) break;
      col = static_cast<int>(static_cast<const uint8_t*>(label) - kinds) + 1;
      const int end = LabelEnd(kinds, col, last);
      const int had = line.Count();
      Cell* const cells = line.Extend(end - had) - had;  // cells[0] is column 1
      std::fill(cells + had, cells + (col - 1), Cell{});
      std::memcpy(static_cast<void*>(cells + (col - 1)), from.At(col),
                  sizeof(Cell) * static_cast<size_t>(end - col + 1));
      col = end;
    }
  }
  return labels;
}

PictureStorage& StorageOf(ConversionContext& context) {
  if (!context.DrawingStorage) context.DrawingStorage = std::make_shared<PictureStorage>();
  return *static_cast<PictureStorage*>(context.DrawingStorage.get());
}

// The picture's text is made whole, then goes to the writer in one piece:
// the same characters in the same order as one call for each command.
class PictureWriter {
 public:
  PictureWriter(ConversionContext& context, const DrawingPieces& pieces, PictureStorage& storage)
      : labelContext_(LabelContext(context, pieces, storage)),
        pieces_(pieces),
        rowWeights_(storage.RowWeights),
        columnWeights_(storage.ColumnWeights),
        armColumns_(storage.ArmColumns),
        rowArms_(storage.RowArms),
        armRows_(storage.ArmRows),
        columnArms_(storage.ColumnArms),
        vertical_(storage.Vertical),
        next_(storage.Next),
        out_(storage.Out),
        others_(storage.Others),
        texts_(storage.Texts),
        labels_(storage.Labels) {
    armColumns_.clear();
    vertical_.clear();
    out_.clear();
    others_.clear();
    texts_.clear();
    labels_.clear();
    for (int row = 1; row <= pieces.Rows(); ++row) {
      const int last = pieces.LastMarked(row);
      if (last == 0) continue;
      top_ = top_ == 0 ? row : top_;
      bottom_ = row;
      right_ = std::max(right_, last);
    }
    rowWeights_.assign(static_cast<size_t>(bottom_) + 1, 0);
    columnWeights_.assign(static_cast<size_t>(right_) + 1, 0);
    rowArms_.assign(static_cast<size_t>(bottom_) + 2, 0);
  }

  void Write(TexWriter& writer) {
    if (top_ == 0) return;
    std::vector<int>& vertical = vertical_;
    for (int row = top_; row <= bottom_; ++row) AddRow(row, vertical);
    // The pieces with vertical arms by column, each column's rows from the
    // top down.
    columnArms_.assign(static_cast<size_t>(right_) + 2, 0);
    for (size_t i = 1; i < vertical.size(); i += 2) {
      ++columnArms_[static_cast<size_t>(vertical[i]) + 1];
    }
    for (size_t col = 1; col < columnArms_.size(); ++col) columnArms_[col] += columnArms_[col - 1];
    armRows_.resize(vertical.size() / 2);
    std::vector<size_t>& next = next_;
    next.assign(columnArms_.begin(), columnArms_.end() - 1);
    for (size_t i = 0; i < vertical.size(); i += 2) {
      armRows_[next[static_cast<size_t>(vertical[i + 1])]++] = vertical[i];
    }
    // Room for what is written, told from what was found: a few dozen
    // characters a run of a line, arrow or label, allocated once.
    out_.reserve(others_.size() + 3 * texts_.size() +
                 48 * (armColumns_.size() + armRows_.size() + 2 * labels_.size()) + 512);
    out_ += kLineBreak;
    out_ += kLineBreak;
    out_ += kOpenFit;
    out_ += "\\setlength{\\unitlength}{0.6em}%"sv;
    WidenForLabels();
    out_ += kLineBreak;
    out_ += "\\begin{picture}"sv;
    AppendPoint(out_, right_, (bottom_ - top_ + 1) * kRowHeight);
    WriteLines();
    out_ += others_;
    for (const Label& label : labels_) {
      out_ += kLineBreak;
      out_ += "\\put"sv;
      AppendPoint(out_, label.First - 1, Y(label.Row));
      out_ += "{\\makebox(0,0)[l]{"sv;
      out_ += TextOf(label);
      out_ += "}}"sv;
    }
    out_ += kLineBreak;
    out_ += "\\end{picture}"sv;
    out_ += kCloseFit;
    out_ += kLineBreak;
    out_ += kLineBreak;
    writer.AddText(out_.View());
  }

 private:
  double X(int col) const { return col - 0.5; }  // the middle of a column
  double Y(int row) const { return (bottom_ - row + 0.5) * kRowHeight; }

  // Where an arm of the cell toward its neighbour ends. A character stands
  // a whole text line high, two rows: an arm up or down reaches the middle
  // of the next row, so that pieces typed on every other row still join. An
  // arm to the side reaches the side of the cell, or the neighbour's middle
  // when the neighbour is a piece with no arm coming back, so that a line
  // meets the line or arrow it runs to.
  double ArmEnd(int row, int col, Direction d) const {
    if (d == kUp || d == kDown) return Y(row) + (d == kUp ? kRowHeight : -kRowHeight);
    const int dc = d == kLeft ? -1 : 1;
    const Piece& next = pieces_.At(row, col + dc);
    const bool into =
        next.IsPiece && next.Diagonal == 0 && next.Arms[d == kLeft ? kRight : kLeft] == 0;
    return X(col) + dc * (into ? 1.0 : 0.5);
  }

  void AddPiece(int row, int col, const Piece& p) {
    if (p.Arrow >= 0) AddArrow(row, col, static_cast<Direction>(p.Arrow));
    if (p.Diagonal != 0) {
      // A slash spans a whole text line, two rows, and its column.
      const double rise = p.Diagonal * kRowHeight;
      others_ += kLineBreak;
      others_ += "\\qbezier"sv;
      AppendPoint(others_, col - 1, Y(row) - rise);
      AppendPoint(others_, X(col), Y(row));
      AppendPoint(others_, col, Y(row) + rise);
    }
  }

  // An arrow head at the side of its cell, or at the middle of the piece it
  // points into; its shaft runs from the other side. A head that stands on
  // a line across its way (the side of a box it points into) ends on that
  // line, its shaft a whole row long or column wide.
  void AddArrow(int row, int col, Direction d) {
    const bool vertical = d == kUp || d == kDown;
    const int sign = d == kUp || d == kRight ? 1 : -1;
    const bool onLine = vertical ? pieces_.At(row, col - 1).Arms[kRight] != 0 ||
                                       pieces_.At(row, col + 1).Arms[kLeft] != 0
                                 : pieces_.At(row - 1, col).Arms[kDown] != 0 ||
                                       pieces_.At(row + 1, col).Arms[kUp] != 0;
    const double middle = vertical ? Y(row) : X(col);
    const double tip = onLine     ? middle
                       : vertical ? middle + sign * 0.5 * kRowHeight
                                  : ArmEnd(row, col, d);
    const double cell = vertical ? kRowHeight : 1.0;
    const double from = onLine ? tip - sign * cell : middle - sign * 0.5 * cell;
    static constexpr const char* kSlope[] = {"(0,1)", "(0,-1)", "(-1,0)", "(1,0)"};
    others_ += kLineBreak;
    others_ += "\\put"sv;
    if (vertical) {
      AppendPoint(others_, X(col), from);
    } else {
      AppendPoint(others_, from, Y(row));
    }
    others_ += "{\\vector"sv;
    others_ += kSlope[d];
    others_ += '{';
    AppendNumber(others_, tip > from ? tip - from : from - tip);
    others_ += "}}"sv;
  }

  // Every line of the drawing: along each row, then along each column, its
  // single runs before its double ones. The arms of a row are met from left
  // to right and those of a column from the bottom up, each one's after the
  // start of the one before.
  void WriteLines() {
    for (int row = top_; row <= bottom_; ++row) {
      const uint8_t weights = rowWeights_[static_cast<size_t>(row)];
      if (weights == 0) continue;
      const uint8_t* kinds = pieces_.Row(row);
      for (const int weight : {1, 2}) {
        if ((weights & weight) == 0) continue;
        DrawnLine line{Y(row), true, weight == 2};
        for (size_t i = rowArms_[static_cast<size_t>(row)];
             i < rowArms_[static_cast<size_t>(row) + 1]; ++i) {
          const int col = armColumns_[i];
          const Piece& p = DrawingPieces::PieceOf(kinds[col - 1]);
          // An arm ends left of the middle, the other right of it: two arms
          // of the weight are one run across the cell, as the second would
          // join the first.
          const bool left = p.Arms[kLeft] == weight;
          const bool right = p.Arms[kRight] == weight;
          if (left || right) {
            AddRun(line, left ? ArmEnd(row, col, kLeft) : X(col),
                   right ? ArmEnd(row, col, kRight) : X(col));
          }
        }
        EndLine(line);
      }
    }
    for (int col = 1; col <= right_; ++col) {
      const uint8_t weights = columnWeights_[static_cast<size_t>(col)];
      if (weights == 0) continue;
      for (const int weight : {1, 2}) {
        if ((weights & weight) == 0) continue;
        DrawnLine line{X(col), false, weight == 2};
        for (size_t i = columnArms_[static_cast<size_t>(col) + 1];
             i-- > columnArms_[static_cast<size_t>(col)];) {
          const int row = armRows_[i];
          const Piece& p = DrawingPieces::PieceOf(pieces_.Row(row)[col - 1]);
          // The arm down ends below the middle, the arm up above it.
          const bool down = p.Arms[kDown] == weight;
          const bool up = p.Arms[kUp] == weight;
          if (down || up) {
            AddRun(line, down ? ArmEnd(row, col, kDown) : Y(row),
                   up ? ArmEnd(row, col, kUp) : Y(row));
          }
        }
        EndLine(line);
      }
    }
  }

  void AddRun(DrawnLine& line, double from, double to) {
    if (line.Open && from <= line.To + 1e-6) {
      line.To = std::max(line.To, to);
      return;
    }
    EndLine(line);
    line.Open = true;
    line.From = from;
    line.To = to;
  }

  // Writes the run joined so far, twice for a double line.
  void EndLine(DrawnLine& line) {
    if (!line.Open || line.To - line.From < 1e-6) return;
    line.Open = false;
    for (const double offset : {-kDoubleGap, 0.0, kDoubleGap}) {
      if ((offset == 0.0) == line.Double) continue;
      out_ += kLineBreak;
      out_ += "\\put"sv;
      if (line.Along) {
        AppendPoint(out_, line.From, line.At + offset);
      } else {
        AppendPoint(out_, line.At + offset, line.From);
      }
      out_ += line.Along ? "{\\line(1,0){"sv : "{\\line(0,1){"sv;
      AppendNumber(out_, line.To - line.From);
      out_ += "}}"sv;
    }
  }

  // The pieces of a row, and its labels: runs of text cells, one blank
  // inside a run, more parting two; each is set with its left end at its
  // first column.
  void AddRow(int row, std::vector<int>& vertical) {
    const uint8_t* kinds = pieces_.Row(row);
    const int last = pieces_.LastMarked(row);  // nothing after it
    const size_t firstOfRow = labels_.size();
    int col = 1;
    while (col <= last) {
      const uint8_t kind = kinds[col - 1];
      if (kind == DrawingPieces::kLabel) {
        const int end = LabelEnd(kinds, col, last);
        // The next label leaves a blank's width before it.
        if (labels_.size() > firstOfRow && labels_.back().Room == 0) {
          labels_.back().Room = col - labels_.back().First - 0.5;
        }
        AddLabel(row, col, end);
        col = end + 1;
        continue;
      }
      if (DrawingPieces::IsPieceKind(kind)) {
        const Piece& p = DrawingPieces::PieceOf(kind);
        AddPiece(row, col, p);
        // Which rows (columns) hold arms along them, single or double: the
        // lines are written from those alone, and from the pieces that have
        // arms that way.
        if (const int along = p.Arms[kLeft] | p.Arms[kRight]; along != 0) {
          rowWeights_[static_cast<size_t>(row)] |= static_cast<uint8_t>(along);
          armColumns_.push_back(col);
        }
        if (const int across = p.Arms[kUp] | p.Arms[kDown]; across != 0) {
          columnWeights_[static_cast<size_t>(col)] |= static_cast<uint8_t>(across);
          vertical.push_back(row);
          vertical.push_back(col);
        }
        // A piece ends the room of the label before it at its line, in the
        // middle of its column; a blank cell of a drawing font ends none.
        if (labels_.size() > firstOfRow && labels_.back().Room == 0) {
          labels_.back().Room = col - labels_.back().First + 0.3;
        }
      }
      ++col;
    }
    rowArms_[static_cast<size_t>(row) + 1] = armColumns_.size();
  }

  // The label's text, converted as a Region of its own, without control
  // bytes and blanks at its ends; an empty one is no label.
  void AddLabel(int row, int first, int last) {
    // Its buffer is one of the label context's spares: the labels of a
    // drawing allocate no text storage of their own.
    Region label(Rect{row, row, first, last}, row, labelContext_, SpareText{});
    label.InTableCell = true;  // no line start, no font groups
    label.Convert();
    label.SetMathMode(false);
    const size_t start = texts_.size();
    for (const char c : label.View()) {
      if (c == kLineBreak) {
        texts_ += ' ';
      } else if (c != kMoveBack && c != kRemoveLast) {
        texts_ += c;
      }
    }
    const size_t begin = texts_.find_first_not_of(' ', start);
    if (begin == std::string::npos) {
      texts_.resize(start);
      return;
    }
    texts_.resize(texts_.find_last_not_of(' ') + 1);
    texts_.erase(start, begin - start);
    labels_.push_back({row, first, start, texts_.size() - start, 0});
  }

  // The text font is wider than the editor's grid: where a label would run
  // into the line or the label after it, the unit grows until it fits, and
  // the whole picture with it (shrunk back to the text width when too wide).
  void WidenForLabels() {
    for (const Label& label : labels_) {
      if (label.Room <= 0) continue;
      // A line of its own, ended by "%": no blank gets into the box.
      out_ += kLineBreak;
      out_ += "\\settowidth{\\dimen0}{"sv;
      out_ += TextOf(label);
      out_ += "}\\dimen0=\\dimexpr\\dimen0*10/"sv;
      char digits[16];
      const char* end =
          std::to_chars(digits, digits + sizeof digits, static_cast<int>(label.Room * 10 + 0.5))
              .ptr;
      out_.append(digits, static_cast<size_t>(end - digits));
      out_ += "\\relax\\ifdim\\dimen0>\\unitlength\\setlength{\\unitlength}{\\dimen0}\\fi%"sv;
    }
  }

  std::string_view TextOf(const Label& label) const {
    return std::string_view(texts_).substr(label.Start, label.Length);
  }

  ConversionContext& labelContext_;
  const DrawingPieces& pieces_;
  int top_ = 0;
  int bottom_ = 0;
  int right_ = 0;
  // By row (column): 1 where single arms run along it, 2 double, 3 both.
  std::vector<uint8_t>& rowWeights_;
  std::vector<uint8_t>& columnWeights_;
  // The columns of the pieces with arms along their row, row after row; a
  // row's run from rowArms_[row] to rowArms_[row + 1]. The same for the
  // rows of the pieces with arms up or down, column after column.
  std::vector<int>& armColumns_;
  std::vector<size_t>& rowArms_;
  std::vector<int>& armRows_;
  std::vector<size_t>& columnArms_;
  std::vector<int>& vertical_;  // row and column of each piece with arms up or down, by row
  std::vector<size_t>& next_;   // where the next row of each column goes in armRows_
  PictureText& out_;            // the picture's text
  PictureText& others_;         // arrows and diagonals, each after a line break
  std::string& texts_;          // the labels' texts, one after another
  std::vector<Label>& labels_;
};

}  // namespace

namespace {

// The digits of a whole number below 2^56, at most, and the longest number
// PutNumber writes: a sign, those digits, a point and two.
constexpr size_t kWholeDigits = 17;
constexpr size_t kNumberRoom = 1 + kWholeDigits + 3;

// Writes a value below 2^56 as AppendNumber does, at p; gives the end.
char* PutNumber(char* p, double value) {
  const double size = std::fabs(value);
  // Most coordinates are whole or half columns and rows: exact, no rounding.
  const double twice = size * 2;
  if (const auto halves = static_cast<uint64_t>(twice); static_cast<double>(halves) == twice) {
    if (halves == 0) {
      *p++ = '0';  // never "-0"
      return p;
    }
    if (value < 0) *p++ = '-';
    p = std::to_chars(p, p + kWholeDigits, halves / 2).ptr;
    if (halves % 2 != 0) {
      *p++ = '.';
      *p++ = '5';
    }
    return p;
  }
  // The value is mantissa / 2^shift exactly; its hundredths are rounded from
  // that, a tie to even, as printf rounds.
  const auto bits = std::bit_cast<uint64_t>(size);
  const auto biased = static_cast<int>(bits >> 52);  // the sign bit is clear
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biased != 0) mantissa |= uint64_t{1} << 52;
  const int shift = biased != 0 ? 1075 - biased : 1074;
  uint64_t hundredths = 0;
  if (shift <= 0) {
    hundredths = (mantissa << -shift) * 100;  // a whole number, below 2^56
  } else if (shift < 64) {
    const uint64_t scaled = mantissa * 100;  // below 2^60
    hundredths = scaled >> shift;
    const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && hundredths % 2 != 0)) ++hundredths;
  }  // else below 2^-11: no hundredth
  if (hundredths == 0) {
    *p++ = '0';  // never "-0"
    return p;
  }
  if (value < 0) *p++ = '-';
  p = std::to_chars(p, p + kWholeDigits, hundredths / 100).ptr;
  const auto cents = static_cast<int>(hundredths % 100);
  if (cents != 0) {
    *p++ = '.';
    *p++ = static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) *p++ = static_cast<char>('0' + cents % 10);
  }
  return p;
}

bool Writable(double value) { return std::fabs(value) < 0x1p56; }  // and a number at all

}  // namespace

namespace {

// Appends the value to a std::string or a PictureText.
template <typename Text>
void AppendNumberTo(Text& text, double value) {
  if (!Writable(value)) {
    // Beyond any grid (and not a number at all): printf's digits as they are.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.2f", value);
    std::string_view s = digits;
    while (s.back() == '0') s.remove_suffix(1);
    if (s.back() == '.') s.remove_suffix(1);
    text += s;
    return;
  }
  char digits[kNumberRoom];
  text.append(digits, static_cast<size_t>(PutNumber(digits, value) - digits));
}

void AppendNumber(PictureText& text, double value) { AppendNumberTo(text, value); }

}  // namespace

void AppendNumber(std::string& text, double value) { AppendNumberTo(text, value); }

namespace {

void AppendPoint(PictureText& text, double x, double y) {
  if (!Writable(x) || !Writable(y)) {
    text += '(';
    AppendNumber(text, x);
    text += ',';
    AppendNumber(text, y);
    text += ')';
    return;
  }
  // The point goes on in one piece.
  char point[2 * kNumberRoom + 3];
  char* p = point;
  *p++ = '(';
  p = PutNumber(p, x);
  *p++ = ',';
  p = PutNumber(p, y);
  *p++ = ')';
  text.append(point, static_cast<size_t>(p - point));
}

}  // namespace

void WritePicture(ConversionContext& context, const DrawingPieces& pieces, TexWriter& writer) {
  PictureWriter(context, pieces, StorageOf(context)).Write(writer);
}

}  // namespace glymora
