#pragma once
// The objects one kind of frame step visits (engine-internal): every object
// of the kind in making order, with a bit for each one the step has work
// for. The step walks the set bits only, so a hidden window's, a pooled or
// a finished object costs the frame nothing, and those that are stepped
// keep their making order.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

template <class T>
class StepList {
 public:
  // The object's place, its bit clear.
  size_t Add(T* item) {
    items_.push_back(item);
    return items_.size() - 1;
  }
  // Whether `place` is still the object's (a compaction moves places).
  bool Holds(const T* item, size_t place) const { return place < items_.size() && items_[place] == item; }
  void Remove(size_t place) {
    items_[place] = nullptr;
    Set(place, false);
    holes_ = true;
  }
  void Set(size_t place, bool stepped) {
    if (bits_.size() <= place / 64) bits_.resize(place / 64 + 1, 0);
    const uint64_t bit = uint64_t{1} << (place % 64);
    bits_[place / 64] = stepped ? (bits_[place / 64] | bit) : (bits_[place / 64] & ~bit);
  }
  bool IsSet(size_t place) const { return place / 64 < bits_.size() && ((bits_[place / 64] >> (place % 64)) & 1u); }
  size_t Size() const { return items_.size(); }
  size_t Stepped() const {
    size_t n = 0;
    for (uint64_t word : bits_) n += static_cast<size_t>(std::popcount(word));
    return n;
  }

  // Calls `step` on each object whose bit is set, in making order. Those
  // added meanwhile wait for the next walk; the bits are read afresh, as a
  // step may wake or still another. `fetchAhead` (objects, place, count) sees
  // each place just before its step, to fetch what the next ones need.
  template <class F, class A = void (*)(const std::vector<T*>&, size_t, size_t)>
  void Walk(F&& step, A&& fetchAhead = [](const std::vector<T*>&, size_t, size_t) {}) {
    WalkPlaces([&](size_t place, size_t count) {
      fetchAhead(items_, place, count);
      if (T* item = items_[place]) step(item);
    });
  }
  // The same walk by place, `visit` (place, count): for a step whose state
  // is kept beside the list, place for place, so that it reads no object.
  template <class F>
  void WalkPlaces(F&& visit) {
    const size_t count = items_.size();
    for (size_t i = 0; i < count;) {
      const size_t word = i / 64;
      if (word >= bits_.size()) break;
      const uint64_t ahead = bits_[word] >> (i % 64);
      if (ahead == 0) {
        i = (word + 1) * 64;
        continue;
      }
      i += static_cast<size_t>(std::countr_zero(ahead));
      if (i >= count) break;
      visit(i++, count);
    }
  }

  // Each object whose bit is set, in making order (no step taken).
  template <class F>
  void ForEachSet(F&& f) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i] && IsSet(i)) f(items_[i]);
  }

  // Closes the holes the removed left, telling each moved object its new
  // place. Never during a walk.
  template <class F>
  void Compact(F&& moved) {
    if (!holes_) return;
    std::vector<uint64_t> bits((items_.size() + 63) / 64, 0);
    size_t out = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      T* item = items_[i];
      if (!item) continue;
      if (IsSet(i)) bits[out / 64] |= uint64_t{1} << (out % 64);
      moved(item, out);
      items_[out++] = item;
    }
    items_.resize(out);
    bits.resize((out + 63) / 64);
    bits_.swap(bits);
    holes_ = false;
  }

 private:
  std::vector<T*> items_;
  std::vector<uint64_t> bits_;
  bool holes_ = false;
};

}  // namespace engine::detail
