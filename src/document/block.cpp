// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "document/block.h"

#include "document/text_line.h"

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
  AddReadLine(text.size(), [&](Cell* cell, LineMarks& marks) {
    CurrentFont = ReadTextLine(text, CurrentFont, marks, [&](const Cell& read) { *cell++ = read; });
    return cell;
  });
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
