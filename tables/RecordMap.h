#pragma once
// The record store of a table: an insertion-ordered hash map from key to
// shared record. Nothing removes a single entry; a walk fails at its next step
// when the map was changed after it began, as the runtime's dictionary does.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/LargeBlock.h"
#include "tables/TableGeneration.h"

namespace Arvelin {

using NullableString = std::optional<std::string>;

inline uint64_t HashMix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}
inline uint64_t HashCombine(uint64_t h, uint64_t v) { return HashMix(h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))); }
inline uint64_t HashNullableString(const NullableString& s) {
  return s ? std::hash<std::string>{}(*s) : 0x51ed270b27e8a9c3ULL;
}

// Hash of a key type: its own nested Hash when it has one.
template <class K, class = void>
struct KeyHasher {
  size_t operator()(const K& k) const noexcept { return static_cast<size_t>(HashMix(std::hash<K>{}(k))); }
};
template <class K>
struct KeyHasher<K, std::void_t<typename K::Hash>> {
  size_t operator()(const K& k) const noexcept { return typename K::Hash{}(k); }
};

template <class K, class V>
class RecordMap {
 public:
  struct Entry {
    K key;
    std::shared_ptr<V> value;
    const K& first() const { return key; }
  };

  // The entry in hand is a copy, as the runtime's walk hands one out: it
  // stays readable when the body changes the map, which fails the next step.
  class Iterator {
   public:
    Iterator(const RecordMap* map, size_t index) : map_(map), index_(index), version_(map->version_) { Load(); }
    const Entry& operator*() const { return current_; }
    const Entry* operator->() const { return &current_; }
    Iterator& operator++() {
      if (version_ != map_->version_)
        throw runtime::InvalidOperationException("Collection was modified; enumeration operation may not execute.");
      ++index_;
      Load();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return !(*this == other); }
    bool operator==(const Iterator& other) const {
      // The end of a walk is where the map was when the walk looked last.
      return Pos() == other.Pos();
    }

   private:
    size_t Pos() const { return index_ >= map_->entries_.size() ? SIZE_MAX : index_; }
    void Load() {
      if (index_ < map_->entries_.size()) current_ = map_->entries_[index_];
    }
    const RecordMap* map_;
    size_t index_;
    uint64_t version_;
    Entry current_{};
  };

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, SIZE_MAX); }

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  bool ContainsKey(const K& key) const { return Slot(key) != nullptr; }
  const std::shared_ptr<V>* Find(const K& key) const {
    const uint32_t* s = Slot(key);
    return s ? &entries_[(*s & numberMask_) - 1].value : nullptr;
  }
  const std::shared_ptr<V>& At(const K& key) const {
    const auto* v = Find(key);
    if (!v) throw runtime::KeyNotFoundException("The given key was not present in the dictionary.");
    return *v;
  }
  // Adds unless the key is present; answers whether it added.
  bool TryAdd(K key, std::shared_ptr<V> value) {
    if (slots_.empty() || (entries_.size() + 1) * 4 > slots_.size() * 3) Grow();
    const size_t mask = slots_.size() - 1;
    const size_t hash = KeyHasher<K>{}(key);
    const uint32_t tag = TagOf(hash);
    size_t i = hash & mask;
    while (slots_[i] != 0) {
      if ((slots_[i] & ~numberMask_) == tag && entries_[(slots_[i] & numberMask_) - 1].key == key) return false;
      i = (i + 1) & mask;
    }
    entries_.push_back(Entry{std::move(key), std::move(value)});
    slots_[i] = tag | static_cast<uint32_t>(entries_.size());
    ++version_;
    TableChanged();
    return true;
  }
  // Starts bringing the slot a TryAdd of `key` probes first into the cache: a
  // large map's slots miss it, so a load asks for the next row's slot while
  // it adds the row before.
  void Prefetch(const K& key) const noexcept {
    if (!slots_.empty()) __builtin_prefetch(&slots_[KeyHasher<K>{}(key) & (slots_.size() - 1)], 1);
  }
  void Reserve(size_t n) {
    entries_.reserve(n);
    // Just large enough that the counted rows never grow it: a sparser table
    // probes a little less but costs megabytes over the stream's tables.
    size_t want = 16;
    while (want * 3 < n * 4) want <<= 1;
    if (want > slots_.size()) Rehash(want);
  }
  void Clear() {
    entries_.clear();
    slots_.clear();
    ++version_;
    TableChanged();
  }
  const auto& Entries() const { return entries_; }

 private:
  // A slot holds its entry's number (from 1) in the low bits and, in the bits
  // a number of this map's size never needs, more bits of the key's hash: a
  // probe reads an entry (a miss in a large table) only when those match.
  uint32_t TagOf(size_t hash) const noexcept {
    return static_cast<uint32_t>((static_cast<uint64_t>(hash) >> 32) << numberBits_);
  }
  const uint32_t* Slot(const K& key) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    const size_t hash = KeyHasher<K>{}(key);
    const uint32_t tag = TagOf(hash);
    size_t i = hash & mask;
    while (slots_[i] != 0) {
      if ((slots_[i] & ~numberMask_) == tag && entries_[(slots_[i] & numberMask_) - 1].key == key) return &slots_[i];
      i = (i + 1) & mask;
    }
    return nullptr;
  }
  void Grow() { Rehash(slots_.empty() ? 16 : slots_.size() * 2); }
  void Rehash(size_t size) {
    if (size > (size_t{1} << 32)) throw std::length_error("a table of more than 2^32 slots");
    Slots slots(size, 0);
    const size_t mask = size - 1;
    // The map holds at most three quarters of its size, so an entry's number
    // needs the bits of an index into the slots.
    uint32_t bits = 0;
    while ((size_t{1} << bits) < size) ++bits;
    numberBits_ = bits;
    numberMask_ = bits >= 32 ? UINT32_MAX : (uint32_t{1} << bits) - 1;
    for (size_t e = 0; e < entries_.size(); ++e) {
      const size_t hash = KeyHasher<K>{}(entries_[e].key);
      size_t i = hash & mask;
      while (slots[i] != 0) i = (i + 1) & mask;
      slots[i] = TagOf(hash) | static_cast<uint32_t>(e + 1);
    }
    slots_.swap(slots);
  }

  // The large arrays of a big table are blocks of their own, given back whole.
  using Entries_ = std::vector<Entry, runtime::BlockAllocator<Entry>>;
  using Slots = std::vector<uint32_t, runtime::BlockAllocator<uint32_t>>;

  Entries_ entries_;
  Slots slots_;
  uint32_t numberBits_ = 0;
  uint32_t numberMask_ = 0;
  uint64_t version_ = 0;
};

}  // namespace Arvelin
