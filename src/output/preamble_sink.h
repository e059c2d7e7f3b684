// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string_view>

namespace glymora {

// Where the preamble's lines go, one by one, as the configuration is read.
// Each is laid out with the line limit and the lines held back read so far.
class PreambleSink {
 public:
  virtual ~PreambleSink() = default;
  virtual void AddPreambleLine(std::string_view line, int lineLimit, int keepLines) = 0;
};

// A sink for readers of a configuration that make no output.
class DiscardedPreamble : public PreambleSink {
 public:
  void AddPreambleLine(std::string_view, int, int) override {}
};

}  // namespace glymora
