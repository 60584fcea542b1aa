/*
 * Counts heap requests by replacing the global operator new and delete with forms built on malloc
 * and free. Each new form raises the calling thread's own tally and, unless that thread has opted
 * out, one atomic tally shared by the process. It does so before memory is asked for, so a request
 * that fails is counted too. The deletes touch neither tally.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replaced operators pair malloc with free; GCC's mismatch check cannot
// see that through inlined library code.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<uint64_t> g_allocations{0};
thread_local uint64_t t_allocations = 0;
thread_local bool t_uncounted = false;

void Count() {
  ++t_allocations;
  // Opting out affects the shared tally only. Relaxed order is enough, since no other data is
  // published through the number.
  if (!t_uncounted) g_allocations.fetch_add(1, std::memory_order_relaxed);
}

void* Allocate(std::size_t n) {
  Count();
  // malloc(0) may return null, which would read as a failure here, so a request for 0 bytes asks
  // for 1.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace vorn::test {

uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
uint64_t ThreadAllocationCount() { return t_allocations; }

void LeaveThreadUncounted() { t_uncounted = true; }

}  // namespace vorn::test

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  // Allocate reports failure by throwing, which would end the program inside a noexcept function,
  // so this form counts and calls malloc itself and lets null tell the caller.
  Count();
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
