// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

#include "preview/block_place.h"

namespace glymora {

class Block;
class FontTable;
class Graphics;

// The block on the terminal, for a user who has no window to look at: its
// rows as typed, numbered by their document lines, then one status line. It
// goes to standard error and never touches what is written.
class TerminalBlock {
 public:
  // Whether the user looks at the terminal: standard input is one and no
  // window shows the screen.
  static bool Wanted(const Graphics& graphics);

  // The mapped block's rows, one "NN | text" line each. In UTF-8 a cell whose
  // LaTeX text names a symbol shows that symbol; marker cells show as blanks
  // and control codes as "?", so that a document cannot drive the terminal.
  static std::string Rows(const Block& block, const FontTable& fonts, int firstLine, bool utf8);

  // Prints the rows (once for each block) and the status line: the place,
  // then the hint when there is one. The question that the caller prints
  // after it is named too, so that Repeat can print it again.
  void Show(const Block& block, const FontTable& fonts, const BlockPlace& place,
            std::string_view hint, std::string_view question = {});
  // Prints again all that the wait in progress showed, the rows included: a
  // stopped program comes back to a terminal full of the shell's lines.
  void Repeat() const;

 private:
  int shownBlock_ = 0;
  std::string rows_;  // of the block shown last, in the terminal's encoding
  std::string status_;
  std::string question_;
};

}  // namespace glymora
