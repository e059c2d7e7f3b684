// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/console.h"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/cp866.h"
#include "core/escape.h"
#include "core/io_error.h"

namespace glymora {

bool ConsoleIsUtf8() {
  // Code page 866 only for a locale that reads it: the C locale of ssh,
  // cron and containers stands on terminals that read UTF-8.
  static const bool utf8 = [] {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    return codeset == nullptr ||
           (std::strcmp(codeset, "CP866") != 0 && std::strcmp(codeset, "IBM866") != 0);
  }();
  return utf8;
}

namespace {

// ASCII reads the same in both encodings: no need to ask the locale.
bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string ForConsole(std::string_view cp866) {
  if (IsAscii(cp866) || !ConsoleIsUtf8()) return std::string(cp866);
  return Cp866ToUtf8(cp866);
}

}  // namespace

int ConsoleWriteLine(std::string_view cp866) {
  const std::string text = ForConsole(cp866) + "\n";
  errno = 0;
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  const int error = errno != 0 ? errno : EIO;
  std::clearerr(stdout);
  ConsoleError(std::string("glymora: ") + IoError(error, "standard output", "write").what());
  return error;
}

void ConsolePrompt(std::string_view cp866) {
  const std::string text = ForConsole(cp866);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void ConsoleError(std::string_view message) {
  // The names in a message may be anybody's: none may drive the terminal.
  const std::string line = EscapeControls(message);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace glymora
