// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

#include "core/item_array.h"

namespace glymora {

// Control bytes inside generated text; only the TexWriter interprets them.
inline constexpr char kLineBreak = '\xFE';
inline constexpr char kRemoveLast = '\xFB';
inline constexpr char kMoveBack = '\xF3';

// A run of code page 866 characters. Every way of adding text goes through
// AddChar, so a descendant that interprets characters sees each one.
class CharBuffer : public ItemArray<char> {
 public:
  CharBuffer() : ItemArray<char>(1024) {}
  virtual ~CharBuffer() = default;

  virtual void AddChar(char c);
  void AddString(std::string_view s);
  void AppendBuffer(const ItemArray<char>& source);
  // For a buffer that gives its characters no meaning: appended at once,
  // past AddChar.
  void AppendChar(char c) { *Extend(1) = c; }
  void AppendChars(std::string_view s);

  void Clear() { SetCount(0); }
  char* Chars() { return Items(); }
  const char* Chars() const { return Items(); }
  std::string_view View() const { return {Items(), static_cast<size_t>(Count())}; }

  // The last character, or 0 when the buffer is empty.
  char Last() const { return Count() > 0 ? Items()[Count() - 1] : '\0'; }
  bool EndsWith(std::string_view tail) const;

  void DropLast(int n);
  void TrimTrailing();  // spaces and line-break markers
  void TrimBlanks();    // spaces only, at both ends
};

}  // namespace glymora
