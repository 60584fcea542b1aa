#include "messages/common/RecordArena.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#ifdef VORN_RECORD_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace VORN::NetPacket {

namespace {

// The arena's own claim on the blocks while it fills them, so that the
// records it hands out cost no atomic operation until the message is done.
constexpr uint64_t kRecordArenaClaim = uint64_t{1} << 62;

constexpr size_t kRecordArenaAlign = alignof(std::max_align_t);

#ifdef VORN_RECORD_ARENA_ASAN
// Left poisoned after every record, so a read past one is caught.
constexpr size_t kRecordArenaRedZone = 32;
void RecordArenaPoison(void* p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void RecordArenaUnpoison(void* p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
constexpr size_t kRecordArenaRedZone = 0;
void RecordArenaPoison(void*, size_t) {}
void RecordArenaUnpoison(void*, size_t) {}
#endif

constexpr size_t kRecordArenaBlockHead =
    (sizeof(RecordArenaBlock) + kRecordArenaAlign - 1) / kRecordArenaAlign * kRecordArenaAlign;

}  // namespace

struct RecordBlocks {
  std::atomic<uint64_t> live{kRecordArenaClaim};
  RecordArenaBlock* first = nullptr;
};

namespace {

// The blocks of finished messages, by size (the sizes the arena grows
// through), kept for the next messages of the thread: a steady stream of
// pushes then takes nothing from the heap. Bounded per size; a thread's
// blocks go with it.
class RecordBlockCache {
 public:
  static constexpr size_t kSizes = 5;  // 4, 8, 16, 32 and 64 KiB
  static constexpr size_t kPerSize = 8;
  static_assert(RecordArena::kFirstBlockBytes << (kSizes - 1) == RecordArena::kMaxBlockBytes);

  ~RecordBlockCache() {
    // Records let go while the thread ends (its other thread-locals' and,
    // on the main thread, the statics') free their blocks straight away.
    closed_ = true;
    for (RecordArenaBlock*& head : heads_) {
      while (head != nullptr) {
        RecordArenaBlock* next = head->next;
        Free(head);
        head = next;
      }
    }
  }
  RecordArenaBlock* Take(size_t bytes) noexcept {
    const size_t i = SizeIndex(bytes);
    if (closed_ || i == kSizes || heads_[i] == nullptr) return nullptr;
    RecordArenaBlock* b = heads_[i];
    heads_[i] = b->next;
    --counts_[i];
    return b;
  }
  void Give(RecordArenaBlock* b) noexcept {
    const size_t i = SizeIndex(b->bytes);
    if (closed_ || i == kSizes || counts_[i] == kPerSize) {
      Free(b);
      return;
    }
    // The block stays poisoned past its head, so a record read after its
    // message is gone is still caught.
    RecordArenaPoison(b + 1, b->bytes - sizeof(RecordArenaBlock));
    b->next = heads_[i];
    heads_[i] = b;
    ++counts_[i];
  }
  static void Free(RecordArenaBlock* b) noexcept {
    RecordArenaUnpoison(b, b->bytes);
    ::operator delete(static_cast<void*>(b));
  }

 private:
  static size_t SizeIndex(size_t bytes) noexcept {
    for (size_t i = 0; i < kSizes; ++i)
      if (bytes == RecordArena::kFirstBlockBytes << i) return i;
    return kSizes;
  }
  RecordArenaBlock* heads_[kSizes] = {};
  size_t counts_[kSizes] = {};
  bool closed_ = false;
};

RecordBlockCache& ThreadBlockCache() {
  thread_local RecordBlockCache cache;
  return cache;
}

void FreeRecordBlocks(RecordBlocks* blocks) noexcept {
  RecordArenaBlock* b = blocks->first;
  blocks->~RecordBlocks();
  RecordBlockCache& cache = ThreadBlockCache();
  while (b != nullptr) {
    RecordArenaBlock* next = b->next;
    RecordArenaUnpoison(b, sizeof(RecordArenaBlock));
    cache.Give(b);
    b = next;
  }
}

}  // namespace

RecordArena::~RecordArena() {
  if (blocks_ == nullptr) return;
  // The arena's hold on the leaves goes while its claim still keeps the
  // blocks (a message refused half-way holds no leaf).
  leaves_.reset();
  // Hands the claim over to the records: what is left of it after the
  // records counted goes now.
  const uint64_t drop = kRecordArenaClaim - handedOut_;
  if (blocks_->live.fetch_sub(drop, std::memory_order_acq_rel) == drop) FreeRecordBlocks(blocks_);
}

RecordBlocks* RecordArena::MakeBlocks() {
  constexpr size_t head = (sizeof(RecordBlocks) + kRecordArenaAlign - 1) / kRecordArenaAlign * kRecordArenaAlign;
  RecordArenaBlock* first = AddBlock(head);
  void* at = next_;
  next_ += head;
  RecordArenaUnpoison(at, sizeof(RecordBlocks));
  blocks_ = new (at) RecordBlocks();
  blocks_->first = first;
  return blocks_;
}

const std::shared_ptr<LeafRecords>& RecordArena::MakeLeaves() {
  leaves_ = std::allocate_shared<LeafRecords>(RecordAllocator<LeafRecords>(this, Blocks()));
  return leaves_;
}

#ifdef VORN_RECORD_ARENA_ASAN
void* LeafRecords::Add(RecordArena& arena, size_t bytes, size_t align) {
  if (align > kRecordArenaAlign || bytes > SIZE_MAX / 4) throw std::bad_alloc();
  auto* node = static_cast<Node*>(arena.AllocateLeaf(kNodeBytes + bytes, kRecordArenaAlign));
  node->next = last_;
  node->bytes = bytes;
  last_ = node;
  return reinterpret_cast<unsigned char*>(node) + kNodeBytes;
}

LeafRecords::~LeafRecords() {
  for (Node* n = last_; n != nullptr;) {
    Node* next = n->next;
    RecordArenaPoison(n, kNodeBytes + n->bytes);
    n = next;
  }
}
#endif

RecordArenaBlock* RecordArena::AddBlock(size_t atLeast) {
  size_t bytes = nextBlockBytes_;
  while (bytes < atLeast + kRecordArenaBlockHead) bytes *= 2;
  auto* b = ThreadBlockCache().Take(bytes);
  if (b == nullptr) b = static_cast<RecordArenaBlock*>(::operator new(bytes));
  RecordArenaUnpoison(b, sizeof(RecordArenaBlock));
  b->bytes = bytes;
  b->next = nullptr;
  if (blocks_ != nullptr) {
    b->next = blocks_->first;
    blocks_->first = b;
  }
  blockBytes_ += bytes;
  if (nextBlockBytes_ < kMaxBlockBytes) nextBlockBytes_ *= 2;
  next_ = reinterpret_cast<unsigned char*>(b) + kRecordArenaBlockHead;
  end_ = reinterpret_cast<unsigned char*>(b) + bytes;
  RecordArenaPoison(next_, static_cast<size_t>(end_ - next_));
  return b;
}

void* RecordArena::AllocateSlow(size_t bytes, size_t align) {
  static_assert(kAlign == kRecordArenaAlign);
  if (align > kRecordArenaAlign || bytes > SIZE_MAX / 4) throw std::bad_alloc();
  (void)Blocks();
  // Rounded up, so that the next allocation starts aligned.
  const size_t need = (bytes + kRecordArenaRedZone + kRecordArenaAlign - 1) & ~(kRecordArenaAlign - 1);
  auto at = reinterpret_cast<uintptr_t>(next_);
  if (need > reinterpret_cast<uintptr_t>(end_) - at) {
    AddBlock(need);
    at = reinterpret_cast<uintptr_t>(next_);
  }
  next_ = reinterpret_cast<unsigned char*>(at + need);
  ++handedOut_;
  void* p = reinterpret_cast<void*>(at);
  RecordArenaUnpoison(p, bytes);
  return p;
}

void* RecordArena::AllocateFor(const void* owner, size_t bytes) {
  if (blocks_ == nullptr || Full()) return nullptr;
  const auto at = reinterpret_cast<uintptr_t>(owner);
  // Newest block first: the owner was made moments ago.
  for (const RecordArenaBlock* b = blocks_->first; b != nullptr; b = b->next) {
    const auto start = reinterpret_cast<uintptr_t>(b);
    if (at >= start && at - start < b->bytes) {
      void* p = Allocate(bytes == 0 ? 1 : bytes, 1);
      --handedOut_;  // the owner's own count keeps the blocks
      return p;
    }
  }
  return nullptr;
}

void ReleaseRecordBytesSlow(RecordBlocks* blocks, void* p, size_t bytes) noexcept {
  RecordArenaPoison(p, bytes);
  RecordReleases& r = tRecordReleases;
  // Inside a record's destruction, whose own bytes still count: the blocks
  // cannot reach zero before the flush.
  if (r.depth != 0) {
    if (r.blocks == blocks) {
      ++r.pending;
      return;
    }
    if (r.blocks == nullptr) {
      r.blocks = blocks;
      r.pending = 1;
      return;
    }
  }
  if (blocks->live.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeRecordBlocks(blocks);
}

void FlushRecordReleases() noexcept {
  RecordReleases& r = tRecordReleases;
  RecordBlocks* blocks = std::exchange(r.blocks, nullptr);
  const uint64_t n = std::exchange(r.pending, 0);
  if (blocks->live.fetch_sub(n, std::memory_order_acq_rel) == n) FreeRecordBlocks(blocks);
}

namespace {

// The storage of small heap lists by size (in steps of kListStep, head
// included), kept for the thread's next lists; bounded per size.
class ListBytesCache {
 public:
  static constexpr size_t kListStep = 32;
  static constexpr size_t kSizes = 16;  // up to 512 bytes
  static constexpr size_t kPerSize = 64;

  ~ListBytesCache() {
    closed_ = true;
    for (Free*& head : heads_) {
      while (head != nullptr) {
        Free* next = head->next;
        RecordArenaUnpoison(head, sizeof(Free));
        ::operator delete(static_cast<void*>(head));
        head = next;
      }
    }
  }
  // kSizes for storage too large to keep.
  static size_t SizeIndex(size_t total) noexcept { return total > kSizes * kListStep ? kSizes : (total - 1) / kListStep; }
  static size_t Capacity(size_t index) noexcept { return (index + 1) * kListStep; }
  void* Take(size_t index) noexcept {
    if (closed_ || heads_[index] == nullptr) return nullptr;
    Free* f = heads_[index];
    RecordArenaUnpoison(f, Capacity(index));
    heads_[index] = f->next;
    --counts_[index];
    return f;
  }
  bool Give(void* p, size_t index) noexcept {
    if (closed_ || counts_[index] == kPerSize) return false;
    auto* f = static_cast<Free*>(p);
    f->next = heads_[index];
    heads_[index] = f;
    ++counts_[index];
    // Poisoned past its link while kept, so a read of a freed list is caught.
    RecordArenaPoison(reinterpret_cast<unsigned char*>(f) + sizeof(Free), Capacity(index) - sizeof(Free));
    return true;
  }

 private:
  struct Free {
    Free* next;
  };
  Free* heads_[kSizes] = {};
  size_t counts_[kSizes] = {};
  bool closed_ = false;
};

ListBytesCache& ThreadListBytes() {
  thread_local ListBytesCache cache;
  return cache;
}

}  // namespace

void* AllocateListBytes(size_t bytes) {
  if (bytes > SIZE_MAX / 4) throw std::bad_alloc();
  const size_t total = sizeof(ListHead) + bytes;
  const size_t index = ListBytesCache::SizeIndex(total);
  void* p = nullptr;
  if (index < ListBytesCache::kSizes) {
    p = ThreadListBytes().Take(index);
    if (p == nullptr) p = ::operator new(ListBytesCache::Capacity(index));
  } else {
    p = ::operator new(total);
  }
  auto* head = static_cast<ListHead*>(p);
  head->blocks = nullptr;
  head->bytes = bytes;
  return head + 1;
}

void ReleaseHeapListBytes(ListHead* head) noexcept {
  const size_t index = ListBytesCache::SizeIndex(sizeof(ListHead) + head->bytes);
  if (index < ListBytesCache::kSizes && ThreadListBytes().Give(head, index)) return;
  ::operator delete(static_cast<void*>(head));
}

}  // namespace VORN::NetPacket
