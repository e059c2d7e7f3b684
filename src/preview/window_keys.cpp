// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/window_keys.h"

#include <SDL2/SDL_scancode.h>

#include "core/cp866.h"

namespace glymora {

// Translates window input for code that expects PC keys: special keys through a switch and one
// computed range, typed text through the code page 866 conversion.
int WindowKeyCode(int sdlScancode) {
  switch (sdlScancode) {
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    // F11 and F12 need cases of their own, as 133 and 134 do not follow the 68 of F10.
    case SDL_SCANCODE_F11: return -133;
    case SDL_SCANCODE_F12: return -134;
    case SDL_SCANCODE_HOME: return -71;
    case SDL_SCANCODE_UP: return -72;
    case SDL_SCANCODE_PAGEUP: return -73;
    case SDL_SCANCODE_LEFT: return -75;
    case SDL_SCANCODE_RIGHT: return -77;
    case SDL_SCANCODE_END: return -79;
    case SDL_SCANCODE_DOWN: return -80;
    case SDL_SCANCODE_PAGEDOWN: return -81;
    case SDL_SCANCODE_INSERT: return -82;
    case SDL_SCANCODE_DELETE: return -83;
    default: break;
  }
  // F1 to F10 have the scan codes 59 to 68.
  if (sdlScancode >= SDL_SCANCODE_F1 && sdlScancode <= SDL_SCANCODE_F10) {
    // Relies on SDL numbering F1 to F10 consecutively: F3 lies 2 above F1, so it gives -(59 + 2) =
    // -61.
    return -(59 + sdlScancode - SDL_SCANCODE_F1);
  }
  return 0;
}

std::string WindowTextCodes(std::string_view utf8) { return Utf8ToCp866(utf8); }

}  // namespace glymora
