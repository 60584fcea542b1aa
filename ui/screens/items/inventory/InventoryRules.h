#pragma once
// The inventory list's decisions as plain functions: the main tab of a
// filter type and back (tabs 5 and 6 show consumables and artifacts, the
// other way round from the filter values), and the item order of each
// hosting mode.
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UIItemTypes.h"

namespace VORN {

class cItemData;
class cCharacterData;

namespace inventory {

using OrderTable = runtime::Dictionary<eInventorySubFilterType, int32_t>;

// Both directions swap 5 and 6.
constexpr int32_t SwapConsumeArtifact(int32_t v) { return v == 5 ? 6 : v == 6 ? 5 : v; }
constexpr int32_t TabIndexOf(eInventoryFilterType t) { return SwapConsumeArtifact(static_cast<int32_t>(t)); }
constexpr eInventoryFilterType FilterOfTab(int32_t tab) {
  return static_cast<eInventoryFilterType>(SwapConsumeArtifact(tab));
}

// What the mode comparators read besides the two items.
struct SortContext {
  eInventoryMode mode = eInventoryMode::Inventory;
  const cCharacterData* hero = nullptr;
  const OrderTable* order = nullptr;
};

// Negative when x goes first.
int32_t CompareItems(const cItemData& x, const cItemData& y, const SortContext& ctx);
// Stable: ties keep the bag's order.
void SortItems(std::vector<std::shared_ptr<cItemData>>& items, const SortContext& ctx);

}  // namespace inventory
}  // namespace VORN
