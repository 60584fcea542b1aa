#pragma once
// The records one load of a table reads, placed side by side in a few large
// chunks instead of a heap object each, and the bytes of their kept texts. Every record handed out shares the
// ownership of its load's block, so a record held across a reload keeps the
// whole block alive and readable (and a weak handle to a record expires only
// when the last record of its load is let go).
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "runtime/LargeBlock.h"
#include "tables/RecordText.h"

namespace Arvelin {

template <class V>
class RecordBlock {
 public:
  RecordBlock() = default;
  RecordBlock(const RecordBlock&) = delete;
  RecordBlock& operator=(const RecordBlock&) = delete;
  ~RecordBlock() {
    for (Chunk& chunk : chunks_) {
      std::destroy_n(chunk.data, chunk.used);
      runtime::BlockAllocator<V>{}.deallocate(chunk.data, chunk.capacity);
    }
  }

  // A new default-built record of `self` (this block), sharing the block's
  // ownership; `hint` sizes a chunk that has to be made (the rows still
  // expected).
  static std::shared_ptr<V> Add(const std::shared_ptr<RecordBlock>& self, size_t hint) {
    return std::shared_ptr<V>(self, &self->Emplace(hint));
  }

  // The same without an owner: the block's owners own it.
  V& Emplace(size_t hint) {
    if (chunks_.empty() || chunks_.back().used == chunks_.back().capacity) [[unlikely]]
      AddChunk(hint);
    Chunk& chunk = chunks_.back();
    V* record = ::new (static_cast<void*>(chunk.data + chunk.used)) V();
    ++chunk.used;
    return *record;
  }

  // Where the texts of this block's records keep their bytes.
  TextArena& Texts() noexcept { return texts_; }

 private:
  struct Chunk {
    V* data;
    size_t capacity;
    size_t used;
  };

  // Apart from Emplace, which a load inlines for every row.
  [[gnu::noinline]] void AddChunk(size_t hint) {
    // At least double what is there, so a table takes few chunks however
    // its count was capped.
    const size_t capacity = std::max({hint, capacity_, size_t{16}});
    chunks_.reserve(chunks_.size() + 1);
    // A big table fills its chunk at once: a block of its own, resident at
    // once and given back whole when the load is let go.
    chunks_.push_back(Chunk{runtime::BlockAllocator<V>{}.allocate(capacity), capacity, 0});
    capacity_ += capacity;
  }

  std::vector<Chunk> chunks_;
  size_t capacity_ = 0;
  TextArena texts_;
};

}  // namespace Arvelin
