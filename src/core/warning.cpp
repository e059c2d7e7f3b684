// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/warning.h"

#include <cstdio>
#include <string>

namespace glymora {

namespace {
int warnings = 0;
}  // namespace

void Warn(std::string_view message) {
  const std::string line = "glymora: " + std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  ++warnings;
}

int WarningCount() { return warnings; }

}  // namespace glymora
