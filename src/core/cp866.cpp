// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/cp866.h"

namespace glymora {

// Converts between code page 866 and UTF-8 through kCp866High, indexed in one direction and
// searched in the other. The string form of Cp866ToUtf8 makes room for three bytes a character,
// lets the pointer form fill it and cuts the string at the returned end.
std::string Cp866ToUtf8(std::string_view text) {
  std::string out(text.size() * 3, '\0');
  out.resize(static_cast<size_t>(Cp866ToUtf8(text, out.data()) - out.data()));
  return out;
}

char* Cp866ToUtf8(std::string_view text, char* out) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      *out++ = ch;
      continue;
    }
    const char16_t cp = kCp866High[c - 0x80];
    // Two bytes carry 11 bits: 0x0410 becomes D0 90, while 0x2500 needs three, E2 94 80.
    if (cp < 0x800) {
      *out++ = static_cast<char>(0xC0 | (cp >> 6));
    } else {
      *out++ = static_cast<char>(0xE0 | (cp >> 12));
      *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string Utf8ToCp866(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80             ? 1
                          : (lead & 0xE0) == 0xC0 ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    if (length == 0 || i + length > text.size()) {
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for a length of 2, 0x0F for 3, 0x07
    // for 4.
    char32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
    bool valid = true;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    // After a bad continuation byte only the lead is skipped, so a good character that begins
    // inside the broken sequence is still read.
    i += valid ? length : 1;
    if (!valid) continue;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    for (size_t k = 0; k < kCp866High.size(); ++k) {
      if (kCp866High[k] == cp) out += static_cast<char>(0x80 + k);
    }
  }
  return out;
}

}  // namespace glymora
