// The battle pass: steps from points, the received bits, claimable rewards
// from the info list, mission updates, track purchases, and the claim and
// step-purchase requests against a loopback game server.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messages/c2s/BattlePass_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/Codec.h"
#include "messages/common/EventRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "state/models/cBattlePass.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/cBattlePassBasicTable.h"
#include "tables/gen/cBattlePassDetailTable.h"
#include "tables/gen/cBattlePassMissionTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
namespace PassNP = NetPacket;
namespace PassC2S = NetPacket::C2S;
using PassTM = TableManager;
using PassTrack = eNetBattlePassType;
using PassItems = std::vector<std::shared_ptr<cItemData>>;

constexpr int64_t kBattlePass = 100;
constexpr int64_t kOtherBattlePass = 200;
constexpr int64_t kBattlePassPremium = 5001;
constexpr int64_t kBattlePassPremiumPlus = 5002;

std::shared_ptr<PassNP::sNetBattlePassBaseInfoT> PassBase(int64_t pass, PassTrack type, bool isBuy, uint32_t bits) {
  auto b = std::make_shared<PassNP::sNetBattlePassBaseInfoT>();
  b->PassIdx = pass;
  b->Type = type;
  b->IsBuy = isBuy;
  b->RewardBit = bits;
  return b;
}

std::shared_ptr<PassNP::sNetBattlePassPointInfoT> PassPoints(int64_t pass, int32_t points) {
  auto p = std::make_shared<PassNP::sNetBattlePassPointInfoT>();
  p->PassIdx = pass;
  p->Point = points;
  return p;
}

std::shared_ptr<PassNP::sNetBattlePassMissionInfoT> PassMission(int64_t pass, int64_t sub, int32_t now, int32_t daily,
                                                                int32_t total) {
  auto m = std::make_shared<PassNP::sNetBattlePassMissionInfoT>();
  m->PassIdx = pass;
  m->SubIdx = sub;
  m->NowCnt = now;
  m->DailyClearCnt = daily;
  m->TotalCount = total;
  return m;
}

// Per step: received, claimable (free, premium, premium plus) and open day.
struct PassFlags {
  bool recvFree, recvPremium, recvPlus, ableFree, ablePremium, ablePlus, openDay;
  bool operator==(const PassFlags&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PassFlags& f) {
  return os << "recv " << f.recvFree << f.recvPremium << f.recvPlus << " able " << f.ableFree << f.ablePremium
            << f.ablePlus << " open " << f.openDay;
}

class BattlePass : public statetest::Loopback<modeltest::ModelTest> {
 public:
  void SetUp() override {
    Loopback::SetUp();
    Rows(PassTM::itemBasicTable(), R"([{"ITEM_INDEX":9001},{"ITEM_INDEX":9002},{"ITEM_INDEX":9003}])");
    // 7002 is pass 100's premium-plus product and pass 200's premium one.
    Rows(PassTM::battlePassBasicTable(), R"([
      {"BATTLE_PASS_INDEX":100,"PASS_TYPE_01":"FREE","PRODUCT_INDEX_01":0,"PASS_TYPE_02":"PREMIUM",
       "PRODUCT_INDEX_02":5001,"PASS_TYPE_03":"PREMIUM_PLUS","PRODUCT_INDEX_03":5002},
      {"BATTLE_PASS_INDEX":150,"PASS_TYPE_01":"FREE","PRODUCT_INDEX_01":0,"PASS_TYPE_02":"PREMIUM",
       "PRODUCT_INDEX_02":6001,"PASS_TYPE_03":"PREMIUM_PLUS","PRODUCT_INDEX_03":7002},
      {"BATTLE_PASS_INDEX":200,"PASS_TYPE_01":"FREE","PRODUCT_INDEX_01":0,"PASS_TYPE_02":"PREMIUM",
       "PRODUCT_INDEX_02":7002,"PASS_TYPE_03":"PREMIUM_PLUS","PRODUCT_INDEX_03":7003}])");
    // Step 3's free item is not in the item table; step 4 opens late in the
    // year; pass 300's skip days lie half an hour around the clock's start
    // (2026-03-02 00:00:00 UTC).
    Rows(PassTM::battlePassDetailTable(), R"([
      {"BATTLE_PASS_INDEX":100,"PASS_STEP":1,"REWARD_ITEM_INDEX_01":9001,"REWARD_VALUE_01":1,
       "REWARD_ITEM_INDEX_02":9002,"REWARD_VALUE_02":2,"REWARD_ITEM_INDEX_03":9003,"REWARD_VALUE_03":3,
       "STEP_POINT":100,"PASS_STEP_SKIP_DAY":"2026-01-01","SKIP_MONEY":10},
      {"BATTLE_PASS_INDEX":100,"PASS_STEP":2,"REWARD_ITEM_INDEX_01":9001,"REWARD_VALUE_01":1,
       "REWARD_ITEM_INDEX_02":9002,"REWARD_VALUE_02":2,"REWARD_ITEM_INDEX_03":9003,"REWARD_VALUE_03":3,
       "STEP_POINT":100,"PASS_STEP_SKIP_DAY":"2026-01-01 00:00:00","SKIP_MONEY":10},
      {"BATTLE_PASS_INDEX":100,"PASS_STEP":3,"REWARD_ITEM_INDEX_01":9999,"REWARD_VALUE_01":1,
       "REWARD_ITEM_INDEX_02":9002,"REWARD_VALUE_02":2,"REWARD_ITEM_INDEX_03":9003,"REWARD_VALUE_03":3,
       "STEP_POINT":100,"PASS_STEP_SKIP_DAY":"2026-01-01","SKIP_MONEY":10},
      {"BATTLE_PASS_INDEX":100,"PASS_STEP":4,"REWARD_ITEM_INDEX_01":9001,"REWARD_VALUE_01":1,
       "REWARD_ITEM_INDEX_02":9002,"REWARD_VALUE_02":2,"REWARD_ITEM_INDEX_03":9003,"REWARD_VALUE_03":3,
       "STEP_POINT":100,"PASS_STEP_SKIP_DAY":"2026-12-31","SKIP_MONEY":10},
      {"BATTLE_PASS_INDEX":200,"PASS_STEP":1,"REWARD_ITEM_INDEX_01":9001,"REWARD_VALUE_01":1,"STEP_POINT":50,
       "PASS_STEP_SKIP_DAY":"2026-01-01"},
      {"BATTLE_PASS_INDEX":200,"PASS_STEP":2,"REWARD_ITEM_INDEX_01":9001,"REWARD_VALUE_01":1,"STEP_POINT":50,
       "PASS_STEP_SKIP_DAY":"2026-01-01"},
      {"BATTLE_PASS_INDEX":200,"PASS_STEP":33,"REWARD_ITEM_INDEX_01":9001,"REWARD_VALUE_01":1,"STEP_POINT":50,
       "PASS_STEP_SKIP_DAY":"2026-01-01"},
      {"BATTLE_PASS_INDEX":300,"PASS_STEP":1,"STEP_POINT":10,"PASS_STEP_SKIP_DAY":"2026-03-02 00:30:00"},
      {"BATTLE_PASS_INDEX":300,"PASS_STEP":2,"STEP_POINT":10,"PASS_STEP_SKIP_DAY":"2026-03-01 23:30:00"},
      {"BATTLE_PASS_INDEX":300,"PASS_STEP":3,"STEP_POINT":10,"PASS_STEP_SKIP_DAY":"next spring"}])");
    Rows(PassTM::battlePassMissionTable(), R"([
      {"BATTLE_PASS_INDEX":100,"PASS_MISSION":1,"PASS_POINT":50,"LIMIT_NUMBER":3,"TARGET_COUNT":1},
      {"BATTLE_PASS_INDEX":100,"PASS_MISSION":2,"PASS_POINT":100,"LIMIT_NUMBER":0,"TARGET_COUNT":1},
      {"BATTLE_PASS_INDEX":200,"PASS_MISSION":1,"PASS_POINT":10,"LIMIT_NUMBER":0,"TARGET_COUNT":1}])");
    Rows(PassTM::shopBasicTable(), R"([{"PRODUCT_INDEX":5001,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"BATTLEPASS"}])");
  }

  cBattlePass& Pass() { return dm->BattlePassData(); }
  // The info-list push, as its handler runs it.
  void Push(cBattlePass::BaseList bases, cBattlePass::StepList points, cBattlePass::MissionList missions = {}) {
    Pass().Init();
    Pass().SetBattlePassInfo(bases, points);
    Pass().SetBattleMissionInfo(missions);
  }
  std::shared_ptr<cBattlePassRewardInfo> Reward(int64_t pass, int32_t step) {
    const auto* rewards = Pass().BattlePassInfos().Find(pass);
    std::shared_ptr<cBattlePassRewardInfo> r;
    if (!rewards || !rewards->TryGetValue(step, r) || !r) ADD_FAILURE() << "no reward " << pass << "/" << step;
    return r ? r : std::make_shared<cBattlePassRewardInfo>();
  }
  PassFlags Flags(int32_t step, int64_t pass = kBattlePass) {
    const auto r = Reward(pass, step);
    return {r->isFreeRewarded, r->isPremiumRewarded, r->isPremiumPlusRewarded, r->isFreeAbleReward,
            r->isPremiumAbleReward, r->isPremiumPlusAbleReward, r->isOpenDay};
  }
  int32_t StoredStep(int64_t pass = kBattlePass) {
    const auto* s = Pass().BattlePassStepInfos().Find(pass);
    return s && *s ? (*s)->step : -1;
  }
  int32_t StoredPoints(int64_t pass = kBattlePass) {
    const auto* s = Pass().BattlePassStepInfos().Find(pass);
    return s && *s ? (*s)->point : -1;
  }
  bool RedDot() const { return dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::BATTLE_PASS); }
  size_t Errors(const char* fragment) const { return logs.Count(engine::LogType::Error, fragment); }
  // Engine frames until the condition holds (bounded).
  static bool Until(const std::function<bool()>& done) { return statetest::LoopbackGame::PumpUntil(done); }
  // A few frames, for "nothing happens" checks.
  static void Settle() {
    int frames = 0;
    Until([&] { return ++frames > 20; });
  }
};

// Points exactly at the sum of k steps give k, one fewer k - 1, anything
// beyond the last step the last one.
TEST_F(BattlePass, StepsFromPoints) {
  const struct {
    int32_t points, step;
  } cases[] = {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {250, 2}, {399, 3}, {400, 4}, {5000, 4}, {-5, 0}};
  for (const auto& c : cases) {
    Push({PassBase(kBattlePass, PassTrack::FREE, false, 0)}, {PassPoints(kBattlePass, c.points)});
    EXPECT_EQ(Pass().CalculateStep(kBattlePass), c.step) << c.points;
    EXPECT_EQ(StoredStep(), c.step) << c.points;
    EXPECT_EQ(StoredPoints(), c.points);
  }
}

// The info list: passes in first-seen order, the received bits per track,
// the purchases, the items the table has, the skip days, and claimable
// rewards up to the reached step.
TEST_F(BattlePass, TheInfoListDerivesEachStepsFlags) {
  Push({PassBase(kBattlePass, PassTrack::FREE, false, 0b0101), PassBase(kBattlePass, PassTrack::PREMIUM, true, 0b0001),
        PassBase(kBattlePass, PassTrack::PREMIUM_PLUS, false, 0), PassBase(kOtherBattlePass, PassTrack::FREE, false, 0),
        PassBase(kBattlePass, PassTrack::FREE, true, 0xFFFFFFFFu)},
       {PassPoints(kBattlePass, 300)});
  EXPECT_EQ(Pass().BattlePassIndexList(), (std::vector<int64_t>{kBattlePass, kOtherBattlePass}));
  EXPECT_EQ(Errors("twice"), 1u);  // the repeated track: the first entry stands

  EXPECT_EQ(Flags(1), (PassFlags{true, true, false, false, false, false, true}));
  EXPECT_EQ(Flags(2), (PassFlags{false, false, false, true, true, false, true}));
  EXPECT_EQ(Flags(3), (PassFlags{true, false, false, false, true, false, true}));
  EXPECT_EQ(Flags(4), (PassFlags{false, false, false, false, false, false, false}));
  EXPECT_TRUE(Reward(kBattlePass, 4)->isPremiumBuy);
  EXPECT_FALSE(Reward(kBattlePass, 4)->isPremiumPlusBuy);

  const auto step3 = Reward(kBattlePass, 3);
  EXPECT_EQ(step3->freeItemData, nullptr);
  ASSERT_NE(step3->premiumPlusItemData, nullptr);
  EXPECT_EQ(step3->premiumPlusItemData->Index(), 9003);
  EXPECT_EQ(step3->premiumPlusItemData->StackCount(), 3);

  // The other pass has no points: nothing claimable, no step.
  EXPECT_EQ(Flags(1, kOtherBattlePass), (PassFlags{false, false, false, false, false, false, true}));
  EXPECT_FALSE(Pass().BattlePassStepInfos().ContainsKey(kOtherBattlePass));
  EXPECT_TRUE(Pass().CheckAbleReward(kBattlePass));
  EXPECT_FALSE(Pass().CheckAbleReward(kOtherBattlePass));
  EXPECT_FALSE(Pass().CheckAbleReward(999));
  EXPECT_TRUE(Pass().CheckAbleReward());
  EXPECT_FALSE(Pass().BattlePassInfos().ContainsKey(300));  // not listed: no rewards

  // Missions of every pass in the table, the listed counts set.
  Pass().SetBattleMissionInfo({PassMission(kBattlePass, 2, 1, 1, 9)});
  const auto& missions = Pass().BattlePassMissionInfos();
  EXPECT_EQ(missions.Count(), 2);
  const auto mission = missions.Find(kBattlePass)->Find(2);
  ASSERT_TRUE(mission && *mission);
  EXPECT_EQ((*mission)->totalCount, 9);
  EXPECT_EQ((*mission)->missionRecord->PASS_POINT, 100);
  EXPECT_EQ((*missions.Find(kOtherBattlePass)->Find(1))->dailyCount, 0);

  Pass().Init();
  EXPECT_TRUE(Pass().BattlePassIndexList().empty());
  EXPECT_EQ(Pass().BattlePassInfos().Count() + Pass().BattlePassStepInfos().Count() +
                Pass().BattlePassMissionInfos().Count(),
            0);
}

// The received bits cover steps 1 to 32; a step beyond them is never
// received, and the table row that makes it is logged.
TEST_F(BattlePass, AStepBeyondTheThirtyTwoBitsIsNeverReceived) {
  Push({PassBase(kOtherBattlePass, PassTrack::FREE, false, 0xFFFFFFFFu)}, {PassPoints(kOtherBattlePass, 150)});
  EXPECT_TRUE(Flags(2, kOtherBattlePass).recvFree);
  EXPECT_EQ(Flags(33, kOtherBattlePass), (PassFlags{false, false, false, true, false, false, true}));
  EXPECT_EQ(Errors("step 33 has no received flag"), 1u);
}

// A mission update always stores its counts; it earns points only for new
// daily clears within the mission's limit, and nothing at the last step.
TEST_F(BattlePass, MissionUpdatesEarnOnlyNewClearsWithinTheLimit) {
  const struct {
    const char* what;
    int32_t startPoints;
    int64_t mission;
    int32_t daily;
    int32_t points;
  } cases[] = {
      {"no new clear", 100, 1, 1, 100},     {"over the limit of 3", 100, 1, 4, 100},
      {"two more clears", 100, 1, 3, 200},  {"no limit", 100, 2, 2, 300},
      {"already at the last step", 400, 2, 1, 400},
  };
  for (const auto& c : cases) {
    Push({PassBase(kBattlePass, PassTrack::FREE, false, 0)}, {PassPoints(kBattlePass, c.startPoints)},
         {PassMission(kBattlePass, 1, 0, 1, 5), PassMission(kBattlePass, 2, 0, 0, 5)});
    Pass().SetBattleMissionUpdate(*PassMission(kBattlePass, c.mission, 7, c.daily, 8));
    EXPECT_EQ(StoredPoints(), c.points) << c.what;
    const auto mission = *Pass().BattlePassMissionInfos().Find(kBattlePass)->Find(static_cast<int32_t>(c.mission));
    EXPECT_EQ(mission->nowCount, 7) << c.what;
    EXPECT_EQ(mission->dailyCount, c.daily) << c.what;
    EXPECT_EQ(mission->totalCount, 8) << c.what;
  }
}

// Raising the step from 2 to 3 marks the rewards of steps 1 to 3 that are not
// received and have an item; the stored step stays 2.
TEST_F(BattlePass, AMissionThatRaisesTheStepMarksRewardsUpToIt) {
  Push({PassBase(kBattlePass, PassTrack::FREE, false, 0b1), PassBase(kBattlePass, PassTrack::PREMIUM, true, 0)}, {PassPoints(kBattlePass, 200)},
       {PassMission(kBattlePass, 2, 0, 0, 0)});
  ASSERT_FALSE(RedDot());
  Pass().SetBattleMissionUpdate(*PassMission(kBattlePass, 2, 1, 1, 1));
  EXPECT_EQ(StoredPoints(), 300);
  EXPECT_EQ(StoredStep(), 2);
  EXPECT_EQ(Pass().CalculateStep(kBattlePass), 3);
  EXPECT_EQ(Flags(1), (PassFlags{true, false, false, false, true, false, true}));
  EXPECT_EQ(Flags(2), (PassFlags{false, false, false, true, true, false, true}));
  EXPECT_EQ(Flags(3), (PassFlags{false, false, false, false, true, false, true}));  // no free item
  EXPECT_EQ(Flags(4), (PassFlags{false, false, false, false, false, false, false}));
  EXPECT_TRUE(RedDot());
}

// A bought track is claimable up to the stored step; the payment event is
// raised once per report. Reported again, a reward already received stays
// received and unclaimable.
TEST_F(BattlePass, BuyingATrackMarksItUpToTheStoredStep) {
  recorder.Record<cCommonEventPayment>(eEventType::COMMON_EVENT_PAYMENT);
  Push({PassBase(kBattlePass, PassTrack::FREE, false, 0b11), PassBase(kBattlePass, PassTrack::PREMIUM, false, 0),
        PassBase(kOtherBattlePass, PassTrack::FREE, false, 0)},
       {PassPoints(kBattlePass, 200), PassPoints(kOtherBattlePass, 0)});
  Pass().BuyPremiumProduct(kBattlePassPremiumPlus);
  EXPECT_EQ(Flags(2), (PassFlags{true, false, false, false, false, true, true}));
  EXPECT_EQ(Flags(3), (PassFlags{false, false, false, false, false, false, true}));
  EXPECT_TRUE(Reward(kBattlePass, 4)->isPremiumPlusBuy);
  EXPECT_FALSE(Reward(kBattlePass, 4)->isPremiumBuy);
  EXPECT_TRUE(RedDot());
  ASSERT_EQ(recorder.delivered.size(), 1u);
  EXPECT_EQ(recorder.At<cCommonEventPayment>(0)._eventIdx, kBattlePass);

  // The premium track, with step 1's premium reward already received.
  Push({PassBase(kBattlePass, PassTrack::FREE, false, 0b11), PassBase(kBattlePass, PassTrack::PREMIUM, true, 0b1),
        PassBase(kOtherBattlePass, PassTrack::FREE, false, 0)},
       {PassPoints(kBattlePass, 200)});
  Pass().BuyPremiumProduct(kBattlePassPremium);
  EXPECT_EQ(Flags(1), (PassFlags{true, true, false, false, false, false, true}));
  EXPECT_EQ(Flags(2), (PassFlags{true, false, false, false, true, false, true}));

  // A product that is one pass's premium-plus and another's premium buys
  // the premium one.
  Pass().BuyPremiumProduct(7002);
  EXPECT_EQ(recorder.At<cCommonEventPayment>(2)._eventIdx, kOtherBattlePass);
  // Product 0 and an unknown product change nothing.
  Pass().BuyPremiumProduct(0);
  Pass().BuyPremiumProduct(8888);
  EXPECT_EQ(recorder.delivered.size(), 3u);
  EXPECT_EQ(Errors("no pass sells product 8888"), 1u);
}

// An unknown pass, step or mission is logged and dropped: nothing is sent.
TEST_F(BattlePass, UnknownPassesStepsAndMissionsAreLoggedAndDropped) {
  ASSERT_TRUE(ConnectGame());
  Push({PassBase(kBattlePass, PassTrack::FREE, false, 0)}, {PassPoints(kBattlePass, 100)}, {PassMission(kBattlePass, 1, 0, 0, 0)});
  const size_t before = logs.Count(engine::LogType::Error);
  Pass().SetBattleMissionUpdate(*PassMission(999, 1, 1, 1, 1));
  Pass().SetBattleMissionUpdate(*PassMission(kBattlePass, 77, 1, 1, 1));
  Pass().SetBattleMissionInfo({PassMission(kBattlePass, 78, 1, 1, 1)});
  Pass().SendPkt_BattlePassReward(kBattlePass, PassTrack::FREE, 9);
  Pass().SendPkt_BattlePassReward(999, PassTrack::FREE, 1);
  Pass().SendPkt_BattlePassRewardAll(999);
  Pass().SendPkt_BattlePassNextStepOpen(999, 2);
  Pass().SendPkt_BattlePassNextStepOpen(kBattlePass, 9);
  EXPECT_EQ(Pass().CalculateStep(999), 0);
  Settle();
  EXPECT_TRUE(Pids().empty());
  EXPECT_EQ(logs.Count(engine::LogType::Error) - before, 9u);
  EXPECT_EQ(StoredPoints(), 100);
}

// One track of one step: on success the track is received and its item
// shown; a refusal shows nothing and changes nothing.
TEST_F(BattlePass, ClaimingOneTrackByResult) {
  ASSERT_TRUE(ConnectGame());
  recorder.Record<cCommonEventRedDotActive>(eEventType::COMMON_EVENT_REDDOT_ACTIVE);
  const struct {
    PassTrack track;
    eNetResultType result;
    int64_t item;  // 0: none shown
  } cases[] = {
      {PassTrack::FREE, eNetResultType::SUCCESS, 9001},
      {PassTrack::PREMIUM, eNetResultType::SUCCESS, 9002},
      {PassTrack::PREMIUM_PLUS, eNetResultType::SUCCESS, 9003},
      {PassTrack::FREE, eNetResultType::FAIL, 0},
  };
  for (const auto& c : cases) {
    Push({PassBase(kBattlePass, PassTrack::PREMIUM, true, 0), PassBase(kBattlePass, PassTrack::PREMIUM_PLUS, true, 0)},
         {PassPoints(kBattlePass, 100)});
    windows.opened.clear();
    popups->panels.clear();
    recorder.Clear();
    PassC2S::sNetRecv_BattlePassRewardT reply;
    reply.Result = c.result;
    Reply(PassC2S::eNetSendPID::BattlePassReward, reply);
    int acts = 0;
    const size_t refusals = Errors("refused");
    Pass().SendPkt_BattlePassReward(kBattlePass, c.track, 1, [&] { ++acts; });
    ASSERT_TRUE(Until([&] { return !windows.opened.empty() || Errors("refused") > refusals; }));
    const auto r = Reward(kBattlePass, 1);
    const bool ok = c.result == eNetResultType::SUCCESS;
    const bool free = c.track == PassTrack::FREE, premium = c.track == PassTrack::PREMIUM;
    EXPECT_EQ(r->isFreeRewarded, ok && free);
    EXPECT_EQ(r->isFreeAbleReward, !(ok && free));
    EXPECT_EQ(r->isPremiumRewarded, ok && premium);
    EXPECT_EQ(r->isPremiumPlusRewarded, ok && !free && !premium);
    if (!ok) {
      EXPECT_TRUE(popups->Texts().empty());
      EXPECT_TRUE(windows.opened.empty());
      EXPECT_EQ(acts, 0);
      EXPECT_TRUE(recorder.delivered.empty());
      continue;
    }
    EXPECT_EQ(acts, 1);
    const auto& toast = windows.Last("UIPopup_Toast_Rewad_Mini");
    EXPECT_EQ(toast.Arg<std::string>(0), "UI_GET_REWARD");
    const auto items = toast.Arg<PassItems>(1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->Index(), c.item);
    EXPECT_TRUE(RedDot());  // the two other tracks are still to claim
    ASSERT_EQ(recorder.delivered.size(), 1u);
    EXPECT_EQ(recorder.At<cCommonEventRedDotActive>(0)._eventIdx, kBattlePass);
  }
}

// Buying steps ahead: only above the stored step, only from the skip day,
// the step points added on success, the shortfall message otherwise.
TEST_F(BattlePass, BuyingStepsAhead) {
  ASSERT_TRUE(ConnectGame());
  recorder.Record<cCommonEventPayment>(eEventType::COMMON_EVENT_PAYMENT);
  Push({PassBase(kBattlePass, PassTrack::FREE, false, 0b1), PassBase(kBattlePass, PassTrack::PREMIUM, true, 0)}, {PassPoints(kBattlePass, 150)});
  int acts = 0;
  const auto act = [&] { ++acts; };

  Pass().SendPkt_BattlePassNextStepOpen(kBattlePass, 1, act);  // already reached
  Pass().SendPkt_BattlePassNextStepOpen(kBattlePass, 4, act);  // its day has not come
  Settle();
  EXPECT_TRUE(Pids().empty());
  EXPECT_EQ(popups->Texts(), (std::vector<std::string>{"UI_POPUP_BATTLEPASS_REACH_PERIOD_LACK"}));

  PassC2S::sNetRecv_BattlePassStepUpT reply;
  reply.Result = eNetResultType::NOT_ENOUGH_FESO;
  Reply(PassC2S::eNetSendPID::BattlePassStepUp, reply);
  Pass().SendPkt_BattlePassNextStepOpen(kBattlePass, 3, act);
  ASSERT_TRUE(Until([&] { return popups->panels.size() == 2; }));
  EXPECT_EQ(popups->Texts().back(), "ERRMSG_BATTELPASS_SKIP_REQUIRE_FESO_LACK");
  EXPECT_EQ(StoredPoints(), 150);

  reply.Result = eNetResultType::SUCCESS;
  Reply(PassC2S::eNetSendPID::BattlePassStepUp, reply);
  Pass().SendPkt_BattlePassNextStepOpen(kBattlePass, 3, act);
  ASSERT_TRUE(Until([&] { return acts == 1; }));
  EXPECT_EQ(StoredPoints(), 350);  // steps 2 and 3
  EXPECT_EQ(StoredStep(), 3);
  EXPECT_EQ(Flags(1), (PassFlags{true, false, false, false, true, false, true}));
  EXPECT_EQ(Flags(3), (PassFlags{false, false, false, true, true, false, true}));  // no item check here
  EXPECT_EQ(Flags(4), (PassFlags{false, false, false, false, false, false, false}));
  ASSERT_EQ(recorder.delivered.size(), 1u);
  EXPECT_EQ(recorder.At<cCommonEventPayment>(0)._eventIdx, kBattlePass);
  EXPECT_TRUE(RedDot());
  const auto sent = server.Frames();
  ASSERT_EQ(sent.size(), 2u);
  const auto request = PassNP::Decode<PassC2S::sNetSend_BattlePassStepUp>(sent.back().payload);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->PassIdx, kBattlePass);
  EXPECT_EQ(request->ApplyStep, 3);
}

// The pass from its push to claiming everything: points from a mission, the
// premium track from the shop-buy push, then the claim of all.
TEST_F(BattlePass, FromTheInfoListToClaimingEverything) {
  ASSERT_TRUE(ConnectGame());
  recorder.Record({eEventType::COMMON_EVENT_PAYMENT, eEventType::COMMON_EVENT_REDDOT_ACTIVE});
  // The info list and a mission update arrive as the server's pushes.
  PassC2S::sNetRecv_NtfyBattlePassInfoListT list;
  list.BaseList.Items() = {PassBase(kBattlePass, PassTrack::FREE, false, 0), PassBase(kBattlePass, PassTrack::PREMIUM, false, 0)};
  list.StepList.Items() = {PassPoints(kBattlePass, 100)};
  list.MissionList.Items() = {PassMission(kBattlePass, 2, 0, 0, 0)};
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(PassC2S::eNetRecvPID::NtfyBattlePassInfoList), PassNP::EncodeToVector(list)));
  PassC2S::sNetRecv_NtfyBattlePassMissionUpdateT update;
  update.Info = PassMission(kBattlePass, 2, 1, 1, 1);
  ASSERT_TRUE(
      server.Send(static_cast<uint16_t>(PassC2S::eNetRecvPID::NtfyBattlePassMissionUpdate), PassNP::EncodeToVector(update)));
  ASSERT_TRUE(Until([&] { return Pass().CalculateStep(kBattlePass) == 2; }));
  PassC2S::sNetRecv_NtfyBattlePassMissionUpdateT empty;  // no Info: logged and dropped
  ASSERT_TRUE(
      server.Send(static_cast<uint16_t>(PassC2S::eNetRecvPID::NtfyBattlePassMissionUpdate), PassNP::EncodeToVector(empty)));
  EXPECT_TRUE(Flags(2).ableFree);
  EXPECT_TRUE(RedDot());

  PassC2S::sNetRecv_NtfyShopBuyT bought;
  bought.Result = eNetResultType::SUCCESS;
  bought.ProductIdx = kBattlePassPremium;
  bought.StepIdx = 1;
  bought.Count = 1;
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(PassC2S::eNetRecvPID::NtfyShopBuy), PassNP::EncodeToVector(bought)));
  ASSERT_TRUE(Until([&] { return !recorder.delivered.empty(); }));
  // Up to the stored step, which the mission left at 1.
  EXPECT_TRUE(Flags(1).ablePremium);
  EXPECT_FALSE(Flags(2).ablePremium);
  EXPECT_TRUE(Reward(kBattlePass, 2)->isPremiumBuy);

  PassC2S::sNetRecv_BattlePassRewardAllT reply;
  reply.Result = eNetResultType::SUCCESS;
  for (const int64_t item : {9001, 9001, 9002}) {
    auto e = std::make_shared<PassNP::sNetItemIdxCntT>();
    e->ItemIdx = item;
    e->ItemCnt = 1;
    reply.ItemList.Items().push_back(e);
  }
  Reply(PassC2S::eNetSendPID::BattlePassRewardAll, reply);
  int acts = 0;
  Pass().SendPkt_BattlePassRewardAll(kBattlePass, [&] { ++acts; });
  ASSERT_TRUE(Until([&] { return acts == 1; }));
  EXPECT_EQ(Flags(1), (PassFlags{true, true, false, false, false, false, true}));
  EXPECT_EQ(Flags(2), (PassFlags{true, false, false, false, false, false, true}));
  EXPECT_FALSE(Pass().CheckAbleReward());
  EXPECT_FALSE(RedDot());
  const auto& panel = windows.Last("UIPanel_QuestComplete");
  EXPECT_EQ(panel.Arg<eCompletePanel>(0), eCompletePanel::EVENT);
  EXPECT_EQ(panel.Arg<PassItems>(1).size(), 3u);
  EXPECT_EQ(panel.Arg<int64_t>(2), kBattlePass);
  EXPECT_EQ(recorder.Types(), (std::vector<int>{23, 21}));
}

// A refused claim of everything shows nothing and keeps the flags.
TEST_F(BattlePass, ARefusedClaimOfEverythingShowsNothing) {
  ASSERT_TRUE(ConnectGame());
  Push({PassBase(kBattlePass, PassTrack::FREE, false, 0)}, {PassPoints(kBattlePass, 200)});
  PassC2S::sNetRecv_BattlePassRewardAllT reply;
  reply.Result = eNetResultType::INVEN_FULL;
  Reply(PassC2S::eNetSendPID::BattlePassRewardAll, reply);
  Pass().SendPkt_BattlePassRewardAll(kBattlePass);
  ASSERT_TRUE(Until([&] { return Errors("refused (INVEN_FULL)") == 1; }));
  EXPECT_TRUE(popups->Texts().empty());
  EXPECT_TRUE(Flags(1).ableFree);
  EXPECT_EQ(windows.Count("UIPanel_QuestComplete"), 0u);
}

// The skip day is a UTC moment whatever the machine's zone; a text that is
// no date never opens.
TEST_F(BattlePass, TheSkipDayIsUtcInEveryZone) {
  Push({PassBase(300, PassTrack::FREE, false, 0)}, {PassPoints(300, 0)});
  EXPECT_FALSE(Flags(1, 300).openDay);
  EXPECT_TRUE(Flags(2, 300).openDay);
  EXPECT_FALSE(Flags(3, 300).openDay);
  EXPECT_EQ(Errors("next spring"), 1u);
  clock->Start(modeltest::TestClock::kDefaultStart + 30 * 60);
  Push({PassBase(300, PassTrack::FREE, false, 0)}, {PassPoints(300, 0)});
  EXPECT_TRUE(Flags(1, 300).openDay);
}

}  // namespace
