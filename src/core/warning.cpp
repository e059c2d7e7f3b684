// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/warning.h"

#include <cstdio>
#include <string>

namespace glymora {

namespace {

int warningCount = 0;

}  // namespace

void WriteStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void PrintMessage(std::string_view message) {
  WriteStandardError("glymora: " + std::string(message) + "\n");
}

void Warn(std::string_view message) {
  PrintMessage(message);
  ++warningCount;
}

int WarningCount() { return warningCount; }

}  // namespace glymora
