// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/large_stack.h"

#include <pthread.h>
#include <sys/resource.h>

#include <cstdint>
#include <exception>
#include <new>

#include "core/foreign_memory.h"

namespace glymora {

namespace {

struct Job {
  const std::function<void()>& Work;
  std::exception_ptr Error;
};

void* RunJob(void* arg) {
  ProgramThread = true;
  Job& job = *static_cast<Job*>(arg);
  try {
    job.Work();
  } catch (...) {
    job.Error = std::current_exception();
  }
  return nullptr;
}

// The lowest address of the calling thread's stack, found once per thread:
// for the main thread the system reads it from the process's memory map.
uintptr_t StackBottom() {
  thread_local uintptr_t bottom = [] {
    pthread_attr_t attributes;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return uintptr_t{0};
    pthread_attr_getstack(&attributes, &low, &size);
    pthread_attr_destroy(&attributes);
    return reinterpret_cast<uintptr_t>(low);
  }();
  return bottom;
}

// The size its stack may grow to, or RLIM_INFINITY when that cannot be told.
rlim_t StackLimit() {
  rlimit limit{};
  return ::getrlimit(RLIMIT_STACK, &limit) == 0 ? limit.rlim_cur : RLIM_INFINITY;
}

// The main thread, a frame near the top of its stack and the stack's limit,
// taken while the program's statics are made, before main.
struct StackStart {
  pthread_t Thread = pthread_self();
  uintptr_t Frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  rlim_t Limit = StackLimit();
};
const StackStart kMainStack;

// Bytes the main thread's stack can surely still grow below here, told
// without reading the memory map, or 0. It grows up to its limit, of which
// the arguments and environment above the first frame take at most a
// quarter (the most the system lets them have).
size_t MainStackSurelyLeft(uintptr_t here) {
  if (kMainStack.Limit == RLIM_INFINITY || here > kMainStack.Frame ||
      !pthread_equal(pthread_self(), kMainStack.Thread)) {
    return 0;
  }
  constexpr size_t kMargin = 256 * 1024;  // what runs before the statics are made
  const size_t usable = static_cast<size_t>(kMainStack.Limit) / 4 * 3;
  const size_t used = kMainStack.Frame - here + kMargin;
  return usable > used ? usable - used : 0;
}

// Bytes of stack below the calling frame; 0 when that cannot be told. The
// exact figure of the main thread costs a read of the memory map, about
// 0.1 ms a process: it is asked for only when the bound falls short.
size_t StackLeft(size_t wanted) {
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (const size_t left = MainStackSurelyLeft(here); left >= wanted) return left;
  const uintptr_t bottom = StackBottom();
  return bottom != 0 && here > bottom ? here - bottom : 0;
}

}  // namespace

void RunWithStack(size_t bytes, const std::function<void()>& work) {
  // A thread costs more than a conversion of ordinary size, and the window's
  // events are best kept on the thread that opened it.
  if (StackLeft(bytes) >= bytes) {
    work();
    return;
  }
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) throw std::bad_alloc();
  const bool sized = pthread_attr_setstacksize(&attributes, bytes) == 0;
  Job job{work, nullptr};
  pthread_t thread{};
  const bool started = sized && pthread_create(&thread, &attributes, RunJob, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) throw std::bad_alloc();
  pthread_join(thread, nullptr);
  if (job.Error) std::rethrow_exception(job.Error);
}

}  // namespace glymora
