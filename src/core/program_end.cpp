// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/program_end.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace glymora {

namespace {

// Every signal whose default action ends the program.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                  SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM,
                                  SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS};
constexpr size_t kEndingCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
// What each did before: the default, or a checker's handler (a sanitizer's).
struct sigaction previousActions[kEndingCount];

// Paths live in fixed buffers, so that a signal handler reads them without
// allocating.
constexpr int kSlots = 8;
constexpr size_t kPathBytes = 4096;
char guardedPaths[kSlots][kPathBytes];
// Nonzero while the path in the same slot is complete and its file is to be removed.
volatile sig_atomic_t guarded[kSlots];

TerminalHook giveBackHook = nullptr;
TerminalHook takeAgainHook = nullptr;
bool installed = false;

// Runs from OnEndingSignal and from exit. Each flag is cleared after its unlink, so a second pass
// skips that file.
void Cleanup() {
  for (int i = 0; i < kSlots; ++i) {
    if (guarded[i]) {
      ::unlink(guardedPaths[i]);
      guarded[i] = 0;
    }
  }
  if (giveBackHook != nullptr) giveBackHook();
}

void SetAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

void Unblock(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Cleans up, puts back the action saved at installation and raises the signal again, so that the
// earlier action decides what happens next.
void OnEndingSignal(int signal) {
  const int savedErrno = errno;
  Cleanup();
  size_t i = 0;
  while (i + 1 < kEndingCount && kEndingSignals[i] != signal) ++i;
  ::sigaction(signal, &previousActions[i], nullptr);
  // A signal is blocked while its own handler runs; without this the raise would stay pending
  // until the handler returned.
  Unblock(signal);
  ::raise(signal);
  errno = savedErrno;  // a handled signal that does not end the program
}

// Ctrl-Z gives the terminal back for as long as the program is stopped.
void OnStop(int signal) {
  const int savedErrno = errno;
  if (giveBackHook != nullptr) giveBackHook();
  // With OnStop still set, the raise would call it again instead of stopping the program.
  SetAction(signal, SIG_DFL);
  Unblock(signal);
  ::raise(signal);
  // Reached once the program has been continued; the next stop must find the handler in place
  // again.
  SetAction(signal, OnStop);
  errno = savedErrno;
}

void OnContinue(int) {
  const int savedErrno = errno;
  if (takeAgainHook != nullptr) takeAgainHook();
  errno = savedErrno;
}

bool Ignored(int signal) {
  struct sigaction old {};
  ::sigaction(signal, nullptr, &old);
  return old.sa_handler == SIG_IGN;
}

bool Ignored(const struct sigaction& action) { return action.sa_handler == SIG_IGN; }

}  // namespace

void GuardProgramEnd() {
  if (installed) return;
  installed = true;
  for (size_t i = 0; i < kEndingCount; ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
    if (!Ignored(previousActions[i])) SetAction(kEndingSignals[i], OnEndingSignal);
  }
  if (!Ignored(SIGTSTP)) SetAction(SIGTSTP, OnStop);
  SetAction(SIGCONT, OnContinue);
  SetAction(SIGPIPE, SIG_IGN);
  SetAction(SIGXFSZ, SIG_IGN);
  std::atexit(Cleanup);
}

int GuardFile(const std::string& path) {
  GuardProgramEnd();
  // The terminating zero must fit too, so 4095 bytes is the longest path taken; a longer one gets
  // no slot.
  if (path.size() >= kPathBytes) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (!guarded[i]) {
      std::memcpy(guardedPaths[i], path.c_str(), path.size() + 1);
      // Raised only after the copy: a signal between the two finds a free slot, not half a path.
      guarded[i] = 1;
      return i;
    }
  }
  return -1;
}

// Frees the slot and leaves the file alone. The -1 of a GuardFile that found no slot is accepted
// and does nothing.
void ReleaseFile(int slot) {
  if (slot >= 0 && slot < kSlots) guarded[slot] = 0;
}

void SetTerminalHooks(TerminalHook giveBack, TerminalHook takeAgain) {
  GuardProgramEnd();
  giveBackHook = giveBack;
  takeAgainHook = takeAgain;
}

SignalsHeld::SignalsHeld() {
  sigset_t all;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &saved_);
}

// Restores the earlier mask instead of unblocking everything, so a hold inside another does not
// end the outer one.
SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace glymora
