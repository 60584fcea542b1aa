#pragma once
// What the craft screens offer the rest of the UI before those screens are
// built: the result popup's shuffle of its entries.
// A least form until the popup itself is built: UIPopup_CraftReward
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Random.h"

namespace VORN {

struct UIPopup_CraftReward {
  // Each position in turn swaps with one drawn over the whole list (not a
  // uniform shuffle; the order of draws is the engine generator's).
  template <class T>
  static void RandomSuffleDatas(std::vector<T>& list) {
    const auto count = static_cast<int32_t>(list.size());
    for (int32_t i = 0; i < count; ++i) {
      const int32_t j = engine::Random::Range(0, count);
      std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
  }
};

}  // namespace VORN
