// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>

namespace glymora {

class Canvas;

// The PNG file of the screenful of the canvas from row top on, in its
// 16-colour palette.
std::string SnapshotPng(const Canvas& canvas, int top = 0);
// Writes the screenful of the canvas from row top on as a PNG picture of its
// 16-colour palette. On failure gives false and says why in reason.
bool WritePng(const Canvas& canvas, const std::string& path, std::string& reason, int top = 0);
// The same into a file the caller opened for writing, by its descriptor; it
// is closed in any case.
bool WritePng(const Canvas& canvas, int fd, std::string& reason, int top = 0);

}  // namespace glymora
