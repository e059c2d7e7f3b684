// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

#include "core/text_file.h"

namespace glymora {

// Reads a configuration file line by line and tells sections, settings and
// comments apart. It gives meaning to nothing.
class IniReader {
 public:
  enum LineClass { kEnd = 0, kComment = 1, kSetting = 2, kSection = 3, kOther = 99 };

  explicit IniReader(TextFileReader file) : file_(std::move(file)) {}

  // Classifies the next line, trimmed; kEnd at the end, keeping the last line.
  LineClass ReadLine();
  const std::string& LineText() const { return lineText_; }
  // Parts of the line read last, trimmed; valid until the next ReadLine.
  std::string_view Key() const;
  std::string_view Value() const;
  std::string_view Section() const;
  // Where the line read last stands: the file's name (empty for text in
  // memory) and its line number from 1.
  const std::string& FileName() const { return file_.Path(); }
  int LineNumber() const { return lineNumber_; }

 private:
  size_t EqualsPos() const;  // the first "=" from the second character on

  TextFileReader file_;
  std::string lineText_;
  int lineNumber_ = 0;
};

}  // namespace glymora
