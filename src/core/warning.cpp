// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/warning.h"

#include <cstdio>
#include <string>

namespace glymora {

namespace {

int warningCount = 0;
std::string* messageTap = nullptr;

}  // namespace

void WriteStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void PrintMessage(std::string_view message) {
  WriteStandardError("glymora: " + std::string(message) + "\n");
}

void Warn(std::string_view message) {
  const std::string line = "glymora: " + std::string(message) + "\n";
  WriteStandardError(line);
  ++warningCount;
  if (messageTap != nullptr) messageTap->append(line);
}

void SetMessageTap(std::string* tap) { messageTap = tap; }

void TapMessage(std::string_view line) {
  if (messageTap == nullptr) return;
  messageTap->append(line);
  messageTap->push_back('\n');
}

int WarningCount() { return warningCount; }

}  // namespace glymora
