// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/window_keys.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

namespace glymora {
namespace {

// Window input reaches the preview by two ways, and both are checked here. Keys become a positive
// character code or a negated scan code, with 0 for those left to text input, such as A and the
// space bar. Typed UTF-8 text becomes code page 866 bytes, and what that page lacks is dropped.
TEST(WindowKeyCode, PcCodesOfTheKeysThatDoNotComeAsText) {
  const std::pair<SDL_Scancode, int> cases[] = {
      {SDL_SCANCODE_ESCAPE, 27},    {SDL_SCANCODE_RETURN, 13},  {SDL_SCANCODE_KP_ENTER, 13},
      {SDL_SCANCODE_BACKSPACE, 8},  {SDL_SCANCODE_TAB, 9},      {SDL_SCANCODE_F1, -59},
      {SDL_SCANCODE_F10, -68},      {SDL_SCANCODE_F11, -133},   {SDL_SCANCODE_HOME, -71},
      {SDL_SCANCODE_UP, -72},       {SDL_SCANCODE_PAGEUP, -73}, {SDL_SCANCODE_LEFT, -75},
      {SDL_SCANCODE_RIGHT, -77},    {SDL_SCANCODE_END, -79},    {SDL_SCANCODE_DOWN, -80},
      {SDL_SCANCODE_PAGEDOWN, -81}, {SDL_SCANCODE_INSERT, -82}, {SDL_SCANCODE_DELETE, -83},
      {SDL_SCANCODE_A, 0},          {SDL_SCANCODE_SPACE, 0},    {SDL_SCANCODE_LSHIFT, 0}};
  for (auto [scancode, code] : cases) EXPECT_EQ(WindowKeyCode(scancode), code) << scancode;
}

TEST(WindowTextCodes, TypedTextInCodePage866) {
  EXPECT_EQ(WindowTextCodes("y"), "y");
  EXPECT_EQ(WindowTextCodes("\xD0\xBF\xD0\xAF"), "\xAF\x9F");  // Cyrillic pe, capital ya
  EXPECT_EQ(WindowTextCodes("\xE2\x84\x96"), "\xFC");          // the numero sign
  // The literal is split because the letter a is a hex digit and would be read as part of the
  // escape before it.
  EXPECT_EQ(WindowTextCodes("\xE2\x82\xAC"
                            "a\xF0\x9F\x98\x80"),
            "a");                          // none for euro, emoji
  EXPECT_EQ(WindowTextCodes("\xD0"), "");  // cut short
}

}  // namespace
}  // namespace glymora
