#include "arena_sim/AiInventoryEquip.h"

namespace AiArenaLib {

void AddTo(std::vector<std::pair<int32_t, int32_t>>& map, int32_t type, int32_t value) {
  for (auto& e : map)
    if (e.first == type) {
      e.second = runtime::WrapAdd(e.second, value);
      return;
    }
  map.emplace_back(type, value);
}

bool AiItemProperty::setTable(const VORN::cItemBasicTable::Record* r) {
  m_pTable = r;
  auto* eq = TableManager::itemEquipTable();
  m_pEquip = eq && eq->Records() ? eq->GetRecord(r->ITEM_INDEX).get() : nullptr;
  return true;
}

void AiCommonEquipItemObject::setItemIdx(int64_t idx) {
  auto* t = TableManager::itemBasicTable();
  auto r = t && t->Records() ? t->GetRecord(idx) : nullptr;
  if (r) baseProperty.setTable(r.get());
}

void AiCommonEquipItemObject::Set(const sNetDeckEquipDetailInfoT& e) {
  m_baseInfo.Idx = e.ItemIdx;
  m_refine = e.Refine;
  for (const auto& a : e.MinorAbility) m_minorAbilityList.push_back(a);
  for (const auto& a : e.EnchantAbility) m_enchantAbilityList.push_back(a);
}

int32_t AiCommonEquipItemObject::getAbilitySum(const std::vector<sNetItemAbilityT>& list, int32_t type) {
  int32_t s = 0;
  for (const auto& a : list)
    if (a.Type == type) s = runtime::WrapAdd(s, a.Value);
  return s;
}

int32_t AiCommonEquipItemObject::getMainAbilityValue(int32_t type) const {
  if (!m_itemProperty || !m_itemProperty->m_pEquip) return 0;
  return I(m_itemProperty->m_pEquip->MAIN_ABILITY_TYPE) == type
             ? static_cast<int32_t>(m_itemProperty->m_pEquip->MAIN_ABILITY_VALUE)
             : 0;
}

void AiCommonEquipItemObject::getAbilityList(std::vector<std::pair<int32_t, int32_t>>& map) const {
  for (const auto* list : {&m_minorAbilityList, &m_enchantAbilityList, &m_refineAbilityList})
    for (const auto& a : *list) {
      if (a.Type == 0) return;  // an empty entry ends the whole item
      AddTo(map, a.Type, a.Value);
    }
}

void AiInventoryEquip::InsertItems(const std::vector<sNetDeckEquipDetailInfoT>& list) {
  for (const auto& e : list) {
    if (e.ItemIdx == 0) continue;
    AiCommonEquipItemObject item;
    item.setItemIdx(e.ItemIdx);
    item.Set(e);
    _items.emplace_back(e.ItemIdx, std::move(item));
  }
}

int32_t AiInventoryEquip::getEquipAbilityValue(int32_t kind, int32_t type) const {
  int32_t s = 0;
  for (const auto& [idx, item] : _items) {
    if (kind & ITEM_ABILITY_BIT_TYPE::MAIN) s = runtime::WrapAdd(s, item.getMainAbilityValue(type));
    if (kind & ITEM_ABILITY_BIT_TYPE::MINOR) s = runtime::WrapAdd(s, item.getAbilitySum(item.m_minorAbilityList, type));
    if (kind & ITEM_ABILITY_BIT_TYPE::ENCHANT)
      s = runtime::WrapAdd(s, item.getAbilitySum(item.m_enchantAbilityList, type));
    if (kind & ITEM_ABILITY_BIT_TYPE::REFINE) s = runtime::WrapAdd(s, item.getAbilitySum(item.m_refineAbilityList, type));
  }
  return s;
}

}  // namespace AiArenaLib
