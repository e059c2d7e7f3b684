// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/large_stack.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <new>
#include <stdexcept>
#include <thread>

namespace glymora {
namespace {

TEST(RunWithStack, RunsHereWhenTheStackSufficesAndElsewhereWhenNot) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ranOn;
  RunWithStack(16 * 1024, [&] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, caller);
  // More than a main thread may grow to under a limit of the usual size:
  // the work gets a thread of its own. Without a limit the main thread's
  // stack may be that large, and the work may run here.
  RunWithStack(size_t{256} << 20, [&] {
    ranOn = std::this_thread::get_id();
    volatile char deep[64 << 20];  // a quarter of what was asked for, used
    deep[0] = 1;
    deep[sizeof(deep) - 1] = deep[0];
  });
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < (rlim_t{256} << 20)) {
    EXPECT_NE(ranOn, caller);
  }
}

// Touches about the given bytes of stack, 64 KB a call.
__attribute__((noinline)) void UseStack(size_t bytes) {
  volatile char piece[64 * 1024];
  piece[0] = 1;
  piece[sizeof(piece) - 1] = piece[0];
  if (bytes > sizeof(piece)) UseStack(bytes - sizeof(piece));
}

// Whether the work runs here or on a thread of its own, the stack it runs
// on holds what was asked for: also where the main thread's is judged by
// its limit alone.
TEST(RunWithStack, TheStackAskedForCanBeUsed) {
  for (const size_t megabytes : {1, 3, 5, 12}) {
    RunWithStack(megabytes << 20, [&] { UseStack((megabytes << 20) - 256 * 1024); });
  }
}

TEST(RunWithStack, WhatTheWorkThrowsComesBack) {
  EXPECT_THROW(RunWithStack(16, [] { throw std::runtime_error("here"); }), std::runtime_error);
  EXPECT_THROW(RunWithStack(size_t{256} << 20, [] { throw std::runtime_error("there"); }),
               std::runtime_error);
}

TEST(RunWithStack, AStackThatCannotBeHadIsOutOfMemory) {
  EXPECT_THROW(RunWithStack(size_t{1} << 62, [] {}), std::bad_alloc);
}

}  // namespace
}  // namespace glymora
