// The derived stats of four stat buckets, the family-wide stats and the
// bonus merges of the state root. Single precision throughout, one rounding
// per operation in the written order (no contraction; see cmake/VornFlags).
// Where the order was open: F and E sum their buckets left to right (hero,
// item basic, item refine, sub), and Ratio is (0.01 * E(rate)) +
// ((0.01 * E(flat)) / K).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/MyDebug.h"
#include "runtime/Numbers.h"
#include "state/BattlePowerRows.h"
#include "state/DataManager.h"
#include "state/StatFormulas.h"
#include "tables/TableGeneration.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBattlePowerTable.h"
#include "tables/gen/cConstantTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

using detail::Row;
using TM = TableManager;
using A = eNetAbilityType;
using S = eCharacterStatType;

// Scaling goes through a float before rounding, so the product is already in single precision:
// 0.123456 becomes about 12345.6, then 12346, then 0.12346.
float statroad::Round5(float v) {
  const float scaled = v * 100000.0f;
  return std::nearbyint(scaled) * 0.00001f;
}

float statroad::Round2(float v) {
  const float scaled = v * 100.0f;
  return std::nearbyint(scaled) * 0.01f;
}

// The tie rule shows at halves: 101 * 0.5 - 0 = 50.5 gives 50, while 103 * 0.5 = 51.5 gives 52.
int32_t statroad::HeroBattlePowerOf(float value, float multiplication, float sub) {
  const float product = value * multiplication;
  const float b = product - sub;
  return runtime::FloatToInt32(std::nearbyint(b));
}

int32_t statroad::SkillBattlePowerOf(float sum) { return runtime::FloatToInt32(sum); }

int32_t statroad::HeroStatPart(const StatResult& detail, std::span<const BattlePowerRow> rows) {
  int32_t sum = 0;
  for (const BattlePowerRow& r : rows) {
    float v = 0.0f;
    // Each term is rounded before it is added, and the sum wraps on overflow. A stat the result
    // lacks adds nothing, not even its -sub.
    if (detail.TryGetValue(r.stat, v)) sum = runtime::WrapAdd(sum, HeroBattlePowerOf(v, r.multiplication, r.sub));
  }
  return sum;
}

float statroad::SkillTerm(float multiplication, float sub, int64_t level) {
  // The term keeps its fraction; rounding here would change a sum that is meant to be cut only
  // once, in SkillBattlePowerOf.
  const float product = multiplication * static_cast<float>(level);
  return product - sub;
}

int64_t statroad::ItemStatPart(const StatResult& totals, std::span<const BattlePowerRow> rows, float criAtkBase) {
  // Each term is Int32, the total Int64: a strong item never wraps negative.
  int64_t sum = 0;
  // There is no early exit, so two rows for one stat both add, and a stat without a row adds
  // nothing.
  for (const auto& [stat, value] : totals)
    for (const BattlePowerRow& r : rows)
      if (r.stat == stat) sum += ItemBattlePowerOf(stat, value, r.multiplication, r.sub, criAtkBase);
  return sum;
}

// The cut is toward zero: 1.5 * 3 = 4.5 gives 4.
int32_t statroad::PetTerm(float multiplication, float value) { return runtime::FloatToInt32(multiplication * value); }

namespace {

// Borrowed pointers to the hero, item basic, item refine and sub buckets, in that order. A null
// one reads as 0 through At, so a caller may leave out a source.
struct Buckets {
  const cStatBucket* c;
  const cStatBucket* b;
  const cStatBucket* u;
  const cStatBucket* s;
  static float At(const cStatBucket* d, A key) { return d ? d->Get(static_cast<int32_t>(key)) : 0.0f; }
  float F(A key) const {
    float v = At(c, key) + At(b, key);
    v = v + At(u, key);
    return v + At(s, key);
  }
  // Leaves out the hero's bucket. With 100, 20, 5 and 1 in c, b, u and s, F gives 126 and E gives
  // 26.
  float E(A key) const {
    const float v = At(b, key) + At(u, key);
    return v + At(s, key);
  }
};

// Relies on the enum placing each rate right after its flat stat. Inserting a value between such a
// pair would make the formulas read the wrong key.
A Rate(A in) { return static_cast<A>(static_cast<int16_t>(in) + 1); }

float Floor0(float v) { return v < 0.0f ? 0.0f : v; }

// The family's own bucket: guild, pet, collection, family ability and
// pioneer stats over the sixteen family keys.
void FillFamilyBucket(DataManager& dm, cStatBucket& b) {
  // The merges below run with add off and so only sum into keys already present. Seeding zeros
  // lets the family keys through and keeps every other stat out.
  for (int32_t k = cStatBucket::kFamilyFirst; k < cStatBucket::kFamilyFirst + cStatBucket::kFamilyCount; ++k) b.Set(k, 0.0f);
  dm.MergeGuildStat(b, false);
  dm.MergePetStat(b, false);
  dm.MergeCollectionStat(b, false);
  dm.MergeFamilyAbilityStat(b, false);
  dm.MergePioneerStat(b, false);
  // Runs after the five merges, so it works on the full sums and not on one source.
  TM::Character::IntegrateStatValue(b);
}

float FamilyStatOf(const cStatBucket& b, eNetFamilyStatType type) {
  auto systemValue = [](const char* key) -> float {
    const auto* t = TM::systemValueTable();
    // Without the table the addition is 0, and the bucket's own quantity stands alone.
    return t ? static_cast<float>(t->TryGetInt32(key, 0)) : 0.0f;
  };
  switch (type) {
    case eNetFamilyStatType::VIS_RATE: {
      const float share = b.Get(5000) / DataManager::GetConstant("VIS_CONSTANT");
      return b.Get(5001) + share * 0.01f;
    }
    case eNetFamilyStatType::HP_POTION_QUANTITY: return b.Get(5008) + systemValue("HP_POTION_QUANTITY");
    case eNetFamilyStatType::SP_POTION_QUANTITY: return b.Get(5012) + systemValue("SP_POTION_QUANTITY");
    case eNetFamilyStatType::MIX_POTION_QUANTITY: return b.Get(5004) + systemValue("MIX_POTION_QUANTITY");
    default: return 0.0f;
  }
}

// Evaluates the shared formula shapes over one set of buckets. It holds d by reference, so the
// Buckets object must outlive it.
struct Formulas {
  const Buckets& d;
  // The hero's level as a float; the hit and evasion probabilities multiply it into their
  // denominators.
  float L;
  // Made at the first family stat: a hero's full stat list reads four, and
  // nothing they sum changes within one calculation.
  mutable std::optional<cStatBucket> family;

  float Family(eNetFamilyStatType type) const {
    // emplace makes the empty bucket and the fill completes it in the same statement, so later
    // family stats of this calculation reuse the sums.
    if (!family) FillFamilyBucket(*DataManager::inst(), family.emplace());
    return FamilyStatOf(*family, type);
  }

  // An unknown name is logged and reads as 0. The ratios divide by this value, so a constant named
  // in them has to exist in the table and be non-zero.
  static float K(const char* name) { return DataManager::GetConstant(name); }
  // The flat sum counts the hero's bucket but the percentage does not: F = 200 with a rate sum of
  // 15 gives 200 * 1.15 = 230.
  float Scaled(A in) const {
    const float rate = 0.01f * d.E(Rate(in));
    return d.F(in) * (1.0f + rate);
  }
  // Both parts are percentages and only the flat one is divided by its constant: a rate sum of 5,
  // a flat sum of 40 and K = 2 give 0.05 + 0.4 / 2 = 0.25.
  float Ratio(A in, const char* c) const {
    const float rate = 0.01f * d.E(Rate(in));
    const float flat = 0.01f * d.E(in);
    return rate + flat / K(c);
  }
  // Adds to a typed flat stat a share of the scaled base stat: flat 30, rate 10 and a base of 200
  // give 30 + 0.1 * 200 = 50. The base is rounded to five decimals first, and the minimum of 1
  // that S::ATK applies is not part of it.
  float Component(A in, A base) const {
    const float flat = d.F(in);
    const float rate = d.E(Rate(in));
    // A zero or negative rate returns the flat sum alone, so a penalty on the rate does not reduce
    // the stat.
    if (!(rate > 0.0f)) return flat;
    const float scaledRate = 0.01f * rate;
    return flat + scaledRate * statroad::Round5(Scaled(base));
  }
  // 0.01 * E(rate) + 0.01 * F(flat) / K: the flat sum counts the hero's bucket.
  float RatioF(A in, const char* c) const {
    const float rate = 0.01f * d.E(Rate(in));
    const float flat = 0.01f * d.F(in);
    return rate + flat / K(c);
  }
};

float StanceColumn(int64_t stanceIndex, bool aspd, bool& found) {
  const auto r = Row(TM::stanceBasicTable(), stanceIndex);
  // Lets a caller tell an absent stance row from a row whose column holds 0.
  found = r != nullptr;
  if (!r) return 0.0f;
  return aspd ? r->ASPD : r->MSPD;
}

// Picks the formula for one stat and returns it before the final five-decimal rounding, which
// CalculTotalStatValue applies. With perValue set, the speed stats return only their bonus ratio,
// without the stance base or the limits.
float RawValue(S type, const Formulas& f, int64_t stanceIndex, bool perValue) {
  const Buckets& d = f.d;
  switch (type) {
    case S::ATK: {
      const float v = f.Scaled(A::ATK_IN);
      return v < 1.0f ? 1.0f : v;
    }
    case S::MELEE_ATK: return f.Component(A::MELEE_ATK_IN, A::ATK_IN);
    case S::RANGE_ATK: return f.Component(A::RANGE_ATK_IN, A::ATK_IN);
    case S::MAGIC_ATK: return f.Component(A::MAGIC_ATK_IN, A::ATK_IN);
    case S::HIT: return Floor0(f.Scaled(A::HIT_IN));
    case S::HIT_PROB: {
      const float h = f.Scaled(A::HIT_IN);
      // Returns before the division, which would be 0 / 0 if the level term were also 0.
      if (h == 0.0f) return 0.0f;
      // The term grows with level, so the same hit is worth less later: h = 300, a constant of 10
      // and level 70 give 300 / (300 + 700) = 0.3.
      const float k = Formulas::K("HIT_PROB_CONSTANT") * f.L;
      return Floor0(h / (h + k));
    }
    case S::CRI: return f.Scaled(A::CRI_IN);
    case S::CRI_PROB: {
      const float h = f.Scaled(A::CRI_IN);
      return Floor0(h / (h + Formulas::K("CRI_PROB_CONSTANT")));
    }
    case S::CRI_ATK_RATE: {
      float v = Formulas::K("CONSTANTBASE_CRI_ATK") + f.Ratio(A::CRI_ATK_IN, "CRI_ATK_CONSTANT");
      const float lo = Formulas::K("CRI_ATK_MIN");
      const float hi = Formulas::K("CRI_ATK_MAX");
      // The upper bound is tested last, so it wins if the two constants ever cross.
      if (v < lo) v = lo;
      if (v > hi) v = hi;
      return v;
    }
    case S::IDEF_RATE: return Floor0(f.Ratio(A::IDEF_IN, "IDEF_CONSTANT"));
    // RatioF and not Ratio: here the flat sum includes the hero's own bucket, so swapping the two
    // would drop that part.
    case S::IBLK_RATE: return Floor0(f.RatioF(A::IBLK_RATE_IN, "IBLK_RATE_CONSTANT"));
    case S::FIRE_ATK_RATE: return Floor0(f.Ratio(A::FIRE_ATK_IN, "FIRE_ATK_CONSTANT"));
    case S::ICE_ATK_RATE: return Floor0(f.Ratio(A::ICE_ATK_IN, "ICE_ATK_CONSTANT"));
    case S::LIGHT_ATK_RATE: return Floor0(f.Ratio(A::LIGHT_ATK_IN, "LIGHT_ATK_CONSTANT"));
    case S::PSY_ATK_RATE: return Floor0(f.Ratio(A::PSY_ATK_IN, "PSY_ATK_CONSTANT"));
    case S::CC_HIT_PROB: return f.Ratio(A::CC_HIT_PROB_IN, "CC_HIT_PROB_CONSTANT");
    case S::ASPD: {
      if (perValue) return f.Ratio(A::ASPD_IN, "ASPD_CONSTANT");
      bool found = false;
      const float base = StanceColumn(stanceIndex, true, found);
      const float rate = 0.01f * d.E(A::ASPD_IN_RATE);
      const float flat = (0.01f * d.E(A::ASPD_IN)) / Formulas::K("ASPD_CONSTANT");
      // Bonuses shrink this value, so smaller means faster: base 1.5 with rate 0.1 and flat 0.1
      // gives 1.5 * 0.8 = 1.2.
      const float factor = (1.0f - rate) - flat;
      float v = base * factor;
      const float max = Formulas::K("ASPD_MAX");
      // Despite its name ASPD_MAX is a lower bound on the number, since the top speed is the
      // smallest value. The two-decimal rounding follows the limit.
      if (v < max) v = max;
      return statroad::Round2(v);
    }
    case S::CSPD: {
      if (perValue) return f.Ratio(A::CSPD_IN, "CSPD_CONSTANT");
      const float rate = 0.01f * d.E(A::CSPD_IN_RATE);
      const float flat = (0.01f * d.E(A::CSPD_IN)) / Formulas::K("CSPD_CONSTANT");
      // Rounded before the limit, the reverse of ASPD, so a CSPD_MAX with more than two decimals
      // comes through whole. With rate 0.12 and flat 0.034, 0.846 becomes 0.85.
      float v = statroad::Round2((1.0f - rate) - flat);
      const float max = Formulas::K("CSPD_MAX");
      if (v < max) v = max;
      return v;
    }
    case S::COOL_TIME_RATE: {
      const float v = f.Ratio(A::COOL_TIME_IN, "COOL_TIME_CONSTANT");
      // Only the upper side is bounded: 0.62 becomes 0.5, while a negative rate passes through.
      return v > 0.5f ? 0.5f : v;
    }
    case S::BOSS_ATK_RATE: return Floor0(f.Ratio(A::BOSS_ATK_IN, "BOSS_ATK_CONSTANT"));
    case S::PVP_ATK_RATE: return f.Ratio(A::PVP_ATK_IN, "PVP_ATK_CONSTANT");
    case S::DEF: return f.Scaled(A::DEF_IN);
    case S::DEF_RATE: return 0.0f;
    case S::MELEE_DEF: return f.Component(A::MELEE_DEF_IN, A::DEF_IN);
    case S::RANGE_DEF: return f.Component(A::RANGE_DEF_IN, A::DEF_IN);
    case S::MAGIC_DEF: return f.Component(A::MAGIC_DEF_IN, A::DEF_IN);
    case S::EVA: return f.Scaled(A::EVA_IN);
    case S::EVA_PROB: {
      const float h = f.Scaled(A::EVA_IN);
      if (h == 0.0f) return 0.0f;
      const float level = Formulas::K("EVA_PROB_LEVEL_CONSTANT") * f.L;
      // Unlike HIT_PROB, a constant is added besides the level term: h = 200, a level term of 300
      // and a constant of 500 give 200 / 1000 = 0.2.
      const float below = (h + level) + Formulas::K("EVA_PROB_CONSTANT");
      return Floor0(h / below);
    }
    case S::CRI_RES: return f.Scaled(A::CRI_RES_IN);
    case S::CRI_RES_PROB: {
      const float h = f.Scaled(A::CRI_RES_IN);
      return h / (h + Formulas::K("CRI_RES_PROB_CONSTANT"));
    }
    case S::CRI_ATK_RES: {
      float v = Floor0(f.RatioF(A::CRI_ATK_RES_IN, "CRI_ATK_RES_CONSTANT"));
      // Shares its cap with CRI_ATK_RATE, so changing CRI_ATK_MAX moves both stats.
      const float max = Formulas::K("CRI_ATK_MAX");
      if (v > max) v = max;
      return v;
    }
    case S::IDEF_DEF_RATE: return Floor0(f.Ratio(A::IDEF_DEF_IN, "IDEF_DEF_CONSTANT"));
    case S::BLK: {
      // Built from E, so block in the hero's own bucket does not count. A flat sum of 50 and a
      // rate sum of 20 give 0.5 * 1.2 = 0.6.
      const float flat = 0.01f * d.E(A::BLK_IN);
      const float rate = 0.01f * d.E(A::BLK_IN_RATE);
      return flat * (1.0f + rate);
    }
    case S::BLK_PROB: {
      const float flat = 0.01f * d.E(A::BLK_IN);
      const float rate = 0.01f * d.E(A::BLK_IN_RATE);
      const float b = flat * (1.0f + rate);
      // Grows in proportion to block, with no h / (h + k) levelling off and no upper cap here.
      return b == 0.0f ? 0.0f : b * Formulas::K("BLK_PROB_CONSTANT");
    }
    case S::BLK_DEF: return Floor0(f.Scaled(A::BLK_DEF_IN));
    case S::BLK_DEF_RATE: {
      const float j = f.Scaled(A::BLK_DEF_IN);
      const float share = j / (j + Formulas::K("BLK_DEF_CONSTANT"));
      // The 0.3 is a base every hero gets: j = 100 against a constant of 400 gives 0.2 + 0.3 =
      // 0.5. ItemBattlePowerOf takes the same 0.3 off again, so the two must change together.
      return Floor0(share + 0.3f);
    }
    case S::FIRE_DEF_RATE: return Floor0(f.Ratio(A::FIRE_DEF_IN, "FIRE_DEF_CONSTANT"));
    case S::ICE_DEF_RATE: return Floor0(f.Ratio(A::ICE_DEF_IN, "ICE_DEF_CONSTANT"));
    case S::LIGHT_DEF_RATE: return Floor0(f.Ratio(A::LIGHT_DEF_IN, "LIGHT_DEF_CONSTANT"));
    case S::PSY_DEF_RATE: return Floor0(f.Ratio(A::PSY_DEF_IN, "PSY_DEF_CONSTANT"));
    case S::CC_RES_PROB: return Floor0(f.Ratio(A::CC_RES_PROB_IN, "CC_RES_PROB_CONSTANT"));
    case S::BOSS_DEF_RATE: {
      float v = f.Ratio(A::BOSS_DEF_IN, "BOSS_DEF_CONSTANT");
      // Held within 0 and 0.5 whatever the buckets sum to.
      if (v < 0.0f) v = 0.0f;
      if (v > 0.5f) v = 0.5f;
      return v;
    }
    case S::PVP_DEF_RATE: return Floor0(f.Ratio(A::PVP_DEF_IN, "PVP_DEF_CONSTANT"));
    case S::MHP:
    case S::MSP: {
      // Rounds up to a whole number before the minimum: 100.2 gives 101, and a zero or negative
      // sum gives 1.
      const float v = std::ceil(f.Scaled(type == S::MHP ? A::MHP_IN : A::MSP_IN));
      return v < 1.0f ? 1.0f : v;
    }
    case S::HP_REGEN: return Floor0(f.Scaled(A::HP_REGEN_IN));
    case S::SP_REGEN: return Floor0(f.Scaled(A::SP_REGEN_IN));
    case S::MSPD: {
      if (perValue) return Floor0(f.Ratio(A::MSPD_IN, "MSPD_CONSTANT"));
      bool found = false;
      const float base = StanceColumn(stanceIndex, false, found);
      if (!found) return 0.0f;
      const float rate = 0.01f * d.E(A::MSPD_IN_RATE);
      const float flat = (0.01f * d.E(A::MSPD_IN)) / Formulas::K("MSPD_CONSTANT");
      // Bonuses add here, as a larger number is faster, the opposite of ASPD: base 5 with 0.1 and
      // 0.04 gives 5 * 1.14 = 5.7.
      const float factor = (1.0f + rate) + flat;
      return Floor0(base * factor);
    }
    case S::RSPD:
    case S::WSPD:
    // No formula applies, but a request for one of these still gets an entry of 0 in the result.
    case S::POTION_QUANTITY: return 0.0f;
    case S::EXP_RATE: return f.Ratio(A::EXP_RATE_IN, "EXP_CONSTANT");
    case S::VIS_RATE: return f.Family(eNetFamilyStatType::VIS_RATE);
    case S::HP_HEAL_POTION_RATE: return f.Ratio(A::HP_HEAL_POTION_RATE_IN, "HP_POTION_CONSTANT");
    case S::SP_HEAL_POTION_RATE: return f.Ratio(A::SP_HEAL_POTION_RATE_IN, "SP_POTION_CONSTANT");
    case S::HP_POTION_QUANTITY: return f.Family(eNetFamilyStatType::HP_POTION_QUANTITY);
    case S::SP_POTION_QUANTITY: return f.Family(eNetFamilyStatType::SP_POTION_QUANTITY);
    case S::MIX_POTION_QUANTITY: return f.Family(eNetFamilyStatType::MIX_POTION_QUANTITY);
    default: return 0.0f;
  }
}

}  // namespace

// Gives each thread its own copy of the rows, rebuilt when the table generation changes. The
// reference stays valid on that thread, but a later call may refill the vector, so don't hold
// spans or iterators across a table reload.
const std::vector<statroad::BattlePowerRow>& statroad::TableBattlePowerRows() {
  thread_local std::vector<BattlePowerRow> rows;
  // The all-ones start differs from an ordinary generation number, so the first call on a thread
  // fills the rows.
  thread_local uint64_t rowsGeneration = ~uint64_t{0};
  auto* table = TM::battlePowerTable();
  // Read after the look-up: the look-up that makes the registries moves it on.
  const uint64_t now = Arvelin::TableGeneration();
  if (now == rowsGeneration) return rows;
  rows.clear();
  detail::ForEachRow(table, [](const auto& r) {
    // The lambda needs no capture because rows has thread storage duration.
    rows.push_back({r->STAT_TYPE, r->BATTLEPOWER_MULTIPLICATION, r->BATTLEPOWER_SUB});
  });
  rowsGeneration = now;
  return rows;
}

// Returns a copy, which a later rebuild leaves untouched.
std::vector<statroad::BattlePowerRow> DataManager::BattlePowerRows() { return statroad::TableBattlePowerRows(); }

namespace {

// A hero's battle power reads some dozens of constants by name, and a look-up
// builds a key string and hashes it. Formulas pass literals, so the name's
// address finds a remembered answer; the text is compared all the same, as a
// buffer may hold another name at the same address.
struct RememberedConstant {
  // Null marks a free slot, which is also what ends a probe.
  const char* at = nullptr;
  // An owned copy, since the caller's buffer may change after the call.
  std::string name;
  float value = 0.0f;
  // Keeps a remembered miss apart from a row whose value is 0.
  bool found = false;
};
constexpr size_t kRememberedConstants = 128;  // a power of two

}  // namespace

// Looks the name up in a per-thread open-addressing table keyed by pointer. name must be a
// non-null, terminated string.
float DataManager::GetConstant(const char* name) {
  thread_local std::array<RememberedConstant, kRememberedConstants> memo;
  thread_local uint64_t memoGeneration = ~uint64_t{0};
  auto* table = TM::constantTable();
  // Read after the look-up: the look-up that makes the registries moves it on.
  const uint64_t now = Arvelin::TableGeneration();
  if (now != memoGeneration) {
    // Clearing at is enough, as the other fields are rewritten when the slot is taken again. All
    // slots are freed together, so no gap can cut a probe chain short.
    for (auto& m : memo) m.at = nullptr;
    memoGeneration = now;
  }
  RememberedConstant* slot = nullptr;
  // The mask keeps the index within 0 to 127: address 0x1040 shifts to 520, and 520 & 127 = 8.
  // Names that start at the same slot move on to the next ones.
  size_t i = (reinterpret_cast<uintptr_t>(name) >> 3) & (kRememberedConstants - 1);
  for (size_t probe = 0; probe < kRememberedConstants; ++probe, i = (i + 1) & (kRememberedConstants - 1)) {
    RememberedConstant& m = memo[i];
    // The same address with other text is not a match; the probe goes on, so one address may hold
    // several slots.
    if (m.at == name && std::strcmp(m.name.c_str(), name) == 0) {
      slot = &m;
      break;
    }
    if (!m.at) {
      const auto r = Row(table, tbl::cConstantTable_Key(name));
      m.at = name;
      m.name = name;
      m.value = r ? r->VALUE : 0.0f;
      m.found = r != nullptr;
      slot = &m;
      break;
    }
  }
  if (!slot) {
    // Every slot is taken: answer without remembering.
    const auto r = Row(table, tbl::cConstantTable_Key(name));
    if (r) return r->VALUE;
  } else if (slot->found) {
    return slot->value;
  }
  // Remembered misses come here too, so an absent constant is logged on each call and not just the
  // first.
  MyDebug::LogErrorFormat("ConstantTable : Not find {0}", {name});
  return 0.0f;
}

StatResult DataManager::CalculTotalStatValue(const cStatBucket* characterStatDic, const cStatBucket* itemBasicStatDic,
                                             const cStatBucket* itemUpdateStatDic, const cStatBucket* subStatDic,
                                             int64_t stanceIndex, int32_t charLv,
                                             std::span<const eCharacterStatType> calculTypes,
                                             bool isCalculSpdPerValue) {
  // Sized for the request up front: a full stat list would grow the table
  // several times per hero.
  StatResult result(static_cast<int32_t>(std::min<size_t>(calculTypes.size(), 256)));
  const Buckets d{characterStatDic, itemBasicStatDic, itemUpdateStatDic, subStatDic};
  // One Formulas serves the whole request, which is what lets the family bucket be filled at most
  // once.
  const Formulas f{d, static_cast<float>(charLv), std::nullopt};
  for (const eCharacterStatType type : calculTypes) {
    // A type asked for twice keeps its first place in the result and is not computed again.
    if (result.ContainsKey(type)) continue;
    const float v = RawValue(type, f, stanceIndex, isCalculSpdPerValue);
    result.Add(type, statroad::Round5(v));
  }
  return result;
}

// Fills a new bucket on every call, so it sees current data. The value is not passed through
// Round5, unlike the same stat read from CalculTotalStatValue.
float DataManager::GetFamilyStat(eNetFamilyStatType type) {
  cStatBucket b;
  FillFamilyBucket(*this, b);
  return FamilyStatOf(b, type);
}

namespace {
// Goes through AddStat so that a NONE key in the totals is dropped.
void AddTotals(cStatBucket& into, const StatTotals& totals, bool isEmptyCaseAdd) {
  for (const auto& [key, value] : totals) DataManager::AddStat(into, isEmptyCaseAdd, static_cast<A>(key), value);
}
}  // namespace

// This and the merges below dereference their data objects directly, so those must be set before
// the first stat is computed.
void DataManager::MergeGuildStat(cStatBucket& d, bool add) { AddTotals(d, _guildData->_totalStat, add); }
void DataManager::MergeCollectionStat(cStatBucket& d, bool add) {
  AddTotals(d, _collectionData->HeroTotalStat(), add);
  AddTotals(d, _collectionData->ItemTotalStat(), add);
  AddTotals(d, _collectionData->PetTotalStat(), add);
  AddTotals(d, _collectionData->MonsterTotalStat(), add);
}
void DataManager::MergeFamilyAbilityStat(cStatBucket& d, bool add) { AddTotals(d, _familyData->totalAbilityStat, add); }
void DataManager::MergePioneerStat(cStatBucket& d, bool add) { AddTotals(d, _pioneerData->TotalStat(), add); }
void DataManager::MergePeerageAbilityStat(cStatBucket& d, bool add) { AddTotals(d, _peerageData->totalStat, add); }
void DataManager::MergePetStat(cStatBucket& d, bool add) { AddTotals(d, _petData->TotalStat(), add); }

// Sums the pet's two passives in a bucket of their own first, where every key may be inserted.
// statDic then gets one sum per key: 5 and 3 arrive as a single 8, and isEmptyCaseAdd decides only
// whether statDic may gain new keys.
void DataManager::MergePetStat(int64_t petIndex, cStatBucket& statDic, bool isEmptyCaseAdd) {
  if (petIndex == 0) return;
  const auto pet = Row(TM::petBasicTable(), petIndex);
  if (!pet) return;
  cStatBucket fresh;
  AddSkillStat(fresh, true, pet->PASSIVE_SKILL_INDEX_01);
  AddSkillStat(fresh, true, pet->PASSIVE_SKILL_INDEX_02);
  fresh.ForEach([&](int32_t key, float value) { statDic.Merge(key, value, isEmptyCaseAdd); });
}

bool DataManager::IsCurMapEntryAbilityApplyJob(eJobType jobType) const {
  const auto& jobs = _curMapEntryAbility._jobIndexs;
  // An absent or empty list means the entry ability applies to no job, not to all.
  if (!jobs || jobs->empty()) return false;
  for (int32_t j : *jobs)
    if (j == static_cast<int32_t>(jobType)) return true;
  return false;
}

void DataManager::MergeMapEntryAbilityStat(cStatBucket& statDic, bool isEmptyCaseAdd, eJobType jobType) {
  if (!IsCurMapEntryAbilityApplyJob(jobType)) return;
  AddStat(statDic, isEmptyCaseAdd, _curMapEntryAbility._type, static_cast<float>(_curMapEntryAbility._value));
}

void DataManager::AddStat(cStatBucket& statDic, bool isEmptyCaseAdd, eNetAbilityType type, float value) {
  // Without this check, a call with isEmptyCaseAdd set could store a sum under the NONE key.
  if (type == A::NONE) return;
  statDic.Merge(static_cast<int32_t>(type), value, isEmptyCaseAdd);
}

void DataManager::AddStat(StatTotals& statDic, bool isEmptyCaseAdd, eNetAbilityType type, float value) {
  if (type == A::NONE) return;
  const auto key = static_cast<int32_t>(type);
  // Updates through the pointer, so a present key costs one look-up.
  if (float* v = statDic.Find(key)) {
    *v += value;
  } else if (isEmptyCaseAdd) {
    statDic.Add(key, value);
  }
}

namespace {

struct Drawn {
  // Weak, so a remembered draw does not keep a replaced table's record alive.
  std::weak_ptr<tbl::cSkillAbilityValueTable_Record> record;
  float value = 0.0f;
};
std::unordered_map<int64_t, Drawn>& DrawnValues() {
  // One map for the whole process, unlike the thread-local caches above. No lock is taken here, so
  // callers must not use it from two threads at once.
  static std::unordered_map<int64_t, Drawn> m;
  return m;
}

template <class Dic>
void AddSkillAbilities(Dic& statDic, bool isEmptyCaseAdd, int64_t skillIndex) {
  // Reads the level 1 row whatever level the skill has reached.
  const auto level = Row(TM::skillLevelTable(), skillIndex, int64_t{1});
  if (!level) return;
  for (int64_t idx : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                      level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                      level->SKILL_ABILITYVALUE_INDEX_05}) {
    eNetAbilityType type{};
    float value = 0.0f;
    // An unused or unknown index is skipped and the remaining ones still count.
    if (DataManager::ResolveAbilityValue(idx, type, value)) DataManager::AddStat(statDic, isEmptyCaseAdd, type, value);
  }
}

}  // namespace

// Resets both outputs first, so a false return leaves NONE and 0 behind. An index of 0 stands for
// an empty column.
bool DataManager::ResolveAbilityValue(int64_t abilityValueIndex, eNetAbilityType& type, float& value) {
  type = A::NONE;
  value = 0.0f;
  if (abilityValueIndex == 0) return false;
  const auto row = Row(TM::skillAbilityValueTable(), abilityValueIndex);
  if (!row) return false;
  const auto ability = Row(TM::skillAbilityTable(), row->SKILL_ABILITY_INDEX);
  if (!ability) return false;
  type = ability->ABILITY_TYPE;
  const float v1 = static_cast<float>(row->ABILITY_TYPE_VALUE_01);
  const float v2 = static_cast<float>(row->ABILITY_TYPE_VALUE_02);
  // Only a larger second value makes a range: 10 and 0 give a fixed 10, while 10 and 20 lead to a
  // draw.
  if (!(v2 > v1)) {
    value = v1;
    return true;
  }
  // A range is drawn once per row of the loaded table, so totals and battle
  // power stay put between refreshes.
  auto& drawn = DrawnValues()[abilityValueIndex];
  // A new entry or one from a released table locks to null, and row is non-null here, so both
  // cases draw again.
  if (drawn.record.lock() != row) {
    eNetAbilityType ignored{};
    TM::Skill::TryGetAbilityTypeValue(abilityValueIndex, ignored, drawn.value);
    drawn.record = row;
  }
  value = drawn.value;
  return true;
}

// After this the next read of each ranged ability draws afresh, so totals computed before and
// after may differ.
void DataManager::ClearDrawnAbilityValues() { DrawnValues().clear(); }

void DataManager::AddSkillStat(cStatBucket& statDic, bool isEmptyCaseAdd, int64_t skillIndex) {
  AddSkillAbilities(statDic, isEmptyCaseAdd, skillIndex);
}
void DataManager::AddSkillStat(StatTotals& statDic, bool isEmptyCaseAdd, int64_t skillIndex) {
  AddSkillAbilities(statDic, isEmptyCaseAdd, skillIndex);
}

}  // namespace VORN
