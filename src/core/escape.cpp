// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/escape.h"

namespace glymora {

namespace {

// EscapeControls walks the text byte by byte, copies what is printable and writes each control
// byte visibly, with AppendOctal for those that have no letter escape.
void AppendOctal(std::string& out, unsigned char byte) {
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Both bytes are consumed here, hence the extra step of i: C2 9B comes out as \302\233. A C2
    // that ends the text fails the bound check and is copied as it is.
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      AppendOctal(out, byte);
      AppendOctal(out, static_cast<unsigned char>(text[++i]));
      continue;
    }
    if (byte >= 0x20 && byte != 0x7F) {
      out += static_cast<char>(byte);
      continue;
    }
    switch (byte) {
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\v': out += "\\v"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default: AppendOctal(out, byte);
    }
  }
  return out;
}

}  // namespace glymora
