// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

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

}  // namespace

OutputFile::OutputFile(std::FILE* stream, std::string path, bool pending)
    : stream_(stream), path_(std::move(path)), pending_(pending) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : stream_(other.stream_),
      path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      guard_(other.guard_),
      pending_(other.pending_),
      utf8_(other.utf8_) {
  other.stream_ = nullptr;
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
  const size_t slash = final.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : final.substr(0, slash + 1);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) throw IoError(errno, path, "create");
  return OutputFile(nullptr, final, true);
}

// The temporary is made with the first byte, so that a run that fails
// before it writes anything (a configuration that cannot be read) makes
// no file at all.
void OutputFile::Open() {
  pending_ = false;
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
    if (exists) ::fchmod(fd, old.st_mode & 07777);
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
  return OutputFile(stream, std::move(name), false);
}

void OutputFile::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (pending_) Open();
  std::string utf8;
  if (utf8_) bytes = utf8 = Cp866ToUtf8(bytes);
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
    throw IoError(ErrorOr(EIO), path_, "write");
  }
}

void OutputFile::Flush() {
  if (pending_) Open();
  errno = 0;
  if (std::fflush(stream_) != 0) throw IoError(ErrorOr(EIO), path_, "write");
}

void OutputFile::Commit() {
  if (pending_) Open();
  if (temporary_.empty()) {
    if (stream_ != nullptr) Flush();
    return;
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

void OutputFile::Discard() {
  pending_ = false;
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
