// Stat formulas per element, the full recalculation and battle power.
#include <cmath>
#include <functional>
#include <map>

#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

namespace {

namespace A = AbilityType;
namespace S = eNetStatType;

// A store whose main ability values, defence table values and battle-power
// modifiers a test sets, and which records the battle-power values written.
class ProbeStats final : public AiStats {
 public:
  // Zeroed at the start, so a modifier a test does not set adds nothing. The formulas reach an
  // entry through getStatBattlePowerRef, which hands out a reference into this array.
  std::array<StStat_Reference, S::COUNT> P{};
  // Keyed by ability type. A key that is not here reads as 0, so a test lists only the abilities
  // its formula should see.
  std::map<int32_t, float> main;
  float res[4] = {};  // fire, ice, light, psy defence table values
  // Last value written per stat. Whether a key is present matters as much as its value: it tells a
  // written 0 from no write at all.
  std::map<int32_t, float> written;

  // Each probe hands the base its own vector of S::COUNT zeros, so no values pass through it from
  // one table row to the next.
  explicit ProbeStats(AiActor* owner)
      : AiStats(owner, std::make_shared<std::vector<float>>(S::COUNT, 0.0f)) {}
  // Looks up with find because the method is const and operator[] would insert the missing key.
  float getItemMainAbilityValue(int32_t a) const override {
    auto it = main.find(a);
    return it == main.end() ? 0.0f : it->second;
  }
  StStat_Reference& getStatBattlePowerRef(int32_t s) override { return P[s]; }
  // Eight of the getters below return this one field, so a probe can't tell which of them a
  // formula called. The element defences have separate values in res for that purpose.
  float table = 0.0f;  // T of every other stat
  // Part of the expected numbers in DerivedStatsFollowTheirStat: 100 x 20 in HIT_PROB and 20 x 20
  // in EVA_PROB. Another level here changes both.
  int32_t level = 20;
  int32_t getLevel() const override { return level; }
  float getStatTable_MSPD() const override { return table; }
  float getStatTable_HIT() const override { return table; }
  float getStatTable_ATK() const override { return table; }
  float getStatTable_ASPD() const override { return table; }
  float getStatTable_DEF() const override { return table; }
  float getStatTable_EVA() const override { return table; }
  float getStatTable_CRI() const override { return table; }
  float getStatTable_CRI_RES() const override { return table; }
  float getStatTable_FIRE_DEF_RES() const override { return res[0]; }
  float getStatTable_ICE_DEF_RES() const override { return res[1]; }
  float getStatTable_LIGHT_DEF_RES() const override { return res[2]; }
  float getStatTable_PSY_DEF_RES() const override { return res[3]; }
  // Records the value and does not pass it on to the base, so a probe leaves the battle-power
  // values and total of its owner alone.
  void SetBattlePowerStatList(int32_t s, float v) override { written[s] = v; }
};

// Keeps the battle together with a plain pointer to one of its actors. The pointer is good only
// while ran holds the arena, so a Sim has to outlive each use of home and each probe built on it.
struct Sim {
  Ran ran;
  AiCharacter* home;
};

// One fighter a side, seed 1 and a total play tick of 0: the tests want actors to hang a store on,
// not a played battle. The home pointer starts as null and is filled in once ran is in place,
// because it is looked up through the arena.
Sim MakeBattle(std::pair<sNetArenaCharacterBasicInfoT, sNetArenaCharacterExtInfoT> h = Fighter()) {
  Sim b{RunBattle(Team(eTeamSideType::Home, {h}, 0.7f, 0), Team(eTeamSideType::Away, {Fighter()}, 0.7f, 0), 1, 0,
                     false),
           nullptr};
  // The cast is unchecked. It holds because the home team is the single fighter passed in, so
  // entry 0 is a character and not a summon.
  b.home = static_cast<AiCharacter*>(b.ran.arena->HomeActorManager()->GetActors()[0]);
  return b;
}

// A five-decimal floor lowers a value by less than 0.00001, and the rest leaves room for float
// rounding. For 100 / 2100 = 0.047619 both that value and its floor 0.04761 are within the
// tolerance.
constexpr float kTol = 2e-5f;  // one step of the five-decimal floor

}  // namespace

TEST_F(ArenaTest, ElementAttackRates) {
  // Every element reads its own rate main ability for the total and the fire
  // flat main ability for its battle-power value; flat modifiers stay out of the total.
  struct Row {
    const char* name;
    // A pointer to a member of the base class. Called on a ProbeStats it runs the base formula,
    // which then reads its inputs through the probe's overrides.
    void (AiStats::*op)(bool);
    int32_t stat;
    float total;
    float bp;
  } rows[] = {
      // R = 15 (B 10 + P 5); Q = 15 + M(rate): total 0.15 + Q / 1000 x 0.01.
      // Battle power: Rb = 5, Fb = P.inc 1000 + M(FIRE_ATK_IN) 3000: 0.05 + 0.04.
      {"fire", &AiStats::calcStat_FIRE_ATK_RATE, S::FIRE_ATK_RATE, 0.16015f, 0.09f},
      {"ice", &AiStats::calcStat_ICE_ATK_RATE, S::ICE_ATK_RATE, 0.17015f, 0.09f},
      {"light", &AiStats::calcStat_LIGHT_ATK_RATE, S::LIGHT_ATK_RATE, 0.19015f, 0.09f},
      {"psy", &AiStats::calcStat_PSY_ATK_RATE, S::PSY_ATK_RATE, 0.23015f, 0.09f},
  };
  Sim b = MakeBattle();
  for (const Row& row : rows) {
    ProbeStats s(b.home);
    // The rate abilities double from element to element, so a formula that reads a wrong one, or a
    // sum of several, misses its total. Ice gives 0.15 + (15 + 2000) / 1000 x 0.01 = 0.17015. With
    // a decoy as its flat ability the battle-power value would be 0.05 + 0.06 = 0.11 instead of
    // 0.09.
    s.main = {{A::FIRE_ATK_IN, 3000}, {A::FIRE_ATK_IN_RATE, 1000}, {A::ICE_ATK_IN_RATE, 2000},
              {A::LIGHT_ATK_IN_RATE, 4000}, {A::PSY_ATK_IN_RATE, 8000},
              // decoys: the other elements' flat main abilities
              {37, 5000}, {41, 5000}, {45, 5000}};
    // Base and battle-power rates differ on purpose: the total uses their sum 15, the battle-power
    // value only the 5.
    s.getStatBaseRef(row.stat).in_rate = 10;
    s.P[row.stat].in_rate = 5;
    s.P[row.stat].inc = 1000;
    (s.*row.op)(true);
    // Walks the raw array, so a formula that also writes a neighbouring stat is caught even when
    // its own result is right.
    for (int i = 0; i < S::COUNT; ++i) {
      if (i != row.stat) {
        EXPECT_EQ((*s.Stats)[i], 0.0f) << row.name << " wrote stat " << i;
      }
    }
    EXPECT_NEAR(s.getStatValue(row.stat, false), row.total, kTol) << row.name;
    // Must come before the indexed read below, since operator[] on the map would insert a missing
    // stat as 0. A size of 1 also shows that no second stat was written.
    ASSERT_EQ(s.written.size(), 1u) << row.name;
    EXPECT_NEAR(s.written[row.stat], row.bp, kTol) << row.name;
    // Emptied so that the next check sees only the second run: with the flag off, the same formula
    // must write no battle-power value.
    s.written.clear();
    (s.*row.op)(false);
    EXPECT_TRUE(s.written.empty()) << row.name;
  }
}

// The total is (table + main + B.inc) / 1000 x 0.01, and the battle-power value is the same
// without B.inc. Fire: (100 + 10 + 1000) / 1000 x 0.01 = 0.0111 and 0.0011. Light mixes two table
// values: its total takes 200 + 40 + 1000 and gives 0.0124, while its battle-power value takes 400
// + 40 and gives 0.0044.
TEST_F(ArenaTest, ElementDefenceRates) {
  // Table values fire 100, ice 200, light 400, psy 800; main values 10, 20, 40, 80;
  // B.inc 1000 counts in the total only. Light's total reads the ice table value.
  struct Row {
    const char* name;
    void (AiStats::*op)(bool);
    int32_t stat;
    float total;
    float bp;
  } rows[] = {
      {"fire", &AiStats::calcStat_FIRE_DEF_RATE, S::FIRE_DEF_RATE, 0.0111f, 0.0011f},
      {"ice", &AiStats::calcStat_ICE_DEF_RATE, S::ICE_DEF_RATE, 0.0122f, 0.0022f},
      {"light", &AiStats::calcStat_LIGHT_DEF_RATE, S::LIGHT_DEF_RATE, 0.0124f, 0.0044f},
      {"psy", &AiStats::calcStat_PSY_DEF_RATE, S::PSY_DEF_RATE, 0.0188f, 0.0088f},
  };
  Sim b = MakeBattle();
  for (const Row& row : rows) {
    ProbeStats s(b.home);
    // All four differ, so each result shows which table value went into it. Equal values would
    // hide that light uses two of them.
    s.res[0] = 100, s.res[1] = 200, s.res[2] = 400, s.res[3] = 800;
    s.main = {{A::FIRE_DEF_IN, 10}, {A::ICE_DEF_IN, 20}, {A::LIGHT_DEF_IN, 40}, {A::PSY_DEF_IN, 80}};
    s.getStatBaseRef(row.stat).inc = 1000;
    (s.*row.op)(true);
    for (int i = 0; i < S::COUNT; ++i) {
      if (i != row.stat) {
        EXPECT_EQ((*s.Stats)[i], 0.0f) << row.name << " wrote stat " << i;
      }
    }
    EXPECT_NEAR(s.getStatValue(row.stat, false), row.total, kTol) << row.name;
    // If nothing was written, operator[] yields 0 and the check still fails, because no row
    // expects a battle-power value of 0.
    EXPECT_NEAR(s.written[row.stat], row.bp, kTol) << row.name;
  }
}

TEST_F(ArenaTest, FormulaTotalsAndBattlePowerValues) {
  // Where a total and its battle-power value part ways. B is the base
  // modifier, P the battle-power (equipment) one, T the table value, I the
  // start value, M the main ability value. NaN: no value expected.
  const float none = std::nanf("");
  using Setup = std::function<void(ProbeStats&)>;
  // A braced modifier in the rows is filled in the order flat increase, rate increase, flat
  // decrease. With {20, 50, 10, 0} and a start value of 100, HP_REGEN has the total (100 + 20 -
  // 10) x 1.5 = 165 and the battle-power value 120 - 10 x 1.5 = 105.
  struct Row {
    const char* name;
    int32_t stat;
    // Sets the inputs only. It runs on a new probe before op, so whatever a row leaves out is 0,
    // apart from the level.
    Setup setup;
    std::function<void(ProbeStats&)> op;
    float total;
    // 0 and NaN are different expectations: 0 means the formula has to write a 0, as in the ASPD
    // rows, and NaN means it must not write.
    float bp;
    // Applies to both results of the row, and 0 asks for exact equality. IDEF_DEF_RATE needs 0.001
    // because floats near 1001 are about 0.00006 apart, wider than kTol. DEF uses 0.0002, still
    // less than the 0.0007 that the three-decimal floor cuts from 124.4567, so a missing floor
    // would show.
    float tol;
  } rows[] = {
      // total 1.5 x 110; battle power 120 - 10 x 1.5: the rate scales only the decrease
      {"HP_REGEN", S::HP_REGEN,
       [](ProbeStats& s) { s.StatsImmutable[S::HP_REGEN] = 100, s.P[S::HP_REGEN] = {20, 50, 10, 0}; },
       [](ProbeStats& s) { s.calcStat_HP_REGEN(true); }, 165.0f, 105.0f, 0.0f},
      // total (20 + 100) - 10 x 1.5; battle power without the base modifiers
      {"SP_REGEN", S::SP_REGEN,
       [](ProbeStats& s) { s.StatsImmutable[S::SP_REGEN] = 100, s.getStatBaseRef(S::SP_REGEN) = {20, 50, 10, 0}; },
       [](ProbeStats& s) { s.calcStat_SP_REGEN(true); }, 105.0f, 100.0f, 0.0f},
      // total 1.5 x (40 + 200 + 10); battle power 200 + 1.5 x (40 + 10): the table value outside the rate
      {"CRI", S::CRI, [](ProbeStats& s) { s.table = 200, s.main[A::CRI_IN] = 10, s.P[S::CRI] = {40, 50, 0, 0}; },
       [](ProbeStats& s) { s.calcStat_CRI(true); }, 375.0f, 275.0f, 0.0f},
      // total 100 + 10 + 50 x 3 (table times main); battle power 10 + 50 + 3
      {"EVA", S::EVA,
       [](ProbeStats& s) { s.table = 50, s.main[A::EVA_IN] = 3, s.P[S::EVA].inc = 10, s.getStatBaseRef(S::EVA).inc = 100; },
       [](ProbeStats& s) { s.calcStat_EVA(true); }, 260.0f, 63.0f, 0.0f},
      // battle power (0.1 + 1) + 1000: the rate factor is added, not multiplied
      {"IDEF_DEF_RATE", S::IDEF_DEF_RATE, [](ProbeStats& s) { s.P[S::IDEF_DEF_RATE] = {1000, 10, 0, 0}; },
       [](ProbeStats& s) { s.calcStat_IDEF_DEF_RATE(true); }, 0.11f, 1001.1f, 1e-3f},
      // the rate sum is not scaled by 0.01; battle power only
      {"REFLECT_DMG_PROB", S::REFLECT_DMG_PROB,
       [](ProbeStats& s) { s.getStatBaseRef(S::REFLECT_DMG_PROB).in_rate = 0.3f; },
       [](ProbeStats& s) { s.calcStat_REFLECT_DMG_PROB(); }, none, 0.3f, kTol},
      {"REFLECT_DMG_PROB capped", S::REFLECT_DMG_PROB,
       [](ProbeStats& s) { s.getStatBaseRef(S::REFLECT_DMG_PROB).in_rate = 70; },
       [](ProbeStats& s) { s.calcStat_REFLECT_DMG_PROB(); }, none, 0.5f, 0.0f},
      // the default (1000) sits inside the rate sum: 1000 - 990 = 10 points
      {"PVP_SKILL_DEF_PROB", S::PVP_SKILL_DEF_PROB,
       [](ProbeStats& s) { s.getStatBaseRef(S::PVP_SKILL_DEF_PROB).de_rate = 990; },
       [](ProbeStats& s) { s.calcStat_PVP_SKILL_DEF_PROB(); }, none, 0.1f, kTol},
      {"THORNS_DMG_PROB", S::THORNS_DMG_PROB,
       [](ProbeStats& s) { s.getStatBaseRef(S::THORNS_DMG_PROB).de_rate = 980; },
       [](ProbeStats& s) { s.calcStat_THORNS_DMG_PROB(); }, none, 0.2f, kTol},
      // battle power from the full modifiers, base included
      {"BOSS_DEF_RATE", S::BOSS_DEF_RATE, [](ProbeStats& s) { s.getStatBaseRef(S::BOSS_DEF_RATE).in_rate = 30; },
       [](ProbeStats& s) { s.calcStat_BOSS_DEF_RATE(true); }, 0.3f, 0.3f, kTol},
      {"BOSS_DEF_RATE capped", S::BOSS_DEF_RATE, [](ProbeStats& s) { s.getStatBaseRef(S::BOSS_DEF_RATE).in_rate = 80; },
       [](ProbeStats& s) { s.calcStat_BOSS_DEF_RATE(true); }, 0.5f, 0.5f, 0.0f},
      {"BOSS_DEF_RATE below zero", S::BOSS_DEF_RATE,
       [](ProbeStats& s) { s.getStatBaseRef(S::BOSS_DEF_RATE).de_rate = 10; },
       [](ProbeStats& s) { s.calcStat_BOSS_DEF_RATE(true); }, 0.0f, 0.0f, 0.0f},
      // 1.5 + 2.0 capped at 3.0; battle power without the base rate
      {"CRI_ATK_RATE", S::CRI_ATK_RATE, [](ProbeStats& s) { s.getStatBaseRef(S::CRI_ATK_RATE).in_rate = 200; },
       [](ProbeStats& s) { s.calcStat_CRI_ATK_RATE(true); }, 3.0f, 1.5f, 0.0f},
      // Fl(1.5 x (1 - (10 / 100) x 0.01), 2) = Fl(1.4985, 2)
      {"ASPD two decimals", S::ASPD, [](ProbeStats& s) { s.table = 1.5f, s.getStatBaseRef(S::ASPD).inc = 10; },
       [](ProbeStats& s) { s.calcStat_ASPD(true); }, 1.49f, 0.0f, kTol},
      {"ASPD never below ASPD_MAX", S::ASPD, [](ProbeStats& s) { s.table = 0.4f; },
       [](ProbeStats& s) { s.calcStat_ASPD(true); }, 0.5f, 0.0f, 0.0f},
      {"COOL_TIME_RATE capped", S::COOL_TIME_RATE,
       [](ProbeStats& s) { s.getStatBaseRef(S::COOL_TIME_RATE).in_rate = 80; },
       [](ProbeStats& s) { s.calcStat_COOL_TIME_RATE(true); }, 0.5f, 0.0f, 0.0f},
      {"COOL_TIME_RATE has no lower bound", S::COOL_TIME_RATE,
       [](ProbeStats& s) { s.getStatBaseRef(S::COOL_TIME_RATE).de_rate = 30; },
       [](ProbeStats& s) { s.calcStat_COOL_TIME_RATE(true); }, -0.3f, 0.0f, kTol},
      // (0.1 + 1 + (50 / 100) x 0.01) x 3; battle power 0.005
      {"MSPD", S::MSPD,
       [](ProbeStats& s) { s.table = 3, s.getStatBaseRef(S::MSPD).in_rate = 10, s.P[S::MSPD].inc = 50; },
       [](ProbeStats& s) { s.calcStat_MSPD(true); }, 3.315f, 0.005f, kTol},
      // three decimals
      {"DEF", S::DEF, [](ProbeStats& s) { s.table = 123.4567f, s.P[S::DEF].inc = 1; },
       [](ProbeStats& s) { s.calcStat_DEF(true); }, 124.456f, 124.456f, 2e-4f},
      // (B 50 + P 20) x 0.01; battle power P only
      {"BLK", S::BLK, [](ProbeStats& s) { s.getStatBaseRef(S::BLK).inc = 50, s.P[S::BLK].inc = 20; },
       [](ProbeStats& s) { s.calcStat_BLK(true); }, 0.7f, 0.2f, kTol},
      {"IMMORTAL from the base increase", S::IMMUN, [](ProbeStats& s) { s.getStatBaseRef(S::IMMUN).inc = 2; },
       [](ProbeStats& s) { s.calcStat_IMMORTAL(); }, 2.0f, none, 0.0f},
  };
  Sim b = MakeBattle();
  for (const Row& row : rows) {
    ProbeStats s(b.home);
    row.setup(s);
    row.op(s);
    // Tested with isnan because NaN never compares equal, not even to itself. In these rows the
    // formula produces a battle-power value only, and the stat itself has to stay at its initial
    // 0.
    if (std::isnan(row.total))
      EXPECT_EQ(s.getStatValue(row.stat, false), 0.0f) << row.name;
    else
      EXPECT_NEAR(s.getStatValue(row.stat, false), row.total, row.tol) << row.name;
    if (std::isnan(row.bp)) {
      EXPECT_EQ(s.written.count(row.stat), 0u) << row.name;
    } else {
      // An assertion that ends the test, not a plain expectation: the indexed read below would
      // insert a missing stat as 0 and so satisfy the rows that expect a written 0.
      ASSERT_EQ(s.written.count(row.stat), 1u) << row.name;
      EXPECT_NEAR(s.written[row.stat], row.bp, row.tol) << row.name;
    }
  }
}

// These stats have no formula call of their own here: running the formula of the source stat has
// to write them as well. The flag is off in each row, so they do not depend on the battle-power
// part.
TEST_F(ArenaTest, DerivedStatsFollowTheirStat) {
  Sim b = MakeBattle();
  struct Row {
    const char* name;
    // Sets the input and runs the formula in one expression. The comma operator evaluates left to
    // right, so the input is in place first.
    std::function<void(ProbeStats&)> op;
    int32_t stat;
    // Worked from the inputs: CRI_RES_PROB is 250 / (1000 + 250) = 0.2, the same shape as
    // CRI_PROB. BLK_PROB starts from a BLK of 50 x 0.01 = 0.5. RSPD and WSPD are 3 x 1.5 = 4.5 and
    // need a character as owner.
    float expected;
  } rows[] = {
      // 100 / (100 + 100 x 20), five decimals
      {"HIT_PROB", [](ProbeStats& s) { s.table = 100, s.calcStat_HIT(false); }, S::HIT_PROB, 0.04761f},
      // 375 / (1000 + 375), no floor
      {"CRI_PROB", [](ProbeStats& s) { s.table = 375, s.calcStat_CRI(false); }, S::CRI_PROB, 375.0f / 1375.0f},
      {"CRI_PROB of no CRI", [](ProbeStats& s) { s.calcStat_CRI(false); }, S::CRI_PROB, 0.0f},
      // 300 / ((1000 + 20 x 20) + 300), after the EVA total (B 300; the table drops out with M 0)
      {"EVA_PROB", [](ProbeStats& s) { s.getStatBaseRef(S::EVA).inc = 300, s.calcStat_EVA(false); }, S::EVA_PROB,
       300.0f / 1700.0f},
      // 0.001 x 0.5
      {"BLK_PROB", [](ProbeStats& s) { s.getStatBaseRef(S::BLK).inc = 50, s.calcStat_BLK(false); }, S::BLK_PROB,
       0.0005f},
      {"CRI_RES_PROB", [](ProbeStats& s) { s.table = 250, s.calcStat_CRI_RES(false); }, S::CRI_RES_PROB, 0.2f},
      // the character's RSPD and WSPD are its MSPD times RUSH_SPEED_ABILITY (1.5)
      {"RSPD", [](ProbeStats& s) { s.table = 3, s.calcStat_MSPD(false); }, S::RSPD, 4.5f},
      {"WSPD", [](ProbeStats& s) { s.table = 3, s.calcStat_MSPD(false); }, S::WSPD, 4.5f},
  };
  for (const Row& row : rows) {
    ProbeStats s(b.home);
    row.op(s);
    EXPECT_NEAR(s.getStatValue(row.stat, false), row.expected, kTol) << row.name;
  }
}

TEST_F(ArenaTest, OwnerKindGatesFormulas) {
  Sim b = MakeBattle(Fighter(8000, 400));
  // Has to succeed before going on, because the next line dereferences the summon list and takes
  // its first entry.
  ASSERT_TRUE(b.home->onSummonMonster(5001, 1, 2, 0, 0.7f, 1.0f));
  AiActor* monster = (*b.home->_summonList)[0];
  struct Row {
    const char* name;
    std::function<void(ProbeStats&)> op;
    int32_t stat;
    bool writesBpForMonster;  // battle-power only formulas call the store whatever the owner
  } rows[] = {
      {"BOSS_ATK_RATE", [](ProbeStats& s) { s.calcStat_BOSS_ATK_RATE(true); }, S::BOSS_ATK_RATE, false},
      {"PVP_ATK_RATE", [](ProbeStats& s) { s.calcStat_PVP_ATK_RATE(true); }, S::PVP_ATK_RATE, false},
      {"BLK", [](ProbeStats& s) { s.calcStat_BLK(true); }, S::BLK, false},
      {"BOSS_DEF_RATE", [](ProbeStats& s) { s.calcStat_BOSS_DEF_RATE(true); }, S::BOSS_DEF_RATE, false},
      {"PVP_DEF_RATE", [](ProbeStats& s) { s.calcStat_PVP_DEF_RATE(true); }, S::PVP_DEF_RATE, false},
      {"PVP_SKILL_DEF", [](ProbeStats& s) { s.calcStat_PVP_SKILL_DEF(); }, S::PVP_SKILL_DEF, true},
      {"THORNS_DMG_RATE", [](ProbeStats& s) { s.calcStat_THORNS_DMG_RATE(); }, S::THORNS_DMG_RATE, true},
  };
  for (const Row& row : rows) {
    // The cast gives both entries of the braced list the same type, without which the loop's list
    // could not be deduced.
    for (AiActor* owner : {static_cast<AiActor*>(b.home), monster}) {
      const bool isChar = owner == b.home;
      ProbeStats s(owner);
      // Both a flat and a rate increase are set, so every formula in the table has something to
      // work with. A 0 for the monster then comes from the kind of owner and not from missing
      // input.
      s.getStatBaseRef(row.stat) = {50, 20, 0, 0};
      row.op(s);
      // The two rows left out here write no total for either owner, so only their battle-power
      // write is compared.
      if (!row.writesBpForMonster) {
        EXPECT_EQ(s.getStatValue(row.stat, false) != 0.0f, isChar) << row.name << (isChar ? " character" : " monster");
      }
      // The condition groups as (isChar || row.writesBpForMonster) ? 1u : 0u. A character gets a
      // value in each row, a monster only from the two formulas that do not look at their owner.
      EXPECT_EQ(s.written.count(row.stat), isChar || row.writesBpForMonster ? 1u : 0u)
          << row.name << (isChar ? " character" : " monster");
    }
  }
  // A formula with the flag set writes no battle-power value for a monster.
  ProbeStats s(monster);
  // Table, main ability and modifiers are all 0 in this probe, so the 1 expected below can only be
  // the lower bound of ATK.
  s.calcStat_ATK(true);
  EXPECT_TRUE(s.written.empty());
  EXPECT_EQ(s.getStatValue(S::ATK, false), 1.0f);  // held at 1
}

// Uses the character's real store instead of a probe: one call has to add the modifier and bring
// the stat up to date. A rate counts twice in the total, as a percentage and as a small flat part,
// so 30 gives 0.3 + 0.0003 = 0.3003.
TEST_F(ArenaTest, ElementModifiersDuringTheBattle) {
  struct Row {
    const char* name;
    int32_t abilityType;
    float value;
    int32_t stat;
    float expected;
  } rows[] = {
      // 0.2 + (20 / 1000) x 0.01
      {"ice rate", 38, 20.0f, S::ICE_ATK_RATE, 0.2002f},
      {"fire rate", 34, 10.0f, S::FIRE_ATK_RATE, 0.1001f},
      {"light rate", 42, 30.0f, S::LIGHT_ATK_RATE, 0.3003f},
      {"psy rate", 46, 50.0f, S::PSY_ATK_RATE, 0.5005f},
      // a flat modifier has no term in the total
      {"light flat", 41, 500.0f, S::LIGHT_ATK_RATE, 0.0f},
      // below zero is held at 0
      {"psy rate decrease", 48, 40.0f, S::PSY_ATK_RATE, 0.0f},
  };
  // All four are read after each modifier, so one that lands on a wrong element shows as a
  // non-zero value there.
  const int32_t elements[] = {S::FIRE_ATK_RATE, S::ICE_ATK_RATE, S::LIGHT_ATK_RATE, S::PSY_ATK_RATE};
  for (const Row& row : rows) {
    // A new battle for each row, since modifiers add up in the store and would carry over into the
    // next row.
    Sim b = MakeBattle();
    b.home->calcRefValuesAndStats(0, row.abilityType, row.value, false);
    for (int32_t e : elements)
      EXPECT_NEAR(b.home->getStatValue(e), e == row.stat ? row.expected : 0.0f, kTol) << row.name << " stat " << e;
    auto& cs = static_cast<AiStats_Character&>(b.home->Stats());
    // A modifier that arrives this way moves the total only, and the battle-power value stays at
    // 0.
    EXPECT_EQ(cs.getBattlePowerStatValue(row.stat), 0.0f) << row.name;
  }
}

TEST_F(ArenaTest, FullRecalculationAndBattlePower) {
  // Fighter: table ATK 400, one skill (its normal attack, level 1: 50); the
  // battle power table has one ATK row (x 2 - 10).
  auto withEquip = [](std::vector<sNetDeckEquipDetailInfoT> deck) {
    // Fighter() supplies the Equip object, and the deck is moved into it. The copy returned here
    // is then what the team is built from.
    auto h = Fighter();
    *h.second.Equip = std::move(deck);
    return h;
  };
  sNetDeckEquipDetailInfoT weapon;
  // Both option lists count: 30 + 12 on top of the table's 400 gives 442, and the battle power is
  // 442 x 2 - 10 + 50 = 924. HIT_IN raises HIT, which has no row in the battle power table, so the
  // 9 does not show in the power.
  weapon.ItemIdx = 9101;
  weapon.MinorAbility = {{A::ATK_IN, 30}};
  weapon.EnchantAbility = {{A::ATK_IN, 12}, {A::HIT_IN, 9}};
  struct Row {
    const char* name;
    std::vector<sNetDeckEquipDetailInfoT> deck;
    float atk;       // equipment + passive + table
    float bpAtk;     // equipment + table
    int32_t power;
  } rows[] = {
      // The fixture passive has no artifact condition, so the refresh skips it.
      {"no equipment", {}, 400.0f, 400.0f, (400 * 2 - 10) + 50},
      {"options count as equipment modifiers", {weapon}, 442.0f, 442.0f, (442 * 2 - 10) + 50},
  };
  for (const Row& row : rows) {
    Sim b = MakeBattle(withEquip(row.deck));
    auto& s = static_cast<AiStats_Character&>(b.home->Stats());
    // The refresh functions add to the modifiers already there (see ModifierRefreshAddsOnTop). The
    // expected 442, and not 484, requires that the equipment's 42 is counted exactly once after
    // this call.
    s.CalcStats_All();
    EXPECT_EQ(s.getStatValue(S::ATK, false), row.atk) << row.name;
    EXPECT_EQ(s.getBattlePowerStatValue(S::ATK), row.bpAtk) << row.name;
    EXPECT_EQ(b.home->_battlePower, row.power) << row.name;
  }
}

TEST_F(ArenaTest, StancePassiveRefresh) {
  using Cond = VORN::tbl::cSkillAbilityValueTable_Record::stAbilityOperationConditionInfo;
  using CT = VORN::eNetAbilityOperationConditionType;
  const CT ITEM = static_cast<CT>(12);
  struct Row {
    const char* name;
    int32_t buffType;
    // Only a list of exactly two entries is read as an artifact condition, the first holding the
    // artifact and the second the character. Lists of none, one or three entries are not checked,
    // so such a passive counts.
    std::vector<Cond> conds;
    bool counts;
  } rows[] = {
      {"a plain buff without conditions", BuffType::BUFF, {}, true},
      {"one condition is no artifact condition", BuffType::BUFF, {{CT::NONE, 5}}, true},
      {"two empty conditions", BuffType::BUFF, {{CT::NONE, 0}, {CT::NONE, 0}}, false},
      // The artifact item index is 0 for every actor; the second value is the character index (1001).
      {"artifact condition met", BuffType::BUFF, {{ITEM, 0}, {CT::NONE, 1001}}, true},
      {"another artifact", BuffType::BUFF, {{ITEM, 77}, {CT::NONE, 1001}}, false},
      {"another character", BuffType::BUFF, {{ITEM, 0}, {CT::NONE, 1002}}, false},
      {"three conditions are not checked", BuffType::BUFF, {{CT::NONE, 0}, {CT::NONE, 0}, {CT::NONE, 0}}, true},
      {"no buff type", BuffType::NONE, {}, false},
      {"crowd control", BuffType::MEZ, {}, false},
      {"crowd-control clear", BuffType::MEZ_CLEAR, {}, false},
      {"direct damage", BuffType::DD, {}, false},
  };
  for (const Row& row : rows) {
    Sim b = MakeBattle();
    auto ability = std::make_shared<VORN::tbl::cSkillAbilityTable_Record>();
    ability->ABILITY_BUFF_TYPE = static_cast<VORN::eNetBuffType>(row.buffType);
    ability->ABILITY_TYPE = static_cast<VORN::eNetAbilityType>(A::ATK_IN);
    VORN::tbl::cSkillAbilityValueTable_Record value;
    value.From(ability);
    value.ABILITY_TYPE_VALUE_01 = 50;
    value.abilityOperationInfo.abilityOperationConditionList = row.conds;
    auto& s = static_cast<AiStats_Character&>(b.home->Stats());
    // Replaces the records the fixture gave the passive, so the one built here is the only source
    // of a modifier. The list holds a plain pointer to a local, so the refresh must run while
    // value is in scope.
    s.GetPassiveSkill()->SkillAbilityValueRecords = {&value};
    s.renewStatsReference_stance();
    // The 50 is ABILITY_TYPE_VALUE_01 added to the flat ATK increase. A stance passive goes to the
    // base modifiers only, so the battle-power side is 0 even in the rows that count.
    EXPECT_EQ(s.getStatBaseRef(S::ATK).inc, row.counts ? 50.0f : 0.0f) << row.name;
    EXPECT_EQ(s.getBattlePowerRefList()[S::ATK].inc, 0.0f) << row.name;
  }
}

// Each refresh function adds its source to the modifiers without clearing them first. Calling one
// twice therefore counts its source twice, and a caller that wants fresh values has to reset the
// modifiers itself.
TEST_F(ArenaTest, ModifierRefreshAddsOnTop) {
  sNetDeckEquipDetailInfoT weapon;
  weapon.ItemIdx = 9101;
  weapon.MinorAbility = {{A::ATK_IN, 30}, {A::HIT_IN, 2}};
  auto h = Fighter();
  *h.second.Equip = {weapon};
  Sim b = MakeBattle(h);
  auto& s = static_cast<AiStats_Character&>(b.home->Stats());
  auto ability = std::make_shared<VORN::tbl::cSkillAbilityTable_Record>();
  ability->ABILITY_BUFF_TYPE = static_cast<VORN::eNetBuffType>(BuffType::BUFF);
  ability->ABILITY_TYPE = static_cast<VORN::eNetAbilityType>(A::ATK_IN);
  VORN::tbl::cSkillAbilityValueTable_Record passive;
  passive.From(ability);
  passive.ABILITY_TYPE_VALUE_01 = 50;
  s.GetPassiveSkill()->SkillAbilityValueRecords = {&passive};
  // A live buff of ATK_IN_RATE 20: its start already added 20.
  int32_t group = 0;
  float rate = 20.0f;
  ASSERT_NE(b.home->BuffManager->onApplyBuff(0, b.home, b.home->Position, SkillBasic(3103), FindAbilityValue(4121),
                                             FindSkillLevel(3103, 1), rate, group, 0),
            nullptr);
  // The starting point of the table below: the first row expects a rate of 20 although the stance
  // refresh adds none, because the buff put it there when it was applied.
  ASSERT_EQ(s.getStatBaseRef(S::ATK).in_rate, 20.0f);
  struct Row {
    const char* name;
    void (AiStats_Character::*op)();
    // Running sums, not what one step adds. The rows share one store, so they can't be reordered
    // or taken out without new numbers. The last row adds 50, 20, 30 and 2 to the 50, 40, 30 and 2
    // of the row before.
    float baseAtk, baseAtkRate, bpAtk, bpHit;
  } rows[] = {
      {"stance passive into the base modifiers", &AiStats_Character::renewStatsReference_stance, 50, 20, 0, 0},
      {"equipment into the battle-power modifiers", &AiStats_Character::renewStatsReference_item, 50, 20, 30, 2},
      {"active buffs into the base modifiers", &AiStats_Character::renewStatsReference_buff, 50, 40, 30, 2},
      {"contents add nothing", &AiStats_Character::renewStatsReference_contents, 50, 40, 30, 2},
      {"pets add nothing", &AiStats_Character::renewStatsReference_pet, 50, 40, 30, 2},
      {"the whole refresh again adds all three", &AiStats_Character::renewStatsReferenceValues, 100, 60, 60, 4},
  };
  // Read before the loop, so that the check after it can tell whether a refresh changed the stat
  // along with the modifiers.
  const float atk = s.getStatValue(S::ATK, false);
  for (const Row& row : rows) {
    (s.*row.op)();
    EXPECT_EQ(s.getStatBaseRef(S::ATK).inc, row.baseAtk) << row.name;
    EXPECT_EQ(s.getStatBaseRef(S::ATK).in_rate, row.baseAtkRate) << row.name;
    EXPECT_EQ(s.getBattlePowerRefList()[S::ATK].inc, row.bpAtk) << row.name;
    EXPECT_EQ(s.getBattlePowerRefList()[S::HIT].inc, row.bpHit) << row.name;
  }
  // The stat values themselves are untouched until a formula runs.
  EXPECT_EQ(s.getStatValue(S::ATK, false), atk);
  // The equipment refresh ran twice, once alone and once in the whole refresh, yet each option is
  // listed once: unlike the modifiers, this list does not grow with each call.
  EXPECT_EQ(s._abilityList, (std::vector<std::pair<int32_t, int32_t>>{{A::ATK_IN, 30}, {A::HIT_IN, 2}}));
}

TEST_F(ArenaTest, BattlePowerCountsTableRowsAndSkills) {
  struct Row {
    const char* name;
    // Put into the store directly, with no formula in between, so the sum is tested apart from the
    // stat calculations.
    std::vector<std::pair<int32_t, float>> values;  // battle-power stat values
    // ATK 100 gives 100 x 2 - 10 = 190. ATK 4.2 gives 8.4 - 10 = -1.6, which is cut to -1 where a
    // floor would give -2, so the sum is 49. If the row were applied to a zero ATK, the result
    // would be 40 and not 50.
    int32_t expected;
  } rows[] = {
      {"only the skill when no counted stat has a value", {}, 50},
      // a zero value adds nothing: the sub is not applied
      {"zero ATK skips its row", {{S::ATK, 0.0f}}, 50},
      {"ATK 100", {{S::ATK, 100.0f}}, 190 + 50},
      {"truncation toward zero", {{S::ATK, 4.2f}}, -1 + 50},
      {"stats without a table row count nothing", {{S::DEF, 1000.0f}, {S::MHP, 5000.0f}}, 50},
  };
  for (const Row& row : rows) {
    // A fresh battle holds no battle-power value for ATK yet, which is why the row without values
    // ends up with the skill's 50 alone.
    Sim b = MakeBattle();
    auto& s = static_cast<AiStats_Character&>(b.home->Stats());
    for (auto [stat, v] : row.values) s.SetBattlePowerStatList(stat, v);
    s.calcBattlePower();
    EXPECT_EQ(b.home->_battlePower, row.expected) << row.name;
  }
}

TEST_F(ArenaTest, CharacterStoreLookups) {
  Sim b = MakeBattle();
  auto& s = static_cast<AiStats_Character&>(b.home->Stats());
  // Compares pointers, not contents: the store must hand out the very records its actor holds, not
  // equal copies.
  EXPECT_EQ(s.getStanceTableProto(), b.home->StanceBasicRecord_);
  EXPECT_EQ(s.getCurrCharLevelTableProto(), b.home->CharacterLevelRecord_);
  EXPECT_EQ(s.getEquipItems(), b.home->getEquipItems());
  // Ends the test on null, because the next line goes through this pointer.
  ASSERT_NE(s.GetPassiveSkill(), nullptr);
  EXPECT_EQ(s.getCurrStancePassiveSkillLevelTableProto(), s.GetPassiveSkill()->SkillLevelRecord_);
  EXPECT_EQ(s.getPetBattlePower(12345), 0);
  // Two getters whose names differ only in the first letter: one returns a pointer to the first
  // element, the other the list itself. Both must refer to the same storage, so that a change made
  // through one is seen through the other.
  EXPECT_EQ(s.GetBattlePowerRefList(), s.getBattlePowerRefList().data());
}

}  // namespace arena_test
