// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <stdexcept>

namespace glymora {

// A run refused before any file is touched; the program exits with code 1.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace glymora
