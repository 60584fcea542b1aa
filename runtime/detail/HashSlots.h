#pragma once
// Storage shared by Dictionary and HashSet: an array of slots in insertion
// order with hash-bucket chains threaded through it, as the class library
// keeps them. The walk order is the slot order, which depends only on the
// sequence of insertions, removals and clears, never on hash values:
// - a new item takes the most recently freed slot, else the next unused one;
// - Clear (and, for a hash set, removing the last item) starts again at slot 0;
// - growing copies the slots in order.
// Memory is kept across Remove and Clear, so a table in steady use does not
// allocate.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "runtime/Exceptions.h"

namespace runtime::detail {

[[noreturn]] void ThrowCollectionModified();
[[noreturn]] void ThrowCapacityOverflow();

// An owned array. Every unit that names a table type instantiated
// std::unique_ptr<T[]> and its traits once per type, about 15 ms each: with
// the state's eighty-odd tables a second or more of every unit that includes
// it.
template <class T>
class OwnedArray {
 public:
  OwnedArray() = default;
  OwnedArray(const OwnedArray&) = delete;
  OwnedArray& operator=(const OwnedArray&) = delete;
  OwnedArray(OwnedArray&& other) noexcept : items_(std::exchange(other.items_, nullptr)) {}
  OwnedArray& operator=(OwnedArray&& other) noexcept {
    reset(std::exchange(other.items_, nullptr));
    return *this;
  }
  ~OwnedArray() { delete[] items_; }

  void reset(T* items = nullptr) noexcept { delete[] std::exchange(items_, items); }
  T& operator[](size_t index) const { return items_[index]; }
  bool operator==(std::nullptr_t) const { return items_ == nullptr; }

 private:
  T* items_ = nullptr;
};

template <class Item, class Key, class KeyOf, class Hash, class Eq, bool kRestartWhenEmptied>
class HashSlots {
 public:
  struct Slot {
    // Live: next slot in the bucket chain (-1 ends it). Free: kFreeBase minus
    // the next free slot, so every free slot has next <= -2.
    int32_t next = -2;
    uint32_t hash = 0;
    union {
      Item item;
    };
    Slot() {}
    ~Slot() {}
  };
  static constexpr int32_t kFreeBase = -3;

  HashSlots() = default;
  explicit HashSlots(int32_t capacity) {
    if (capacity > 0) Allocate(capacity);
  }
  HashSlots(const HashSlots& other) : hash_(other.hash_), eq_(other.eq_) { CopyFrom(other); }
  HashSlots(HashSlots&& other) noexcept { Steal(other); }
  HashSlots& operator=(const HashSlots& other) {
    if (this != &other) {
      HashSlots copy(other);
      DestroyAll();
      Steal(copy);
    }
    return *this;
  }
  HashSlots& operator=(HashSlots&& other) noexcept {
    if (this != &other) {
      DestroyAll();
      Steal(other);
    }
    return *this;
  }
  ~HashSlots() { DestroyAll(); }

  int32_t Count() const { return used_ - freeCount_; }
  int32_t Used() const { return used_; }
  uint32_t Version() const { return version_; }
  void CheckVersion(uint32_t version) const {
    if (version != version_) ThrowCollectionModified();
  }
  bool IsLive(int32_t index) const { return slots_[index].next >= -1; }
  Item& ItemAt(int32_t index) { return slots_[index].item; }
  const Item& ItemAt(int32_t index) const { return slots_[index].item; }
  // First live slot at or after index, or Used().
  int32_t SkipFree(int32_t index) const {
    while (index < used_ && slots_[index].next < -1) ++index;
    return index;
  }
  void Touch() { ++version_; }

  template <class K>
  int32_t Find(const K& key) const {
    if (buckets_ == nullptr) return -1;
    const uint32_t h = HashOf(key);
    for (int32_t i = buckets_[h >> shift_]; i >= 0; i = slots_[i].next) {
      if (slots_[i].hash == h && eq_(KeyOf{}(slots_[i].item), key)) return i;
    }
    return -1;
  }

  // Slot of key, or a new slot built from args (the bool says which). The
  // caller bumps the version as the original does for the operation.
  template <class... Args>
  std::pair<int32_t, bool> FindOrInsert(const Key& key, Args&&... args) {
    if (buckets_ == nullptr) Allocate(4);
    const uint32_t h = HashOf(key);
    for (int32_t i = buckets_[h >> shift_]; i >= 0; i = slots_[i].next) {
      if (slots_[i].hash == h && eq_(KeyOf{}(slots_[i].item), key)) return {i, false};
    }
    int32_t index;
    if (freeCount_ > 0) {
      index = freeList_;
      ::new (static_cast<void*>(&slots_[index].item)) Item(std::forward<Args>(args)...);
      freeList_ = kFreeBase - slots_[index].next;
      --freeCount_;
    } else {
      if (used_ == capacity_) Grow();
      index = used_;
      ::new (static_cast<void*>(&slots_[index].item)) Item(std::forward<Args>(args)...);
      ++used_;
    }
    Slot& slot = slots_[index];
    slot.hash = h;
    int32_t& head = buckets_[h >> shift_];
    slot.next = head;
    head = index;
    return {index, true};
  }

  template <class K>
  bool Erase(const K& key) {
    if (buckets_ == nullptr) return false;
    const uint32_t h = HashOf(key);
    int32_t* link = &buckets_[h >> shift_];
    for (int32_t i = *link; i >= 0; link = &slots_[i].next, i = *link) {
      Slot& slot = slots_[i];
      if (slot.hash == h && eq_(KeyOf{}(slot.item), key)) {
        *link = slot.next;
        slot.item.~Item();
        slot.next = kFreeBase - freeList_;
        freeList_ = i;
        ++freeCount_;
        ++version_;
        if (kRestartWhenEmptied && Count() == 0) {
          used_ = 0;
          freeList_ = -1;
          freeCount_ = 0;
        }
        return true;
      }
    }
    return false;
  }

  void Clear() {
    DestroyItems();
    if (buckets_ != nullptr) {
      for (int32_t b = 0; b < BucketCount(); ++b) buckets_[b] = -1;
    }
    used_ = 0;
    freeList_ = -1;
    freeCount_ = 0;
    ++version_;
  }

 private:
  template <class K>
  uint32_t HashOf(const K& key) const {
    // Spread the hash so that identity hashes of small or strided integers
    // still fill the buckets evenly; the bucket is the top bits.
    const uint64_t x = static_cast<uint64_t>(hash_(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<uint32_t>(x >> 32);
  }

  int32_t BucketCount() const { return buckets_ == nullptr ? 0 : int32_t{1} << (32 - shift_); }

  void Allocate(int32_t capacity) {
    int32_t buckets = 4;
    while (buckets < capacity) {
      if (buckets > (int32_t{1} << 29)) ThrowCapacityOverflow();
      buckets *= 2;
    }
    slots_.reset(new Slot[static_cast<size_t>(buckets)]);
    buckets_.reset(new int32_t[static_cast<size_t>(buckets)]);
    for (int32_t b = 0; b < buckets; ++b) buckets_[b] = -1;
    capacity_ = buckets;
    shift_ = 32;
    for (int32_t b = buckets; b > 1; b >>= 1) --shift_;
  }

  // Only called with no free slot, so every used slot is live.
  void Grow() {
    if (capacity_ > (int32_t{1} << 29)) ThrowCapacityOverflow();
    OwnedArray<Slot> old = std::move(slots_);
    const int32_t used = used_;
    Allocate(capacity_ * 2);
    for (int32_t i = 0; i < used; ++i) {
      Slot& from = old[i];
      Slot& to = slots_[i];
      ::new (static_cast<void*>(&to.item)) Item(std::move(from.item));
      from.item.~Item();
      to.hash = from.hash;
      int32_t& head = buckets_[to.hash >> shift_];
      to.next = head;
      head = i;
    }
  }

  void DestroyItems() {
    for (int32_t i = 0; i < used_; ++i) {
      if (slots_[i].next >= -1) slots_[i].item.~Item();
    }
  }

  void DestroyAll() {
    if (slots_ != nullptr) DestroyItems();
    slots_.reset();
    buckets_.reset();
    capacity_ = used_ = freeCount_ = 0;
    freeList_ = -1;
  }

  // Same slots, same free list: a copy walks and reuses slots exactly like the
  // original would from here on.
  void CopyFrom(const HashSlots& other) {
    if (other.slots_ == nullptr) return;
    Allocate(other.capacity_);
    for (int32_t i = 0; i < other.used_; ++i) {
      const Slot& from = other.slots_[i];
      Slot& to = slots_[i];
      if (from.next >= -1) {
        ::new (static_cast<void*>(&to.item)) Item(from.item);
        used_ = i + 1;  // keeps DestroyAll correct if a copy throws
      }
      to.next = from.next;
      to.hash = from.hash;
    }
    for (int32_t b = 0; b < other.BucketCount(); ++b) buckets_[b] = other.buckets_[b];
    used_ = other.used_;
    freeList_ = other.freeList_;
    freeCount_ = other.freeCount_;
  }

  void Steal(HashSlots& other) noexcept {
    slots_ = std::move(other.slots_);
    buckets_ = std::move(other.buckets_);
    capacity_ = std::exchange(other.capacity_, 0);
    used_ = std::exchange(other.used_, 0);
    freeList_ = std::exchange(other.freeList_, -1);
    freeCount_ = std::exchange(other.freeCount_, 0);
    shift_ = other.shift_;
    ++version_;
    ++other.version_;
    hash_ = other.hash_;
    eq_ = other.eq_;
  }

  OwnedArray<Slot> slots_;
  OwnedArray<int32_t> buckets_;
  int32_t capacity_ = 0;
  int32_t used_ = 0;  // slots ever used since the last restart
  int32_t freeList_ = -1;
  int32_t freeCount_ = 0;
  int shift_ = 32;
  uint32_t version_ = 0;
  [[no_unique_address]] Hash hash_{};
  [[no_unique_address]] Eq eq_{};
};

}  // namespace runtime::detail
