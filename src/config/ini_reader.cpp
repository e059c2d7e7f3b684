// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/ini_reader.h"

#include "core/text.h"

namespace glymora {

// Line classes are tested in order, so "[a=b]" is a section and ";a=b" a comment, though both hold
// "=".
IniReader::LineClass IniReader::ReadLine() {
  if (!file_.ReadLine(lineText_)) return kEnd;
  ++lineNumber_;
  TrimSpaces(lineText_);
  if (!lineText_.empty() && lineText_.front() == ';') return kComment;
  if (!lineText_.empty() && lineText_.front() == '[' && lineText_.back() == ']') return kSection;
  if (EqualsPos() != std::string::npos) return kSetting;
  return kOther;
}

// Starting at index 1 lets "=" itself be a key: "==x" gives key "=" and value "x", while "=x" is
// no setting.
size_t IniReader::EqualsPos() const {
  return lineText_.empty() ? std::string::npos : lineText_.find('=', 1);
}

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Without an "=", npos makes substr take the whole line as the key.
std::string_view IniReader::Key() const {
  return Trimmed(std::string_view(lineText_).substr(0, EqualsPos()));
}

std::string_view IniReader::Value() const {
  const size_t eq = EqualsPos();
  // Unchecked, npos + 1 would wrap to 0 and give the whole line.
  return eq == std::string::npos ? std::string_view()
                                 : Trimmed(std::string_view(lineText_).substr(eq + 1));
}

// Drops the outer characters unchecked, so it means something only after kSection.
std::string_view IniReader::Section() const {
  return lineText_.size() >= 2
             ? Trimmed(std::string_view(lineText_).substr(1, lineText_.size() - 2))
             : std::string_view();
}

}  // namespace glymora
