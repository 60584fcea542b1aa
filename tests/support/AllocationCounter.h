#pragma once
// Heap allocations made by the program so far, counted by replaced global
// operator new / new[] (malloc and free underneath). Calling this from a
// program links the counting operators into it.
#include <cstdint>

namespace vorn::test {

uint64_t AllocationCount();
// Those made by the calling thread only: one thread's path while other
// threads of the process allocate beside it.
uint64_t ThreadAllocationCount();

// Leaves the calling thread's allocations out of the count from now on: the
// threads of an in-process test peer serve the program, they are not it.
void LeaveThreadUncounted();

}  // namespace vorn::test
