// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Counts the bytes held through new and delete, for the closing memory report.
#include "driver/memory_count.h"

#include <pthread.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "core/foreign_memory.h"

namespace {

int64_t allocated = 0;

// Every block carries in front the size it counted, so that delete can count
// it back: 0 for memory that is not the program's own.
constexpr size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(size_t));

// The program's objects live on the main thread and the threads it starts
// itself; the threads that libraries start (a graphics driver's workers)
// allocate for those libraries only.
const pthread_t mainThread = pthread_self();

void* CountedAllocate(size_t size) {
  void* raw = std::malloc(size + kHeader);
  if (raw == nullptr) throw std::bad_alloc();
  const bool own = glymora::ForeignMemoryDepth == 0 &&
                   (glymora::ProgramThread || pthread_equal(pthread_self(), mainThread));
  *static_cast<size_t*>(raw) = own ? size : 0;
  if (own) allocated += static_cast<int64_t>(size);
  return static_cast<char*>(raw) + kHeader;
}

void CountedRelease(void* p) noexcept {
  if (p == nullptr) return;
  void* raw = static_cast<char*>(p) - kHeader;
  allocated -= static_cast<int64_t>(*static_cast<size_t*>(raw));
  std::free(raw);
}

}  // namespace

int64_t glymora::AllocatedBytes() { return allocated; }

void* operator new(size_t size) { return CountedAllocate(size); }
void* operator new[](size_t size) { return CountedAllocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept { CountedRelease(p); }
void operator delete[](void* p) noexcept { CountedRelease(p); }
void operator delete(void* p, size_t) noexcept { CountedRelease(p); }
void operator delete[](void* p, size_t) noexcept { CountedRelease(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedRelease(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedRelease(p); }
