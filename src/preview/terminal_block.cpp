// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/terminal_block.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "config/font_table.h"
#include "core/cp866.h"
#include "core/warning.h"
#include "document/block.h"
#include "preview/console.h"
#include "preview/graphics.h"
#include "preview/symbols.h"

namespace glymora {

// Shows a block as text on standard error and keeps what it printed for a later repeat. Show
// builds the rows through Rows, stores them with the status line and the question, and Repeat
// prints those stored strings without needing the block again. Rows works cell by cell and falls
// back to the code page 866 character where no symbol is known.
bool TerminalBlock::Wanted(const Graphics& graphics) {
  return !graphics.HasWindow() && ::isatty(STDIN_FILENO) == 1;
}

std::string TerminalBlock::Rows(const Block& block, const FontTable& fonts, int firstLine,
                                bool utf8) {
  const std::string last = std::to_string(firstLine + block.Count() - 1);
  const std::string_view bar = utf8 ? "\u2502" : "\xB3";
  std::string rows;
  for (int row = 1; row <= block.Count(); ++row) {
    std::string number = std::to_string(firstLine + row - 1);
    rows += std::string(last.size() - std::min(last.size(), number.size()), ' ') + number + ' ';
    rows += bar;
    const Line& line = *block.LineAt(row);
    std::string text;
    for (int col = 1; col <= line.Count(); ++col) {
      const Cell& cell = *line.At(col);
      const unsigned char ch = cell.Char;
      if (cell.Font == 0) {
        text += ' ';
      } else if (ch < 0x20 || ch == 0x7F) {
        text += '?';
      } else if (!utf8) {
        text += static_cast<char>(ch);
      } else if (const std::string* t = fonts.TextOf(cell);
                 const char32_t symbol = t != nullptr ? SymbolOfText(*t) : 0) {
        text += Utf8Of(symbol);
      } else {
        text += Cp866ToUtf8(std::string_view(reinterpret_cast<const char*>(&ch), 1));
      }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows += text.empty() ? "\n" : " " + text + "\n";
  }
  return rows;
}

void TerminalBlock::Show(const Block& block, const FontTable& fonts, const BlockPlace& place,
                         std::string_view hint, std::string_view question) {
  // Rows are built once per block number; a further call for the same block renews just the status
  // and question.
  if (shownBlock_ != place.Number) {
    shownBlock_ = place.Number;
    rows_ = Rows(block, fonts, place.FirstLine, ConsoleIsUtf8());
    WriteStandardError(rows_);
  }
  status_ = PlaceText(place);
  if (!hint.empty()) status_ += ": " + std::string(hint);
  status_ += '\n';
  // Copied, not printed: the caller prints it, and Repeat may need it later.
  question_ = question;
  ConsolePrompt(status_);
}

void TerminalBlock::Repeat() const {
  if (shownBlock_ == 0) return;
  WriteStandardError(rows_);
  ConsolePrompt(status_ + question_);
}

}  // namespace glymora
