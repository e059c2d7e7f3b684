// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <memory>
#include <vector>

#include "core/char_buffer.h"
#include "output/output_file.h"
#include "output/preamble_sink.h"

namespace glymora {

// Every generated character reaches the LaTeX file through AddChar. The writer
// breaks lines at LineLimit, never writes two empty lines in a row, interprets
// the control bytes, and holds KeepLines finished lines back so that those
// bytes can still revise them.
class TexWriter : public CharBuffer, public PreambleSink {
 public:
  TexWriter(OutputFile file, int keepLines, int lineLimit);
  ~TexWriter() override = default;

  void AddChar(char c) override;
  // The same as AddChar for each character, with the runs of ordinary
  // characters that fit on the line appended at once.
  void AddText(std::string_view text);
  // Hides the base's loop of virtual calls: the same characters, in runs.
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

  OutputFile OutFile;
  // Text buffers that the conversion of a block borrows and gives back, so
  // that the blocks after it allocate no text storage again.
  std::vector<std::unique_ptr<CharBuffer>> SpareBuffers;

 private:
  int HardBreakPosition() const;
  bool LineEndWouldBeBlank(int pos) const;

  int lineStart_ = 0;
  int lastBlank_ = 0;
  int lineLimit_ = 70;
  int keepLines_ = 25;
  int pendingBreaks_ = 0;
};

}  // namespace glymora
