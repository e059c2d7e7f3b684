// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

// A problem the run goes on after: one line "glymora: MESSAGE" on standard
// error. Warnings are counted so that a caller may make them fail the run.
void Warn(std::string_view message);
int WarningCount();

// While set, every warning line and every line given to TapMessage (a
// failure's) is also appended to the text, so that a report can tell them.
void SetMessageTap(std::string* tap);
void TapMessage(std::string_view line);

}  // namespace glymora
