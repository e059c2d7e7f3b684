// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

// The longest string the program keeps; shorter limits are named where used.
inline constexpr size_t kMaxText = 255;

// Cuts s to at most n characters, the one place where a length limit is applied.
std::string CutTo(std::string_view s, size_t n);

char UpCase866(char ch);
void NormalizeName(std::string& s);  // drops NUL, tab and space; upper-cases
void TrimLeft(std::string& s);
void TrimRight(std::string& s);
void TrimSpaces(std::string& s);

// The value that a 6-byte real (40-bit mantissa) stores for x.
double RoundToReal48(double x);

std::string NumberToText(double x);
double TextToNumber(std::string_view s);

}  // namespace glymora
