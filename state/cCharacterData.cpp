/*
 * Keeps one owned hero in step with the server's records and the game tables: level, experience,
 * stances, skills, worn items and looks. Create finds or adds the hero by uid and lets Apply
 * refill it; Make builds one from the tables alone. EquipItem and UnEquipItem move items between
 * the bag and the slots and note them in two change lists, which ShowChangedStatusValue turns into
 * a difference and then empties. Apply needs a hero already held by a shared_ptr, because it hands
 * a shared pointer of itself to the skills.
 */
#include "state/cCharacterData.h"

#include <algorithm>

#include "framework/MyDebug.h"
#include "messages/c2s/Costume_records.h"
#include "messages/common/Records_records.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

using detail::Row;
using TM = TableManager;
using E = eNetEquipType;

namespace {

// An item without a row or without a mapped sub type gives NONE. No slot has that type, so SlotOf
// then answers null and the callers pass the item over.
eNetEquipType EquipTypeOf(const cItemData& item) {
  const auto& r = item.ItemBasicTableRecord();
  if (!r) return E::NONE;
  E type = E::NONE;
  TM::itemSubTypeToEquipType().TryGetValue(r->ITEM_TYPE_02, type);
  return type;
}

bool IsViewStance(int64_t stanceIndex) {
  const auto r = Row(TM::stanceBasicTable(), stanceIndex);
  return r && r->STANCE_USE_TYPE == "VIEW";
}

}  // namespace

cCharacterData::cCharacterData() {
  // This sets the slot order that every loop over the worn items follows. Each type appears once,
  // so the search by type in SlotOf has a single answer.
  const E order[kSlotCount] = {E::WEAPON, E::ARMOR,    E::BELT, E::GLOVE,    E::SHOES,
                               E::EARRING, E::NECKLACE, E::RING, E::ARTIFACT, E::BACK};
  for (size_t i = 0; i < kSlotCount; ++i) _equipItemDatas[i] = {order[i], nullptr};
}

std::shared_ptr<cCharacterData> cCharacterData::Make(uint64_t uid, int32_t level, int64_t tableIndex) {
  auto hero = std::make_shared<cCharacterData>();
  hero->_uid = uid;
  hero->_level = level;
  hero->_bestLevel = level;
  // The table index must be set before the stance setup, which looks up the hero's row by it.
  hero->_characterIndex = tableIndex;
  hero->SetupCharacterStanceInfo();
  return hero;
}

// Returns true only for a uid not held before. A known hero is refilled in the same object, so
// pointers to it stay good, and its table index is listed just once.
bool cCharacterData::Create(HeroMap& heroes, std::vector<int64_t>& tableIndexes,
                            const NetPacket::sNetCharacterBaseInfoT& r) {
  if (std::find(tableIndexes.begin(), tableIndexes.end(), r.Idx) == tableIndexes.end()) tableIndexes.push_back(r.Idx);
  bool added = false;
  if (heroes.ContainsKey(r.Uid)) {
    MyDebug::Log([&] { return runtime::Format("Modify Character {0} : {1}", {r.Uid, r.Idx}); }, "#FF00FFFF");
  } else {
    heroes.Add(r.Uid, New());
    added = true;
  }
  heroes.At(r.Uid)->Apply(r);
  return added;
}

void cCharacterData::Apply(const NetPacket::sNetCharacterBaseInfoT& r) {
  _uid = r.Uid;
  // A level of 0 from the server is taken as 1. The best level is stored as sent; BestLevel lifts
  // it later if it is below the level.
  _level = r.Level == 0 ? 1 : r.Level;
  _bestLevel = r.BestLevel;
  _exp = r.Exp;
  _characterIndex = r.Idx;
  _curStanceIndex = r.StanceIdx;

  // The list starts with one place for each entry. An entry that is null or has no row leaves its
  // place null, and one that is not VIEW gives up a place at the end. For VIEW, other, VIEW the
  // size goes from 3 to 2 and the two kept stances sit at 0 and 1. Readers must therefore expect
  // null entries.
  std::vector<std::shared_ptr<cStanceData>> stances(r.StanceList.size());
  size_t at = 0;
  for (const auto& s : r.StanceList) {
    if (!s || !Row(TM::stanceBasicTable(), s->StanceIdx)) {
      ++at;
      continue;
    }
    if (IsViewStance(s->StanceIdx)) {
      stances[at++] = std::make_shared<cStanceData>(*s);
    } else {
      stances.pop_back();
    }
  }
  _stanceDatas = std::move(stances);

  // Indexes keep the positions of the server's list; a null entry leaves 0 at its place and gets
  // no skill data.
  _skillIndexs.assign(r.ActiveSkillList.size(), 0);
  _skillDatas.Clear();
  // This throws std::bad_weak_ptr when no shared_ptr owns the hero, so Apply cannot run on a hero
  // on the stack or from the constructor.
  auto self = shared_from_this();
  for (size_t i = 0; i < r.ActiveSkillList.size(); ++i) {
    const auto& s = r.ActiveSkillList[i];
    if (!s) continue;
    _skillIndexs[i] = s->Idx;
    _skillDatas.Set(s->Idx, std::make_shared<cSkillData>(self, *s));
  }
  // Works only because the skills were cleared above, since the setup returns early while any are
  // held. When the hero's row exists, it also replaces the stances just read with those of the
  // table.
  if (r.ActiveSkillList.empty()) SetupCharacterStanceInfo();
  _passiveSkillDatas.Clear();
  for (const auto& s : r.PassiveSkillList)
    if (s) _passiveSkillDatas.Set(s->Idx, std::make_shared<cSkillData>(self, *s));
  for (const auto& e : r.Equip)
    if (e) SetEquipItem(*e);
  _weaponCostumeIndex = r.CostumeWeaponIdx;
  _clothesCostumeIndex = r.CostumeClothesIdx;
  _visibleBackCostume = r.IsBackVisible;
  // Read after the equipment loop, because the back look comes from the item in the BACK slot and
  // not from a costume field of the record.
  _backCostumeIndex = GetBackItemIndex();
  if (auto* dm = DataManager::inst()) dm->CostumeData().DataSetCharacter(_uid, _visibleBackCostume);
  _isRecvEquipItemData = true;
}

void cCharacterData::SetupCharacterStanceInfo() {
  // Skills already held win over the table defaults, so a second call changes nothing.
  if (_skillDatas.Count() > 0) return;
  const auto hero = Row(TM::characterBasicTable(), _characterIndex);
  if (!hero) return;
  std::vector<std::shared_ptr<tbl::cStanceBasicTable_Record>> rows;
  for (int64_t idx : {hero->STANCE_INDEX01, hero->STANCE_INDEX02}) {
    const auto r = Row(TM::stanceBasicTable(), idx);
    if (r && r->STANCE_USE_TYPE == "VIEW") rows.push_back(r);
  }
  _stanceDatas.clear();
  // The flag is true when the stance's row names an item in either GET_ITEM column.
  for (const auto& r : rows)
    _stanceDatas.push_back(
        std::make_shared<cStanceData>(r->STANCE_INDEX, r->GET_ITEM_INDEX_01 != 0 || r->GET_ITEM_INDEX_02 != 0));
  _skillIndexs.clear();
  // Collects the skills in stance order, without zeros or repeats: 11, 12, 0, 13 followed by 12,
  // 14, 0, 0 gives 11, 12, 13, 14.
  for (const auto& r : rows)
    for (int64_t skill : {r->SKILL_INDEX_01, r->SKILL_INDEX_02, r->SKILL_INDEX_03, r->SKILL_INDEX_04})
      if (skill != 0 && std::find(_skillIndexs.begin(), _skillIndexs.end(), skill) == _skillIndexs.end())
        _skillIndexs.push_back(skill);
  _skillDatas.Clear();
  for (int64_t skill : _skillIndexs) _skillDatas.Set(skill, std::make_shared<cSkillData>(skill, int16_t{1}));
}

// Puts an item from a server record straight into its slot, past the bag and the change lists, so
// it does not show up as a change in ShowChangedStatusValue. An unknown item index is logged and
// the slot keeps what it had.
void cCharacterData::SetEquipItem(const NetPacket::sNetItemDetailInfoT& detail) {
  if (!detail.ItemBaseInfo) return;
  const int64_t index = detail.ItemBaseInfo->Idx;
  if (!Row(TM::itemBasicTable(), index)) {
    MyDebug::LogErrorFormat("cCharacterData.SetEquipItem() >> char({0} : {1}) SetEquipItem : Not find ItemBasicTable = {2}",
                            {_uid, _characterIndex, index});
    return;
  }
  auto item = cItemData::New();
  item->Apply(detail);
  if (auto* slot = SlotOf(EquipTypeOf(*item))) {
    item->IsEquipped = true;
    *slot = std::move(item);
  }
}

// Two kinds of nothing: a null result means there is no slot of this type, a pointer to a null
// item means the slot is empty. Callers have to test both. The result points into the hero's own
// array and is valid only as long as the hero lives.
std::shared_ptr<cItemData>* cCharacterData::SlotOf(eNetEquipType type) {
  for (auto& [t, item] : _equipItemDatas)
    if (t == type) return &item;
  return nullptr;
}
const std::shared_ptr<cItemData>* cCharacterData::SlotOf(eNetEquipType type) const {
  // The cast lets both forms share one search; nothing is written, and the result is const again
  // for the caller.
  return const_cast<cCharacterData*>(this)->SlotOf(type);
}

int64_t cCharacterData::GetBackItemIndex() const {
  const auto* back = SlotOf(E::BACK);
  return back && *back ? (*back)->Index() : 0;
}

// A stance the hero does not list counts as locked.
bool cCharacterData::IsUnlockStance(int64_t stanceIndex) const {
  for (const auto& s : _stanceDatas)
    if (s && s->TableIndex() == stanceIndex) return !s->IsLock();
  return false;
}

void cCharacterData::UnlockStance(int64_t stanceIndex) {
  for (const auto& s : _stanceDatas)
    if (s && s->TableIndex() == stanceIndex) {
      s->Unlock();
      return;
    }
}

// Reading can write: a stored best level below the current level is raised first. That is why this
// getter and those built on it are not const.
int32_t cCharacterData::BestLevel() {
  if (_bestLevel < _level) _bestLevel = _level;
  return _bestLevel;
}

std::shared_ptr<tbl::cCharacterBasicTable_Record> cCharacterData::CharacterBasicTableRecord() const {
  return Row(TM::characterBasicTable(), _characterIndex);
}

std::shared_ptr<tbl::cCharacterLevelTable_Record> cCharacterData::CharacterLevelTableRecord() {
  const int32_t best = BestLevel();
  const auto hero = CharacterBasicTableRecord();
  if (!hero) return nullptr;
  // The tier comes from the best level, not the current one: a hero at level 40 whose best is 60
  // gets the tier of level 60.
  const auto exp = Row(TM::characterExpTable(), best);
  if (!exp) return nullptr;
  return Row(TM::characterLevelTable(), hero->CHARACTER_INDEX, exp->TIER_TYPE);
}

int64_t cCharacterData::WeaponCostumeIndex() {
  // 0 means none worn. The default from the hero's row is then stored in the field, so later calls
  // skip the lookup; without a row it stays 0 and the next call tries again.
  if (_weaponCostumeIndex == 0)
    if (const auto r = CharacterBasicTableRecord()) _weaponCostumeIndex = r->WPN_COSTUME_INDEX;
  return _weaponCostumeIndex;
}

int64_t cCharacterData::ClothesCostumeIndex() {
  if (_clothesCostumeIndex == 0)
    if (const auto r = CharacterBasicTableRecord()) _clothesCostumeIndex = r->CLO_COSTUME_INDEX;
  return _clothesCostumeIndex;
}

int64_t cCharacterData::BackCostumeIndex() {
  // Taken from the slot again on each call, because equipping and unequipping do not update this
  // field.
  _backCostumeIndex = GetBackItemIndex();
  return _backCostumeIndex;
}

// --- Level and experience -----------------------------------------------------

void cCharacterData::CalculMaxExp() {
  // At level 0 both limits keep their old values. Otherwise level 5 reads rows 5 and 4, and level
  // 1 has no previous row, so its lower limit is 0. A missing row also counts as 0.
  if (_level == 0) return;
  const auto cur = Row(TM::characterExpTable(), _level);
  _curLvMaxExp = cur ? cur->CHARACTER_EXP : 0;
  const auto pre = _level >= 2 ? Row(TM::characterExpTable(), _level - 1) : nullptr;
  _preLvMaxExp = pre ? pre->CHARACTER_EXP : 0;
}

void cCharacterData::RefreshExp(int64_t exp, int64_t gainedExp, bool recomputeLevel) {
  // The cap belongs to the tier of the level held on entry, before any recompute, so experience
  // beyond that tier is cut off and cannot raise the level further.
  _exp = std::min(exp, TM::Character::GetCurTierMaxExp(_level));
  if (recomputeLevel) {
    _level = TM::Character::ExpToLevel(_exp);
    if (_bestLevel < _level) _bestLevel = _level;
    CalculMaxExp();
  }
  // The event below carries both limits, so they have to fit the level by now, whether or not it
  // was recomputed.
  CalculMaxExp();
  if (auto* bus = EventManager::inst())
    bus->OnUserCharacterUpdateExpEvent(_uid, _exp, _curLvMaxExp, _preLvMaxExp, gainedExp);
}

void cCharacterData::ApplyLevel(int32_t level, int64_t exp) {
  // The level goes first because RefreshExp caps the experience by it. Passing false there keeps
  // the given level instead of deriving one from the experience.
  _level = level;
  if (_bestLevel < _level) _bestLevel = _level;
  RefreshExp(exp, 0, false);
}

void cCharacterData::ApplyPromotion(const NetPacket::C2S::sNetRecv_CharacterPromotionT& reply) {
  ApplyLevel(reply.Level, reply.Exp);
}

void cCharacterData::RefreshLevel(int32_t level, bool announce) {
  _level = level;
  if (_bestLevel < _level) _bestLevel = _level;
  CalculMaxExp();
  // A silent refresh stops here with level and limits up to date; an announced one also renews the
  // battle power and reports a gain of 0.
  if (!announce) return;
  RefreshBattlePower(true);
  if (auto* bus = EventManager::inst()) bus->OnUserCharacterUpdateExpEvent(_uid, _exp, _curLvMaxExp, _preLvMaxExp, 0);
}

// --- Skills ---------------------------------------------------------------------

std::shared_ptr<cSkillData> cCharacterData::GetSkillData(int64_t skillIndex) const {
  std::shared_ptr<cSkillData> s;
  _skillDatas.TryGetValue(skillIndex, s);
  return s;
}

bool cCharacterData::TryGetSkillData(int64_t skillIndex, std::shared_ptr<cSkillData>& out) const {
  // Emptied first so that a miss cannot leave the caller with a skill from an earlier lookup.
  out.reset();
  return _skillDatas.TryGetValue(skillIndex, out);
}

std::vector<std::shared_ptr<cSkillData>> cCharacterData::GetSkillDatas() const {
  std::vector<std::shared_ptr<cSkillData>> out;
  for (const auto& [idx, s] : _skillDatas) out.push_back(s);
  return out;
}

std::vector<std::shared_ptr<cSkillData>> cCharacterData::GetSkillDatas(int64_t stanceIndex) const {
  std::vector<std::shared_ptr<cSkillData>> out;
  // Follows the stance's own skill order. Skills the hero lacks are left out, so positions in the
  // result need not match those in the stance.
  for (int64_t idx : TM::Stance::GetStanceSkillIndexs(stanceIndex))
    if (auto s = GetSkillData(idx)) out.push_back(std::move(s));
  return out;
}

float cCharacterData::GetSkillCooltime(int64_t skillIndex) {
  if (!_skillDatas.ContainsKey(skillIndex)) return 0.0f;
  const auto skill = Row(TM::skillBasicTable(), skillIndex);
  const float c = skill ? static_cast<float>(skill->COOL_TIME) : 0.0f;
  const eCharacterStatType request[] = {eCharacterStatType::COOL_TIME_RATE};
  const auto stats = GetStat(_curStanceIndex, request);
  float r = 0.0f;
  if (stats) stats->TryGetValue(eCharacterStatType::COOL_TIME_RATE, r);
  const float reduced = r * c;
  return (c - reduced) * 0.001f;
}

void cCharacterData::InitSkillUseCount() {
  // The list can hold a 0 where the server sent a null skill; the null test passes over it.
  for (int64_t idx : _skillIndexs)
    if (const auto s = GetSkillData(idx)) s->InitSkillUseCount();
}

void cCharacterData::SetupSkillLevel(int64_t skillIndex, int16_t level) {
  if (const auto s = GetSkillData(skillIndex)) s->SetupLevel(level);
}

// --- Equipment ------------------------------------------------------------------

std::shared_ptr<cItemData> cCharacterData::GetEquippedItem(eNetEquipType type) const {
  const auto* slot = SlotOf(type);
  return slot ? *slot : nullptr;
}

bool cCharacterData::CheckEquippedItem(int64_t itemIndex) const {
  for (const auto& [t, item] : _equipItemDatas)
    if (item && item->Index() == itemIndex) return true;
  return false;
}

// Looks for one particular item by uid, while CheckEquippedItem matches the table index and so
// accepts any copy.
eNetEquipType cCharacterData::GetEquipType(uint64_t itemUid) const {
  for (const auto& [t, item] : _equipItemDatas)
    if (item && item->Uid() == itemUid) return t;
  return E::NONE;
}

int32_t cCharacterData::GetEquipRefineCount(eNetEquipType type) const {
  const auto item = GetEquippedItem(type);
  return item ? item->RefineCount() : 0;
}

// Sums main and enchant abilities; the sub abilities are not counted here. Main values of 100 and
// 50 with a rate entry of 20 give value 150 and rate 1.2, which the short form below multiplies to
// 180.
void cCharacterData::GetEquipItemValue(eNetAbilityType valueType, eNetAbilityType rateType, float& value,
                                       float& rate) const {
  value = 0.0f;
  rate = 1.0f;
  auto take = [&](eNetAbilityType type, int64_t v) {
    // If a caller passes the same type for both, entries count as value only and the rate stays 1.
    if (type == valueType) {
      value += static_cast<float>(v);
    } else if (type == rateType) {
      rate += static_cast<float>(v) * 0.01f;
    }
  };
  for (const auto& [t, item] : _equipItemDatas) {
    if (!item) continue;
    take(item->MainAbilityType(), item->MainAbilityValue());
    if (const auto& enchants = item->EnchantDatas())
      for (const auto& e : *enchants)
        if (e) take(e->abilityType, e->value);
  }
}

float cCharacterData::GetEquipItemValue(eNetAbilityType valueType, eNetAbilityType rateType) const {
  float value = 0.0f, rate = 1.0f;
  GetEquipItemValue(valueType, rateType, value, rate);
  return value * rate;
}

namespace {

// The minor and then the enchant entries of every worn item, in slot order.
template <class F>
void ForEachOption(const cCharacterData::EquipSlots& slots, F&& f) {
  for (const auto& [t, item] : slots) {
    if (!item) continue;
    // Either list pointer may be null and so may single entries. The main ability is not passed
    // on, so a caller that needs it has to add it separately.
    for (const auto* list : {&item->SubAbilities(), &item->EnchantDatas()})
      if (*list)
        for (const auto& e : **list)
          if (e) f(e->abilityType, static_cast<float>(e->value));
  }
}

}  // namespace

sAttackerValue cCharacterData::GetEquipItemAttackerOptionValue() const {
  sAttackerValue v;
  ForEachOption(_equipItemDatas, [&](eNetAbilityType t, float x) { LocalSkillCaster::AddAttackerAbilityValue(v, t, x); });
  return v;
}

sVictimValue cCharacterData::GetEquipItemVictimOptionValue() const {
  sVictimValue v;
  ForEachOption(_equipItemDatas, [&](eNetAbilityType t, float x) { LocalSkillCaster::AddVictimAbilityValue(v, t, x); });
  return v;
}

template <class F>
void cCharacterData::ForOwnPawn(int64_t tableIndex, F&& f) {
  auto* world = DataManager::inst()->Services().world;
  auto* zone = world ? world->curZoneWorld() : nullptr;
  // Without a zone the action is dropped silently, so only visual effects belong in it, not
  // changes to the hero's data.
  if (!zone) return;
  // Only the first pawn with this table index gets the action.
  for (IStatePlayerPawn* pawn : zone->UserPawns())
    if (pawn && pawn->TableIndex() == tableIndex) {
      f(*pawn);
      return;
    }
}

// The items go to this hero's slots whatever heroUid says; that uid only finds the party member
// whose pawn shows the weapon effect. Uids not found in the bag are skipped.
void cCharacterData::EquipItem(std::span<const uint64_t> itemUids, uint64_t heroUid, bool refresh) {
  auto* dm = DataManager::inst();
  auto& bag = dm->inventoryData();
  for (const uint64_t uid : itemUids) {
    const auto item = bag.GetInvenItem(uid);
    if (!item) continue;
    if (item->ItemType() != eItemType::EQUIP) {
      // Server-confirmed equips of the rest of the list still apply.
      MyDebug::LogErrorFormat("EquipItem : item {0} ({1}) is no equipment, skipped", {uid, item->Index()});
      continue;
    }
    const E type = EquipTypeOf(*item);
    auto* slot = SlotOf(type);
    if (!slot) {
      MyDebug::LogErrorFormat("EquipItem : item {0} ({1}) has no equipment slot, skipped", {uid, item->Index()});
      continue;
    }
    // The old item goes back to the bag before the new one is pulled out. Refreshing is off here
    // because the end of the method does it once for the whole list. The slot pointer stays good,
    // since the call empties the slot but does not move it.
    if (*slot) UnEquipItem(type, false, false);
    auto taken = bag.PullOutItem(uid, false);
    if (!taken) continue;
    taken->IsEquipped = true;
    *slot = taken;
    _indicateEquipItemList.push_back(taken);
    if (type == E::WEAPON)
      if (const auto party = dm->GetUserPawnData(heroUid))
        ForOwnPawn(party->TableIndex(), [](IStatePlayerPawn& p) { p.CreateWeaponRefineEffect(); });
  }
  // With refresh off, the caller has to bring the user's status and speeds up to date.
  if (refresh) {
    dm->RefreshUserStatus();
    dm->RefreshUserSpeedValue();
  }
}

// An empty slot returns early, so nothing is noted or refreshed for it.
void cCharacterData::UnEquipItem(eNetEquipType type, bool isDelete, bool refresh) {
  auto* slot = SlotOf(type);
  if (!slot || !*slot) return;
  auto* dm = DataManager::inst();
  // The model follows the server always; only the pawns need the world.
  auto item = *slot;
  // The local pointer and this list keep the item alive after its slot is emptied, even a deleted
  // one, so its values can still be subtracted in ShowChangedStatusValue.
  _indicateUnequipItemList.push_back(item);
  item->IsEquipped = false;
  // A deleted item must not come back into the bag; any other one returns there.
  if (!isDelete) dm->inventoryData().PutInItem(item);
  *slot = nullptr;
  if (type == E::WEAPON)
    if (const auto party = dm->GetUserPawnData(_uid))
      ForOwnPawn(party->TableIndex(), [](IStatePlayerPawn& p) { p.ReturnWpnRefineEffect(); });
  if (type == E::BACK) ForOwnPawn(_characterIndex, [](IStatePlayerPawn& p) { p.ClearBackCostume(true); });
  if (refresh) {
    dm->RefreshUserStatus();
    dm->RefreshUserSpeedValue();
  }
}

void cCharacterData::UnEquipItem(std::span<const eNetEquipType> types, bool isDelete, bool refresh) {
  // The flag is passed on to each call, so with refresh on the status is recomputed once for each
  // filled slot in the list.
  for (const E t : types) UnEquipItem(t, isDelete, refresh);
}

// Returns the worn items of one set in slot order, so the size of the result is the number of
// pieces worn.
std::vector<std::shared_ptr<cItemData>> cCharacterData::GetEquipSetEffectList(int64_t setIndex) const {
  std::vector<std::shared_ptr<cItemData>> out;
  for (const auto& [t, item] : _equipItemDatas) {
    if (!item) continue;
    const auto equip = Row(TM::itemEquipTable(), item->Index());
    if (equip && equip->SET_INDEX == setIndex) out.push_back(item);
  }
  return out;
}

void cCharacterData::ShowChangedStatusValue() {
  runtime::Dictionary<int32_t, float> difference;
  // Items put on enter with plus and items taken off with minus: a new weapon of 130 in place of
  // one of 100 enters as +130 and -100 under the same ability type.
  auto merge = [&difference](const cItemData& item, float sign) {
    MergeStatValue(difference, static_cast<int32_t>(item.MainAbilityType()),
                   sign * static_cast<float>(item.MainAbilityValue()), true, true);
    for (const auto* arr : {&item.SubAbilities(), &item.EnchantDatas()})
      if (*arr)
        for (const auto& e : **arr)
          if (e) MergeStatValue(difference, static_cast<int32_t>(e->abilityType), sign * static_cast<float>(e->value), true, true);
  };
  for (const auto& item : _indicateEquipItemList)
    if (item) merge(*item, 1.0f);
  for (const auto& item : _indicateUnequipItemList)
    if (item) merge(*item, -1.0f);
  // The returned value is not used; the test below reads the two power fields.
  GetBattlePower(0);
  // Either reason is enough, so a swap that leaves the power equal is still shown when abilities
  // differ.
  if (_battlePower != _preBattlePower || difference.Count() > 0) {
    auto* dm = DataManager::inst();
    if (auto* ui = dm->Services().ui) ui->OpenCharacterPowerUpgrade(_preBattlePower, _battlePower, difference);
    dm->PartyData().RefreshUserBattlePower();
  }
  // Cleared even when nothing was shown, or the next call would count these items again.
  ClearChangedItemDatas();
}

void cCharacterData::ClearChangedItemDatas() {
  _indicateEquipItemList.clear();
  _indicateUnequipItemList.clear();
}

}  // namespace VORN
