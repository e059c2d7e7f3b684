// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/program_end.h"

namespace glymora {

namespace {

// A temporary of a name that nobody holds yet, made for this file alone: a
// file or a link already there under the name is never written through.
// Gives its descriptor, or -1 and why.
int CreateTemporary(const std::string& stem, std::string& temporary, int& guard,
                    std::string& reason) {
  const SignalsHeld held;
  for (int attempt = 0;; ++attempt) {
    temporary = stem + std::to_string(attempt);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST && attempt < 100) continue;
      reason = std::strerror(errno);
      temporary.clear();
      return -1;
    }
    guard = GuardFile(temporary);
    return fd;
  }
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      error = wrote < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

bool WriteThroughTemporary(const std::string& path, const std::string& stem, std::string_view bytes,
                           std::string& reason) {
  std::string temporary;
  int guard = -1;
  const int fd = CreateTemporary(stem, temporary, guard, reason);
  bool written = fd >= 0 && WriteAndClose(fd, bytes, reason);
  if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
    reason = std::strerror(errno);
    written = false;
  }
  if (!written && !temporary.empty()) ::unlink(temporary.c_str());
  ReleaseFile(guard);
  return written;
}

}  // namespace

bool WriteAndClose(int fd, std::string_view bytes, std::string& reason) {
  int writeError = 0;
  WriteAll(fd, bytes, writeError);
  const bool closed = ::close(fd) == 0;
  if (writeError != 0) {
    reason = std::strerror(writeError);
  } else if (!closed) {
    reason = std::strerror(errno);
  }
  return writeError == 0 && closed;
}

bool NewFiles::Write(const std::string& folder, const std::string& name, const std::string& stem,
                     std::string_view bytes, std::string& reason) {
  const std::string path = folder + name;
  if (unnamed_ && WriteUnnamed(folder, path, bytes)) return true;
  // Whatever kept the unnamed file from its name, the temporary's road says
  // why it cannot be written, if it cannot.
  return WriteThroughTemporary(path, stem, bytes, reason);
}

// The file has no name while it is written, so there is nothing to remove
// when the program ends early and no signal needs holding; linkat gives it
// its name only if nothing holds the name yet.
bool NewFiles::WriteUnnamed(const std::string& folder, const std::string& path,
                            std::string_view bytes) {
  const int fd =
      ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // The kernel or the file system has no unnamed files.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) unnamed_ = false;
    return false;
  }
  int error = 0;
  // Closing a second descriptor reports what a file system only finds when
  // the data is written back, before the file has a name.
  const int flushed = WriteAll(fd, bytes, error) ? ::dup(fd) : -1;
  if (flushed < 0 || ::close(flushed) != 0) {
    ::close(fd);
    return false;
  }
  // A process that may link a descriptor by itself does so in one step; any
  // other links the descriptor's entry in /proc.
  bool named = false;
  if (!viaProc_) {
    named = ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
    if (!named && errno == ENOENT) {
      viaProc_ = true;
    } else if (!named && errno != EEXIST) {
      unnamed_ = false;
    }
  }
  if (!named && viaProc_) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    named = ::linkat(AT_FDCWD, link, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    // Without /proc, or where it refuses, the temporaries' road remains.
    if (!named && errno != EEXIST) unnamed_ = false;
  }
  ::close(fd);
  return named;
}

}  // namespace glymora
