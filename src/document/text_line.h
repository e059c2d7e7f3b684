// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <cstdint>
#include <string_view>

#include "document/block.h"

namespace glymora {

// The marker cell's character that an escape's second character stands for
// ("\F" the footnote mark, "\^" the centring marker, "\[" a tab), 0 for none.
inline unsigned char EscapeMarker(char next) {
  return next == 'F' ? kFootnoteMark : next == '^' ? kCentreMark : next == '[' ? kTabMark : 0;
}

// What an escape's second character says of its line: "\+" and "\-" tie it
// to the line below or above, "\," is the author's Enter.
inline void MarkLine(char next, LineMarks& marks) {
  if (next == '+') {
    marks.Kind = kJoinedBelow;
  } else if (next == '-') {
    marks.Kind = kJoinedAbove;
  } else if (next == ',') {
    marks.HardEnd = true;
  }
}

// Reads one line of a document as cells, from the font in force at its
// start: onCell gets each cell in turn; marks gets what the escapes say of
// the line. Gives the font in force at its end. Inline, so that the block and
// the listing read lines as fast as one loop.
template <class OnCell>
inline uint8_t ReadTextLine(std::string_view text, uint8_t font, LineMarks& marks,
                            OnCell&& onCell) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\f') {
      marks.FormFeed = true;
      continue;
    }
    if (c != '\\') {
      onCell(Cell{font, static_cast<unsigned char>(c)});
      continue;
    }
    if (++i == text.size()) break;  // a backslash that ends the line
    const char next = text[i];
    if (const int selected = FontOfKey(next); selected != 0) {
      font = static_cast<uint8_t>(selected);
    } else if (next == '\\' || next == ' ') {
      onCell(Cell{font, static_cast<unsigned char>(next)});
    } else if (const unsigned char marker = EscapeMarker(next); marker != 0) {
      onCell(Cell{0, marker});
    } else {
      MarkLine(next, marks);
    }
  }
  return font;
}

}  // namespace glymora
