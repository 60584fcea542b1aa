#pragma once
// One item: an item of the bag, one a hero wears, one on another player, or
// one a screen only shows. Joins the item's table rows with the state the
// server sends, and derives the main ability value and the item's own
// battle power from them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

namespace NetPacket {
struct sNetItemDetailInfoT;
struct sNetItemBaseInfoT;
}  // namespace NetPacket

class cCharacterData;

enum class eDiscompositionResult : int32_t { Success = 0, Locked = 1, Equiped = 2, NotExtract = 3 };

class cItemData {
 public:
  struct cItemAbilityData {
    eNetAbilityType abilityType = eNetAbilityType::NONE;
    int64_t value = 0;
  };
  // An ability array; positions may be empty. Copies of an item share it.
  using AbilityArray = std::shared_ptr<std::vector<std::optional<cItemAbilityData>>>;

  cItemData();
  explicit cItemData(int64_t itemIndex);
  cItemData(int64_t itemIndex, int64_t count);
  cItemData(uint64_t uid, int64_t itemIndex, int64_t count);
  // A display item at a refine count.
  static std::shared_ptr<cItemData> WithRefine(int64_t itemIndex, int64_t stackCount, int32_t refineCount);
  // A display item of an equipment record, its static sub abilities at their
  // highest values.
  static std::shared_ptr<cItemData> FromEquipRecord(const tbl::cItemEquipTable_Record& record);
  // A copy: shares the ability arrays, takes new observables holding the
  // source's values; screen marks, IsEquipped and the cool-down stay behind.
  static std::shared_ptr<cItemData> CopyOf(const cItemData& other);
  static std::shared_ptr<cItemData> New() { return std::make_shared<cItemData>(); }
  ~cItemData();
  cItemData(const cItemData&) = delete;
  cItemData& operator=(const cItemData&) = delete;

  void Apply(int64_t itemIndex);
  void Apply(int64_t itemIndex, int64_t count);
  void Apply(const NetPacket::sNetItemBaseInfoT& info);
  void Apply(const NetPacket::sNetItemDetailInfoT& detail);
  // Replaces the enchant entries, in the map's order; nothing is recomputed.
  void Apply(const runtime::Dictionary<eNetAbilityType, int32_t>& enchants);
  void SetEquipAbility(int64_t itemIndex, int32_t refineCount);
  void SetSubAbilities(const tbl::cItemEquipTable_Record& record);
  void SetPeriodTime();
  void SetPeriodTime(int64_t value) { _periodEndTime = value; }
  void AddCount(int64_t n);
  int64_t SubtractCount(int64_t n);
  void SetEquipData();
  // Starts the use cool-down of the item's skill, shared by items whose
  // skills share an ability.
  void StartCooldown();
  static std::shared_ptr<tbl::cReinAbilityTable_Record> FindAbiltyRecord(int64_t key);
  // Locks or unlocks on the server; a worn item names its hero.
  void SendPkt_ItemLock(bool isLock, uint64_t heroUid);

  // Stores the index (below 1 clears the record) and re-registers the
  // cool-down tracking.
  void SetIndex(int64_t index);

  uint64_t Uid() const { return _uid; }
  int64_t Index() const { return _itemIndex; }
  int64_t PeriodEndTime() const { return _periodEndTime; }
  int32_t RefineCount() const { return _refineCount; }
  eNetAbilityType MainAbilityType() const { return _mainAbilityType; }
  int64_t MainAbilityValue() const { return _mainAbilityValue; }
  const AbilityArray& SubAbilities() const { return _subAbilities; }
  const AbilityArray& RefineDatas() const { return _refineDatas; }
  const AbilityArray& EnchantDatas() const { return _enchantDatas; }
  void SetRefineDatas(AbilityArray a) { _refineDatas = std::move(a); }
  void SetEnchantDatas(AbilityArray a) { _enchantDatas = std::move(a); }
  const std::shared_ptr<tbl::cItemBasicTable_Record>& ItemBasicTableRecord() const { return _itemBasicTable; }
  int64_t TotalBattlePower() const { return _totalPower; }
  bool IsCoolDown() const { return _isCoolDown; }
  bool IsLocked() const { return _isLocked.Value(); }
  void SetLocked(bool v) { _isLocked.SetValue(v); }
  int64_t StackCount() const { return _stackCount.Value(); }
  void SetStackCount(int64_t v) { _stackCount.SetValue(v); }
  rx::Disposable SubscribeToLockState(std::function<void(const bool&)> action) {
    return _isLocked.Subscribe(std::move(action));
  }
  rx::Disposable SubscribeToStackCount(std::function<void(const int64_t&)> action) {
    return _stackCount.Subscribe(std::move(action));
  }

  eItemType ItemType() const;
  eNetItemSubType ItemSubType() const;
  eItemBoundType BoundType() const;
  int64_t MaxStackCount() const;
  eDiscompositionResult ResultDiscomposition() const;
  bool IsDiscomposition() const { return ResultDiscomposition() == eDiscompositionResult::Success; }
  bool IsNotSell() const;
  eNetResultType IsUsable(const cCharacterData* hero) const;
  bool IsQuickSlotRegist() const;
  std::string GetMinorOptionStringKey(size_t position) const;
  int64_t GetMaxHpValue() const { return SumOf(eNetAbilityType::MHP_IN); }
  int64_t GetMaxSpValue() const { return SumOf(eNetAbilityType::MSP_IN); }
  std::optional<cItemAbilityData> GetReinAbilityData(size_t position) const;
  std::optional<cItemAbilityData> GetSubAbilityData(eNetAbilityType type) const;

  bool IsEquipped = false;
  bool IsValiedMaterialType = false;
  bool IsSelected = false;
  bool IsNewItem = false;

 private:
  int64_t SumOf(eNetAbilityType type) const;
  void RegistryEvents();

  uint64_t _uid = 0;
  int64_t _totalPower = 0;
  int64_t _itemIndex = 0;
  int64_t _periodEndTime = 0;
  rx::ReactiveProperty<bool> _isLocked{false};
  rx::ReactiveProperty<int64_t> _stackCount{1};
  std::shared_ptr<tbl::cItemBasicTable_Record> _itemBasicTable;
  int32_t _refineCount = 0;
  eNetAbilityType _mainAbilityType = eNetAbilityType::NONE;
  int64_t _mainAbilityValue = 0;
  AbilityArray _subAbilities;
  AbilityArray _refineDatas;
  AbilityArray _enchantDatas;
  bool _isCoolDown = false;
  rx::Disposable _coolDownEvent;
};

}  // namespace VORN
