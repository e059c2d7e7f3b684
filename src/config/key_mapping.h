// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>

#include "config/font_table.h"
#include "document/block.h"
#include "document/text_line.h"

namespace glymora {

// Told of each typed key of a described font (not a drawing one, not a
// blank) that has neither a character nor a text there: it prints nothing.
using UnmappedKeySink = std::function<void(const FontMap& map, unsigned char key, int row)>;

// Replaces every cell's key by its font's character and attaches the LaTeX
// text of that key. The cell after a footnote mark keeps the key as typed: it
// encodes the footnote's number. One pass also finds the unmapped keys.
void MapKeys(const FontTable& fonts, Block& block, const UnmappedKeySink& unmapped = nullptr);

// Gives every cell that MapKeys mapped its key as typed again: the block as
// it was read, for a reader of the keys (the preview's drawing).
void UnmapKeys(Block& block);

// What MapKeys does to one cell, for a reader that goes through the cells of
// a block in order without keeping them; skip carries from one cell to the
// next (false at a block's start). unmapped is called as an UnmappedKeySink,
// only for the keys that print nothing.
template <class Sink>
inline void MapCell(const FontTable& fonts, Cell& cell, bool& skip, int row, Sink&& unmapped) {
  // A cell of a font that no FontMap describes stays as it was read.
  const FontMap* map = fonts.Slot(cell.Font);
  if (map == nullptr) {
    skip = IsFootnoteMarkCell(cell);
    return;
  }
  const KeyTable& keys = map->Keys();
  const unsigned char key = cell.Char;
  if (keys.Unmapped[key] && cell.Font != 0) unmapped(*map, key, row);
  if (!skip) {
    cell.Key = key;
    cell.Mapped = true;
    cell.Char = keys.Char[key];
  }
  skip = IsFootnoteMarkCell(cell);
}

// MapCell over the cells [cell, end) of one row, a run of cells in one font
// at a time: its FontMap is looked up once, and only marker cells (font 0)
// can start a footnote's number.
template <class Sink>
inline void MapCells(const FontTable& fonts, Cell* cell, Cell* const end, bool& skip, int row,
                     Sink&& unmapped) {
  while (cell != end) {
    const uint8_t font = cell->Font;
    const FontMap* map = fonts.Slot(font);
    if (font == 0 || map == nullptr) {
      MapCell(fonts, *cell++, skip, row, unmapped);
      continue;
    }
    const KeyTable& keys = map->Keys();
    if (skip) {
      // The footnote's number keeps its key.
      if (keys.Unmapped[cell->Char]) unmapped(*map, cell->Char, row);
      skip = false;
      ++cell;
    }
    for (; cell != end && cell->Font == font; ++cell) {
      const unsigned char key = cell->Char;
      if (keys.Unmapped[key]) unmapped(*map, key, row);
      *cell = Cell{font, keys.Char[key], key, true};
    }
  }
}

// One document line read straight to the characters its cells map to, as
// ReadTextLine and then MapCell over each cell would give them, for a reader
// that keeps no cells: out gets a character a cell (text.size() is room
// enough), nonBlank is set when a cell is not blank. Gives the end of what
// was written. font and skip carry over to the next line, as they do there.
template <class Sink>
inline char* MapTextLine(const FontTable& fonts, std::string_view text, uint8_t& lineFont,
                         bool& lineSkip, int row, char* out, bool& nonBlank, Sink&& unmapped) {
  // Held here, where the stores to out cannot touch them.
  uint8_t font = lineFont;
  bool skip = lineSkip;
  bool markedNonBlank = false;  // of the cells that went through MapCell
  unsigned char shownBits = 0;  // not zero once a character other than a blank was shown
  const auto keysOf = [&fonts](int f) -> const KeyTable* {
    const FontMap* map = fonts.Slot(f);
    return map == nullptr ? &FontTable::AsTyped() : &map->Keys();
  };
  const KeyTable* keys = keysOf(font);
  const auto put = [&](Cell cell) {
    MapCell(fonts, cell, skip, row, unmapped);
    *out++ = static_cast<char>(cell.Char);
    markedNonBlank = markedNonBlank || !IsBlankCell(cell);
  };
  // A key typed in the font in force.
  const auto putKey = [&](unsigned char key) {
    if (skip || keys->Unmapped[key]) return put(Cell{font, key});
    const unsigned char shown = keys->Char[key];
    *out++ = static_cast<char>(shown);
    shownBits |= shown ^ ' ';
  };
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p != end) {
    if (!skip) {
      // A run of keys that need only their characters, escaped blanks and
      // font changes: most of a line.
      char* const from = out;
      while (p != end) {
        if (!keys->Stop[*p]) {
          *out++ = static_cast<char>(keys->Char[*p++]);
          continue;
        }
        if (*p != '\\' || p + 1 == end) break;
        if (p[1] == ' ') {
          *out++ = static_cast<char>(keys->Char[' ']);  // a blank is never unmapped
        } else if (const int selected = FontOfKey(static_cast<char>(p[1])); selected != 0) {
          font = static_cast<uint8_t>(selected);
          keys = keysOf(font);
        } else {
          break;
        }
        p += 2;
      }
      if (shownBits == 0) {
        for (const char* c = from; c != out && shownBits == 0; ++c) shownBits = *c != ' ';
      }
      if (p == end) break;
    }
    const unsigned char c = *p++;
    if (c == '\f') continue;
    if (c != '\\') {
      putKey(c);
      continue;
    }
    if (p == end) break;  // a backslash that ends the line
    const unsigned char next = *p++;
    if (const int selected = FontOfKey(static_cast<char>(next)); selected != 0) {
      font = static_cast<uint8_t>(selected);
      keys = keysOf(font);
    } else if (next == '\\' || next == ' ') {
      putKey(next);
    } else if (next == 'F') {
      // The markers of EscapeMarker, spelt out: through it this loop, the
      // listing's, takes a few per cent more.
      put(Cell{0, kFootnoteMark});
    } else if (next == '^') {
      put(Cell{0, kCentreMark});
    } else if (next == '[') {
      put(Cell{0, kTabMark});
    }
  }
  lineFont = font;
  lineSkip = skip;
  nonBlank = nonBlank || markedNonBlank || shownBits != 0;
  return out;
}

// One document line read straight to its mapped cells, as ReadTextLine and
// then MapCells over the block's cells give them, for a block whose keys are
// mapped as its lines are read: out has room for a cell a byte; font, marks
// and skip are those of ReadTextLine and MapCells, and carry over to the
// next line as they do there. Gives the end of the cells written.
template <class Sink>
inline Cell* ReadMappedLine(const FontTable& fonts, std::string_view text, uint8_t& lineFont,
                            LineMarks& marks, bool& lineSkip, int row, Cell* out, Sink&& unmapped) {
  // Held here, where the stores to out cannot touch them.
  uint8_t font = lineFont;
  bool skip = lineSkip;
  const auto keysOf = [&fonts](int f) -> const KeyTable* {
    const FontMap* map = fonts.Slot(f);
    return map == nullptr ? &FontTable::AsTyped() : &map->Keys();
  };
  const KeyTable* keys = keysOf(font);
  // The font byte of a cell, ORed into the font's cell words.
  const auto fontWordOf = [](uint8_t f) { return std::bit_cast<uint32_t>(Cell{f, 0}); };
  uint32_t fontWord = fontWordOf(font);
  const auto put = [&](Cell cell) {
    MapCell(fonts, cell, skip, row, unmapped);
    *out++ = cell;
  };
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p != end) {
    if (!skip) {
      // A run of keys whose cells are a look each, escaped blanks and font
      // changes: most of a line.
      while (p != end) {
        // Counted by one index: the loop is most of the reading of a block.
        const std::array<uint32_t, 256>& words = keys->CellWord;
        const auto left = static_cast<size_t>(end - p);
        size_t i = 0;
        for (uint32_t word; i < left && (word = words[p[i]]) != 0; ++i) {
          out[i] = std::bit_cast<Cell>(word | fontWord);
        }
        p += i;
        out += i;
        if (p == end) break;
        if (*p != '\\' || p + 1 == end) break;
        if (const int selected = FontOfKey(static_cast<char>(p[1])); selected != 0) {
          font = static_cast<uint8_t>(selected);
          keys = keysOf(font);
          fontWord = fontWordOf(font);
        } else if (p[1] == ' ' && keys->CellWord[' '] != 0) {
          *out++ = std::bit_cast<Cell>(keys->CellWord[' '] | fontWord);
        } else {
          break;
        }
        p += 2;
      }
      if (p == end) break;
    }
    const unsigned char c = *p++;
    if (c == '\f') {
      marks.FormFeed = true;
      continue;
    }
    if (c != '\\') {
      put(Cell{font, c});
      continue;
    }
    if (p == end) break;  // a backslash that ends the line
    const unsigned char next = *p++;
    if (const int selected = FontOfKey(static_cast<char>(next)); selected != 0) {
      font = static_cast<uint8_t>(selected);
      keys = keysOf(font);
      fontWord = fontWordOf(font);
    } else if (next == '\\' || next == ' ') {
      put(Cell{font, next});
    } else if (const unsigned char marker = EscapeMarker(static_cast<char>(next)); marker != 0) {
      put(Cell{0, marker});
    } else {
      MarkLine(static_cast<char>(next), marks);
    }
  }
  lineFont = font;
  lineSkip = skip;
  return out;
}

}  // namespace glymora
