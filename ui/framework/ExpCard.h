#pragma once
// One kind of experience card as the hero level-up screen counts it and its
// card cells show it.
#include <cstdint>

namespace VORN {

struct cExpCard {
  int64_t itemIndex = 0;
  int64_t addExpValue = 0;  // experience of one card; 0 without a function row
  int64_t haveCount = -1;   // held minus chosen; -1 until counted
  int32_t useCount = 0;
  bool operator==(const cExpCard&) const = default;
};

}  // namespace VORN
