#pragma once
// Hash map with the class library's walk order: insertion order while nothing
// is removed; a removed entry's slot goes to the next insertion, the most
// recently freed first; Clear starts again from the first slot. Adding, setting
// or removing during a walk makes the walk's next step throw
// InvalidOperationException. Lookups hash; the order never depends on hashes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "runtime/Exceptions.h"
#include "runtime/detail/HashSlots.h"

namespace runtime {

namespace detail {
[[noreturn]] void ThrowDuplicateKey();
[[noreturn]] void ThrowKeyNotFound();

template <class K, class V>
struct DictionarySlotItem {
  K key;
  V value;
  template <class KK, class VV>
  DictionarySlotItem(KK&& k, VV&& v) : key(std::forward<KK>(k)), value(std::forward<VV>(v)) {}
};

struct DictionaryKeyOf {
  template <class Item>
  const auto& operator()(const Item& item) const {
    return item.key;
  }
};
}  // namespace detail

// What a walk yields: references into the dictionary, valid until the walk
// moves on. `first`/`second` name the same objects as `key`/`value`.
template <class K, class V>
struct DictionaryEntry {
  const K& key;
  V& value;
  const K& first;
  V& second;

  DictionaryEntry(const K& k, V& v) : key(k), value(v), first(k), second(v) {}

  template <std::size_t I>
  decltype(auto) get() const {
    if constexpr (I == 0) {
      return (key);
    } else {
      return (value);
    }
  }
};

template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class Dictionary {
  using Item = detail::DictionarySlotItem<K, V>;
  using Slots = detail::HashSlots<Item, K, detail::DictionaryKeyOf, Hash, Eq, false>;

 public:
  using key_type = K;
  using mapped_type = V;

  struct Sentinel {};

  template <bool kConst>
  class Iterator {
    using Table = std::conditional_t<kConst, const Slots, Slots>;
    using Value = std::conditional_t<kConst, const V, V>;

   public:
    using value_type = DictionaryEntry<K, Value>;
    using reference = value_type&;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(Table* table, int32_t index)
        : table_(table), index_(table->SkipFree(index)), version_(table->Version()) {}
    // The cached entry holds references, so it is rebuilt rather than copied.
    Iterator(const Iterator& other) : table_(other.table_), index_(other.index_), version_(other.version_) {}
    Iterator& operator=(const Iterator& other) {
      table_ = other.table_;
      index_ = other.index_;
      version_ = other.version_;
      entry_.reset();
      return *this;
    }

    reference operator*() const {
      auto& item = table_->ItemAt(index_);
      entry_.emplace(item.key, item.value);
      return *entry_;
    }
    value_type* operator->() const { return &**this; }

    Iterator& operator++() {
      index_ = table_->SkipFree(index_ + 1);
      return *this;
    }

    // The end test is where a walk takes its next step, so that is where a
    // change since the walk began fails it, first step and last included.
    friend bool operator==(const Iterator& it, Sentinel) {
      it.table_->CheckVersion(it.version_);
      return it.index_ >= it.table_->Used();
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

   private:
    Table* table_ = nullptr;
    int32_t index_ = 0;
    uint32_t version_ = 0;
    mutable std::optional<value_type> entry_;
  };

  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  Dictionary() = default;
  explicit Dictionary(int32_t capacity) : slots_(capacity) {}

  int32_t Count() const { return slots_.Count(); }

  // Throws ArgumentException when the key is present (the walk version moves
  // even then, as the original's does).
  template <class KK = K, class VV = V>
  void Add(KK&& key, VV&& value) {
    slots_.Touch();
    auto [index, inserted] = slots_.FindOrInsert(key, std::forward<KK>(key), std::forward<VV>(value));
    (void)index;
    if (!inserted) detail::ThrowDuplicateKey();
  }

  // False, leaving the value alone, when the key is present.
  template <class KK = K, class VV = V>
  bool TryAdd(KK&& key, VV&& value) {
    slots_.Touch();
    return slots_.FindOrInsert(key, std::forward<KK>(key), std::forward<VV>(value)).second;
  }

  // The indexer's set: replaces the value in place or adds the entry.
  template <class KK = K, class VV = V>
  void Set(KK&& key, VV&& value) {
    slots_.Touch();
    // The value is only consumed when a new entry is built, so on a hit it is
    // still there to assign.
    auto [index, inserted] = slots_.FindOrInsert(key, std::forward<KK>(key), std::forward<VV>(value));
    if (!inserted) slots_.ItemAt(index).value = std::forward<VV>(value);
  }

  // Throws KeyNotFoundException when absent.
  V& At(const K& key) {
    const int32_t i = slots_.Find(key);
    if (i < 0) detail::ThrowKeyNotFound();
    return slots_.ItemAt(i).value;
  }
  const V& At(const K& key) const {
    const int32_t i = slots_.Find(key);
    if (i < 0) detail::ThrowKeyNotFound();
    return slots_.ItemAt(i).value;
  }
  const V& operator[](const K& key) const { return At(key); }

  bool TryGetValue(const K& key, V& out) const {
    const int32_t i = slots_.Find(key);
    if (i < 0) return false;
    out = slots_.ItemAt(i).value;
    return true;
  }
  V* Find(const K& key) {
    const int32_t i = slots_.Find(key);
    return i < 0 ? nullptr : &slots_.ItemAt(i).value;
  }
  const V* Find(const K& key) const {
    const int32_t i = slots_.Find(key);
    return i < 0 ? nullptr : &slots_.ItemAt(i).value;
  }
  bool ContainsKey(const K& key) const { return slots_.Find(key) >= 0; }

  bool Remove(const K& key) { return slots_.Erase(key); }
  void Clear() { slots_.Clear(); }

  iterator begin() { return iterator(&slots_, 0); }
  const_iterator begin() const { return const_iterator(&slots_, 0); }
  Sentinel end() const { return {}; }

 private:
  Slots slots_;
};

}  // namespace runtime

// Structured bindings: auto& [key, value] : dictionary.
template <class K, class V>
struct std::tuple_size<runtime::DictionaryEntry<K, V>> : std::integral_constant<std::size_t, 2> {};
template <class K, class V>
struct std::tuple_element<0, runtime::DictionaryEntry<K, V>> {
  using type = const K;
};
template <class K, class V>
struct std::tuple_element<1, runtime::DictionaryEntry<K, V>> {
  using type = V;
};
