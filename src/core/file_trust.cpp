// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/file_trust.h"

#include <sys/stat.h>
#include <unistd.h>

namespace glymora {

namespace {

bool OwnedByUs(const struct stat& info) { return info.st_uid == ::geteuid() || info.st_uid == 0; }

// Write rights of someone else: every other user, or a group not the user's own.
bool OthersMayWrite(const struct stat& info) {
  return (info.st_mode & S_IWOTH) != 0 ||
         ((info.st_mode & S_IWGRP) != 0 && info.st_gid != ::getegid());
}

}  // namespace

std::string WhyUntrusted(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) return "";
  if (S_ISLNK(link.st_mode) && !OwnedByUs(link)) return "it is a link made by another user";
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return "";
  if (!OwnedByUs(file)) return "it belongs to another user";
  if (OthersMayWrite(file)) return "other users may write it";
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return "";
  // In a sticky folder only a file's owner may replace it.
  if (OthersMayWrite(dir) && (dir.st_mode & S_ISVTX) == 0) {
    return "other users may put files in its folder";
  }
  return "";
}

}  // namespace glymora
