// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace glymora {

// Unicode code points of the code page 866 characters 0x80 to 0xFF, eight to
// a row as the code page's charts print them.
// clang-format off
inline constexpr std::array<char16_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};
// clang-format on

// The text in UTF-8; bytes below 0x80 are ASCII in both.
std::string Cp866ToUtf8(std::string_view text);
// The same written at out, which has room for three bytes a character;
// gives the end of what it wrote.
char* Cp866ToUtf8(std::string_view text, char* out);
// The text in code page 866; characters that it has no code for are dropped,
// and so are broken UTF-8 sequences.
std::string Utf8ToCp866(std::string_view text);

// A code page 866 string made at compile time from a UTF-8 literal, so that
// console texts read as Russian in the source and are held in code page 866.
template <size_t N>
struct Cp866Literal {
  char Data[N] = {};
  size_t Length = 0;

  consteval Cp866Literal(const char (&utf8)[N]) {
    for (size_t i = 0; i + 1 < N;) {
      const auto lead = static_cast<unsigned char>(utf8[i]);
      char32_t cp = lead;
      if (lead < 0x80) {
        i += 1;
      } else if ((lead & 0xE0) == 0xC0) {
        cp = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        i += 2;
      } else {
        cp = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
        i += 3;
      }
      Data[Length++] = Encode(cp);
    }
  }

  constexpr std::string_view View() const { return {Data, Length}; }

 private:
  static consteval char Encode(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    for (size_t k = 0; k < kCp866High.size(); ++k) {
      if (kCp866High[k] == cp) return static_cast<char>(0x80 + k);
    }
    throw "character outside code page 866";
  }
};

}  // namespace glymora
