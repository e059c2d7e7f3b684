// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <stdexcept>
#include <string>

namespace glymora {

// A failed open, read or write of a file the run cannot go on without. The
// program entry reports it and exits with the error number.
class IoError : public std::runtime_error {
 public:
  // action is what failed: "open", "read", "create", "write".
  IoError(int errorNumber, std::string path, const std::string& action = "open");
  int ErrorNumber() const { return errorNumber_; }
  const std::string& Path() const { return path_; }

 private:
  int errorNumber_;
  std::string path_;
};

}  // namespace glymora
