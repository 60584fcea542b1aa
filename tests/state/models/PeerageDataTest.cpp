// The peerage: the title's stat bonus from the push, and the season the
// ranking screen shows (the "*InEveryZone*" tests also run under TZ=UTC and
// TZ=Europe/Berlin: the season dates are UTC whatever the machine's zone).
#include <gtest/gtest.h>

#include <string>

#include "messages/c2s/Mission_records.h"
#include "state/DataManager.h"
#include "state/models/cPeerageData.h"
#include "tables/gen/cPeerageSeasonTable.h"
#include "tables/gen/cPeerageTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using modeltest::ModelTest;
using PeerageTM = TableManager;

int64_t PeerageUtc(const char* text) { return runtime::DateTime::ParseExact(text).ToUnixSeconds(); }

class Peerage : public ModelTest {
 public:
  cPeerageData& model() { return dm->PeerageData(); }
  void Seasons(const char* json) { Rows(PeerageTM::peerageSeasonTable(), json); }
};

// Seasons 1 and 2 ended, 3 ahead, and a fourth whose dates would hold the
// moment (only a walk past the first season ahead would find it).
constexpr const char* kPeerageSeasons = R"([
  {"SEASON_INDEX":1,"DATE_SEASON_START":"2026-01-01","DATE_SEASON_END":"2026-01-31 23:59:59","SEASON_REWARD_INDEX":101},
  {"SEASON_INDEX":2,"DATE_SEASON_START":"2026-02-01","DATE_SEASON_END":"2026-06-30 22:00:00","SEASON_REWARD_INDEX":102},
  {"SEASON_INDEX":3,"DATE_SEASON_START":"2026-07-10","DATE_SEASON_END":"2026-09-30 23:59:59","SEASON_REWARD_INDEX":103},
  {"SEASON_INDEX":4,"DATE_SEASON_START":"2026-01-01","DATE_SEASON_END":"2026-12-31 23:59:59","SEASON_REWARD_INDEX":104}])";

TEST_F(Peerage, TheSeasonOfTheMomentInEveryZone) {
  Seasons(kPeerageSeasons);
  const struct {
    const char* now;
    int64_t season, reward;
    bool progress;
  } cases[] = {
      {"2026-01-15 12:00:00", 1, 101, true},
      {"2026-01-31 23:59:59", 1, 101, true},   // the end second counts
      {"2026-06-30 22:00:00", 2, 102, true},   // a summer end, in UTC
      {"2026-06-30 22:00:01", 2, 102, false},  // between seasons: the last ended
      {"2026-07-09 23:59:59", 2, 102, false},
      {"2026-07-10 00:00:00", 3, 103, true},
      {"2025-12-31 23:59:59", 0, 0, false},  // none ended yet
  };
  for (const auto& c : cases) {
    clock->Start(PeerageUtc(c.now));
    model().Clear();
    model().SetSeasonIndex();
    EXPECT_EQ(model().SeasonIndex(), c.season) << c.now;
    EXPECT_EQ(model().SeasonRewardIndex(), c.reward) << c.now;
    EXPECT_EQ(model().IsSeasonProgress(), c.progress) << c.now;
  }
}

TEST_F(Peerage, ABadSeasonDateIsSkipped) {
  Seasons(R"([
    {"SEASON_INDEX":1,"DATE_SEASON_START":"2026-01-01","DATE_SEASON_END":"2026-01-31","SEASON_REWARD_INDEX":101},
    {"SEASON_INDEX":2,"DATE_SEASON_START":"soon","DATE_SEASON_END":"","SEASON_REWARD_INDEX":102}])");
  clock->Start(PeerageUtc("2026-03-01 00:00:00"));
  model().SetSeasonIndex();
  EXPECT_EQ(model().SeasonIndex(), 1);
  EXPECT_FALSE(model().IsSeasonProgress());
  EXPECT_EQ(logs.Count(engine::LogType::Error, "bad season dates : 2"), 1u);
}

TEST_F(Peerage, TheTitleGrantsItsSkillsAbilities) {
  Rows(PeerageTM::peerageTable(), R"([{"PEERAGE_TYPE":"BARON","SKILL_INDEX_01":7001}])");
  // two values of one ability type add into one entry; 0 and unknown add nothing
  Rows(PeerageTM::skillLevelTable(), R"([{"SKILL_INDEX":7001,"SKILL_LEVEL_INDEX":1,
      "SKILL_ABILITYVALUE_INDEX_01":21,"SKILL_ABILITYVALUE_INDEX_02":0,"SKILL_ABILITYVALUE_INDEX_03":22,
      "SKILL_ABILITYVALUE_INDEX_04":99,"SKILL_ABILITYVALUE_INDEX_05":23}])");
  Rows(PeerageTM::skillAbilityValueTable(), R"([{"SKILL_ABILITYVALUE_INDEX":21,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":30},
      {"SKILL_ABILITYVALUE_INDEX":22,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":5},
      {"SKILL_ABILITYVALUE_INDEX":23,"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE_VALUE_01":8}])");
  Rows(PeerageTM::skillAbilityTable(), R"([{"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE":"ATK_IN"},
      {"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE":"MHP_IN"}])");
  NetPacket::C2S::sNetRecv_NtfyPeerageT push;
  push.Peerage = eNetPeerage::BARON;
  model().RecvPkt_NtfyUpdatePeerageData(push);
  EXPECT_EQ(model().MyPeerage(), eNetPeerage::BARON);
  ASSERT_EQ(model().TotalStat().Count(), 2);
  EXPECT_EQ(*model().TotalStat().Find(static_cast<int32_t>(eNetAbilityType::ATK_IN)), 35.0f);
  EXPECT_EQ(*model().TotalStat().Find(static_cast<int32_t>(eNetAbilityType::MHP_IN)), 8.0f);

  push.Peerage = eNetPeerage::DUKE;  // no title row: no bonus
  model().RecvPkt_NtfyUpdatePeerageData(push);
  EXPECT_EQ(model().MyPeerage(), eNetPeerage::DUKE);
  EXPECT_EQ(model().TotalStat().Count(), 0);

  model().Clear();
  EXPECT_EQ(model().MyPeerage(), eNetPeerage::NONE);
  EXPECT_TRUE(model().IsSeasonProgress());
}

}  // namespace
