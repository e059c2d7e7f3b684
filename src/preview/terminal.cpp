// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>

namespace glymora {

namespace {

// The settings to restore and what the signals did before, kept where a
// signal handler can reach them.
termios savedSettings;
termios rawSettings;
volatile sig_atomic_t rawActive = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGTSTP};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction previousActions[kSignalCount];
bool handled[kSignalCount];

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

void Restore() {
  if (rawActive) SetTerminal(savedSettings);
}

size_t SignalIndex(int signal) {
  size_t i = 0;
  while (i + 1 < kSignalCount && kSignals[i] != signal) ++i;
  return i;
}

void Unblock(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void OnSignal(int signal);

void Install(size_t i) {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(kSignals[i], &action, nullptr);
}

// A signal that ends the program gives the terminal back first, then does
// what it did before. Ctrl-Z gives it back for as long as the program is
// stopped; when it runs on in the foreground it takes the terminal again.
void OnSignal(int signal) {
  const size_t i = SignalIndex(signal);
  Restore();
  ::sigaction(signal, &previousActions[i], nullptr);
  Unblock(signal);
  std::raise(signal);
  // Only a stop comes back here.
  Install(i);
  if (rawActive && Foreground()) SetTerminal(rawSettings);
}

}  // namespace

RawTerminal::RawTerminal() {
  // In the background the terminal belongs to someone else.
  if (!::isatty(STDIN_FILENO) || !Foreground() || ::tcgetattr(STDIN_FILENO, &savedSettings) != 0) {
    return;
  }
  rawSettings = savedSettings;
  rawSettings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  rawSettings.c_iflag &= ~static_cast<tcflag_t>(ICRNL);  // Enter reads as 13, as on the PC
  rawSettings.c_cc[VMIN] = 1;
  rawSettings.c_cc[VTIME] = 0;
  for (size_t i = 0; i < kSignalCount; ++i) {
    // A signal the program was told to ignore (nohup) stays ignored.
    ::sigaction(kSignals[i], nullptr, &previousActions[i]);
    handled[i] = previousActions[i].sa_handler != SIG_IGN;
    if (handled[i]) Install(i);
  }
  rawActive = 1;
  SetTerminal(rawSettings);
}

RawTerminal::~RawTerminal() {
  if (!rawActive) return;
  Restore();
  rawActive = 0;
  for (size_t i = 0; i < kSignalCount; ++i) {
    if (handled[i]) ::sigaction(kSignals[i], &previousActions[i], nullptr);
  }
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
