// The ability chain of a skill level: ability value row, then its ability row.
#include <algorithm>

#include "engine/math/Random.h"
#include "runtime/Exceptions.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cFamilyBuffTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

using detail::Row;
using Skill = TableManager::Skill;
using Stance = TableManager::Stance;

namespace {

// The bool test asks for both rows, so code that has passed it may dereference either pointer.
// Testing value alone is not enough, since it can be set while ability is null.
struct Chain {
  std::shared_ptr<tbl::cSkillAbilityValueTable_Record> value;
  std::shared_ptr<tbl::cSkillAbilityTable_Record> ability;
  explicit operator bool() const { return value && ability; }
};

// Both rows of an index; incomplete for 0 or a missing row.
Chain ChainOf(int64_t valueIndex) {
  Chain c;
  if (valueIndex == 0) return c;
  c.value = Row(TableManager::skillAbilityValueTable(), valueIndex);
  // The key of the ability row is stored in the value row, so this lookup has to come second and
  // is skipped when the first found nothing.
  if (c.value) c.ability = Row(TableManager::skillAbilityTable(), c.value->SKILL_ABILITY_INDEX);
  return c;
}

// The slots a slot question looks at: _01 to _05 up to the first empty one.
template <class F>
void ForEachSlot(const tbl::cSkillLevelTable_Record& r, F&& f) {
  const int64_t slots[] = {r.SKILL_ABILITYVALUE_INDEX_01, r.SKILL_ABILITYVALUE_INDEX_02, r.SKILL_ABILITYVALUE_INDEX_03,
                           r.SKILL_ABILITYVALUE_INDEX_04, r.SKILL_ABILITYVALUE_INDEX_05};
  for (int64_t idx : slots) {
    // A zero ends the walk instead of being skipped: with slots 7, 0, 9 only 7 reaches f. A
    // non-zero index whose rows are missing does not end it; f gets the index and decides.
    if (idx == 0) return;
    // f answers true to stop, so callers return true once they have their result and false to try
    // the next slot.
    if (f(idx)) return;
  }
}

bool Contains(std::span<const eNetAbilityType> types, eNetAbilityType t) {
  return std::find(types.begin(), types.end(), t) != types.end();
}

std::shared_ptr<tbl::cSkillLevelTable_Record> LevelRow(int64_t skillIndex, int64_t level) {
  return Row(TableManager::skillLevelTable(), skillIndex, level);
}

}  // namespace

bool Skill::IsBasicAttack(int64_t skillIndex_) {
  const auto r = Row(skillBasicTable(), skillIndex_);
  // A skill without a row counts as a basic attack.
  return !r || r->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL;
}

bool Skill::IsMatchSkillAbilityType(const LevelRecord* skillLevelTableRecord_, eNetAbilityType abilityType_) {
  if (!skillLevelTableRecord_) return false;
  bool found = false;
  ForEachSlot(*skillLevelTableRecord_, [&](int64_t idx) {
    const Chain c = ChainOf(idx);
    // Each slot overwrites found, which is sound only because returning it stops the walk at the
    // first match; a later slot can't turn a true back to false.
    found = c && c.ability->ABILITY_TYPE == abilityType_;
    return found;
  });
  return found;
}

// Works on a caller's list, so unlike the slot walk a zero index is passed over and the indexes
// after it are still tried.
bool Skill::IsMatchSkillAbilityType(std::span<const int64_t> abilityValueIndexs_,
                                    std::span<const eNetAbilityType> abilityTypes_) {
  for (int64_t idx : abilityValueIndexs_) {
    const Chain c = ChainOf(idx);
    if (c && Contains(abilityTypes_, c.ability->ABILITY_TYPE)) return true;
  }
  return false;
}

bool Skill::IsMatchSkillAbilityType(std::span<const int64_t> abilityValueIndexs_, eNetAbilityType abilityType_,
                                    std::shared_ptr<ValueRecord>& outSkillAbilityValueTableRecord_) {
  // Cleared before the search, so the caller never keeps a row from an earlier call when this
  // returns false.
  outSkillAbilityValueTableRecord_.reset();
  for (int64_t idx : abilityValueIndexs_) {
    const Chain c = ChainOf(idx);
    if (c && c.ability->ABILITY_TYPE == abilityType_) {
      outSkillAbilityValueTableRecord_ = c.value;
      return true;
    }
  }
  return false;
}

// Slot order decides, not the order of abilityTypes_: if the first slot is an AREA ability and a
// later one matches an earlier entry of the list, the answer is still AREA, provided the list
// holds it. NONE comes back when no slot matches.
eNetAbilityType Skill::GetMatchSkillAbilityType(const LevelRecord& skillLevelTableRecord_,
                                                std::span<const eNetAbilityType> abilityTypes_) {
  eNetAbilityType match = eNetAbilityType::NONE;
  ForEachSlot(skillLevelTableRecord_, [&](int64_t idx) {
    const Chain c = ChainOf(idx);
    if (!c || !Contains(abilityTypes_, c.ability->ABILITY_TYPE)) return false;
    match = c.ability->ABILITY_TYPE;
    return true;
  });
  return match;
}

eNetAbilityRangeType Skill::GetSkillAbilityRangeType(const LevelRecord& skillLevelTableRecord_) {
  eNetAbilityRangeType range = eNetAbilityRangeType::TARGET;
  ForEachSlot(skillLevelTableRecord_, [&](int64_t idx) {
    const Chain c = ChainOf(idx);
    if (!c) return false;
    const eNetAbilityRangeType t = c.ability->ABILITY_RANGE_TYPE;
    // Only AURA and AREA settle the answer. Any other range type lets the walk go on, and if no
    // slot has one of the two the result stays TARGET, even when a slot held some third type.
    if (t != eNetAbilityRangeType::AURA && t != eNetAbilityRangeType::AREA) return false;
    range = t;
    return true;
  });
  return range;
}

namespace {

// One value of the ability row of every complete chain the level lists.
template <class Pick>
auto FromEveryChain(int64_t skillIndex, int64_t level, Pick pick) {
  // The empty record inside decltype is never built; it only names the type pick returns, so the
  // vector's element type follows the lambda.
  std::vector<decltype(pick(tbl::cSkillAbilityTable_Record{}))> out;
  if (const auto row = LevelRow(skillIndex, level)) {
    // Reads the level's whole index list, so a zero or broken chain leaves a gap that is skipped,
    // not an end. The result can be shorter than the list, and repeated abilities stay repeated.
    for (int64_t idx : row->SKILL_ABILITYVALUE_INDEXS)
      if (const Chain c = ChainOf(idx)) out.push_back(pick(*c.ability));
  }
  return out;
}

}  // namespace

std::vector<int64_t> Skill::GetAllAbilityIndex(int64_t skillIndex_, int64_t skillLv_) {
  return FromEveryChain(skillIndex_, skillLv_, [](const AbilityRecord& a) { return a.SKILL_ABILITY_INDEX; });
}

std::vector<eNetAbilityType> Skill::GetAllAbilityTypes(int64_t skillIndex_, int64_t skillLv_) {
  return FromEveryChain(skillIndex_, skillLv_, [](const AbilityRecord& a) { return a.ABILITY_TYPE; });
}

bool Skill::TryGetMatchAbilityValue(const LevelRecord& skillLevelTableRecord_,
                                    std::span<const eNetAbilityType> matchTypes_, eNetAbilityType& type_,
                                    float& value_) {
  type_ = eNetAbilityType::NONE;
  value_ = 0.0f;
  bool found = false;
  ForEachSlot(skillLevelTableRecord_, [&](int64_t idx) {
    const Chain c = ChainOf(idx);
    if (!c || !Contains(matchTypes_, c.ability->ABILITY_TYPE)) return false;
    const float v1 = static_cast<float>(c.value->ABILITY_TYPE_VALUE_01);
    const float v2 = static_cast<float>(c.value->ABILITY_TYPE_VALUE_02);
    type_ = c.ability->ABILITY_TYPE;
    // Equal bounds give the value without a draw: 10 and 10 yield 10, while 10 and 20 ask Random,
    // so two calls on the same row may differ. Bounds in falling order are also handed to Range as
    // they are.
    value_ = v1 == v2 ? v1 : engine::Random::Range(v1, v2);
    found = true;
    return true;
  });
  return found;
}

// Looks at slot 01 alone; an AREA ability in a later slot is not found. The link index is the
// row's first value, passed on unchecked, so true does not promise that such a skill exists.
bool Skill::TryGetAreaSkillLinkIndex(const LevelRecord& skillLevelTableRecord_, int64_t& linkSkillIndex_) {
  linkSkillIndex_ = 0;
  const Chain c = ChainOf(skillLevelTableRecord_.SKILL_ABILITYVALUE_INDEX_01);
  if (!c || c.ability->ABILITY_TYPE != eNetAbilityType::AREA) return false;
  linkSkillIndex_ = c.value->ABILITY_TYPE_VALUE_01;
  return true;
}

bool Skill::TryGetAbilityTableFromAbilityValueIndex(int64_t abilityValueIndex_,
                                                    std::shared_ptr<AbilityRecord>& skillAbilityTableReocrd_) {
  const Chain c = ChainOf(abilityValueIndex_);
  // A chain with only its value row gives null here, matching the false returned below.
  skillAbilityTableReocrd_ = c ? c.ability : nullptr;
  return static_cast<bool>(c);
}

bool Skill::TryGetAbilityTypeValue(int64_t abilityValueIndex_, eNetAbilityType& type_, float& value_) {
  type_ = eNetAbilityType::NONE;
  value_ = 0.0f;
  const Chain c = ChainOf(abilityValueIndex_);
  if (!c) return false;
  type_ = c.ability->ABILITY_TYPE;
  const float v1 = static_cast<float>(c.value->ABILITY_TYPE_VALUE_01);
  const float v2 = static_cast<float>(c.value->ABILITY_TYPE_VALUE_02);
  // Draws only when the second value is larger. A row with 10 and 0 gives 10, so an unfilled
  // second value leaves the first one fixed, where TryGetMatchAbilityValue would call Range.
  value_ = v2 > v1 ? engine::Random::Range(v1, v2) : v1;
  return true;
}

bool Skill::IsTargetRangeType(const LevelRecord& skillLevelTableRecord_) {
  const Chain c = ChainOf(skillLevelTableRecord_.SKILL_ABILITYVALUE_INDEX_01);
  // An incomplete first chain answers true, the same default as GetSkillAbilityRangeType.
  return !c || c.ability->ABILITY_RANGE_TYPE == eNetAbilityRangeType::TARGET;
}

std::vector<std::shared_ptr<Skill::ValueRecord>> Skill::GetSkillAbilityValueTables(int64_t skillIndex_, int64_t lv_) {
  std::vector<std::shared_ptr<ValueRecord>> out;
  const auto level = LevelRow(skillIndex_, lv_);
  if (!level) return out;
  out.reserve(level->SKILL_ABILITYVALUE_INDEXS.size());
  for (int64_t idx : level->SKILL_ABILITYVALUE_INDEXS) {
    auto value = Row(skillAbilityValueTable(), idx);
    // Strict where ChainOf is lenient: an index without a row throws instead of being skipped, so
    // a returned list matches the level's list in length and order. Only a missing level row gives
    // an empty result.
    if (!value) throw runtime::KeyNotFoundException("no ability value row " + std::to_string(idx));
    out.push_back(std::move(value));
  }
  return out;
}

int64_t Skill::GetSkillIndexFromFamilyBuffIndex(int64_t familyBuffIndex_) {
  const auto* table = familyBuffTable();
  if (!table || !table->Records()) return 0;
  // The skill index is itself part of the key, so knowing just the buff index means walking the
  // records; the first match wins.
  for (const auto& e : *table->Records())
    if (e.key.FAMILY_BUFF_INDEX == familyBuffIndex_) return e.key.SKILL_INDEX;
  return 0;
}

bool Skill::IsMatchAbilityType(int64_t abilityIndex_, std::span<const eNetAbilityType> searchAbilityTypes_) {
  eNetAbilityType ignored{};
  return IsMatchAbilityType(abilityIndex_, ignored, searchAbilityTypes_);
}

// Takes the index of an ability row directly, not of an ability value row, so no chain is
// followed. matchType_ is NONE whenever this returns false.
bool Skill::IsMatchAbilityType(int64_t abilityIndex_, eNetAbilityType& matchType_,
                               std::span<const eNetAbilityType> searchAbilityTypes_) {
  matchType_ = eNetAbilityType::NONE;
  const auto r = Row(skillAbilityTable(), abilityIndex_);
  if (!r || searchAbilityTypes_.empty() || !Contains(searchAbilityTypes_, r->ABILITY_TYPE)) return false;
  matchType_ = r->ABILITY_TYPE;
  return true;
}

// ---------------------------------------------------------------------------------------------

std::vector<int64_t> Stance::GetStanceSkillIndexs(int64_t stanceIndex_) {
  std::vector<int64_t> out;
  if (const auto r = Row(stanceBasicTable(), stanceIndex_)) {
    // Empty slots are dropped, not treated as the end: 11, 0, 13, 0 gives 11, 13. A position in
    // the result therefore doesn't tell the slot number.
    for (int64_t skill : {r->SKILL_INDEX_01, r->SKILL_INDEX_02, r->SKILL_INDEX_03, r->SKILL_INDEX_04})
      if (skill > 0) out.push_back(skill);
  }
  return out;
}

bool Stance::TryCreateSkillAbilityValueData(int64_t skillAbilityValueIndex_, sSkillAbilityValue& data_) {
  const Chain c = ChainOf(skillAbilityValueIndex_);
  if (!c) {
    data_ = sSkillAbilityValue{eNetAbilityType::NONE, 0.0f};
    return false;
  }
  // Takes the first value as it stands, without a random draw, so repeated calls agree.
  data_ = sSkillAbilityValue{c.ability->ABILITY_TYPE, static_cast<float>(c.value->ABILITY_TYPE_VALUE_01)};
  return true;
}

std::optional<std::vector<sSkillAbilityValue>> Stance::GetStanceAbilityValue(int64_t stanceIndex_) {
  const auto stance = Row(stanceBasicTable(), stanceIndex_);
  if (!stance) return std::nullopt;
  // The passive is always read at level 1. No stance row or no such level row gives nullopt, while
  // a passive without complete chains gives an empty vector.
  const auto passive = LevelRow(stance->PASSIVE_SKILL_INDEX, 1);
  if (!passive) return std::nullopt;
  std::vector<sSkillAbilityValue> out;
  // All five slots are tried, so an ability after an empty slot still counts here, unlike in
  // ForEachSlot.
  for (int64_t idx : {passive->SKILL_ABILITYVALUE_INDEX_01, passive->SKILL_ABILITYVALUE_INDEX_02,
                      passive->SKILL_ABILITYVALUE_INDEX_03, passive->SKILL_ABILITYVALUE_INDEX_04,
                      passive->SKILL_ABILITYVALUE_INDEX_05}) {
    sSkillAbilityValue data;
    if (TryCreateSkillAbilityValueData(idx, data)) out.push_back(data);
  }
  return out;
}

bool Stance::IsStanceLock(int64_t stanceIndex_, int32_t charLv_) {
  const auto r = Row(stanceBasicTable(), stanceIndex_);
  // Reaching the level is enough: with a tier level of 30, 29 is locked and 30 is open. An unknown
  // stance stays locked.
  return !r || charLv_ < r->GET_TIER_LEVEL;
}

}  // namespace VORN
