#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "messages/common/RecordArena.h"

namespace VORN::NetPacket {

// Where a list's elements live. The unpack makes a list's storage ahead in
// the message's blocks and hands it to the list's allocator, whose first
// allocation of that size takes it; the storage then keeps the blocks alive
// as a record does. Every other allocation, and every copy, is on the heap.
// Any allocator frees any list's storage (the storage names its blocks), so
// all compare equal.
template <class T>
class ListAllocator {
 public:
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::true_type;

  ListAllocator() noexcept = default;
  // `ready` from PrepareListBytes.
  explicit ListAllocator(void* ready) noexcept : ready_(ready) {}
  template <class U>
  ListAllocator(const ListAllocator<U>&) noexcept {}  // NOLINT: rebinding; made-ahead storage is for T only

  T* allocate(size_t n) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    if (n > MaxListElements(sizeof(T))) throw std::bad_alloc();
    if (ready_ != nullptr) {
      void* ready = std::exchange(ready_, nullptr);
      if (PreparedListBytes(ready) == n * sizeof(T)) return static_cast<T*>(ready);
      ReleaseListBytes(ready);
    }
    return static_cast<T*>(AllocateListBytes(n * sizeof(T)));
  }
  void deallocate(T* p, size_t) noexcept { ReleaseListBytes(p); }
  ListAllocator select_on_container_copy_construction() const noexcept { return ListAllocator(); }

  template <class U>
  bool operator==(const ListAllocator<U>&) const noexcept {
    return true;
  }

 private:
  void* ready_ = nullptr;
};

// The elements of a NetList.
template <class T>
using NetVector = std::vector<T, ListAllocator<T>>;

// The elements compare with those of a plain vector (found through the
// allocator's namespace).
template <class T, class A>
  requires(!std::is_same_v<A, ListAllocator<T>>)
bool operator==(const NetVector<T>& a, const std::vector<T, A>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// A list member of a message record. Unlike a bare vector it can be null:
// a null list packs as an absent field, an empty one as a present vector of
// no elements. A new list is null; anything that puts elements in, or
// AssignEmpty, makes it present. Reading a null list sees no elements.
template <class T>
class NetList {
 public:
  using Vector = NetVector<T>;

  NetList() = default;
  NetList(std::initializer_list<T> items) : items_(items), present_(true) {}
  NetList(Vector items) : items_(std::move(items)), present_(true) {}                  // NOLINT: implicit on purpose
  NetList(const std::vector<T>& items) : items_(items.begin(), items.end()), present_(true) {}  // NOLINT: implicit on purpose
  NetList(std::vector<T>&& items) : present_(true) { MoveIn(items); }                   // NOLINT: implicit on purpose

  NetList& operator=(std::initializer_list<T> items) {
    items_.assign(items);
    present_ = true;
    return *this;
  }
  NetList& operator=(Vector items) {
    items_ = std::move(items);
    present_ = true;
    return *this;
  }
  NetList& operator=(const std::vector<T>& items) {
    items_.assign(items.begin(), items.end());
    present_ = true;
    return *this;
  }
  NetList& operator=(std::vector<T>&& items) {
    items_.clear();
    MoveIn(items);
    present_ = true;
    return *this;
  }

  bool IsNull() const { return !present_; }
  void SetNull() {
    items_.clear();
    present_ = false;
  }
  // Present with no elements.
  // The unpack sets every absent list of a new record this way, and the
  // compiler left the call out of line there: forced inline.
  [[gnu::always_inline]] void AssignEmpty() {
    // Most are empty already, and the clear is not inlined.
    if (!items_.empty()) items_.clear();
    present_ = true;
  }
  // Present with n default elements, their storage in the arena of the
  // message being unpacked; the unpack then sets each one.
  void AssignDefaultIn(RecordArena& arena, size_t n) {
    present_ = true;
    if constexpr (!std::is_same_v<T, bool>) {  // bits are packed in words: left on the heap
      if (n != 0 && n <= MaxListElements(sizeof(T)) && !arena.Full()) {
        // The temporary leaves with its copy of the allocator unused.
        items_ = Vector(n, ListAllocator<T>(PrepareListBytes(arena, n * sizeof(T))));
        return;
      }
    }
    items_.assign(n, T());
  }

  const Vector& Items() const { return items_; }
  // A plain vector of the elements, for state that keeps one.
  std::vector<T> ToVector() const { return std::vector<T>(items_.begin(), items_.end()); }
  // Mutable access makes the list present.
  Vector& Items() {
    present_ = true;
    return items_;
  }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void reserve(size_t n) {
    present_ = true;
    items_.reserve(n);
  }
  void push_back(const T& v) {
    present_ = true;
    items_.push_back(v);
  }
  void push_back(T&& v) {
    present_ = true;
    items_.push_back(std::move(v));
  }
  template <class... A>
  T& emplace_back(A&&... args) {
    present_ = true;
    return items_.emplace_back(std::forward<A>(args)...);
  }
  // Keeps the list present.
  void clear() { items_.clear(); }

  // Element references as the vector gives them (a proxy for bool lists).
  typename Vector::const_reference operator[](size_t i) const { return items_[i]; }
  typename Vector::reference operator[](size_t i) { return items_[i]; }
  typename Vector::const_iterator begin() const { return items_.begin(); }
  typename Vector::const_iterator end() const { return items_.end(); }
  typename Vector::iterator begin() { return items_.begin(); }
  typename Vector::iterator end() { return items_.end(); }

 private:
  void MoveIn(std::vector<T>& items) {
    if constexpr (std::is_same_v<T, bool>) {
      items_.assign(items.begin(), items.end());
    } else {
      items_.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    }
  }

  Vector items_;
  bool present_ = false;
};

}  // namespace VORN::NetPacket
