#pragma once
// The stateless questions that the rest of the client asks of the tables:
// levels, tiers, battle power and stat pairing (Character), the ability chain
// of skills and stances (Skill, Stance), and small item, monster, waypoint,
// map and arena look-ups. Missing rows give the answers noted per function;
// "requires" marks a call whose row must exist (KeyNotFoundException when it
// does not).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "runtime/Dictionary.h"
#include "tables/TableManager.h"

namespace VORN {

// An ability and its value, as a stance's passive skill gives it.
struct sSkillAbilityValue {
  eNetAbilityType _skillAbilityType{};
  float _value = 0.0f;
  bool operator==(const sSkillAbilityValue&) const = default;
};

class TableManager::Character {
 public:
  // The level an experience total falls in: the first row (table order) whose
  // CHARACTER_EXP reaches it. Requires such a row (callers clamp first).
  static int32_t ExpToLevel(int64_t exp_);
  static std::shared_ptr<tbl::cCharacterExpTable_Record> GetExpTableFromExp(int64_t exp_);
  // Requires the level's row.
  static eNetCharTierType LevelToTier(int32_t level_);
  // The last level of the level's tier (0 for level 0), its row and its
  // CHARACTER_EXP (0 when that row is missing). Require the level's row.
  static std::shared_ptr<tbl::cCharacterExpTable_Record> GetTierLastLevel(int32_t level_);
  static int32_t GetCurTierMaxLevel(int32_t curLevel_);
  static int64_t GetCurTierMaxExp(int32_t curLevel_);
  // The level ends its tier, a next level exists, and the experience fills it.
  static bool IsPromotionPossible(int32_t level_, int64_t curExp_);
  // multiplication × value − subtraction of the paired stat's row, rounded
  // after each operation; 0 without a row.
  static float GetBattlePower(eNetAbilityType abilityType_, float value_);
  // A hero's base battle power at a level; 0 without its hero or level-stat
  // row. Requires the level's experience row.
  static float CalculCharacterBattlePower(int64_t characterIndex_, int32_t level_);
  static float GetDicPenaltyPer(int32_t level_);
  static int64_t GetDefaultCharacterCostumeIndex(int64_t tableIndex_);
  static std::shared_ptr<tbl::cCostumeBasicTable_Record> GetRootCharacterCostumeTable(int64_t costumeTableIndex_);

  // Stat pairing: a paired stat owns four consecutive ability types, flat
  // increase, rate increase, flat decrease, rate decrease.
  static eCharacterStatType GetAbilityPairStatType(eNetAbilityType skillAbilityType_);
  static std::vector<eNetAbilityType> GetStatPairAbilityTypes(eCharacterStatType statType_);
  // Nets each paired decrease (X_DE, X_DE_RATE) out of its increase twin when
  // that twin is present; the decreases stay. Any collection keyed by ability
  // type value whose Find gives the sum or none: a plain dictionary or a
  // hero's dense stat bucket, so every stat total nets the same way.
  template <class StatDic>
  static void IntegrateStatValue(StatDic& statDic_);
  // The first ability type (X_IN) of each paired stat.
  static std::span<const int32_t> PairedFirstAbilityTypes();
  static eCharacterStatType ConvertNetStatToClientStat(eNetStatType statType_);
};

template <class StatDic>
void TableManager::Character::IntegrateStatValue(StatDic& statDic_) {
  // An increase is never a decrease, so each decrease is read with the value
  // it had on entry without copying the collection.
  for (const int32_t first : PairedFirstAbilityTypes())
    for (int32_t offset = 2; offset < 4; ++offset)
      if (const float* decrease = statDic_.Find(first + offset))
        if (float* increase = statDic_.Find(first + offset - 2)) *increase -= *decrease;
}

class TableManager::Skill {
 public:
  using LevelRecord = tbl::cSkillLevelTable_Record;
  using ValueRecord = tbl::cSkillAbilityValueTable_Record;
  using AbilityRecord = tbl::cSkillAbilityTable_Record;

  static bool IsBasicAttack(int64_t skillIndex_);
  // A level row of none answers false.
  static bool IsMatchSkillAbilityType(const LevelRecord* skillLevelTableRecord_, eNetAbilityType abilityType_);
  static bool IsMatchSkillAbilityType(std::span<const int64_t> abilityValueIndexs_,
                                      std::span<const eNetAbilityType> abilityTypes_);
  static bool IsMatchSkillAbilityType(std::span<const int64_t> abilityValueIndexs_, eNetAbilityType abilityType_,
                                      std::shared_ptr<ValueRecord>& outSkillAbilityValueTableRecord_);
  static eNetAbilityType GetMatchSkillAbilityType(const LevelRecord& skillLevelTableRecord_,
                                                  std::span<const eNetAbilityType> abilityTypes_);
  static eNetAbilityRangeType GetSkillAbilityRangeType(const LevelRecord& skillLevelTableRecord_);
  static std::vector<int64_t> GetAllAbilityIndex(int64_t skillIndex_, int64_t skillLv_);
  static std::vector<eNetAbilityType> GetAllAbilityTypes(int64_t skillIndex_, int64_t skillLv_);
  // A value between two different ends is drawn from the engine's shared generator.
  static bool TryGetMatchAbilityValue(const LevelRecord& skillLevelTableRecord_,
                                      std::span<const eNetAbilityType> matchTypes_, eNetAbilityType& type_,
                                      float& value_);
  static bool TryGetAreaSkillLinkIndex(const LevelRecord& skillLevelTableRecord_, int64_t& linkSkillIndex_);
  static bool TryGetAbilityTableFromAbilityValueIndex(int64_t abilityValueIndex_,
                                                      std::shared_ptr<AbilityRecord>& skillAbilityTableReocrd_);
  // Draws only when the second value is the greater one.
  static bool TryGetAbilityTypeValue(int64_t abilityValueIndex_, eNetAbilityType& type_, float& value_);
  static bool IsTargetRangeType(const LevelRecord& skillLevelTableRecord_);
  // Requires every ability value row the level lists.
  static std::vector<std::shared_ptr<ValueRecord>> GetSkillAbilityValueTables(int64_t skillIndex_, int64_t lv_);
  static int64_t GetSkillIndexFromFamilyBuffIndex(int64_t familyBuffIndex_);
  static bool IsMatchAbilityType(int64_t abilityIndex_, std::span<const eNetAbilityType> searchAbilityTypes_);
  static bool IsMatchAbilityType(int64_t abilityIndex_, eNetAbilityType& matchType_,
                                 std::span<const eNetAbilityType> searchAbilityTypes_);
};

class TableManager::Stance {
 public:
  static std::vector<int64_t> GetStanceSkillIndexs(int64_t stanceIndex_);
  // None (not an empty list) without the stance or its passive skill's level 1.
  static std::optional<std::vector<sSkillAbilityValue>> GetStanceAbilityValue(int64_t stanceIndex_);
  static bool TryCreateSkillAbilityValueData(int64_t skillAbilityValueIndex_, sSkillAbilityValue& data_);
  static bool IsStanceLock(int64_t stanceIndex_, int32_t charLv_);
};

class TableManager::Item {
 public:
  // Requires the called skill's row.
  static float GetItemCoolTime(int64_t tableIndex_);
};

class TableManager::Monster {
 public:
  static eNetInfluenceTargetType GetInfluenceTargetType(eNetInfluenceType finderInfluenceType_,
                                                        eNetInfluenceType targetInfluenceType_);
  static bool IsMapSpawnMonster(int64_t mapIndex_, int64_t monsterTableIndex_);
};

class TableManager::Waypoint {
 public:
  // The nearest waypoint of the map (the earlier one on a tie), or 0.
  static int64_t FindNearbyWaypoint(int64_t destMapIndex_, const engine::Vector3& destPos_);
};

class TableManager::Map {
 public:
  static bool IsCurMapResurrect(int64_t mapIndex_);
  static bool IsEntryAbilityApplyJob(std::span<const int32_t> applyJobs_, eJobType jobType_);
};

class TableManager::Arena {
 public:
  static eNetArenaRankStep GetRankStep(uint16_t point);
  static eNetArenaRankTier GetRankTier(uint16_t point);
};

namespace detail {
// IsMapSpawnMonster as a walk over the whole spawn list, for checking the index.
bool IsMapSpawnMonsterByWalk(int64_t mapIndex_, int64_t monsterTableIndex_);
}  // namespace detail

}  // namespace VORN
