#pragma once
// The main-thread timers' queue: a binary min-heap on due clock readings,
// ties broken by arming sequence, so that the next due timer is found
// without visiting the others.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace rx {

// The least clock reading `now` for which `!(now - start < period)` holds in
// float arithmetic (the test a timer fires on). The test only ever turns
// from false to true as `now` grows, so a timer is due exactly once the
// clock has reached this reading. A not-a-number start or period gives
// minus infinity (the test always holds).
float FirstDueClock(float start, float period);

template <class T>
class DueTimeHeap {
 public:
  struct Entry {
    float due;
    uint64_t seq;
    T value;
  };

  bool Empty() const { return entries_.empty(); }
  size_t Size() const { return entries_.size(); }
  const Entry& Top() const { return entries_.front(); }

  void Push(float due, uint64_t seq, T value) {
    entries_.push_back(Entry{due, seq, std::move(value)});
    std::push_heap(entries_.begin(), entries_.end(), Later);
  }
  Entry Pop() {
    std::pop_heap(entries_.begin(), entries_.end(), Later);
    Entry e = std::move(entries_.back());
    entries_.pop_back();
    return e;
  }
  // Moves the values `drop` picks into `out` and restores the heap; the
  // caller lets them go once the heap is whole again.
  template <class Pred>
  void Extract(Pred drop, std::vector<T>& out) {
    auto keep = std::partition(entries_.begin(), entries_.end(), [&](const Entry& e) { return !drop(e.value); });
    for (auto it = keep; it != entries_.end(); ++it) out.push_back(std::move(it->value));
    entries_.erase(keep, entries_.end());
    std::make_heap(entries_.begin(), entries_.end(), Later);
  }
  // Visits every value, in no particular order.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& e : entries_) f(e.value);
  }
  // Every value, in no particular order, the heap left empty.
  void TakeAll(std::vector<T>& out) {
    for (auto& e : entries_) out.push_back(std::move(e.value));
    entries_.clear();
  }

 private:
  struct LaterFn {
    bool operator()(const Entry& a, const Entry& b) const { return a.due > b.due || (a.due == b.due && a.seq > b.seq); }
  };
  static constexpr LaterFn Later{};
  std::vector<Entry> entries_;
};

}  // namespace rx
