// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <vector>

namespace glymora {

// Puts on the disk everything written to the file systems that hold the
// given files' folders, one call per file system: the files and their names
// survive a crash from then on. Gives the folders that could not be synced.
std::vector<std::string> SyncFileSystemsOf(const std::vector<std::string>& files);

}  // namespace glymora
