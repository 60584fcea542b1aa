#include "arena_sim/AiItemObject.h"

namespace AiArenaLib {

// ---- table records ----

bool AiItemProperty::setTable(const ItemBasicRecord* record) {
  m_pTable = record;
  auto* equips = TableManager::itemEquipTable();
  m_pEquip = record && equips && equips->Records() ? equips->GetRecord(record->ITEM_INDEX).get() : nullptr;
  return true;
}

bool AiItemProperty::isEquipType() const { return m_pTable && m_pTable->ITEM_TYPE_01 == eItemType::EQUIP; }

eNetEquipType AiItemProperty::getEquipType() const {
  if (!isEquipType()) return eNetEquipType::NONE;
  return static_cast<eNetEquipType>(static_cast<uint8_t>(static_cast<int32_t>(m_pTable->ITEM_TYPE_02) & 0xFF));
}

eNetItemSubType AiItemProperty::getItemSubType() const {
  return m_pTable ? m_pTable->ITEM_TYPE_02 : eNetItemSubType{};
}

eItemType AiItemProperty::getItemType() const { return m_pTable ? m_pTable->ITEM_TYPE_01 : eItemType::NONE; }

int64_t AiItemProperty::getItemIdx() const { return m_pTable ? m_pTable->ITEM_INDEX : 0; }

int32_t AiItemProperty::getEquipMainAbilityType() const {
  return m_pEquip ? static_cast<int32_t>(m_pEquip->MAIN_ABILITY_TYPE) : 0;
}

int32_t AiItemProperty::getEquipMainAbilityValue() const {
  // The column is 64-bit; the value keeps its low 32 bits.
  return m_pEquip ? static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(m_pEquip->MAIN_ABILITY_VALUE))) : 0;
}

// ---- item objects ----

void AiItemObject::setItemIdx(int64_t itemIdx) {
  auto* basics = TableManager::itemBasicTable();
  auto record = basics && basics->Records() ? basics->GetRecord(itemIdx) : nullptr;
  if (record) m_itemProperty.setTable(record.get());
}

// ---- options ----
// A sequence number below 0 is refused like one past the end, where the
// original indexing would fail.

AiItemObject::stItemOption::stItemOption(int32_t size)
    : MAX_ELEMENT(size), options(static_cast<size_t>(size > 0 ? size : 0)) {}

int32_t AiItemObject::stItemOption::getAbilitySumValue(int32_t type) const {
  int32_t sum = 0;
  for (int32_t i = 0; i < capacity && i < MAX_ELEMENT; ++i)
    if (options[i].type == type) sum = runtime::WrapAdd(sum, options[i].value);
  return sum;
}

bool AiItemObject::stItemOption::isValid(int32_t seq) const {
  return InRange(seq) && options[seq].type != 0 && options[seq].value > 0;
}

int32_t AiItemObject::stItemOption::getAbilityType(int32_t seq) const { return InRange(seq) ? options[seq].type : 0; }

int32_t AiItemObject::stItemOption::getAbilityValue(int32_t seq) const { return InRange(seq) ? options[seq].value : 0; }

bool AiItemObject::stItemOption::setAbility(int32_t type, int32_t value) {
  if (!InRange(capacity) || value == 0 || type == 0 || options[capacity].type != 0) return false;
  options[capacity] = {static_cast<int16_t>(type), value};
  ++capacity;
  return true;
}

bool AiItemObject::stItemOption::setAbility(int32_t seq, int32_t type, int32_t value) {
  if (!InRange(seq) || type == 0 || value == 0) return false;
  options[seq] = {static_cast<int16_t>(type), value};
  return true;
}

bool AiItemObject::stItemOption::resetAbility(int32_t seq) {
  if (!InRange(seq)) return false;
  options[seq] = {};
  // Clearing an entry that was already empty would take the count below 0
  // and the next append would write before the first entry: it stops at 0.
  if (capacity > 0) --capacity;
  return true;
}

const AiItemObject::stItemSetEffctKeyData* AiItemObject::stItemSetEffectTable::getSetEffctData(int32_t setKey) const {
  for (const auto& d : keyData)
    if (d.itemSetKey == setKey) return &d;
  return nullptr;
}

void AiItemObject::stItemSetEffectTable::getSetEffctList(int32_t setKey, std::vector<stItemSetEffctKeyData>& list) const {
  // An empty table has no last entry to compare with and adds nothing.
  if (keyData.empty() || keyData.back().itemSetKey < setKey) return;
  for (const auto& d : keyData)
    if (d.itemSetKey <= setKey) list.push_back(d);
}

}  // namespace AiArenaLib
