// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/ini_reader.h"

#include "core/text.h"

namespace glymora {

IniReader::LineClass IniReader::ReadLine() {
  if (!file_.ReadLine(lineText_)) return kEnd;
  ++lineNumber_;
  TrimSpaces(lineText_);
  if (!lineText_.empty() && lineText_.front() == ';') return kComment;
  if (!lineText_.empty() && lineText_.front() == '[' && lineText_.back() == ']') return kSection;
  if (EqualsPos() != std::string::npos) return kSetting;
  return kOther;
}

size_t IniReader::EqualsPos() const {
  return lineText_.empty() ? std::string::npos : lineText_.find('=', 1);
}

std::string IniReader::Key() const {
  std::string key = lineText_.substr(0, EqualsPos());
  TrimSpaces(key);
  return key;
}

std::string IniReader::Value() const {
  const size_t eq = EqualsPos();
  std::string value = eq == std::string::npos ? std::string() : lineText_.substr(eq + 1);
  TrimSpaces(value);
  return value;
}

std::string IniReader::Section() const {
  std::string name =
      lineText_.size() >= 2 ? lineText_.substr(1, lineText_.size() - 2) : std::string();
  TrimSpaces(name);
  return name;
}

}  // namespace glymora
