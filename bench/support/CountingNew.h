#pragma once
// Counts heap allocations, to show what a frame allocates. Include it in exactly one file of a
// benchmark executable: it replaces the global operator new and delete of that program.

// The counting operator new below pairs with the operator delete below; GCC cannot see that
// through inlining and warns at every call site.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocations{0};

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
