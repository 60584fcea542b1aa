// The mission board of the quest book: offers by period and city, the
// board's groups, the counts the screen reads, paid city refreshes, and the
// period renewal with its one retry (this program's "*Reset*" tests also run
// under TZ=UTC and TZ=Europe/Berlin).
#include <gtest/gtest.h>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Mission_records.h"
#include "messages/c2s/Quest_records.h"
#include "messages/common/MissionRecords_records.h"
#include "messages/common/QuestRecords_records.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/cMissionBasicTable.h"
#include "tables/gen/cMissionRefreshCostTable.h"
#include "tables/gen/cQuestAcquireTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestPlayHuntTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using modeltest::ModelTest;
using TM = TableManager;
namespace NP = NetPacket;
namespace C2S = NetPacket::C2S;
using QuestState = cQuestData::E_QUEST_STATE;

// Feeds the quest book mission pushes and refresh replies, then checks its getters, its events and
// the requests it sends. SetUp loads table rows that give each mission its period, city and
// difficulty, so a test mostly pushes bare index lists and sees how the book files them. The
// offline tests call the book's handlers directly. The MissionOnline tests go through a loopback
// game server, and there a reply must be in place before the request it answers. Time comes from
// the fixture's clock, so due times and the retry delay are reached by moving that clock, not by
// waiting.
constexpr int32_t kDaily = 3, kWeekly = 4, kMonthly = 5;

// Lets the renewal cases state their times as readable dates; the book's times are compared as
// Unix seconds, which do not depend on the machine's time zone.
int64_t MissionUtc(const char* text) { return runtime::DateTime::ParseExact(text).ToUnixSeconds(); }

// Daily missions 301-306 in cities 10 and 20, weekly 311, monthly 321 and
// a main quest 401; each mission hunts five monsters.
class MissionBoard : public ModelTest {
 public:
  // The base SetUp comes first because it makes the clock and the services. All rows and system
  // values are added before InitializeData, so the data manager starts from full tables.
  void SetUp() override {
    ModelTest::SetUp();
    Rows(TM::questBasicTable(), R"([
      {"QUEST_INDEX":301,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"DAILY","QUEST_MAP_INDEX":10,"PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9901},
      {"QUEST_INDEX":302,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"DAILY","QUEST_MAP_INDEX":10,"PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9901},
      {"QUEST_INDEX":303,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"DAILY","QUEST_MAP_INDEX":10,"PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9901},
      {"QUEST_INDEX":304,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"DAILY","QUEST_MAP_INDEX":20,"PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9901},
      {"QUEST_INDEX":305,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"DAILY","QUEST_MAP_INDEX":10,"PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9901},
      {"QUEST_INDEX":306,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"DAILY","QUEST_MAP_INDEX":10,"PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9901},
      {"QUEST_INDEX":311,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"WEEKLY","QUEST_MAP_INDEX":10,"PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9901},
      {"QUEST_INDEX":321,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"MONTHLY","QUEST_MAP_INDEX":20,"PLAY_TYPE_01":"HUNT","QUEST_PLAY_INDEX_01":9901},
      {"QUEST_INDEX":401,"QUEST_TYPE":"MAIN","PERIOD_TYPE":"DAILY","QUEST_MAP_INDEX":10}])");
    std::string rest = "[";
    // These four tables need a row per quest but no values of their own, so one list with only
    // QUEST_INDEX serves them all. The size test puts a comma before every entry but the first, as
    // rest is then still just "[".
    for (int q : {301, 302, 303, 304, 305, 306, 311, 321, 401})
      rest += std::string(rest.size() > 1 ? "," : "") + R"({"QUEST_INDEX":)" + std::to_string(q) + "}";
    rest += "]";
    Rows(TM::questAcquireTable(), rest);
    Rows(TM::questTextTable(), rest);
    Rows(TM::questRewardTable(), rest);
    // All missions share this one hunt row, so a play count of 5 means finished for any of them.
    Rows(TM::questPlayHuntTable(), R"([{"QUEST_PLAY_INDEX":9901,"HUNT_TARGET_TYPE_01":"MONSTER","HUN_TARGET_IDX_01":7001,"HUNT_COUNT_01":5}])");
    // Two NIGHTMARE missions and one NONE in city 10 give the board order something to sort. Quest
    // 401 has no row here, as it is no mission.
    Rows(TM::missionBasicTable(), R"([
      {"QUEST_INDEX":301,"DIFFICULTY_TYPE":"NORMAL","MISSION_MAP_INDEX":10},
      {"QUEST_INDEX":302,"DIFFICULTY_TYPE":"HARD","MISSION_MAP_INDEX":10},
      {"QUEST_INDEX":303,"DIFFICULTY_TYPE":"NIGHTMARE","MISSION_MAP_INDEX":10},
      {"QUEST_INDEX":304,"DIFFICULTY_TYPE":"NORMAL","MISSION_MAP_INDEX":20},
      {"QUEST_INDEX":305,"DIFFICULTY_TYPE":"NIGHTMARE","MISSION_MAP_INDEX":10},
      {"QUEST_INDEX":306,"DIFFICULTY_TYPE":"NONE","MISSION_MAP_INDEX":10},
      {"QUEST_INDEX":311,"DIFFICULTY_TYPE":"NORMAL","MISSION_MAP_INDEX":10},
      {"QUEST_INDEX":321,"DIFFICULTY_TYPE":"NORMAL","MISSION_MAP_INDEX":20}])");
    // The row index is the number of refreshes already used: the first costs 10, the second 20.
    // Row 2 can still be read when the maximum of 2 is used up, but there is no row 3.
    Rows(TM::missionRefreshCostTable(), R"([{"MISSION_REFRESH_INDEX":0,"COST_TYPE":"FESO","COST_VALUE":10},
      {"MISSION_REFRESH_INDEX":1,"COST_TYPE":"FESO","COST_VALUE":20},
      {"MISSION_REFRESH_INDEX":2,"COST_TYPE":"FESO","COST_VALUE":40}])");
    SystemValue("MISSION_RESET_MAX_COUNT", "INT8", runtime::NrbfValue::SByte(2));
    SystemValue("MISSION_OPEN_QEUST_INDEX", "INT64", runtime::NrbfValue::Int64(0));
    dm->InitializeData();
    // Only this event type is recorded, so the 105 in the online tests is its number. Recording
    // starts after InitializeData, which keeps events raised during loading out of the counts.
    recorder.Record(eEventType::MISSION_UPDATE_ACCEPT_DATA);
  }
  cQuestDatas& Book() { return dm->QuestDatas(); }
  static std::shared_ptr<NP::sNetMissionInfoT> Info(int64_t resetTime, int32_t refreshes, int32_t clears) {
    auto i = std::make_shared<NP::sNetMissionInfoT>();
    i->ResetTime = resetTime;
    i->RefreshCnt = refreshes;
    i->ClearCnt = clears;
    return i;
  }
  // One reset time serves all three periods. Daily starts with one refresh used and two clears, so
  // tests can see these values change; weekly and monthly start at zero with one fixed mission
  // each.
  C2S::sNetRecv_NtfyMissionInfoT Offer(int64_t resetTime, std::vector<int64_t> daily) {
    C2S::sNetRecv_NtfyMissionInfoT push;
    push.DailyInfo = Info(resetTime, 1, 2);
    push.DailyRandomList = std::move(daily);
    push.WeeklyInfo = Info(resetTime, 0, 0);
    push.WeeklyRandomList = std::vector<int64_t>{311};
    push.MonthlyInfo = Info(resetTime, 0, 0);
    push.MonthlyRandomList = std::vector<int64_t>{321};
    return push;
  }
  // Pushes a play list in which a complete quest has 5 of 5 kills and an unfinished one 1 of 5, so
  // the flag and the play data agree.
  void Playing(std::vector<std::pair<int64_t, bool>> quests) {
    C2S::sNetRecv_NtfyQuestPlayListT push;
    for (const auto& [quest, complete] : quests) {
      auto info = std::make_shared<NP::sNetQuestPlayInfoT>();
      info->QuestIdx = quest;
      info->IsComplete = complete;
      info->PlayData = std::vector<int32_t>{complete ? 5 : 1};
      push.QuestPlayList.Items().push_back(info);
    }
    Book().RecvPkt_QuestPlayList(push);
  }
  static std::vector<int64_t> Indexes(const cQuestDatas::QuestList& list) {
    std::vector<int64_t> out;
    for (const auto& q : list) out.push_back(q->Index());
    return out;
  }
  // A period without a stored time reads as MinValue, so a comparison fails with a plain mismatch
  // instead of following a null pointer.
  runtime::DateTime RenewsAt(int32_t period) const {
    const auto* at = dm->QuestDatas().MissionRefreshCostTimes().Find(period);
    return at ? *at : runtime::DateTime::MinValue();
  }
};

TEST_F(MissionBoard, OffersAreFiledByTheirOwnPeriodAndCity) {
  const int64_t reset = clock->UnixNow() + 600;
  // Each odd entry tests one rule: 999 has no table row and is logged, 401 is a main quest, 301
  // comes twice, and 311 is weekly and also arrives in the weekly list. That leaves 301 for city
  // 10 and 304 for city 20.
  Book().SetMissionData(Offer(reset, {301, 304, 999, 401, 301, 311}));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "cQuestDatas.SetMissionData : Daily : Not find QuestBasicTable : 999"), 1u);
  EXPECT_EQ(Book().GetAcceptMissionCount(kDaily, 10), 1) << "once, and the main quest is no mission";
  EXPECT_EQ(Book().GetAcceptMissionCount(kDaily, 20), 1);
  EXPECT_EQ(Book().GetAcceptMissionCount(kWeekly, 10), 1) << "a weekly mission in the daily list is weekly";
  EXPECT_EQ(Book().GetAcceptMissionCount(kMonthly, 20), 1);
  EXPECT_EQ(Book().GetAcceptMissionCount(kMonthly, 10), 0);
  EXPECT_EQ(Book().GetCompleteMissionCount(kDaily), 2);
  // The book renews 5 seconds after the reset time the server names, not at that time itself.
  EXPECT_EQ(RenewsAt(kDaily), runtime::DateTime::FromUnixSeconds(reset + 5));

  // a city's list from the add-list push replaces only that list
  Book().SetAcceptMissionList(10, kDaily, {302, 303, 404});
  // 404 has no quest row and is left out; 301, offered before, is gone because the list is
  // replaced and not merged.
  EXPECT_EQ(Indexes(*dm->QuestDatas()._acceptMissionList.Find(kDaily)->Find(10)), (std::vector<int64_t>{302, 303}));
  EXPECT_EQ(Book().GetAcceptMissionCount(kDaily, 20), 1);
  // the next mission-info push replaces every offer
  Book().SetMissionData(Offer(reset, {305}));
  EXPECT_EQ(Book().GetAcceptMissionCount(kDaily, 10), 1);
  EXPECT_EQ(Book().GetAcceptMissionCount(kDaily, 20), 0);
}

TEST_F(MissionBoard, TheBoardShowsCompletableThenOfferedThenPlayingHardestFirst) {
  Book().SetMissionData(Offer(clock->UnixNow() + 600, {301, 302, 305, 304}));
  Playing({{302, false}, {306, false}, {303, true}, {311, true}});
  const auto board = Book().GetMissionList(kDaily, 10);
  // 303 is complete and leads. The offers follow, NIGHTMARE 305 before NORMAL 301, then the
  // unfinished 302 (HARD) and 306 (NONE). 304 belongs to city 20 and 311 to the weekly board.
  EXPECT_EQ(Indexes(board), (std::vector<int64_t>{303, 305, 301, 302, 306}));
  EXPECT_EQ(Book().GetQuestData(301)->State(), QuestState::QUEST_CAN_ACCEPT);
  EXPECT_EQ(Book().GetQuestData(302)->State(), QuestState::QUEST_DOING) << "played, so not offered";

  EXPECT_TRUE(Book().IsCanCompleteMission());
  cQuestDatas::MissionCounts counts;
  EXPECT_TRUE(Book().TryGetCanCompleteMissionCount(counts));
  EXPECT_EQ(*counts.Find(kDaily)->Find(10), 1);
  EXPECT_EQ(*counts.Find(kWeekly)->Find(10), 1);
  // Accepted means being played, finished or not: 302, 303 and 306. The similarly named
  // GetAcceptMissionCount counts offers instead.
  EXPECT_EQ(Book().GetAcceptedMissionCount(kDaily, 0), 3) << "every city";
  EXPECT_EQ(Book().GetAcceptedMissionCount(kDaily, 10), 3);
  EXPECT_EQ(Book().GetAcceptedMissionCount(kDaily, 20), 0);
  EXPECT_EQ(Book().GetNextDoingMission(), 302);

  // the screen accepts an offered one, and puts a cancelled one back
  Book().RemoveAcceptMission(Book().GetQuestData(305));
  Book().RemoveAcceptMission(nullptr);
  // The offers were 301, 302 and 305. 302 still counts here although it is being played; only the
  // board leaves it out of the offered group. Removing null changes nothing.
  EXPECT_EQ(Book().GetAcceptMissionCount(kDaily, 10), 2);
  Book().AddAcceptMission(Book().GetQuestData(305));
  Book().AddAcceptMission(Book().GetQuestData(305));
  // Adding 305 twice files it once, so the count goes from 2 to 3 and not to 4.
  EXPECT_EQ(Book().GetAcceptMissionCount(kDaily, 10), 3);
}

TEST_F(MissionBoard, CountsAndPrices) {
  std::shared_ptr<tbl::cMissionRefreshCostTable_Record> price;
  EXPECT_EQ(Book().GetMissionRefreshCostCount(kDaily, price), 2) << "nothing stored: the maximum";
  ASSERT_TRUE(price);
  EXPECT_EQ(price->COST_VALUE, 10);
  Book().SetMissionData(Offer(clock->UnixNow() + 600, {}));  // one daily refresh used
  // One of two refreshes is used, so one is left and the price is that of row 1.
  EXPECT_EQ(Book().GetMissionRefreshCostCount(kDaily, price), 1);
  EXPECT_EQ(price->COST_VALUE, 20);
  // a paid refresh of one city: its list anew, one refresh more, the renewal time kept
  const auto renews = RenewsAt(kDaily);
  Book().SetAcceptMissionList(20, kDaily, {304});
  C2S::sNetRecv_MissionRefreshT paid;
  paid.PeriodType = eNetQuestPeriodType::DAILY;
  paid.RandomList = std::vector<int64_t>{301, 302};
  // A city index other than 0 marks a paid refresh of that city; MissionResets passes 0 for a
  // period renewal, which also resets the counts and moves the time.
  Book().SetMissionAcceptList(paid, 10);
  EXPECT_EQ(Book().GetAcceptMissionCount(kDaily, 10), 2);
  EXPECT_EQ(Book().GetAcceptMissionCount(kDaily, 20), 1);
  EXPECT_EQ(RenewsAt(kDaily), renews);
  EXPECT_EQ(Book().GetMissionRefreshCostCount(kDaily, price), 0);
  // This makes three refreshes used against a maximum of two. The remainder is held at 0, and
  // price is set to null rather than keeping the record from the call before.
  Book().SetMissionAcceptList(paid, 10);
  EXPECT_EQ(Book().GetMissionRefreshCostCount(kDaily, price), 0) << "never below 0";
  EXPECT_FALSE(price) << "no price row past the last";

  Book().AddMissionClearCnts(kWeekly, 2);
  // The clear count goes 0, 2 and then stops at 0 instead of reaching -3.
  Book().AddMissionClearCnts(kWeekly, -5);
  EXPECT_EQ(Book().GetCompleteMissionCount(kWeekly), 0);
  EXPECT_EQ(Book().GetCompleteMissionCount(kMonthly), 0);
  EXPECT_TRUE(Book().IsOpenMissionPanel()) << "an open quest of 0";
}

TEST_F(MissionBoard, ABoardClosedUntilItsQuestIsCleared) {
  // Set directly because the system value loaded in SetUp is 0, which leaves the board open from
  // the start.
  Book()._openMissionQuestIndex = 401;
  EXPECT_FALSE(Book().IsOpenMissionPanel());
  C2S::sNetRecv_NtfyQuestClearListT cleared;
  auto clear = std::make_shared<NP::sNetQuestClearInfoT>();
  clear->QuestIdx = 401;
  clear->ClearCnt = 1;
  cleared.QuestClearList.Items().push_back(clear);
  Book().RecvPkt_QuestClearList(cleared);
  EXPECT_TRUE(Book().IsOpenMissionPanel());
}

// The renewal's next time moves on by one period from the stored one, in UTC.
struct RenewalCase {
  // Used both as the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores, and as the text printed on a failure.
  const char* what;
  int32_t period;
  const char* renews;
  const char* next;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const RenewalCase& c, std::ostream* os) { *os << c.what; }

class MissionResets : public MissionBoard, public testing::WithParamInterface<RenewalCase> {};

TEST_P(MissionResets, ARenewalResetsThePeriodAndMovesOnOnePeriod) {
  const auto& c = GetParam();
  const int64_t renews = MissionUtc(c.renews);
  // One second before the due moment, so the checks below see both sides of it.
  clock->Start(renews - 1);
  Book().SetMissionData([&] {
    C2S::sNetRecv_NtfyMissionInfoT push;
    // The book adds 5 seconds to the server's reset, so 5 are taken off here to make the period
    // due exactly at renews. The counts 3 and 4 are nonzero so that their reset can be seen.
    for (auto* info : {&push.DailyInfo, &push.WeeklyInfo, &push.MonthlyInfo}) *info = Info(renews - 5, 3, 4);
    return push;
  }());
  EXPECT_FALSE(Book().IsMissionRefresh(c.period));
  // This lands exactly on the due moment, so the period counts as due at that time and not only
  // after it.
  clock->Advance(1);
  EXPECT_TRUE(Book().IsMissionRefresh(c.period)) << "due at the server's reset plus 5 s";
  C2S::sNetRecv_MissionRefreshT renewed;
  renewed.PeriodType = static_cast<eNetQuestPeriodType>(c.period);
  renewed.RandomList = std::vector<int64_t>{c.period == kDaily ? 301 : c.period == kWeekly ? 311 : 321};
  Book().SetMissionAcceptList(renewed, 0);
  EXPECT_EQ(RenewsAt(c.period).ToUnixSeconds(), MissionUtc(c.next));
  EXPECT_EQ(Book().GetCompleteMissionCount(c.period), 0);
  std::shared_ptr<tbl::cMissionRefreshCostTable_Record> price;
  // The full maximum is back, which shows that the stored refresh count of 3 went to 0.
  EXPECT_EQ(Book().GetMissionRefreshCostCount(c.period, price), 2);
  EXPECT_FALSE(Book().IsMissionRefresh(c.period));
}

// The dates sit on Berlin's clock changes, where a local day has 23 or 25 hours; a step taken in
// local time would miss the expected second. The last case has no 31 February, so the day is cut
// to the 28th.
INSTANTIATE_TEST_SUITE_P(
    Periods, MissionResets,
    testing::Values(RenewalCase{"daily_into_summer_time", kDaily, "2026-03-29 00:00:05", "2026-03-30 00:00:05"},
                    RenewalCase{"daily_out_of_summer_time", kDaily, "2026-10-25 05:00:05", "2026-10-26 05:00:05"},
                    RenewalCase{"weekly_sunday", kWeekly, "2026-10-25 00:00:05", "2026-11-01 00:00:05"},
                    RenewalCase{"weekly_saturday", kWeekly, "2026-03-28 05:00:05", "2026-04-04 05:00:05"},
                    RenewalCase{"monthly", kMonthly, "2026-03-29 00:00:05", "2026-04-29 00:00:05"},
                    RenewalCase{"monthly_short", kMonthly, "2026-01-31 00:00:05", "2026-02-28 00:00:05"}),
    [](const auto& info) { return std::string(info.param.what); });

// --- The renewal request over the game connection ----------------------------------

class MissionOnline : public statetest::Loopback<MissionBoard> {
 public:
  void SetUp() override {
    statetest::Loopback<MissionBoard>::SetUp();
    ASSERT_TRUE(ConnectGame());
  }
  size_t Refreshes() const {
    const auto pids = Pids();
    return static_cast<size_t>(std::count(pids.begin(), pids.end(), static_cast<uint16_t>(C2S::eNetSendPID::MissionRefresh)));
  }
  // Sets the answer for MissionRefresh requests, for the daily period only. It stays in force for
  // later requests until another call replaces it or replies is cleared.
  void ReplyRefresh(eNetResultType result, std::vector<int64_t> offer = {}) {
    C2S::sNetRecv_MissionRefreshT r;
    r.Result = result;
    r.PeriodType = eNetQuestPeriodType::DAILY;
    r.RandomList = std::move(offer);
    Reply(C2S::eNetSendPID::MissionRefresh, r);
  }
  static bool Until(const std::function<bool()>& done) { return statetest::LoopbackGame::PumpUntil(done); }
  // For checks that nothing more happens: there is no condition to wait for, so the network is
  // pumped for a short fixed time.
  static void Settle() { nettest::PumpFor(std::chrono::milliseconds(60)); }
};

// The mission scenario: a due period, a refused renewal, its one retry 3 s later.
TEST_F(MissionOnline, ARefusedRenewalIsTriedOnceMoreThreeSecondsLater) {
  // With no arguments the text reads "ERRMSG_FAIL()", which shows that the popup's text came from
  // the string table and was not the bare key.
  EchoStrings({"ERRMSG_FAIL"}, 0);
  const int64_t reset = clock->UnixNow() + 100;
  Book().SetMissionData(Offer(reset, {301}));
  // not due yet: the screen only redraws
  Book().RefreshMission(kDaily);
  Settle();
  EXPECT_EQ(Refreshes(), 0u);
  EXPECT_EQ(recorder.Types(), std::vector<int>{105});
  recorder.Clear();

  // Jumps to 5 seconds past the due time of reset + 5. Start runs no engine frames, so nothing is
  // sent until the calls below.
  clock->Start(reset + 10);
  ReplyRefresh(eNetResultType::FAIL);
  dm->RefreshMission(kDaily);
  Book().RefreshMission(kDaily);  // one in flight: nothing more
  ASSERT_TRUE(Until([&] { return recorder.Types().size() == 1; }));
  EXPECT_EQ(Refreshes(), 1u);
  EXPECT_EQ(popups->Texts(), std::vector<std::string>{"ERRMSG_FAIL()"});
  std::vector<uint8_t> payload;
  for (const auto& f : server.Frames())
    if (f.pid == static_cast<uint16_t>(C2S::eNetSendPID::MissionRefresh)) payload = f.payload;
  const auto sent = NP::Decode<C2S::sNetSend_MissionRefresh>(payload);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->PeriodType, eNetQuestPeriodType::DAILY);
  // Terrain 0 asks for the whole period, not one city.
  EXPECT_EQ(sent->TerrainIdx, 0);

  // Replaces the refusal before the retry goes out, so the second request succeeds.
  ReplyRefresh(eNetResultType::SUCCESS, {302, 303});
  // 2.9 s and then 0.2 s put the 3 s mark between the two checks: no request before it, one after
  // it.
  clock->Advance(2.9);
  Settle();
  EXPECT_EQ(Refreshes(), 1u);
  clock->Advance(0.2);
  ASSERT_TRUE(Until([&] { return recorder.Types().size() == 2; }));
  EXPECT_EQ(Refreshes(), 2u);
  EXPECT_EQ(recorder.Types(), (std::vector<int>{105, 105}));
  // The next time is counted from the stored due time, so renewing a few seconds late does not
  // shift the schedule.
  EXPECT_EQ(RenewsAt(kDaily), runtime::DateTime::FromUnixSeconds(reset + 5).AddDays(1));
  EXPECT_EQ(Book().GetAcceptMissionCount(kDaily, 10), 2);
  EXPECT_EQ(Book().GetCompleteMissionCount(kDaily), 0);
}

TEST_F(MissionOnline, ARetryThatFailsTooIsNotRepeated) {
  // The reset lies 100 s back, so the daily period is due at once and the first RefreshMission
  // sends.
  const int64_t reset = clock->UnixNow() - 100;
  Book().SetMissionData(Offer(reset, {301}));
  ReplyRefresh(eNetResultType::FAIL);
  Book().RefreshMission(kDaily);
  ASSERT_TRUE(Until([&] { return recorder.Types().size() == 1; }));
  clock->Advance(3.1);
  ASSERT_TRUE(Until([&] { return recorder.Types().size() == 2; }));
  // Long enough for several more 3 s delays, so a retry that scheduled another would show up as a
  // third request.
  clock->Advance(10);
  Settle();
  EXPECT_EQ(Refreshes(), 2u);
  EXPECT_EQ(recorder.Types().size(), 2u);
}

TEST_F(MissionOnline, ALoginDropsAPendingRetryAndARequestLostInFlight) {
  const int64_t reset = clock->UnixNow() - 100;
  Book().SetMissionData(Offer(reset, {301}));
  ReplyRefresh(eNetResultType::FAIL);
  Book().RefreshMission(kDaily);
  ASSERT_TRUE(Until([&] { return recorder.Types().size() == 1; }));
  // Called while the retry is still waiting; the 5 s that follow pass its 3 s mark without a new
  // request.
  Book().InitializeMission();
  clock->Advance(5);
  Settle();
  EXPECT_EQ(Refreshes(), 1u) << "the retry was dropped";

  // a request whose reply never comes does not block the next session's
  {
    // The reply list is guarded by this mutex, so it is held while the list is emptied. The
    // requests that follow then get no answer.
    std::lock_guard lock(mutex);
    replies.clear();
  }
  Book().RefreshMission(kDaily);
  ASSERT_TRUE(Until([&] { return Refreshes() == 2; }));
  Book().RefreshMission(kDaily);
  Settle();
  EXPECT_EQ(Refreshes(), 2u) << "still in flight";
  // Clears the in-flight mark as well; without that the unanswered second request would block the
  // third for good.
  Book().InitializeMission();
  Book().RefreshMission(kDaily);
  ASSERT_TRUE(Until([&] { return Refreshes() == 3; }));
}

}  // namespace
