// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Compiles the program's outputs with a real LaTeX.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace glymora::testing {

inline bool HavePdfLatex() { return std::system("command -v pdflatex >/dev/null 2>&1") == 0; }

// Runs pdflatex twice in dir, as references need; gives its exit code and,
// on failure, the first error of the log.
inline int CompileTwice(const ScratchDir& dir, const std::string& tex, std::string& error) {
  namespace fs = std::filesystem;
  const std::string cache = (fs::path(GLYMORA_BUILD_DIR) / "texmf-var").string();
  const std::string command = "cd '" + dir.Path().string() + "' && TEXMFVAR='" + cache +
                              "' pdflatex -interaction=nonstopmode -halt-on-error '" + tex +
                              "' >/dev/null 2>&1";
  int rc = std::system(command.c_str());
  if (rc == 0) rc = std::system(command.c_str());
  if (rc != 0) {
    const std::string log = dir.Read(fs::path(tex).replace_extension(".log").string());
    const size_t bang = log.find("\n!");
    error = bang == std::string::npos ? log.substr(0, 400) : log.substr(bang, 400);
  }
  return rc;
}

}  // namespace glymora::testing
