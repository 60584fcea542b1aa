#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace VORN::NetPacket {

// A list member of a message record. Unlike a bare vector it can be null:
// a null list packs as an absent field, an empty one as a present vector of
// no elements. A new list is null; anything that puts elements in, or
// AssignEmpty, makes it present. Reading a null list sees no elements.
template <class T>
class NetList {
 public:
  NetList() = default;
  NetList(std::initializer_list<T> items) : items_(items), present_(true) {}
  NetList(std::vector<T> items) : items_(std::move(items)), present_(true) {}  // NOLINT: implicit on purpose

  NetList& operator=(std::initializer_list<T> items) {
    items_.assign(items);
    present_ = true;
    return *this;
  }
  NetList& operator=(std::vector<T> items) {
    items_ = std::move(items);
    present_ = true;
    return *this;
  }

  bool IsNull() const { return !present_; }
  void SetNull() {
    items_.clear();
    present_ = false;
  }
  // Present with no elements.
  void AssignEmpty() {
    items_.clear();
    present_ = true;
  }

  const std::vector<T>& Items() const { return items_; }
  // Mutable access makes the list present.
  std::vector<T>& Items() {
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
  typename std::vector<T>::const_reference operator[](size_t i) const { return items_[i]; }
  typename std::vector<T>::reference operator[](size_t i) { return items_[i]; }
  typename std::vector<T>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T>::const_iterator end() const { return items_.end(); }
  typename std::vector<T>::iterator begin() { return items_.begin(); }
  typename std::vector<T>::iterator end() { return items_.end(); }

 private:
  std::vector<T> items_;
  bool present_ = false;
};

}  // namespace VORN::NetPacket
