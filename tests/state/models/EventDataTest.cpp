// The event model's records as the game server's pushes build them: day
// bits, login windows, purchase and refill claimables, missions and the
// final mission, the red dot, the table's notice and ended events, and the
// daily refresh 5 s after the reset (its "*Reset*"/"*InEveryZone*" tests
// also run under TZ=UTC and TZ=Europe/Berlin).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/SignIn_records.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/EventFixture.h"

namespace {

using namespace VORN;
using eventtest::EventModelTest;
namespace C2S = NetPacket::C2S;
namespace NP = NetPacket;
using KeyList = std::vector<int64_t>;

int64_t EventUtc(const char* text) { return runtime::DateTime::ParseExact(text).ToUnixSeconds(); }

std::vector<std::pair<int32_t, bool>> ProgressOf(const cEventData& events, int64_t eventIdx) {
  std::vector<std::pair<int32_t, bool>> out;
  if (const auto* progress = events.EventProgress().Find(eventIdx))
    for (const auto& [day, done] : *progress) out.emplace_back(day, done);
  return out;
}

TEST_F(EventModelTest, DayBitsMarkTheReceivedDays) {
  // a notice keeps only what the bits say
  const struct {
    int64_t bits;
    std::vector<std::pair<int32_t, bool>> progress;
  } cases[] = {{0b101, {{1, true}, {2, false}, {3, true}}},
               {0, {}},
               {-1, {}},
               {std::numeric_limits<int64_t>::min(), {}}};
  for (const auto& c : cases) {
    EventList({{600, c.bits, 1, false}});
    EXPECT_EQ(ProgressOf(Events(), 600), c.progress) << c.bits;
  }
  // bit 62 is day 63
  EventList({{600, int64_t{1} << 62, 1, false}});
  const auto top = ProgressOf(Events(), 600);
  ASSERT_EQ(top.size(), 63u);
  EXPECT_EQ(top.back(), (std::pair<int32_t, bool>{63, true}));
  EXPECT_EQ(std::count_if(top.begin(), top.end(), [](const auto& p) { return p.second; }), 1);
}

TEST_F(EventModelTest, LoginWindowHoldsTodaysRunOfSteps) {
  // days 1 and 2 received; maxDay 7
  const struct {
    int32_t today;
    KeyList steps, claimable;
  } cases[] = {{7, {1, 2, 3, 4, 5, 6, 7}, {3, 4, 5, 6, 7}},
               {10, {8, 9, 10, 11, 12, 13, 14}, {8, 9, 10}},
               {14, {15, 16, 17, 18, 19, 20, 21}, {}},
               {0, {1, 2, 3, 4, 5, 6, 7}, {}}};
  for (const auto& c : cases) {
    EventList({{100, 0b11, c.today, false}});
    EXPECT_EQ(Keys(Events().LoginItemDic(), 100), c.steps) << c.today;
    EXPECT_EQ(Claimable(Events().LoginItemDic(), 100), c.claimable) << c.today;
    EXPECT_EQ(ProgressOf(Events(), 100).size(), 21u) << "every step has its entry";
  }
  EventList({{100, 0b11, 10, false}});
  const auto* step8 = Events().LoginItemDic().Find(100)->Find(8);
  ASSERT_NE(step8, nullptr);
  EXPECT_EQ(step8->_day, 1);
  EXPECT_EQ(step8->_itemIdx, 7008);
  EXPECT_EQ(step8->_itemCount, 8);
  EventList({{100, 0b11, 7, false}});
  EXPECT_EQ(Received(Events().LoginItemDic(), 100), (KeyList{1, 2}));
  EXPECT_EQ(*Events().EventRewardTodayDic().Find(100), 7);
}

TEST_F(EventModelTest, AFinishedEventThatGoesOnceReceivedIsNotListed) {
  // three steps, all received: the highest bit is step 3
  EventList({{101, 0b111, 3, false}, {100, 0, 1, false}});
  EXPECT_FALSE(Events().CurPlayingEventList().Contains(101));
  EXPECT_FALSE(Events().LoginItemDic().ContainsKey(101));
  EXPECT_FALSE(Events().EventRewardTodayDic().ContainsKey(101));
  EXPECT_TRUE(Events().CurPlayingEventList().Contains(100));
  EventList({{101, 0b011, 3, false}});
  EXPECT_TRUE(Events().CurPlayingEventList().Contains(101));
  // CONNECT: claimable up to today's step
  EXPECT_EQ(Claimable(Events().LoginItemDic(), 101), KeyList{3});
}

TEST_F(EventModelTest, PurchaseEventsOpenTheirStepsByPaymentAndDay) {
  // not bought: nothing; the flag the first list brings stays with later lists
  EventList({{300, 0, 3, false}, {200, 0, 2, false}});
  EXPECT_EQ(Claimable(Events().PaymentItemDic(), 300), KeyList{});
  // first purchase, by day: steps up to today's
  EXPECT_EQ(Claimable(Events().PaymentFirstItemDic(), 200), (KeyList{1, 2}));
  EventList({{300, 0, 3, true}});
  EXPECT_FALSE(Events().CheckPaymentEvent(300));

  // bought: the first and the last step at once, the others by day
  Events().SetEventDataPayment(9300);
  Events().SetFirstPaySetData();
  const struct {
    int32_t today;
    KeyList reward, first;
  } cases[] = {{0, {1, 4}, {1}}, {2, {1, 2, 4}, {1, 2}}};
  for (const auto& c : cases) {
    EventList({{300, 0, c.today, false}, {200, 0, c.today, true}});
    EXPECT_EQ(Claimable(Events().PaymentItemDic(), 300), c.reward) << c.today;
    EXPECT_EQ(Claimable(Events().PaymentFirstItemDic(), 200), c.first) << c.today;
  }
  EXPECT_TRUE(Events().CheckPaymentEvent(300));
  EXPECT_FALSE(Events().CheckPaymentEvent(999));
}

TEST_F(EventModelTest, UnknownEventsAreLoggedAndDropped) {
  EventList({{999, 0b1, 1, true}, {100, 0, 1, false}});
  EXPECT_EQ(logs.Count(engine::LogType::Error, "cEventData.SetEventData : Not find eventBasicTable : 999"), 1u);
  EXPECT_FALSE(Events().CurPlayingEventList().Contains(999));
  EXPECT_FALSE(Events().EventProgress().ContainsKey(999));
  EXPECT_TRUE(Events().CurPlayingEventList().Contains(100)) << "the rest of the list still counts";
  RefillList({Refill(998, 3, {})});
  EXPECT_FALSE(Events().RefillPaymentItemDic().ContainsKey(998));
  EXPECT_FALSE(Events().CurPlayingEventList().Contains(998));
}

TEST_F(EventModelTest, LoginRowsWithoutDaysOrARewardTableWithoutRowsHarmNothing) {
  Rows(TableManager::eventBasicTable(), R"([
      {"EVENT_INDEX":102,"EVENT_TYPE":"LOGINBONUS_DAILY_LOOP","PROGRESS":"EACH"},
      {"EVENT_INDEX":103,"EVENT_TYPE":"PAYMENT_REWARD","PROGRESS":"EACH"}])");
  Rows(TableManager::loginBonusTable(), R"([{"LOGINBONUS_INDEX":102,"STEP":1,"DAY":0}])");
  EventList({{102, 0, 5, false}, {103, 0, 1, true}});
  EXPECT_TRUE(Events().CurPlayingEventList().Contains(102));
  EXPECT_EQ(Keys(Events().LoginItemDic(), 102), KeyList{});
  EXPECT_FALSE(Events().CurPlayingEventList().Contains(103));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "no reward rows for event 103"), 1u);
}

TEST_F(EventModelTest, RefillTiersOpenUpToTheTierAndTheFinalOneEarly) {
  const struct {
    int8_t tier;
    std::vector<int32_t> claimed;
    KeyList claimable;
  } cases[] = {{4, {}, {1, 2, 3, 4, 5}}, {4, {2, 5}, {1, 3, 4}}, {3, {}, {1, 2, 3}}, {0, {}, {}}};
  for (const auto& c : cases) {
    RefillList({Refill(500, c.tier, c.claimed, false)});
    EXPECT_EQ(Claimable(Events().RefillPaymentItemDic(), 500), c.claimable) << int{c.tier};
    std::vector<int64_t> received(c.claimed.begin(), c.claimed.end());
    EXPECT_EQ(Received(Events().RefillPaymentItemDic(), 500), received);
    EXPECT_EQ(Events().RefillPaymentItemDic().Find(500)->Find(1)->_curTier, c.tier);
  }
  EXPECT_TRUE(Events().CurPlayingEventList().Contains(500));
  // the refill list overwrites the paid flag; a missing list keeps everything
  EXPECT_FALSE(Events().CheckPaymentEvent(500));
  RefillList({Refill(500, 1, {}, true)});
  EXPECT_TRUE(Events().CheckPaymentEvent(500));
  NP::C2S::sNetRecv_NtfyPaymentRefillListT none;
  none.List.SetNull();
  NetworkManager::inst().OnNtfyPaymentRefillList(std::make_shared<NP::C2S::sNetRecv_NtfyPaymentRefillListT>(none));
  EXPECT_EQ(Claimable(Events().RefillPaymentItemDic(), 500), KeyList{1});
}

TEST_F(EventModelTest, MissionsCountToTheirTargetAndTheFinalOneCountsTheOthers) {
  MissionDetails({Detail(400, 1, 12, false), Detail(400, 2, 1, true), Detail(400, 3, 9, false),
                  Detail(400, 4, 5, false), Detail(400, 9, 99, false)});
  const auto& missions = *Events().MissionRewardDic().Find(400);
  const struct {
    int64_t sub;
    int32_t shown;
    int64_t target;
    bool claimable, received;
  } cases[] = {
      {1, 10, 10, true, false},
      // one refine success does
      {2, 1, 1, false, true},
      {3, 9, 10, false, false},
      // the final mission reads at most the number of the others
      {4, 3, 3, true, false},
  };
  for (const auto& c : cases) {
    const auto* m = missions.Find(c.sub);
    ASSERT_NE(m, nullptr) << c.sub;
    EXPECT_EQ(m->_curValue, c.shown) << c.sub;
    EXPECT_EQ(m->_conditionValue, c.target) << c.sub;
    EXPECT_EQ(m->_isAbleAcceptReward, c.claimable) << c.sub;
    EXPECT_EQ(m->_isRewarded, c.received) << c.sub;
  }
  EXPECT_FALSE(missions.ContainsKey(9)) << "a mission the table lacks is ignored";
  // the final mission with fewer than the others done, and a single update
  NP::C2S::sNetRecv_NtfyEventDetailT one;
  one.Data = Detail(400, 4, 2, false);
  recorder.Record<cCommonEventRedDotActive>(eEventType::COMMON_EVENT_REDDOT_ACTIVE);
  NetworkManager::inst().OnNtfyEventDetail(std::make_shared<NP::C2S::sNetRecv_NtfyEventDetailT>(one));
  EXPECT_EQ(missions.Find(4)->_curValue, 2);
  EXPECT_FALSE(missions.Find(4)->_isAbleAcceptReward);
  ASSERT_EQ(recorder.delivered.size(), 1u);
  EXPECT_EQ(recorder.At<cCommonEventRedDotActive>(0)._eventIdx, 0);
}

TEST_F(EventModelTest, RedDotFollowsTheClaimableEventsOnlyOnTheGeneralCheck) {
  EventList({{100, 0, 1, false}});
  EXPECT_TRUE(RedDot()) << "step 1 is claimable";
  dm->HideRunMainPanelMenuAlarm(ePanelBtnType::EVENT);
  // an event's own red-dot event is for its screens
  if (auto* bus = EventManager::inst()) bus->OnEventRedDotActive(100);
  EXPECT_FALSE(RedDot());
  if (auto* bus = EventManager::inst()) bus->OnEventRedDotActive(0);
  EXPECT_TRUE(RedDot());
  EventList({{100, 0b1, 1, false}});
  EXPECT_FALSE(RedDot()) << "nothing left to claim";
}

// The notices enter the list whatever their dates; an event whose run ended
// stays shown until its display end, compared in UTC.
TEST_F(EventModelTest, EndedEventsStayShownUntilTheirDisplayEndInEveryZone) {
  const struct {
    const char* now;
    bool ended;
  } cases[] = {{"2026-03-29 01:00:00", false},
               {"2026-03-29 01:30:00", true},
               {"2026-03-29 23:59:59", true},
               {"2026-03-30 00:00:00", false}};
  for (const auto& c : cases) {
    clock->Start(EventUtc(c.now));
    Events().Init();
    const auto& ended = Events().CurEndEventList();
    EXPECT_EQ(std::count(ended.begin(), ended.end(), 601), c.ended ? 1 : 0) << c.now;
    EXPECT_TRUE(Events().CurPlayingEventList().Contains(600)) << c.now;
    EXPECT_TRUE(Events().CurPlayingEventList().Contains(601)) << c.now;
  }
  EXPECT_EQ(cEventData::GetTotalSeconds(runtime::DateTime::UtcNow()), EventUtc("2026-03-30 00:00:00"));
  EXPECT_EQ(cEventData::GetTotalSeconds(runtime::DateTime::UtcNow().ToLocalTime()), EventUtc("2026-03-30 00:00:00"));
}

TEST_F(EventModelTest, ABadTableDateIsLoggedAndTheRestStillCounts) {
  Rows(TableManager::eventBasicTable(), R"([
      {"EVENT_INDEX":602,"EVENT_TYPE":"NONE","DATE_END":"2026-13-45","DISPLAY_END":"2027-01-01"},
      {"EVENT_INDEX":603,"EVENT_TYPE":"NONE","DATE_END":"2026-01-01","DISPLAY_END":"2099-01-01"}])");
  Events().Init();
  EXPECT_EQ(logs.Count(engine::LogType::Error, "bad date 2026-13-45 of event 602"), 1u);
  EXPECT_EQ(Events().CurEndEventList(), KeyList{603});
  EXPECT_TRUE(Events().CurPlayingEventList().Contains(602));
}

// ---- The daily refresh over the loopback game server ----------------------------------

class EventRefresh : public statetest::Loopback<EventModelTest> {
 public:
  void SetUp() override {
    statetest::Loopback<EventModelTest>::SetUp();
    SystemValue("SYSTEM_RESET_TIME", "STRING", runtime::NrbfValue::String("05:00:00"));
    ASSERT_TRUE(ConnectGame());
  }
  size_t Sent(C2S::eNetSendPID pid) const {
    const auto pids = Pids();
    return static_cast<size_t>(std::count(pids.begin(), pids.end(), static_cast<uint16_t>(pid)));
  }
  static void Settle() { nettest::PumpFor(std::chrono::milliseconds(60)); }
  // Long stretches of game time in 60 s frames, each followed by the real
  // time the server's ping reply takes to come in (missed replies close the
  // connection).
  void LiveFor(double seconds) {
    for (double left = seconds; left > 1e-9; left -= 60) {
      clock->Advance(std::min(60.0, left), 60.0f);
      ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return !nm->IsPingAwaited(); }));
    }
  }
};

// Berlin moves its clocks at 01:00 UTC that Sunday; the refresh keeps to
// 05:00:05 UTC, every day, even when no new event list comes.
TEST_F(EventRefresh, DailyRefreshFollowsTheResetPlusFiveSecondsInEveryZone) {
  C2S::sNetRecv_PaymentRefillListT refills;
  refills.List = std::vector<std::shared_ptr<NP::sNetPaymentRefillInfoT>>{Refill(500, 2, {1})};
  Reply(C2S::eNetSendPID::PaymentRefillList, refills);
  // a day of pings answered, so the connection lives
  Reply(C2S::eNetSendPID::Ping, C2S::sNetRecv_PingT{});
  clock->Start(EventUtc("2026-03-29 04:59:50"));
  EventList({{100, 0, 1, false}});
  clock->Advance(14.5, 0.5f);
  Settle();
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyEventRefresh), 0u) << "05:00:04.5";
  clock->Advance(1.0, 0.5f);
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Sent(C2S::eNetSendPID::PaymentRefillList) == 1; }))
      << testing::PrintToString(Pids());
  std::vector<uint16_t> refresh;
  for (const uint16_t pid : Pids())
    if (pid == static_cast<uint16_t>(C2S::eNetSendPID::NtfyEventRefresh) ||
        pid == static_cast<uint16_t>(C2S::eNetSendPID::PaymentRefillList))
      refresh.push_back(pid);
  EXPECT_EQ(refresh, (std::vector<uint16_t>{static_cast<uint16_t>(C2S::eNetSendPID::NtfyEventRefresh),
                                            static_cast<uint16_t>(C2S::eNetSendPID::PaymentRefillList)}));
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Events().RefillPaymentItemDic().ContainsKey(500); }));
  EXPECT_EQ(Received(Events().RefillPaymentItemDic(), 500), KeyList{1});

  // no list came back: the next day's refresh is armed all the same
  LiveFor(86400 - 10);
  Settle();
  ASSERT_TRUE(nm->isConnectToGameServer());
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyEventRefresh), 1u);
  clock->Advance(12, 0.5f);
  EXPECT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Sent(C2S::eNetSendPID::NtfyEventRefresh) == 2; }));
}

TEST_F(EventRefresh, AfterTheLoginResetNoRefreshComes) {
  clock->Start(EventUtc("2026-10-25 04:59:00"));
  EventList({{100, 0, 1, false}});
  Events().Init();
  EXPECT_TRUE(Events().EventProgress().Count() == 0);
  clock->Advance(120, 1.0f);
  Settle();
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyEventRefresh) + Sent(C2S::eNetSendPID::PaymentRefillList), 0u);
  // nor does the red-dot check run
  EventList({{100, 0, 1, false}});
  Events().Init();
  RefillList({Refill(500, 2, {})});
  dm->HideRunMainPanelMenuAlarm(ePanelBtnType::EVENT);
  if (auto* bus = EventManager::inst()) bus->OnEventRedDotActive(0);
  EXPECT_FALSE(RedDot());
  EXPECT_EQ(Claimable(Events().RefillPaymentItemDic(), 500), (KeyList{1, 2}));
}

}  // namespace
