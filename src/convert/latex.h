// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The LaTeX texts that the conversion writes in more than one place.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

// The fixed roman font command; a FontCommand of none counts as this one.
extern const std::string kRomanCommand;

inline constexpr std::string_view kRightNull = "\\right.";
inline constexpr std::string_view kBeginEnumerate = "\\begin{enumerate}";
inline constexpr std::string_view kEndEnumerate = "\\end{enumerate}";

// ASCII letters and digits and the Cyrillic letters of code page 866, which
// FilterText keeps and no step of a plain character changes.
bool IsLetterOrDigit(char ch);

// Whether the text ends with a control word, which a letter after it would
// lengthen into another.
bool EndsWithControlWord(std::string_view text);

}  // namespace glymora
