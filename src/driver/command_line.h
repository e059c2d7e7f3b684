// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <cstdint>

#include "driver/options.h"

namespace glymora {

// The bytes the program's own objects hold, for the closing memory report.
using MemoryCounter = int64_t (*)();

// The old form: "DOCUMENT [CONFIGURATION]", anything after it ignored.
int RunPlainCommandLine(int argc, char** argv, MemoryCounter allocated);

// A command line with options: help, version, one document or many.
int RunWithOptions(const Options& options, MemoryCounter allocated);

}  // namespace glymora
