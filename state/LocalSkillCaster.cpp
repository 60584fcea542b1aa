/*
 * Runs skill casts locally: it sums ability values into stat totals, applies hits, heals and buffs
 * to the pawns, and reports them through EventManager and DataManager. SendPkt_CastSkill is the
 * main path: GetBuffData builds the buff records, each target takes its hit, then ApplyBuff and
 * ReservationBuffRemove hand the added buffs to a CastBuffSchedule. That schedule is shared per
 * pawn and buff id, and it calls back into CastBuffValue for ticks and end effects until the buff
 * is over. ApplyBuff has to come before ReservationBuffRemove, so that effects are in place before
 * a removal can end the schedule. The constant cache, the schedule registry, the live count and
 * the next buff id are plain statics without locks.
 */
#include "state/LocalSkillCaster.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Time.h"
#include "engine/math/Random.h"
#include "framework/MyDebug.h"
#include "rx/MainThreadScheduler.h"
#include "state/StateServices.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cTargetData.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "tables/TableGeneration.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cConstantTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace {

// One ability family: its X_IN member and the record's X and X_RATE fields.
template <class R>
struct Family {
  // The family covers four consecutive type numbers from here: flat increase, rate increase, flat
  // decrease, rate decrease.
  int32_t in;
  // Member pointers let one Fold serve both the attacker and the victim record.
  float R::*value;
  float R::*rate;
};

// Adds one ability to the single family whose range holds its number; a number outside them all
// leaves the record as it was. With ATK starting at 21, type 22 and v = 15 adds 0.15 to ATK_RATE,
// while type 23 and v = 15 takes 15 off ATK.
template <class R, size_t N>
void Fold(R& record, const Family<R> (&families)[N], eNetAbilityType type, float v) {
  const auto t = static_cast<int32_t>(type);
  for (const auto& f : families) {
    // The ranges in a table must not overlap: the first match returns, so a second family holding
    // the same number would get nothing.
    if (t < f.in || t > f.in + 3) continue;
    switch (t - f.in) {
      case 0: record.*f.value += v; break;
      // Abilities carry rates in percent, the record holds them as fractions.
      case 1: record.*f.rate += v * 0.01f; break;
      case 2: record.*f.value -= v; break;
      default: record.*f.rate += v * -0.01f; break;
    }
    return;
  }
}

using Att = sAttackerValue;
// These numbers have to agree with the values of eNetAbilityType and with the literals passed in
// IntegrateAttackerValue. A stance is looked up by those literals, so changing a number in one
// place alone would split a stat's bonuses between two families.
constexpr Family<Att> kAttacker[] = {
    {9, &Att::HP_REGEN, &Att::HP_REGEN_RATE},     {13, &Att::SP_REGEN, &Att::SP_REGEN_RATE},
    {21, &Att::ATK, &Att::ATK_RATE},              {25, &Att::HIT, &Att::HIT_RATE},
    {29, &Att::IDEF, &Att::IDEF_RATE},            {33, &Att::FIRE_ATK, &Att::FIRE_ATK_RATE},
    {37, &Att::ICE_ATK, &Att::ICE_ATK_RATE},      {41, &Att::LIGHT_ATK, &Att::LIGHT_ATK_RATE},
    {45, &Att::PSY_ATK, &Att::PSY_ATK_RATE},      {49, &Att::CRI, &Att::CRI_RATE},
    {53, &Att::CRI_ATK, &Att::CRI_ATK_RATE},      {65, &Att::BOSS_ATK, &Att::BOSS_ATK_RATE},
    {69, &Att::PVP_ATK, &Att::PVP_ATK_RATE},      {73, &Att::CC_HIT, &Att::CC_HIT_RATE},
};

using Vic = sVictimValue;
// The same agreement holds here with the literals in IntegrateVictimValue.
constexpr Family<Vic> kVictim[] = {
    {77, &Vic::DEF, &Vic::DEF_RATE},          {81, &Vic::EVA, &Vic::EVA_RATE},          {85, &Vic::IDEF_DEF, &Vic::IDEF_DEF_RATE},
    {89, &Vic::BLK, &Vic::BLK_RATE},          {109, &Vic::CRI_RES, &Vic::CRI_RES_RATE}, {113, &Vic::BOSS_DEF, &Vic::BOSS_DEF_RATE},
    {117, &Vic::PVP_DEF, &Vic::PVP_DEF_RATE}, {121, &Vic::CC_RES, &Vic::CC_RES_RATE},
};

}  // namespace

// Accumulates in place, so a record is built by one call per ability. A type from the victim table
// matches nothing here and is ignored, and the reverse holds for AddVictimAbilityValue.
void LocalSkillCaster::AddAttackerAbilityValue(sAttackerValue& value, eNetAbilityType type, float v) {
  Fold(value, kAttacker, type, v);
}

void LocalSkillCaster::AddVictimAbilityValue(sVictimValue& value, eNetAbilityType type, float v) {
  Fold(value, kVictim, type, v);
}

namespace {

// The rate factor R and flat bonus F of one family; a stance counts the
// first entry of each kind only and never its decreases.
struct CasterTerms {
  // Starts from 1, so a pawn with no bonuses keeps its base value unchanged.
  float R;
  // Added after the multiplication, so R does not scale it.
  float F;
};

// Item and buff records arrive already folded, with decreases netted in and rates as fractions;
// stance entries are raw and are scaled here. Item rate 0.10, buff rate 0.05 and a stance rate
// entry of 20 give R = 1.35.
template <class V>
CasterTerms CasterFamilyTerms(const V& item, const V& buff, float V::*value, float V::*rate, int32_t in,
                              std::span<const sSkillAbilityValue> stanceAbilityValues) {
  float stanceFlat = 0.0f, stanceRate = 0.0f;
  const auto first = [&](int32_t kind) -> const sSkillAbilityValue* {
    for (const auto& e : stanceAbilityValues)
      if (static_cast<int32_t>(e._skillAbilityType) == kind) return &e;
    return nullptr;
  };
  if (const auto* e = first(in)) stanceFlat = e->_value;
  if (const auto* e = first(in + 1)) stanceRate = 0.01f * e->_value;
  // The parentheses fix the order of the float additions; regrouping them can change the last bits
  // of a total.
  return {((item.*rate + 1.0f) + buff.*rate) + stanceRate, (item.*value + buff.*value) + stanceFlat};
}

using CasterKey = eConstantType;
// The constants the integration divides by, in the order of its formulas.
constexpr std::array kCasterConstants = {
    CasterKey::HIT_PROB_CONSTANT,       CasterKey::IDEF_CONSTANT,        CasterKey::FIRE_ATK_CONSTANT,     CasterKey::ICE_ATK_CONSTANT,
    CasterKey::LIGHT_ATK_CONSTANT,      CasterKey::PSY_ATK_CONSTANT,     CasterKey::CRI_PROB_CONSTANT,     CasterKey::BOSS_ATK_CONSTANT,
    CasterKey::PVP_ATK_CONSTANT,        CasterKey::CC_HIT_PROB_CONSTANT, CasterKey::DEF_CONSTANT,          CasterKey::EVA_PROB_LEVEL_CONSTANT,
    CasterKey::EVA_PROB_CONSTANT,       CasterKey::IDEF_DEF_CONSTANT,    CasterKey::BLK_PROB_LEVEL_CONSTANT, CasterKey::BLK_PROB_CONSTANT,
    CasterKey::CRI_RES_PROB_CONSTANT,   CasterKey::BOSS_DEF_CONSTANT,    CasterKey::PVP_DEF_CONSTANT,      CasterKey::CC_RES_PROB_CONSTANT,
};

// The constants as of the tables' current generation: every pawn's totals
// read them, so they are looked up once a table change, not once a formula.
struct CasterConstantCache {
  // Tells an unfilled cache from one filled at generation 0.
  bool filled = false;
  uint64_t generation = 0;
  // Shares its index with kCasterConstants. An entry stays 0 when its row is not found.
  std::array<float, kCasterConstants.size()> values{};
  std::vector<std::string> missing;
};

// Looks the constants up again when the table generation has moved, otherwise hands back the
// cached set. The reference points at one static object, so a later refill changes what a caller
// holding it sees.
CasterConstantCache& CasterConstants() {
  static CasterConstantCache c;
  const uint64_t now = Arvelin::TableGeneration();
  if (c.filled && c.generation == now) return c;
  // Clearing first matters: a constant absent from the new tables must fall back to 0 rather than
  // keep its number from the old ones, and the missing names must not pile up.
  c = {};
  c.filled = true;
  c.generation = now;
  for (size_t i = 0; i < kCasterConstants.size(); ++i) {
    const tbl::cConstantTable_Key key(kCasterConstants[i]);
    const auto row = detail::Row(TableManager::constantTable(), key);
    if (row) c.values[i] = row->VALUE;
    else c.missing.push_back(key.TYPE.value_or(""));
  }
  // Named once a load, not once a pawn: the totals then count the rows as 0.
  if (!c.missing.empty()) {
    std::string names;
    for (const std::string& n : c.missing) names += (names.empty() ? "" : ", ") + n;
    MyDebug::LogError("ConstantTable : Not find " + names);
  }
  return c;
}

// The type must be listed in kCasterConstants, because an unlisted one gives an index one past the
// end of values. A formula with a new constant therefore needs a new entry there.
float CasterConstant(eConstantType type) {
  const auto at = std::find(kCasterConstants.begin(), kCasterConstants.end(), type) - kCasterConstants.begin();
  return CasterConstants().values[static_cast<size_t>(at)];
}
// A NaN chance (zero constants and a zero stat) stands as computed.
float CasterAtLeastZero(float v) { return runtime::Math::Max(0.0f, v); }

}  // namespace

// Applies R and F to each stat in one of a few shapes: base times R plus F for regeneration and
// ATK, a percentage chance for HIT and CRI, and R plus F over a constant for the ratio stats. With
// R = 1.2, F = 50 and a constant of 1000 a ratio stat becomes 1.25. Fields without a formula here
// keep what total held before.
void LocalSkillCaster::IntegrateAttackerValue(sAttackerTotalValue& total, int32_t characterLv, float atkEquipItemValue,
                                              const tbl::cCharacterLevelTable_Record& level,
                                              const sAttackerValue& itemValue, const sAttackerValue& buffValue,
                                              std::span<const sSkillAbilityValue> stanceAbilityValues) {
  const auto t = [&](float Att::*value, float Att::*rate, int32_t in) {
    return CasterFamilyTerms(itemValue, buffValue, value, rate, in, stanceAbilityValues);
  };
  const auto lv = static_cast<float>(characterLv);
  // x is reused for each family, so a formula must follow directly after the t call that fills it.
  auto x = t(&Att::HP_REGEN, &Att::HP_REGEN_RATE, 9);
  total.HP_REGEN = x.R * static_cast<float>(level.HP_REGEN) + x.F;
  x = t(&Att::SP_REGEN, &Att::SP_REGEN_RATE, 13);
  total.SP_REGEN = x.R * static_cast<float>(level.SP_REGEN) + x.F;
  x = t(&Att::ATK, &Att::ATK_RATE, 21);
  // The level part is an integer sum (in 64 bits: table values times a level).
  const int64_t atkLevel = int64_t{level.ATK} + int64_t{level.LEVELUP_ATK} * (int64_t{characterLv} - 1);
  // Equipment joins the base before R, so rate bonuses scale it too. A level part of 180,
  // equipment of 20, R = 1.5 and F = 30 give 330.
  total.ATK = x.R * (static_cast<float>(atkLevel) + atkEquipItemValue) + x.F;
  x = t(&Att::HIT, &Att::HIT_RATE, 25);
  const float h = x.R * static_cast<float>(level.HIT) + x.F;
  // The level sits in the divisor, so the same hit stat is worth less on a higher level. With h =
  // 300, a constant of 10 and level 20 the chance is 300 / (200 + 300), or 60 percent; at level 70
  // it is 30 percent.
  total.HIT = CasterAtLeastZero(h / (CasterConstant(CasterKey::HIT_PROB_CONSTANT) * lv + h) * 100.0f);
  x = t(&Att::IDEF, &Att::IDEF_RATE, 29);
  total.IDEF = x.R + x.F / CasterConstant(CasterKey::IDEF_CONSTANT);
  x = t(&Att::FIRE_ATK, &Att::FIRE_ATK_RATE, 33);
  total.FIRE_ATK = x.R + x.F / CasterConstant(CasterKey::FIRE_ATK_CONSTANT);
  x = t(&Att::ICE_ATK, &Att::ICE_ATK_RATE, 37);
  total.ICE_ATK = x.R + x.F / CasterConstant(CasterKey::ICE_ATK_CONSTANT);
  x = t(&Att::LIGHT_ATK, &Att::LIGHT_ATK_RATE, 41);
  total.LIGHT_ATK = x.R + x.F / CasterConstant(CasterKey::LIGHT_ATK_CONSTANT);
  x = t(&Att::PSY_ATK, &Att::PSY_ATK_RATE, 45);
  total.PSY_ATK = x.R + x.F / CasterConstant(CasterKey::PSY_ATK_CONSTANT);
  x = t(&Att::CRI, &Att::CRI_RATE, 49);
  const float c = x.R * static_cast<float>(level.CRI) + x.F;
  // Same curve without a level term: c = 100 against a constant of 300 gives 25 percent.
  total.CRI = CasterAtLeastZero(c / (c + CasterConstant(CasterKey::CRI_PROB_CONSTANT)) * 100.0f);
  x = t(&Att::CRI_ATK, &Att::CRI_ATK_RATE, 53);
  // The base multiplier is 1.5 and F is added undivided, unlike in the ratio stats: R = 1.2 and F
  // = 0.1 give 1.9.
  total.CRI_ATK = x.R * 1.5f + x.F;
  x = t(&Att::BOSS_ATK, &Att::BOSS_ATK_RATE, 65);
  total.BOSS_ATK = x.R + x.F / CasterConstant(CasterKey::BOSS_ATK_CONSTANT);
  x = t(&Att::PVP_ATK, &Att::PVP_ATK_RATE, 69);
  total.PVP_ATK = x.R + x.F / CasterConstant(CasterKey::PVP_ATK_CONSTANT);
  x = t(&Att::CC_HIT, &Att::CC_HIT_RATE, 73);
  total.CC_HIT = x.R + x.F / CasterConstant(CasterKey::CC_HIT_PROB_CONSTANT);
}

// Mirrors IntegrateAttackerValue for the defending side, with DEF, EVA, BLK and CRI_RES as
// percentages and the rest as ratios around 1. BLK takes its base from equipment alone, not from
// the level row. Fields not assigned here, such as FIRE_DEF, keep what total held before.
void LocalSkillCaster::IntegrateVictimValue(sVictimTotalValue& total, int32_t characterLv, float defEquipItemValue,
                                            float blkEquipItemValue, const tbl::cCharacterLevelTable_Record& level,
                                            const sVictimValue& itemValue, const sVictimValue& buffValue,
                                            std::span<const sSkillAbilityValue> stanceAbilityValues) {
  const auto t = [&](float Vic::*value, float Vic::*rate, int32_t in) {
    return CasterFamilyTerms(itemValue, buffValue, value, rate, in, stanceAbilityValues);
  };
  const auto lv = static_cast<float>(characterLv);
  auto x = t(&Vic::DEF, &Vic::DEF_RATE, 77);
  const int64_t defLevel = int64_t{level.DEF} + int64_t{level.LEVELUP_DEF} * (int64_t{characterLv} - 1);
  const float d = x.R * (static_cast<float>(defLevel) + defEquipItemValue) + x.F;
  // DEF ends up as a percentage, not as points, and later formulas read it that way. With a
  // constant of 100, d = 900 gives 90, while d = 4900 would give 98 and is held at 95.
  total.DEF = std::clamp(d / (d + CasterConstant(CasterKey::DEF_CONSTANT)) * 100.0f, 0.0f, 95.0f);
  x = t(&Vic::EVA, &Vic::EVA_RATE, 81);
  const float e = x.R * static_cast<float>(level.EVA) + x.F;
  // The divisor has a part that grows with level and a fixed part. With e = 100, constants of 5
  // and 100 and level 20, the result is 100 / (100 + 100 + 100), about 33.3 percent.
  total.EVA = CasterAtLeastZero(e / (CasterConstant(CasterKey::EVA_PROB_LEVEL_CONSTANT) * lv + CasterConstant(CasterKey::EVA_PROB_CONSTANT) + e) * 100.0f);
  x = t(&Vic::IDEF_DEF, &Vic::IDEF_DEF_RATE, 85);
  total.IDEF_DEF = x.R + x.F / CasterConstant(CasterKey::IDEF_DEF_CONSTANT);
  x = t(&Vic::BLK, &Vic::BLK_RATE, 89);
  // With no block value on the equipment only the flat bonus is left, whatever the rate.
  const float b = x.R * blkEquipItemValue + x.F;
  total.BLK = CasterAtLeastZero(b / (CasterConstant(CasterKey::BLK_PROB_LEVEL_CONSTANT) * lv + CasterConstant(CasterKey::BLK_PROB_CONSTANT) + b) * 100.0f);
  x = t(&Vic::CRI_RES, &Vic::CRI_RES_RATE, 109);
  const float r = x.R * static_cast<float>(level.CRI_RES) + x.F;
  total.CRI_RES = r / (r + CasterConstant(CasterKey::CRI_RES_PROB_CONSTANT)) * 100.0f;
  x = t(&Vic::BOSS_DEF, &Vic::BOSS_DEF_RATE, 113);
  total.BOSS_DEF = x.R + x.F / CasterConstant(CasterKey::BOSS_DEF_CONSTANT);
  x = t(&Vic::PVP_DEF, &Vic::PVP_DEF_RATE, 117);
  total.PVP_DEF = x.R + x.F / CasterConstant(CasterKey::PVP_DEF_CONSTANT);
  x = t(&Vic::CC_RES, &Vic::CC_RES_RATE, 121);
  total.CC_RES = x.R + x.F / CasterConstant(CasterKey::CC_RES_PROB_CONSTANT);
}

namespace {

// A shown hit: the floating damage text follows.
constexpr int32_t kLocalHitFlags = 8;

}  // namespace

// Only publishes the start of the cast; no pawn data is touched here, and without an event manager
// the call does nothing.
void LocalSkillCaster::SendPkt_CastSpellSkill(int32_t castPawnId, int64_t skillIndex, int16_t skillLevel,
                                              const engine::Vector3& start, float startDir,
                                              const engine::Vector3& end, float endDir, int16_t motionNo,
                                              int16_t comboNo, int16_t comboUseCount, int32_t targetActorId) {
  if (EventManager* bus = EventManager::inst())
    bus->OnBattleCastingSkillEvent(castPawnId, skillIndex, skillLevel, start, startDir, end, endDir, motionNo,
                                   comboNo, comboUseCount, targetActorId);
}

namespace {

using CastAT = eNetAbilityType;

// Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Damage and heal amounts both
// round through here, so they agree on ties.
int32_t CastNearest(double v) { return runtime::DoubleToInt32(runtime::RoundHalfEven(v)); }
// Sums are made in 64 bits and brought back through here, so a large heal on top of a large HP
// saturates instead of wrapping.
int32_t CastClamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// V01, or a draw in [V01, V02] when V02 is the greater.
float CastRolled(const tbl::cSkillAbilityValueTable_Record& row) {
  const auto lo = static_cast<float>(row.ABILITY_TYPE_VALUE_01);
  const auto hi = static_cast<float>(row.ABILITY_TYPE_VALUE_02);
  // Equal or reversed bounds return V01 without using up a random draw: 10 and 5 give 10.
  return lo >= hi ? lo : engine::Random::Range(lo, hi);
}

// Goes by the enum's numbers, 2 to 6 and 8 to 11; 7 is left out on purpose of the ranges.
// Renumbering the enum would change which skills GetBuffData lets carry a debuff.
bool CastIsOwnSide(eNetSkillUseTargetType t) {
  const auto v = static_cast<int32_t>(t);
  return (v >= 2 && v <= 6) || (v >= 8 && v <= 11);
}

// Keeps the slot order and skips slots holding 0. A null level row gives an empty list, so a cast
// without one still hits but heals nothing.
std::vector<int64_t> CastAbilityValueIndexs(const tbl::cSkillLevelTable_Record* level) {
  std::vector<int64_t> out;
  if (!level) return out;
  for (const int64_t v : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                          level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                          level->SKILL_ABILITYVALUE_INDEX_05})
    if (v != 0) out.push_back(v);
  return out;
}

// Two places that nearly coincide have no usable direction, and the zero vector avoids dividing by
// a tiny length. A grab then ends on the caster's own spot and a knockback leaves the target where
// it stands.
engine::Vector3 CastDirection(const engine::Vector3& v) {
  const float length = v.magnitude();
  return length > 0.00001f ? v * (1.0f / length) : engine::Vector3::zero();
}

// HP, SP and reinforcement gains of heal kinds; the maxima are the target's.
struct CastHeal {
  // 64 bits wide because several ability values add up here before the caller applies the caps.
  int64_t hp = 0, sp = 0, reinforce = 0;
  // Turns one ability value into gains, with rate kinds taken from the target's maxima: HEAL_RATE
  // of 10 on a pawn with 2500 HP and 300 SP at most adds 250 and 30. Kinds that do not heal add
  // nothing, so callers can pass a skill's whole list. Nothing is capped here.
  void Add(eNetAbilityType type, float v, const cBasePawnData& target, bool withReinforce) {
    const auto rate = [&](int32_t max) { return CastNearest(static_cast<double>(v) * max * 0.01); };
    switch (type) {
      case CastAT::HEAL: hp += CastNearest(v); sp += CastNearest(v); break;
      case CastAT::HEAL_RATE: hp += rate(target.HpMax()); sp += rate(target.SpMax()); break;
      case CastAT::HP_HEAL: hp += CastNearest(v); break;
      case CastAT::HP_HEAL_RATE: hp += rate(target.HpMax()); break;
      case CastAT::SP_HEAL: sp += CastNearest(v); break;
      case CastAT::SP_HEAL_RATE: sp += rate(target.SpMax()); break;
      case CastAT::MHP_REINFORCE_IN: if (withReinforce) reinforce += CastNearest(v); break;
      case CastAT::MHP_REINFORCE_IN_RATE: if (withReinforce) reinforce += rate(target.ReinForceMax()); break;
      default: break;
    }
  }
};

// Null while there is no world or no current zone, so callers have to check it.
IStateZoneWorld* CastZone(DataManager& dm) {
  IStateWorld* world = dm.Services().world;
  return world ? world->curZoneWorld() : nullptr;
}

// The pawn data a timer was armed for is still the pawn's.
std::shared_ptr<cBasePawnData> CastStillCurrent(const std::weak_ptr<cBasePawnData>& weak, int32_t pawnId) {
  // Comparing the objects and not just the id matters: the id may by now lead to another data
  // object, and the old buff's work must not land on that one.
  auto data = weak.lock();
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cBasePawnData> now;
  if (!data || !dm || !dm->TryGetPawnData(pawnId, now) || now != data) return nullptr;
  return data;
}

using CastAbilityRow = decltype(detail::Row(TableManager::skillAbilityTable(), int64_t{0}));

// Raised by the schedule's constructor and lowered once at its end, in Finish or, if that never
// ran, in the destructor; done_ keeps the two from both counting.
size_t& CastLiveBuffSchedules() {
  static size_t n = 0;
  return n;
}

// One buff's timed work on the game clock, as the reactive timers run: the
// ticks due at start + k x period, then the end effect, then the removal.
// The buff's end is on the real-time clock; it is read once, when the
// schedule is armed, and turned into a game-clock deadline, so a time scale
// of 0 holds the whole buff and a removal never overtakes the effects due
// before it, whatever the frame length.
class CastBuffSchedule {
 public:
  // The schedule of this buff record on this pawn data; one armed for an
  // older record under the same id (a refresh) is let go.
  static std::shared_ptr<CastBuffSchedule> For(const std::shared_ptr<cBasePawnData>& data, const sBuffData& buff) {
    const uint64_t key = Key(data->PawnId(), buff._buffId);
    if (const auto it = Registry().find(key); it != Registry().end())
      if (const auto held = it->second.lock()) {
        // Reuse is what lets ApplyBuff and ReservationBuffRemove put effects and removal on one
        // schedule, and so keep them in order.
        if (!held->done_ && held->Same(data, buff)) return held;
        // The old schedule finishes before the new one takes the key, so its ticks stop at once.
        held->Finish();
      }
    auto s = std::make_shared<CastBuffSchedule>(data, buff, key);
    Registry()[key] = s;
    // The registry holds a weak pointer only, so the strong reference captured here is what keeps
    // the schedule alive after For returns. Finish has to dispose of the step, or the callback
    // would go on holding it.
    s->step_ = rx::MainThreadScheduler::Instance().SchedulePeriodic(
        0.0f, rx::TimeKind::Scaled, [s] { s->Step(engine::Time::timeAsDouble()); });
    return s;
  }

  CastBuffSchedule(const std::shared_ptr<cBasePawnData>& data, const sBuffData& buff, uint64_t key)
      : data_(data), pawnId_(data->PawnId()), buff_(buff), key_(key) {
    ++CastLiveBuffSchedules();
    // Carries the remaining real time over to the game clock: an end at 130 read at real time 120
    // leaves 10 seconds, and at game time 50 that sets end_ to 60.
    const double now = engine::Time::timeAsDouble();
    const double left = static_cast<double>(buff._endSinceStartupSec) - engine::Time::realtimeSinceStartupAsDouble();
    // NaN or a time already past ends it at once.
    end_ = left > 0.0 ? now + left : now;
  }
  ~CastBuffSchedule() {
    if (!done_) --CastLiveBuffSchedules();
    // Removes only an entry that has expired. If a newer schedule has taken the key, its entry is
    // live and must stay.
    if (const auto it = Registry().find(key_); it != Registry().end() && it->second.expired()) Registry().erase(it);
  }
  // A copy would lower the live count at its end without ever having raised it.
  CastBuffSchedule(const CastBuffSchedule&) = delete;
  CastBuffSchedule& operator=(const CastBuffSchedule&) = delete;

  // The first call with an ability row wins. Later ones are ignored, so a repeated call cannot
  // restart the ticks or swap the attacker midway.
  void SetEffects(int32_t attacker, std::vector<int64_t> indexes, CastAbilityRow ability) {
    if (effects_ || !ability) return;
    effects_ = true;
    attacker_ = attacker;
    indexes_ = std::move(indexes);
    ability_ = std::move(ability);
    // A buff of 5000 ms with 5 ticks gets a period of 1000 ms, with ticks due 0, 1, 2, 3 and 4
    // seconds after tickStart_. The division drops the remainder: 1000 ms over 3 ticks gives 333.
    if (ability_->ABILITY_SUB_TYPE == eNetAbilitySubType::TICK && buff_._remainTickCount > 0) {
      // Fewer milliseconds than ticks gives a period of 0: every tick at once.
      periodMs_ = std::max<int64_t>(buff_._remainTime / buff_._remainTickCount, 0);
      ticks_ = buff_._remainTickCount;
      // Counted from now, so tick 0 is already due on the next Step.
      tickStart_ = engine::Time::timeAsDouble();
    }
    endEffect_ = ability_->ABILITY_SUB_TYPE == eNetAbilitySubType::DURATION_END;
  }
  // Only sets the wish; the record leaves the pawn in Step once the end has been reached.
  void SetRemoval() { removal_ = true; }

  // Runs whatever is due at the given game time. The periodic callback calls it, and ApplyBuff and
  // ReservationBuffRemove call it directly. It ends the schedule as soon as the pawn no longer
  // holds this record.
  void Step(double now) {
    if (done_) return;
    auto data = Held();
    if (!data) return Finish();
    const bool ended = !(now < end_);
    // A frame longer than many periods catches up in order, a bounded number
    // a frame; the end waits for the ticks before it.
    constexpr int kTicksPerStep = 64;
    // Once the buff has ended, the remaining ticks fire even if their own time has not come, so
    // the full count is delivered. The test on effects_ keeps a removal-only schedule out of the
    // loop.
    for (int fired = 0; effects_ && next_ < ticks_ && (ended || DueAt(next_) <= now); ++fired) {
      // Returning leaves next_ in place, and the following Step goes on from there: 150 overdue
      // ticks are spread as 64, 64 and 22 over three steps, and the end comes in the third.
      if (fired == kTicksPerStep) return;
      // Counted before the effect runs, so a Step entered from within the hit would not repeat
      // this tick. endEffect_ is cleared first below for the same reason.
      ++next_;
      CastBuffValue(data);
      // The effect may have cost the pawn this buff or taken it out of the world, so the data is
      // looked up afresh before going on.
      if (!(data = Held())) return Finish();
    }
    if (!ended) return;
    if (endEffect_) {
      endEffect_ = false;
      CastBuffValue(data);
      if (!(data = Held())) return Finish();
    }
    // Has to be last: Held needs the record on the pawn, so removing it earlier would drop the
    // effects still due. Without SetRemoval the record stays on the pawn.
    if (removal_) data->RemoveBuff(buff_._buffId, true);
    Finish();
  }

  // Can be called repeatedly; done_ lets only the first call through. The registry entry goes only
  // if it still points at this object, since a newer schedule may own the key. Dispose stands last
  // because the callback holds a reference to this object, and no member should be used once that
  // is let go.
  void Finish() {
    if (done_) return;
    done_ = true;
    --CastLiveBuffSchedules();
    if (const auto it = Registry().find(key_); it != Registry().end() && it->second.lock().get() == this)
      Registry().erase(it);
    step_.Dispose();
  }

 private:
  static std::unordered_map<uint64_t, std::weak_ptr<CastBuffSchedule>>& Registry() {
    static std::unordered_map<uint64_t, std::weak_ptr<CastBuffSchedule>> schedules;
    return schedules;
  }
  static uint64_t Key(int32_t pawnId, int32_t buffId) {
    // Pawn id in the high half, buff id in the low half: pawn 2 and buff 5 give 0x200000005. The
    // casts to uint32_t stop a negative buff id from spreading its sign bits over the pawn's half.
    return (uint64_t{static_cast<uint32_t>(pawnId)} << 32) | static_cast<uint32_t>(buffId);
  }
  // The two times stand for the identity of a record: a refreshed buff keeps its id, so the id
  // alone could not tell it from the old one.
  static bool SameTimes(const sBuffData& a, const sBuffData& b) {
    return a._buffApplyStartupSec == b._buffApplyStartupSec && a._endSinceStartupSec == b._endSinceStartupSec;
  }
  bool Same(const std::shared_ptr<cBasePawnData>& data, const sBuffData& buff) const {
    return data_.lock() == data && SameTimes(buff_, buff);
  }
  // The pawn data while it is still the pawn's and still holds this very
  // record: a buff removed early or refreshed under its id ends the schedule.
  std::shared_ptr<cBasePawnData> Held() const {
    auto data = CastStillCurrent(data_, pawnId_);
    if (!data) return nullptr;
    const sBuffData* held = data->BuffDataDic().Find(buff_._buffId);
    return held && SameTimes(*held, buff_) ? data : nullptr;
  }
  double DueAt(int32_t k) const {
    // Each due time comes from the start rather than from the last tick, so late frames do not
    // push later ticks back. With a start at 50 and a period of 1000 ms, tick 3 is due at 53.
    return tickStart_ + static_cast<double>(k) * static_cast<double>(periodMs_) * 0.001;
  }
  void CastBuffValue(const std::shared_ptr<cBasePawnData>& data) const {
    // Dereferencing ability_ relies on SetEffects having stored a row; both callers in Step run
    // only after that.
    LocalSkillCaster::CastBuffValue(attacker_, data, buff_, indexes_, *ability_);
  }

  // Weak, so a pending buff does not keep a departed pawn's data alive.
  std::weak_ptr<cBasePawnData> data_;
  int32_t pawnId_;
  // A copy taken when the schedule is armed: ticks use the _value of that moment, whatever happens
  // to the pawn's own record later.
  sBuffData buff_;
  uint64_t key_;
  rx::Disposable step_;
  bool done_ = false;
  bool effects_ = false;
  bool removal_ = false;
  bool endEffect_ = false;
  int32_t attacker_ = 0;
  std::vector<int64_t> indexes_;
  CastAbilityRow ability_;
  double end_ = 0.0;        // on the game clock
  double tickStart_ = 0.0;  // likewise
  int64_t periodMs_ = 0;
  int32_t ticks_ = 0;
  // Index of the next tick to fire, and so also the number already fired.
  int32_t next_ = 0;
};

}  // namespace

// Builds the record for one ability value, or returns a default one when the ability is not a buff
// to be applied at once. SendPkt_CastSkill drops the records whose _buffId is 0.
sBuffData LocalSkillCaster::GetBuffData(int32_t pawnId, int64_t skillIndex, int64_t abilityValueIndex) {
  sBuffData buff;
  const auto value = detail::Row(TableManager::skillAbilityValueTable(), abilityValueIndex);
  const auto ability = value ? detail::Row(TableManager::skillAbilityTable(), value->SKILL_ABILITY_INDEX) : nullptr;
  using C = eNetAbilityOperationConditionType;
  // Abilities with an operation condition are not put on by the cast itself.
  if (!ability || value->SKILL_OPERATION_CONDITION_01 != C::NONE || value->SKILL_OPERATION_CONDITION_02 != C::NONE)
    return buff;
  const eNetBuffType type = ability->ABILITY_BUFF_TYPE;
  // A debuff or crowd control is never put on the own side.
  if (const auto basic = detail::Row(TableManager::skillBasicTable(), tbl::cSkillBasicTable_Key(skillIndex)))
    if ((type == eNetBuffType::DEBUFF || type == eNetBuffType::MEZ) && CastIsOwnSide(basic->SKILL_USE_TARGET_TYPE))
      return buff;
  // Direct damage and other kinds leave no record on the pawn.
  if (type != eNetBuffType::BUFF && type != eNetBuffType::DEBUFF && type != eNetBuffType::MEZ) return buff;
  // A V01 of 0 means V02 is taken as it is: 0 and 30 give exactly 30, not a draw between them.
  const float v = value->ABILITY_TYPE_VALUE_01 == 0 ? static_cast<float>(value->ABILITY_TYPE_VALUE_02) : CastRolled(*value);
  // The id is drawn after all the checks above, so rejected abilities use none up.
  VORN::ApplyBuff(buff, 0, NextBuffId(), skillIndex, value->SKILL_ABILITY_INDEX, v, value->ABILITY_TYPE_VALUE_04,
                  static_cast<float>(value->ABILITY_TYPE_VALUE_05), eBuffPassiveType::NONE);
  CheckAbilityValue(buff, pawnId, abilityValueIndex);
  return buff;
}

// Plays out one step of a cast: builds buffs and movement, notes where everyone stands, hits and
// heals each target, then reports the batch and lets the caster's own buffs react. Targets without
// a live place in the zone are passed over.
void LocalSkillCaster::SendPkt_CastSkill(int32_t castPawnId, int64_t skillIndex, int64_t skillLevel, int16_t comboNo,
                                         int16_t comboUseCount, std::span<const int32_t> targetPawnIds) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const auto level = detail::Row(TableManager::skillLevelTable(), skillIndex, skillLevel);
  std::vector<sBuffData> buffs;
  eNetAbilityType moveType = CastAT::NONE;
  float moveValue = 0.0f;
  // Buffs and movement belong to the first combo step, so a skill with several steps does not
  // apply them again with each one.
  if (comboNo == 1 && level) {
    for (const int64_t i : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                            level->SKILL_ABILITYVALUE_INDEX_03})
      buffs.push_back(GetBuffData(castPawnId, skillIndex, i));
    constexpr eNetAbilityType kMoves[] = {CastAT::KNOCKBACK, CastAT::GRAB};
    // Resets the type when nothing matched, so the position code below cannot act on a leftover
    // value.
    if (!TableManager::Skill::TryGetMatchAbilityValue(*level, kMoves, moveType, moveValue)) moveType = CastAT::NONE;
  }
  std::erase_if(buffs, [](const sBuffData& b) { return b._buffId == 0; });

  IStateZoneWorld* zone = CastZone(*dm);
  const auto casterPlace = zone ? zone->LivePawnPlace(castPawnId) : std::nullopt;
  struct Found {
    int32_t id;
    IStateZoneWorld::PawnPlace place;
  };
  // Places are gathered before the first hit, so nothing a hit sets off can shift the positions
  // used for later targets.
  std::vector<Found> found;
  for (const int32_t id : targetPawnIds)
    if (const auto place = zone ? zone->LivePawnPlace(id) : std::nullopt) found.push_back({id, *place});

  const std::vector<int64_t> abilityValues = CastAbilityValueIndexs(level.get());
  const auto basic = detail::Row(TableManager::skillBasicTable(), tbl::cSkillBasicTable_Key(skillIndex));
  const bool isNormalAttack = !basic || basic->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL;
  // Same index as found. A target skipped in the loop leaves a null slot, which the batch call
  // receives as well.
  std::vector<std::shared_ptr<cTargetData>> slots(found.size());
  int64_t totalHeal = 0;
  // Stays zero unless the skill moves its targets; a moving skill sets it anew for each one.
  engine::Vector3 changePos = engine::Vector3::zero();
  EventManager* bus = EventManager::inst();
  for (size_t i = 0; i < found.size(); ++i) {
    const auto& [id, place] = found[i];
    std::shared_ptr<cBasePawnData> data;
    if (!dm->TryGetPawnData(id, data) || !data || data->IsContainsBuffType(CastAT::IMMUN)) continue;
    // Without a caster in the world there is no place to move from.
    if (casterPlace && moveType == CastAT::GRAB) {
      const engine::Vector3 d = CastDirection(casterPlace->castStart - place.position);
      // Puts the target against the caster, on the side it came from. With the caster at x = 0,
      // the target at x = 10 and radii of 0.5 and 0.7, it ends at x = 1.2.
      changePos = casterPlace->castStart - d * (casterPlace->collisionRadius + place.collisionRadius);
    } else if (casterPlace && moveType == CastAT::KNOCKBACK) {
      // Pushes straight away from the caster: from x = 10 with the caster at 0 and a value of 3
      // the target ends at x = 13.
      changePos = place.position + CastDirection(place.position - casterPlace->castStart) * moveValue;
    }
    // All heals of the skill are summed first, so the caps apply once to the total. This runs on
    // every combo step, unlike the buffs.
    CastHeal heal;
    for (const int64_t index : abilityValues) {
      eNetAbilityType type = CastAT::NONE;
      float v = 0.0f;
      if (TableManager::Skill::TryGetAbilityTypeValue(index, type, v)) heal.Add(type, v, *data, true);
    }
    // A local hit is always 1, whatever the skill.
    const int32_t hp = data->Hp();
    // The test against INT32_MIN keeps hp - 1 from overflowing.
    auto target = std::make_shared<cTargetData>(kLocalHitFlags, castPawnId, id, data.get(),
                                                hp > INT32_MIN ? hp - 1 : hp, 1, skillIndex, abilityValues, 0,
                                                changePos, buffs, isNormalAttack, comboNo, comboUseCount);
    slots[i] = target;
    // Comes before ApplyBuff because a schedule ends itself at its first Step unless the pawn
    // already holds the buff record.
    data->Hit(*target, castPawnId);
    if (bus) bus->OnBattleVictimEvent(target, true);
    if (comboNo == 1) ApplyBuff(castPawnId, data, target->AddBuffDatas(), abilityValues);
    ReservationBuffRemove(data, target->AddBuffDatas());
    // HP and shield are read again here, after the hit, and one call sends both. A shield gain
    // alone is enough to send it.
    if (heal.hp > 0 || heal.reinforce > 0) {
      dm->SetupNtfyPkt_UpdateHp(id, CastClamp32(std::min<int64_t>(int64_t{data->Hp()} + heal.hp, data->HpMax())),
                                data->HpMax(),
                                CastClamp32(std::min<int64_t>(int64_t{data->ReinForce()} + heal.reinforce,
                                                          data->ReinForceMax())));
      // Counts the heal before the cap: 50 on a pawn missing only 10 still adds 50.
      totalHeal += heal.hp;
    }
    if (heal.sp >= 1)
      dm->SetupNtfyPkt_UpdateSp(id, CastClamp32(std::min<int64_t>(int64_t{data->Sp()} + heal.sp, data->SpMax())),
                                data->SpMax());
  }
  dm->RecvPkt_NtfyCastSkill(slots, CastClamp32(totalHeal));

  // The caster's buffs waiting on a hit condition (damage dealt, a kill ...).
  int32_t smallest = 0;
  bool anyFilled = false, killed = false;
  for (const auto& t : slots) {
    if (!t) continue;
    // The flag lets the first real damage replace the initial 0, which would otherwise always be
    // the minimum. With no target hit the value stays 0.
    smallest = anyFilled ? std::min(smallest, t->Damage()) : t->Damage();
    anyFilled = true;
    killed = killed || t->Hp() == 0;
  }
  // Runs even when no slot was filled, with a smallest damage of 0 and no kill.
  if (const auto caster = dm->GetPawnData(castPawnId)) caster->ApplyBuffOperations(smallest, skillIndex, skillLevel, killed);
}

// Arms the effects of each buff and steps its schedule once. A buff whose ability row is not found
// gets no effects here, though ReservationBuffRemove still takes it off at its end.
void LocalSkillCaster::ApplyBuff(int32_t attackerPawnId, const std::shared_ptr<cBasePawnData>& target,
                                 std::span<const sBuffData> buffs, std::span<const int64_t> abilityValueIndexs) {
  if (!target) return;
  const double now = engine::Time::timeAsDouble();
  for (const sBuffData& buff : buffs) {
    auto ability = detail::Row(TableManager::skillAbilityTable(), buff._abilityIdx);
    if (!ability) continue;
    const auto schedule = CastBuffSchedule::For(target, buff);
    schedule->SetEffects(attackerPawnId, {abilityValueIndexs.begin(), abilityValueIndexs.end()}, std::move(ability));
    // The first tick lands with the hit.
    schedule->Step(now);
  }
}

void LocalSkillCaster::ReservationBuffRemove(const std::shared_ptr<cBasePawnData>& data, std::span<const sBuffData> buffs) {
  if (!data) return;
  const double now = engine::Time::timeAsDouble();
  for (const sBuffData& buff : buffs) {
    // Normally finds the schedule ApplyBuff has just armed. If that one has already finished, a
    // fresh one without effects takes its place, so the removal still happens and no tick repeats.
    const auto schedule = CastBuffSchedule::For(data, buff);
    schedule->SetRemoval();
    schedule->Step(now);
  }
}

// Applies one tick or end effect to a pawn in the zone: damage for a DEBUFF, healing for a BUFF,
// nothing for other kinds such as MEZ.
void LocalSkillCaster::CastBuffValue(int32_t attackerPawnId, const std::shared_ptr<cBasePawnData>& data,
                                     const sBuffData& buff, std::span<const int64_t> abilityValueIndexs,
                                     const tbl::cSkillAbilityTable_Record& ability) {
  DataManager* dm = DataManager::inst();
  if (!data || !dm || !dm->IsPawnInZone(data->PawnId())) return;
  const int32_t id = data->PawnId();
  if (ability.ABILITY_BUFF_TYPE == eNetBuffType::DEBUFF) {
    // The reported damage is not cut to the HP left: 30 against 20 HP leaves 0 and still shows 30.
    const int32_t damage = CastNearest(buff._value);
    // HP stops at 0 as the server's does: below it the pawn neither dies nor
    // drops its buffs, and the curse goes on ticking.
    const auto target = std::make_shared<cTargetData>(0, attackerPawnId, id, data.get(),
                                                      CastClamp32(std::max<int64_t>(int64_t{data->Hp()} - damage, 0)),
                                                      damage, 0,
                                                      abilityValueIndexs, 0, engine::Vector3::zero(),
                                                      std::span<const sBuffData>{}, false, 1, 1);
    data->Hit(*target, attackerPawnId);
    if (EventManager* bus = EventManager::inst()) bus->OnBattleVictimEvent(target, true);
    return;
  }
  if (ability.ABILITY_BUFF_TYPE != eNetBuffType::BUFF) return;
  CastHeal heal;
  // Shield gains are switched off here, so a ticking buff restores HP and SP only.
  heal.Add(buff._skillAbilityType, buff._value, *data, false);
  if (heal.hp > 0)
    // The shield stands as it is: a heal's tick would otherwise wipe it.
    dm->SetupNtfyPkt_UpdateHp(id, CastClamp32(std::min<int64_t>(int64_t{data->Hp()} + heal.hp, data->HpMax())),
                              data->HpMax(), data->ReinForce());
  if (heal.sp >= 1)
    dm->SetupNtfyPkt_UpdateSp(id, CastClamp32(std::min<int64_t>(int64_t{data->Sp()} + heal.sp, data->SpMax())),
                              data->SpMax());
}

// Counts unfinished schedules, not the ticks they still have to fire.
size_t LocalSkillCaster::PendingBuffTimers() { return CastLiveBuffSchedules(); }

void LocalSkillCaster::SendPkt_CastSpellSkillCancel(int32_t pawnId, int64_t skillIndex) {
  if (EventManager* bus = EventManager::inst()) bus->OnBattleCastingSkillStopEvent(pawnId, skillIndex);
}

// Picks the total a table row names by number. Offensive stats come from a, defensive ones from v,
// and the maxima from data; an unlisted type gives 0, so its term simply drops out of a formula.
float LocalSkillCaster::GetStatValue(eCharacterStatType type, const cBasePawnData& data,
                                     const sAttackerTotalValue& a, const sVictimTotalValue& v) {
  using S = eCharacterStatType;
  switch (type) {
    case S::ATK: return a.ATK;
    case S::HIT: return a.HIT;
    case S::CRI: return a.CRI;
    case S::CRI_ATK_RATE: return a.CRI_ATK;
    case S::FIRE_ATK_RATE: return a.FIRE_ATK;
    case S::ICE_ATK_RATE: return a.ICE_ATK;
    case S::LIGHT_ATK_RATE: return a.LIGHT_ATK;
    case S::PSY_ATK_RATE: return a.PSY_ATK;
    case S::CC_HIT_PROB: return a.CC_HIT;
    case S::BOSS_ATK_RATE: return a.BOSS_ATK;
    case S::PVP_ATK_RATE: return a.PVP_ATK;
    case S::HP_REGEN: return a.HP_REGEN;
    case S::SP_REGEN: return a.SP_REGEN;
    case S::DEF: return v.DEF;
    case S::EVA: return v.EVA;
    case S::CRI_RES: return v.CRI_RES;
    case S::BLK: return v.BLK;
    case S::CC_RES_PROB: return v.CC_RES;
    case S::BOSS_DEF_RATE: return v.BOSS_DEF;
    case S::PVP_DEF_RATE: return v.PVP_DEF;
    case S::MHP: return static_cast<float>(data.HpMax());
    case S::MSP: return static_cast<float>(data.SpMax());
    default: return 0.0f;
  }
}

namespace {

using CastCT = eNetAbilityCalculationType;

// The value of one calculation type; `buff` is none for a direct damage row,
// which knows only the plain types.
float CastCalculAbilityValue(CastCT type, const tbl::cSkillAbilityValueTable_Record& row, cBasePawnData& attacker,
                         cBasePawnData& victim, sBuffData* buff, int32_t targetCount, bool isNormalAttack,
                         bool isRateDamage) {
  const sAttackerTotalValue a = attacker.GetAttackerTotalValue();
  const sVictimTotalValue v = victim.GetVictimTotalValue();
  const auto V = [&](int64_t x) { return static_cast<float>(x); };
  const float v1 = V(row.ABILITY_TYPE_VALUE_01), v2 = V(row.ABILITY_TYPE_VALUE_02), v3 = V(row.ABILITY_TYPE_VALUE_03),
              v4 = V(row.ABILITY_TYPE_VALUE_04);
  const auto S = [&](int64_t k) {
    return LocalSkillCaster::GetStatValue(static_cast<eCharacterStatType>(k), attacker, a, v);
  };
  // V03 percent of the stat named by V04: a stat of 200 and a V03 of 50 give 100. Some types use
  // V04 as a distance or a count instead, and they leave this term out.
  const float statPart = S(row.ABILITY_TYPE_VALUE_04) * v3 * 0.01f;
  switch (type) {
    case CastCT::CAL_DMG_RATE: return v1 * 0.01f + statPart;
    case CastCT::CAL_DMG: return S(row.ABILITY_TYPE_VALUE_02) + statPart;
    // v.DEF is already a percentage: with DEF 40 and V02 50 its share is 20.
    case CastCT::CAL_IDEF_RATE: return v1 * 0.01f + v.DEF * v2 * 0.01f + statPart;
    case CastCT::CAL_DISTANCE_RATE: {
      const float distance = (attacker.Position() - victim.Position()).magnitude();
      // Grows with the distance, measured in units of V04. V01 = 150, a distance of 5, V04 = 10
      // and V03 = 1 give 1.5 x 1.5 = 2.25.
      return v1 * 0.01f * (distance / v4 + 1.0f) * v3;
    }
    case CastCT::CAL_DEBUFF_DEF_DE_STAT:
    // With DEF 60, a stat of 30, V03 = 10 and V02 = 5 the result is 60 + 20 - 5 = 75.
    case CastCT::CAL_DEBUFF_IDEF_ATK_IN: return v.DEF + (S(row.ABILITY_TYPE_VALUE_04) - v3) - v2;
    case CastCT::CAL_DEBUFF_IDEF_ATK_IN_RATE: return statPart + v.DEF * v2 * 0.01f;
    case CastCT::CAL_BUFF_IDEF_ATK_IN: return v.DEF * v2 * 0.01f + statPart;
    default: break;
  }
  // The remaining types need a buff record to count on, so a direct damage row yields 0 for them.
  if (!buff) return 0.0f;
  const int64_t per = row.ABILITY_TYPE_VALUE_04;
  switch (type) {
    case CastCT::CAL_BUFF_HIT_COUNT_TIME:
    case CastCT::CAL_BUFF_HIT_COUNT_TIME_RATE: {
      if (!TryCalculFromTargetCount(*buff, victim.PawnId(), per)) return 0.0f;
      // Whole steps only: 7 targets with a step of 3 count as 2. The test for 0 guards the integer
      // division.
      const float steps = per == 0 ? 0.0f : static_cast<float>(int64_t{targetCount} / per);
      const float scale = type == CastCT::CAL_BUFF_HIT_COUNT_TIME ? 1.0f : 0.01f;
      // Two steps with V01 = 10 and V03 = 5 give 20, or 0.2 for the rate type.
      return v1 * scale + steps * (v3 * scale);
    }
    case CastCT::CAL_DEBUFF_HIT_COUNT_TIME:
    case CastCT::CAL_DEBUFF_HIT_COUNT_TIME_RATE:
      // The order matters: a skill attack stops at the first test and never reaches the hit
      // counter.
      if (!isNormalAttack || !TryCalculFromHitCount(*buff, attacker.PawnId(), per)) return 0.0f;
      return type == CastCT::CAL_DEBUFF_HIT_COUNT_TIME || isRateDamage ? v1 : v1 * 100.0f;
    default: return 0.0f;
  }
}

}  // namespace

// Evaluates the buff's ability row for this pair of pawns. Only BUFF and DEBUFF rows count;
// others, and rows not found, give 0.
float LocalSkillCaster::GetCalculBuffAbilityValue(sBuffData& buff, cBasePawnData& attacker, cBasePawnData& victim,
                                                  int32_t targetCount, bool isNormalAttack, bool isRateDamage) {
  const auto row = detail::Row(TableManager::skillAbilityValueTable(), buff._abilityValueIndex);
  const auto ability = row ? detail::Row(TableManager::skillAbilityTable(), row->SKILL_ABILITY_INDEX) : nullptr;
  if (!ability || (ability->ABILITY_BUFF_TYPE != eNetBuffType::BUFF && ability->ABILITY_BUFF_TYPE != eNetBuffType::DEBUFF))
    return 0.0f;
  const float value = CastCalculAbilityValue(ability->ABILITY_CALCULATION_TYPE, *row, attacker, victim, &buff, targetCount,
                                         isNormalAttack, isRateDamage);
  if (ability->ABILITY_SUB_TYPE == eNetAbilitySubType::TICK ||
      ability->ABILITY_SUB_TYPE == eNetAbilitySubType::DURATION_END) {
    // Timed kinds leave their amount in the record, the field CastBuffValue reads when an effect
    // lands. Returning 0 keeps the caller from counting it at once as well.
    buff._value = value;
    return 0.0f;
  }
  return value;
}

// Accepts direct damage rows only. It passes no buff record, so the hit-count types come out as 0.
float LocalSkillCaster::GetCalculDDAbilityValue(int64_t abilityValueIndex, cBasePawnData& attacker, cBasePawnData& victim) {
  const auto row = detail::Row(TableManager::skillAbilityValueTable(), abilityValueIndex);
  const auto ability = row ? detail::Row(TableManager::skillAbilityTable(), row->SKILL_ABILITY_INDEX) : nullptr;
  if (!ability || ability->ABILITY_BUFF_TYPE != eNetBuffType::DD) return 0.0f;
  return CastCalculAbilityValue(ability->ABILITY_CALCULATION_TYPE, *row, attacker, victim, nullptr, 0, false, false);
}

float LocalSkillCaster::GetTargetDamage(int32_t pawnId, const sAttackerTotalValue& a, const sVictimTotalValue& v) {
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cBasePawnData> data;
  if (!dm || !dm->IsPawnInZone(pawnId) || !dm->TryGetPawnData(pawnId, data) || !data) return 0.0f;
  const ePawnType kind = data->GetPawnType();
  // Against a player the two ratios offset each other: 1.3 against 1.1 leaves 0.2, and a stronger
  // defence makes it negative.
  if (kind == ePawnType::PLAYER) return a.PVP_ATK - v.PVP_DEF;
  if (kind != ePawnType::MONSTER && kind != ePawnType::MONSTER_OBJECT) return 0.0f;
  // A missing monster row is no boss.
  const auto monster = detail::Row(TableManager::monsterBasicTable(), data->GetTableIndex());
  if (!monster) return 0.0f;
  using G = eNetMonsterGradeType;
  const G grade = monster->GRADE_TYPE;
  // Only the three boss grades earn the bonus, and no victim stat is taken off it.
  return grade == G::BOSS_FIELD || grade == G::BOSS_INSTANCE || grade == G::BOSS_WORLD ? a.BOSS_ATK : 0.0f;
}

// Answers for the flat elemental kinds only; the rate kinds give 0 here and belong to
// GetElementalRateDamege, so one row never counts in both.
float LocalSkillCaster::GetElementalDamege(int64_t abilityValueIndex) {
  eNetAbilityType type = CastAT::NONE;
  float value = 0.0f;
  if (!TableManager::Skill::TryGetAbilityTypeValue(abilityValueIndex, type, value)) return 0.0f;
  return type == CastAT::FIRE_DMG || type == CastAT::ICE_DMG || type == CastAT::LIGHT_DMG || type == CastAT::PSY_DMG ? value : 0.0f;
}

// Adds the attacker's total for the element and takes off the victim's. The result has no floor
// and turns negative when the defence outweighs the rest.
float LocalSkillCaster::GetElementalRateDamege(int64_t abilityValueIndex, const sAttackerTotalValue& a,
                                               const sVictimTotalValue& v) {
  eNetAbilityType type = CastAT::NONE;
  float value = 0.0f;
  if (!TableManager::Skill::TryGetAbilityTypeValue(abilityValueIndex, type, value)) return 0.0f;
  switch (type) {
    case CastAT::FIRE_DMG_RATE: return value + a.FIRE_ATK - v.FIRE_DEF;
    case CastAT::ICE_DMG_RATE: return value + a.ICE_ATK - v.ICE_DEF;
    case CastAT::LIGHT_DMG_RATE: return value + a.LIGHT_ATK - v.LIGHT_DEF;
    case CastAT::PSY_DMG_RATE: return value + a.PSY_ATK - v.PSY_DEF;
    default: return 0.0f;
  }
}

// Works by exclusion: a condition not named here, including one added to the enum later, counts as
// true.
bool LocalSkillCaster::IsAbilityValueCalcul(eNetAbilityOperationConditionType condition) {
  using C = eNetAbilityOperationConditionType;
  return condition != C::SKILL_USE && condition != C::NOR_USE && condition != C::ATK_MISS && condition != C::ATK_DMG &&
         condition != C::ENEMY_DIE;
}

// The arguments play no part. SendPkt_CastSkill writes its own 1 rather than calling this, so a
// change to the local damage has to be made there too.
int32_t LocalSkillCaster::CalculDamage(int32_t, int32_t, int64_t, int64_t, int32_t) { return 1; }

int32_t LocalSkillCaster::GetDamage(int32_t, int32_t, int64_t, int32_t, bool, bool) { return 1; }

// May refill the cache, and so log, on the way. The list is replaced when the table generation
// changes; copy it to keep it longer.
const std::vector<std::string>& LocalSkillCaster::MissingConstants() { return CasterConstants().missing; }

namespace {
// One counter behind both NextBuffId and the test setter.
int32_t& NextLocalBuffId() {
  static int32_t next = 1;
  return next;
}
}  // namespace

// Hands out ids from 1 and goes back to 1 after INT32_MAX, tested before adding so the sum cannot
// overflow. 0 is never given out, since it marks a record without a buff.
int32_t LocalSkillCaster::NextBuffId() {
  int32_t& next = NextLocalBuffId();
  const int32_t id = next;
  next = id == INT32_MAX ? 1 : id + 1;
  return id;
}

// Values below 1 become 1, which keeps 0 and negative ids out here as well.
void LocalSkillCaster::SetNextBuffIdForTests(int32_t next) { NextLocalBuffId() = next < 1 ? 1 : next; }

}  // namespace VORN
