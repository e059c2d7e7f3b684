// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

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
  void SetLineLimit(int limit) { LineLimit = limit < 1 ? 1 : limit; }
  void SetKeepLines(int lines) { KeepLines = lines < 0 ? 0 : lines; }
  void SetLimits(int lineLimit, int keepLines) {
    SetLineLimit(lineLimit);
    SetKeepLines(keepLines);
  }

  OutputFile OutFile;
  int LineStart = 0;
  int LastBlank = 0;
  int LineLimit = 70;
  int KeepLines = 25;
  int PendingBreaks = 0;

 private:
  int HardBreakPosition() const;
  bool LineEndWouldBeBlank(int pos) const;
};

}  // namespace glymora
