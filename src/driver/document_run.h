// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "output/preamble_sink.h"

namespace glymora {

// A configuration read once for every document of a batch, and what reading
// it warned, which each document warns again as a run alone would.
struct SharedConfiguration {
  Configuration Config;
  HeldPreamble Preamble;
  std::vector<std::string> Warnings;
};

// Reads the bytes of the configuration file named fileName as a run reads them.
std::shared_ptr<const SharedConfiguration> ReadSharedConfiguration(const std::string& text,
                                                                   const std::string& fileName);

// One document's conversion as the command line asked for it.
struct DocumentRun {
  std::string Document;
  std::string Output;         // empty: beside the document
  std::string Config;         // the configuration file named; a missing one leaves the defaults
  bool SearchConfig = false;  // no name given: FindConfiguration chooses
  std::optional<TableAnswer> Tables;
  std::optional<bool> Utf8;
  bool Unattended = false;
  bool UpToDate = false;  // -u: the output is newer, the batch leaves it
  std::string Refused;    // set: the batch does not start it, and fails it with this reason
  bool Verbose = false;   // one line names the configuration used
  // The bytes of Config, when the batch read them once for all its documents
  // (a pipe can be read only once).
  std::shared_ptr<const std::string> ConfigText;
  // Those bytes read, when the batch did it once; a forked conversion copies
  // what it inherits instead of reading them again.
  std::shared_ptr<const SharedConfiguration> Shared;
};

// Converts the document. A failure is reported in one line on standard
// error; gives the exit code (exit_codes.h): done, refused, out of memory,
// or the system's error number of the file that failed.
int ConvertDocument(const DocumentRun& run);

// Where the document's output goes.
std::string OutputOf(const DocumentRun& run);

// The configuration file a document uses when none is named: Glymora.ini in
// the current folder, beside the document, in $XDG_CONFIG_HOME/glymora
// (~/.config/glymora), or in the share/glymora folder installed with the
// program. Empty when there is none. A file that another user may have put
// there is passed over, and a warning for it added to skipped.
std::string FindConfiguration(std::string_view document,
                              std::vector<std::string>* skipped = nullptr);

// Whether a file begins with the header of a ChiWriter document.
bool LooksLikeDocument(const std::string& path);

// A relative FontDir that the current folder does not hold is taken from the
// configuration file's folder, so that a configuration finds the fonts
// beside it wherever the program runs.
void PlaceFontDir(Settings& settings, std::string_view configPath);

}  // namespace glymora
