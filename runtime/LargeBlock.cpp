#include "runtime/LargeBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace runtime {

namespace {

uintptr_t PageBytes() noexcept {
  static const uintptr_t bytes = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  return bytes;
}

uintptr_t RoundUp(uintptr_t n, uintptr_t to) noexcept { return (n + to - 1) & ~(to - 1); }

// Huge pages are not asked for: where they are given on request, a fault may
// wait for the system to compact memory, which on a busy machine took longer
// than the small pages it saves.
void Populate(uintptr_t from, uintptr_t to) noexcept {
#ifdef MADV_POPULATE_WRITE
  if (to > from) (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)from;
  (void)to;
#endif
}

// Blocks given back wait here, resident, for a block of the same length: a
// reload takes the memory its tables left instead of faulting in more. What
// a load did not take goes back to the system when it ends (TrimBlocks).
constexpr size_t kCachedBlockLimit = size_t{512} << 20;

struct BlockCache {
  std::mutex mutex;
  std::vector<std::pair<size_t, void*>> blocks;  // length, start
  size_t bytes = 0;
};

BlockCache& Cache() {
  static BlockCache* cache = new BlockCache();  // never destroyed: blocks may be given back at exit
  return *cache;
}

void* TakeCached(size_t length) noexcept {
  BlockCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  for (size_t i = cache.blocks.size(); i-- > 0;) {
    if (cache.blocks[i].first != length) continue;
    void* block = cache.blocks[i].second;
    cache.blocks[i] = cache.blocks.back();
    cache.blocks.pop_back();
    cache.bytes -= length;
    return block;
  }
  return nullptr;
}

}  // namespace

void* AllocateBlock(size_t bytes) {
  if (bytes < kMappedBlockBytes) return ::operator new(bytes);
  const uintptr_t page = PageBytes();
  if (bytes > SIZE_MAX - page) throw std::bad_alloc();
  const auto length = static_cast<size_t>(RoundUp(bytes, page));
  if (void* cached = TakeCached(length)) return cached;
  void* at = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(at);
  Populate(start, start + length);
  return at;
}

void ReleaseBlock(void* block, size_t bytes) noexcept {
  if (!block) return;
  if (bytes < kMappedBlockBytes) {
    ::operator delete(block);
    return;
  }
  const auto length = static_cast<size_t>(RoundUp(bytes, PageBytes()));
  BlockCache& cache = Cache();
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.bytes + length <= kCachedBlockLimit) {
      try {
        cache.blocks.emplace_back(length, block);
        cache.bytes += length;
        return;
      } catch (...) {  // no room to note it: given back at once
      }
    }
  }
  munmap(block, length);
}

void TrimBlocks() noexcept {
  BlockCache& cache = Cache();
  std::vector<std::pair<size_t, void*>> blocks;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    blocks.swap(cache.blocks);
    cache.bytes = 0;
  }
  for (const auto& [length, block] : blocks) munmap(block, length);
}

size_t CachedBlockBytes() noexcept {
  BlockCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return cache.bytes;
}

}  // namespace runtime
