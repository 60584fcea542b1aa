#pragma once
// Hash set with the class library's walk order: insertion order while nothing
// is removed; a removed item's slot goes to the next insertion, the most
// recently freed first; Clear, and removing the last item, start again from the
// first slot. Adding a new item, removing or clearing during a walk makes the
// walk's next step throw InvalidOperationException.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "runtime/detail/HashSlots.h"

namespace runtime {

namespace detail {
struct HashSetKeyOf {
  template <class T>
  const T& operator()(const T& item) const {
    return item;
  }
};
}  // namespace detail

template <class T, class Hash = std::hash<T>, class Eq = std::equal_to<T>>
class HashSet {
  using Slots = detail::HashSlots<T, T, detail::HashSetKeyOf, Hash, Eq, true>;

 public:
  using value_type = T;
  struct Sentinel {};

  class Iterator {
   public:
    using value_type = T;
    using reference = const T&;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    explicit Iterator(const Slots* table)
        : table_(table), index_(table->SkipFree(0)), version_(table->Version()) {}

    const T& operator*() const { return table_->ItemAt(index_); }
    const T* operator->() const { return &table_->ItemAt(index_); }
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
    const Slots* table_ = nullptr;
    int32_t index_ = 0;
    uint32_t version_ = 0;
  };

  HashSet() = default;
  explicit HashSet(int32_t capacity) : slots_(capacity) {}

  int32_t Count() const { return slots_.Count(); }

  // False when already present (the set and any walk are then unchanged).
  template <class U = T>
  bool Add(U&& item) {
    const bool inserted = slots_.FindOrInsert(item, std::forward<U>(item)).second;
    if (inserted) slots_.Touch();
    return inserted;
  }
  bool Remove(const T& item) { return slots_.Erase(item); }
  bool Contains(const T& item) const { return slots_.Find(item) >= 0; }
  void Clear() { slots_.Clear(); }

  Iterator begin() const { return Iterator(&slots_); }
  Sentinel end() const { return {}; }

 private:
  Slots slots_;
};

}  // namespace runtime
