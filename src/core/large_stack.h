// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <cstddef>
#include <functional>

namespace glymora {

// Runs work on a thread of its own whose stack holds the given bytes and
// waits for it, for recursion deeper than the caller's stack may allow. What
// work throws is thrown again here; a stack that cannot be had throws
// std::bad_alloc.
void RunWithStack(size_t bytes, const std::function<void()>& work);

}  // namespace glymora
