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

// The settings to restore, kept where a signal handler can reach them.
termios savedSettings;
termios rawSettings;
volatile sig_atomic_t rawActive = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

void Restore() {
  if (rawActive) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &savedSettings);
}

void OnEndingSignal(int signal) {
  Restore();
  rawActive = 0;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Ctrl-Z: the shell gets its terminal back as it was; on "fg" the program
// takes it over again.
void OnSuspend(int) {
  Restore();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  std::raise(SIGTSTP);
  // Running again.
  std::signal(SIGTSTP, OnSuspend);
  if (rawActive) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &rawSettings);
}

}  // namespace

RawTerminal::RawTerminal() {
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &savedSettings) != 0) return;
  rawSettings = savedSettings;
  rawSettings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  rawSettings.c_iflag &= ~static_cast<tcflag_t>(ICRNL);  // Enter reads as 13, as on the PC
  rawSettings.c_cc[VMIN] = 1;
  rawSettings.c_cc[VTIME] = 0;
  for (int signal : kEndingSignals) std::signal(signal, OnEndingSignal);
  std::signal(SIGTSTP, OnSuspend);
  rawActive = 1;
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &rawSettings);
}

RawTerminal::~RawTerminal() {
  if (!rawActive) return;
  Restore();
  rawActive = 0;
  for (int signal : kEndingSignals) std::signal(signal, SIG_DFL);
  std::signal(SIGTSTP, SIG_DFL);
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
