/*
 * Keeps a hero as one shared object: records go in through Apply or Create, single changes through
 * setters, and callers read fields back or ask for derived values. Worn items sit in a fixed array
 * whose slots are found by type, while skills sit in dictionaries with the passive ones held
 * apart. The Merge methods work on buckets the caller passes by reference, and GetStat answers
 * with an optional result that must be tested before use. The inline setters write one field and
 * recompute nothing, so the exp limits and the stored battle power do not follow them.
 */
#pragma once
// One hero: identity, level and experience, stances and skills, the ten
// items it wears and its costumes; its total stats (four stat buckets merged
// in a fixed order) and its battle power.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "runtime/Dictionary.h"
#include "state/StatBucket.h"
#include "state/StatFormulas.h"
#include "state/cItemData.h"
#include "state/LocalSkillCaster.h"
#include "state/cSkillData.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

namespace NetPacket {
// Forward declarations are enough here because the methods take these records by reference. Code
// that reads their fields has to include the full message headers itself.
struct sNetCharacterBaseInfoT;
namespace C2S {
struct sNetRecv_CharacterPromotionT;
}
}  // namespace NetPacket


// The base class lets a hero hand out shared pointers to itself. That works only for an object
// already owned by a shared_ptr, so create heroes with New or Make; a hero on the stack would
// throw from shared_from_this.
class cCharacterData : public std::enable_shared_from_this<cCharacterData> {
 public:
  // Each slot stores its equip type beside its item, so code looks a slot up by that type and does
  // not use the enum value as an array position.
  static constexpr size_t kSlotCount = 10;
  using EquipSlots = std::array<std::pair<eNetEquipType, std::shared_ptr<cItemData>>, kSlotCount>;
  using HeroMap = runtime::Dictionary<uint64_t, std::shared_ptr<cCharacterData>>;

  cCharacterData();
  // A free-standing hero: stances and level-1 skills from the tables.
  static std::shared_ptr<cCharacterData> Make(uint64_t uid, int32_t level, int64_t tableIndex);
  // Gives an empty hero with the member defaults and whatever the constructor sets. Unlike Make,
  // it takes no uid, level or table index, so the caller has to supply them.
  static std::shared_ptr<cCharacterData> New() { return std::make_shared<cCharacterData>(); }
  // True when the record added a hero to the map.
  static bool Create(HeroMap& heroes, std::vector<int64_t>& tableIndexes, const NetPacket::sNetCharacterBaseInfoT& r);

  void Apply(const NetPacket::sNetCharacterBaseInfoT& r);
  void SetupCharacterStanceInfo();
  void SetEquipItem(const NetPacket::sNetItemDetailInfoT& detail);
  int64_t GetBackItemIndex() const;
  // Stores the index without checking it against the hero's stances or their unlock state; a
  // caller that needs such a check makes it first, for example with IsUnlockStance.
  void SetStanceIndex(int64_t stanceIndex) { _curStanceIndex = stanceIndex; }
  // Compares the table index, not the uid, so two heroes built from the same table row both match.
  bool IsMatching(int64_t tableIndex) const { return tableIndex == _characterIndex; }
  bool IsUnlockStance(int64_t stanceIndex) const;
  void UnlockStance(int64_t stanceIndex);

  void ApplyLevel(int32_t level, int64_t exp);
  void ApplyPromotion(const NetPacket::C2S::sNetRecv_CharacterPromotionT& reply);
  void RefreshExp(int64_t exp, int64_t gainedExp, bool recomputeLevel);
  void RefreshLevel(int32_t level, bool announce);
  void CalculMaxExp();

  std::shared_ptr<cSkillData> GetSkillData(int64_t skillIndex) const;
  bool TryGetSkillData(int64_t skillIndex, std::shared_ptr<cSkillData>& out) const;
  std::vector<std::shared_ptr<cSkillData>> GetSkillDatas() const;
  std::vector<std::shared_ptr<cSkillData>> GetSkillDatas(int64_t stanceIndex) const;
  float GetSkillCooltime(int64_t skillIndex);
  void InitSkillUseCount();
  void SetupSkillLevel(int64_t skillIndex, int16_t level);

  std::shared_ptr<cItemData> GetEquippedItem(eNetEquipType type) const;
  // Puts the item (or none) in the slot of that type.
  void SetEquippedItem(eNetEquipType type, std::shared_ptr<cItemData> item) {
    // A type without a slot gives a null pointer, and the item is then dropped without any report.
    // The old item is released by the assignment; nothing else in the hero is updated here.
    if (auto* slot = SlotOf(type)) *slot = std::move(item);
  }
  bool CheckEquippedItem(int64_t itemIndex) const;
  eNetEquipType GetEquipType(uint64_t itemUid) const;
  int32_t GetEquipRefineCount(eNetEquipType type) const;
  void GetEquipItemValue(eNetAbilityType valueType, eNetAbilityType rateType, float& value, float& rate) const;
  float GetEquipItemValue(eNetAbilityType valueType, eNetAbilityType rateType) const;
  // The worn items' minor and enchant abilities (main and refine ones do not count).
  sAttackerValue GetEquipItemAttackerOptionValue() const;
  sVictimValue GetEquipItemVictimOptionValue() const;
  // The span does not own the uids, so the caller's array must stay alive and unchanged for the
  // whole call. The same holds for the list of types in UnEquipItem and GetStat.
  void EquipItem(std::span<const uint64_t> itemUids, uint64_t heroUid, bool refresh);
  void UnEquipItem(eNetEquipType type, bool isDelete, bool refresh);
  void UnEquipItem(std::span<const eNetEquipType> types, bool isDelete, bool refresh);
  std::vector<std::shared_ptr<cItemData>> GetEquipSetEffectList(int64_t setIndex) const;
  void ShowChangedStatusValue();
  void ClearChangedItemDatas();

  // Total stats.
  void MergeStat(cStatBucket& characterStatDic, cStatBucket& itemBasicStatDic, cStatBucket& itemUpdateStatDic,
                 cStatBucket& subStatDic, int64_t stanceIndex, bool isEmptyCaseAdd, bool isUseOnlyBasicStat,
                 bool isArena);
  void MergeCharacterStat(cStatBucket& statDic, bool isEmptyCaseAdd);
  void MergeEquipItemStat(cStatBucket& itemBasicStatDic, cStatBucket& itemRefineStatDic, cStatBucket& subStatDic,
                          bool isEmptyCaseAdd);
  static void MergeStanceOptionStat(cStatBucket& statDic, int64_t stanceIndex, bool isEmptyCaseAdd);
  // Static, so it changes only the bucket it is given and needs no hero. The overload below does
  // the same job on a plain dictionary keyed by the ability number.
  static void MergeStatValue(cStatBucket& statDic, int32_t abilityType, float value, bool isRemoveEmpty,
                             bool isEmptyCaseAdd);
  static void MergeStatValue(runtime::Dictionary<int32_t, float>& statDic, int32_t abilityType, float value,
                             bool isRemoveEmpty, bool isEmptyCaseAdd);
  // None for a hero without stances; an empty result for an empty request.
  std::optional<StatResult> GetStat(int64_t stanceIndex, std::span<const eCharacterStatType> calculTypes);
  std::optional<StatResult> GetStat(int64_t stanceIndex);
  std::optional<StatResult> GetDetailStat(int64_t stanceIndex, bool isCalculAspdPerValue);
  // Every derived stat in the order the detail view requests them.
  static const std::vector<eCharacterStatType>& DetailStatTypes();

  // Battle power.
  int32_t GetStatBattlePower(int64_t stanceIndex);
  int32_t GetSkillBattlePower();
  int32_t GetBattlePower(int64_t stanceIndex);
  void RefreshBattlePower(bool isEventCall);

  uint64_t Uid() const { return _uid; }
  void SetUid(uint64_t v) { _uid = v; }
  int32_t Level() const { return _level; }
  // A plain store: the exp limits, best level and battle power keep their old values. ApplyLevel
  // and RefreshLevel are the separate entry points for a level change.
  void SetLevel(int32_t v) { _level = v; }
  // Not const, unlike Level(), so it cannot be called through a const hero. The costume index
  // getters, GetStat and the battle power methods have the same limit.
  int32_t BestLevel();
  void SetBestLevel(int32_t v) { _bestLevel = v; }
  int64_t Exp() const { return _exp; }
  void SetExp(int64_t v) { _exp = v; }
  int64_t PreLvMaxExp() const { return _preLvMaxExp; }
  int64_t CurLvMaxExp() const { return _curLvMaxExp; }
  int64_t TableIndex() const { return _characterIndex; }
  void SetTableIndex(int64_t v) { _characterIndex = v; }
  int64_t CurStanceIndex() const { return _curStanceIndex; }
  // Returns the hero's own vector, not a copy. Test each entry before use, and do not keep
  // iterators across a call that may change the stances.
  const std::vector<std::shared_ptr<cStanceData>>& StanceDatas() const { return _stanceDatas; }
  // Looks only at the array's size, so a hero whose entries are all null pointers still counts as
  // having stances.
  bool HasStances() const { return !_stanceDatas.empty(); }
  const std::vector<int64_t>& SkillIndexs() const { return _skillIndexs; }
  const runtime::Dictionary<int64_t, std::shared_ptr<cSkillData>>& SkillDatas() const { return _skillDatas; }
  const runtime::Dictionary<int64_t, std::shared_ptr<cSkillData>>& PassiaveSkillData() const {
    return _passiveSkillDatas;
  }
  bool IsRecvEquipItemData() const { return _isRecvEquipItemData; }
  void SetIsRecvEquipItemData(bool v) { _isRecvEquipItemData = v; }
  const EquipSlots& EquipItemDatas() const { return _equipItemDatas; }
  // Widens the stored 32-bit value, so the result always fits the int32_t that PreBattlePower
  // returns.
  int64_t BattlePower() const { return _battlePower; }
  int32_t PreBattlePower() const { return _preBattlePower; }
  int64_t WeaponCostumeIndex();
  int64_t ClothesCostumeIndex();
  int64_t BackCostumeIndex();
  // The back costume has no setter here, so both its index and this flag change only from inside
  // the class.
  bool VisibleBackCostume() const { return _visibleBackCostume; }
  void SetClothesCostumeIndex(int64_t v) { _clothesCostumeIndex = v; }
  void SetWeaponCostumeIndex(int64_t v) { _weaponCostumeIndex = v; }
  std::shared_ptr<tbl::cCharacterBasicTable_Record> CharacterBasicTableRecord() const;
  std::shared_ptr<tbl::cCharacterLevelTable_Record> CharacterLevelTableRecord();
  const std::vector<std::shared_ptr<cItemData>>& IndicateEquipItemList() const { return _indicateEquipItemList; }
  const std::vector<std::shared_ptr<cItemData>>& IndicateUnequipItemList() const { return _indicateUnequipItemList; }

 private:
  // Points into the slot array. Null means there is no slot for the type, while a valid pointer to
  // an empty shared_ptr means the slot exists but nothing is worn, so callers have two cases to
  // test.
  std::shared_ptr<cItemData>* SlotOf(eNetEquipType type);
  const std::shared_ptr<cItemData>* SlotOf(eNetEquipType type) const;
  int64_t FirstStanceIndex() const;
  // Each of the own player pawns of the current zone world whose table index matches.
  template <class F>
  static void ForOwnPawn(int64_t tableIndex, F&& f);

  uint64_t _uid = 0;
  int32_t _level = 1;
  int32_t _bestLevel = 0;
  int64_t _exp = 0;
  int64_t _preLvMaxExp = 0;
  int64_t _curLvMaxExp = 0;
  int64_t _characterIndex = 0;
  int64_t _curStanceIndex = 0;
  // Entries may be empty; an empty array is a hero without stances.
  std::vector<std::shared_ptr<cStanceData>> _stanceDatas;
  std::vector<int64_t> _skillIndexs;
  runtime::Dictionary<int64_t, std::shared_ptr<cSkillData>> _skillDatas;
  runtime::Dictionary<int64_t, std::shared_ptr<cSkillData>> _passiveSkillDatas;
  bool _isRecvEquipItemData = false;
  // A default-built pair holds the zero enum value and a null item, so the slots carry no distinct
  // types until code assigns them.
  EquipSlots _equipItemDatas;
  int32_t _battlePower = 0;
  int32_t _preBattlePower = 0;
  std::vector<std::shared_ptr<cItemData>> _indicateUnequipItemList;
  std::vector<std::shared_ptr<cItemData>> _indicateEquipItemList;
  int64_t _weaponCostumeIndex = 0;
  int64_t _clothesCostumeIndex = 0;
  int64_t _backCostumeIndex = 0;
  bool _visibleBackCostume = false;
};

}  // namespace VORN
