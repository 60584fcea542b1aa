// The event model's claims over the loopback game server, what purchases
// open, the end of an event once its rewards are received, and the local
// day advance.
#include <gtest/gtest.h>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Shop_records.h"
#include "state/cItemData.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/cShopBasicTable.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/EventFixture.h"

namespace {

using namespace VORN;
using eventtest::EventModelTest;
namespace C2S = NetPacket::C2S;
using RewardKeys = std::vector<int64_t>;

// Runs the event fixture on top of a loopback server, so a claim travels as a request frame and
// its outcome comes back as a reply. A test sets the model up with pushes, chooses the reply, then
// claims.
class EventClaims : public statetest::Loopback<EventModelTest> {
 public:
  void SetUp() override {
    statetest::Loopback<EventModelTest>::SetUp();
    // An echoed string reads as its key followed by "()", so FAIL shows as "FAIL()". Expected
    // texts below depend on that form, and a key left out of this list would not be covered by it.
    EchoStrings({"UI_POPUP_NOTIFICATION_TOP", "ERRMSG_EVENT_REWARD_PERIOD_END", "FAIL", "UI_BTN_STRING_OK",
                 "UI_EVENT_MISSION_COMPLETE_TEXT", "ERRMSG_FAIL"},
                0);
    // A fatal failure here leaves SetUp at once, and GoogleTest then skips the test body, so no
    // claim is tried without a connection.
    ASSERT_TRUE(ConnectGame());
    // Recording starts before the test's own pushes, which may raise events as well. Tests that
    // compare the exact list of types therefore clear the recorder between the push and the claim.
    recorder.Record<cCommonEventRedDotActive>(eEventType::COMMON_EVENT_REDDOT_ACTIVE);
    recorder.Record<cEventBase>(eEventType::COMMON_EVENT_REFRESH);
    recorder.Record<cCommonEventPayment>(eEventType::COMMON_EVENT_PAYMENT);
    recorder.Record<cCommonEventItemReward>(eEventType::COMMON_EVENT_REWARD);
  }
  // Sets the server's reply to reward claims. It must be called before Claim, and it stays in
  // force: several tests set it once and claim twice.
  void Answer(eNetResultType result) {
    C2S::sNetRecv_EventRewardT reply;
    reply.Result = result;
    Reply(C2S::eNetSendPID::EventReward, reply);
  }
  // Claims and waits for the reply; whether the action ran.
  bool Claim(int64_t eventIdx, int32_t day, int32_t sub) {
    bool acted = false;
    // The flag is lowered first because the wait below ends when the model raises it again. Left
    // up by an earlier claim, it would end the wait before this claim's reply was handled. The
    // wait also works for refusals, where the action doesn't run but the flag still comes back.
    Events().SetNoDelayReward(false);
    Events().SendPkt_EventReward(eventIdx, day, sub, {Item(7001)}, [&] { acted = true; });
    EXPECT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Events().NoDelayReward(); }));
    return acted;
  }
  bool ClaimTier(int64_t eventIdx, int8_t tier, eNetResultType result) {
    C2S::sNetRecv_PaymentRefillRewardT reply;
    reply.Result = result;
    Reply(C2S::eNetSendPID::PaymentRefillReward, reply);
    // This path doesn't wait on a model flag, so progress is measured by frames the server
    // receives. The count must be taken before sending, or the new frame could already be part of
    // it.
    const size_t before = server.FrameCount();
    bool acted = false;
    Events().SendPkt_RefillReward(eventIdx, tier, {Item(9001)}, [&] { acted = true; });
    EXPECT_TRUE(server.WaitForFrames(before + 1));
    // The request's arrival doesn't mean that the reply has been handled, so the client is pumped
    // a little longer before acted is read.
    Settle();
    return acted;
  }
  static std::shared_ptr<cItemData> Item(int64_t index) { return std::make_shared<cItemData>(index, int64_t{1}); }
  // Pumps for a fixed 60 ms. It suits cases such as a silent refusal, which change nothing that a
  // wait could look for.
  static void Settle() { nettest::PumpFor(std::chrono::milliseconds(60)); }
  std::vector<int> Types() const { return recorder.Types(); }
};

TEST_F(EventClaims, ALoginClaimForDayZeroTakesStepOneAndShowsTheRewards) {
  // Today's step is 3 and nothing is received, so three steps are open. Taking one leaves two,
  // which is why the red dot must still be on at the end.
  EventList({{100, 0, 3, false}});
  recorder.Clear();
  Answer(eNetResultType::SUCCESS);
  EXPECT_TRUE(Claim(100, 0, 1));
  const auto& step1 = *Events().LoginItemDic().Find(100)->Find(1);
  EXPECT_TRUE(step1._isRewarded);
  EXPECT_FALSE(step1._isAbleAcceptReward);
  EXPECT_TRUE(*Events().EventProgress().Find(100)->Find(1));
  const auto& panel = windows.Last("UIPanel_QuestComplete");
  EXPECT_EQ(panel.Arg<eCompletePanel>(0), eCompletePanel::EVENT);
  EXPECT_EQ(panel.Arg<cEventData::ItemList>(1).size(), 1u);
  EXPECT_EQ(panel.Arg<int64_t>(2), 100);
  ASSERT_EQ(Types(), std::vector<int>{21});
  EXPECT_EQ(recorder.At<cCommonEventRedDotActive>(0)._eventIdx, 100);
  EXPECT_TRUE(RedDot()) << "steps 2 and 3 wait";
  // The frame that went out still holds day 0: the model marks step 1 as received without
  // rewriting the day it was given.
  const std::shared_ptr<C2S::sNetSend_EventRewardT> sent =
      NetPacket::Decode<C2S::sNetSend_EventReward>(server.Frames().back().payload);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->EventIdx, 100);
  EXPECT_EQ(sent->Day, 0);
  EXPECT_EQ(sent->SubKeyIdx, 1);
}

TEST_F(EventClaims, ARefusedClaimTellsWhyAndChangesNothing) {
  const struct {
    eNetResultType result;
    const char* text;
  } cases[] = {{eNetResultType::EVENT_REWARD_PERIOD_END, "ERRMSG_EVENT_REWARD_PERIOD_END()"}, {eNetResultType::FAIL, "FAIL()"}};
  EventList({{100, 0, 3, false}});
  // Both cases share the one push above. That works because a refusal leaves step 1 claimable and
  // its progress false, so the second case starts from the same state as the first. The period-end
  // result has a message key of its own, while plain FAIL shows its own name.
  for (const auto& c : cases) {
    Answer(c.result);
    EXPECT_FALSE(Claim(100, 1, 1)) << c.text;
    ASSERT_FALSE(popups->dialogs.empty());
    const auto& dialog = popups->Last();
    EXPECT_EQ(dialog.title, "UI_POPUP_NOTIFICATION_TOP()");
    EXPECT_EQ(dialog.contents, c.text);
    EXPECT_EQ(dialog.buttonType, eDialogButtonType::MiddleButton);
    EXPECT_EQ(dialog.buttonTexts, std::vector<std::string>{"UI_BTN_STRING_OK()"});
    EXPECT_TRUE(Events().LoginItemDic().Find(100)->Find(1)->_isAbleAcceptReward);
    EXPECT_FALSE(*Events().EventProgress().Find(100)->Find(1));
  }
  EXPECT_EQ(windows.Count("UIPanel_QuestComplete"), 0u);
}

TEST_F(EventClaims, ClaimingTheLastOtherMissionOpensTheFinalOne) {
  EventList({{400, 0b011, 1, false}});
  // Missions 1 and 2 are received and 3 is complete at 10 of 10 but unclaimed. The final mission
  // stands at 2 of its target 3, so the claim below supplies the last one. No further detail push
  // follows, so mission 4 must open from the claim's reply alone.
  MissionDetails({Detail(400, 1, 10, true), Detail(400, 2, 1, true), Detail(400, 3, 10, false),
                  Detail(400, 4, 2, false)});
  recorder.Clear();
  Answer(eNetResultType::SUCCESS);
  Claim(400, 2, 3);
  const auto& missions = *Events().MissionRewardDic().Find(400);
  EXPECT_TRUE(missions.Find(3)->_isRewarded);
  EXPECT_TRUE(missions.Find(4)->_isAbleAcceptReward);
  const auto rewards = recorder.Of<cCommonEventItemReward>(eEventType::COMMON_EVENT_REWARD);
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0]->_eventIdx, 400);
  // The reward event names mission 4, which has just opened, and not mission 3, which was claimed.
  EXPECT_EQ(rewards[0]->_subKeyIdx, 4);
  EXPECT_EQ(windows.Last("UIPopup_Toast_Rewad_Mini").Arg<std::string>(0), "UI_EVENT_MISSION_COMPLETE_TEXT()");
  // The order matters here: the reward event goes out before the red-dot event.
  EXPECT_EQ(Types(), (std::vector<int>{24, 21}));
  EXPECT_TRUE(Events().CurPlayingEventList().Contains(400)) << "the final mission is still open";
  // the final one received: the event is done
  recorder.Clear();
  Claim(400, 3, 4);
  EXPECT_FALSE(Events().MissionRewardDic().ContainsKey(400));
  EXPECT_FALSE(Events().CurPlayingEventList().Contains(400));
  EXPECT_EQ(Types(), (std::vector<int>{21, 22}));
}

TEST_F(EventClaims, AnEventThatGoesOnceReceivedLeavesWithItsLastReward) {
  // step 3 open, steps 1 and 2 received
  EventList({{101, 0b011, 3, false}});
  recorder.Clear();
  Answer(eNetResultType::SUCCESS);
  Claim(101, 3, 3);
  // Bits 0b011 plus this claim make all three steps received, and the event's key must then be
  // gone from all four maps. One left behind would keep a finished event half alive.
  EXPECT_FALSE(Events().LoginItemDic().ContainsKey(101));
  EXPECT_FALSE(Events().CurPlayingEventList().Contains(101));
  EXPECT_FALSE(Events().EventProgress().ContainsKey(101));
  EXPECT_FALSE(Events().EventRewardTodayDic().ContainsKey(101));
  EXPECT_EQ(Types(), (std::vector<int>{21, 22}));

  // while a progress entry is still false it stays
  EventList({{101, 0b001, 3, false}});
  recorder.Clear();
  Claim(101, 3, 3);
  // The second push brings the removed event back with only step 1 received. Claiming step 3
  // leaves step 2 false, so reaching the last step isn't enough to end the event; the gap keeps it
  // in the list.
  EXPECT_TRUE(Events().CurPlayingEventList().Contains(101));
  EXPECT_TRUE(Events().LoginItemDic().ContainsKey(101));
  EXPECT_EQ(Types(), std::vector<int>{21});
}

TEST_F(EventClaims, APackageReceivedToTheEndOfItsPeriodIsForSaleAgainOrStays) {
  // every step but the last received, both bought
  EventList({{300, 0b0111, 4, true}, {301, 0b01, 2, true}});
  Answer(eNetResultType::SUCCESS);
  recorder.Clear();
  // Bits 0b0111 cover steps 1 to 3, so step 4 finishes the package. Event 300 then drops its
  // received flags and its bought state, while 301, of the limited type, keeps both after its own
  // last step.
  Claim(300, 4, 4);
  EXPECT_EQ(Received(Events().PaymentItemDic(), 300), RewardKeys{});
  EXPECT_EQ(Claimable(Events().PaymentItemDic(), 300), RewardKeys{});
  EXPECT_FALSE(Events().CheckPaymentEvent(300));
  EXPECT_TRUE(*Events().EventProgress().Find(300)->Find(4)) << "progress stays as it is";
  Claim(301, 2, 2);
  EXPECT_EQ(Received(Events().PaymentItemDic(), 301), (RewardKeys{1, 2}));
  EXPECT_TRUE(Events().CheckPaymentEvent(301));
  // Both outcomes announce themselves with one payment event per claim, in the order of the
  // claims.
  const auto payments = recorder.Of<cCommonEventPayment>(eEventType::COMMON_EVENT_PAYMENT);
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments[0]->_eventIdx, 300);
  EXPECT_EQ(payments[1]->_eventIdx, 301);
}

TEST_F(EventClaims, RefillClaimsMarkTheirTierAndARefusalIsSilent) {
  RefillList({Refill(500, 3, {})});
  EXPECT_TRUE(ClaimTier(500, 2, eNetResultType::SUCCESS));
  EXPECT_EQ(Received(Events().RefillPaymentItemDic(), 500), RewardKeys{2});
  const std::shared_ptr<C2S::sNetSend_PaymentRefillRewardT> sent =
      NetPacket::Decode<C2S::sNetSend_PaymentRefillReward>(server.Frames().back().payload);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->EventIdx, 500);
  EXPECT_EQ(sent->Tier, 2);
  EXPECT_EQ(windows.Last("UIPanel_QuestComplete").Arg<int64_t>(2), 500);
  // a refused claim shows nothing; a tier the model lacks changes nothing
  const auto shown = popups->Texts();
  // The dialog texts are compared with those from before the claim, since a refused refill opens
  // no dialog, unlike a refused event reward.
  EXPECT_FALSE(ClaimTier(500, 3, eNetResultType::FAIL));
  EXPECT_EQ(popups->Texts(), shown);
  // The table stops at tier 5, so tier 9 has no record. Even with a SUCCESS reply the action
  // doesn't run, and the reward panel's count stays at the one from tier 2.
  EXPECT_FALSE(ClaimTier(500, 9, eNetResultType::SUCCESS));
  EXPECT_EQ(Received(Events().RefillPaymentItemDic(), 500), RewardKeys{2});
  EXPECT_EQ(windows.Count("UIPanel_QuestComplete"), 1u);
}

// ---- Purchases and the day advance ----------------------------------------------------

TEST_F(EventModelTest, APurchaseOpensItsEventOrNothing) {
  recorder.Record<cCommonEventPayment>(eEventType::COMMON_EVENT_PAYMENT);
  EventList({{300, 0, 2, false}});
  // Product 12345 matches no row. Product 0 must not match the rows that leave OPEN_ITEM_INDEX
  // out, or a purchase without a product would open unrelated events.
  Events().SetEventDataPayment(12345);
  Events().SetEventDataPayment(0);
  EXPECT_TRUE(recorder.delivered.empty());
  EXPECT_FALSE(Events().CheckPaymentEvent(300));
  // Hiding the alarm first makes the later RedDot check prove that the purchase itself raised it.
  dm->HideRunMainPanelMenuAlarm(ePanelBtnType::EVENT);

  Events().SetEventDataPayment(9300);
  EXPECT_TRUE(Events().CheckPaymentEvent(300));
  // The push had today at step 2, but the purchase starts the package from step 1. Today's step
  // and the last one, 4, are then claimable, while 2 and 3 still wait.
  EXPECT_EQ(*Events().EventRewardTodayDic().Find(300), 1);
  EXPECT_EQ(Claimable(Events().PaymentItemDic(), 300), (std::vector<int64_t>{1, 4}));
  EXPECT_TRUE(RedDot());
  ASSERT_EQ(recorder.delivered.size(), 1u);
  EXPECT_EQ(recorder.At<cCommonEventPayment>(0)._eventIdx, 300);
}

TEST_F(EventModelTest, AnyPurchaseAdvancesTheRefillAndOpensTheFirstPurchase) {
  EventList({{200, 0, 0, false}});
  RefillList({Refill(500, 3, {}, false)});
  // The two calls are separate: the first opens the first-purchase event, the second pays for the
  // refill and moves its tier from 3 to 4. All five tier records carry that same current tier.
  Events().SetFirstPaySetData();
  Events().SetRefillPaySetData();
  EXPECT_EQ(Claimable(Events().PaymentFirstItemDic(), 200), std::vector<int64_t>{1});
  const auto& refills = *Events().RefillPaymentItemDic().Find(500);
  for (const auto& [key, record] : refills) EXPECT_EQ(record._curTier, 4) << key;
  EXPECT_EQ(Claimable(Events().RefillPaymentItemDic(), 500), (std::vector<int64_t>{1, 2, 3, 4, 5}));
  // bought already: a second purchase moves nothing
  Events().SetRefillPaySetData();
  EXPECT_EQ(refills.Find(1)->_curTier, 4);
}

TEST_F(EventModelTest, ThePurchasePushReachesTheEventModel) {
  // The purchase arrives as a shop push here instead of a direct call on the event model, so
  // product 9300 needs a shop row. One push must open 300 by its product, open 200 as a first
  // purchase, and count once toward the buy limit.
  Rows(TableManager::shopBasicTable(), R"([{"PRODUCT_INDEX":9300,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"EVENT"}])");
  EventList({{300, 0, 2, false}, {200, 0, 0, false}});
  auto push = std::make_shared<C2S::sNetRecv_NtfyShopBuyT>();
  push->Result = eNetResultType::SUCCESS;
  push->ProductIdx = 9300;
  push->StepIdx = 1;
  push->Count = 1;
  NetworkManager::inst().OnNtfyShopBuy(push);
  EXPECT_TRUE(Events().CheckPaymentEvent(300));
  EXPECT_TRUE(Events().CheckPaymentEvent(200));
  EXPECT_EQ(dm->ShopData().shopBuyLimitInfoDatas.Find(9300)->get()->BuyCount(), 1);
}

TEST_F(EventModelTest, TheLocalDayAdvanceMovesTodaysStep) {
  // EACH moves on; CONNECT only past a received step
  EventList({{100, 0, 2, false}, {101, 0b001, 1, false}, {300, 0, 1, false}});
  // Event 100 goes from 2 to 3 with nothing received, and 101 goes from 1 to 2 because step 1 is.
  // Event 300 also moves from 1 to 2 though it isn't bought; the day counts on, but no step
  // becomes claimable.
  Events().ResetEventDate();
  EXPECT_EQ(*Events().EventRewardTodayDic().Find(100), 3);
  EXPECT_EQ(*Events().EventRewardTodayDic().Find(101), 2);
  EXPECT_EQ(*Events().EventRewardTodayDic().Find(300), 2);
  EXPECT_TRUE(Events().LoginItemDic().Find(100)->Find(3)->_isAbleAcceptReward);
  EXPECT_EQ(Claimable(Events().PaymentItemDic(), 300), std::vector<int64_t>{}) << "not bought";
  Events().ResetEventDate();
  EXPECT_EQ(*Events().EventRewardTodayDic().Find(101), 2) << "step 2 is not received";
  EXPECT_TRUE(RedDot());
}

}  // namespace
