// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <vector>

#include "driver/document_run.h"

namespace glymora {

// A document found for the command line, with the folder under the named
// one that holds it ("" for a document named itself or found at the top).
struct FoundDocument {
  std::string Path;
  std::string Subfolder;  // "sub/deeper/", mirrored under --output-dir
};

// A name that stands for a ChiWriter document: ending in .chi, of any case.
bool IsChiName(const std::string& name);

// The documents the names stand for, folders searched through all their
// subfolders (links to folders are not followed): .chi files of any case, in
// byte order folder by folder. A folder that cannot be read is warned about.
std::vector<FoundDocument> FindDocumentsBelow(const std::vector<std::string>& names);

// Whether the run's output is newer than its document and the configuration
// it reads, so that converting it again would give the same.
bool OutputIsUpToDate(const DocumentRun& run);

}  // namespace glymora
