// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>

namespace glymora {

// Why a file that nobody named may not be trusted to steer the run, empty
// when it may: it (or a link to it) belongs to someone other than the user
// and root, someone else may write it, or it lies in a folder where someone
// else may put or replace files (one without the sticky bit). Group rights
// count for a group other than the user's own.
std::string WhyUntrusted(const std::string& path);

}  // namespace glymora
