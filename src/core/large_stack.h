// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <cstddef>
#include <functional>

namespace glymora {

// Runs work with at least the given bytes of stack: right here when the
// calling thread has that much left, otherwise on a thread of its own, which
// it waits for. What work throws is thrown again here; a stack that cannot
// be had throws std::bad_alloc.
void RunWithStack(size_t bytes, const std::function<void()>& work);

}  // namespace glymora
