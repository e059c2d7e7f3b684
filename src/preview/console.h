// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string_view>

namespace glymora {

// Console texts are held in code page 866; a terminal whose locale's
// character set is code page 866 gets the bytes unchanged, any other UTF-8.
// A line on standard output; a failed write (a closed pipe: EPIPE) is
// reported on standard error and its error number given, 0 when it worked.
int ConsoleWriteLine(std::string_view cp866);
// Whether the terminal is taken as UTF-8: its locale's character set is not
// code page 866 (keys typed arrive in it too).
bool ConsoleIsUtf8();
// A question on standard error, the answer to follow on the same line.
void ConsolePrompt(std::string_view cp866);

}  // namespace glymora
