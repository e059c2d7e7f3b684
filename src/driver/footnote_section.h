// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/block.h"
#include "output/memory_output.h"
#include "output/tex_writer.h"

namespace glymora {

// A footnote section ("\N" with the mark's character, its lines, "\="): its
// blocks are converted apart from the running text, whose state (open
// mathematics, font group, list) they leave as it was, and their text goes
// into the footnote at its mark.
class FootnoteSection {
 public:
  // The block's running state is kept aside until Finish.
  FootnoteSection(std::string_view line, Block& block);
  FootnoteSection(const FootnoteSection&) = delete;
  FootnoteSection& operator=(const FootnoteSection&) = delete;

  TexWriter& Writer() { return writer_; }
  // The number of the mark, as the mark's cell gives it.
  int Number() const { return number_; }
  // Closes what the section's text left open, gives the block back the
  // running text's state, and gives the text (empty when it holds none).
  std::string Finish(Block& block);

 private:
  int number_;
  MemoryOutput memory_;
  // Holds every line back and breaks none: the text is read from it whole.
  TexWriter writer_;
  RunningState saved_;
};

}  // namespace glymora
