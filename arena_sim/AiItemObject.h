#pragma once
// The item model of the simulator: an item's table records and the base of
// the item objects, with the option and set-bonus records of that model.
#include <cstdint>
#include <vector>

#include "arena_sim/ArenaTables.h"
#include "runtime/Numbers.h"

namespace AiArenaLib {

using VORN::eItemType;
using VORN::eNetEquipType;
using VORN::eNetItemSubType;
using ItemBasicRecord = VORN::cItemBasicTable::Record;
using ItemEquipRecord = VORN::cItemEquipTable::Record;
using ItemSetEffectRecord = VORN::cItemSetEffectTable::Record;

// The table records of one item. An item without a basic record reads as
// no equipment (type NONE, index 0) rather than failing.
class AiItemProperty {
 public:
  const ItemBasicRecord* m_pTable = nullptr;
  const ItemEquipRecord* m_pEquip = nullptr;
  const ItemSetEffectRecord* m_pSetEffect = nullptr;  // nothing sets it: items carry no set

  bool setTable(const ItemBasicRecord* record);
  void initialize() { m_pTable = nullptr; }
  eNetEquipType getEquipType() const;
  bool isEquipType() const;
  eNetItemSubType getItemSubType() const;
  eItemType getItemType() const;
  int64_t getItemIdx() const;
  bool isSetItem() const { return m_pSetEffect != nullptr; }
  int64_t getItemSetIdx() const { return m_pSetEffect ? m_pSetEffect->SET_INDEX : 0; }
  int32_t getEquipMainAbilityType() const;
  int32_t getEquipMainAbilityValue() const;
};

class AiItemObject {
 public:
  static constexpr int32_t MAX_ITEM_MINOR_ABILITY_COUNT = 4;
  static constexpr int32_t MAX_ENCHANT_NORMAL_COUNT = 3;
  static constexpr int32_t MAX_ENCHANT_SPECIAL_COUNT = 0;
  static constexpr int32_t MAX_ENCHANT_COUNT = 3;
  static constexpr int32_t MAX_ITEM_REFINE_ABILITY_COUNT = 6;

  struct stAbility {
    int16_t type = 0;  // eNetAbilityType; NONE (0) marks an empty entry
    int32_t value = 0;
  };

  // A fixed number of option entries, filled from the front.
  class stItemOption {
   public:
    int32_t MAX_ELEMENT;
    std::vector<stAbility> options;
    int32_t capacity = 0;

    explicit stItemOption(int32_t size);
    int32_t getAbilitySumValue(int32_t type) const;
    bool isValid(int32_t seq) const;
    int32_t getAbilityType(int32_t seq) const;
    int32_t getAbilityValue(int32_t seq) const;
    bool setAbility(int32_t type, int32_t value);
    bool setAbility(int32_t seq, int32_t type, int32_t value);
    bool resetAbility(int32_t seq);
    int32_t getCapacity() const { return capacity; }

   private:
    bool InRange(int32_t seq) const { return seq >= 0 && seq < MAX_ELEMENT; }
  };

  // The bonus of a set for a number of pieces.
  class stItemSetEffctKeyData {
   public:
    int32_t itemSetKey = 0;  // pieces the bonus needs
    std::vector<stAbility> abilitys;
  };

  class stItemSetEffectTable {
   public:
    std::vector<stItemSetEffctKeyData> keyData;
    const stItemSetEffctKeyData* getSetEffctData(int32_t setKey) const;
    void getSetEffctList(int32_t setKey, std::vector<stItemSetEffctKeyData>& list) const;
  };

  int64_t itemUid = 0;  // nothing sets it in the simulator
  AiItemProperty m_itemProperty;

  AiItemObject() = default;
  AiItemObject(const AiItemObject&) = default;
  AiItemObject& operator=(const AiItemObject&) = default;
  AiItemObject(AiItemObject&&) = default;
  AiItemObject& operator=(AiItemObject&&) = default;
  virtual ~AiItemObject() = default;

  // No item kind of the simulator overrides these: they answer "nothing".
  virtual bool isEquipItem() const { return false; }
  virtual int32_t getItemMainValue() const { return 0; }
  virtual int32_t getItemMinorAbilityValue(int32_t /*type*/) const { return 0; }
  virtual int32_t getMinorAbilityCnt() const { return 0; }
  virtual int32_t getItemEnchantValue(int32_t /*type*/) const { return 0; }
  virtual int32_t getEnchantOptionCnt() const { return 0; }
  virtual int32_t getItemRefineValue(int32_t /*type*/) const { return 0; }
  virtual int32_t getRefineOptionCnt() const { return 0; }
  virtual int32_t getItemAbility(int32_t /*type*/) const { return 0; }
  virtual int32_t getMinorOptionType(int32_t /*seq*/) const { return 0; }
  virtual int32_t getMinorOptionValue(int32_t /*seq*/) const { return 0; }
  virtual int32_t getEnchantOptionType(int32_t /*seq*/) const { return 0; }
  virtual int32_t getEnchantOptionValue(int32_t /*seq*/) const { return 0; }
  virtual int32_t getRefineOptionType(int32_t /*seq*/) const { return 0; }
  virtual int32_t getRefineOptionValue(int32_t /*seq*/) const { return 0; }
  virtual void setItemEnchantValue(int32_t /*type*/, int32_t /*value*/) {}
  virtual void setItemEnchantValue(int32_t /*seq*/, int32_t /*type*/, int32_t /*value*/) {}
  virtual void setItemRefineValue(int32_t /*seq*/, int32_t /*type*/, int32_t /*value*/) {}
  virtual void setItemRefineValue(int32_t /*type*/, int32_t /*value*/) {}
  virtual void initItemRefineOption() {}
  virtual int64_t getItemSetIdx() const { return 0; }
  virtual void setItemMinorAbilityValue(int32_t /*seq*/, int32_t /*type*/, int32_t /*value*/) {}

  // Looks the item's records up; a missing basic record leaves the property empty.
  void setItemIdx(int64_t itemIdx);
  int64_t getItemUID() const { return itemUid; }
  AiItemProperty& getProperty() { return m_itemProperty; }
  const AiItemProperty& getProperty() const { return m_itemProperty; }
};

}  // namespace AiArenaLib
