/*
 * Copies an equipped item's options out of the deck entry and sums them by ability type. Sums wrap
 * as int32, and a type that is not found reads 0.
 */
#include "arena_sim/AiCommonEquipItemObject.h"

namespace AiArenaLib {

void AddAbilityValue(AbilityValueMap& map, int32_t type, int32_t value) {
  for (auto& e : map)
    if (e.first == type) {
      e.second = runtime::WrapAdd(e.second, value);
      return;
    }
  map.emplace_back(type, value);
}

void AiCommonEquipItemObject::Set(const sNetDeckEquipDetailInfoT& entry) {
  m_baseInfo.Idx = entry.ItemIdx;
  m_refine = entry.Refine;
  // Options are appended while index and refine are overwritten, so a second Set on the same
  // object would add its options to the first ones.
  m_minorAbilityList.insert(m_minorAbilityList.end(), entry.MinorAbility.begin(), entry.MinorAbility.end());
  m_enchantAbilityList.insert(m_enchantAbilityList.end(), entry.EnchantAbility.begin(), entry.EnchantAbility.end());
}

int32_t AiCommonEquipItemObject::getAbilitySum(const std::vector<sNetItemAbilityT>& list, int32_t type) {
  int32_t sum = 0;
  for (const auto& a : list)
    if (a.Type == type) sum = runtime::WrapAdd(sum, a.Value);
  return sum;
}

int32_t AiCommonEquipItemObject::getMainAbilityValue(int32_t type) const {
  if (!m_itemProperty || m_itemProperty->getEquipMainAbilityType() != type) return 0;
  return m_itemProperty->getEquipMainAbilityValue();
}

void AiCommonEquipItemObject::getAbilityList(AbilityValueMap& map) const {
  for (const auto* list : {&m_minorAbilityList, &m_enchantAbilityList, &m_refineAbilityList})
    for (const auto& a : *list) {
      // Leaves the whole method, not just this list: a type 0 among the minor options also skips
      // the enchant options.
      if (a.Type == 0) return;
      AddAbilityValue(map, a.Type, a.Value);
    }
}

}  // namespace AiArenaLib
