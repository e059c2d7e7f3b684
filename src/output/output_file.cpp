// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/cp866.h"
#include "core/io_error.h"
#include "core/program_end.h"

namespace glymora {

namespace {

int ErrorOr(int fallback) { return errno != 0 ? errno : fallback; }

// A link is followed, so that the file it names gets the output, as a plain
// write through it would give it; a link that leads nowhere is replaced.
std::string FinalPath(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* target = ::realpath(path.c_str(), nullptr);
  if (target == nullptr) return path;
  std::string resolved(target);
  std::free(target);
  return resolved;
}

// Names that stand for a descriptor the program was given: what they lead
// to is written as it is, never replaced by a file of that name.
bool NamesADescriptor(const std::string& path) {
  for (const char* head :
       {"/dev/stdout", "/dev/stderr", "/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
    if (path.rfind(head, 0) == 0) return true;
  }
  return false;
}

// Whether a rename may put a new file in the place of the existing one: in a
// sticky folder only the file's or the folder's owner (or root) may, and a
// file mounted on its own cannot be renamed over at all.
bool Replaceable(const std::string& path, const std::string& folder, const struct stat& file) {
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return true;
  const uid_t us = ::geteuid();
  if ((dir.st_mode & S_ISVTX) != 0 && us != 0 && file.st_uid != us && dir.st_uid != us) {
    return false;
  }
  if (file.st_dev != dir.st_dev) return false;
  // A file bound on its own on the same file system tells only as a mount root.
  struct statx mount {};
  return ::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS, &mount) != 0 ||
         (mount.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) == 0 ||
         (mount.stx_attributes & STATX_ATTR_MOUNT_ROOT) == 0;
}

}  // namespace

OutputFile::OutputFile(std::FILE* stream, std::string path, bool pending, Way way)
    : stream_(stream), path_(std::move(path)), pending_(pending), way_(way) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : stream_(other.stream_),
      path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      guard_(other.guard_),
      pending_(other.pending_),
      utf8_(other.utf8_),
      way_(other.way_),
      buffer_(std::move(other.buffer_)),
      used_(other.used_) {
  other.stream_ = nullptr;
  other.used_ = 0;
  other.temporary_.clear();
  other.guard_ = -1;
  other.pending_ = false;
}

OutputFile::~OutputFile() { Discard(); }

OutputFile OutputFile::Create(const std::string& path) {
  const std::string final = FinalPath(path);
  struct stat old {};
  const bool exists = ::stat(final.c_str(), &old) == 0;
  // What could not be written in place is not replaced either; a folder
  // where no file can be made is reported now rather than after the run.
  if (exists && S_ISDIR(old.st_mode)) throw IoError(EISDIR, path, "create");
  if (exists && ::access(final.c_str(), W_OK) != 0) throw IoError(errno, path, "create");
  if ((exists && !S_ISREG(old.st_mode)) || NamesADescriptor(path)) {
    return OutputFile(nullptr, final, true, Way::kInPlace);
  }
  const size_t slash = final.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : final.substr(0, slash + 1);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    if (!exists) throw IoError(errno, path, "create");
    return OutputFile(nullptr, final, true, Way::kCopyOver);
  }
  if (exists && !Replaceable(final, folder, old))
    return OutputFile(nullptr, final, true, Way::kCopyOver);
  return OutputFile(nullptr, final, true, Way::kReplace);
}

OutputFile OutputFile::ToStandardOutput() {
  return OutputFile(stdout, "standard output", false, Way::kStandardOutput);
}

// The file is opened with the first byte, so that a run that fails before
// it writes anything (a configuration that cannot be read) makes no file
// and opens no device.
void OutputFile::Open() {
  pending_ = false;
  if (way_ == Way::kReplace || way_ == Way::kCopyOver) {
    if (way_ == Way::kReplace) {
      OpenTemporary();
    } else {
      errno = 0;
      // Unnamed, so that nothing of it stays behind however the run ends.
      stream_ = std::tmpfile();
      if (stream_ == nullptr) throw IoError(ErrorOr(EIO), path_, "write");
    }
    // The buffer takes the place of the stream's own.
    buffer_.reset(new char[kBufferBytes]);
    std::setvbuf(stream_, nullptr, _IONBF, 0);
    return;
  }
  errno = 0;
  const int fd = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw IoError(errno, path_, "open");
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    const int error = ErrorOr(ENOMEM);
    ::close(fd);
    throw IoError(error, path_, "open");
  }
}

void OutputFile::OpenTemporary() {
  struct stat old {};
  const bool exists = ::stat(path_.c_str(), &old) == 0;
  // A hidden name beside the file, on the same file system, so the rename is one step.
  const size_t slash = path_.rfind('/');
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  const std::string stem =
      path_.substr(0, name) + "." + path_.substr(name) + "." + std::to_string(::getpid()) + ".";
  const SignalsHeld held;
  for (int attempt = 0;; ++attempt) {
    const std::string temporary = stem + std::to_string(attempt);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST && attempt < 100) continue;
      throw IoError(errno, path_, "create");
    }
    if (exists) {
      // Root replacing a user's file leaves it the user's (failing that, root's).
      if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) errno = 0;
      ::fchmod(fd, old.st_mode & 07777);
    }
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
      const int error = ErrorOr(ENOMEM);
      ::close(fd);
      ::unlink(temporary.c_str());
      throw IoError(error, path_, "create");
    }
    temporary_ = temporary;
    guard_ = GuardFile(temporary_);
    return;
  }
}

OutputFile OutputFile::Adopt(std::FILE* stream, std::string name) {
  return OutputFile(stream, std::move(name), false, Way::kAdopted);
}

void OutputFile::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (pending_) Open();
  if (buffer_ != nullptr && Room(utf8_ ? 3 * bytes.size() : bytes.size())) {
    char* const at = buffer_.get() + used_;
    if (utf8_) {
      used_ += static_cast<size_t>(Cp866ToUtf8(bytes, at) - at);
    } else {
      std::memcpy(at, bytes.data(), bytes.size());
      used_ += bytes.size();
    }
    return;
  }
  WriteOut(utf8_ ? std::string_view(Cp866ToUtf8(bytes)) : bytes);
}

void OutputFile::WriteLineApart(std::string_view text) {
  if (pending_) Open();
  if (buffer_ == nullptr && !utf8_) {
    // The line and its end in one write to the stream.
    line_.assign(text);
    line_ += "\r\n";
    WriteOut(line_);
    return;
  }
  if (buffer_ == nullptr || !Room((utf8_ ? 3 * text.size() : text.size()) + 2)) {
    Write(text);
    WriteLineEnd();
    return;
  }
  char* at = buffer_.get() + used_;
  if (utf8_) {
    at = Cp866ToUtf8(text, at);
  } else {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
    *at++ = '\r';
  }
  *at++ = '\n';
  used_ = static_cast<size_t>(at - buffer_.get());
}

bool OutputFile::Room(size_t n) {
  if (n > kBufferBytes - used_) Spill();
  return n <= kBufferBytes;
}

void OutputFile::Spill() {
  if (used_ == 0) return;
  const size_t used = used_;
  used_ = 0;
  WriteOut({buffer_.get(), used});
}

void OutputFile::WriteOut(std::string_view bytes) {
  errno = 0;
  // One thread at a time writes a stream (the converting one, which the
  // starting thread only waits for): the stream's lock would guard nothing.
  if (fwrite_unlocked(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
    throw IoError(ErrorOr(EIO), path_, "write");
  }
}

void OutputFile::Flush() {
  if (pending_) Open();
  Spill();
  errno = 0;
  if (std::fflush(stream_) != 0) throw IoError(ErrorOr(EIO), path_, "write");
}

void OutputFile::Commit() {
  if (pending_) Open();
  Spill();
  switch (way_) {
    case Way::kAdopted:
    case Way::kStandardOutput: Flush(); return;
    case Way::kCopyOver: CopyOver(); return;
    case Way::kInPlace: {
      errno = 0;
      const bool failed = std::fflush(stream_) != 0;
      const int error = ErrorOr(EIO);
      errno = 0;
      const bool closeFailed = std::fclose(stream_) != 0;
      stream_ = nullptr;
      if (failed || closeFailed) throw IoError(failed ? error : ErrorOr(EIO), path_, "write");
      return;
    }
    case Way::kReplace: break;
  }
  // The rename replaces an earlier file at once: its bytes go to the disk
  // first, or a crash could leave the name on an empty file. A new file
  // replaces nothing, and loses nothing it had, without.
  struct stat earlier {};
  const bool replaces = ::stat(path_.c_str(), &earlier) == 0;
  errno = 0;
  int failed =
      std::fflush(stream_) != 0 || (replaces && ::fsync(::fileno(stream_)) != 0) ? ErrorOr(EIO) : 0;
  errno = 0;
  if (std::fclose(stream_) != 0 && failed == 0) failed = ErrorOr(EIO);
  stream_ = nullptr;
  if (failed == 0) {
    const SignalsHeld held;
    if (::rename(temporary_.c_str(), path_.c_str()) == 0) {
      ReleaseFile(guard_);
      guard_ = -1;
      temporary_.clear();
      return;
    }
    failed = ErrorOr(EIO);
  }
  Discard();
  throw IoError(failed, path_, "write");
}

// The whole text is there: only now is the earlier file given up, and the
// signals wait until the copy is whole.
void OutputFile::CopyOver() {
  errno = 0;
  if (std::fflush(stream_) != 0 || std::fseek(stream_, 0, SEEK_SET) != 0) {
    const int error = ErrorOr(EIO);
    Discard();
    throw IoError(error, path_, "write");
  }
  const SignalsHeld held;
  const int out = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  int error = out < 0 ? errno : 0;
  char buffer[64 * 1024];
  while (error == 0) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, stream_);
    if (got == 0) {
      if (std::ferror(stream_)) error = ErrorOr(EIO);
      break;
    }
    for (size_t done = 0; done < got && error == 0;) {
      const ssize_t put = ::write(out, buffer + done, got - done);
      if (put < 0 && errno != EINTR) error = errno;
      if (put > 0) done += static_cast<size_t>(put);
    }
  }
  if (error == 0 && ::fsync(out) != 0 && errno != EINVAL) error = errno;
  if (out >= 0 && ::close(out) != 0 && error == 0) error = errno;
  Discard();
  if (error != 0) throw IoError(error, path_, "write");
}

void OutputFile::Discard() {
  pending_ = false;
  used_ = 0;
  if (way_ == Way::kInPlace || way_ == Way::kCopyOver) {
    // In place nothing can be taken back; the unnamed copy goes with its stream.
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
    return;
  }
  if (temporary_.empty()) return;
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  const SignalsHeld held;
  ::unlink(temporary_.c_str());
  ReleaseFile(guard_);
  guard_ = -1;
  temporary_.clear();
}

}  // namespace glymora
