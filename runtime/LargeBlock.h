#pragma once
// Fresh memory a caller is about to fill at once (a table load's block of
// records) faults in a page at a time: a mapped block asks the system for the
// whole run in one call, and a reload takes the blocks the old tables left.
#include <cstddef>
#include <memory>
#include <new>

namespace runtime {

// Blocks from this size on are mapped on their own.
inline constexpr size_t kMappedBlockBytes = size_t{16} << 10;

// A block of `bytes` that is about to be filled whole (aligned for any
// object new gives). From kMappedBlockBytes on it is mapped on its own,
// resident at once, and kept apart from the heap when released, so a reload's
// new tables take exactly the memory the old ones left. Throws std::bad_alloc
// when there is no memory.
void* AllocateBlock(size_t bytes);
// Gives back a block of AllocateBlock, with the same size. A mapped one is
// kept (up to a bound) for the next block of its length until TrimBlocks.
void ReleaseBlock(void* block, size_t bytes) noexcept;
// Gives the kept blocks back to the system: at the end of a load, what it
// did not take again.
void TrimBlocks() noexcept;
// The bytes of the blocks kept now.
size_t CachedBlockBytes() noexcept;

// While a load fills fresh blocks one after the other, helper threads (on
// cores beside the load's, none with one core) make the pages just ahead of
// them resident, so the system's work of handing out zeroed pages runs beside
// the load instead of in its faults. While one lives,
// a mapped block the kept ones cannot serve is cut from its run of address
// space (each such block is given back on its own as before); what no block
// took goes back when it ends. One at a time: a second one made meanwhile
// stays idle.
class BlockReserve {
 public:
  // Room for about `bytes` of blocks; none (and no thread) when the system
  // gives no room or no second core.
  explicit BlockReserve(size_t bytes) noexcept;
  ~BlockReserve();
  BlockReserve(const BlockReserve&) = delete;
  BlockReserve& operator=(const BlockReserve&) = delete;

  // Whether blocks are being cut from this one.
  bool Active() const noexcept { return state_ != nullptr; }
  // The bytes blocks have taken from it so far.
  size_t CutBytes() const noexcept;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The blocks as a standard allocator, for the large arrays of a table load.
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
  T* allocate(size_t n) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateBlock(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { ReleaseBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace runtime
