// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/archive.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "core/dos_path.h"
#include "core/warning.h"

namespace glymora {

namespace fs = std::filesystem;

bool IsChiName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return ext == ".chi";
}

namespace {

// The time of the last change, to the nanosecond; false when there is none.
bool ChangedAt(const std::string& path, timespec& when) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  when = info.st_mtim;
  return true;
}

bool Later(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

namespace {

// The documents of the folder and its subfolders; a folder that cannot be
// read is said, and the search goes on without it.
void Search(const std::string& folder, const std::string& subfolder,
            std::vector<FoundDocument>& found) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) {
    Warn(folder + ": warning: cannot read the folder: " + error.message());
    return;
  }
  std::vector<std::pair<std::string, bool>> names;  // and whether it is a folder
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    std::error_code kind;
    // A link to a folder is not followed: it could lead back up.
    const bool isFolder = entries->is_directory(kind) && !entries->is_symlink(kind);
    names.emplace_back(entries->path().filename().string(), isFolder);
  }
  if (error) Warn(folder + ": warning: cannot read the folder: " + error.message());
  std::sort(names.begin(), names.end());
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  for (const auto& [name, isFolder] : names) {
    if (isFolder) {
      Search(prefix + name, subfolder + name + "/", found);
    } else if (IsChiName(name)) {
      found.push_back({prefix + name, subfolder});
    }
  }
}

}  // namespace

std::vector<FoundDocument> FindDocumentsBelow(const std::vector<std::string>& names) {
  std::vector<FoundDocument> documents;
  for (const std::string& name : names) {
    const std::string top = ResolveDosPath(name);
    std::error_code error;
    if (!fs::is_directory(top, error)) {
      documents.push_back({name, ""});
      continue;
    }
    const size_t before = documents.size();
    Search(top, "", documents);
    if (documents.size() == before) {
      Warn(name + ": warning: no ChiWriter documents (.chi) in this folder or below it");
    }
  }
  return documents;
}

bool OutputIsUpToDate(const DocumentRun& run) {
  timespec output{}, document{}, config{};
  if (!ChangedAt(OutputOf(run), output)) return false;
  if (!ChangedAt(ResolveDosPath(run.Document), document) || !Later(output, document)) return false;
  const std::string configuration =
      run.SearchConfig ? FindConfiguration(run.Document) : ResolveDosPath(run.Config);
  return configuration.empty() || !ChangedAt(configuration, config) || Later(output, config);
}

}  // namespace glymora
