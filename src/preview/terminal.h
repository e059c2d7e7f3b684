// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string_view>

namespace glymora {

// While it lives, a terminal on standard input may hand over every key as it
// is typed, without echo and without waiting for Enter: TakeTerminal switches
// it, so a run that reads no key leaves it alone. Its settings come back when
// the object goes, and also whenever a signal ends or stops the program; after
// a stop it is taken again once the program is back in the foreground.
// Signals still work: Ctrl-C ends the run. Nothing happens for a pipe or file.
class RawTerminal {
 public:
  RawTerminal();
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;
};

// Reads keys one by one from here on, when a RawTerminal lives and the
// terminal is the program's (in the foreground); called before every wait for
// a key, so that a terminal someone else changed meanwhile is taken again.
void TakeTerminal();

// Whether the program has come back to the foreground after a stop since
// the last call: what it printed for the wait may be gone from the screen.
bool BackInForeground();

// The PC scan code of the key that a terminal sends as an escape sequence
// (the bytes after the Escape: "[A" for Up, "OP" for F1, "[5~" for PgUp, ...),
// 0 for a sequence that names no key the program knows.
int TerminalScanCode(std::string_view sequence);

}  // namespace glymora
