#include "runtime/LargeBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace runtime {

void PreTouch(void* block, size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
  if (!block || bytes < kPreTouchBytes) return;
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(block);
  // Only pages wholly inside the block: its neighbours belong to the heap.
  const uintptr_t first = (start + page - 1) & ~(page - 1);
  const uintptr_t end = (start + bytes) & ~(page - 1);
  if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)bytes;
#endif
}

}  // namespace runtime
