// The own heroes' current stats, speeds, maxima and standing passives: the
// stat road run for one stat with the active buffs on top, and the pet,
// guild and peerage effects every own hero carries.
#include <array>
#include <cmath>

#include <algorithm>

#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/CooltimeManager.h"
#include "state/cItemData.h"
#include "state/cSkillData.h"
#include "state/DataManager.h"
#include "state/StateHelpers.h"
#include "state/cPetData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cGuildBenefitTable.h"
#include "tables/gen/cPeerageTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

// Looks the hero up on first use and keeps the pointer. The lookup can leave it empty, so callers
// have to test the result.
std::shared_ptr<cCharacterData> cUserPawnData::CharacterData() {
  if (!_characterData && _charUid != 0) SetCharacterData();
  return _characterData;
}

float cUserPawnData::CalculCurrentStat(eCharacterStatType statType) {
  const auto hero = CharacterData();
  // Without a hero or a stance row there is nothing to calculate from, and the stat reads as 0.
  if (!hero || !_curStanceBasicTableRecord) return 0.0f;
  cStatBucket character, itemBasic, itemUpdate, sub;
  // The ability types that feed this stat get a 0 entry in all four buckets. This has to come
  // before the merges, since a later Set would overwrite what they gathered.
  for (const auto type : TableManager::Character::GetStatPairAbilityTypes(statType)) {
    const auto key = static_cast<int32_t>(type);
    character.Set(key, 0.0f);
    itemBasic.Set(key, 0.0f);
    itemUpdate.Set(key, 0.0f);
    sub.Set(key, 0.0f);
  }
  // Active buffs go into the sub bucket. The entries built by RefreshPassive sit in another
  // dictionary, which this loop does not read.
  for (const auto& [id, buff] : _buffDataDic) sub.Merge(static_cast<int32_t>(buff._skillAbilityType), buff._value, true);
  auto* dm = DataManager::inst();
  if (const auto row = detail::Row(TableManager::characterBasicTable(), _tableIndex); row && dm)
    dm->MergeMapEntryAbilityStat(sub, true, row->JOB_TYPE);
  const int64_t stance = _curStanceBasicTableRecord->STANCE_INDEX;
  hero->MergeStat(character, itemBasic, itemUpdate, sub, stance, false, false, false);
  const eCharacterStatType request[1] = {statType};
  const auto totals =
      DataManager::CalculTotalStatValue(&character, &itemBasic, &itemUpdate, &sub, stance, hero->Level(), request, false);
  const float* value = totals.Find(statType);
  return value ? *value : 0.0f;
}

// The three speeds are stored results: after a change of buffs or stance they keep the old value
// until these methods run again.
void cUserPawnData::CalculSkillSpeed() { _CSPD = CalculCurrentStat(eCharacterStatType::CSPD); }
void cUserPawnData::CalculAttackSpeed() { _ASPD = CalculCurrentStat(eCharacterStatType::ASPD); }
void cUserPawnData::CalculMoveSpeed() { _MSPD = CalculCurrentStat(eCharacterStatType::MSPD); }

void cUserPawnData::RefreshMaxStatus() {
  // Reads the cached hero directly and does not look one up as CharacterData() does, so before the
  // hero is resolved the maxima stay as they are.
  if (!_characterData) return;
  const int64_t stance = _curStanceBasicTableRecord ? _curStanceBasicTableRecord->STANCE_INDEX : 0;
  const eCharacterStatType request[2] = {eCharacterStatType::MHP, eCharacterStatType::MSP};
  const auto stats = _characterData->GetStat(stance, request);
  if (!stats) return;
  const auto whole = [&](eCharacterStatType type) {
    const float* v = stats->Find(type);
    // The maxima are shown as whole numbers; a value beyond Int32 is held at its edge.
    const double t = v ? std::trunc(static_cast<double>(*v)) : 0.0;
    // NaN is the one value that differs from itself. It becomes 0 here because converting it to an
    // integer is undefined, as it is for values out of range, which the next two lines hold: 3e9
    // gives 2147483647 and 1234.9 gives 1234.
    if (!(t == t)) return 0;
    if (t >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit in an int before the minus sign
    // applies. The cast keeps all returns of the lambda the same type.
    if (t <= -2147483648.0) return static_cast<int32_t>(-2147483647 - 1);
    return static_cast<int32_t>(t);
  };
  RefreshMaxStatus(whole(eCharacterStatType::MHP), whole(eCharacterStatType::MSP), false);
}

// Turns the ability rows of one skill level into passive entries under consecutive keys. The
// callers' first keys lie 10 apart, so a skill may fill at most ten: from -7090 the tenth is
// -7081, and an eleventh would take -7080, where the second pet skill starts.
void cUserPawnData::AddPassiveEntries(int64_t skillIndex, int64_t level, int64_t firstKey, eBuffPassiveType type) {
  const auto levelRow = detail::Row(TableManager::skillLevelTable(), skillIndex, level);
  if (!levelRow) return;
  int64_t key = firstKey;
  for (const int64_t index : levelRow->SKILL_ABILITYVALUE_INDEXS) {
    const auto row = detail::Row(TableManager::skillAbilityValueTable(), index);
    // A missing row uses up no key, so the keys stay without gaps.
    if (!row) continue;
    sBuffData entry;
    ApplyBuff(entry, 0, static_cast<int32_t>(key), skillIndex, row->SKILL_ABILITY_INDEX,
              static_cast<float>(row->ABILITY_TYPE_VALUE_01), 0, -1.0f, type);
    _passiveBuffDataDic.Set(key, std::move(entry));
    ++key;
  }
}

void cUserPawnData::RefreshPassive() {
  // Keys are collected first and removed in a second loop, so the dictionary does not change while
  // it is being walked. Stance entries stay because nothing below would rebuild them.
  std::vector<int64_t> stale;
  for (const auto& [key, buff] : _passiveBuffDataDic)
    if (buff._passiveType != eBuffPassiveType::STANCE) stale.push_back(key);
  for (const int64_t key : stale) _passiveBuffDataDic.Remove(key);

  if (auto* dm = DataManager::inst()) {
    const int64_t petIndex = dm->PetData().EquipPetIdx();
    if (petIndex != 0) {
      if (const auto pet = detail::Row(TableManager::petBasicTable(), petIndex)) {
        AddPassiveEntries(pet->PASSIVE_SKILL_INDEX_01, 1, -7090, eBuffPassiveType::PET);
        AddPassiveEntries(pet->PASSIVE_SKILL_INDEX_02, 1, -7080, eBuffPassiveType::PET);
      }
    }
    const auto& guild = dm->GuildData();
    if (guild.Uid() != 0) {
      // The benefits depend on the guild's level, so a level change shows only after another
      // refresh.
      if (const auto benefit = detail::Row(TableManager::guildBenefitTable(), static_cast<int64_t>(guild.Level()))) {
        const struct {
          eNetGuildFunctionType type;
          int64_t skill, level, firstKey;
        } slots[4] = {
            {benefit->GUILD_FUNCTION_TYPE_01, benefit->GUILD_FUNCTION_VALUE_01_01, benefit->GUILD_FUNCTION_VALUE_01_02, -7190},
            {benefit->GUILD_FUNCTION_TYPE_02, benefit->GUILD_FUNCTION_VALUE_02_01, benefit->GUILD_FUNCTION_VALUE_02_02, -7180},
            {benefit->GUILD_FUNCTION_TYPE_03, benefit->GUILD_FUNCTION_VALUE_03_01, benefit->GUILD_FUNCTION_VALUE_03_02, -7170},
            {benefit->GUILD_FUNCTION_TYPE_04, benefit->GUILD_FUNCTION_VALUE_04_01, benefit->GUILD_FUNCTION_VALUE_04_02, -7160},
        };
        // The two values of a slot mean skill and level only for CALL_SKILL, so other function
        // types are passed over here.
        for (const auto& slot : slots)
          if (slot.type == eNetGuildFunctionType::CALL_SKILL)
            AddPassiveEntries(slot.skill, slot.level, slot.firstKey, eBuffPassiveType::GUILD);
      }
    }
    if (const auto peerage = detail::Row(TableManager::peerageTable(), dm->PeerageData()._myPeerage))
      AddPassiveEntries(peerage->SKILL_INDEX_01, 1, -7290, eBuffPassiveType::PEERAGE);
  }
  // Sent even if the rebuilt entries equal the old ones, and after the rebuild, so that listeners
  // read the finished set.
  if (auto* bus = statedetail::Bus()) bus->OnBuffUpdateEvent(_pawnId);
}

// --- Stance, skills and reservations ----------------------------------------------

void cUserPawnData::SetupStanceIndex(int64_t stanceIndex) {
  // Runs first because the rest reads _curStanceBasicTableRecord, which nothing below sets.
  cBasePawnData::SetupStanceIndex(stanceIndex);
  if (_characterData) _characterData->SetStanceIndex(stanceIndex);
  // Cleared ahead of the early returns, so a reserved skill does not outlast a stance change even
  // when the new stance has no row.
  _reservationUseSkillIndex = 0;
  if (!_curStanceBasicTableRecord) return;
  const auto& s = *_curStanceBasicTableRecord;
  _curStanceBindingSkillIndexs.clear();
  // Empty slots are left out and the slot order is kept; TryGetAvailableSkill falls back on that
  // order for ties.
  for (const int64_t index : {s.SKILL_INDEX_01, s.SKILL_INDEX_02, s.SKILL_INDEX_03, s.SKILL_INDEX_04})
    if (index != 0) _curStanceBindingSkillIndexs.push_back(index);
  _maxAttackRange = s.ATTACK_RANGE;
  if (!_characterData) return;
  // Widens the range to the longest reach among the bound skills the hero has, at their present
  // level. An attack range of 300 with skills reaching 250 and 500 ends at 500.
  for (const int64_t index : _curStanceBindingSkillIndexs) {
    std::shared_ptr<cSkillData> skill;
    if (!_characterData->TryGetSkillData(index, skill) || !skill) continue;
    if (const auto level = detail::Row(TableManager::skillLevelTable(), index, static_cast<int64_t>(skill->Level())))
      _maxAttackRange = std::max(_maxAttackRange, level->SKILL_USE_DISTANCE);
  }
}

bool cUserPawnData::IsLeader() const {
  auto* dm = DataManager::inst();
  return dm && dm->LeaderUid() == _charUid;
}

namespace {
// Lets const getters find the hero before it is cached. Unlike CharacterData() it does not store
// what it finds, so the lookup repeats until something else fills the cache.
std::shared_ptr<cCharacterData> OwnHeroOf(const std::shared_ptr<cCharacterData>& cached, uint64_t charUid) {
  if (cached || charUid == 0) return cached;
  auto* dm = DataManager::inst();
  return dm ? dm->GetHaveCharacterData(charUid) : nullptr;
}
}  // namespace

int32_t cUserPawnData::GetLevel() const {
  const auto hero = OwnHeroOf(_characterData, _charUid);
  return hero ? hero->Level() : 0;
}

int32_t cUserPawnData::GetBestLevel() const {
  const auto hero = OwnHeroOf(_characterData, _charUid);
  return hero ? hero->BestLevel() : 0;
}

// Uses only the cached hero, so it gives 0 until that is set, even where GetLevel already finds
// one.
int64_t cUserPawnData::GetClothesCostumeIndex() const {
  return _characterData ? _characterData->ClothesCostumeIndex() : 0;
}

int64_t cUserPawnData::GetWeaponCostumeIndex() const {
  return _characterData ? _characterData->WeaponCostumeIndex() : 0;
}

int64_t cUserPawnData::GetBackItemIndex() const {
  const auto hero = OwnHeroOf(_characterData, _charUid);
  const auto item = hero ? hero->GetEquippedItem(eNetEquipType::BACK) : nullptr;
  return item ? item->Index() : 0;
}

// Checks cooldown, target and SP in that order and reports the first obstacle. A refusal leaves an
// earlier reservation in place, since the index is written only at the end.
cUserPawnData::eSkillReservationResult cUserPawnData::SetReservationSkill(int64_t skillIndex, int64_t skillLv) {
  // The cooldown key joins hero and skill, such as 7_120 for hero 7 and skill 120, so heroes do
  // not share cooldowns. Code that starts the cooldown must build the same text.
  if (CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, runtime::Format("{0}_{1}", {_charUid, skillIndex})))
    return eSkillReservationResult::HasCooltime;
  auto* dm = DataManager::inst();
  if (!dm || !dm->HasSkillUseTarget(skillIndex, skillLv, true)) return eSkillReservationResult::NoneTarget;
  const auto hero = CharacterData();
  std::shared_ptr<cSkillData> skill;
  // The SP cost comes from the hero's own level of the skill, not from skillLv. A cost equal to
  // the SP left still passes.
  if (hero && hero->TryGetSkillData(skillIndex, skill) && skill)
    if (const auto level = detail::Row(TableManager::skillLevelTable(), skillIndex, static_cast<int64_t>(skill->Level())))
      if (level->SPEND_SP > _sp) return eSkillReservationResult::LackSp;
  _reservationUseSkillIndex = skillIndex;
  return eSkillReservationResult::Success;
}

void cUserPawnData::SetSkillAutoUse(int64_t skillIndex, bool isEnable) {
  const auto hero = CharacterData();
  std::shared_ptr<cSkillData> skill;
  if (hero && hero->TryGetSkillData(skillIndex, skill) && skill) skill->SetSkillAutoUse(isEnable);
}

bool cUserPawnData::TryGetAvailableSkill(std::shared_ptr<cSkillData>& skill) {
  // Cleared at the start so that the caller's old pointer does not survive a failed call.
  skill.reset();
  const auto hero = CharacterData();
  if (!hero) return false;
  // A reservation shuts out automatic choice: while the reserved skill cannot be used, the result
  // is false and no other skill is tried. The reservation itself is not cleared here.
  if (_reservationUseSkillIndex != 0) {
    if (hero->TryGetSkillData(_reservationUseSkillIndex, skill) && skill && !skill->IsUseSkill(_charUid, _sp, hero->Level()))
      skill.reset();
    return skill != nullptr;
  }
  auto* dm = DataManager::inst();
  if (!dm || !dm->UserAutoHunting().Value()) return false;
  std::vector<std::shared_ptr<cSkillData>> usable;
  for (const int64_t index : _curStanceBindingSkillIndexs) {
    std::shared_ptr<cSkillData> s;
    if (hero->TryGetSkillData(index, s) && s && s->IsAutoUse() && s->IsUseSkill(_charUid, _sp, hero->Level()))
      usable.push_back(std::move(s));
  }
  // Order type first, then use count, then the binding order.
  std::stable_sort(usable.begin(), usable.end(),
                   [](const auto& a, const auto& b) { return a->SkillUseCount() < b->SkillUseCount(); });
  // The later sort decides first, and being stable it keeps the use count order among equal types.
  // Take A (type 1, used 2), B (type 1, used 0) and C (type 0, used 5): the first sort gives B, A,
  // C, this one C, B, A, so C is picked.
  std::stable_sort(usable.begin(), usable.end(),
                   [](const auto& a, const auto& b) { return a->SkillOrderType() < b->SkillOrderType(); });
  if (usable.empty()) return false;
  skill = usable.front();
  // Being picked counts as a use, which lets skills of the same order type take turns. Calling
  // this merely to look would therefore shift the next choice.
  skill->AddSkillUseCount();
  return true;
}

void DataManager::RefreshUserStatus() {
  // Expects an object in every slot; one without a cached hero returns early and keeps its maxima.
  for (const auto& slot : userPawnDatas) slot->RefreshMaxStatus();
}

void DataManager::RefreshUserPassive() {
  // Where an event bus exists, each slot sends its own buff update, so listeners hear once per
  // pawn.
  for (const auto& slot : userPawnDatas) slot->RefreshPassive();
}

}  // namespace VORN
