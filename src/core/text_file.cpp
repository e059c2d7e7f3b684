// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/text_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/io_error.h"

namespace glymora {

namespace {
constexpr int kCtrlZ = 0x1A;
constexpr size_t kChunk = 64 * 1024;
}  // namespace

TextFileReader::TextFileReader(std::FILE* file, std::string path, std::string memory)
    : file_(file),
      path_(std::move(path)),
      buffer_(std::move(memory)),
      end_(buffer_.size()),
      ended_(file == nullptr) {}

TextFileReader::TextFileReader(TextFileReader&& other) noexcept
    : file_(other.file_),
      path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)),
      end_(other.end_),
      pos_(other.pos_),
      chunk_(other.chunk_),
      ended_(other.ended_),
      atHand_(other.atHand_) {
  other.file_ = nullptr;
}

TextFileReader::~TextFileReader() {
  if (file_ != nullptr) std::fclose(file_);
}

TextFileReader TextFileReader::Open(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw IoError(errno, path);
  struct stat info {};
  const bool known = ::fstat(::fileno(file), &info) == 0;
  if (known && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    throw IoError(EISDIR, path);
  }
  TextFileReader reader(file, path, {});
  reader.atHand_ = known && S_ISREG(info.st_mode);
  // A small file is read in one piece of its own size: the room made for a
  // read is zeroed, and every page of it touched costs a page fault.
  if (known && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) < kChunk) {
    reader.chunk_ = static_cast<size_t>(info.st_size) + 1;
  }
  return reader;
}

TextFileReader TextFileReader::OpenOrEmpty(const std::string& path) {
  try {
    return Open(path);
  } catch (const IoError& error) {
    if (error.ErrorNumber() != ENOENT && error.ErrorNumber() != ENOTDIR) throw;
    return FromMemory({});
  }
}

TextFileReader TextFileReader::FromMemory(std::string text, std::string name) {
  return TextFileReader(nullptr, std::move(name), std::move(text));
}

void TextFileReader::Fill() {
  if (ended_) return;
  // The bytes not read yet move to the front; the room after them stays, so
  // that it is not cleared again for every read.
  if (pos_ > 0) std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  textEndKnown_ = false;
  const size_t chunk = chunk_;
  chunk_ = kChunk;  // a file that grew goes on in whole chunks
  if (buffer_.size() < end_ + chunk) buffer_.resize(end_ + chunk);
  const size_t got = std::fread(buffer_.data() + end_, 1, chunk, file_);
  end_ += got;
  if (got < chunk) {
    if (std::ferror(file_)) throw IoError(errno != 0 ? errno : EIO, path_, "read");
    ended_ = true;
  }
}

std::string TextFileReader::ReadRest() {
  while (!ended_) Fill();
  std::string rest = buffer_.substr(pos_, end_ - pos_);
  pos_ = end_;
  return rest;
}

std::string TextFileReader::ReadRest(size_t limit) {
  while (!ended_ && end_ - pos_ <= limit) Fill();
  if (end_ - pos_ > limit) throw IoError(EFBIG, path_, "read");
  return ReadRest();
}

int TextFileReader::Peek() {
  if (pos_ >= end_) Fill();
  if (pos_ >= end_) return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

// The buffer is searched for the Ctrl-Z once for each time it changes.
size_t TextFileReader::FindTextEnd() {
  const void* stop = std::memchr(buffer_.data() + pos_, kCtrlZ, end_ - pos_);
  textEnd_ =
      stop == nullptr ? end_ : static_cast<size_t>(static_cast<const char*>(stop) - buffer_.data());
  textEndKnown_ = true;
  return textEnd_;
}

bool TextFileReader::ReadLineFar(std::string_view& line) {
  if (AtEnd()) return false;
  // A line that ends in the buffer, before any Ctrl-Z, is shown where it is.
  const char* begin = buffer_.data() + pos_;
  const void* lf = std::memchr(begin, '\n', TextEnd() - pos_);
  if (lf == nullptr) {
    ReadLine(line_);
    line = line_;
    return true;
  }
  ShowLine(begin, static_cast<size_t>(static_cast<const char*>(lf) - begin), line);
  return true;
}

bool TextFileReader::ReadLine(std::string& line) {
  if (AtEnd()) return false;
  line.clear();
  bool endedByLf = false;
  // The buffer is searched a run at a time for the line end, before the
  // Ctrl-Z that ends the text (which stays unread).
  while (pos_ < end_ || (Fill(), pos_ < end_)) {
    const char* begin = buffer_.data() + pos_;
    const size_t textEnd = TextEnd();
    const size_t left = textEnd - pos_;
    const void* lf = std::memchr(begin, '\n', left);
    const size_t run =
        lf == nullptr ? left : static_cast<size_t>(static_cast<const char*>(lf) - begin);
    // One character more than is kept, so a CR of CR LF never hides in the cut.
    if (line.size() <= kMaxLength) line.append(begin, std::min(run, kMaxLength + 1 - line.size()));
    pos_ += run;
    if (lf != nullptr) {
      ++pos_;
      endedByLf = true;
      break;
    }
    if (textEnd < end_) break;  // at the Ctrl-Z
  }
  // The CR of a CR LF line end; a CR elsewhere is part of the line.
  if (endedByLf && !line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLength) line.resize(kMaxLength);
  return true;
}

}  // namespace glymora
