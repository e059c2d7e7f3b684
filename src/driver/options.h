// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/configuration.h"

namespace glymora {

// What the options ask for; what is not given keeps the configuration's word.
struct Options {
  enum class Action { kConvert, kHelp, kVersion, kMisuse };
  Action What = Action::kConvert;
  std::string Misuse;  // the one line that says what was wrong

  std::vector<std::string> Documents;
  std::string Config;     // -c: read this one and search for none
  std::string Output;     // -o: the output of the one document
  std::string OutputDir;  // -d: the outputs of every document
  std::optional<TableAnswer> Tables;
  std::optional<bool> Utf8;  // --encoding
  bool NoWindow = false;
  bool Quiet = false;
  bool Verbose = false;  // name the configuration each document used
  bool Strict = false;
  bool Recursive = false;  // -r: folders with their subfolders
  bool Update = false;     // -u: skip documents whose output is up to date
  int Jobs = 0;            // 0: one per CPU the process may use
  std::string Report;      // --report: the page (or JSON) of what each document gave
};

// Whether the command line holds an option; without one it keeps the old
// form "DOCUMENT [CONFIGURATION]", extra parameters ignored.
bool HasOptions(int argc, char** argv);

Options ParseOptions(int argc, char** argv);

// The options the parser knows: the help, the README and the manual page
// must name each of them.
struct KnownOption {
  std::string Long;   // without the "--"
  char Short = '\0';  // none: '\0'
};
std::vector<KnownOption> KnownOptions();

// The help of --help, and the line that points to it after a misuse.
const char* HelpText();
inline constexpr const char* kHelpHint = "Try 'glymora --help' for more information.";
std::string VersionText();

}  // namespace glymora
