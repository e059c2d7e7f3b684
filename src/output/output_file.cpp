// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "output/output_file.h"

#include <cerrno>

#include "core/cp866.h"
#include "core/io_error.h"

namespace glymora {

OutputFile::OutputFile(std::FILE* stream, std::string path, bool owned)
    : stream_(stream), path_(std::move(path)), owned_(owned) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : stream_(other.stream_),
      path_(std::move(other.path_)),
      owned_(other.owned_),
      utf8_(other.utf8_) {
  other.stream_ = nullptr;
}

OutputFile::~OutputFile() {
  if (stream_ != nullptr && owned_) std::fclose(stream_);
}

OutputFile OutputFile::Create(const std::string& path) {
  std::FILE* stream = std::fopen(path.c_str(), "wb");
  if (stream == nullptr) throw IoError(errno, path, "create");
  return OutputFile(stream, path, true);
}

OutputFile OutputFile::Adopt(std::FILE* stream, std::string name) {
  return OutputFile(stream, std::move(name), false);
}

void OutputFile::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  std::string utf8;
  if (utf8_) bytes = utf8 = Cp866ToUtf8(bytes);
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
    throw IoError(errno != 0 ? errno : EIO, path_, "write");
  }
}

void OutputFile::Flush() {
  if (std::fflush(stream_) != 0) throw IoError(errno != 0 ? errno : EIO, path_, "write");
}

}  // namespace glymora
