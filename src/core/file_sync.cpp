// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/file_sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

namespace glymora {

// Reduces the files to their distinct folders, opens each and calls syncfs through it once per
// device, collecting the folders where a step failed.
std::vector<std::string> SyncFileSystemsOf(const std::vector<std::string>& files) {
  std::set<std::string> folders;
  for (const std::string& file : files) {
    const size_t slash = file.rfind('/');
    // The slash is kept, so "/a" gives "/" and not an empty name.
    folders.insert(slash == std::string::npos ? "." : file.substr(0, slash + 1));
  }
  // Insertion succeeds only for a device not met before.
  std::set<dev_t> synced;
  std::vector<std::string> failed;
  for (const std::string& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
      failed.push_back(folder);
    } else if (synced.insert(info.st_dev).second && ::syncfs(fd) != 0) {
      failed.push_back(folder);
    }
    if (fd >= 0) ::close(fd);
  }
  return failed;
}

}  // namespace glymora
