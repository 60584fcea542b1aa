#pragma once
// A stat bucket: ability type (as a 32-bit key) to a single-precision sum.
// The stat families (1..255) and the family stats (5000..5015) sit in a dense
// array, since a detail view reads and writes them hundreds of times per
// hero; any other key falls back to a dictionary.
#include <array>
#include <cstdint>

#include "runtime/Dictionary.h"

namespace VORN {

class cStatBucket {
 public:
  static constexpr int32_t kLowCount = 256;
  static constexpr int32_t kFamilyFirst = 5000;
  static constexpr int32_t kFamilyCount = 16;

  bool ContainsKey(int32_t key) const;
  // 0 for a missing key.
  float Get(int32_t key) const;
  // Inline: the stat integration looks up every paired family each time.
  float* Find(int32_t key) {
    const int32_t s = SlotOf(key);
    if (s < 0) return _other.Find(key);
    return _present[static_cast<size_t>(s)] ? &_values[static_cast<size_t>(s)] : nullptr;
  }
  const float* Find(int32_t key) const { return const_cast<cStatBucket*>(this)->Find(key); }
  // Inserts or overwrites.
  void Set(int32_t key, float value);
  bool Remove(int32_t key);
  void Clear();
  int32_t Count() const { return _denseCount + _other.Count(); }

  // The basic add: a present key sums, a missing one is inserted only when
  // addWhenMissing is set.
  void Merge(int32_t key, float value, bool addWhenMissing);
  // Dense keys in ascending order, then the others in insertion order.
  template <class F>
  void ForEach(F&& f) const {
    for (int32_t i = 0; i < kDense; ++i)
      if (_present[static_cast<size_t>(i)]) f(KeyOf(i), _values[static_cast<size_t>(i)]);
    for (const auto& [k, v] : _other) f(k, v);
  }

 private:
  static constexpr int32_t kDense = kLowCount + kFamilyCount;
  static int32_t SlotOf(int32_t key) {
    if (key >= 0 && key < kLowCount) return key;
    if (key >= kFamilyFirst && key < kFamilyFirst + kFamilyCount) return kLowCount + (key - kFamilyFirst);
    return -1;
  }
  static int32_t KeyOf(int32_t slot) { return slot < kLowCount ? slot : kFamilyFirst + (slot - kLowCount); }

  std::array<float, kDense> _values{};
  std::array<bool, kDense> _present{};
  int32_t _denseCount = 0;
  runtime::Dictionary<int32_t, float> _other;
};

}  // namespace VORN
