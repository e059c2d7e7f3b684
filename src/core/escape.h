// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

// The text with every control character shown as an escape, as GNU tools
// show them in names: \a \b \t \n \v \f \r, others as three octal digits
// (ESC as \033, DEL as \177), and the two bytes of a C1 control in UTF-8
// each as \ooo. What a message says about a file name of someone else's
// then cannot move the cursor, retitle the window or clear the screen.
// Every other byte, a backslash included, stays as it is.
std::string EscapeControls(std::string_view text);

}  // namespace glymora
