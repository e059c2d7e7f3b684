// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace glymora {

namespace {

// Finds files by DOS-style names and splits paths into directory and file name. ResolveDosPath
// tries the whole path first, then walks it from left to right, and MatchComponent looks up each
// component in the directory resolved so far. Existence is tested with lstat, so a symbolic link
// counts even when its target is gone.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// The entry of directory dir (empty: the current one) that names component,
// or component itself when nothing matches.
std::string MatchComponent(const std::string& dir, const std::string& component) {
  if (component.empty() || component == "." || component == "..") return component;
  if (Exists(dir + component)) return component;
  DIR* handle = ::opendir(dir.empty() ? "." : dir.c_str());
  if (handle == nullptr) return component;
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(handle)) {
    if (SameIgnoringAsciiCase(entry->d_name, component)) matches.emplace_back(entry->d_name);
  }
  ::closedir(handle);
  if (matches.empty()) return component;
  // readdir promises no order, so taking the smallest name keeps the choice repeatable: README
  // wins over Readme.
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string ResolveDosPath(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || Exists(path)) return path;

  std::string resolved;
  size_t start = 0;
  if (path[0] == '/') {
    resolved = "/";
    start = 1;
  }
  // A trailing slash leaves start equal to the size for one last pass, whose empty component adds
  // nothing.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    resolved += MatchComponent(resolved, path.substr(start, slash - start));
    // The slash has to be in place before the next pass, because MatchComponent joins directory
    // and component without adding one.
    if (slash < path.size()) resolved += '/';
    start = slash + 1;
  }
  return resolved;
}

std::string_view DirectoryPart(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

// The directory part keeps its separator, so the two parts joined give the path again; both are
// views into the caller's text.
std::string_view FilePart(std::string_view path) { return path.substr(DirectoryPart(path).size()); }

}  // namespace glymora
