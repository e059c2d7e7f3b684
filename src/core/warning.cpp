// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/warning.h"

#include <cstdio>
#include <string>

#include "core/escape.h"

namespace glymora {

namespace {

int warningCount = 0;
std::string* messageTap = nullptr;
std::vector<std::string>* heldWarnings = nullptr;

}  // namespace

void WriteStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void PrintMessage(std::string_view message) {
  // The names in a message may be anybody's: none may drive the terminal.
  WriteStandardError("glymora: " + EscapeControls(message) + "\n");
}

void Warn(std::string_view message) {
  if (heldWarnings != nullptr) {
    heldWarnings->emplace_back(message);
    return;
  }
  // A message names files and fonts of others: none may drive the terminal.
  const std::string line = "glymora: " + EscapeControls(message) + "\n";
  WriteStandardError(line);
  ++warningCount;
  if (messageTap != nullptr) messageTap->append(line);
}

void SetMessageTap(std::string* tap) { messageTap = tap; }

void HoldWarnings(std::vector<std::string>* held) { heldWarnings = held; }

void TapMessage(std::string_view line) {
  if (messageTap == nullptr) return;
  messageTap->append(line);
  messageTap->push_back('\n');
}

int WarningCount() { return warningCount; }

}  // namespace glymora
