/*
 * Builds small battles for the tests and puts process-wide state back to a known start before each
 * one. Basic and Ext make the two halves of a character, Team gathers such pairs into a
 * ParamFamily, and RunBattle sets two families against each other with a recorder listening. The
 * returned Ran owns the generator, recorder and arena. With calculate false the arena is built but
 * not played, leaving the test to step it or call its actors.
 */
#pragma once
// Shared set-up of the simulator tests: the fixture tables (loaded once),
// a fixed wall clock, and small builders for battles and actors.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena_sim/AiArena.h"
#include "arena_sim/AiCharacter.h"
#include "arena_sim/AiMonster.h"
#include "arena_sim/ArenaClock.h"
#include "arena_sim/ArenaFixture.h"
#include "arena_sim/EventStream.h"
#include "runtime/Random.h"
#include "tests/support/Fixtures.h"

namespace arena_test {

using namespace AiArenaLib;

// The flag is set only after a successful load, so after a failure the next test tries again. The
// function must return void for ASSERT_TRUE to compile.
inline void EnsureTables() {
  static bool loaded = false;
  if (loaded) return;
  const std::string err = LoadTablesFromJsonDir(vorn::test::FixturePath("arena/tables"));
  ASSERT_TRUE(err.empty()) << err;
  loaded = true;
}

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTables();
    // A fixed clock and fresh counters keep a result from depending on the time of day or on which
    // tests ran earlier.
    ArenaClock::Set([] { return int64_t{1700000000}; });
    AiLinkBuffGroupManager::ResetIdsForTests();
    PlayTick::ResetForTests();
  }
  void TearDown() override { ArenaClock::Reset(); }

  static BattleSetup Battle(const std::string& fixture) {
    return ParseBattleJson(vorn::test::ReadFixture("arena/battles/" + fixture));
  }
};

// A character input with a stat map; the stance's first skills at priority 0.
// How many draws `used` took since it was seeded with `seed` (-1 past 64).
inline int DrawsTaken(runtime::Random& used, int32_t seed) {
  // Takes two more draws from used, so a second call would count two higher. Comparing a pair
  // rather than one value makes a chance match unlikely; counts from 0 to 63 can be found.
  const int32_t a = used.Next(), b = used.Next();
  for (int k = 0; k < 64; ++k) {
    runtime::Random ref(seed);
    for (int i = 0; i < k; ++i) ref.Next();
    if (ref.Next() == a && ref.Next() == b) return k;
  }
  return -1;
}

inline sNetArenaCharacterExtInfoT Ext(int64_t stance, std::vector<sNetArenaDeckSkillInfoT> skills,
                                      std::vector<std::pair<int, float>> stats) {
  sNetArenaCharacterExtInfoT x;
  x.StanceIdx = stance;
  x.Skills = std::move(skills);
  // Stats not listed stay 0. The indexes are not checked, so each must be below COUNT; a repeated
  // one keeps its last value.
  x.Stats.assign(eNetStatType::COUNT, 0.0f);
  for (auto [i, v] : stats) x.Stats[i] = v;
  return x;
}

inline ParamFamily Team(eTeamSideType side, std::vector<std::pair<sNetArenaCharacterBasicInfoT, sNetArenaCharacterExtInfoT>> c,
                        float healPer = 0.7f, int64_t formation = 100, int64_t familySkill = 0) {
  // The two lists stay parallel: the same index in both is the same character.
  std::vector<sNetArenaCharacterBasicInfoT> b;
  std::vector<sNetArenaCharacterExtInfoT> x;
  for (auto& [bi, xi] : c) {
    b.push_back(bi);
    x.push_back(xi);
  }
  const Vec3 fwd = side == eTeamSideType::Home ? Vec3{-1, 0, 0} : Vec3{1, 0, 0};
  return ParamFamily(side, 0, b, x, formation, 1, fwd, stConfig(healPer, 1.0f), familySkill, 1);
}

inline sNetArenaCharacterBasicInfoT Basic(int64_t idx, int16_t level = 20) {
  sNetArenaCharacterBasicInfoT b;
  b.Idx = idx;
  b.Level = level;
  return b;
}

// A fighter with plain stats and only its normal attack.
inline std::pair<sNetArenaCharacterBasicInfoT, sNetArenaCharacterExtInfoT> Fighter(float mhp = 5000, float atk = 400) {
  return {Basic(1001), Ext(2001, {}, {{eNetStatType::MHP, mhp}, {eNetStatType::MSP, 100}, {eNetStatType::MSPD, 3.0f},
                                      {eNetStatType::ATK, atk}, {eNetStatType::DEF, 200}, {eNetStatType::ASPD, 1.0f},
                                      {eNetStatType::CSPD, 1.0f}})};
}

// Runs a battle to its end with a recorder.
struct Ran {
  // Members are destroyed in reverse order, so the arena goes before the recorder its callback
  // points to.
  std::unique_ptr<runtime::Random> random;
  std::unique_ptr<EventRecorder> rec;
  std::unique_ptr<AiArena> arena;
};

inline Ran RunBattle(const ParamFamily& home, const ParamFamily& away, int32_t seed, int64_t total, bool calculate = true,
               int64_t msPerTick = 1000000) {
  Ran r;
  r.random = std::make_unique<runtime::Random>(seed);
  r.rec = std::make_unique<EventRecorder>(true);
  // The callback captures the recorder's heap address, which stays valid when r is moved out to
  // the caller; a reference to r might not.
  EventRecorder* rec = r.rec.get();
  r.arena = std::make_unique<AiArena>(*r.random, msPerTick, total, home, away,
                                      [rec](eAiEventState s, const IAE* e) { (*rec)(s, e); });
  if (calculate) r.arena->Calculate();
  return r;
}

// Counts lines, not occurrences, by case-sensitive substring: a line holding the word twice adds
// one.
inline size_t CountLines(const EventRecorder& rec, const std::string& word) {
  size_t n = 0;
  for (const auto& l : rec.Lines())
    if (l.find(word) != std::string::npos) ++n;
  return n;
}

}  // namespace arena_test
