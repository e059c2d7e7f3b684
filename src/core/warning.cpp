// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/warning.h"

#include <cstdio>
#include <string>

#include "core/escape.h"

namespace glymora {

namespace {

int warningCount = 0;

}  // namespace

void Warn(std::string_view message) {
  // A message names files and fonts of others: none may drive the terminal.
  const std::string line = "glymora: " + EscapeControls(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  ++warningCount;
}

int WarningCount() { return warningCount; }

}  // namespace glymora
