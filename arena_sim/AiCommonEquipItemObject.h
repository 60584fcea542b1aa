#pragma once
// One item of a character's arena deck with the options it was equipped with.
#include <cstdint>
#include <utility>
#include <vector>

#include "arena_sim/AiItemObject.h"
#include "arena_sim/ArenaRecords.h"

namespace AiArenaLib {

// Ability type to summed value, in first-insertion order.
using AbilityValueMap = std::vector<std::pair<int32_t, int32_t>>;
// Adds value under type (a type not yet present counts as 0), wrapping as int32.
void AddAbilityValue(AbilityValueMap& map, int32_t type, int32_t value);

class AiCommonEquipItemObject : public AiItemObject {
 public:
  sNetItemBaseInfoT m_baseInfo;
  uint8_t m_refine = 0;
  std::vector<sNetItemAbilityT> m_minorAbilityList;
  std::vector<sNetItemAbilityT> m_enchantAbilityList;
  std::vector<sNetItemAbilityT> m_refineAbilityList;  // never filled
  // The item's own property reference, apart from the base's m_itemProperty.
  // Nothing sets it, so main ability values read 0.
  AiItemProperty* m_itemProperty = nullptr;

  void Set(const sNetDeckEquipDetailInfoT& entry);
  static int32_t getAbilitySum(const std::vector<sNetItemAbilityT>& list, int32_t type);
  int32_t getMainAbilityValue(int32_t type) const;
  int32_t getMinorAbilityValue(int32_t type) const { return getAbilitySum(m_minorAbilityList, type); }
  int32_t getEnchantAbilityValue(int32_t type) const { return getAbilitySum(m_enchantAbilityList, type); }
  int32_t getRefineAbilityValue(int32_t type) const { return getAbilitySum(m_refineAbilityList, type); }
  // Adds the minor, enchant and refine options to map; an empty entry ends the item.
  void getAbilityList(AbilityValueMap& map) const;
};

}  // namespace AiArenaLib
