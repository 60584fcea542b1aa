#include "runtime/LargeBlock.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace runtime {

namespace {

uintptr_t PageBytes() noexcept {
  static const uintptr_t bytes = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  return bytes;
}

uintptr_t RoundUp(uintptr_t n, uintptr_t to) noexcept { return (n + to - 1) & ~(to - 1); }

// The cores this thread may run on.
size_t CpusToRunOn() noexcept {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<size_t>(std::max(CPU_COUNT(&set), 1));
}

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
  BlockReserve::State* reserve = nullptr;  // the one blocks are cut from now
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

struct BlockReserve::State {
  // Blocks cut and not yet resident, at most this many at a time (a block cut
  // beyond them is made resident by the caller, as without a reserve).
  static constexpr size_t kMaxRuns = 64;
  // A load fills the blocks it holds side by side (a table's records beside
  // its map), so the helpers take a step of each in turn, each step a share
  // of its block, and their fronts move on together ahead of the filling.
  static constexpr uintptr_t kMinStep = uintptr_t{64} << 10;
  static constexpr uintptr_t kShares = 16;
  // A step holds the process's map lock for reading; a call of the load's
  // that changes the map (the heap growing) waits for it, so steps stay short.
  static constexpr uintptr_t kMaxStep = uintptr_t{128} << 10;

  struct Run {
    uintptr_t from;
    uintptr_t to;
    uintptr_t step;
  };

  uintptr_t start = 0;
  uintptr_t end = 0;
  uintptr_t cut = 0;  // blocks were taken below this (under the cache's lock)
  std::mutex mutex;   // guards what follows
  std::condition_variable wake;
  std::vector<Run> runs;
  size_t next = 0;  // the run stepped next
  bool stop = false;
  std::vector<std::thread> helpers;

  void Help() noexcept {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      if (stop) return;
      if (runs.empty()) {
        // Woken by the next cut; the time-out only bounds a missed wake-up.
        wake.wait_for(lock, std::chrono::milliseconds(50), [&] { return stop || !runs.empty(); });
        continue;
      }
      if (next >= runs.size()) next = 0;
      Run& run = runs[next];
      const uintptr_t from = run.from;
      const uintptr_t to = std::min(run.to, from + run.step);
      run.from = to;
      if (to == run.to) {
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(next));
      } else {
        ++next;
      }
      lock.unlock();
      // A block given back meanwhile loses nothing: making pages resident
      // changes no byte (and an unmapped run only fails the call).
      Populate(from, to);
      lock.lock();
    }
  }

  // A run of `length` bytes cut from the reserve, or null when it has no
  // room left; called under the cache's lock. `populate` tells the caller to
  // make it resident itself: the helpers have as many blocks to do as they keep.
  void* Cut(size_t length, bool& populate) noexcept {
    if (length > end - cut) return nullptr;
    const uintptr_t from = cut;
    cut += length;
    {
      std::lock_guard<std::mutex> lock(mutex);
      populate = runs.size() >= kMaxRuns;
      if (!populate) {
        const uintptr_t page = PageBytes();
        runs.push_back(Run{from, from + length, std::clamp(RoundUp(length / kShares, page), kMinStep, kMaxStep)});
      }
    }
    wake.notify_all();
    return reinterpret_cast<void*>(from);
  }
};

// Two helpers keep up with a load where one alone falls behind on a busy
// machine; each has a core of its own beside the load's.
constexpr size_t kMaxHelpers = 2;

BlockReserve::BlockReserve(size_t bytes) noexcept {
  const uintptr_t page = PageBytes();
  // With one core a helper would only take turns with the load.
  const size_t helpers = std::min(kMaxHelpers, CpusToRunOn() - 1);
  if (bytes < kMappedBlockBytes || bytes > SIZE_MAX - page || helpers == 0) return;
  const auto length = static_cast<size_t>(RoundUp(bytes, page));
  BlockCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (cache.reserve) return;
  void* at = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return;
  try {
    auto state = std::make_unique<State>();
    state->start = reinterpret_cast<uintptr_t>(at);
    state->end = state->start + length;
    state->cut = state->start;
    state->runs.reserve(State::kMaxRuns);
    State* raw = state.get();
    state->helpers.reserve(helpers);
    try {
      while (state->helpers.size() < helpers) state->helpers.emplace_back([raw] { raw->Help(); });
    } catch (...) {  // as many helpers as the system gave
    }
    if (state->helpers.empty()) {
      munmap(at, length);
      return;
    }
    cache.reserve = raw;
    state_ = std::move(state);
  } catch (...) {  // no room to note it: no reserve
    munmap(at, length);
  }
}

BlockReserve::~BlockReserve() {
  if (!state_) return;
  {
    BlockCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.reserve = nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stop = true;
  }
  state_->wake.notify_all();
  for (std::thread& helper : state_->helpers) helper.join();  // each at most one step away
  if (state_->end > state_->cut) munmap(reinterpret_cast<void*>(state_->cut), state_->end - state_->cut);
}

size_t BlockReserve::CutBytes() const noexcept {
  if (!state_) return 0;
  BlockCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return static_cast<size_t>(state_->cut - state_->start);
}

void* AllocateBlock(size_t bytes) {
  if (bytes < kMappedBlockBytes) return ::operator new(bytes);
  const uintptr_t page = PageBytes();
  if (bytes > SIZE_MAX - page) throw std::bad_alloc();
  const auto length = static_cast<size_t>(RoundUp(bytes, page));
  if (void* cached = TakeCached(length)) return cached;
  {
    BlockCache& cache = Cache();
    std::unique_lock<std::mutex> lock(cache.mutex);
    bool populate = false;
    if (void* cut = cache.reserve ? cache.reserve->Cut(length, populate) : nullptr) {
      if (populate) {
        lock.unlock();
        const auto from = reinterpret_cast<uintptr_t>(cut);
        Populate(from, from + length);
      }
      return cut;
    }
  }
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
