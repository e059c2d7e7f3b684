// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

// Writes files that are made anew: each is written whole before it has its
// name, and never through a file or link already there. Where the folder's
// file system allows it, the file has no name at all until it is written,
// and then gets its name in one step (one directory entry a file); where the
// name is taken already or the system refuses files without a name, it is
// written under a temporary name created exclusively, guarded until it is
// renamed to its own. One writer serves one folder: it remembers a refusal.
class NewFiles {
 public:
  // The bytes as folder + name (folder empty or ending in '/'); stem starts
  // the temporary's name, a number follows it. Gives false and why in reason.
  bool Write(const std::string& folder, const std::string& name, const std::string& stem,
             std::string_view bytes, std::string& reason);
  // From here on every file goes by a temporary name, as where the file
  // system has no unnamed files.
  void UseTemporaries() { unnamed_ = false; }
  // An unnamed file is named through its entry in /proc, as it must be by a
  // process that may not link a descriptor by itself (on older kernels, any
  // without CAP_DAC_READ_SEARCH); that is found out by itself too.
  void NameThroughProc() { viaProc_ = true; }

 private:
  bool WriteUnnamed(const std::string& folder, const std::string& path, std::string_view bytes);

  bool unnamed_ = true;
  bool viaProc_ = false;
};

// Writes all the bytes to the descriptor and closes it in any case; on
// failure gives false and why in reason.
bool WriteAndClose(int fd, std::string_view bytes, std::string& reason);

}  // namespace glymora
