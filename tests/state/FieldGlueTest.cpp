// Channel moves and their timers, instance entry, the daily refresh of the
// time-limited fields (in UTC and in a +09:00 zone), and achievement progress.
#include "messages/c2s/Channel_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Instance_records.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/MissionRecords_records.h"
#include <algorithm>

#include "shell/UpdateManager.h"
#include "tables/gen/cAchievementBasicTable.h"
#include "tables/gen/cAchievementDetailTable.h"
#include "tables/gen/cBossSpawnTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/state/GlueTestSupport.h"
#include "tests/state/LoopbackFixture.h"

namespace statetest {
namespace {

using namespace VORN;
using TM = TableManager;
namespace NP = NetPacket;
namespace C2S = NetPacket::C2S;

// 2026-03-07 12:00:00 UTC.
constexpr int64_t kNoon = 1772884800;

// Tests here talk to a loopback server: a canned answer is set with Reply, a packet is sent
// through dm, and the loop is pumped until the callback has run. Timers move only when the test
// calls Engine::Tick.
class FieldGlue : public Loopback<GlueTest> {
 public:
  void SetUp() override {
    Loopback<GlueTest>::SetUp();
    SetUtcNow(kNoon);
    // The ticks in the tests are chosen around these values: 5 s for the move cooldown, 3 s until
    // a lost reply frees the list, 3 to 5 s for the random delay. Changing one here shifts which
    // side of a limit those ticks fall on.
    Rows(TM::systemValueTable(), R"([{"SYSTEMVALUEKEY":"CHANNEL_MOVE_DELAY_TIME","VALUE":5},
      {"SYSTEMVALUEKEY":"CHANNEL_NETWORK_DISCONNET_RESTORE_TIME","VALUE":3},
      {"SYSTEMVALUEKEY":"CHANNEL_MOVE_RANDOM_DELAY_TIME_MIN","VALUE":3},
      {"SYSTEMVALUEKEY":"CHANNEL_MOVE_RANDOM_DELAY_TIME_MAX","VALUE":5},
      {"SYSTEMVALUEKEY":"CHANNEL_MOVE_RANDOM_DELAY_APPLY_TIME","VALUE":60},
      {"SYSTEMVALUEKEY":"SYSTEM_RESET_TIME","VALUE":"05:00:00"}])");
    Strings(R"([{"STRKEY":"ERRMSG_CHANNEL_MAX","ID_ID":"channel full"}])");
    // Events of these types end up in the events vector as plain numbers, which the tests compare
    // in order.
    Record({eEventType::CHANNEL_MOVE, eEventType::CHANNEL_UI_UPDATE, eEventType::COMMON_REFRESH_MAP_LIMIT_INFO});
  }
  static C2S::sNetRecv_MoveChannelT Moved(eNetResultType result, int32_t channel) {
    C2S::sNetRecv_MoveChannelT r;
    r.Result = result;
    r.ChannelId = channel;
    return r;
  }
  // BaseLimitTime is in milliseconds, while the remaining time is read in seconds: 60000 here
  // shows up as 60.
  static std::shared_ptr<NP::sNetMapLimitTimeInfoT> Limit(int64_t group, int64_t base) {
    auto e = std::make_shared<NP::sNetMapLimitTimeInfoT>();
    e->GroupIdx = group;
    e->BaseLimitTime = base;
    return e;
  }
};

// A refused move still runs the callback, but it shows a message and leaves the channel at 0. Only
// the accepted one changes the channel.
TEST_F(FieldGlue, AChannelMoveAndItsCooldown) {
  ASSERT_TRUE(ConnectGame());
  std::vector<int32_t> answers;
  auto onMoved = [&](std::shared_ptr<C2S::sNetRecv_MoveChannelT> r) { answers.push_back(r->ChannelId); };
  // The answer is set before the send so that the server has it ready when the request arrives.
  Reply(C2S::eNetSendPID::MoveChannel, Moved(eNetResultType::CHANNEL_IS_FULL, 0));
  dm->SendPkt_MoveChannel(10, 2, onMoved);
  LoopbackGame::PumpUntil([&] { return answers.size() == 1; });
  EXPECT_EQ(Messages(), std::vector<std::string>{"channel full"});
  EXPECT_EQ(dm->ChannelID(), 0);

  Reply(C2S::eNetSendPID::MoveChannel, Moved(eNetResultType::SUCCESS, 2));
  dm->SendPkt_MoveChannel(10, 2, onMoved);
  LoopbackGame::PumpUntil([&] { return answers.size() == 2; });
  EXPECT_EQ(dm->ChannelID(), 2);
  // One event for two moves: the refused one raised none.
  EXPECT_EQ(events, std::vector<int>{256});
  // the reply cancelled the guard: the list is not freed later
  engine::Engine::Tick(4.0f);
  // Four seconds is past the 3 s restore time, so a guard still running would have left a call
  // here.
  EXPECT_TRUE(glueUi.calls.empty());

  dm->StartChannelMoveTimer();
  engine::Engine::Tick(4.0f);
  dm->StartChannelMoveTimer();  // restarts from the full delay
  engine::Engine::Tick(4.0f);
  // Eight seconds have passed since the first start but only four since the second, so the 5 s
  // cooldown still holds. The next 1.5 s bring it to 5.5 and end it.
  EXPECT_TRUE(dm->isChannelMoveCoolTime());
  engine::Engine::Tick(1.5f);
  EXPECT_FALSE(dm->isChannelMoveCoolTime());

  // A channel pushed by the server is taken over without any request or callback.
  C2S::sNetRecv_NtfyChannelIdT push;
  push.ChannelId = 7;
  dm->RecvPkt_NtfyNtfyChannelId(push);
  EXPECT_EQ(dm->ChannelID(), 7);
  EXPECT_EQ(events.back(), 255);
}

TEST_F(FieldGlue, ALostMoveReplyFreesTheChannelListAfterTheRestoreTime) {
  ASSERT_TRUE(ConnectGame());
  int answered = 0;
  // No Reply is set in this test, so both moves stay unanswered and only the guard timer can free
  // the list.
  dm->SendPkt_MoveChannel(10, 3, [&](auto) { ++answered; });
  dm->SendPkt_MoveChannel(10, 4, [&](auto) { ++answered; });
  // Both requests must have reached the server before time moves on, so that what follows is about
  // lost replies and not unsent packets.
  ASSERT_TRUE(server.WaitForFrames(2));
  engine::Engine::Tick(2.0f);
  EXPECT_TRUE(glueUi.calls.empty());
  // 3.5 s in total, past the 3 s restore time; the 2 s before were not enough.
  engine::Engine::Tick(1.5f);
  // the second move replaced the first's guard: one release
  EXPECT_EQ(glueUi.calls, std::vector<std::string>{"wait channel move off"});
  // Freeing the list does not stand in for an answer: neither callback runs.
  EXPECT_EQ(answered, 0);
}

TEST_F(FieldGlue, FieldBossTimersAndTheSpawnWindow) {
  EXPECT_TRUE(dm->NeedStartFieldBossChannelMoveTimer());
  dm->StartFiledBossChannelMoveTimer();
  EXPECT_FALSE(dm->NeedStartFieldBossChannelMoveTimer());
  EXPECT_TRUE(dm->isFiledBossChannelMoveCoolTime());
  // 5.5 s exceeds the longest random delay of 5 s, so the result does not depend on the value
  // drawn.
  engine::Engine::Tick(5.5f);
  EXPECT_FALSE(dm->isFiledBossChannelMoveCoolTime());
  // An expired timer still counts as started. Only the explicit clear makes a new start necessary.
  EXPECT_FALSE(dm->NeedStartFieldBossChannelMoveTimer());
  dm->ClearFiledBossChannelMoveTimer();
  EXPECT_TRUE(dm->NeedStartFieldBossChannelMoveTimer());

  // Server up at 06:00 UTC; spawns every two hours from 05:00 UTC, so 11:00
  // and 13:00 around noon; a window of 60 s after each.
  dm->BossData().SetupServerStartTimestamp(kNoon - 6 * 3600);
  tbl::cBossSpawnTable_Record boss;
  boss.SPAWN_TIME = 7200;
  // The spawn times are the same instants in both zones, so a calculation that slipped into local
  // time would fail in the second pass.
  for (int zone : {0, 9}) {
    runtime::SetLocalTimeZone(runtime::FixedTimeZone(runtime::TimeSpan::FromHours(zone)));
    SetUtcNow(kNoon + 3600);  // exactly at a spawn
    EXPECT_TRUE(dm->IsFieldBossChannelMoveStartTimer(boss)) << zone;
    // 11:01:01, one second beyond the window that opened at 11:00.
    SetUtcNow(kNoon - 3600 + 61);
    EXPECT_FALSE(dm->IsFieldBossChannelMoveStartTimer(boss)) << zone;
    // 11:01:00, exactly 60 s after the spawn: the end of the window still belongs to it, as does
    // its start.
    SetUtcNow(kNoon - 3600 + 60);
    EXPECT_TRUE(dm->IsFieldBossChannelMoveStartTimer(boss)) << zone;
  }
}

TEST_F(FieldGlue, InstanceEntryAndLeave) {
  ASSERT_TRUE(ConnectGame());
  Rows(TableManager::instanceBasicTable(), R"([{"INSTANCE_INDEX":3001,"DIFFICULTY_TYPE":"HARD"}])");
  tbl::cInstanceBasicTable_Record dungeon;
  dungeon.INSTANCE_INDEX = 3001;
  dungeon.DIFFICULTY_TYPE = eNetMapDifficulty::HARD;
  std::vector<eNetResultType> answers;
  C2S::sNetRecv_InstanceEnterT refused;
  refused.Result = eNetResultType::FAIL;
  Reply(C2S::eNetSendPID::InstanceEnter, refused);
  dm->SendPkt_InstanceEnter(dungeon, [&](eNetResultType r) { answers.push_back(r); });
  LoopbackGame::PumpUntil([&] { return answers.size() == 1; });
  EXPECT_EQ(Messages().size(), 1u);
  // A refused entry must not leave the dungeon recorded as the current one.
  EXPECT_EQ(dm->InstanceDungeonData().InstanceIndex(), 0);
  // A default-built reply counts as SUCCESS. It carries neither index nor difficulty set by the
  // test, so the 3001 and HARD checked below come from the record passed with the request.
  Reply(C2S::eNetSendPID::InstanceEnter, C2S::sNetRecv_InstanceEnterT{});
  dm->SendPkt_InstanceEnter(dungeon, [&](eNetResultType r) { answers.push_back(r); });
  LoopbackGame::PumpUntil([&] { return answers.size() == 2; });
  EXPECT_EQ(dm->InstanceDungeonData().InstanceIndex(), 3001);
  EXPECT_EQ(dm->InstanceDungeonData().Difficulty(), eNetMapDifficulty::HARD);
  Reply(C2S::eNetSendPID::InstanceLeave, C2S::sNetRecv_InstanceLeaveT{});
  dm->SendPK_InstanceLeave([&](eNetResultType r) { answers.push_back(r); });
  Reply(C2S::eNetSendPID::MapLimitLeave, C2S::sNetRecv_MapLimitLeaveT{});
  dm->SendPkt_MapLimitLeave([&](eNetResultType r) { answers.push_back(r); });
  // Both leave requests are under way together, and the wait ends once each has answered, after
  // the two entry answers.
  LoopbackGame::PumpUntil([&] { return answers.size() == 4; });
  EXPECT_EQ(answers, (std::vector<eNetResultType>{eNetResultType::FAIL, eNetResultType::SUCCESS,
                                                  eNetResultType::SUCCESS, eNetResultType::SUCCESS}));
}

// Runs each test once per zone offset in hours. The expected values do not depend on the
// parameter, because the daily reset is fixed in UTC.
class MapLimits : public FieldGlue, public ::testing::WithParamInterface<int> {
 public:
  void SetUp() override {
    FieldGlue::SetUp();
    // Set after the base setup, so the zone under test is the last one applied.
    runtime::SetLocalTimeZone(runtime::FixedTimeZone(runtime::TimeSpan::FromHours(GetParam())));
  }
};

TEST_P(MapLimits, TheRefreshComesFiveSecondsAfterTheDailyReset) {
  ASSERT_TRUE(ConnectGame());
  // two seconds before the 05:00 UTC reset
  SetUtcNow(kNoon + 17 * 3600 - 2);
  C2S::sNetRecv_NtfyMapLimitTimeInfoListT list;
  list.List = {Limit(1, 60000), Limit(2, 1000), Limit(3, 0)};
  dm->RecvPkt_NtfyMapLimitTimeInfoList(list);
  // Taken before the update on purpose: if the list swapped in a new entry, held would still say
  // 60 afterwards.
  const auto held = *dm->MapLimitTimeInfoList().Find(1);
  EXPECT_EQ(held->RemainLimitTimeSec, 60);
  // an update of a held group changes that object in place
  C2S::sNetRecv_NtfyMapLimitTimeInfoT one;
  one.List = Limit(1, 30000);
  dm->RecvPkt_NtfyMapLimitTimeInfo(one);
  EXPECT_EQ(held->RemainLimitTimeSec, 30);
  // Four entries, four events: three from the list and one from the single update.
  EXPECT_EQ(events, std::vector<int>(4, 16));
  dm->RecvPkt_NtfyMapLimitTimeInfo(C2S::sNetRecv_NtfyMapLimitTimeInfoT{});  // no entry: dropped

  // the refresh is due 5 s after the reset
  const auto refreshes = [this] {
    // Kept in a local so that begin and end belong to the same vector.
    const auto pids = Pids();
    return std::count(pids.begin(), pids.end(), static_cast<uint16_t>(C2S::eNetSendPID::NtfyMapLimitTimeInfoUpdate));
  };
  dm->SetCurMapAreaType(eNetAreaType::ZONE_FIELD);
  // One second short of the 7 s, so the first timer has not fired yet.
  engine::Engine::Tick(6.0f);
  EXPECT_TRUE(dm->IsMapLimitRefreshArmed());
  // 7.5 s in total: the timer has fired. Being armed alone does not show this, hence the check
  // below that nothing was sent.
  engine::Engine::Tick(1.5f);
  EXPECT_TRUE(dm->IsMapLimitRefreshArmed());  // outside a limited field: armed again, nothing sent
  // Gives a wrongly sent request real time to reach the server before the count is checked for
  // zero.
  nettest::PumpFor(std::chrono::milliseconds(20));
  EXPECT_EQ(refreshes(), 0);

  // the timer armed again fires in a limited field and asks the server
  dm->SetCurMapAreaType(eNetAreaType::ZONE_LIMIT);
  // The clock was last set to 04:59:58, so measured from there the refresh is again 7 s away and
  // this tick passes it.
  engine::Engine::Tick(7.5f);
  LoopbackGame::PumpUntil([&] { return refreshes() == 1; });
  EXPECT_EQ(refreshes(), 1);
  // Once the request is sent the timer is not armed again, unlike outside a limited field.
  EXPECT_FALSE(dm->IsMapLimitRefreshArmed());

  dm->InitializeData();
  EXPECT_TRUE(dm->MapLimitTimeInfoList().Count() == 0);
}

// The suffix names must be unique within the suite. A third offset would also get "Plus9" from
// this lambda, so it needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Zones, MapLimits, ::testing::Values(0, 9),
                         [](const auto& info) { return info.param == 0 ? "Utc" : "Plus9"; });

class Achievements : public GlueTest {
 public:
  void SetUp() override {
    GlueTest::SetUp();
    // group 1: five steps of one counter; group 2: three steps, each its own count
    Rows(TM::achievementBasicTable(), R"([
      {"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_RELATION":true,"ACHIEVEMENT_SHOW":true},
      {"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_SHOW":true}])");
    Rows(TM::achievementDetailTable(), R"([
      {"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_INDEX":11,"ACHIEVEMENT_STEP":1,"TARGET_COUNT":1},
      {"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_INDEX":12,"ACHIEVEMENT_STEP":2,"TARGET_COUNT":2},
      {"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_INDEX":13,"ACHIEVEMENT_STEP":3,"TARGET_COUNT":3},
      {"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_INDEX":14,"ACHIEVEMENT_STEP":4,"TARGET_COUNT":4},
      {"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_INDEX":15,"ACHIEVEMENT_STEP":5,"TARGET_COUNT":5},
      {"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_INDEX":21,"ACHIEVEMENT_STEP":1,"TARGET_COUNT":10},
      {"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_INDEX":22,"ACHIEVEMENT_STEP":2,"TARGET_COUNT":20},
      {"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_INDEX":23,"ACHIEVEMENT_STEP":3,"TARGET_COUNT":30}])");
  }
  // lastReward is the ACHIEVEMENT_INDEX of the last rewarded step, not a step number: 21 means
  // step 1 of group 2.
  static std::shared_ptr<NP::sNetAchievementGroupInfoT> Group(int64_t group, int64_t lastReward, int32_t count) {
    auto g = std::make_shared<NP::sNetAchievementGroupInfoT>();
    g->GroupIdx = group;
    g->LastRewardIdx = lastReward;
    g->ClearCount = count;
    return g;
  }
  static std::shared_ptr<NP::sNetAchievementInfoT> Step(int64_t group, int64_t index, int32_t count) {
    auto a = std::make_shared<NP::sNetAchievementInfoT>();
    a->GroupIdx = group;
    a->AchievementIdx = index;
    a->ClearCount = count;
    return a;
  }
  bool Alarm() { return glueUi.alarmMarks[ePanelBtnType::ACHIEVEMENT]; }
};

// Only a group the achievement screen shows lights the alarm: the same
// complete step of a hidden group leaves it dark.
TEST_F(Achievements, OnlyAShownGroupWithACompleteStepLightsTheAlarm) {
  // The hidden pass comes first, while nothing has lit the alarm, so the shown pass has to turn it
  // on itself.
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    Rows(TM::achievementBasicTable(), std::string(R"([{"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_SHOW":)") +
                                          (shown ? "true" : "false") + "}]");
    // Index 21 marks step 1 as rewarded, which makes step 2 the current one. Its target is 20,
    // exactly the count sent next.
    dm->AchievementDataUpdate(std::vector{Group(2, 21, 0)});
    dm->AchievementDataUpdate(std::vector{Step(2, 22, 20)});
    ASSERT_TRUE(dm->GetAchievementData(2));
    // GetValue takes a zero-based slot, so 1 is the second step.
    EXPECT_EQ(dm->GetAchievementData(2)->GetValue(1), 20);
    EXPECT_EQ(Alarm(), shown);
  }
}

TEST_F(Achievements, CountersPerStepAndPerGroup) {
  // Group 404 has no table rows. It is skipped without disturbing the other two, and looking it up
  // gives null.
  const std::vector groups{Group(1, 15, 9), Group(2, 21, 0), Group(404, 1, 1)};
  dm->AchievementDataUpdate(groups);
  const auto relation = dm->GetAchievementData(1);
  ASSERT_TRUE(relation);
  // the fifth of five steps rewarded: the count sits at the last index
  EXPECT_EQ(relation->values, std::vector<int32_t>{9});
  EXPECT_EQ(relation->step, 5);
  EXPECT_EQ(dm->GetAchievementData(404), nullptr);

  const std::vector steps{Step(2, 22, 20), Step(2, 23, 4)};
  dm->AchievementDataUpdate(steps);
  // This pointer is not fetched again below, so the later checks rely on updates changing the same
  // object.
  const auto group = dm->GetAchievementData(2);
  // One slot per step, placed by index: 22 fills the second and 23 the third, while the first
  // keeps 0.
  EXPECT_EQ(group->values, (std::vector<int32_t>{0, 20, 4}));
  // step counts the rewarded steps, 1 here; CurStep is the one after it.
  EXPECT_EQ(group->CurStep(), 2);
  // one step rewarded, the second's count reached: the alarm lights
  EXPECT_TRUE(Alarm());
  // A negative slot reads the current step, which holds 20, and a slot past the end reads the last
  // one, which holds 4.
  EXPECT_EQ(group->GetValue(-1), 20);
  EXPECT_EQ(group->GetValue(7), 4);
  group->SetValue(2, 30, 0);  // a lower rewarded step never lowers it
  EXPECT_EQ(group->step, 1);

  // two rewarded and the third complete: no alarm
  const std::vector update{Group(2, 22, 0)};
  const std::vector third{Step(2, 23, 30)};
  // Groups and steps can arrive in one call. Index 22 raises the rewarded steps to two, and 30
  // meets the target of step 3.
  dm->AchievementDataUpdate(update, third);
  EXPECT_EQ(group->step, 2);
  EXPECT_FALSE(Alarm());
}

}  // namespace
}  // namespace statetest

namespace statetest {
namespace {

class Dungeons : public GlueTest {
 public:
  // Fills ticket slots 01 and 03 and leaves 02 at its default, so the ticket check meets a gap
  // between them.
  static tbl::cInstanceDungeonTable_Record Dungeon(int64_t index, eNetMapDifficulty difficulty) {
    tbl::cInstanceDungeonTable_Record r;
    r.INSTANCE_INDEX = index;
    r.DIFFICULTY_TYPE = difficulty;
    r.TICKET_ITEM_INDEX_01 = 900;
    r.TICKET_ITEM_INDEX_03 = 901;
    return r;
  }
};

TEST_F(Dungeons, EntryChecksTicketsBeforeThePreviousDifficulty) {
  using D = eNetMapDifficulty;
  auto& data = dm->InstanceDungeonData();
  const auto normal = Dungeon(30001, D::NORMAL);
  const auto nightmare = Dungeon(30001, D::NIGHTMARE);
  // The lowest difficulty has nothing before it, so it passes with no clears recorded.
  EXPECT_TRUE(dm->IsClearFrontDungeon(normal));
  EXPECT_FALSE(dm->IsClearFrontDungeon(nightmare));
  // Both conditions fail at this point, no tickets and no earlier clear. Getting the item result
  // shows that tickets are checked first.
  EXPECT_EQ(dm->IsJoinDungeon(nightmare), eNetResultType::INSTANCE_CHECK_NO_ITEM);
  data.ClearDungeonList.Set(30001, D::NORMAL);
  // NIGHTMARE needs HARD, the difficulty directly before it; a NORMAL clear is not enough.
  EXPECT_FALSE(dm->IsClearFrontDungeon(nightmare));
  data.ClearDungeonList.Set(30001, D::HARD);
  EXPECT_TRUE(dm->IsClearFrontDungeon(nightmare));

  // Rounds are kept in two levels, by a number and then by difficulty. The outer entry has to
  // exist before Find(3) can be used to fill it.
  data.ClearVevirureList.Set(3, {});
  data.ClearVevirureList.Find(3)->Set(D::HARD, 12);
  // The lookup takes the full dungeon index, and 30001 is found under key 3.
  EXPECT_EQ(dm->GetVevirureRound(30001, D::HARD), 12);
  EXPECT_EQ(dm->GetClearVevirureRound(normal), 0);
  EXPECT_FALSE(dm->IsOpenFirstDungeonQuest());
}

}  // namespace
}  // namespace statetest

namespace statetest {
namespace {

TEST(MenuConversions, ButtonsAndGrades) {
  using VORN::DataManager;
  using VORN::ePanelBtnType;
  using VORN::eContentsType;
  // Buttons without a content of their own, and a number cast into the enum such as 31, must give
  // NONE.
  const std::pair<ePanelBtnType, eContentsType> buttons[] = {
      {ePanelBtnType::TEAM, eContentsType::TEAM_SETTING}, {ePanelBtnType::DUNGEON, eContentsType::PARTY_DUNGEON},
      {ePanelBtnType::PVP, eContentsType::ARENA},         {ePanelBtnType::QUEST, eContentsType::NONE},
      {ePanelBtnType::HERO, eContentsType::NONE},         {static_cast<ePanelBtnType>(31), eContentsType::NONE}};
  for (const auto& [button, content] : buttons)
    EXPECT_EQ(DataManager::ConvertContentsType(button), content) << static_cast<int>(button);
  // The grades run from 1 to 6. The checks sit on both ends and just outside them, where 0 and 7
  // fall back to NONE.
  EXPECT_EQ(DataManager::ConvertFilterGradeType(0), VORN::eGradeFilterType::NONE);
  EXPECT_EQ(DataManager::ConvertFilterGradeType(1), VORN::eGradeFilterType::NORMAL);
  EXPECT_EQ(DataManager::ConvertFilterGradeType(6), VORN::eGradeFilterType::MYTHIC);
  EXPECT_EQ(DataManager::ConvertFilterGradeType(7), VORN::eGradeFilterType::NONE);
}

}  // namespace
}  // namespace statetest
