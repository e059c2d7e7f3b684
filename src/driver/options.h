// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/configuration.h"

namespace glymora {

// Exit code of a command line that the program cannot follow.
inline constexpr int kUsageExit = 64;
// Exit code of a run that gave a warning under --strict.
inline constexpr int kStrictExit = 3;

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
  int Jobs = 0;  // 0: one per core
};

// Whether the command line holds an option; without one it keeps the old
// form "DOCUMENT [CONFIGURATION]", extra parameters ignored.
bool HasOptions(int argc, char** argv);

Options ParseOptions(int argc, char** argv);

// The help of --help, and the line that points to it after a misuse.
const char* HelpText();
inline constexpr const char* kHelpHint = "Try 'glymora --help' for more information.";
std::string VersionText();

}  // namespace glymora
