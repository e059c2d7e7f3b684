// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/large_stack.h"

#include <pthread.h>

#include <exception>
#include <new>

namespace glymora {

namespace {

struct Job {
  const std::function<void()>& Work;
  std::exception_ptr Error;
};

void* RunJob(void* arg) {
  Job& job = *static_cast<Job*>(arg);
  try {
    job.Work();
  } catch (...) {
    job.Error = std::current_exception();
  }
  return nullptr;
}

}  // namespace

void RunWithStack(size_t bytes, const std::function<void()>& work) {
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
