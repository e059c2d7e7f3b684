// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/pictures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "convert/drawing_pieces.h"
#include "convert/region.h"
#include "output/tex_writer.h"

namespace glymora {

namespace {

// One column is the picture's unit, 0.6 em: a label set in the text font
// stays within the columns that it took on the editor's grid. A row, half a
// text line, is one of them: half the usual line distance of 1.2 em.
constexpr double kRowHeight = 1.0;
// How far the two lines of a double rule stand from its middle.
constexpr double kDoubleGap = 0.15;

void AppendPoint(std::string& text, double x, double y) {
  text += '(';
  AppendNumber(text, x);
  text += ',';
  AppendNumber(text, y);
  text += ')';
}

std::string Point(double x, double y) {
  std::string point;
  AppendPoint(point, x, y);
  return point;
}

std::string Length(double value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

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

class PictureWriter {
 public:
  PictureWriter(ConversionContext& context, const DrawingPieces& pieces)
      : context_(context), pieces_(pieces) {
    for (int row = 1; row <= pieces.Rows(); ++row) {
      for (int col = 1; col <= pieces.Cols(); ++col) {
        const Piece& p = pieces.At(row, col);
        if (!p.IsPiece && !p.Label) continue;
        top_ = top_ == 0 ? row : top_;
        bottom_ = row;
        right_ = std::max(right_, col);
      }
    }
    rowWeights_.assign(static_cast<size_t>(bottom_) + 1, 0);
    columnWeights_.assign(static_cast<size_t>(right_) + 1, 0);
  }

  void Write(TexWriter& writer) {
    if (top_ == 0) return;
    for (int row = top_; row <= bottom_; ++row) {
      for (int col = 1; col <= right_; ++col) {
        const Piece& p = pieces_.At(row, col);
        if (!p.IsPiece) continue;
        AddPiece(row, col);
        // Which rows (columns) hold arms along them, single or double: the
        // lines are written from those alone.
        for (const Direction d : {kUp, kDown, kLeft, kRight}) {
          if (p.Arms[d] == 0) continue;
          uint8_t& weights = d == kUp || d == kDown ? columnWeights_[static_cast<size_t>(col)]
                                                    : rowWeights_[static_cast<size_t>(row)];
          weights = static_cast<uint8_t>(weights | p.Arms[d]);
        }
      }
      FindLabels(row);
    }
    writer.AddChar(kLineBreak);
    writer.AddChar(kLineBreak);
    writer.AddText(kOpenFit + "\\setlength{\\unitlength}{0.6em}%");
    WidenForLabels(writer);
    writer.AddChar(kLineBreak);
    writer.AddText("\\begin{picture}" + Point(right_, (bottom_ - top_ + 1) * kRowHeight));
    WriteLines(writer);
    for (const std::string& command : others_) {
      writer.AddChar(kLineBreak);
      writer.AddText(command);
    }
    for (const Label& label : labels_) {
      writer.AddChar(kLineBreak);
      command_ = "\\put";
      AppendPoint(command_, label.First - 1, Y(label.Row));
      command_ += "{\\makebox(0,0)[l]{";
      writer.AddText(command_);
      writer.AddText(label.Text);
      writer.AddText("}}");
    }
    writer.AddChar(kLineBreak);
    writer.AddText("\\end{picture}" + kCloseFit);
    writer.AddChar(kLineBreak);
    writer.AddChar(kLineBreak);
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

  void AddPiece(int row, int col) {
    const Piece& p = pieces_.At(row, col);
    if (p.Arrow >= 0) AddArrow(row, col, static_cast<Direction>(p.Arrow));
    if (p.Diagonal != 0) {
      // A slash spans a whole text line, two rows, and its column.
      const double rise = p.Diagonal * kRowHeight;
      others_.push_back("\\qbezier" + Point(col - 1, Y(row) - rise) + Point(X(col), Y(row)) +
                        Point(col, Y(row) + rise));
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
    const std::string start = vertical ? Point(X(col), from) : Point(from, Y(row));
    others_.push_back("\\put" + start + "{\\vector" + kSlope[d] + "{" +
                      Length(tip > from ? tip - from : from - tip) + "}}");
  }

  // Every line of the drawing: along each row, then along each column, its
  // single runs before its double ones. The arms of a row are met from left
  // to right and those of a column from the bottom up, each one's after the
  // start of the one before.
  void WriteLines(TexWriter& writer) {
    for (int row = top_; row <= bottom_; ++row) {
      for (const int weight : {1, 2}) {
        if ((rowWeights_[static_cast<size_t>(row)] & weight) == 0) continue;
        DrawnLine line{Y(row), true, weight == 2};
        for (int col = 1; col <= right_; ++col) {
          const Piece& p = pieces_.At(row, col);
          for (const Direction d : {kLeft, kRight}) {
            if (p.Arms[d] != weight) continue;
            const double end = ArmEnd(row, col, d);
            AddRun(writer, line, std::min(X(col), end), std::max(X(col), end));
          }
        }
        EndLine(writer, line);
      }
    }
    for (int col = 1; col <= right_; ++col) {
      for (const int weight : {1, 2}) {
        if ((columnWeights_[static_cast<size_t>(col)] & weight) == 0) continue;
        DrawnLine line{X(col), false, weight == 2};
        for (int row = bottom_; row >= top_; --row) {
          const Piece& p = pieces_.At(row, col);
          for (const Direction d : {kDown, kUp}) {
            if (p.Arms[d] != weight) continue;
            const double end = ArmEnd(row, col, d);
            AddRun(writer, line, std::min(Y(row), end), std::max(Y(row), end));
          }
        }
        EndLine(writer, line);
      }
    }
  }

  void AddRun(TexWriter& writer, DrawnLine& line, double from, double to) {
    if (line.Open && from <= line.To + 1e-6) {
      line.To = std::max(line.To, to);
      return;
    }
    EndLine(writer, line);
    line.Open = true;
    line.From = from;
    line.To = to;
  }

  // Writes the run joined so far, twice for a double line.
  void EndLine(TexWriter& writer, DrawnLine& line) {
    if (!line.Open || line.To - line.From < 1e-6) return;
    line.Open = false;
    for (const double offset : {-kDoubleGap, 0.0, kDoubleGap}) {
      if ((offset == 0.0) == line.Double) continue;
      command_ = "\\put";
      if (line.Along) {
        AppendPoint(command_, line.From, line.At + offset);
      } else {
        AppendPoint(command_, line.At + offset, line.From);
      }
      command_ += line.Along ? "{\\line(1,0){" : "{\\line(0,1){";
      AppendNumber(command_, line.To - line.From);
      command_ += "}}";
      writer.AddChar(kLineBreak);
      writer.AddText(command_);
    }
  }

  // The row's labels: runs of text cells, one blank inside a run, more
  // parting two; each is set with its left end at its first column.
  void FindLabels(int row) {
    const size_t firstOfRow = labels_.size();
    int col = 1;
    while (col <= right_) {
      if (!pieces_.At(row, col).Label) {
        // A piece ends the room of the label before it at its line, in the
        // middle of its column; a blank cell of a drawing font ends none.
        if (pieces_.At(row, col).IsPiece && labels_.size() > firstOfRow &&
            labels_.back().Room == 0) {
          labels_.back().Room = col - labels_.back().First + 0.3;
        }
        ++col;
        continue;
      }
      int last = col;
      for (int next = col + 1; next <= right_; ++next) {
        if (pieces_.At(row, next).Label) {
          last = next;
        } else if (!(pieces_.IsBlank(row, next) && pieces_.At(row, next + 1).Label)) {
          break;
        }
      }
      // The next label leaves a blank's width before it.
      if (labels_.size() > firstOfRow && labels_.back().Room == 0) {
        labels_.back().Room = col - labels_.back().First - 0.5;
      }
      if (std::string text = LabelText(row, col, last); !text.empty()) {
        labels_.push_back({row, col, std::move(text), 0});
      }
      col = last + 1;
    }
  }

  std::string LabelText(int row, int first, int last) {
    Region label(Rect{row, row, first, last}, row, context_);
    label.InTableCell = true;  // no line start, no font groups
    label.Convert();
    label.SetMathMode(false);
    std::string text;
    for (const char c : label.View()) {
      if (c == kLineBreak) {
        text += ' ';
      } else if (c != kMoveBack && c != kRemoveLast) {
        text += c;
      }
    }
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
  }

  // The text font is wider than the editor's grid: where a label would run
  // into the line or the label after it, the unit grows until it fits, and
  // the whole picture with it (shrunk back to the text width when too wide).
  void WidenForLabels(TexWriter& writer) {
    for (const Label& label : labels_) {
      if (label.Room <= 0) continue;
      // A line of its own, ended by "%": no blank gets into the box.
      writer.AddChar(kLineBreak);
      writer.AddText("\\settowidth{\\dimen0}{");
      writer.AddText(label.Text);
      writer.AddText("}\\dimen0=\\dimexpr\\dimen0*10/" +
                     std::to_string(static_cast<int>(label.Room * 10 + 0.5)) +
                     "\\relax\\ifdim\\dimen0>\\unitlength\\setlength{\\unitlength}{\\dimen0}\\fi%");
    }
  }

  struct Label {
    int Row;
    int First;
    std::string Text;
    double Room;  // the width it has, in columns; 0 when nothing stands after it
  };

  ConversionContext& context_;
  const DrawingPieces& pieces_;
  int top_ = 0;
  int bottom_ = 0;
  int right_ = 0;
  // By row (column): 1 where single arms run along it, 2 double, 3 both.
  std::vector<uint8_t> rowWeights_;
  std::vector<uint8_t> columnWeights_;
  std::string command_;              // the command being written
  std::vector<std::string> others_;  // arrows and diagonals
  std::vector<Label> labels_;
};

}  // namespace

void AppendNumber(std::string& text, double value) {
  const double size = std::fabs(value);
  if (!(size < 0x1p56)) {
    // Beyond any grid (and not a number at all): printf's digits as they are.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.2f", value);
    std::string_view s = digits;
    while (s.back() == '0') s.remove_suffix(1);
    if (s.back() == '.') s.remove_suffix(1);
    text += s;
    return;
  }
  // The value is mantissa / 2^shift exactly; its hundredths are rounded from
  // that, a tie to even, as printf rounds.
  int exponent = 0;
  const double fraction = std::frexp(size, &exponent);
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;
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
    text += '0';  // never "-0"
    return;
  }
  if (value < 0) text += '-';
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, hundredths / 100).ptr;
  text.append(digits, static_cast<size_t>(end - digits));
  const auto cents = static_cast<int>(hundredths % 100);
  if (cents != 0) {
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  }
}

void WritePicture(ConversionContext& context, const DrawingPieces& pieces, TexWriter& writer) {
  PictureWriter(context, pieces).Write(writer);
}

}  // namespace glymora
