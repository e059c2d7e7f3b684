// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/char_buffer.h"

#include <cstring>
#include <string>

namespace glymora {

// Adds text at the end of a character run and cuts it from either end. AddString and AppendBuffer
// pass characters one by one through the virtual AddChar, so an override sees them, while
// AppendChar and AppendChars write straight into the storage.
void CharBuffer::AddChar(char c) { AppendChar(c); }

void CharBuffer::AppendChars(std::string_view s) {
  if (s.size() <= 1) {  // most texts of plain characters
    if (!s.empty()) AppendChar(s[0]);
    return;
  }
  const char* own = Items();
  if (s.data() >= own && s.data() < own + Count()) {
    // The copy lies outside this storage, so the nested call goes on to memcpy and does not
    // recurse again.
    AppendChars(std::string(s));  // text of this buffer, which growing may move
    return;
  }
  std::memcpy(Extend(static_cast<int>(s.size())), s.data(), s.size());
}

void CharBuffer::AddString(std::string_view s) {
  for (char c : s) AddChar(c);
}

void CharBuffer::AppendBuffer(const ItemArray<char>& source) {
  char c = 0;
  for (int i = 1; i <= source.Count(); ++i) {
    if (source.Get(i, c)) AddChar(c);
  }
}

bool CharBuffer::EndsWith(std::string_view tail) const {
  const std::string_view text = View();
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

void CharBuffer::DropLast(int n) {
  if (n > Count()) n = Count();
  // Positions count from 1: with 10 characters and n = 3, deletion starts at 8.
  Delete(Count() - n + 1, n);
}

void CharBuffer::TrimTrailing() {
  int i = Count();
  while (i > 0 && (Items()[i - 1] == ' ' || Items()[i - 1] == kLineBreak)) --i;
  if (i < Count()) SetCount(i);
}

void CharBuffer::TrimBlanks() {
  int front = 0;
  while (front < Count() && Items()[front] == ' ') ++front;
  if (front > 0) Delete(1, front);
  int i = Count();
  while (i > 0 && Items()[i - 1] == ' ') --i;
  if (i < Count()) SetCount(i);
}

}  // namespace glymora
