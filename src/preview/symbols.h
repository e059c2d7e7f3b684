// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

// The Unicode character that a key's LaTeX text stands for ("$\sum$" is U+2211,
// "\alpha" U+03B1, "$+$" U+002B), so that what is shown looks like what the
// author meant rather than like the key the font puts it on; 0 when the text
// names no single character.
char32_t SymbolOfText(std::string_view text);

// The character in UTF-8.
std::string Utf8Of(char32_t code);

}  // namespace glymora
