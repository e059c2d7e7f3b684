// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string_view>

namespace glymora {

// While it lives, a terminal on standard input hands over every key as it is
// typed, without echo and without waiting for Enter. Its settings come back
// when the object goes, and also when a signal ends or suspends the program.
// Signals still work: Ctrl-C ends the run. Nothing happens for a pipe or file.
class RawTerminal {
 public:
  RawTerminal();
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;
};

// The PC scan code of the key that a terminal sends as an escape sequence
// (the bytes after the Escape: "[A" for Up, "OP" for F1, "[5~" for PgUp, ...),
// 0 for a sequence that names no key the program knows.
int TerminalScanCode(std::string_view sequence);

}  // namespace glymora
