// Field bosses: the spawn schedule per city from the boss spawn table (the
// sooner of two daily times of one boss by the local clock; the
// "*InEveryZone*" tests also run under TZ=UTC and TZ=Europe/Berlin), the
// selected city, and the bosses up now as the pushes report them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/c2s/Gadget_records.h"
#include "rx/Disposable.h"
#include "state/DataManager.h"
#include "state/models/cBossData.h"
#include "tables/gen/cBossSpawnTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using modeltest::ModelTest;
using BossTM = TableManager;
namespace BossC2S = NetPacket::C2S;

constexpr const char* kBossMonsters = R"([
  {"MONSTER_INDEX":7001,"MONSTER_CODE":"MON_OGRE","MONSTER_NAME_STRKEY":"MON_OGRE_NAME","GRADE_TYPE":"BOSS_FIELD"},
  {"MONSTER_INDEX":7002,"MONSTER_CODE":"MON_WYRM","MONSTER_NAME_STRKEY":"MON_WYRM_NAME","GRADE_TYPE":"BOSS_FIELD"}])";

class FieldBoss : public ModelTest {
 public:
  void SetUp() override {
    ModelTest::SetUp();
    Rows(BossTM::monsterBasicTable(), kBossMonsters);
  }
  cBossData& model() { return dm->BossData(); }
  // Sets the clock to a local time of day on a UTC date (no zone change that
  // day).
  void LocalTime(const char* utcDate, int32_t hour, int32_t minute) {
    const int64_t midnight = runtime::DateTime::ParseExact(std::string(utcDate) + " 00:00:00").ToUnixSeconds();
    clock->Start(midnight);
    const int64_t offset = (runtime::DateTime::Now().Ticks() - runtime::DateTime::UtcNow().Ticks()) /
                           runtime::TimeSpan::TicksPerSecond;
    clock->Start(midnight + hour * 3600 + minute * 60 - offset);
  }
  std::vector<int32_t> SpawnTimes(int64_t city) {
    std::vector<int32_t> out;
    if (const auto* list = model().BossSpawnDataDic().Find(city))
      for (const auto& d : *list) out.push_back(d._spawnTime);
    return out;
  }
};

// Two daily spawns of boss 7001 in city 10, in table order.
struct BossOnTimeCase {
  int32_t hour, minute;  // local now
  int32_t first, second;
  std::vector<int32_t> held;
};

TEST_F(FieldBoss, TheSoonerOfTwoDailyTimesStaysInEveryZone) {
  const BossOnTimeCase cases[] = {
      {12, 0, 1800, 1300, {1300}},        // the second is due sooner
      {12, 0, 1300, 1800, {1300, 1800}},  // the second is due later
      {12, 0, 1300, 60, {1300}},          // 00:60 is no time of day
      {12, 0, 1300, 2400, {1300}},
      {12, 0, 60, 1300, {60}},            // met first, an unreadable time is held
      {12, 0, 920, 930, {920, 930}},      // 930 is 09:30, due after 09:20
      {12, 0, 940, 930, {930}},
      {12, 0, 1200, 1159, {1159}},        // due now counts as a day away
      // A day is 86000 s here: 00:04 waits 85940 s, 23:59 waits 86040 s.
      {0, 5, 4, 2359, {4, 2359}},
  };
  for (const char* date : {"2026-01-15", "2026-07-15"}) {
    for (const auto& c : cases) {
      LocalTime(date, c.hour, c.minute);
      Rows(BossTM::bossSpawnTable(),
           R"([{"BOSS_SPAWN_INDEX":10,"SPAWN_KEY":1,"MONSTER_INDEX":7001,"SPAWN_TYPE":"ON_TIME","SPAWN_TIME":)" +
               std::to_string(c.first) +
               R"(},{"BOSS_SPAWN_INDEX":10,"SPAWN_KEY":2,"MONSTER_INDEX":7001,"SPAWN_TYPE":"ON_TIME","SPAWN_TIME":)" +
               std::to_string(c.second) + "}]");
      model().LoadBossSpawnDataDic();
      EXPECT_EQ(SpawnTimes(10), c.held) << date << " " << c.first << " then " << c.second;
    }
  }
}

TEST_F(FieldBoss, TheScheduleListsEveryCityAndPicksTheFirstThatHasABoss) {
  Rows(BossTM::bossSpawnTable(), R"([
    {"BOSS_SPAWN_INDEX":30,"SPAWN_KEY":1,"MONSTER_INDEX":9999,"SPAWN_TYPE":"ON_TIME","SPAWN_TIME":1200},
    {"BOSS_SPAWN_INDEX":20,"SPAWN_KEY":1,"MONSTER_INDEX":7002,"SPAWN_TYPE":"INTERVAL_TIME","SPAWN_TIME":3600,
     "MAP_INDEX":201,"POS_X":1.5,"POS_Y":2.5,"POS_Z":-3},
    {"BOSS_SPAWN_INDEX":20,"SPAWN_KEY":2,"MONSTER_INDEX":7002,"SPAWN_TYPE":"INTERVAL_TIME","SPAWN_TIME":7200},
    {"BOSS_SPAWN_INDEX":10,"SPAWN_KEY":1,"MONSTER_INDEX":7001,"SPAWN_TYPE":"ON_TIME","SPAWN_TIME":1930}])");
  std::vector<int64_t> seen;
  rx::Disposable watch = model().CurSelectCity().Subscribe([&](const int64_t& city) { seen.push_back(city); });
  model().LoadBossSpawnDataDic();

  // city 30's only boss has no monster row: listed, empty, not selected
  ASSERT_NE(model().BossSpawnDataDic().Find(30), nullptr);
  EXPECT_TRUE(model().BossSpawnDataDic().Find(30)->empty());
  EXPECT_EQ(model().CurSelectCity().Value(), 20);
  EXPECT_TRUE(model().IsCuerSelectCity(20));
  EXPECT_EQ(SpawnTimes(20), (std::vector<int32_t>{3600, 7200})) << "only ON_TIME duplicates compete";
  const auto& d = model().CurBossSpawnDatas()->front();
  EXPECT_EQ(d._spawnKey, 1);
  EXPECT_EQ(d._monsterIndex, 7002);
  EXPECT_EQ(d._monsterCode, "MON_WYRM");
  EXPECT_EQ(d._monsterNameStrKey, "MON_WYRM_NAME");
  EXPECT_EQ(d._monsterGradeType, eNetMonsterGradeType::BOSS_FIELD);
  EXPECT_EQ(d._spawnType, eBossSpawnType::INTERVAL_TIME);
  EXPECT_EQ(d._spawnMap, 201);
  EXPECT_EQ(d._posX, 1.5f);
  EXPECT_EQ(d._posZ, -3.0f);

  // a selection made on the screen survives a rebuild
  model().SetCurSelectCity(10);
  model().LoadBossSpawnDataDic();
  EXPECT_EQ(model().CurSelectCity().Value(), 10);
  model().SetCurSelectCity(40);
  EXPECT_EQ(model().CurBossSpawnDatas(), nullptr) << "a city without an entry";

  model().Clear();
  EXPECT_EQ(model().BossSpawnDataDic().Count(), 0);
  model().LoadBossSpawnDataDic();
  EXPECT_EQ(model().CurSelectCity().Value(), 20);
  EXPECT_EQ(seen, (std::vector<int64_t>{0, 20, 10, 40, 0, 20}));
}

TEST_F(FieldBoss, TheCityNameIsItsMapsAreaName) {
  EchoStrings({"AREA_HARBOUR"}, 0);
  Rows(BossTM::mapBasicTable(), R"([{"MAP_INDEX":10,"AREA_NAME":"AREA_HARBOUR"}])");
  EXPECT_EQ(model().GetCityName(10), "AREA_HARBOUR()");
  EXPECT_EQ(model().GetCityName(11), "");
}

TEST_F(FieldBoss, ThePushesKeepTheBossesThatAreUp) {
  recorder.Record(eEventType::ZONEMAP_FIELD_BOSS_TIMER_REFRESH);
  BossC2S::sNetRecv_NtfyFieldBossListT list;
  list.BossIdx.Items() = {7001, 7002, 7002};
  dm->SetupNtfyPkt_FieldBossList(list);
  EXPECT_TRUE(model().HasFieldBoss(7002));
  EXPECT_TRUE(recorder.delivered.empty()) << "the list raises nothing";

  const auto spawn = [&](int64_t boss) {
    BossC2S::sNetRecv_NtfyFieldBossSpawnT p;
    p.BossIdx = boss;
    dm->SetupNtfyPkt_FieldBossSpawn(p);
  };
  const auto dead = [&](int64_t boss) {
    BossC2S::sNetRecv_NtfyFieldBossDeadT p;
    p.BossIdx = boss;
    dm->SetupNtfyPkt_FieldBossDead(p);
  };
  spawn(7001);  // already up: listed once, the timers refreshed
  EXPECT_EQ(recorder.delivered.size(), 1u);
  EXPECT_EQ(model().FieldBossList(), (std::vector<int64_t>{7001, 7002, 7002}));
  spawn(7003);
  EXPECT_EQ(model().FieldBossList(), (std::vector<int64_t>{7001, 7002, 7002, 7003}));
  dead(7002);
  EXPECT_FALSE(model().HasFieldBoss(7002)) << "a boss the list named twice is gone with one death";
  dead(7002);  // no longer up: still refreshes the timers
  EXPECT_EQ(recorder.delivered.size(), 4u);

  model().ClearFieldBossList();
  EXPECT_TRUE(model().FieldBossList().empty());
  EXPECT_EQ(recorder.delivered.size(), 4u);
}

}  // namespace
