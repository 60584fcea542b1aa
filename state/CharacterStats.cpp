// A hero's total stats (four buckets merged in a fixed order, then the
// derived formulas) and its battle power.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "framework/MyDebug.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "state/BattlePowerRows.h"
#include "state/DataManager.h"
#include "state/StatFormulas.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBattlePowerTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cItemSetEffectTable.h"
#include "tables/gen/cSkillBattlePowerTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

using detail::Row;
using TM = TableManager;
using A = eNetAbilityType;

// With isRemoveEmpty, a stat whose total is exactly 0 loses its entry. The hero merges below pass
// false, so the zero entries that GetStat prepares are kept.
void cCharacterData::MergeStatValue(cStatBucket& statDic, int32_t abilityType, float value, bool isRemoveEmpty,
                                    bool isEmptyCaseAdd) {
  statDic.Merge(abilityType, value, isEmptyCaseAdd);
  if (isRemoveEmpty)
    if (const float* v = statDic.Find(abilityType); v && *v == 0.0f) statDic.Remove(abilityType);
}

// With isEmptyCaseAdd false, only types already present take a value and others are dropped. For
// example, merging -5 into a held 5 leaves 0, and isRemoveEmpty then removes the entry.
void cCharacterData::MergeStatValue(runtime::Dictionary<int32_t, float>& statDic, int32_t abilityType, float value,
                                    bool isRemoveEmpty, bool isEmptyCaseAdd) {
  if (float* v = statDic.Find(abilityType)) {
    *v += value;
  } else if (isEmptyCaseAdd) {
    statDic.Add(abilityType, value);
  }
  if (isRemoveEmpty)
    if (const float* v = statDic.Find(abilityType); v && *v == 0.0f) statDic.Remove(abilityType);
}

void cCharacterData::MergeCharacterStat(cStatBucket& statDic, bool isEmptyCaseAdd) {
  const auto r = CharacterLevelTableRecord();
  if (!r) {
    MyDebug::LogErrorFormat("MergeCharacterStat : Not find CharacterLevelTable : char({0} : {1}) level {2}",
                            {_uid, _characterIndex, _bestLevel});
    return;
  }
  // Computed in 32-bit integers (wrapping as the server does), then converted.
  const int32_t n = runtime::WrapSub(_level, 1);
  // Growth starts at level 2, since level 1 adds nothing: base 100 with 5 per level gives 145 at
  // level 10.
  auto grown = [n](int32_t base, int32_t perLevel) {
    return static_cast<float>(runtime::WrapAdd(base, runtime::WrapMul(perLevel, n)));
  };
  const std::pair<A, float> parts[] = {
      {A::ATK_IN, grown(r->ATK, r->LEVELUP_ATK)},
      {A::DEF_IN, grown(r->DEF, r->LEVELUP_DEF)},
      {A::MHP_IN, grown(r->MHP, r->LEVELUP_MHP)},
      {A::MSP_IN, grown(r->MSP, r->LEVELUP_MSP)},
      {A::HIT_IN, grown(r->HIT, r->LEVELUP_HIT)},
      {A::EVA_IN, grown(r->EVA, r->LEVELUP_EVA)},
      {A::CRI_IN, grown(r->CRI, r->LEVELUP_CRI)},
      {A::CRI_RES_IN, grown(r->CRI_RES, r->LEVELUP_CRI_RES)},
      {A::HP_REGEN_IN, grown(r->HP_REGEN, r->LEVELUP_HP_REGEN)},
      {A::SP_REGEN_IN, grown(r->SP_REGEN, r->LEVELUP_SP_REGEN)},
  };
  for (const auto& [type, value] : parts) MergeStatValue(statDic, static_cast<int32_t>(type), value, false, isEmptyCaseAdd);
}

// Sorts what the worn items give into three buckets: main abilities into the basic one,
// refinements into the refine one, and sub abilities, enchants and set effects into the sub one.
// Set effects wait until every item is seen, because they depend on the piece count.
void cCharacterData::MergeEquipItemStat(cStatBucket& itemBasicStatDic, cStatBucket& itemRefineStatDic,
                                        cStatBucket& subStatDic, bool isEmptyCaseAdd) {
  // Pieces per set in first-seen order; a hero wears a handful of items, so a
  // reused list beats a hash map made for every hero's every refresh.
  thread_local std::vector<std::pair<int64_t, int32_t>> setCounts;
  // The list outlives the call on its thread, so the previous hero's sets must be cleared before
  // counting.
  setCounts.clear();
  auto addAll = [isEmptyCaseAdd](cStatBucket& into, const cItemData::AbilityArray& arr, size_t from) {
    if (!arr) return;
    for (size_t i = from; i < arr->size(); ++i)
      if (const auto& e = (*arr)[i])
        MergeStatValue(into, static_cast<int32_t>(e->abilityType), static_cast<float>(e->value), false, isEmptyCaseAdd);
  };
  for (const auto& [slot, item] : _equipItemDatas) {
    if (!item) continue;
    MergeStatValue(itemBasicStatDic, static_cast<int32_t>(item->MainAbilityType()),
                   static_cast<float>(item->MainAbilityValue()), false, isEmptyCaseAdd);
    if (const auto equip = Row(TM::itemEquipTable(), item->Index())) {
      // A set index of 0 or less means the item belongs to no set.
      if (equip->SET_INDEX > 0) {
        auto it = std::find_if(setCounts.begin(), setCounts.end(),
                               [&](const auto& e) { return e.first == equip->SET_INDEX; });
        if (it != setCounts.end()) {
          ++it->second;
        } else {
          setCounts.emplace_back(equip->SET_INDEX, 1);
        }
      }
    } else {
      // The equip row is required; without it the item's set piece is not counted.
      MyDebug::LogErrorFormat("MergeEquipItemStat : Not find ItemEquipTable = {0}", {item->Index()});
    }
    // Refinements are read from element 1, so element 0 adds nothing here; the other two arrays
    // are read from their start.
    addAll(itemRefineStatDic, item->RefineDatas(), 1);
    addAll(subStatDic, item->SubAbilities(), 0);
    addAll(subStatDic, item->EnchantDatas(), 0);
  }
  for (const auto& [setIndex, n] : setCounts) {
    // Set effects add up: four pieces merge the rows for 1, 2, 3 and 4 pieces. A count without a
    // row gives nothing, so a set with rows at 2 and 4 pieces gives both effects.
    for (int32_t k = 1; k <= n; ++k) {
      const auto set = Row(TM::itemSetEffectTable(), setIndex, static_cast<int64_t>(k));
      if (!set) continue;
      const std::pair<A, int64_t> pairs[] = {{set->SET_ABILITY_TYPE_01, set->SET_ABILITY_VALUE_01},
                                             {set->SET_ABILITY_TYPE_02, set->SET_ABILITY_VALUE_02},
                                             {set->SET_ABILITY_TYPE_03, set->SET_ABILITY_VALUE_03}};
      for (const auto& [type, value] : pairs)
        if (type != A::NONE)
          MergeStatValue(subStatDic, static_cast<int32_t>(type), static_cast<float>(value), false, isEmptyCaseAdd);
    }
  }
}

void cCharacterData::MergeStanceOptionStat(cStatBucket& statDic, int64_t stanceIndex, bool isEmptyCaseAdd) {
  if (stanceIndex == 0) return;
  const auto stance = Row(TM::stanceBasicTable(), stanceIndex);
  if (!stance) {
    MyDebug::LogErrorFormat("MergeStanceOptionStat : Not find StanceBasicTable = {0}", {stanceIndex});
    return;
  }
  // The passive is read at level 1, whatever level the hero's own skill data holds. If that row is
  // missing, the stance adds nothing, and no error is logged.
  const auto level = Row(TM::skillLevelTable(), stance->PASSIVE_SKILL_INDEX, int64_t{1});
  if (!level) return;
  for (int64_t idx : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                      level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                      level->SKILL_ABILITYVALUE_INDEX_05}) {
    A type{};
    float value = 0.0f;
    if (DataManager::ResolveAbilityValue(idx, type, value))
      MergeStatValue(statDic, static_cast<int32_t>(type), value, false, isEmptyCaseAdd);
  }
}

// Each bucket is integrated only once all its sources are merged, so a new source for the sub
// bucket has to come before the last call. The four buckets stay apart because
// CalculTotalStatValue takes them separately.
void cCharacterData::MergeStat(cStatBucket& characterStatDic, cStatBucket& itemBasicStatDic,
                               cStatBucket& itemUpdateStatDic, cStatBucket& subStatDic, int64_t stanceIndex,
                               bool isEmptyCaseAdd, bool isUseOnlyBasicStat, bool isArena) {
  MergeCharacterStat(characterStatDic, isEmptyCaseAdd);
  TM::Character::IntegrateStatValue(characterStatDic);
  // With basic stats only, the item and sub buckets stay as the caller prepared them, and the
  // stance is never looked up.
  if (isUseOnlyBasicStat) return;
  MergeEquipItemStat(itemBasicStatDic, itemUpdateStatDic, subStatDic, isEmptyCaseAdd);
  TM::Character::IntegrateStatValue(itemBasicStatDic);
  TM::Character::IntegrateStatValue(itemUpdateStatDic);
  MergeStanceOptionStat(subStatDic, stanceIndex, isEmptyCaseAdd);
  auto* dm = DataManager::inst();
  dm->MergeGuildStat(subStatDic, isEmptyCaseAdd);
  // Pet stats count only for the user's own heroes and not in the arena; the guild, collection,
  // family, pioneer and peerage stats are merged in both cases.
  if (!isArena && dm->IsUserPawnData(_uid)) dm->MergePetStat(subStatDic, isEmptyCaseAdd);
  dm->MergeCollectionStat(subStatDic, isEmptyCaseAdd);
  dm->MergeFamilyAbilityStat(subStatDic, isEmptyCaseAdd);
  dm->MergePioneerStat(subStatDic, isEmptyCaseAdd);
  dm->MergePeerageAbilityStat(subStatDic, isEmptyCaseAdd);
  TM::Character::IntegrateStatValue(subStatDic);
}

// Returns 0 when there is no usable first stance, which MergeStanceOptionStat takes as having no
// stance to add.
int64_t cCharacterData::FirstStanceIndex() const {
  if (_stanceDatas.empty() || !_stanceDatas.front()) return 0;
  return _stanceDatas.front()->TableIndex();
}

// An empty request gives an empty result, even for a hero without stances; any other request for
// such a hero gives nullopt.
std::optional<StatResult> cCharacterData::GetStat(int64_t stanceIndex, std::span<const eCharacterStatType> calculTypes) {
  if (calculTypes.empty()) return StatResult{};
  if (!HasStances()) return std::nullopt;
  cStatBucket c, b, u, s;
  // The zero entries mark the ability types that the requested stats are built from. The merge
  // then runs with isEmptyCaseAdd false, so types outside the request are not added.
  for (const auto stat : calculTypes)
    for (const A type : TM::Character::GetStatPairAbilityTypes(stat)) {
      const auto key = static_cast<int32_t>(type);
      c.Set(key, 0.0f);
      b.Set(key, 0.0f);
      u.Set(key, 0.0f);
      s.Set(key, 0.0f);
    }
  if (stanceIndex == 0) stanceIndex = FirstStanceIndex();
  MergeStat(c, b, u, s, stanceIndex, false, false, false);
  return DataManager::CalculTotalStatValue(&c, &b, &u, &s, stanceIndex, _level, calculTypes, false);
}

// The short form for attack, defence, health and skill points. A negative stance index asks for
// the hero's basic stats alone, 0 means the first stance, and a positive index is used as given.
std::optional<StatResult> cCharacterData::GetStat(int64_t stanceIndex) {
  if (!HasStances()) return std::nullopt;
  cStatBucket c, b, u, s;
  for (int32_t first : {21, 77, 1})
    for (int32_t k = first; k < first + (first == 1 ? 8 : 4); ++k) {
      c.Set(k, 0.0f);
      b.Set(k, 0.0f);
      u.Set(k, 0.0f);
      s.Set(k, 0.0f);
    }
  const bool basicOnly = stanceIndex < 0;
  if (stanceIndex == 0) stanceIndex = FirstStanceIndex();
  MergeStat(c, b, u, s, stanceIndex, false, basicOnly, false);
  using S = eCharacterStatType;
  const S request[] = {S::ATK, S::DEF, S::MHP, S::MSP};
  return DataManager::CalculTotalStatValue(&c, &b, &u, &s, stanceIndex, _level, request, false);
}

// Every derived stat in ascending unsigned order: 0..57, then NONE.
const std::vector<eCharacterStatType>& cCharacterData::DetailStatTypes() {
  // Built once on first use and never changed afterwards, so the returned reference stays valid
  // for later callers.
  static const std::vector<eCharacterStatType> all = [] {
    std::vector<eCharacterStatType> v;
    for (int32_t i = 0; i <= 57; ++i) v.push_back(static_cast<eCharacterStatType>(i));
    v.push_back(eCharacterStatType::NONE);
    return v;
  }();
  return all;
}

std::optional<StatResult> cCharacterData::GetDetailStat(int64_t stanceIndex, bool isCalculAspdPerValue) {
  if (!HasStances()) return std::nullopt;
  cStatBucket c, b, u, s;
  if (stanceIndex == 0) stanceIndex = FirstStanceIndex();
  // All stats are wanted here, so the buckets start empty and isEmptyCaseAdd is true: each type is
  // added when its first value arrives.
  MergeStat(c, b, u, s, stanceIndex, true, false, false);
  return DataManager::CalculTotalStatValue(&c, &b, &u, &s, stanceIndex, _level, DetailStatTypes(), isCalculAspdPerValue);
}

// A hero without stances has no detail stats and so counts as 0.
int32_t cCharacterData::GetStatBattlePower(int64_t stanceIndex) {
  const auto detail = GetDetailStat(stanceIndex, true);
  if (!detail) return 0;
  return statroad::HeroStatPart(*detail, statroad::TableBattlePowerRows());
}

// Sums the skills of the unlocked stances. The indexes are collected as listed, without removing
// duplicates, so a skill listed by two stances would count twice. A hero without stances has no
// skill part.
int32_t cCharacterData::GetSkillBattlePower() {
  if (!HasStances()) return 0;
  std::vector<int64_t> skills;
  for (const auto& stance : _stanceDatas) {
    if (!stance || stance->IsLock()) continue;
    for (int64_t idx : TM::Stance::GetStanceSkillIndexs(stance->TableIndex())) skills.push_back(idx);
  }
  float sum = 0.0f;
  for (int64_t idx : skills) {
    std::shared_ptr<cSkillData> skill;
    if (!_skillDatas.TryGetValue(idx, skill)) {
      // A skill the hero does not hold yet counts at level 1 and is added to _skillDatas. This
      // query therefore changes the hero, and later calls find the same entry.
      skill = std::make_shared<cSkillData>(idx, int16_t{1});
      _skillDatas.Add(idx, skill);
    }
    const auto& level = skill->SkillLevelTableRecord();
    // A skill whose level row asks for a higher hero level adds nothing: a requirement of 30
    // leaves it out at level 29 and lets it in at 30.
    if (!level || static_cast<int64_t>(_level) < level->REQUIRE_CHARACTER_LEVEL) continue;
    const int64_t n = skill->Level();
    const auto bp = Row(TM::skillBattlePowerTable(), n);
    if (!bp) continue;
    // The sum is kept in single precision, where rounding depends on the order of adding, so
    // reordering the stances or skills could shift the result slightly.
    sum = sum + statroad::SkillTerm(bp->BATTLEPOWER_MULTIPLICATION, bp->BATTLEPOWER_SUB, n);
  }
  return statroad::SkillBattlePowerOf(sum);
}

// Recomputes and stores the battle power, keeping the former one in _preBattlePower. Here 0 means
// the current stance, unlike in the stat queries, where it means the first; if the current index
// is itself 0, they fall back to the first stance.
int32_t cCharacterData::GetBattlePower(int64_t stanceIndex) {
  if (stanceIndex == 0) stanceIndex = _curStanceIndex;
  _preBattlePower = _battlePower;
  const int32_t statPart = GetStatBattlePower(stanceIndex);
  const int32_t skillPart = GetSkillBattlePower();
  // Wrapping addition gives a defined result even when the two parts together pass the 32-bit
  // range.
  _battlePower = runtime::WrapAdd(statPart, skillPart);
  MyDebug::Log([&] { return runtime::Format("ㄴPVP_TEAM BATTLEPOWER_INDEX => stat::{0} + skill::{1}", {statPart, skillPart}); },
               "#FF00FFFF");
  return _battlePower;
}

// The old value is saved first because GetBattlePower overwrites _battlePower. A former value of 0
// raises no event, so the first computation stays silent.
void cCharacterData::RefreshBattlePower(bool isEventCall) {
  const int32_t before = _battlePower;
  GetBattlePower(0);
  if (isEventCall && before != 0 && before != _battlePower) {
    if (auto* bus = EventManager::inst())
      bus->OnUserChangeBattlePower(_uid, _characterIndex, _level, before, _battlePower);
    // Once the change has been announced, the previous value is levelled with the new one. Without
    // an event, _preBattlePower keeps the value from before the refresh.
    _preBattlePower = _battlePower;
  }
}

}  // namespace VORN
