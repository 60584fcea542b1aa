/*
 * Pure functions without engine or shared state: callers pass plain facts in and act on the
 * returned value.
 */
#include "ui/hud/skills/QuickSlotRules.h"

#include <algorithm>

namespace VORN::quickslot {

int PageAfterDrag(int page, bool endedLeftOfBegin, int pages) {
  // Clamped, not wrapped: with 4 pages, page 3 stays 3 going on and page 0 stays 0 going back.
  const int last = pages > 0 ? pages - 1 : 0;
  return endedLeftOfBegin ? std::min(page + 1, last) : std::max(page - 1, 0);
}

SwipeOutcome DecideSwipe(float dy, bool wasAutoUse, bool sameBuffRegistered) {
  SwipeOutcome out;
  out.isAutoUse = wasAutoUse;
  if (dy > kSwipeUnits) {
    out.cancelScrollDrag = wasAutoUse;
    out.isAutoUse = false;
  } else if (dy < -kSwipeUnits) {
    out.cancelScrollDrag = !wasAutoUse;
    // A refused switch-on leaves isAutoUse as it was.
    if (sameBuffRegistered)
      out.sameBuffRefused = true;
    else
      out.isAutoUse = true;
  }
  return out;
}

std::vector<int64_t> SortPotionHealing(std::vector<PotionHealing> items, bool ascending) {
  std::stable_sort(items.begin(), items.end(), [ascending](const PotionHealing& a, const PotionHealing& b) {
    // Settled before any dereference; two unknowns compare as equal, which the sort's ordering
    // needs.
    if (!a.healing || !b.healing) return a.healing.has_value() && !b.healing.has_value();
    return ascending ? *a.healing < *b.healing : *a.healing > *b.healing;
  });
  std::vector<int64_t> out;
  out.reserve(items.size());
  for (const PotionHealing& p : items) out.push_back(p.itemIndex);
  return out;
}

bool IsAbilityTypeAllMatch(int64_t newItem, const std::vector<eNetAbilityType>& newTypes,
                           const std::vector<PageSlotFacts>& page) {
  for (const PageSlotFacts& slot : page) {
    if (slot.itemIndex == 0 || slot.itemIndex == newItem || !slot.isAutoUse || !slot.hasFunction) continue;
    // One covered slot is enough: new types {A, B} cover a slot with {A}, not one with {A, C}.
    const bool covered = std::all_of(slot.abilityTypes.begin(), slot.abilityTypes.end(), [&](eNetAbilityType t) {
      return std::find(newTypes.begin(), newTypes.end(), t) != newTypes.end();
    });
    if (covered) return true;
  }
  return false;
}

}  // namespace VORN::quickslot
