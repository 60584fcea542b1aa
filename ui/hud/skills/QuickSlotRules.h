#pragma once
// The quick-slot bar's decisions over plain facts: the page a drag lands on,
// what a vertical swipe does to automatic use, the order of HP potions by
// healing, and whether an automatic buff item's effects are already covered.
#include <cstdint>
#include <optional>
#include <vector>

#include "messages/common/Enums_generated.h"

namespace VORN::quickslot {

inline constexpr int kPages = 4;
inline constexpr float kSwipeUnits = 5.0f;
inline constexpr float kAutoUseWindowSeconds = 5.0f;
inline constexpr float kPendingReleaseSeconds = 2.0f;

// A drag ending left of where it began goes to the next page.
int PageAfterDrag(int page, bool endedLeftOfBegin, int pages = kPages);

struct SwipeOutcome {
  bool isAutoUse = false;
  bool cancelScrollDrag = false;
  bool sameBuffRefused = false;  // "ERRMSG_QUICKSLOT_SAME_BUFF"
};
// dy: pointer up y minus pointer down y.
SwipeOutcome DecideSwipe(float dy, bool wasAutoUse, bool sameBuffRegistered);

// An item with its healing; none when a look-up failed.
struct PotionHealing {
  int64_t itemIndex = 0;
  std::optional<float> healing;
};
// Ascending or descending by healing; equal healings keep their order, and
// items whose healing is unknown follow in their order.
std::vector<int64_t> SortPotionHealing(std::vector<PotionHealing> items, bool ascending);

// Another automatic slot of the page whose every effect the new item has.
struct PageSlotFacts {
  int64_t itemIndex = 0;
  bool isAutoUse = false;
  bool hasFunction = false;
  std::vector<eNetAbilityType> abilityTypes;
};
bool IsAbilityTypeAllMatch(int64_t newItem, const std::vector<eNetAbilityType>& newTypes,
                           const std::vector<PageSlotFacts>& page);

}  // namespace VORN::quickslot
