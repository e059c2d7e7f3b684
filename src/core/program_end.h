// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <csignal>
#include <string>

namespace glymora {

// What must happen however the program ends: a half-written file goes, the
// terminal comes back. Every signal whose default ends the program runs it
// and then ends the program as the signal would have; so does exit() from a
// library. SIGPIPE and SIGXFSZ are ignored instead, so that the write that
// met a closed pipe or a file size limit fails with EPIPE or EFBIG and is
// reported. A signal the program was started with ignored stays ignored.
// Installed on the first call of any function here; main thread only.
void GuardProgramEnd();

// A file that is removed when the program ends before ReleaseFile; gives
// the slot to release it by, -1 when every slot is taken.
int GuardFile(const std::string& path);
void ReleaseFile(int slot);

// The terminal's hooks: giveBack runs before the program ends or stops,
// takeAgain when it runs on after a stop. Both must be safe in a signal
// handler.
using TerminalHook = void (*)();
void SetTerminalHooks(TerminalHook giveBack, TerminalHook takeAgain);

// While it lives, the signals wait: a file is created and guarded, or
// renamed and released, as one step.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace glymora
