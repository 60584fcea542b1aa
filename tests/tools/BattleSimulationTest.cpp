// The battle simulator's offline fight, from scenario text through the frame
// clock: respawn under the same id, leash, chase, attack cycle, damage over
// time and what a despawn must take with it; and the scenario reader's
// refusals.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "state/LocalSkillCaster.h"
#include "tools/battle_sim/BattleScenario.h"
#include "tools/battle_sim/BattleSimulation.h"

namespace {

using VORN::LocalSkillCaster;
using VORN::Tool::BattleMonsterKind;
using VORN::Tool::BattleScenario;
using VORN::Tool::BattleSimulation;
using VORN::Tool::ParseBattleScenario;

// Monster 10004 of the tool fixture: range 3, attack speed 1.
BattleMonsterKind Kind(float walk = 2.0f, float run = 5.0f) { return {10004, 3, 50, walk, run, 1.0f, 3.0f, 3000400100}; }

// A refused text fails the test with the reader's message but still returns an empty scenario, so
// the caller goes on instead of throwing on the wrong variant alternative.
BattleScenario Parse(const std::string& text) {
  auto parsed = ParseBattleScenario(text);
  if (auto* e = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *e;
  return std::get_if<BattleScenario>(&parsed) ? std::get<BattleScenario>(parsed) : BattleScenario{};
}

// A scenario around one spawn point at the origin; `rest` adds members.
std::string One(const std::string& rest, double seconds = 10) {
  // The comma is added only when there are further members, because JSON allows none before the
  // closing brace. The seconds are written with six decimals, so 10 becomes 10.000000.
  return R"({"monster": 10004, "seconds": )" + std::to_string(seconds) +
         R"(, "spawnPoints": [{"name": "Spawn_01", "at": [0, 0, 0]}])" + (rest.empty() ? "" : ", " + rest) + "}";
}

// The simulation's output lines in the order they came. The tests search them by substring, so a
// search text has to be specific enough not to match other kinds of line.
struct Trace {
  std::vector<std::string> lines;
  // Lines holding `what`, their seconds.
  std::vector<double> Times(const std::string& what) const {
    std::vector<double> t;
    for (const std::string& l : lines)
      if (l.find(what) != std::string::npos) t.push_back(std::stod(l.substr(2)));
    // The time follows a two-character prefix, and std::stod stops at the first character that is
    // not part of the number.
    return t;
  }
  bool Has(const std::string& what) const { return !Times(what).empty(); }
};

// The trace is declared before the simulation because members are built in that order and lines
// already arrive before Run is called. The callback keeps this object's address, so a Fight must
// not be copied or moved: the copy's simulation would still write into the old trace.
struct Fight {
  Trace trace;
  BattleSimulation sim;
  Fight(const std::string& text, BattleMonsterKind kind = Kind(), int32_t seed = 7)
      : sim(Parse(text), kind, seed, 1.0f / 60.0f, [this](const std::string& l) { trace.lines.push_back(l); }) {}
};

void ExpectTimes(const std::vector<double>& got, const std::vector<double>& want) {
  // A size mismatch leaves this helper at once, which keeps the loop inside both lists. It does
  // not end the calling test.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.0005) << "entry " << i;
}

TEST(BattleSimulation, KilledMonsterReturnsAfterASecondUnderTheSameIdAndRemovedOneStaysAway) {
  Fight r(One(R"("ai": false, "events": [{"at": 1, "kill": 0}, {"at": 4, "remove": 0}])"));
  const int32_t id = r.sim.PawnIdAt(0);
  // The monster already stands before the first step. Its id starts from 1000, well apart from the
  // hero's pawn id 1.
  ASSERT_GE(id, 1000);
  r.sim.Run();
  const std::string pawn = "pawn=" + std::to_string(id);
  ExpectTimes(r.trace.Times("disappear " + pawn), {1.0, 4.0});
  // The leading space matters: "disappear" contains "appear", so without it the two disappearances
  // would be counted too. The kill at 1 s brings the monster back at 2 s, while the removal at 4 s
  // has no return.
  ExpectTimes(r.trace.Times(" appear " + pawn), {0.0, 2.0});
  EXPECT_EQ(r.sim.PawnIdAt(0), 0);
  EXPECT_EQ(r.sim.PendingCalls(), 0u);
}

TEST(BattleSimulation, HitMonsterChasesToOneUnitInsideItsRangeThenCastsEveryOnePlusAspdPlusOneSeconds) {
  Fight r(One(R"("hero": [10, 0, 0], "events": [{"at": 0, "hit": 0}])", 12));
  const int32_t id = r.sim.PawnIdAt(0);
  r.sim.Run();
  const auto casts = r.trace.Times("cast pawn=" + std::to_string(id));
  ASSERT_GE(casts.size(), 3u);
  // The cycle is one second until the cast lands, then the attack speed of 1 and one more second,
  // so casts are 3 s apart.
  for (size_t i = 1; i < casts.size(); ++i) EXPECT_NEAR(casts[i] - casts[i - 1], 1.0 + (1.0 + 1.0), 0.0005);
  // Each cast lands a second later, one point of damage.
  const auto hits = r.trace.Times("victim pawn=1 attacker=" + std::to_string(id));
  ASSERT_GE(hits.size(), 2u);
  EXPECT_NEAR(hits[0], casts[0] + 1.0, 0.0005);
  // The hero starts with 1000 HP and loses one for each hit line. A cast near the end may not have
  // landed yet, so hits are counted here and not casts.
  EXPECT_EQ(r.sim.HpOf(1), 1000 - static_cast<int32_t>(hits.size()));
  const engine::Vector3 at = r.sim.PositionOf(id);
  // With a range of 3 the chase stops 2 units from the hero.
  EXPECT_NEAR((engine::Vector3(10, 0, 0) - at).magnitude(), 3.0f - 1.0f, 1e-3f);
}

TEST(BattleSimulation, MonsterFartherThanTwentyFromHomeAtABattleStepRunsHomeAndGoesIdle) {
  // The chase itself is not cut short: the monster stands 22 from home when
  // its first cycle ends, and only then runs back.
  Fight r(One(R"("hero": [24, 0, 0], "events": [{"at": 0, "hit": 0}])", 20));
  const int32_t id = r.sim.PawnIdAt(0);
  r.sim.Run();
  const auto casts = r.trace.Times("cast pawn=" + std::to_string(id));
  const auto leash = r.trace.Times("leash pawn=" + std::to_string(id));
  // The hero at 24 puts the stopping point at 24 - 2 = 22, beyond the limit of 20. The monster
  // still casts once on arrival, and the distance is checked when that cycle ends 3 s later.
  ASSERT_EQ(casts.size(), 1u);
  ASSERT_EQ(leash.size(), 1u);
  EXPECT_NEAR(leash[0], casts[0] + 1.0 + 2.0, 0.0005);
  // The way home is taken at the run speed of 5, not the walk speed of 2.
  EXPECT_TRUE(r.trace.Has("move pawn=" + std::to_string(id) + " to=(0.000,0.000,0.000) speed=5.000"));
  // Home again after 22 / 5 s, then wandering within 10 of it.
  EXPECT_LE(r.sim.PositionOf(id).magnitude(), 10.0f + 1e-3f);
}

TEST(BattleSimulation, FiveTickDebuffFiresAtOnceThenEveryFifthOfASecondAndEndsWithItsTime) {
  Fight r(One(R"("ai": false, "events": [{"at": 1, "debuff": 0, "value": 2.5, "ticks": 5, "ms": 1000}])"));
  const int32_t id = r.sim.PawnIdAt(0);
  r.sim.Run();
  // 1000 ms over 5 ticks is one every 200 ms. The first falls at the start, so the last comes at
  // 1.8 s and the removal at 2.0 s has no tick of its own.
  ExpectTimes(r.trace.Times("buff-tick pawn=" + std::to_string(id)), {1.0, 1.2, 1.4, 1.6, 1.8});
  ExpectTimes(r.trace.Times("buff-remove pawn=" + std::to_string(id)), {2.0});
  // 2.5 rounds to the even 2: five ticks take 10.
  EXPECT_EQ(r.sim.HpOf(id), 50 - 10);
  // The first tick alone: 50 - 2 = 48, credited to the hero as pawn 1.
  EXPECT_TRUE(r.trace.Has("victim pawn=" + std::to_string(id) + " attacker=1 hp=48/50 damage=2 flags=0"));
}

TEST(BattleSimulation, DebuffOfAKilledMonsterNeverTouchesItsRespawnUnderTheSameId) {
  Fight r(One(R"("ai": false, "events": [{"at": 1, "debuff": 0, "value": 1, "ticks": 5, "ms": 1000},
                                         {"at": 1.3, "kill": 0}])"));
  const int32_t id = r.sim.PawnIdAt(0);
  while (r.sim.Now() < 1.31) r.sim.Step();
  // Only the respawn waits: the ticks and the expiry went with the pawn data.
  EXPECT_EQ(r.sim.PendingCalls(), 1u);
  r.sim.Run();
  EXPECT_EQ(r.sim.PawnIdAt(0), id);
  // The respawn comes at 2.3 s with full HP. Had the old schedule survived the kill, it could have
  // found this monster by the reused id.
  EXPECT_EQ(r.sim.HpOf(id), 50);
  // The kill at 1.3 s falls between the ticks at 1.2 s and 1.4 s, so two ticks are heard and the
  // expiry due at 2.0 s is not.
  ExpectTimes(r.trace.Times("buff-tick"), {1.0, 1.2});
  EXPECT_FALSE(r.trace.Has("buff-remove"));
}

TEST(BattleSimulation, LocalBuffIdsCountUpAndWrapToOne) {
  // The counter is shared by the whole process. Started one below the largest value, it gives the
  // three debuffs INT32_MAX - 1, INT32_MAX and then 1, passing over zero and the negative numbers.
  LocalSkillCaster::SetNextBuffIdForTests(INT32_MAX - 1);
  Fight r(One(R"("ai": false, "events": [{"at": 0, "debuff": 0, "value": 0, "ticks": 1, "ms": 100},
                                         {"at": 0, "debuff": 0, "value": 0, "ticks": 1, "ms": 100},
                                         {"at": 0, "debuff": 0, "value": 0, "ticks": 1, "ms": 100}])"));
  r.sim.Run();
  EXPECT_TRUE(r.trace.Has("buff=" + std::to_string(INT32_MAX - 1) + " "));
  EXPECT_TRUE(r.trace.Has("buff=" + std::to_string(INT32_MAX) + " "));
  // The closing space keeps ids that merely begin with 1 from matching.
  EXPECT_TRUE(r.trace.Has(" buff=1 "));
  // Puts the shared counter back so later tests do not start near the wrap.
  LocalSkillCaster::SetNextBuffIdForTests(1);
}

TEST(BattleSimulation, CountFillsTheFirstSpawnPointsByNameAndLoweringItRemovesTheRest) {
  // The points are given out of order on purpose. PawnIdAt counts them after sorting by name, so
  // indexes 0 to 2 are P1, P2 and P3 at x = 0, 10 and 20.
  Fight r(R"({"monster": 10004, "seconds": 5, "count": 3, "ai": false,
            "spawnPoints": [{"name": "P5", "at": [40, 0, 0]}, {"name": "P2", "at": [10, 0, 0]},
                            {"name": "P4", "at": [30, 0, 0]}, {"name": "P1", "at": [0, 0, 0]},
                            {"name": "P3", "at": [20, 0, 0]}],
            "events": [{"at": 1, "count": 1}]})");
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(r.sim.PawnIdAt(i) != 0, i < 3) << "spawn point " << i;
  EXPECT_TRUE(r.trace.Has("at=(20.000,0.000,0.000) spawn=P3"));
  const int32_t first = r.sim.PawnIdAt(0);
  r.sim.Run();
  // Lowering the count leaves the first monster alone instead of making it again, so its id stays.
  // The two that disappear are those of P2 and P3.
  EXPECT_EQ(r.sim.PawnIdAt(0), first);
  EXPECT_EQ(r.sim.PawnIdAt(1), 0);
  EXPECT_EQ(r.sim.PawnIdAt(2), 0);
  EXPECT_EQ(r.trace.Times("disappear").size(), 2u);
}

TEST(BattleSimulation, NineFightingMonstersLeaveNoRoutineOrTimerBehindOnceRemoved) {
  std::string points, events;
  for (int i = 1; i <= 9; ++i) {
    points += std::string(i > 1 ? ", " : "") + R"({"name": "S0)" + std::to_string(i) + R"(", "at": [)" +
              std::to_string(i * 3) + ", 0, 0]}";
    // Every event ends with a comma because the kill and the count change are appended after the
    // loop. The debuffs start at 2 s and last 60 s, so they would run to 62 s, past the end of the
    // fight: only the monsters' removal can clear their timers.
    events += R"({"at": 1, "hit": )" + std::to_string(i - 1) + R"(}, {"at": 2, "debuff": )" + std::to_string(i - 1) +
              R"(, "value": 1, "ticks": 50, "ms": 60000}, )";
  }
  // The monster killed at 30 s is due back a second later, so the count of 0 at 50 s has to take a
  // respawned monster away along with the others.
  Fight r(R"({"monster": 10004, "seconds": 60, "count": 9, "spawnPoints": [)" + points + R"(], "events": [)" + events +
        R"({"at": 30, "kill": 4}, {"at": 50, "count": 0}]})");
  r.sim.Run();
  EXPECT_EQ(r.sim.LivePawns(), 1u);  // the hero
  EXPECT_EQ(r.sim.PendingCalls(), 0u);
  // 60 s at 60 frames a second are 3600 steps, and the counter ends one higher.
  EXPECT_EQ(r.sim.Frame(), 3601);
  EXPECT_GE(r.trace.Times("cast pawn=").size(), 9u);
}

TEST(BattleSimulation, ASpeedThatDoesNotMoveWaitsASecondAndTheMonsterStays) {
  // Walk and run speed are both zero, so a travel time worked out as distance over speed would
  // have no finite value. The move lines one second apart show the fixed wait used instead.
  Fight r(One(R"("hero": [10, 0, 0], "events": [{"at": 0, "hit": 0}])", 5), Kind(0.0f, 0.0f));
  const int32_t id = r.sim.PawnIdAt(0);
  r.sim.Run();
  const auto moves = r.trace.Times("move pawn=" + std::to_string(id));
  ASSERT_GE(moves.size(), 4u);
  for (size_t i = 1; i < moves.size(); ++i) EXPECT_NEAR(moves[i] - moves[i - 1], 1.0, 0.0005);
  // The comparison is exact because the monster starts at the origin and must not drift at all.
  EXPECT_EQ(r.sim.PositionOf(id).magnitude(), 0.0f);
}

TEST(BattleSimulation, SameSeedSameTraceAndAnotherSeedAnother) {
  // The hit comes only at 7 s, so the monster first spends a while idle, and the runs are compared
  // over both idling and fighting.
  const std::string text = One(R"("hero": [6, 0, 0], "events": [{"at": 7, "hit": 0}])", 30);
  Fight a(text, Kind(), 3), b(text, Kind(), 3), c(text, Kind(), 4);
  a.sim.Run();
  b.sim.Run();
  c.sim.Run();
  // Equal seeds must agree line by line and not just in the hash, so a difference shows where the
  // runs part.
  EXPECT_EQ(a.trace.lines, b.trace.lines);
  EXPECT_EQ(a.sim.Hash(), b.sim.Hash());
  EXPECT_NE(a.sim.Hash(), c.sim.Hash());
}

TEST(BattleScenario, SortsSpawnPointsByNameAndEventsByTimeKeepingTheirOrderOtherwise) {
  const BattleScenario s = Parse(R"({"monster": 1, "seconds": 9,
      "spawnPoints": [{"name": "b", "at": [1, 0, 0]}, {"name": "B", "at": [2, 0, 0]}, {"name": "a", "at": [3, 0, 0]}],
      "events": [{"at": 2, "hit": 0}, {"at": 1, "kill": 1}, {"at": 2, "remove": 2}]})");
  ASSERT_EQ(s.spawnPoints.size(), 3u);
  EXPECT_EQ(s.spawnPoints[0].name, "B");  // ordinal: capitals first
  EXPECT_EQ(s.spawnPoints[1].name, "a");
  ASSERT_EQ(s.events.size(), 3u);
  // The kill at 1 s moves to the front, while the hit and the remove, both at 2 s, keep the order
  // of the text.
  EXPECT_EQ(s.events[0].action, VORN::Tool::eBattleAction::Kill);
  EXPECT_EQ(s.events[1].action, VORN::Tool::eBattleAction::Hit);
  EXPECT_EQ(s.events[2].action, VORN::Tool::eBattleAction::Remove);
  // Neither member is in the text, so these are the defaults: one monster, with its AI on.
  EXPECT_EQ(s.count, 1);
  EXPECT_TRUE(s.ai);
}

TEST(BattleScenario, RefusesMalformedFilesNamingTheFault) {
  // A valid list with one spawn point, shared by the cases whose fault lies elsewhere. Having one
  // point is what makes the ranges below 0..1 for the count and 0..0 for an event's target.
  const std::string p = R"("spawnPoints": [{"name": "S", "at": [0, 0, 0]}])";
  struct Case {
    std::string text;
    std::string says;
  };
  // Each case pairs a text with a fragment of the expected message, which often carries the path
  // of the faulty member, such as spawnPoints[0].at[1]. The huge monster number is an integer and
  // so is refused for its range, unlike 1.5. The event at 2 s is refused because the fight lasts 1
  // s. The hundred brackets are balanced, so the depth limit has to refuse them.
  const Case cases[] = {
      {"", "scenario: is not JSON"},
      {"[1]", "scenario: is not an object"},
      {"{" + p + R"(, "seconds": 1})", "\"monster\" is missing"},
      {R"({"monster": 1, "seconds": 4000, )" + p + "}", "seconds: is outside"},
      {R"({"monster": 18446744073709551615, "seconds": 1, )" + p + "}", "monster: is outside"},
      {R"({"monster": 1.5, "seconds": 1, )" + p + "}", "monster: is not an integer"},
      {R"({"monster": 1, "seconds": 1, "spawnPoints": []})", "spawnPoints: is not a list of spawn points"},
      {R"({"monster": 1, "seconds": 1, "spawnPoints": [{"name": "S", "at": [0, 0]}]})", "spawnPoints[0].at: is not a position"},
      {R"({"monster": 1, "seconds": 1, "spawnPoints": [{"name": "S", "at": [0, 1e30, 0]}]})", "spawnPoints[0].at[1]: is outside"},
      {R"({"monster": 1, "seconds": 1, "spawnPoints": [{"name": "S", "at": [0,0,0]}, {"name": "S", "at": [1,0,0]}]})",
       "names \"S\" twice"},
      {R"({"monster": 1, "seconds": 1, "count": 2, )" + p + "}", "count: is outside 0..1"},
      {R"({"monster": 1, "seconds": 1, "colour": 2, )" + p + "}", "unknown member \"colour\""},
      {R"({"monster": 1, "seconds": 1, )" + p + R"(, "events": [{"at": 0}]})", "events[0]: names no action"},
      {R"({"monster": 1, "seconds": 1, )" + p + R"(, "events": [{"at": 0, "hit": 0, "kill": 0}]})", "has both \"hit\" and \"kill\""},
      {R"({"monster": 1, "seconds": 1, )" + p + R"(, "events": [{"at": 2, "hit": 0}]})", "events[0].at: is outside"},
      {R"({"monster": 1, "seconds": 1, )" + p + R"(, "events": [{"at": 0, "hit": 1}]})", "events[0].hit: is outside 0..0"},
      {R"({"monster": 1, "seconds": 1, )" + p + R"(, "events": [{"at": 0, "hit": 0, "ticks": 3}]})", "belongs to a debuff"},
      {R"({"monster": 1, "seconds": 1, )" + p + R"(, "events": [{"at": 0, "debuff": 0, "value": 1, "ticks": 5}]})",
       "\"ms\" is missing"},
      {R"({"monster": 1, "seconds": 1, )" + p + R"(, "events": [{"at": 0, "ai": 1}]})", "events[0].ai: is not true or false"},
      {R"({"monster": 1, "seconds": 1, )" + p + R"(, "events": [{"at": 0, "key": 10}]})", "events[0].key: is outside 1..9"},
      {R"({"monster": 1, "seconds": 1, )" + p + R"(, "events": [{"at": 0, "fixTarget": false}]})", "fixTarget: is not true"},
      {std::string(100, '[') + std::string(100, ']'), "nests deeper than"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseBattleScenario(c.text);
    const auto* error = std::get_if<std::string>(&parsed);
    // Stops here if the text was accepted, since the next line reads through the pointer.
    ASSERT_NE(error, nullptr) << c.text;
    EXPECT_NE(error->find(c.says), std::string::npos) << c.text << " -> " << *error;
  }
}

}  // namespace
