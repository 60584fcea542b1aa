// Golden event streams of hand-checked battles, and determinism of the stream.
#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

namespace {

std::vector<std::string> RunFixture(const std::string& name) {
  BattleSetup s = ParseBattleJson(vorn::test::ReadFixture("arena/battles/" + name + ".json"));
  AiLinkBuffGroupManager::ResetIdsForTests();
  Ran r = RunBattle(s.home, s.away, s.seed, s.totalPlayTick);
  std::vector<std::string> lines = r.rec->Lines();
  char result[160];
  std::snprintf(result, sizeof result, "result seed=%d winner=%s gameOverTick=%lld events=%zu hash=%016llx clock=%lld",
                s.seed, r.rec->HomeWin() ? "home" : "away", static_cast<long long>(r.rec->GameOverTick()),
                r.rec->Count(), static_cast<unsigned long long>(r.rec->Hash()), static_cast<long long>(s.clock));
  lines.push_back(result);
  return lines;
}

}  // namespace

class GoldenTest : public ArenaTest, public ::testing::WithParamInterface<const char*> {};

// Each line of the committed stream was produced by this code and the opening
// events of each battle were checked against the rules by hand (times, the
// damage formula, draws, the mez interruption).
TEST_P(GoldenTest, EventStreamMatchesCommittedGolden) {
  const std::vector<std::string> got = RunFixture(GetParam());
  const std::vector<std::string> want = vorn::test::FixtureLines(std::string("arena/golden/") + GetParam() + ".txt");
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
}

TEST_P(GoldenTest, SameInputsAndSeedGiveTheSameStreamTwice) {
  EXPECT_EQ(RunFixture(GetParam()), RunFixture(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Battles, GoldenTest, ::testing::Values("duel", "team3", "leftrate"));

TEST_F(ArenaTest, GeneratedBattlesAreRepeatable) {
  for (int32_t g = 0; g < 30; ++g) {
    uint64_t hashes[2];
    for (uint64_t& h : hashes) {
      BattleSetup s = GenerateBattle(g);
      AiLinkBuffGroupManager::ResetIdsForTests();
      Ran r = RunBattle(s.home, s.away, s.seed, s.totalPlayTick);
      h = r.rec->Hash();
    }
    EXPECT_EQ(hashes[0], hashes[1]) << "generator seed " << g;
  }
}

}  // namespace arena_test
