// Levels, tiers, battle power, costumes and the stat vocabularies.
#include <array>
#include <iterator>
#include <limits>

#include "runtime/Exceptions.h"
#include "runtime/Numbers.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBattlePowerTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cCostumeBasicTable.h"

namespace VORN {

using detail::Row;
using Character = TableManager::Character;

namespace {

using ExpRow = std::shared_ptr<tbl::cCharacterExpTable_Record>;

// A level without a row gives null here; callers that cannot go on without one use RequireExpRow,
// which throws instead.
ExpRow ExpRowOf(int32_t level) { return Row(TableManager::characterExpTable(), level); }

ExpRow RequireExpRow(int32_t level) {
  ExpRow r = ExpRowOf(level);
  if (!r) throw runtime::KeyNotFoundException("no experience row for level " + std::to_string(level));
  return r;
}

// The row of the next level, none after the largest level there can be.
ExpRow NextExpRow(int32_t level) {
  // Adding 1 to the largest int32_t would be signed overflow, which is undefined, so that level is
  // answered before the sum.
  return level == std::numeric_limits<int32_t>::max() ? nullptr : ExpRowOf(level + 1);
}

}  // namespace

// Walks the table in stored order and returns the first row whose CHARACTER_EXP is at least exp_,
// so the bound belongs to the lower level. With rows at 100 and 250, experience 100 finds the
// first, 101 the second, and 251 finds none. The answer is the lowest fitting level only while the
// rows ascend by CHARACTER_EXP.
ExpRow Character::GetExpTableFromExp(int64_t exp_) {
  const auto* table = characterExpTable();
  if (!table || !table->Records()) return nullptr;
  for (const auto& e : *table->Records())
    if (e.value->CHARACTER_EXP >= exp_) return e.value;
  return nullptr;
}

// Experience above every row throws, as does a table that is not there; callers that want null for
// these cases use GetExpTableFromExp.
int32_t Character::ExpToLevel(int64_t exp_) {
  const ExpRow r = GetExpTableFromExp(exp_);
  if (!r) throw runtime::KeyNotFoundException("no level reaches experience " + std::to_string(exp_));
  return r->CHARACTER_LEVEL;
}

// Throws KeyNotFoundException for a level without an experience row, and so do the methods below
// that ask for a tier.
eNetCharTierType Character::LevelToTier(int32_t level_) { return RequireExpRow(level_)->TIER_TYPE; }

// Climbs one level at a time while the next row exists and keeps the same tier. If levels 1 to 10
// share a tier and 11 starts another, both 7 and 10 give 10. A gap in the levels ends the climb
// just as a new tier does.
int32_t Character::GetCurTierMaxLevel(int32_t curLevel_) {
  // Level 0 is answered before LevelToTier, which would throw if the table has no row for it.
  if (curLevel_ == 0) return 0;
  const eNetCharTierType tier = LevelToTier(curLevel_);
  int32_t level = curLevel_;
  for (ExpRow next = NextExpRow(level); next && next->TIER_TYPE == tier; next = NextExpRow(level)) ++level;
  return level;
}

// Level 0 passes through GetCurTierMaxLevel unchanged, so it throws here unless the table has a
// row for level 0.
ExpRow Character::GetTierLastLevel(int32_t level_) { return RequireExpRow(GetCurTierMaxLevel(level_)); }

// Level 0 without a row gives 0, but any other level without one still throws inside
// GetCurTierMaxLevel.
int64_t Character::GetCurTierMaxExp(int32_t curLevel_) {
  const ExpRow r = ExpRowOf(GetCurTierMaxLevel(curLevel_));
  return r ? r->CHARACTER_EXP : 0;
}

// True only on the last level of a tier, once curExp_ has reached that level's CHARACTER_EXP;
// equal is enough. The table's final level has no next row and can never be promoted.
bool Character::IsPromotionPossible(int32_t level_, int64_t curExp_) {
  const ExpRow cur = ExpRowOf(level_);
  const ExpRow next = NextExpRow(level_);
  if (!cur || !next) return false;
  return cur->TIER_TYPE != next->TIER_TYPE && curExp_ >= cur->CHARACTER_EXP;
}

// The row is keyed by the stat, so all four ability types of a pair share one multiplier and one
// deduction. With a multiplier of 0.5 and a deduction of 3, a value of 10 gives 2. An ability type
// whose stat has no row counts as 0.
float Character::GetBattlePower(eNetAbilityType abilityType_, float value_) {
  const auto r = Row(battlePowerTable(), GetAbilityPairStatType(abilityType_));
  if (!r) return 0.0f;
  // The product is rounded before the subtraction (no fused multiply-subtract).
  const float product = r->BATTLEPOWER_MULTIPLICATION * value_;
  return product - r->BATTLEPOWER_SUB;
}

// Sums the power of nine stats taken from the row for the character and the tier of level_. An
// unknown character or a missing stat row gives 0, but for a known character a level without an
// experience row throws in LevelToTier.
float Character::CalculCharacterBattlePower(int64_t characterIndex_, int32_t level_) {
  const auto hero = Row(characterBasicTable(), characterIndex_);
  if (!hero) return 0.0f;
  const auto stats = Row(characterLevelTable(), hero->CHARACTER_INDEX, LevelToTier(level_));
  if (!stats) return 0.0f;
  // The growth is 32-bit integer arithmetic and wraps as the server's does.
  const int32_t n = runtime::WrapSub(level_, 1);
  // Growth counts from level 1, which adds nothing: a base of 100 with 5 per level is 150 at level
  // 11. Hit, evasion, critical and the two regeneration values below do not grow with the level
  // inside a tier.
  const auto grown = [n](int32_t base, int32_t perLevel) { return runtime::WrapAdd(base, runtime::WrapMul(perLevel, n)); };
  const struct {
    eNetAbilityType type;
    int32_t value;
  } parts[] = {
      {eNetAbilityType::ATK_IN, grown(stats->ATK, stats->LEVELUP_ATK)},
      {eNetAbilityType::DEF_IN, grown(stats->DEF, stats->LEVELUP_DEF)},
      {eNetAbilityType::MHP_IN, grown(stats->MHP, stats->LEVELUP_MHP)},
      {eNetAbilityType::MSP_IN, grown(stats->MSP, stats->LEVELUP_MSP)},
      {eNetAbilityType::HIT_IN, stats->HIT},
      {eNetAbilityType::EVA_IN, stats->EVA},
      {eNetAbilityType::CRI_IN, stats->CRI},
      {eNetAbilityType::HP_REGEN_IN, stats->HP_REGEN},
      {eNetAbilityType::SP_REGEN_IN, stats->SP_REGEN},
  };
  // Float addition depends on its order, so reordering the parts can change the last bits of the
  // sum.
  float sum = 0.0f;
  for (const auto& p : parts) sum += GetBattlePower(p.type, static_cast<float>(p.value));
  return sum;
}

// The result is a fraction, not a percentage: a CHARACTER_DIE_EXP of 50 against a CHARACTER_EXP of
// 1000 gives 0.05. A level without a row gives 0.
float Character::GetDicPenaltyPer(int32_t level_) {
  const ExpRow r = ExpRowOf(level_);
  if (!r) return 0.0f;
  // Each Int64 goes to single precision directly, not through double.
  return static_cast<float>(r->CHARACTER_DIE_EXP) / static_cast<float>(r->CHARACTER_EXP);
}

// Looks the costume up instead of returning CLO_COSTUME_INDEX directly, so a character that names
// a costume without a row gives 0.
int64_t Character::GetDefaultCharacterCostumeIndex(int64_t tableIndex_) {
  const auto hero = Row(characterBasicTable(), tableIndex_);
  if (!hero) return 0;
  const auto costume = Row(costumeBasicTable(), hero->CLO_COSTUME_INDEX);
  return costume ? costume->COSTUME_INDEX : 0;
}

// Goes from the costume to its character and back to that character's CLO_COSTUME_INDEX, so every
// costume of one character leads to the same row. Any missing link gives null.
std::shared_ptr<tbl::cCostumeBasicTable_Record> Character::GetRootCharacterCostumeTable(int64_t costumeTableIndex_) {
  const auto costume = Row(costumeBasicTable(), costumeTableIndex_);
  if (!costume) return nullptr;
  const auto hero = Row(characterBasicTable(), costume->CHARACTER_INDEX);
  if (!hero) return nullptr;
  return Row(costumeBasicTable(), hero->CLO_COSTUME_INDEX);
}

// ---------------------------------------------------------------------------------------------
// Stat pairing.

namespace {

using StatKind = eCharacterStatType;
using A = eNetAbilityType;

// Only the first of four ability types is stored; the lookups reach the others by adding 1 to 3,
// so the four enum values must stay consecutive and in this order.
struct StatPair {
  eCharacterStatType stat;
  eNetAbilityType first;  // X_IN; X_IN_RATE, X_DE and X_DE_RATE follow it
};

// The group that owns the ability types is not always named like the stat.
constexpr StatPair kPairs[] = {
    {StatKind::ATK, A::ATK_IN},
    {StatKind::MELEE_ATK, A::MELEE_ATK_IN},
    {StatKind::RANGE_ATK, A::RANGE_ATK_IN},
    {StatKind::MAGIC_ATK, A::MAGIC_ATK_IN},
    {StatKind::HIT, A::HIT_IN},
    {StatKind::CRI, A::CRI_IN},
    {StatKind::CRI_ATK_RATE, A::CRI_ATK_IN},
    {StatKind::IDEF_RATE, A::IDEF_IN},
    {StatKind::IBLK_RATE, A::IBLK_RATE_IN},
    {StatKind::FIRE_ATK_RATE, A::FIRE_ATK_IN},
    {StatKind::ICE_ATK_RATE, A::ICE_ATK_IN},
    {StatKind::LIGHT_ATK_RATE, A::LIGHT_ATK_IN},
    {StatKind::PSY_ATK_RATE, A::PSY_ATK_IN},
    {StatKind::CC_HIT_PROB, A::CC_HIT_PROB_IN},
    {StatKind::ASPD, A::ASPD_IN},
    {StatKind::CSPD, A::CSPD_IN},
    {StatKind::COOL_TIME_RATE, A::COOL_TIME_IN},
    {StatKind::BOSS_ATK_RATE, A::BOSS_ATK_IN},
    {StatKind::PVP_ATK_RATE, A::PVP_ATK_IN},
    {StatKind::DEF, A::DEF_IN},
    {StatKind::MELEE_DEF, A::MELEE_DEF_IN},
    {StatKind::RANGE_DEF, A::RANGE_DEF_IN},
    {StatKind::MAGIC_DEF, A::MAGIC_DEF_IN},
    {StatKind::EVA, A::EVA_IN},
    {StatKind::CRI_RES, A::CRI_RES_IN},
    {StatKind::CRI_ATK_RES, A::CRI_ATK_RES_IN},
    {StatKind::IDEF_DEF_RATE, A::IDEF_DEF_IN},
    {StatKind::BLK, A::BLK_IN},
    {StatKind::BLK_DEF, A::BLK_DEF_IN},
    {StatKind::BLK_DEF_RATE, A::BLK_DEF_RATE_IN},
    {StatKind::FIRE_DEF_RATE, A::FIRE_DEF_IN},
    {StatKind::ICE_DEF_RATE, A::ICE_DEF_IN},
    {StatKind::LIGHT_DEF_RATE, A::LIGHT_DEF_IN},
    {StatKind::PSY_DEF_RATE, A::PSY_DEF_IN},
    {StatKind::CC_RES_PROB, A::CC_RES_PROB_IN},
    {StatKind::BOSS_DEF_RATE, A::BOSS_DEF_IN},
    {StatKind::PVP_DEF_RATE, A::PVP_DEF_IN},
    {StatKind::MHP, A::MHP_IN},
    {StatKind::MSP, A::MSP_IN},
    {StatKind::HP_REGEN, A::HP_REGEN_IN},
    {StatKind::SP_REGEN, A::SP_REGEN_IN},
    {StatKind::MSPD, A::MSPD_IN},
};

// The pair that owns an ability type value, or none.
const StatPair* PairOf(int32_t ability) {
  // Each entry covers the half-open range from first to first + 4: a first of 40 would own 40 to
  // 43 and not 44. The ranges must not overlap, since the earliest matching entry wins.
  for (const StatPair& p : kPairs) {
    const int32_t first = static_cast<int32_t>(p.first);
    if (ability >= first && ability < first + 4) return &p;
  }
  return nullptr;
}

}  // namespace

// Types outside every group give NONE.
eCharacterStatType Character::GetAbilityPairStatType(eNetAbilityType skillAbilityType_) {
  const StatPair* p = PairOf(static_cast<int32_t>(skillAbilityType_));
  return p ? p->stat : eCharacterStatType::NONE;
}

// The reverse of GetAbilityPairStatType, listing the group in enum order. A stat without an entry
// in kPairs gives an empty list.
std::vector<eNetAbilityType> Character::GetStatPairAbilityTypes(eCharacterStatType statType_) {
  for (const StatPair& p : kPairs) {
    if (p.stat != statType_) continue;
    const auto first = static_cast<int16_t>(p.first);
    return {p.first, static_cast<A>(first + 1), static_cast<A>(first + 2), static_cast<A>(first + 3)};
  }
  return {};
}

// The span points into a static array built on the first call, so it stays valid after the return.
// Its order is that of kPairs.
std::span<const int32_t> Character::PairedFirstAbilityTypes() {
  static const auto firsts = [] {
    std::array<int32_t, std::size(kPairs)> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int32_t>(kPairs[i].first);
    return out;
  }();
  return firsts;
}

eCharacterStatType Character::ConvertNetStatToClientStat(eNetStatType statType_) {
  // Built once: the client stat of the same name for the network stats 0 to
  // 60 that have one; the rest (and anything else) NONE.
  static const std::vector<eCharacterStatType> byValue = [] {
    // 61 slots, one for each value from 0 to 60; this size, the filter below and the range check
    // at the end must change together.
    std::vector<eCharacterStatType> out(61, eCharacterStatType::NONE);
    const auto client = EnumInfo<eCharacterStatType>::Members();
    // Members are matched by exact name, not by value, so renaming one in only one of the enums
    // silently turns its entry into NONE.
    for (const EnumMemberInfo& net : EnumInfo<eNetStatType>::Members()) {
      if (net.value < 0 || net.value > 60) continue;
      for (const EnumMemberInfo& c : client)
        if (c.name == net.name && c.value >= 0) out[static_cast<size_t>(net.value)] = static_cast<eCharacterStatType>(c.value);
    }
    return out;
  }();
  // The range is checked before indexing, so a negative value or 61 gives NONE instead of reading
  // outside the vector.
  const auto v = static_cast<int32_t>(statType_);
  return v >= 0 && v <= 60 ? byValue[static_cast<size_t>(v)] : eCharacterStatType::NONE;
}

}  // namespace VORN
