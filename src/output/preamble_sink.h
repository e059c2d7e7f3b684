// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glymora {

// Where the preamble's lines go, one by one, as the configuration is read.
// Each is laid out with the line limit and the lines held back read so far.
class PreambleSink {
 public:
  virtual ~PreambleSink() = default;
  virtual void AddPreambleLine(std::string_view line, int lineLimit, int keepLines) = 0;
};

// The preamble's lines kept, to be handed on once the output's encoding is
// known (the configuration may choose it after its preamble).
class HeldPreamble : public PreambleSink {
 public:
  void AddPreambleLine(std::string_view line, int lineLimit, int keepLines) override {
    lines_.push_back({std::string(line), lineLimit, keepLines});
  }
  void WriteTo(PreambleSink& sink) const {
    for (const Line& line : lines_) sink.AddPreambleLine(line.Text, line.LineLimit, line.KeepLines);
  }

 private:
  struct Line {
    std::string Text;
    int LineLimit;
    int KeepLines;
  };
  std::vector<Line> lines_;
};

// A sink for readers of a configuration that make no output.
class DiscardedPreamble : public PreambleSink {
 public:
  void AddPreambleLine(std::string_view, int, int) override {}
};

}  // namespace glymora
