// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string_view>

#include "core/char_buffer.h"

namespace glymora {

// The text of one Region: the characters of a buffer from a start on. A
// Region that owns its buffer starts at its beginning; the body of a
// construct starts at the end of its parent's text and writes in the
// parent's buffer, so that its text is where the parent needs it without
// a copy, however deep the constructs nest. While a body writes, its parent
// writes nothing.
class RegionText {
 public:
  explicit RegionText(CharBuffer& buffer) : buffer_(&buffer), start_(buffer.Count()) {}
  RegionText(const RegionText&) = delete;
  RegionText& operator=(const RegionText&) = delete;

  int Count() const { return buffer_->Count() - start_; }
  char* Chars() { return buffer_->Chars() + start_; }
  const char* Chars() const { return buffer_->Chars() + start_; }
  std::string_view View() const { return {Chars(), static_cast<size_t>(Count())}; }
  // The last character, or 0 when the text is empty.
  char Last() const { return Count() > 0 ? buffer_->Chars()[buffer_->Count() - 1] : '\0'; }
  bool EndsWith(std::string_view tail) const { return View().ends_with(tail); }

  // The text gives its characters no meaning of its own: each is appended
  // at once.
  void AddChar(char c) {
    if (c != ' ' || !LeadingSpaceDropped()) buffer_->AppendChar(c);
  }
  void AddString(std::string_view s) {
    while (!s.empty() && s.front() == ' ' && LeadingSpaceDropped()) s.remove_prefix(1);
    buffer_->AppendChars(s);
  }
  // Spaces that would start the text are not written: for a text whose
  // leading spaces are trimmed at its end, and which nothing before that
  // reads differently without them (a body in mathematics). Trimming them
  // later would move the whole body.
  void DropLeadingSpaces() { dropLeading_ = true; }
  // Adds n characters that the caller fills at once.
  char* Extend(int n) { return buffer_->Extend(n); }
  // Opens room for n characters before index (from 1), which the caller fills.
  void InsertGap(int index, int n) { buffer_->InsertGap(start_ + (index < 1 ? 1 : index), n); }
  // Takes out n characters from index (from 1) on.
  void Delete(int index, int n) {
    if (index >= 1) buffer_->Delete(start_ + index, n);
  }

  void DropLast(int n) {
    if (n > 0) buffer_->SetCount(buffer_->Count() - (n < Count() ? n : Count()));
  }
  // Spaces and line-break markers at the end.
  void TrimTrailing() {
    int end = buffer_->Count();
    while (end > start_ &&
           (buffer_->Chars()[end - 1] == ' ' || buffer_->Chars()[end - 1] == kLineBreak)) {
      --end;
    }
    buffer_->SetCount(end);
  }
  // Spaces at both ends.
  void TrimBlanks() {
    int front = 0;
    while (front < Count() && Chars()[front] == ' ') ++front;
    if (front > 0) Delete(1, front);
    int end = buffer_->Count();
    while (end > start_ && buffer_->Chars()[end - 1] == ' ') --end;
    buffer_->SetCount(end);
  }

 protected:
  CharBuffer& Buffer() const { return *buffer_; }

 private:
  bool LeadingSpaceDropped() const { return dropLeading_ && buffer_->Count() == start_; }

  CharBuffer* buffer_;
  int start_;
  bool dropLeading_ = false;
};

}  // namespace glymora
