// The arena model's own rules: tiers from points and ranking, seasons, the
// matching ban before a time-limited zone closes, the daily rematch count
// and its confirmation popups, the result push, the stored-battle replay and
// the start's refusals.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "arena_sim/AiArena.h"
#include "arena_sim/AiLinkBuffGroupManager.h"
#include "arena_sim/ArenaBattleInputs.h"
#include "arena_sim/ArenaFixture.h"
#include "arena_sim/EventStream.h"
#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/common/Codec.h"
#include "state/models/cArenaData.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaModeTable.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cArenaSeasonTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapLimitKeyTable.h"
#include "tables/gen/cMapLimitTable.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"
#include "tests/support/Fixtures.h"

namespace {

namespace NP = VORN::NetPacket;
namespace C2S = VORN::NetPacket::C2S;
using TM = VORN::TableManager;
using VORN::cArenaData;

// 2026-03-02 is a Monday; hours from its midnight UTC.
constexpr int64_t kMonday = modeltest::TestClock::kDefaultStart;
int64_t At(int hour, int minute, int second = 0) { return kMonday + hour * 3600 + minute * 60 + second; }

class ArenaStanding : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    Rows(TM::arenaRankTable(), R"([
      {"RANK_INDEX":1,"RANK_JUDGE_TYPE":"RANK_POINT","RANK_MIN_VALUE":0,"RANK_MAX_VALUE":999},
      {"RANK_INDEX":2,"RANK_JUDGE_TYPE":"RANK_POINT","RANK_MIN_VALUE":1000,"RANK_MAX_VALUE":1999},
      {"RANK_INDEX":3,"RANK_JUDGE_TYPE":"USER_RANKING","RANK_MIN_VALUE":2000,"RANKING_MIN_VALUE":4,"RANKING_MAX_VALUE":10},
      {"RANK_INDEX":4,"RANK_JUDGE_TYPE":"USER_RANKING","RANK_MIN_VALUE":2000,"RANKING_MIN_VALUE":1,"RANKING_MAX_VALUE":3}])");
    Rows(TM::arenaSeasonTable(), R"([{"SEASON_INDEX":1},{"SEASON_INDEX":2},{"SEASON_INDEX":3}])");
    Rows(TM::mapBasicTable(), R"([
      {"MAP_INDEX":500,"AREA_TYPE":"ZONE_LIMIT"},{"MAP_INDEX":501,"AREA_TYPE":"ZONE_LIMIT"},
      {"MAP_INDEX":10,"AREA_TYPE":"ZONE_FIELD"},{"MAP_INDEX":900,"AREA_TYPE":"INSTANCE_PVP"}])");
    VORN::detail::Row(TM::mapBasicTable(), int64_t{500})->mapLimitIndex = 50;
    VORN::detail::Row(TM::mapBasicTable(), int64_t{501})->mapLimitIndex = 51;
    Rows(TM::mapLimitTable(), R"([{"MAP_LIMIT_INDEX":50,"MAP_LIMIT_TYPE":"WEEKLY_LIMIT"},
                                  {"MAP_LIMIT_INDEX":52,"MAP_LIMIT_TYPE":"USER_LIMIT_TIME"}])");
  }
  cArenaData& Arena() { return dm->ArenaData(); }
  void Enter(int64_t map) { dm->UpdateMapInfos(*VORN::detail::Row(TM::mapBasicTable(), map)); }
  void LimitTime(int64_t group, int64_t remainMs) {
    C2S::sNetRecv_NtfyMapLimitTimeInfoListT list;
    auto info = std::make_shared<NP::sNetMapLimitTimeInfoT>();
    info->GroupIdx = group;
    info->BaseLimitTime = remainMs;
    list.List.push_back(info);
    dm->RecvPkt_NtfyMapLimitTimeInfoList(list);
  }
};

int64_t RankIndex(const std::shared_ptr<VORN::tbl::cArenaRankTierTable_Record>& r) { return r ? r->RANK_INDEX : 0; }

// Ranking-judged tiers at the end of the table need both the points and a
// position in range; every other standing falls to the point-judged tiers.
TEST_F(ArenaStanding, RankTableFromPointsAndRanking) {
  struct Case {
    int32_t point;
    uint32_t ranking;
    int64_t tier, next;
  };
  const std::vector<Case> cases = {
      {0, 0, 1, 2},         {999, 0, 1, 2},   {1000, 99, 2, 3},
      {2500, 2, 4, 0},      {2500, 5, 3, 4},  {2000, 10, 3, 4},
      {1500, 2, 2, 3},      // a top position without the points
      {2500, 50, 0, 0},     // above every point tier, outside every ranking range
      {2500, 4294967295u, 0, 0},  // compared as 64-bit: no wrap into a range
      {-5, 0, 1, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RankIndex(cArenaData::GetRankTable(c.point, c.ranking)), c.tier) << c.point << "/" << c.ranking;
    EXPECT_EQ(RankIndex(Arena().GetNextRankData(c.point, c.ranking)), c.next) << c.point << "/" << c.ranking;
  }
  Arena().SeasonUid = 2;
  ASSERT_NE(Arena().GetNextValue(), nullptr);
  EXPECT_EQ(Arena().GetNextValue()->SEASON_INDEX, 3);
  Arena().SeasonUid = 3;
  EXPECT_EQ(Arena().GetNextValue(), nullptr) << "the last season";
  Arena().SeasonUid = 9;
  EXPECT_EQ(Arena().GetNextValue(), nullptr) << "a season the table lacks";
}

// The three tests treat their boundary apart: the zone's own time forbids at
// exactly the limit, the weekly reset allows at exactly the limit, the
// opening window forbids at exactly the limit.
TEST_F(ArenaStanding, MatchingTimeLimitBounds) {
  SystemValue("SYSTEM_RESET_TIME", "STRING", runtime::NrbfValue::String("05:00:00"));
  Rows(TM::mapLimitKeyTable(), R"([
    {"MAP_LIMIT_INDEX":51,"MAP_LIMIT_KEY":1,"OPEN_TIME_01":10,"KEEP_HOUR_01":2,"OPEN_TIME_02":22,"KEEP_HOUR_02":4}])");
  struct Case {
    const char* name;
    int64_t map;
    int64_t now;
    int64_t remainMs;  // own time of the zone's group; < 0 for none
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"outside a time-limited zone", 10, At(4, 59, 30), -1, true},
      {"own time exactly the limit", 500, At(1, 0), 60'000, false},
      {"own time above the limit, weekly reset far", 500, At(1, 0), 61'000, true},
      {"weekly reset exactly the limit away", 500, At(4, 59), 3'600'000, true},
      {"weekly reset 30 s away", 500, At(4, 59, 30), 3'600'000, false},
      {"window closes exactly the limit away", 501, At(11, 59), -1, false},
      {"window closes 61 s away", 501, At(11, 58, 59), -1, true},
      {"first window closed this hour", 501, At(12, 30), -1, false},
      // Its closing hour (12) is behind the current one: the second window,
      // 22 + 4, closes at 02:00 tomorrow.
      {"second window runs past midnight", 501, At(23, 30), -1, true},
  };
  for (const auto& c : cases) {
    clock->Start(c.now);
    if (c.remainMs >= 0) LimitTime(VORN::detail::Row(TM::mapBasicTable(), c.map)->mapLimitIndex, c.remainMs);
    Enter(c.map);
    EXPECT_EQ(Arena().IsValidSendPktTime(), c.allowed) << c.name;
    Enter(10);  // leave, so the next case enters anew
  }
}

TEST_F(ArenaStanding, MissingMapLimitRowsRefuseMatchingWithTheMessage) {
  EchoStrings({"MSG_ARENA_CANNOT_USE_TIME_INSTANCE"}, 1);
  SystemValue("ARENA_CANNOT_USE_TIME_INSTANCE", "INT32", runtime::NrbfValue::Int32(3));
  Enter(501);  // no key row for its limit
  EXPECT_FALSE(Arena().IsValidSendPktTime());
  LimitTime(51, 600'000);  // own time known, but no limit row for 51
  EXPECT_FALSE(Arena().IsValidSendPktTime());
  Arena().SendNetArenaMatching();
  EXPECT_EQ(popups->Texts(), (std::vector<std::string>{"MSG_ARENA_CANNOT_USE_TIME_INSTANCE(3)"}));
}

// The first read sets the reset moment without touching the count the
// snapshot gave; a read at or after it zeroes the count. Times are UTC
// whatever the process's zone, DST Sunday included.
TEST_F(ArenaStanding, RematchCountResetsAtTheDailyResetInEveryZone) {
  SystemValue("SYSTEM_RESET_TIME", "STRING", runtime::NrbfValue::String("05:00:00"));
  const int64_t dstSunday = 1'774'742'400;  // 2026-03-29 00:00 UTC; Berlin moves at 01:00 UTC
  for (const char* zone : {"UTC", "Europe/Berlin"}) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", zone, 1);
    tzset();
    cArenaData arena;
    clock->Start(dstSunday + 30 * 60);
    arena.SetRematchingCnt(3);
    EXPECT_EQ(arena.RematchingCnt(), 3) << zone;
    clock->Start(dstSunday + 5 * 3600 - 1);
    EXPECT_EQ(arena.RematchingCnt(), 3) << zone;
    clock->Start(dstSunday + 5 * 3600);
    EXPECT_EQ(arena.RematchingCnt(), 0) << zone;
    arena.SetRematchingCnt(2);
    clock->Start(dstSunday + 86400 + 5 * 3600 - 1);
    EXPECT_EQ(arena.RematchingCnt(), 2) << zone << ": the next reset is the next day's";
    clock->Start(dstSunday + 86400 + 5 * 3600);
    EXPECT_EQ(arena.RematchingCnt(), 0) << zone;
    if (saved.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", saved.c_str(), 1);
    }
    tzset();
  }
}

TEST_F(ArenaStanding, RematchConfirmationShowsTheRemainingCountOrOnlyANotice) {
  EchoStrings({"UI_PVP_REMATCH"}, 1);
  SystemValue("ARENA_BATTLE_REMATCH_REQUIRE_VALUE", "INT64", runtime::NrbfValue::Int64(300));
  std::vector<bool> answers;
  Arena().SetRematchingCnt(3);
  Arena().ShowPopupTargetChange([&](bool a) { answers.push_back(a); }, "UI_PVP_REMATCH");
  // The prompt goes through the popups' cost record, which the cost window reads.
  EXPECT_EQ(windows.Count("UIPopup_Common_Cost"), 0u) << "opened by name, the window could not read the list";
  ASSERT_EQ(popups->costs.size(), 1u);
  const VORN::CostPopupSetup& cost = popups->costs.back();
  EXPECT_EQ(cost.contents, "UI_PVP_REMATCH(2)");
  EXPECT_EQ(cost.currencyType, 13) << "FESO";
  EXPECT_EQ(cost.amount, 300);
  EXPECT_FALSE(cost.isFreeText);
  ASSERT_TRUE(cost.onClickAction);
  cost.onClickAction(true);
  EXPECT_EQ(answers, (std::vector<bool>{true}));

  Arena().SetRematchingCnt(5);
  Arena().ShowPopupTargetChange([&](bool a) { answers.push_back(a); }, "UI_PVP_REMATCH");
  EXPECT_EQ(popups->costs.size(), 1u);
  ASSERT_EQ(popups->dialogs.size(), 1u);
  EXPECT_EQ(popups->dialogs[0].second.buttonTexts.size(), 2u);
  popups->Press(VORN::eDialogButtonType::RightButton);
  EXPECT_EQ(answers.size(), 1u) << "the plain notice never answers";
}

// The first result after start-up shows no rank change; later ones keep the
// step shown before for the result screen to compare.
TEST_F(ArenaStanding, ResultPushUpdatesTheStandingAndKeepsTheShownStep) {
  recorder.Record(VORN::eEventType::ARENA_RECV_RESULT);
  C2S::sNetRecv_NtfyArenaBattleResultT push;
  push.RankStep = VORN::eNetArenaRankStep::SILVER_1;
  push.RankPoint = 1200;
  push.RankNo = 33;
  push.Win = 4;
  push.Lose = 1;
  push.Streak = 2;
  push.DailyPoint = 40;
  push.ArenaPoint = 777;
  Arena().RecvPkt_ArenaBattleResult(push);
  EXPECT_EQ(Arena().preRankStep, VORN::eNetArenaRankStep::SILVER_1);
  push.RankStep = VORN::eNetArenaRankStep::GOLD_3;
  Arena().RecvPkt_ArenaBattleResult(push);
  EXPECT_EQ(Arena().preRankStep, VORN::eNetArenaRankStep::SILVER_1);
  EXPECT_EQ(Arena().RankStep, VORN::eNetArenaRankStep::GOLD_3);
  EXPECT_TRUE(Arena().IsRecvResult);
  EXPECT_EQ(Arena().RankPoint, 1200);
  EXPECT_EQ(Arena().EarnArenaPointDaily, 40);
  EXPECT_EQ(dm->GetCurrencyCount(VORN::eNetCurrencyType::ARENA_POINT), 777);
  EXPECT_EQ(recorder.delivered.size(), 2u);
}

// A stored battle prepared for its replay hands the simulation the same
// inputs as the battle itself.
TEST_F(ArenaStanding, ReplayOfAStoredBattleGivesItsOwnBattleInputs) {
  static const bool loaded = [] {
    const std::string err = AiArenaLib::LoadTablesFromJsonDir(vorn::test::FixturePath("arena/tables"));
    EXPECT_TRUE(err.empty()) << err;
    return err.empty();
  }();
  ASSERT_TRUE(loaded);
  const auto bytes = vorn::test::ReadFixture("arena/decks/duel_history.bin");
  const auto history = NP::Decode<NP::sNetArenaHistory>(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_NE(history, nullptr);
  Rows(TM::arenaModeTable(), R"([{"ARENA_MODE_TYPE":"NORMAL","MAP_INDEX":900}])");
  Arena().PrepareReplay(history);
  EXPECT_EQ(Arena().CurReplayHistoryData(), history);
  EXPECT_EQ(Arena().VSFamilyDeckInfo().VsFamilyName, history->VsFamilyName);
  EXPECT_EQ(windows.Count("UIPanel_LoadingMain"), 1u) << "the arena world opens";
  EXPECT_EQ(dm->CurMapIndex(), 900);

  const AiArenaLib::ArenaBattleInputs prepared(Arena().MyFamilyDeckInfo(), Arena().VSFamilyDeckInfo().VsUserDeckInfo.ToVector(),
                                               Arena().ArenaRandomSeed(), Arena().SeasonUid);
  const auto expected = AiArenaLib::ArenaBattleInputs::FromHistory(*history, Arena().SeasonUid);
  EXPECT_EQ(prepared.arenaRandomSeed, expected.arenaRandomSeed);
  ASSERT_EQ(prepared.RoundCount(), expected.RoundCount());
  ASSERT_GT(prepared.RoundCount(), 0u);
  for (size_t r = 0; r < prepared.RoundCount(); ++r) {
    std::vector<std::string> lines[2];
    int side = 0;
    for (const auto* in : {&prepared, &expected}) {
      AiArenaLib::AiLinkBuffGroupManager::ResetIdsForTests();
      AiArenaLib::EventRecorder rec(true);
      auto round = in->StartRound(r, rec.Callback());
      ASSERT_TRUE(round);
      round->Arena().Calculate();
      lines[side++] = rec.Lines();
    }
    EXPECT_EQ(lines[0], lines[1]) << "round " << r;
    EXPECT_FALSE(lines[0].empty());
  }
}

// The arena start on the loopback game server. The daily feso count comes
// from the server (its battle error push, its start reply); a refusal with
// no reply, the server's error push or the client's own when the start is
// lost with its connection or its reply does not decode, carries no count
// and leaves the one shown.
class ArenaStart : public statetest::Loopback<ArenaStanding> {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    ASSERT_TRUE(ConnectGame());
    C2S::sNetRecv_NtfyArenaBattleErrorT push;
    push.DailyFesoCnt = 5;
    server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyArenaBattleError), VORN::NetPacket::EncodeToVector(push));
    ASSERT_TRUE(Pump([&] { return Arena().FesoCount == 5; }));
  }
  static bool Pump(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      engine::Engine::Tick(0.0f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

TEST_F(ArenaStart, AStartRefusedWithoutAReplyKeepsTheDailyFesoCount) {
  const uint16_t start = static_cast<uint16_t>(C2S::eNetSendPID::ArenaBattleStart);
  const uint16_t startReply = static_cast<uint16_t>(VORN::NetworkManager::GetPairRecvPid(start));
  const struct {
    const char* name;
    std::function<void(ArenaStart&)> answer;  // what the game server does with the start
    uint16_t fesoAfter;
    const char* said;
  } cases[] = {
      {"refused by the server, with its count",
       [startReply](ArenaStart& t) {
         C2S::sNetRecv_ArenaBattleStartT reply;
         reply.Result = VORN::eNetResultType::FAIL;
         reply.DailyFesoCnt = 2;
         t.server.Send(startReply, VORN::NetPacket::EncodeToVector(reply));
       },
       2, "ERRMSG_FAIL"},
      {"refused by the server's error push, which carries no count",
       [](ArenaStart& t) {
         C2S::sNetRecv_NtfyErrorMsgT refusal;
         refusal.SendPid = C2S::eNetSendPID::ArenaBattleStart;
         refusal.Result = VORN::eNetResultType::FAIL;
         t.server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyErrorMsg), VORN::NetPacket::EncodeToVector(refusal));
       },
       5, "ERRMSG_FAIL"},
      {"answered undecodably",
       [startReply](ArenaStart& t) { t.server.Send(startReply, std::vector<uint8_t>{0xff, 0xff, 0xff, 0x7f}); }, 5,
       "ERRMSG_FAIL"},
      {"lost with its connection", [](ArenaStart& t) { ASSERT_TRUE(t.ConnectGame()); }, 5, "ERRMSG_NOT_CONNECTED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    popups->panels.clear();
    const size_t framesBefore = server.FrameCount();
    Arena().SendArenaBattleStart(false, false);
    ASSERT_TRUE(server.WaitForFrames(framesBefore + 1));
    ASSERT_EQ(server.Frames().back().pid, start);
    c.answer(*this);
    ASSERT_TRUE(Pump([&] { return !popups->panels.empty(); }));
    EXPECT_EQ(popups->Texts(), std::vector<std::string>{c.said});
    EXPECT_EQ(Arena().FesoCount, c.fesoAfter);
    // The server's word again: the count it gives stands.
    C2S::sNetRecv_NtfyArenaBattleErrorT push;
    push.DailyFesoCnt = 5;
    server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyArenaBattleError), VORN::NetPacket::EncodeToVector(push));
    ASSERT_TRUE(Pump([&] { return Arena().FesoCount == 5; }));
  }
}

}  // namespace
