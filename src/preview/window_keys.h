// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

// What a key pressed in the window means as a PC key: its character code
// (Escape, Enter, Backspace, Tab), minus its scan code for an extended key
// (F1 -59, Up -72, ...), 0 for keys whose meaning comes as text input or
// that mean nothing here. The key is given by its SDL scancode.
int WindowKeyCode(int sdlScancode);

// The code page 866 codes of text typed in the window; characters without
// one are dropped.
std::string WindowTextCodes(std::string_view utf8);

}  // namespace glymora
