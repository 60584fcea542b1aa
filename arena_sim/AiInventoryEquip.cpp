/*
 * Collects a character's equipment from its deck entries and adds up chosen parts of the items'
 * abilities.
 */
#include "arena_sim/AiInventoryEquip.h"

namespace AiArenaLib {

void AiInventoryEquip::InsertItems(const std::vector<sNetDeckEquipDetailInfoT>& list) {
  for (const auto& entry : list) {
    if (entry.ItemIdx == 0) continue;
    bool known = false;
    // The whole list is searched for each entry, which also catches a repeat within the same call.
    for (const auto& held : _items) known |= held.first == entry.ItemIdx;
    if (known) continue;
    AiCommonEquipItemObject item;
    item.setItemIdx(entry.ItemIdx);
    item.Set(entry);
    _items.emplace_back(entry.ItemIdx, std::move(item));
  }
}

// includeKind is a set of bits tested one by one: 5 adds the main and enchant parts, and 0 gives
// 0.
int32_t AiInventoryEquip::getEquipAbilityValue(int32_t includeKind, int32_t type) const {
  int32_t sum = 0;
  for (const auto& [idx, item] : _items) {
    if (includeKind & ITEM_ABILITY_BIT_TYPE::MAIN) sum = runtime::WrapAdd(sum, item.getMainAbilityValue(type));
    if (includeKind & ITEM_ABILITY_BIT_TYPE::MINOR) sum = runtime::WrapAdd(sum, item.getMinorAbilityValue(type));
    if (includeKind & ITEM_ABILITY_BIT_TYPE::ENCHANT) sum = runtime::WrapAdd(sum, item.getEnchantAbilityValue(type));
    if (includeKind & ITEM_ABILITY_BIT_TYPE::REFINE) sum = runtime::WrapAdd(sum, item.getRefineAbilityValue(type));
  }
  return sum;
}

}  // namespace AiArenaLib
