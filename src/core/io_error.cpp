// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/io_error.h"

#include <cstring>

namespace glymora {

IoError::IoError(int errorNumber, std::string path, const std::string& action)
    : std::runtime_error("cannot " + action + " '" + path + "': " + std::strerror(errorNumber)),
      errorNumber_(errorNumber),
      path_(std::move(path)) {}

}  // namespace glymora
