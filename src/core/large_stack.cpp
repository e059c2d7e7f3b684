// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/large_stack.h"

#include <pthread.h>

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

// Bytes of stack below the calling frame; 0 when that cannot be told.
size_t StackLeft() {
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  const uintptr_t bottom = StackBottom();
  return bottom != 0 && here > bottom ? here - bottom : 0;
}

}  // namespace

void RunWithStack(size_t bytes, const std::function<void()>& work) {
  // A thread costs more than a conversion of ordinary size, and the window's
  // events are best kept on the thread that opened it.
  if (StackLeft() >= bytes) {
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
