// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "document/block.h"

namespace glymora {

Block::~Block() {
  Clear();
  for (Line* line : spare_) delete line;
}

void Block::Clear() {
  for (int row = 1; row <= Count(); ++row) {
    Line* line = *At(row);
    if (spare_.size() < kSpareLines) {
      line->DropAll();
      spare_.push_back(line);
    } else {
      delete line;
    }
  }
  DropAll();
  PreviewY = 0;
}

Line& Block::AddLine() {
  Line* line = nullptr;
  if (spare_.empty()) {
    line = new Line();
  } else {
    line = spare_.back();
    spare_.pop_back();
    line->Kind = kFullLine;
    line->HardEnd = false;
    line->FormFeed = false;
  }
  Append(line);
  return *line;
}

void Block::AddTextLine(std::string_view text) {
  uint8_t font = CurrentFont;
  Line& line = AddLine();
  // Room for a cell per character, given back below: no check per cell.
  Cell* const first = line.Extend(static_cast<int>(text.size()));
  Cell* cell = first;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\f') {
      line.FormFeed = true;
      continue;
    }
    if (c != '\\') {
      *cell++ = Cell{font, static_cast<unsigned char>(c)};
      continue;
    }
    if (++i == text.size()) break;  // a backslash that ends the line
    const char next = text[i];
    if (const int selected = FontOfKey(next); selected != 0) {
      font = static_cast<uint8_t>(selected);
    } else if (next == '\\' || next == ' ') {
      *cell++ = Cell{font, static_cast<unsigned char>(next)};
    } else if (next == 'F') {
      *cell++ = Cell{0, kFootnoteMark};
    } else if (next == '^') {
      *cell++ = Cell{0, kCentreMark};
    } else if (next == '[') {
      *cell++ = Cell{0, kTabMark};
    } else if (next == '+') {
      line.Kind = kJoinedBelow;
    } else if (next == '-') {
      line.Kind = kJoinedAbove;
    } else if (next == ',') {
      line.HardEnd = true;
    }
  }
  line.SetCount(static_cast<int>(cell - first));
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

bool Block::EndsHard() const {
  for (int row = 1; row <= Count(); ++row) {
    if (LineAt(row)->HardEnd) return true;
  }
  return false;
}

bool Block::HoldsFormFeed() const {
  for (int row = 1; row <= Count(); ++row) {
    if (LineAt(row)->FormFeed) return true;
  }
  return false;
}

int Block::LongestLine() const {
  int longest = 0;
  for (int row = 1; row <= Count(); ++row) {
    if (LineAt(row)->Count() > longest) longest = LineAt(row)->Count();
  }
  return longest;
}

}  // namespace glymora
