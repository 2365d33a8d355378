// Counts the heap allocations of a benchmark binary: every operator new goes
// through here. Include it from exactly one source of a benchmark.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

// The counting allocator hands out malloc's blocks; the optimiser cannot see
// that its delete is the matching free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

inline std::atomic<long> g_allocs{0};

// All out of line, so that the optimiser never sees malloc and free behind
// new and delete and calls them mismatched.
[[gnu::noinline]] void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
