// The death penalties: the game server's list and single pushes over a
// loopback connection, the cap of thirty, the free recoveries of the day and
// their reset, and the recovery request's replies.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/Codec.h"
#include "messages/common/GrowthRecords_records.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/models/cPenaltyData.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterExpTable.h"

namespace {

namespace PenNP = VORN::NetPacket;
namespace PenC2S = VORN::NetPacket::C2S;
using VORN::eEventType;
using VORN::eNetResultType;

PenNP::sNetDiePenaltyInfoT PenOf(int32_t id, int64_t expires, uint64_t hero = 41) {
  PenNP::sNetDiePenaltyInfoT p;
  p.DiePenaltyId = id;
  p.CharUid = hero;
  p.DieLevel = 30;
  p.PenaltyExp = 1000 + id;
  p.ExperioedTime = expires;
  return p;
}

class PenaltyData : public statetest::Loopback<modeltest::ModelTest> {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    ASSERT_TRUE(ConnectGame());
    SystemValue("SYSTEM_RESET_TIME", "STRING", runtime::NrbfValue::String("05:00:00"));
    SystemValue("CHARACTER_DIE_PENALTY_FREE", "INT32", runtime::NrbfValue::Int32(3));
    SystemValue("CHARACTER_DIE_PENALTY_RECOVER_TIME", "INT32", runtime::NrbfValue::Int32(600));
    Rows(VORN::TableManager::characterExpTable(), R"([
      {"CHARACTER_LEVEL_INDEX":1,"CHARACTER_LEVEL":1,"CHARACTER_EXP":100,"TIER_TYPE":"NOVICE"},
      {"CHARACTER_LEVEL_INDEX":2,"CHARACTER_LEVEL":2,"CHARACTER_EXP":300,"TIER_TYPE":"NOVICE"},
      {"CHARACTER_LEVEL_INDEX":3,"CHARACTER_LEVEL":3,"CHARACTER_EXP":600,"TIER_TYPE":"NOVICE"}])");
    dm->HaveCharacterDatas().Add(uint64_t{41}, VORN::cCharacterData::Make(41, 1, 5001));
    recorder.Record(eEventType::PENALTY_UI_REFRESH_BTN);
    recorder.Record<VORN::cUserCharacterUpdateExpEvent>(eEventType::USER_CHARACTER_UPDATE_EXP);
  }
  VORN::cPenaltyData& Penalty() { return dm->PenaltyData(); }
  // The push as the game server sends it; waits for the handler's event.
  template <class R>
  void Push(PenC2S::eNetRecvPID pid, const R& record, size_t eventsAfter) {
    server.Send(static_cast<uint16_t>(pid), PenNP::EncodeToVector(record));
    ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return recorder.delivered.size() >= eventsAfter; }));
  }
  void PushList(const std::vector<PenNP::sNetDiePenaltyInfoT>& penalties, int8_t used) {
    PenC2S::sNetRecv_NtfyDiePenaltyListT push;
    push.DiePenalty = std::make_shared<PenNP::sNetDiePenaltyT>();
    push.DiePenalty->FreeTicketUseCnt = used;
    push.DiePenalty->ResetTmestamp = 1234;
    for (const auto& p : penalties) push.DiePenalty->List.Items().push_back(std::make_shared<PenNP::sNetDiePenaltyInfoT>(p));
    Push(PenC2S::eNetRecvPID::NtfyDiePenaltyList, push, recorder.delivered.size() + 1);
  }
  std::vector<int32_t> HeldIds() {
    std::vector<int32_t> out;
    for (const auto& p : Penalty().PenaltyInfos()) out.push_back(p.DiePenaltyId);
    return out;
  }
  // Sends a recovery answered with `result`; true once the reply was handled
  // (the completion ran or the message panel opened).
  bool Recover(int32_t id, bool free, eNetResultType result, int64_t exp, bool* completed) {
    PenC2S::sNetRecv_RecoveryDiePenaltyT reply;
    reply.Result = result;
    reply.DiePenaltyId = id;
    reply.RecoveryExp = exp;
    Reply(PenC2S::eNetSendPID::RecoveryDiePenalty, reply);
    const size_t panels = popups->panels.size();
    Penalty().SendPkt_RecovertyDiePenalty(id, free, [completed] { *completed = true; });
    return statetest::LoopbackGame::PumpUntil([&] { return *completed || popups->panels.size() > panels; });
  }
  int64_t Now() const { return clock->UnixNow(); }
};

// Thirty-five open penalties, two passed ones and an id listed twice: the
// thirty expiring last stay, earliest first, the first of the twice-listed
// id holds, and one refresh event is raised.
TEST_F(PenaltyData, AListPushKeepsTheThirtyExpiringLastEarliestFirst) {
  std::vector<PenNP::sNetDiePenaltyInfoT> list;
  for (int32_t i = 1; i <= 35; ++i) list.push_back(PenOf(i, Now() + 1000 - i * 10));  // id 35 expires first
  list.push_back(PenOf(90, Now() - 1));
  list.push_back(PenOf(91, Now()));  // expiring this very second is not open
  list.insert(list.begin() + 3, PenOf(2, Now() + 5000));  // id 2 again, later than all
  PushList(list, 1);

  std::vector<int32_t> expected;
  for (int32_t i = 30; i >= 1; --i) expected.push_back(i);
  EXPECT_EQ(HeldIds(), expected);
  EXPECT_EQ(Penalty().PenaltyInfos()[28].ExperioedTime, Now() + 1000 - 20) << "the first id 2 holds";
  EXPECT_TRUE(Penalty().HasPenaltyData());
  EXPECT_EQ(Penalty().FreeTicketUseCnt(), 1);
  EXPECT_EQ(Penalty().ResetTmestamp(), 1234);
  EXPECT_EQ(Penalty().DiePenaltyRecoverTime(), 600);
  EXPECT_TRUE(Penalty().IsResetTimerArmed());
  EXPECT_EQ(recorder.Types(), std::vector<int>{276});
  EXPECT_EQ(logs.Count(engine::LogType::Error, "DiePenaltyId 2 is listed twice"), 1u);

  // A new list replaces the old one whole.
  PushList({PenOf(7, Now() + 50)}, 0);
  EXPECT_EQ(HeldIds(), std::vector<int32_t>{7});
}

TEST_F(PenaltyData, ASinglePushAddsReplacesOrDropsOnePenalty) {
  PushList({PenOf(1, Now() + 100), PenOf(2, Now() + 200)}, 0);
  recorder.Clear();
  const struct {
    const char* what;
    PenNP::sNetDiePenaltyInfoT push;
    std::vector<int32_t> held;
    size_t events;
  } cases[] = {
      {"a new open one is added", PenOf(3, Now() + 50), {3, 1, 2}, 1},
      {"an open one replaces its id", PenOf(1, Now() + 300), {3, 2, 1}, 1},
      {"a passed one drops its id quietly", PenOf(2, Now() - 5), {3, 1}, 0},
      {"a passed unknown one changes nothing", PenOf(9, Now()), {3, 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    recorder.Clear();
    Penalty().Apply(c.push);
    EXPECT_EQ(HeldIds(), c.held);
    EXPECT_EQ(recorder.delivered.size(), c.events);
  }
}

TEST_F(PenaltyData, ASinglePushReachesTheModelFromTheGameServer) {
  PenC2S::sNetRecv_NtfyDiePenaltyInfoT push;
  push.DiePenalty = std::make_shared<PenNP::sNetDiePenaltyInfoT>(PenOf(12, Now() + 60));
  Push(PenC2S::eNetRecvPID::NtfyDiePenaltyInfo, push, 1);
  EXPECT_EQ(HeldIds(), std::vector<int32_t>{12});
}

// Three free recoveries a day, one used: two left, one after a free
// recovery, and three again five seconds after the daily reset, in UTC
// whatever the zone, across a clock change too.
TEST_F(PenaltyData, FreeRecoveriesCountDownAndReturnAfterTheResetInEveryZone) {
  const struct {
    const char* what;
    int64_t start;
    int64_t secondsToResetPlus5;
  } starts[] = {
      {"winter", 1772409600, 5 * 3600 + 5},        // 2026-03-02 00:00 UTC
      {"summer", 1782864000, 5 * 3600 + 5},        // 2026-07-01 00:00 UTC
      {"across the spring change", 1774738800, 6 * 3600 + 5},  // 2026-03-28 23:00 UTC
  };
  for (const auto& s : starts) {
    SCOPED_TRACE(s.what);
    Penalty().Clear();
    clock->Start(s.start);
    dm->HaveCharacterDatas().At(41)->SetExp(0);
    // Straight into the model: hours of frames would let the game
    // connection's ping lapse.
    PenNP::sNetDiePenaltyT list;
    list.FreeTicketUseCnt = 1;
    for (const auto& p : {PenOf(1, Now() + 3600), PenOf(2, Now() + 7200)})
      list.List.Items().push_back(std::make_shared<PenNP::sNetDiePenaltyInfoT>(p));
    Penalty().Apply(list);
    EXPECT_EQ(Penalty().GetFreeTicketCount(), 2);
    EXPECT_EQ(Penalty().FreeTicketResetCnt(), 3);

    bool completed = false;
    recorder.Clear();
    PenC2S::sNetRecv_RecoveryDiePenaltyT reply;
    reply.DiePenaltyId = 1;
    reply.RecoveryExp = 250;
    Penalty().RecvPkt_RecoveryDiePenalty(reply, true, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(HeldIds(), std::vector<int32_t>{2});
    EXPECT_EQ(Penalty().GetFreeTicketCount(), 1);
    const auto exp = recorder.Of<VORN::cUserCharacterUpdateExpEvent>(eEventType::USER_CHARACTER_UPDATE_EXP);
    ASSERT_EQ(exp.size(), 1u);
    EXPECT_EQ(exp[0]->_charUid, 41u);
    EXPECT_EQ(exp[0]->_getExp, 250);
    EXPECT_EQ(exp[0]->_curExp, 250);
    EXPECT_EQ(recorder.Of<VORN::cEventBase>(eEventType::PENALTY_UI_REFRESH_BTN).size(), 1u);

    clock->Advance(static_cast<double>(s.secondsToResetPlus5 - 1), 60.0f);
    EXPECT_EQ(Penalty().FreeTicketUseCnt(), 2);
    clock->Advance(1.0);
    EXPECT_EQ(Penalty().FreeTicketUseCnt(), 0);
    EXPECT_EQ(Penalty().GetFreeTicketCount(), 3);
  }
}

TEST_F(PenaltyData, AFailedRecoveryShowsTheResultNameAndDoesNotCallBack) {
  EchoStrings({"ERRMSG_FAIL_DB"}, 0);
  PushList({PenOf(5, Now() + 3600)}, 0);
  recorder.Clear();
  bool completed = false;
  ASSERT_TRUE(Recover(5, true, eNetResultType::FAIL_DB, 250, &completed));
  EXPECT_FALSE(completed);
  EXPECT_EQ(popups->Texts(), std::vector<std::string>{"ERRMSG_FAIL_DB()"});
  EXPECT_EQ(HeldIds(), std::vector<int32_t>{5});
  EXPECT_EQ(Penalty().FreeTicketUseCnt(), 0);
  EXPECT_TRUE(recorder.delivered.empty());
}

// The server's penalty is gone already, or names a hero the player does not
// own: the ticket still counts, the refresh is raised, the caller hears back.
TEST_F(PenaltyData, ARecoveryTheModelCannotMatchStillCountsTheTicket) {
  PushList({PenOf(5, Now() + 3600, 77)}, 0);
  const struct {
    int32_t id;
    const char* error;
  } cases[] = {{6, "penalty 6 is not held"}, {5, "no owned hero for penalty 5"}};
  int8_t used = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    recorder.Clear();
    logs.Clear();
    bool completed = false;
    ASSERT_TRUE(Recover(c.id, true, eNetResultType::SUCCESS, 99, &completed));
    EXPECT_TRUE(completed);
    EXPECT_EQ(Penalty().FreeTicketUseCnt(), ++used);
    EXPECT_EQ(recorder.Types(), std::vector<int>{276});
    EXPECT_EQ(logs.Count(engine::LogType::Error), 1u);
    EXPECT_EQ(logs.Count(engine::LogType::Error, c.error), 1u);
  }
  EXPECT_FALSE(Penalty().HasPenaltyData());
}

TEST_F(PenaltyData, ClearForgetsEverythingAndStopsTheResetTimer) {
  PushList({PenOf(5, Now() + 3600)}, 2);
  ASSERT_TRUE(Penalty().IsResetTimerArmed());
  EXPECT_EQ(Penalty().GetFreeTicketCount(), 1);
  Penalty().Clear();
  EXPECT_FALSE(Penalty().HasPenaltyData());
  EXPECT_FALSE(Penalty().IsResetTimerArmed());
  EXPECT_EQ(Penalty().FreeTicketResetCnt(), 0);
  EXPECT_EQ(Penalty().DiePenaltyRecoverTime(), 0);
  EXPECT_EQ(Penalty().ResetTmestamp(), 0);
}

}  // namespace
