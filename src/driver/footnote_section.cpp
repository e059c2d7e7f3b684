// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/footnote_section.h"

#include <cstdint>

#include "convert/block_conversion.h"
#include "core/char_buffer.h"

namespace glymora {

FootnoteSection::FootnoteSection(std::string_view line, Block& block)
    // The character after "\N" is the mark's, whose number is its code less 32.
    : number_(line.size() > 2 ? static_cast<int16_t>(static_cast<unsigned char>(line[2]) - 32) : 0),
      writer_(memory_.File(), INT16_MAX, INT16_MAX),
      saved_(block) {
  // The note starts as running text does, but not as the document's first line.
  static_cast<RunningState&>(block) = RunningState{};
  block.TextSeen = true;
}

std::string FootnoteSection::Finish(Block& block) {
  CloseText(block, writer_);
  std::string text(writer_.View());
  // Its lines and paragraphs stay; the ends of the section are blanks.
  for (char& c : text) {
    if (c == kLineBreak) c = '\n';
  }
  const size_t first = text.find_first_not_of(" \n");
  const size_t last = text.find_last_not_of(" \n");
  text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  for (char& c : text) {
    if (c == '\n') c = kLineBreak;
  }
  // The font typed last stays in force, as from any line to the next.
  static_cast<RunningState&>(block) = saved_;
  return text;
}

}  // namespace glymora
