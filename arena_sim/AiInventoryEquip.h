#pragma once
// A character's equipped items and their ability sums.
#include <cstdint>
#include <utility>
#include <vector>

#include "arena_sim/ArenaRecords.h"
#include "arena_sim/ArenaTables.h"

namespace AiArenaLib {

class AiCharacter;

namespace ITEM_ABILITY_BIT_TYPE {
enum : int32_t { MAIN = 1, MINOR = 2, ENCHANT = 4, REFINE = 8 };
}

class AiItemProperty {
 public:
  const VORN::cItemBasicTable::Record* m_pTable = nullptr;
  const VORN::cItemEquipTable::Record* m_pEquip = nullptr;
  const VORN::cItemSetEffectTable::Record* m_pSetEffect = nullptr;  // never set
  bool setTable(const VORN::cItemBasicTable::Record* r);
};

class AiCommonEquipItemObject {
 public:
  sNetItemBaseInfoT m_baseInfo;
  uint8_t m_refine = 0;
  std::vector<sNetItemAbilityT> m_minorAbilityList, m_enchantAbilityList, m_refineAbilityList;
  AiItemProperty baseProperty;             // the base item's property
  AiItemProperty* m_itemProperty = nullptr;  // the item's own reference; nothing sets it
  void setItemIdx(int64_t idx);
  void Set(const sNetDeckEquipDetailInfoT& e);
  static int32_t getAbilitySum(const std::vector<sNetItemAbilityT>& list, int32_t type);
  int32_t getMainAbilityValue(int32_t type) const;
  void getAbilityList(std::vector<std::pair<int32_t, int32_t>>& map) const;
};

class AiInventoryEquip {
 public:
  explicit AiInventoryEquip(AiCharacter* owner) : _owner(owner) {}
  void InsertItems(const std::vector<sNetDeckEquipDetailInfoT>& list);
  const std::vector<std::pair<int64_t, AiCommonEquipItemObject>>& GetItems() const { return _items; }
  AiCharacter* getOwner() const { return _owner; }
  int32_t getEquipAbilityValue(int32_t includeKind, int32_t type) const;

 private:
  AiCharacter* _owner;
  std::vector<std::pair<int64_t, AiCommonEquipItemObject>> _items;
};

void AddTo(std::vector<std::pair<int32_t, int32_t>>& map, int32_t type, int32_t value);

}  // namespace AiArenaLib
