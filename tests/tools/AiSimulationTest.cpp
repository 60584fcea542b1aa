// The AI simulator's tick driver, its team file and the families it builds:
// actor ids by position, stances, skill priorities and the fixed stat blocks.
#include <gtest/gtest.h>

#include <string>

#include "arena_sim/ArenaFixture.h"
#include "tools/ai_sim/AiSimulation.h"

namespace {

using namespace VORN::Tool;
using AiArenaLib::eTeamSideType;

TEST(AiTickDriver, RunsOneTickPerTenthOfASecondAndAtMostOneAFrame) {
  struct Row {
    float dt;
    int frames;
    int ticks;
    float accumulator;
  };
  // A slow frame keeps the rest: at 0.25 s the sum grows by 0.15 a frame.
  const Row rows[] = {{0.25f, 4, 4, 0.6f}, {0.05f, 4, 2, 0.0f}, {0.1f, 3, 3, 0.0f}, {0.03f, 9, 2, 0.07f}};
  // Each row starts with a fresh driver, so no remainder carries over. Nine frames of 0.03 s add
  // up to 0.27 s, which pays for two ticks and leaves 0.07 s.
  for (const Row& r : rows) {
    AiTickDriver d;
    int ticks = 0;
    for (int f = 0; f < r.frames; ++f) ticks += d.Advance(r.dt);
    EXPECT_EQ(ticks, r.ticks) << "dt " << r.dt;
    // Repeatedly adding and subtracting tenths in float is inexact, so the remainder is compared
    // with a tolerance.
    EXPECT_NEAR(d.Accumulator(), r.accumulator, 1e-5f) << "dt " << r.dt;
  }
}

TEST(AiSimulatorFamily, PlacesActorsByPositionWithTheirStanceSkillsAndFixedStats) {
  // The loader and the family builder return an error text, and an empty one means success.
  ASSERT_EQ(AiArenaLib::LoadTablesFromJsonDir(VORN_FIXTURES_DIR "/arena/tables"), "");
  AiArenaLib::ParamFamily home, away;
  ASSERT_EQ(MakeAiSimulatorFamily(eTeamSideType::Home, {1003, 1001, 1002}, home), "");
  ASSERT_EQ(MakeAiSimulatorFamily(eTeamSideType::Away, {1002}, away), "");
  ASSERT_EQ(home.Characters.size(), 3u);
  const int64_t order[] = {1003, 1001, 1002};
  for (size_t i = 0; i < 3; ++i) {
    // The id follows the place in the list, not the character: home gets 1000, 1100 and 1200 in
    // the order given, and away starts at 2000.
    EXPECT_EQ(home.Characters[i].ActorId, 1000 + 100 * static_cast<int32_t>(i));
    EXPECT_EQ(home.Characters[i].CharIdx, order[i]);
    EXPECT_EQ(home.Characters[i].Lv, 30);
    EXPECT_EQ(home.Characters[i].BattlePower, 10000u);
    EXPECT_EQ(home.Characters[i].Forward.x, 1.0f);
  }
  EXPECT_EQ(away.Characters.at(0).ActorId, 2000);
  EXPECT_EQ(away.Characters.at(0).Forward.x, -1.0f);
  EXPECT_EQ(home.Characters[0].StanceIdx, 2003);
  // Index 1 is character 1001, the second in the given order.
  const auto& stats = *home.Characters[1].Stats;
  ASSERT_EQ(stats.size(), 62u);
  EXPECT_EQ(stats[AiArenaLib::eNetStatType::ATK], 1000402.0f);
  EXPECT_EQ(stats[AiArenaLib::eNetStatType::IMMUN], 0.0f);
  // The first three skills get priorities 0, 1 and 2, and every later one shares 3.
  for (const auto& c : home.Characters)
    for (size_t k = 0; k < c.Skills.size(); ++k) EXPECT_EQ(c.Skills[k].SkillPriority, k < 3 ? k : 3u);
  // An unknown character is reported by its number in the returned text.
  EXPECT_NE(MakeAiSimulatorFamily(eTeamSideType::Home, {9999}, home).find("no character 9999"), std::string::npos);
}

TEST(AiTeamFile, RefusesMalformedTeamsNamingTheFault) {
  // Each text has one fault, and the message must name where it lies, down to the list position as
  // in away[0]. An index must be a positive number that fits int64_t, so 0, the largest unsigned
  // 64-bit number and the string "1" get the same refusal.
  const std::pair<const char*, const char*> cases[] = {
      {"", "teams: is not JSON"},
      {"[]", "teams: is not an object"},
      {R"({"away": [1]})", "\"home\" is missing"},
      {R"({"home": [], "away": [1]})", "home: is not a list of one to three"},
      {R"({"home": [1, 2, 3, 4], "away": [1]})", "home: is not a list of one to three"},
      {R"({"home": [1], "away": [0]})", "away[0]: is not a character index"},
      {R"({"home": [1], "away": [18446744073709551615]})", "away[0]: is not a character index"},
      {R"({"home": [1], "away": ["1"]})", "away[0]: is not a character index"},
      {R"({"home": [1], "away": [1], "pets": []})", "unknown member \"pets\""},
      {R"({"home": [[[[[1]]]]], "away": [1]})", "nests too deep"},
  };
  for (const auto& [text, says] : cases) {
    const auto parsed = ParseAiTeamFile(text);
    // The parser returns either the error text or the team file, so holding a string means the
    // input was refused.
    const auto* e = std::get_if<std::string>(&parsed);
    ASSERT_NE(e, nullptr) << text;
    EXPECT_NE(e->find(says), std::string::npos) << text << " -> " << *e;
  }
  const auto ok = ParseAiTeamFile(R"({"home": [1001, 1002], "away": [1003]})");
  ASSERT_TRUE(std::holds_alternative<AiTeamFile>(ok));
  // The accepted team keeps the order of the file, on which the actor ids depend.
  EXPECT_EQ(std::get<AiTeamFile>(ok).home, (std::vector<int64_t>{1001, 1002}));
}

}  // namespace
