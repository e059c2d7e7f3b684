// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "output/output_file.h"

namespace glymora {

// An output file kept in memory, for converting without touching the disk
// (the tests and the fuzzers read back what was written).
class MemoryOutput {
 public:
  MemoryOutput() : stream_(open_memstream(&data_, &size_)) {
    if (stream_ == nullptr) std::abort();
  }
  ~MemoryOutput() {
    std::fclose(stream_);
    std::free(data_);
  }
  MemoryOutput(const MemoryOutput&) = delete;
  MemoryOutput& operator=(const MemoryOutput&) = delete;

  OutputFile File() { return OutputFile::Adopt(stream_, "memory"); }
  // Everything written so far; valid until the next write.
  std::string_view Bytes() {
    std::fflush(stream_);
    return {data_, size_};
  }
  std::string Text() { return std::string(Bytes()); }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  std::FILE* stream_;
};

}  // namespace glymora
