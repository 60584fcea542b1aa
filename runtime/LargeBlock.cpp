#include "runtime/LargeBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace runtime {

namespace {

uintptr_t PageBytes() noexcept {
  static const uintptr_t bytes = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  return bytes;
}

// The transparent huge page size, 0 when the system has none.
uintptr_t HugePageBytes() noexcept {
  static const uintptr_t bytes = [] {
    unsigned long long n = 0;
    if (FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size", "r")) {
      if (std::fscanf(f, "%llu", &n) != 1) n = 0;
      std::fclose(f);
    }
    // Only a power of two can align a range.
    return (n & (n - 1)) == 0 ? static_cast<uintptr_t>(n) : uintptr_t{0};
  }();
  return bytes;
}

uintptr_t RoundUp(uintptr_t n, uintptr_t to) noexcept { return (n + to - 1) & ~(to - 1); }

// The whole huge pages inside [from, to) take one fault each, not 512.
void AskHugePages(uintptr_t from, uintptr_t to) noexcept {
#ifdef MADV_HUGEPAGE
  if (const uintptr_t huge = HugePageBytes()) {
    const uintptr_t first = RoundUp(from, huge);
    const uintptr_t end = to & ~(huge - 1);
    if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
  }
#else
  (void)from;
  (void)to;
#endif
}

void Populate(uintptr_t from, uintptr_t to) noexcept {
#ifdef MADV_POPULATE_WRITE
  if (to > from) (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)from;
  (void)to;
#endif
}

}  // namespace

void PreTouch(void* block, size_t bytes) noexcept {
  if (!block || bytes < kPreTouchBytes) return;
  const uintptr_t page = PageBytes();
  const auto start = reinterpret_cast<uintptr_t>(block);
  // Only pages wholly inside the block: its neighbours belong to the heap.
  const uintptr_t first = RoundUp(start, page);
  const uintptr_t end = (start + bytes) & ~(page - 1);
  if (end <= first) return;
  AskHugePages(first, end);
  Populate(first, end);
}

void* AllocateBlock(size_t bytes) {
  if (bytes < kMappedBlockBytes) return ::operator new(bytes);
  const uintptr_t page = PageBytes();
  const uintptr_t huge = HugePageBytes();
  if (bytes > SIZE_MAX - 2 * (huge > page ? huge : page)) throw std::bad_alloc();
  const uintptr_t length = RoundUp(bytes, page);
  const uintptr_t align = huge > page && length >= huge ? huge : page;
  // Mapped with room to start on a huge page; the slack is given back.
  const size_t mapped = static_cast<size_t>(length + align - page);
  void* at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) throw std::bad_alloc();
  const auto raw = reinterpret_cast<uintptr_t>(at);
  const uintptr_t start = RoundUp(raw, align);
  if (start > raw) munmap(at, static_cast<size_t>(start - raw));
  const uintptr_t tail = raw + mapped - (start + length);
  if (tail) munmap(reinterpret_cast<void*>(start + length), static_cast<size_t>(tail));
  // The part past the last whole huge page stays in small pages: a huge one
  // there would hold memory nothing uses.
  AskHugePages(start, start + length);
  Populate(start, start + length);
  return reinterpret_cast<void*>(start);
}

void ReleaseBlock(void* block, size_t bytes) noexcept {
  if (!block) return;
  if (bytes < kMappedBlockBytes) {
    ::operator delete(block);
    return;
  }
  munmap(block, static_cast<size_t>(RoundUp(bytes, PageBytes())));
}

}  // namespace runtime
