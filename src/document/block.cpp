// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "document/block.h"

#include <algorithm>

#include "document/text_line.h"

namespace glymora {

// Clear moves up to kSpareLines lines into spare_ instead of deleting them, so the spares are
// freed only after it.
Block::~Block() {
  Clear();
  for (Line* line : spare_) delete line;
}

// Leaves CurrentFont and the RunningState members as they are, since they run on into the next
// block.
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
    // Clear emptied a spare of its cells only; the marks of its former line are still set.
    line->Kind = kFullLine;
    line->HardEnd = false;
    line->FormFeed = false;
  }
  Append(line);
  return *line;
}

// No character gives more than one cell, so text.size() is room enough: "\Fab" takes four
// characters and writes three cells. CurrentFont carries the font in force over to the next line.
void Block::AddTextLine(std::string_view text) {
  AddReadLine(text.size(), [&](Cell* cell, LineMarks& marks) {
    CurrentFont = ReadTextLine(text, CurrentFont, marks, [&](const Cell& read) { *cell++ = read; });
    return cell;
  });
}

// A row that does not exist is ignored; no line is added for it.
void Block::PutCell(int row, int col, const Cell& cell) {
  if (Line* line = LineAt(row)) line->Put(col, cell);
}

// The conversion asks these of every block: the lines are read in one pass
// over their pointers, with no bounds check a row.
int Block::FirstFullLine() const {
  Line* const* const lines = Items();
  for (int i = 0; i < Count(); ++i) {
    if (lines[i]->Kind == kFullLine) return i + 1;
  }
  // Rows count from 1, which leaves 0 to mean that no line is full.
  return 0;
}

bool Block::EndsHard() const {
  Line* const* const lines = Items();
  return std::any_of(lines, lines + Count(), [](const Line* line) { return line->HardEnd; });
}

bool Block::HoldsFormFeed() const {
  Line* const* const lines = Items();
  return std::any_of(lines, lines + Count(), [](const Line* line) { return line->FormFeed; });
}

int Block::LongestLine() const {
  Line* const* const lines = Items();
  int longest = 0;
  for (int i = 0; i < Count(); ++i) longest = std::max(longest, lines[i]->Count());
  return longest;
}

}  // namespace glymora
