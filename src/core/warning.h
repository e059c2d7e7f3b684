// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glymora {

// Everything the program writes on standard error goes through here: the
// text in one write, flushed at once, so that it never waits in a buffer nor
// mixes with the lines of another process.
void WriteStandardError(std::string_view text);

// A message: one line "glymora: MESSAGE" on standard error.
void PrintMessage(std::string_view message);

// A problem the run goes on after: a message, counted so that a caller may
// make warnings fail the run.
void Warn(std::string_view message);
int WarningCount();

// While set, every warning line and every line given to TapMessage (a
// failure's) is also appended to the text, so that a report can tell them.
void SetMessageTap(std::string* tap);
void TapMessage(std::string_view line);

// While set, a warning is only kept, as given, neither written nor counted:
// work done once for many documents keeps what it would say, and each
// document warns it again in its turn.
void HoldWarnings(std::vector<std::string>* held);

}  // namespace glymora
