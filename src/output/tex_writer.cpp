// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "output/tex_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace glymora {

namespace {

// What a character is to a run of text that fits on the line.
enum Kind : unsigned char { kOrdinary, kBlank, kControl };
constexpr std::array<Kind, 256> kKinds = [] {
  std::array<Kind, 256> kinds{};
  for (const char c : {kLineBreak, kRemoveLast, kMoveBack}) {
    kinds[static_cast<unsigned char>(c)] = kControl;
  }
  kinds[' '] = kBlank;
  return kinds;
}();

// Eight characters at once, as the high bits of their bytes: which are
// blanks, and which lie from 0xF3 up, where every control byte lies.
constexpr uint64_t kOnes = 0x0101010101010101;
constexpr uint64_t kHighBits = kOnes * 0x80;
constexpr uint64_t kLowBits = kOnes * 0x7F;
uint64_t Blanks(uint64_t word) {
  const uint64_t zeroWhereBlank = word ^ (kOnes * ' ');
  return ~(((zeroWhereBlank & kLowBits) + kLowBits) | zeroWhereBlank) & kHighBits;
}
uint64_t FromF3(uint64_t word) { return ((word & kLowBits) + kOnes * 0x0D) & word & kHighBits; }

// The held text's storage to begin with: a few screenfuls of lines, so that
// the window seldom moves.
constexpr int kFirstCapacity = 16 * 1024;

}  // namespace

TexWriter::TexWriter(OutputFile file, int keepLines, int lineLimit)
    : OutFile(std::move(file)), data_(new char[kFirstCapacity]), capacity_(kFirstCapacity) {
  SetKeepLines(keepLines);
  SetLineLimit(lineLimit);
}

void TexWriter::MakeRoom(int n) {
  const int count = Count();
  // Moving the text to the front leaves at least half the buffer free, so
  // that every character is moved a bounded number of times on average.
  if (count + n <= capacity_ / 2) {
    std::memmove(data_.get(), data_.get() + begin_, static_cast<size_t>(count));
  } else {
    int capacity = capacity_;
    while (capacity < 2 * (count + n)) capacity *= 2;
    std::unique_ptr<char[]> moved(new char[static_cast<size_t>(capacity)]);
    std::memcpy(moved.get(), data_.get() + begin_, static_cast<size_t>(count));
    data_ = std::move(moved);
    capacity_ = capacity;
  }
  begin_ = 0;
  end_ = count;
}

// Opens room for n characters before pos, clamped to the text; the caller
// fills it.
void TexWriter::InsertGap(int pos, int n) {
  if (pos < 1) pos = 1;
  if (pos > Count() + 1) pos = Count() + 1;
  const int after = Count() - (pos - 1);
  Extend(n);
  char* const at = Chars() + (pos - 1);
  std::memmove(at + n, at, static_cast<size_t>(after));
}

void TexWriter::DropFirst(int n) {
  begin_ += n < Count() ? n : Count();
  if (begin_ == end_) Clear();  // the next text starts at the front again
}

void TexWriter::AddCharInLine(char c) {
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
  *Extend(1) = c;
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
  if (p >= data_.get() && p < data_.get() + capacity_) {
    // Text the writer holds, which making room could move.
    AddText(std::string(text));
    return;
  }
  const char* const end = p + text.size();
  while (p < end) {
    const int room = lineLimit_ - (Count() - lineStart_);
    if (room <= 0) {
      AddCharInLine(*p++);
      continue;
    }
    // Ordinary characters and blanks that fit on the line change no state
    // but the line's length and the place of its last blank: they are
    // copied as they are looked at, blanks that are dropped left out, up to
    // a control byte or the character that does not fit, which goes in by
    // itself. Eight bytes are stored at a time, so there is room for eight
    // more than the run.
    const int most = end - p < room ? static_cast<int>(end - p) : room;
    if (end_ + most + 8 > capacity_) MakeRoom(most + 8);
    char* const first = data_.get() + end_;
    char* const full = first + most;
    char* out = first;
    char* blank = nullptr;
    // A blank after a blank or a line end is dropped, and so is one that
    // would start the text.
    const char before = end_ > begin_ ? data_[end_ - 1] : ' ';
    const bool blankDroppedFirst = before == ' ' || before == kLineBreak;
    if constexpr (std::endian::native == std::endian::little) {
      // Eight at a time, as long as eight more fit (fewer are copied than
      // read), up to the first that needs a look of its own: a control byte,
      // a blank that is dropped, one from 0xF3 up.
      uint64_t blankBefore = blankDroppedFirst ? 0x80 : 0;  // as a blank before the word
      const char* const lastWord = most >= 8 ? p + (most - 8) : nullptr;
      while (lastWord != nullptr && p <= lastWord) {
        uint64_t word = 0;
        std::memcpy(&word, p, 8);
        std::memcpy(out, &word, 8);
        const uint64_t blanks = Blanks(word);
        const uint64_t stops = FromF3(word) | (blanks & ((blanks << 8) | blankBefore));
        if (stops == 0) {
          if (blanks != 0) blank = out + 7 - std::countl_zero(blanks) / 8;
          blankBefore = blanks >> 56;
          p += 8;
          out += 8;
          continue;
        }
        const int take = std::countr_zero(stops) / 8;
        const uint64_t taken = take == 0 ? 0 : blanks & (~uint64_t{0} >> (64 - 8 * take));
        if (taken != 0) blank = out + 7 - std::countl_zero(taken) / 8;
        p += take;
        out += take;
        const char c = *p;
        const Kind kind = kKinds[static_cast<unsigned char>(c)];
        if (kind == kControl) break;
        ++p;
        if (kind == kBlank) {
          blankBefore = 0x80;
          if (out > first ? out[-1] == ' ' : blankDroppedFirst) continue;
          blank = out;
        } else {
          blankBefore = 0;
        }
        *out++ = c;
      }
    }
    // The last few (or every one where words are not read so) one by one.
    while (out < full && p < end) {
      const char c = *p;
      const Kind kind = kKinds[static_cast<unsigned char>(c)];
      if (kind == kControl) break;
      ++p;
      if (kind == kBlank) {
        if (out > first ? out[-1] == ' ' : blankDroppedFirst) continue;
        blank = out;
      }
      *out++ = c;
    }
    end_ += static_cast<int>(out - first);
    if (blank != nullptr) lastBlank_ = static_cast<int>(blank - Chars()) + 1;
    if (p < end && out < full) {  // a control byte
      const char c = *p++;
      if (c == kLineBreak) {
        InsertBreak(Count() + 1);
      } else {
        AddCharInLine(c);
      }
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
  if (pos > Count()) {
    *Extend(1) = kLineBreak;  // the usual place: the end
    pos = Count();
  } else {
    if (pos < 1) pos = 1;
    InsertGap(pos, 1);
    Chars()[pos - 1] = kLineBreak;
  }
  lineStart_ = pos + 1;
  lastBlank_ = pos + 1;
  if (++pendingBreaks_ > keepLines_) {
    // The oldest line goes out; the break just made ends one, if no earlier
    // break does.
    const char* const held = Chars();
    const auto* marker =
        static_cast<const char*>(std::memchr(held, kLineBreak, static_cast<size_t>(Count())));
    OutFile.WriteLine({held, static_cast<size_t>(marker - held)});
    LineWritten(static_cast<int>(marker - held) + 1);
  }
}

void TexWriter::WriteFirstLine() {
  const char* const text = Chars();
  const int count = Count();
  const void* marker =
      count == 0 ? nullptr : std::memchr(text, kLineBreak, static_cast<size_t>(count));
  int removed = count;
  if (marker == nullptr) {
    OutFile.Write(View());
  } else {
    removed = static_cast<int>(static_cast<const char*>(marker) - text) + 1;
    OutFile.WriteLine({text, static_cast<size_t>(removed - 1)});
  }
  LineWritten(removed);
}

void TexWriter::LineWritten(int removed) {
  DropFirst(removed);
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
