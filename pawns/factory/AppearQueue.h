#pragma once
// A double-ended queue over a ring of slots that grows by doubling and never
// shrinks, so a queue that is filled and drained again and again allocates
// nothing once it has reached its largest size.
#include <cstddef>
#include <utility>
#include <vector>

namespace VORN {

template <class T>
class AppearQueue {
 public:
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  T& at(size_t i) { return slots_[(head_ + i) % slots_.size()]; }
  const T& at(size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
  T& front() { return at(0); }

  void push_back(T v) {
    Reserve(size_ + 1);
    slots_[(head_ + size_) % slots_.size()] = std::move(v);
    ++size_;
  }
  void push_front(T v) {
    Reserve(size_ + 1);
    head_ = (head_ + slots_.size() - 1) % slots_.size();
    slots_[head_] = std::move(v);
    ++size_;
  }
  T pop_front() {
    T v = std::move(at(0));
    at(0) = T{};
    head_ = (head_ + 1) % slots_.size();
    --size_;
    return v;
  }
  // The first index whose entry satisfies pred, or size().
  template <class Pred>
  size_t IndexOf(Pred&& pred) const {
    for (size_t i = 0; i < size_; ++i)
      if (pred(at(i))) return i;
    return size_;
  }
  void EraseAt(size_t index) {
    for (size_t i = index; i + 1 < size_; ++i) at(i) = std::move(at(i + 1));
    at(size_ - 1) = T{};
    --size_;
  }
  void Clear() {
    for (size_t i = 0; i < size_; ++i) at(i) = T{};
    head_ = size_ = 0;
  }

 private:
  void Reserve(size_t n) {
    if (n <= slots_.size()) return;
    std::vector<T> grown(slots_.empty() ? 8 : slots_.size() * 2);
    for (size_t i = 0; i < size_; ++i) grown[i] = std::move(at(i));
    slots_ = std::move(grown);
    head_ = 0;
  }

  std::vector<T> slots_;
  size_t head_ = 0;
  size_t size_ = 0;
};

}  // namespace VORN
