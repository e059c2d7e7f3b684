// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/char_buffer.h"
#include "output/output_file.h"
#include "output/preamble_sink.h"

namespace glymora {

// Every generated character reaches the LaTeX file through AddChar. The writer
// breaks lines at LineLimit, never writes two empty lines in a row, interprets
// the control bytes, and holds KeepLines finished lines back so that those
// bytes can still revise them.
class TexWriter : public PreambleSink {
 public:
  TexWriter(OutputFile file, int keepLines, int lineLimit);
  ~TexWriter() override = default;
  TexWriter(const TexWriter&) = delete;
  TexWriter& operator=(const TexWriter&) = delete;

  void AddChar(char c) {
    // Most characters are ordinary and fit on the line: they only lengthen it.
    if (!IsSpecial(c) && Count() - lineStart_ < lineLimit_) {
      *Extend(1) = c;
      return;
    }
    AddCharInLine(c);
  }
  // The same as AddChar for each character, with the runs that fit on the
  // line appended at once.
  void AddText(std::string_view text);
  void AddString(std::string_view s) { AddText(s); }
  void BreakLine() { InsertBreak(Count() + 1); }
  void AddPreambleLine(std::string_view line, int lineLimit, int keepLines) override {
    SetLimits(lineLimit, keepLines);
    AddString(line);
    BreakLine();
  }
  void InsertBreak(int pos);
  void WriteFirstLine();
  void FlushAll();

  // Values below 1 (limit) or 0 (lines held) would make no output; they act as the least sensible
  // one.
  void SetLineLimit(int limit) { lineLimit_ = limit < 1 ? 1 : limit; }
  void SetKeepLines(int lines) { keepLines_ = lines < 0 ? 0 : lines; }
  void SetLimits(int lineLimit, int keepLines) {
    SetLineLimit(lineLimit);
    SetKeepLines(keepLines);
  }

  int LineLimit() const { return lineLimit_; }
  int KeepLines() const { return keepLines_; }
  // The finished lines held back, and the line being written.
  int PendingBreaks() const { return pendingBreaks_; }
  // The preview has shown the text held back: from now on it counts as one
  // line more than it holds, so that the next break writes the oldest out.
  void MarkShown();
  // The text held back, with its line-break markers.
  std::string_view View() const { return {Chars(), static_cast<size_t>(Count())}; }

  OutputFile OutFile;
  // Text buffers that the conversion of a block borrows and gives back, so
  // that the blocks after it allocate no text storage again.
  std::vector<std::unique_ptr<CharBuffer>> SpareBuffers;

 private:
  // The characters that AddChar gives a meaning beyond their place on the
  // line: the control bytes and the blank.
  static bool IsSpecial(char c) {
    return c == ' ' || c == kLineBreak || c == kRemoveLast || c == kMoveBack;
  }
  void AddCharInLine(char c);
  int HardBreakPosition() const;
  bool LineEndWouldBeBlank(int pos) const;

  // The held text is a window into one buffer: a written line only moves the
  // window's start, and the text moves to the front only when the buffer is
  // full. Positions (from 1) count from the window's start.
  int Count() const { return end_ - begin_; }
  char* Chars() { return data_.get() + begin_; }
  const char* Chars() const { return data_.get() + begin_; }
  char Last() const { return end_ > begin_ ? data_[end_ - 1] : '\0'; }
  char* Extend(int n) {
    if (end_ + n > capacity_) MakeRoom(n);
    char* const at = data_.get() + end_;
    end_ += n;
    return at;
  }
  void MakeRoom(int n);
  void InsertGap(int pos, int n);
  void DropLast(int n) { end_ -= n < Count() ? n : Count(); }
  void DropFirst(int n);
  // The first removed characters (a line and its break) have been written.
  void LineWritten(int removed);
  void Clear() { begin_ = end_ = 0; }

  std::unique_ptr<char[]> data_;
  int capacity_ = 0;
  int begin_ = 0;
  int end_ = 0;
  int lineStart_ = 0;
  int lastBlank_ = 0;
  int lineLimit_ = 70;
  int keepLines_ = 25;
  int pendingBreaks_ = 0;
};

}  // namespace glymora
