// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "output/tex_writer.h"

#include <array>

namespace glymora {

namespace {

// The characters that AddChar gives a meaning beyond their place on the
// line: the control bytes and the blank.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> special{};
  for (const char c : {kLineBreak, kRemoveLast, kMoveBack, ' '}) {
    special[static_cast<unsigned char>(c)] = true;
  }
  return special;
}();

bool IsSpecial(char c) { return kSpecial[static_cast<unsigned char>(c)]; }

}  // namespace

TexWriter::TexWriter(OutputFile file, int keepLines, int lineLimit) : OutFile(std::move(file)) {
  // The held lines are written out and refilled without end: their storage
  // stays.
  KeepStorage();
  SetKeepLines(keepLines);
  SetLineLimit(lineLimit);
}

void TexWriter::AddChar(char c) {
  if (c == kLineBreak) {
    InsertBreak(Count() + 1);
    return;
  }
  if (c == kRemoveLast) {
    // A removed marker is a line that will never be written: counting it
    // would write later lines out early, out of reach of the control bytes.
    const bool lineBreak = Last() == kLineBreak;
    if (lineBreak && pendingBreaks_ > 0) --pendingBreaks_;
    DropLast(1);
    // The comment sign of a hard break would now hide what follows.
    if (lineBreak && Last() == '%' && Count() >= 2 && Chars()[Count() - 2] != '\\') DropLast(1);
    return;
  }
  if (c == kMoveBack) {
    char* text = Chars();
    // A comment sign that ended the line (the moving character now stands
    // between them) is passed too: text behind it would be lost.
    const int count = Count();
    auto passable = [text, count](int i) {
      return text[i] == ' ' || text[i] == kLineBreak ||
             (text[i] == '%' && i + 2 < count && text[i + 2] == kLineBreak &&
              (i == 0 || text[i - 1] != '\\'));
    };
    for (int n = Count(); n > 1 && passable(n - 2); --n) std::swap(text[n - 2], text[n - 1]);
    return;
  }
  if (c == ' ' && (Count() == 0 || Last() == ' ' || Last() == kLineBreak)) return;
  AppendChar(c);
  if (Count() - lineStart_ > lineLimit_) {
    if (lastBlank_ > lineStart_) {
      InsertBreak(lastBlank_ + 1);
    } else {
      // A line end inside a word or a brace argument would read as a blank
      // there; a comment sign before it keeps the two parts one.
      const int pos = HardBreakPosition();
      if (LineEndWouldBeBlank(pos)) {
        InsertGap(pos, 1);
        Chars()[pos - 1] = '%';
        InsertBreak(pos + 1);
      } else {
        InsertBreak(pos);
      }
    }
  }
  if (c == ' ') lastBlank_ = Count();
}

void TexWriter::AddText(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    // Ordinary characters change no state but the line's length: those that
    // fit on the line go in at once.
    const int room = lineLimit_ - (Count() - lineStart_);
    const char* const stop = room >= end - p ? end : p + (room > 0 ? room : 0);
    const char* q = p;
    while (q < stop && !IsSpecial(*q)) ++q;
    if (q > p) {
      AppendChars({p, static_cast<size_t>(q - p)});
      p = q;
    }
    if (p == end) break;
    const char c = *p++;
    if (c == ' ' && Count() - lineStart_ < lineLimit_) {
      // A blank that fits breaks no line: only its dropping and its place
      // matter.
      if (Count() != 0 && Last() != ' ' && Last() != kLineBreak) {
        AppendChar(' ');
        lastBlank_ = Count();
      }
    } else {
      AddChar(c);
    }
  }
}

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// Whether a line end before pos would be read as a blank between the text
// before it and the text after it: not after a blank, nor after a control
// word (which swallows it), nor after a backslash that escapes it.
bool TexWriter::LineEndWouldBeBlank(int pos) const {
  auto at = [this](int p) { return p >= 1 && p <= Count() ? Chars()[p - 1] : '\0'; };
  const char before = at(pos - 1);
  if (before == '\0' || before == ' ' || before == kLineBreak) return false;
  int p = pos - 1;
  while (IsLetter(at(p))) --p;
  int run = 0;
  while (at(p - run) == '\\') ++run;
  return run % 2 == 0;  // an odd run escapes what follows it
}

// A line without blanks is cut at the limit, but never inside a control
// sequence: a line end there would split the command into two. The break
// then moves back to the backslash that starts it.
int TexWriter::HardBreakPosition() const {
  const int pos = lineStart_ + lineLimit_;  // the first character of the next line
  auto at = [this](int p) { return p >= 1 && p <= Count() ? Chars()[p - 1] : '\0'; };
  // Whether the backslash at p escapes what follows it: an even run of
  // backslashes is a row of escaped backslashes.
  auto escapes = [&at](int p) {
    int run = 0;
    while (at(p - run) == '\\') ++run;
    return run % 2 == 1;
  };
  int backslash = 0;
  if (at(pos - 1) == '\\' && escapes(pos - 1)) {
    backslash = pos - 1;
  } else if (IsLetter(at(pos - 1)) && IsLetter(at(pos))) {
    int start = pos - 1;
    while (IsLetter(at(start - 1))) --start;
    if (at(start - 1) == '\\' && escapes(start - 1)) backslash = start - 1;
  }
  return backslash > lineStart_ && backslash > 1 ? backslash : pos;
}

void TexWriter::InsertBreak(int pos) {
  const char* text = Chars();
  if (pos > 2 && pos - 1 <= Count() && text[pos - 3] == kLineBreak && text[pos - 2] == kLineBreak) {
    return;
  }
  InsertGap(pos, 1);
  if (pos < 1) pos = 1;
  if (pos > Count()) pos = Count();
  Chars()[pos - 1] = kLineBreak;
  lineStart_ = pos + 1;
  lastBlank_ = pos + 1;
  if (++pendingBreaks_ > keepLines_) WriteFirstLine();
}

void TexWriter::WriteFirstLine() {
  const std::string_view text = View();
  const size_t marker = text.find(kLineBreak);
  const int removed = marker == std::string_view::npos ? Count() : static_cast<int>(marker) + 1;
  if (marker == std::string_view::npos) {
    OutFile.Write(text);
  } else {
    OutFile.WriteLine(text.substr(0, marker));
  }
  Delete(1, removed);
  lineStart_ = lineStart_ - removed < 0 ? 0 : lineStart_ - removed;
  lastBlank_ = lastBlank_ - removed < 0 ? 0 : lastBlank_ - removed;
  --pendingBreaks_;
}

void TexWriter::FlushAll() {
  // The held lines go out a line at a time, not a character at a time.
  std::string_view text = View();
  for (size_t end = text.find(kLineBreak); end != std::string_view::npos;
       end = text.find(kLineBreak)) {
    OutFile.WriteLine(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  OutFile.Write(text);
  Clear();
  lineStart_ = 0;
  lastBlank_ = 0;
  pendingBreaks_ = 0;
  OutFile.Flush();
}

void TexWriter::MarkShown() {
  pendingBreaks_ = 1;
  for (const char c : View()) {
    if (c == kLineBreak) ++pendingBreaks_;
  }
}

}  // namespace glymora
