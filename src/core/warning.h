// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string_view>

namespace glymora {

// A problem the run goes on after: one line "glymora: MESSAGE" on standard
// error. Warnings are counted so that a caller may make them fail the run.
void Warn(std::string_view message);
int WarningCount();

}  // namespace glymora
