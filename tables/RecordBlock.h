#pragma once
// The records one load of a table reads, placed side by side in a few large
// chunks instead of a heap object each. Every record handed out shares the
// ownership of its load's block, so a record held across a reload keeps the
// whole block alive and readable; a weak handle to a record expires when the
// last record of its load is let go, as with one heap object per record.
// When that happens the block's chunks (not its records) go back to the
// table's spare slot, and the next load places its records there instead of
// asking the system for the memory again.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace Arvelin {

// Raw chunks and the records built in them, in build order.
template <class V>
class RecordChunks {
 public:
  RecordChunks() = default;
  RecordChunks(RecordChunks&& other) noexcept { *this = std::move(other); }
  RecordChunks& operator=(RecordChunks&& other) noexcept {
    if (this != &other) {
      Release();
      chunks_ = std::move(other.chunks_);
      current_ = std::exchange(other.current_, 0);
      other.chunks_.clear();
    }
    return *this;
  }
  RecordChunks(const RecordChunks&) = delete;
  RecordChunks& operator=(const RecordChunks&) = delete;
  ~RecordChunks() { Release(); }

  // A default-built record in the next free place; `hint` sizes a chunk
  // that has to be made (the rows still expected).
  V& Emplace(size_t hint) {
    while (current_ < chunks_.size() && chunks_[current_].used == chunks_[current_].capacity) ++current_;
    if (current_ == chunks_.size()) {
      // At least double what is there, so a table takes few chunks however
      // its count was capped.
      const size_t capacity = std::max({hint, Capacity(), size_t{16}});
      chunks_.push_back(Chunk{std::allocator<V>{}.allocate(capacity), capacity, 0});
    }
    Chunk& chunk = chunks_[current_];
    V* record = ::new (static_cast<void*>(chunk.data + chunk.used)) V();
    ++chunk.used;
    return *record;
  }

  // Destroys every record and keeps the chunks for the next records.
  void DestroyRecords() noexcept {
    for (Chunk& chunk : chunks_) {
      std::destroy_n(chunk.data, chunk.used);
      chunk.used = 0;
    }
    current_ = 0;
  }

  size_t Capacity() const noexcept {
    size_t n = 0;
    for (const Chunk& chunk : chunks_) n += chunk.capacity;
    return n;
  }

 private:
  struct Chunk {
    V* data;
    size_t capacity;
    size_t used;
  };
  void Release() noexcept {
    DestroyRecords();
    for (Chunk& chunk : chunks_) std::allocator<V>{}.deallocate(chunk.data, chunk.capacity);
    chunks_.clear();
  }

  std::vector<Chunk> chunks_;
  size_t current_ = 0;
};

// A table's spare chunks: at most one set, left by its last finished load.
// A load's last record may be let go on any thread, hence the lock.
template <class V>
class RecordSpare {
 public:
  void Put(RecordChunks<V>&& chunks) {
    std::lock_guard lock(mutex_);
    if (!spare_ || chunks.Capacity() > spare_->Capacity()) spare_ = std::move(chunks);
  }
  std::optional<RecordChunks<V>> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(spare_, std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::optional<RecordChunks<V>> spare_;
};

// The records of one load.
template <class V>
class RecordBlock {
 public:
  // A block over the table's spare chunks when it has some.
  static std::shared_ptr<RecordBlock> Open(const std::shared_ptr<RecordSpare<V>>& spare) {
    auto block = std::make_shared<RecordBlock>(spare);
    if (std::optional<RecordChunks<V>> chunks = spare->Take()) block->chunks_ = std::move(*chunks);
    return block;
  }

  explicit RecordBlock(const std::shared_ptr<RecordSpare<V>>& spare) : spare_(spare) {}
  RecordBlock(const RecordBlock&) = delete;
  RecordBlock& operator=(const RecordBlock&) = delete;
  ~RecordBlock() {
    chunks_.DestroyRecords();
    if (auto spare = spare_.lock()) spare->Put(std::move(chunks_));
  }

  // A new record of `self` (this block), sharing the block's ownership.
  static std::shared_ptr<V> Add(const std::shared_ptr<RecordBlock>& self, size_t hint) {
    return std::shared_ptr<V>(self, &self->chunks_.Emplace(hint));
  }

 private:
  RecordChunks<V> chunks_;
  std::weak_ptr<RecordSpare<V>> spare_;
};

}  // namespace Arvelin
