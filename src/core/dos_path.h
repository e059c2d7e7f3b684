// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

// Finds a file the way MS-DOS named it: "\" separates directories like "/",
// and a name that does not exist exactly as written is matched ignoring the
// case of ASCII letters, one component at a time (an exact match wins, then
// the first match in byte order). A name that matches nothing comes back with
// its separators turned into "/", so that opening it reports the real error.
std::string ResolveDosPath(std::string_view name);

// The directory part of a path, up to and including its last "/" or "\"
// (empty for a bare name); and the rest.
std::string_view DirectoryPart(std::string_view path);
std::string_view FilePart(std::string_view path);

}  // namespace glymora
