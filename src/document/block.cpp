// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "document/block.h"

namespace glymora {

Block::~Block() { Clear(); }

void Block::Clear() {
  for (int row = 1; row <= Count(); ++row) delete *At(row);
  SetCount(0);
  PreviewY = 0;
}

Line& Block::AddLine() {
  Line* line = new Line();
  Append(line);
  return *line;
}

void Block::AddTextLine(std::string_view text) {
  uint8_t font = CurrentFont;
  Line& line = AddLine();
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\f') continue;
    if (c != '\\') {
      line.Append(Cell{font, static_cast<unsigned char>(c)});
      continue;
    }
    if (++i == text.size()) break;  // a backslash that ends the line
    const char next = text[i];
    if (const int selected = FontOfKey(next); selected != 0) {
      font = static_cast<uint8_t>(selected);
    } else if (next == '\\' || next == ' ') {
      line.Append(Cell{font, static_cast<unsigned char>(next)});
    } else if (next == 'F') {
      line.Append(Cell{0, kFootnoteMark});
    } else if (next == '^') {
      line.Append(Cell{0, kCentreMark});
    } else if (next == '[') {
      line.Append(Cell{0, kTabMark});
    } else if (next == '+') {
      line.Kind = kJoinedBelow;
    } else if (next == '-') {
      line.Kind = kJoinedAbove;
    }
  }
  CurrentFont = font;
}

void Block::PutCell(int row, int col, const Cell& cell) {
  if (Line* line = LineAt(row)) line->Put(col, cell);
}

int Block::FirstFullLine() const {
  for (int row = 1; row <= Count(); ++row) {
    if (LineAt(row)->Kind == kFullLine) return row;
  }
  return 0;
}

int Block::LongestLine() const {
  int longest = 0;
  for (int row = 1; row <= Count(); ++row) {
    if (LineAt(row)->Count() > longest) longest = LineAt(row)->Count();
  }
  return longest;
}

}  // namespace glymora
