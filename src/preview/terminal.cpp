// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <utility>

#include "core/program_end.h"

namespace glymora {

namespace {

// The settings to restore and the raw ones, kept where a signal handler can
// reach them.
termios savedSettings;
termios rawSettings;
volatile sig_atomic_t armed = 0;   // a RawTerminal lives on a terminal
volatile sig_atomic_t wanted = 0;  // keys have been read: the run wants raw mode
volatile sig_atomic_t rawNow = 0;  // the terminal is in raw mode
// Back in the foreground after a stop, not yet told.
volatile sig_atomic_t continued = 0;

bool Foreground() { return ::tcgetpgrp(STDIN_FILENO) == ::getpgrp(); }

// A change of the terminal's settings from the background would stop the
// program (SIGTTOU); with the signal blocked it is made.
void SetTerminal(const termios& settings) {
  sigset_t ttou;
  sigset_t old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &old);
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &settings);
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

void GiveBack() {
  if (!rawNow) return;
  SetTerminal(savedSettings);
  rawNow = 0;
}

// After a stop, the terminal is taken again only in the foreground; in the
// background it belongs to the shell.
void TakeAgain() {
  if (armed && wanted && Foreground()) {
    SetTerminal(rawSettings);
    rawNow = 1;
  }
}

// On SIGCONT: in the foreground the wait in progress is told to show itself
// again; in the background nothing may be printed, not even for an earlier stop.
void Continued() {
  continued = armed && Foreground() ? 1 : 0;
  TakeAgain();
}

}  // namespace

RawTerminal::RawTerminal() {
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &savedSettings) != 0) return;
  rawSettings = savedSettings;
  rawSettings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  rawSettings.c_iflag &= ~static_cast<tcflag_t>(ICRNL);  // Enter reads as 13, as on the PC
  rawSettings.c_cc[VMIN] = 1;
  rawSettings.c_cc[VTIME] = 0;
  SetTerminalHooks(GiveBack, Continued);
  armed = 1;
}

RawTerminal::~RawTerminal() {
  if (!armed) return;
  GiveBack();
  armed = 0;
  wanted = 0;
  SetTerminalHooks(nullptr, nullptr);
}

void TakeTerminal() {
  if (!armed) return;
  wanted = 1;
  if (rawNow) {
    // A shell may have changed the settings while the program was stopped.
    termios current{};
    if (::tcgetattr(STDIN_FILENO, &current) == 0 && (current.c_lflag & (ICANON | ECHO)) == 0) {
      return;
    }
  }
  TakeAgain();
}

bool BackInForeground() {
  if (!continued) return false;
  continued = 0;
  return true;
}

int TerminalScanCode(std::string_view sequence) {
  // A modifier parameter names the same key: "[1;5A" is Up, "[5;2~" PgUp.
  std::string key(sequence);
  if (const size_t semicolon = key.find(';'); semicolon != std::string::npos) {
    key.erase(semicolon, key.size() - 1 - semicolon);
    if (key.size() == 3 && key[1] == '1' && key[2] != '~') key.erase(1, 1);
  }
  static const std::pair<std::string_view, int> kKeys[] = {
      {"[A", 72},   {"[B", 80},   {"[C", 77},   {"[D", 75},    {"[H", 71},    {"[F", 79},
      {"OA", 72},   {"OB", 80},   {"OC", 77},   {"OD", 75},    {"OH", 71},    {"OF", 79},
      {"OP", 59},   {"OQ", 60},   {"OR", 61},   {"OS", 62},    {"[[A", 59},   {"[[B", 60},
      {"[[C", 61},  {"[[D", 62},  {"[[E", 63},  {"[1~", 71},   {"[2~", 82},   {"[3~", 83},
      {"[4~", 79},  {"[5~", 73},  {"[6~", 81},  {"[7~", 71},   {"[8~", 79},   {"[11~", 59},
      {"[12~", 60}, {"[13~", 61}, {"[14~", 62}, {"[15~", 63},  {"[17~", 64},  {"[18~", 65},
      {"[19~", 66}, {"[20~", 67}, {"[21~", 68}, {"[23~", 133}, {"[24~", 134},
  };
  for (const auto& [bytes, scan] : kKeys) {
    if (bytes == key) return scan;
  }
  return 0;
}

}  // namespace glymora
