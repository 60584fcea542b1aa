#pragma once
// The record store of a table: an insertion-ordered hash map from key to
// shared record. Nothing removes a single entry; a walk fails at its next step
// when the map was changed after it began, as the runtime's dictionary does.
#include <algorithm>
#include <cstddef>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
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

// A record of the entry a walk is on: read through it, or take a shared
// owner of it (`RecordPtr r = entry.value;`, no allocation). Only the walk
// makes one, and it is not copied: the owner it hands out is the walk's.
template <class V>
class RecordRef {
 public:
  RecordRef(const RecordRef&) = delete;
  RecordRef& operator=(const RecordRef&) = delete;

  V* get() const noexcept { return record_; }
  V& operator*() const noexcept { return *record_; }
  V* operator->() const noexcept { return record_; }
  explicit operator bool() const noexcept { return record_ != nullptr; }
  std::shared_ptr<V> share() const { return std::shared_ptr<V>(*owner_, record_); }
  template <class U>
    requires std::is_convertible_v<V*, U*>
  operator std::shared_ptr<U>() const {
    return std::shared_ptr<U>(*owner_, record_);
  }
  friend bool operator==(const RecordRef& r, std::nullptr_t) noexcept { return r.record_ == nullptr; }
  template <class U>
  friend bool operator==(const RecordRef& r, const std::shared_ptr<U>& p) noexcept {
    return r.record_ == p.get();
  }

 private:
  template <class, class>
  friend class RecordMap;
  explicit RecordRef(const std::shared_ptr<void>* owner) noexcept : owner_(owner) {}
  V* record_ = nullptr;
  const std::shared_ptr<void>* owner_;
};

// Whether a record can answer for its own key (a table's record: it builds a
// key of plain numbers cheaply, or compares a text key in place): its map
// then keeps no copy of the key.
template <class K, class V>
inline constexpr bool kRecordComparesKey = requires(const V& v, const K& k) {
  { v.KEY() } -> std::same_as<K>;
  { v.KEY_IS(k) } -> std::same_as<bool>;
};
template <class K, class V>
inline constexpr bool kKeyInRecord = kRecordComparesKey<K, V> || (std::is_trivially_copyable_v<K> && requires(const V& v) {
                                       { v.KEY() } -> std::same_as<K>;
                                     });
// Whether a record hashes its own key as the map's hasher would hash KEY():
// a load then never builds a key (a text key's copy) to add a row.
template <class K, class V>
inline constexpr bool kRecordHashesKey = requires(const V& v) {
  typename K::Hash;
  { v.KEY_HASH() } -> std::same_as<size_t>;
  { v.KEY_IS(v.KEY()) } -> std::same_as<bool>;
} && kKeyInRecord<K, V>;

// What a map keeps a record by: a plain pointer, and its key unless the
// record builds it. Who owns the record is kept apart (see RecordMap).
template <class K, class V, bool = kKeyInRecord<K, V>>
struct RecordRow {
  K key;
  V* value;
  const K& Key() const noexcept { return key; }
  bool KeyIs(const K& k) const { return key == k; }
};
template <class K, class V>
struct RecordRow<K, V, true> {
  V* value;
  // A table's store keys a record by its own KEY(), and a probe reaches this
  // only where the slot's hash bits match.
  K Key() const { return value->KEY(); }
  bool KeyIs(const K& k) const {
    if constexpr (kRecordComparesKey<K, V>)
      return value->KEY_IS(k);
    else
      return value->KEY() == k;
  }
};

// The rows of a map in entry order, as an array (rows that keep their key).
template <class Row, bool = false>
class RecordRows {
 public:
  size_t size() const noexcept { return rows_.size(); }
  const Row& operator[](size_t i) const noexcept { return rows_[i]; }
  void reserve(size_t n) { rows_.reserve(n); }
  void push_back(Row row) { rows_.push_back(std::move(row)); }
  void clear() noexcept { rows_.clear(); }

 private:
  std::vector<Row, runtime::BlockAllocator<Row>> rows_;
};

// Rows that are a record pointer alone. A load adds the records of its block
// in the order they lie there, so while each row's record is the one right
// after the last row's, the rows are that run (its first record and a count)
// and no array of pointers is filled; the array is made when a row breaks the
// run, and from then on rows go there.
template <class Row>
class RecordRows<Row, true> {
  using V = std::remove_pointer_t<decltype(Row::value)>;

 public:
  size_t size() const noexcept { return count_; }
  Row operator[](size_t i) const noexcept { return Row{inRun_ ? InRun(i) : rows_[i].value}; }
  void reserve(size_t n) {
    if (inRun_)
      want_ = std::max(want_, n);
    else
      rows_.reserve(n);
  }
  // Nothing changes when the array cannot be made.
  void push_back(Row row) {
    // A load's rows: kept inline in the store's add, the rest apart.
    if (inRun_ && (count_ == 0 || row.value == InRun(count_))) [[likely]] {
      if (count_ == 0) first_ = row.value;
      ++count_;
      return;
    }
    PushApart(row);
  }
  void clear() noexcept {
    rows_.clear();
    count_ = 0;
    first_ = nullptr;
    inRun_ = true;
  }

 private:
  using Rows = std::vector<Row, runtime::BlockAllocator<Row>>;
  // A row that breaks the run (the array is made) or comes after one that did.
  [[gnu::noinline]] void PushApart(Row row) {
    if (inRun_) {
      Rows rows;
      rows.reserve(std::max(want_, count_ + 1));
      for (size_t i = 0; i < count_; ++i) rows.push_back(Row{InRun(i)});
      rows.push_back(row);
      rows_.swap(rows);
      inRun_ = false;
      ++count_;
      return;
    }
    rows_.push_back(row);
    ++count_;
  }
  // The record `i` places after the run's first (by address: it is compared
  // with the record a row brings, and only such a record is handed out).
  V* InRun(size_t i) const noexcept {
    return reinterpret_cast<V*>(reinterpret_cast<uintptr_t>(first_) + i * sizeof(V));
  }

  Rows rows_;
  V* first_ = nullptr;
  size_t count_ = 0;
  size_t want_ = 0;  // the rows a Reserve counted, for when the array is made
  bool inRun_ = true;
};

template <class K, class V>
class RecordMap {
 public:
  // The map keeps one owner for each run of entries added with the same
  // owner (a load's records all share their block's).
  using Row = RecordRow<K, V>;

  // The entry a walk is on.
  struct Entry {
    K key;
    RecordRef<V> value;
    const K& first() const { return key; }
  };

  // The entry in hand holds a copy of the key and, while the walk is on it,
  // an owner of its record, as the runtime's walk hands out a copy: it stays
  // readable when the body changes the map, which fails the next step.
  class Iterator {
   public:
    Iterator(const RecordMap* map, size_t index)
        : map_(map), index_(index), version_(map->version_), current_{K{}, RecordRef<V>(&owner_)} {
      Load();
    }
    Iterator(const Iterator& o)
        : map_(o.map_),
          index_(o.index_),
          version_(o.version_),
          ownerRun_(o.ownerRun_),
          owner_(o.owner_),
          current_{o.current_.key, RecordRef<V>(&owner_)} {
      current_.value.record_ = o.current_.value.record_;
    }
    Iterator& operator=(const Iterator& o) {
      if (this != &o) {
        map_ = o.map_;
        index_ = o.index_;
        version_ = o.version_;
        ownerRun_ = o.ownerRun_;
        owner_ = o.owner_;
        current_.key = o.current_.key;
        current_.value.record_ = o.current_.value.record_;
      }
      return *this;
    }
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
    size_t Pos() const { return index_ >= map_->rows_.size() ? SIZE_MAX : index_; }
    void Load() {
      if (index_ >= map_->rows_.size()) return;
      const auto& row = map_->rows_[index_];
      current_.key = row.Key();
      current_.value.record_ = row.value;
      // The owner is taken again only where a run of entries of one owner
      // ends: a walk of a loaded table takes it once.
      const auto& owners = map_->owners_;
      size_t run = ownerRun_;
      if (run >= owners.size() || owners[run].first > index_) run = 0;
      while (run + 1 < owners.size() && owners[run + 1].first <= index_) ++run;
      if (run != ownerRun_ || !haveOwner_) {
        owner_ = owners[run].owner;
        ownerRun_ = run;
        haveOwner_ = true;
      }
    }
    const RecordMap* map_;
    size_t index_;
    uint64_t version_;
    size_t ownerRun_ = 0;
    bool haveOwner_ = false;
    std::shared_ptr<void> owner_;
    Entry current_;
  };

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, SIZE_MAX); }

  int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
  bool ContainsKey(const K& key) const { return Slot(key) != nullptr; }
  // The record of `key`, or null; `Share` when it is to be held.
  V* Find(const K& key) const {
    const uint32_t* s = Slot(key);
    return s ? rows_[(*s & numberMask_) - 1].value : nullptr;
  }
  // A shared owner of the record of `key` (none when absent).
  std::shared_ptr<V> Share(const K& key) const {
    const uint32_t* s = Slot(key);
    return s ? ShareRow((*s & numberMask_) - 1) : nullptr;
  }
  std::shared_ptr<V> At(const K& key) const {
    const uint32_t* s = Slot(key);
    if (!s) throw runtime::KeyNotFoundException("The given key was not present in the dictionary.");
    return ShareRow((*s & numberMask_) - 1);
  }
  // Adds unless the key is present; answers whether it added.
  bool TryAdd(K key, const std::shared_ptr<V>& value) { return Insert(key, value.get(), value); }
  // The same for a record `owner` owns (it shares the owner's count).
  template <class P>
  bool TryAdd(K key, V* record, const std::shared_ptr<P>& owner) {
    return Insert(key, record, owner);
  }
  // Adds `record` under its own key unless the key is present.
  template <class P>
    requires kRecordHashesKey<K, V>
  bool TryAddOwn(V* record, const std::shared_ptr<P>& owner) {
    if (!record) throw runtime::ArgumentNullException("Value cannot be null. (Parameter 'value')");
    return TryAddOwn(record, record->KEY_HASH(), owner);
  }
  // The same with the record's KEY_HASH() already taken (inline: a load adds
  // every row through it).
  template <class P>
  requires kRecordHashesKey<K, V>
  [[gnu::always_inline]] bool TryAddOwn(V* record, size_t hash, const std::shared_ptr<P>& owner) {
    if (!record) throw runtime::ArgumentNullException("Value cannot be null. (Parameter 'value')");
    // Only a slot whose hash bits match builds the key, so only a repeated key does.
    return Place(
        hash, [record](const Row& row) { return row.KeyIs(record->KEY()); }, [record] { return Row{record}; }, owner);
  }
  // The hash a TryAdd of `key` places it by.
  static size_t HashOf(const K& key) noexcept { return KeyHasher<K>{}(key); }
  // Starts bringing the slot that an add of a key of this hash probes first
  // into the cache: a large map's slots miss it, so a load asks for a row's
  // slot some rows before it adds the row.
  void Prefetch(size_t hash) const noexcept {
    if (slots_.empty()) return;
    const uint32_t* slot = &slots_[hash & (slots_.size() - 1)];
#if defined(__x86_64__) || defined(__i386__)
    // The compiler drops a __builtin_prefetch here at -O2 and -O3 alike.
    asm volatile("prefetcht0 %0" : : "m"(*slot));
#else
    __builtin_prefetch(slot, 1);
#endif
  }
  void Reserve(size_t n) {
    rows_.reserve(n);
    // Just large enough that the counted rows never grow it: a sparser table
    // probes a little less but costs megabytes over the stream's tables.
    size_t want = 16;
    while (want * 3 < n * 4) want <<= 1;
    if (want > slots_.size()) Rehash(want);
  }
  void Clear() {
    rows_.clear();
    slots_.clear();
    owners_.clear();
    ++version_;
    TableChanged();
  }
  const auto& Entries() const { return rows_; }

 private:
  // The owner of the entries from `first` to the next run's first.
  struct OwnerRun {
    std::shared_ptr<void> owner;
    size_t first;
  };
  // The runs in entry order; the first in place, as a loaded table has no
  // other (and so no heap call for it).
  class OwnerRuns {
   public:
    size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    const OwnerRun& operator[](size_t i) const noexcept { return i == 0 ? first_ : more_[i - 1]; }
    const OwnerRun& back() const noexcept { return (*this)[count_ - 1]; }
    void push_back(OwnerRun run) {
      if (count_ == 0)
        first_ = std::move(run);
      else
        more_.push_back(std::move(run));
      ++count_;
    }
    void pop_back() noexcept {
      if (--count_ == 0)
        first_ = OwnerRun{};
      else
        more_.pop_back();
    }
    void clear() noexcept {
      first_ = OwnerRun{};
      more_.clear();
      count_ = 0;
    }
    // The run `row` is in.
    size_t RunOf(size_t row) const noexcept {
      if (more_.empty() || row < more_.front().first) return 0;
      auto it = std::upper_bound(more_.begin(), more_.end(), row,
                                 [](size_t r, const OwnerRun& o) { return r < o.first; });
      return static_cast<size_t>(it - more_.begin());
    }

   private:
    OwnerRun first_{};
    std::vector<OwnerRun> more_;
    size_t count_ = 0;
  };

  template <class P>
  bool Insert(K& key, V* record, const std::shared_ptr<P>& owner) {
    if constexpr (kKeyInRecord<K, V>) {
      // The map finds such a record by the key it builds, so it takes no other.
      if (!record) throw runtime::ArgumentNullException("Value cannot be null. (Parameter 'value')");
      if (!Row{record}.KeyIs(key)) throw runtime::ArgumentException("A record is added under its own key.");
    }
    return Place(
        KeyHasher<K>{}(key), [&key](const Row& row) { return row.KeyIs(key); },
        [&]() -> Row {
          if constexpr (kKeyInRecord<K, V>)
            return Row{record};
          else
            return Row{std::move(key), record};
        },
        owner);
  }
  template <class Same, class Make, class P>
  bool Place(size_t hash, const Same& same, const Make& make, const std::shared_ptr<P>& owner) {
    if (slots_.empty() || (rows_.size() + 1) * 4 > slots_.size() * 3) Grow();
    const size_t mask = slots_.size() - 1;
    const uint32_t tag = TagOf(hash);
    size_t i = hash & mask;
    while (slots_[i] != 0) {
      if ((slots_[i] & ~numberMask_) == tag && same(rows_[(slots_[i] & numberMask_) - 1])) return false;
      i = (i + 1) & mask;
    }
    // A run begins where the owner is not the last run's; nothing changes
    // when either array cannot grow.
    bool newRun = owners_.empty();
    if (!newRun) {
      const auto& last = owners_.back().owner;
      newRun = last.owner_before(owner) || owner.owner_before(last);
    }
    if (newRun) owners_.push_back(OwnerRun{owner, rows_.size()});
    try {
      rows_.push_back(make());
    } catch (...) {
      if (newRun) owners_.pop_back();
      throw;
    }
    slots_[i] = tag | static_cast<uint32_t>(rows_.size());
    ++version_;
    TableChanged();
    return true;
  }
  std::shared_ptr<V> ShareRow(size_t row) const {
    return std::shared_ptr<V>(owners_[owners_.RunOf(row)].owner, rows_[row].value);
  }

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
      if ((slots_[i] & ~numberMask_) == tag && rows_[(slots_[i] & numberMask_) - 1].KeyIs(key)) return &slots_[i];
      i = (i + 1) & mask;
    }
    return nullptr;
  }
  static size_t HashOfRow(const Row& row) {
    if constexpr (kRecordHashesKey<K, V>)
      return row.value->KEY_HASH();
    else
      return KeyHasher<K>{}(row.Key());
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
    for (size_t e = 0; e < rows_.size(); ++e) {
      const size_t hash = HashOfRow(rows_[e]);
      size_t i = hash & mask;
      while (slots[i] != 0) i = (i + 1) & mask;
      slots[i] = TagOf(hash) | static_cast<uint32_t>(e + 1);
    }
    slots_.swap(slots);
  }

  // The large arrays of a big table are blocks of their own, given back whole.
  using Rows = RecordRows<Row, kKeyInRecord<K, V>>;
  using Slots = std::vector<uint32_t, runtime::BlockAllocator<uint32_t>>;

  Rows rows_;
  Slots slots_;
  OwnerRuns owners_;
  uint32_t numberBits_ = 0;
  uint32_t numberMask_ = 0;
  uint64_t version_ = 0;
};

}  // namespace Arvelin
