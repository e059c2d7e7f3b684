// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <vector>

#include "driver/document_run.h"

namespace glymora {

// The documents the names stand for: a folder stands for its .chi files
// (any case), in byte order; any other name for itself.
std::vector<std::string> ExpandDocuments(const std::vector<std::string>& names);

struct BatchSettings {
  int Jobs = 1;           // documents converted at once
  bool Progress = false;  // a progress line on the terminal
  bool Strict = false;    // a document with warnings counts as failed
  std::string Report;     // the report's file; empty for none
};

// Converts every document on its own, up to Jobs at once, in processes apart
// from the batch's: a failure, a crash or the memory of one leaves the others
// untouched (a process goes on to the next document only when nothing of the
// last can reach it). Each document's messages come together when it ends; a summary
// follows. Gives the worst exit code: a failure's (the highest), else 3 for
// warnings under Strict, else 0. The summary names the documents with
// warnings; a report that cannot be written is a failure of its own.
int RunBatch(const std::vector<DocumentRun>& runs, const BatchSettings& settings);

}  // namespace glymora
