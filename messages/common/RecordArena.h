#pragma once

// Where the records of one unpacked message live: bump allocation in blocks,
// so a message of hundreds of nested records costs a few heap blocks instead
// of one allocation per record. Each record keeps its own control block (in
// the blocks), whose allocator copy points at the blocks, except records of
// plain values, which share one (LeafRecords); the blocks count their live
// records, so a child record kept after its message is released stays
// valid, at the price of holding the message's blocks until the last of its
// records goes. The elements of the lists the unpack fills live there too,
// each list's storage counted as one record.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
#define VORN_RECORD_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_RECORD_ARENA_ASAN 1
#endif
#endif

namespace VORN::NetPacket {

// The blocks of one message and the count of its live records.
struct RecordBlocks;
class LeafRecords;
struct RecordArenaBlock {
  RecordArenaBlock* next;
  size_t bytes;
};

// Fills the blocks while one message is unpacked (one thread); the records it
// hands out outlive it.
class RecordArena {
 public:
  // One message's records hold at most this (plus the block that crosses
  // it) in blocks; past it the records come from the heap one by one.
  static constexpr size_t kCapBytes = size_t{1} << 20;
  static constexpr size_t kFirstBlockBytes = 4096;
  static constexpr size_t kMaxBlockBytes = 64 * 1024;

  RecordArena() = default;
  ~RecordArena();
  RecordArena(const RecordArena&) = delete;
  RecordArena& operator=(const RecordArena&) = delete;

  bool Full() const { return blockBytes_ >= kCapBytes; }
  // Bytes taken from the heap in blocks so far.
  size_t BlockBytes() const { return blockBytes_; }
  // The blocks, made on first use.
  RecordBlocks* Blocks() { return blocks_ != nullptr ? blocks_ : MakeBlocks(); }
  // Bytes that belong to the record holding `owner` and live as long as it:
  // not counted apart, so they cost no release. Null when `owner` is not in
  // the blocks or the cap is reached; the caller then keeps its own copy.
  void* AllocateFor(const void* owner, size_t bytes);
  // Bytes of a record of the message's leaf records (see MakeLeafRecord):
  // the group's own count keeps the blocks. The cap must not be reached.
  void* AllocateLeaf(size_t bytes, size_t align) {
    void* p = Allocate(bytes, align);
    --handedOut_;
    return p;
  }
  // The message's leaf records, made on first use; the cap must not be
  // reached.
  const std::shared_ptr<LeafRecords>& Leaves() { return leaves_ != nullptr ? leaves_ : MakeLeaves(); }
  // Bytes for one record; counts it as live. `align` is a power of two no
  // larger than alignof(std::max_align_t).
  void* Allocate(size_t bytes, size_t align) {
#ifndef VORN_RECORD_ARENA_ASAN
    // Every allocation starts aligned, so one that fits the block's rest
    // needs no more than a bump (bytes 0 goes the long way).
    if (bytes - 1 < static_cast<size_t>(end_ - next_) && align <= kAlign) {
      void* p = next_;
      next_ += (bytes + kAlign - 1) & ~(kAlign - 1);
      ++handedOut_;
      return p;
    }
#endif
    return AllocateSlow(bytes, align);
  }

 private:
  static constexpr size_t kAlign = alignof(std::max_align_t);

  RecordBlocks* MakeBlocks();
  const std::shared_ptr<LeafRecords>& MakeLeaves();
  void* AllocateSlow(size_t bytes, size_t align);
  RecordArenaBlock* AddBlock(size_t atLeast);

  RecordBlocks* blocks_ = nullptr;
  std::shared_ptr<LeafRecords> leaves_;
  unsigned char* next_ = nullptr;
  unsigned char* end_ = nullptr;
  size_t blockBytes_ = 0;
  size_t nextBlockBytes_ = kFirstBlockBytes;
  uint64_t handedOut_ = 0;
};

// While a record of the blocks is destroyed, the records and lists it lets go
// are counted on the thread and taken off the blocks' count in one step when
// the outermost such destruction ends: a message of hundreds of records then
// costs a few atomic operations to release instead of one per record. The
// count only ever runs late, so another thread never frees blocks early.
struct RecordReleases {
  RecordBlocks* blocks = nullptr;
  uint64_t pending = 0;
  uint32_t depth = 0;
};
// Constant-initialised: read without a thread-local wrapper call.
constinit inline thread_local RecordReleases tRecordReleases{};
void FlushRecordReleases() noexcept;
void ReleaseRecordBytesSlow(RecordBlocks* blocks, void* p, size_t bytes) noexcept;

// One record's bytes are back: the blocks go with the last one. Inline for
// the common case, a release within a destruction of the same message's
// records (a message's release takes one per record and list).
inline void ReleaseRecordBytes(RecordBlocks* blocks, void* p, size_t bytes) noexcept {
#ifndef VORN_RECORD_ARENA_ASAN
  RecordReleases& r = tRecordReleases;
  if (r.depth != 0 && r.blocks == blocks) {
    ++r.pending;
    return;
  }
#endif
  ReleaseRecordBytesSlow(blocks, p, bytes);
}

// In front of a list's elements: their blocks (null for the heap), so that
// whoever holds the list frees them without knowing the message, and their
// size, so that storage made ahead is handed out for that size only.
struct ListHead {
  RecordBlocks* blocks;
  size_t bytes;
};
static_assert(sizeof(ListHead) % alignof(std::max_align_t) == 0);

// The largest element count a list's storage takes for elements of `size`.
constexpr size_t MaxListElements(size_t size) noexcept { return (SIZE_MAX / 4 - sizeof(ListHead)) / size; }

// A list's elements made ahead by the unpack in the message's blocks; the
// arena must not be full.
inline void* PrepareListBytes(RecordArena& arena, size_t bytes) {
  RecordBlocks* blocks = arena.Blocks();
  auto* head = static_cast<ListHead*>(arena.Allocate(sizeof(ListHead) + bytes, alignof(std::max_align_t)));
  head->blocks = blocks;
  head->bytes = bytes;
  return head + 1;
}
inline size_t PreparedListBytes(void* p) noexcept { return (static_cast<ListHead*>(p) - 1)->bytes; }
// A list's elements on the heap; small ones are kept for the thread's next
// lists of their size (a request's list of uids made and dropped a send).
void* AllocateListBytes(size_t bytes);
void ReleaseHeapListBytes(ListHead* head) noexcept;
inline void ReleaseListBytes(void* p) noexcept {
  ListHead* head = static_cast<ListHead*>(p) - 1;
  if (head->blocks != nullptr) {
    ReleaseRecordBytes(head->blocks, head, sizeof(ListHead) + head->bytes);
  } else {
    ReleaseHeapListBytes(head);
  }
}

// The allocator std::allocate_shared keeps in each record's control block.
// It allocates only while the message is unpacked (the arena pointer is
// stale after that); deallocation needs the blocks alone.
template <class T>
class RecordAllocator {
 public:
  using value_type = T;

  RecordAllocator(RecordArena* arena, RecordBlocks* blocks) noexcept : arena_(arena), blocks_(blocks) {}
  template <class U>
  RecordAllocator(const RecordAllocator<U>& o) noexcept : arena_(o.arena_), blocks_(o.blocks_) {}  // NOLINT: rebinding

  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(arena_->Allocate(n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { ReleaseRecordBytes(blocks_, p, n * sizeof(T)); }
  // Default-initialised: every member of a record has its initialiser, and
  // value-initialising would first clear the whole record.
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U>
  void destroy(U* p) noexcept {
    // A record of scalars lets nothing go.
    if constexpr (!std::is_trivially_destructible_v<U>) {
      RecordReleases& r = tRecordReleases;
      ++r.depth;
      p->~U();
      if (--r.depth == 0 && r.blocks != nullptr) FlushRecordReleases();
    } else {
      (void)p;
    }
  }

  template <class U>
  bool operator==(const RecordAllocator<U>& o) const noexcept {
    return blocks_ == o.blocks_;
  }

 private:
  template <class U>
  friend class RecordAllocator;
  RecordArena* arena_;
  RecordBlocks* blocks_;
};

// A record of the message: in the arena's blocks while the cap allows, from
// the heap after that.
template <class T>
std::shared_ptr<T> MakeRecord(RecordArena& arena) {
  if (arena.Full()) return std::make_shared<T>();
  return std::allocate_shared<T>(RecordAllocator<T>(&arena, arena.Blocks()));
}

// The records of one message made of plain values share one count: each is
// handed out sharing the group's, so making and dropping one costs no
// control block of its own, and they all go with the group's last holder.
// They hold nothing, so nothing to destroy and no cycle can keep the group.
class LeafRecords {
 public:
  LeafRecords() = default;
  LeafRecords(const LeafRecords&) = delete;
  LeafRecords& operator=(const LeafRecords&) = delete;

  // Bytes for one leaf.
#ifndef VORN_RECORD_ARENA_ASAN
  void* Add(RecordArena& arena, size_t bytes, size_t align) { return arena.AllocateLeaf(bytes, align); }
#else
  void* Add(RecordArena& arena, size_t bytes, size_t align);
  ~LeafRecords();

 private:
  // Each leaf is known, to be poisoned when the group goes.
  struct Node {
    Node* next;
    size_t bytes;
  };
  static constexpr size_t kNodeBytes = alignof(std::max_align_t);
  static_assert(sizeof(Node) <= kNodeBytes);
  Node* last_ = nullptr;
#endif
};

// A record of plain values (scalars and enumerations only), in the message's
// leaf group while the cap allows.
template <class T>
std::shared_ptr<T> MakeLeafRecord(RecordArena& arena) {
  static_assert(std::is_trivially_destructible_v<T> && std::is_nothrow_default_constructible_v<T>);
  if (arena.Full()) return std::make_shared<T>();
  const std::shared_ptr<LeafRecords>& leaves = arena.Leaves();
  return std::shared_ptr<T>(leaves, ::new (leaves->Add(arena, sizeof(T), alignof(T))) T);
}

}  // namespace VORN::NetPacket
