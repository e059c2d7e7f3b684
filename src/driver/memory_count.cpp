// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Counts the bytes held through new and delete, for the closing memory report.
#include "driver/memory_count.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

int64_t allocated = 0;

// Every block carries its size in front, so that delete can count it back.
constexpr size_t kHeader = alignof(std::max_align_t);

void* CountedAllocate(size_t size) {
  void* raw = std::malloc(size + kHeader);
  if (raw == nullptr) throw std::bad_alloc();
  *static_cast<size_t*>(raw) = size;
  allocated += static_cast<int64_t>(size);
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
