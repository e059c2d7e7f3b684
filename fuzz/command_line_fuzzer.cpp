// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The command line and the configuration search: a choice byte sets the
// rights of a small tree of folders and configurations, the rest of the input
// is the arguments, separated by NUL bytes. The options are parsed, folders
// expanded, and each document's configuration searched for; a configuration
// found must be a plain file that may be trusted, and no message may carry a
// control character.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/escape.h"
#include "core/file_trust.h"
#include "driver/batch.h"
#include "driver/document_run.h"
#include "driver/options.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own, removed when the process ends, that the target stands in.
struct Tree {
  std::string Root;
  Tree() {
    Root = (fs::temp_directory_path() / "glymora-fuzz-XXXXXX").string();
    if (mkdtemp(Root.data()) == nullptr) std::abort();
    for (const char* dir : {"doc", "doc/sub", "xdg/glymora"})
      fs::create_directories(Root + "/" + dir);
    for (const char* file : {"Glymora.ini", "doc/Glymora.ini", "doc/paper.chi", "doc/B.CHI",
                             "doc/sub/x.chi", "xdg/glymora/Glymora.ini"}) {
      std::ofstream(Root + "/" + file) << "[Preamble]\n";
    }
    fs::create_symlink("Glymora.ini", Root + "/doc/link.chi");
    if (chdir(Root.c_str()) != 0) std::abort();
    setenv("XDG_CONFIG_HOME", (Root + "/xdg").c_str(), 1);
  }
  ~Tree() {
    fs::permissions(Root, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(Root);
  }
};

constexpr mode_t kFileModes[] = {0644, 0664, 0666, 0600};
constexpr mode_t kFolderModes[] = {0700, 0775, 0777, 01777};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glymora;
  static Tree tree;
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  chmod("Glymora.ini", kFileModes[choice & 3]);
  chmod("doc/Glymora.ini", kFileModes[(choice >> 2) & 3]);
  chmod("doc", kFolderModes[(choice >> 4) & 3]);
  chmod(".", kFolderModes[(choice >> 6) & 3]);

  std::vector<std::string> words{"glymora"};
  std::string word;
  for (size_t i = 1; i < size && words.size() < 64; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  const Options options = ParseOptions(argc, argv.data());
  if (options.What == Options::Action::kMisuse && options.Misuse.empty()) std::abort();
  if (options.What != Options::Action::kConvert) return 0;
  if (options.Documents.empty()) std::abort();
  for (const std::string& document : ExpandDocuments(options.Documents)) {
    std::vector<std::string> skipped;
    const std::string found = FindConfiguration(document, &skipped);
    struct stat info {};
    if (!found.empty() && (::stat(found.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
                           !WhyUntrusted(found).empty()))
      std::abort();
    for (const std::string& line : skipped) {
      for (const char c : EscapeControls(line)) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
      }
    }
    DocumentRun run;
    run.Document = document;
    run.Output = options.Output;
    if (OutputOf(run).empty()) std::abort();
  }
  return 0;
}
