// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <vector>

namespace glymora {

// What a look at a file says about it before it is converted.
struct DocumentCheck {
  bool Refused = false;
  std::string Reason;              // why it is refused: "empty", "no \1cw header", ...
  std::vector<std::string> Notes;  // warnings for a document that is converted anyway
};

// Looks at a plain file before its conversion: a file with nothing before its
// end, or without the "\1cw" header line that ChiWriter writes and with bytes
// that no text holds or no ChiWriter line in it, is refused. A document that
// is converted anyway may get notes: no header, bytes that are no text, no
// Ctrl-Z at its end (a copy cut off). Anything but a plain file, and a file
// that cannot be opened, passes: the conversion says what is wrong with it.
DocumentCheck CheckDocument(const std::string& path, const std::string& name);

}  // namespace glymora
