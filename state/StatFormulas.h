#pragma once
// The single-precision steps of the stat road that several callers share:
// the final five-decimal and two-decimal roundings (ties to even) and the
// per-stat battle-power terms of heroes and items.
#include <cstdint>
#include <span>

#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"

namespace VORN {

enum class eNetFamilyStatType : int32_t {
  NONE = -1,
  VIS_RATE = 0,
  HP_POTION_QUANTITY = 1,
  SP_POTION_QUANTITY = 2,
  MIX_POTION_QUANTITY = 3,
};

// Derived stats in request order.
using StatResult = runtime::Dictionary<eCharacterStatType, float>;

namespace statroad {

// One battle-power row: the stat it weighs and its two columns.
struct BattlePowerRow {
  eCharacterStatType stat = eCharacterStatType::NONE;
  float multiplication = 0.0f;
  float sub = 0.0f;
};

// nearbyint(v * 100000) * 0.00001, each step rounded to single precision.
float Round5(float v);
// nearbyint(v * 100) * 0.01.
float Round2(float v);
// A hero's stat term: v * multiplication - sub, to the nearest (ties to
// even), as Int32.
int32_t HeroBattlePowerOf(float value, float multiplication, float sub);
// The skill part: a single-precision sum cut toward zero.
int32_t SkillBattlePowerOf(float sum);
// An item's stat term: CRI_ATK_RATE less the base and BLK_DEF_RATE less 0.3
// (both floored at 0), then floor(nearbyint((v * mult - sub) * 10000) * 0.0001).
int32_t ItemBattlePowerOf(eCharacterStatType stat, float value, float multiplication, float sub, float criAtkBase);
// A hero's stat part: the rows in table order, each stat the result holds.
int32_t HeroStatPart(const StatResult& detail, std::span<const BattlePowerRow> rows);
// One skill's term: multiplication x level - sub.
float SkillTerm(float multiplication, float sub, int64_t level);
// An item's part: the result's stats in order, each with its row, summed in Int64.
int64_t ItemStatPart(const StatResult& totals, std::span<const BattlePowerRow> rows, float criAtkBase);
// One pet ability's term: multiplication x value, cut to Int32.
int32_t PetTerm(float multiplication, float value);

}  // namespace statroad
}  // namespace VORN
