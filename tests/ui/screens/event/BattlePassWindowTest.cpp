// The battle pass window opened by its class name as the field's menu does: the boot's template,
// the pass model fed by the game server's info-list push through the real
// network manager, and the claims, step purchases and track buys it sends.
#include "tests/ui/screens/shop/ShopBed.h"

#include <gmock/gmock.h>

#include "engine/math/Color.h"
#include "messages/c2s/BattlePass_records.h"
#include "messages/common/EventRecords_records.h"
#include "state/models/cBattlePass.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/event/UIPopup_BattlePass.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

// Pass 100: steps of 100, 100, 150 and 100 points, its premium products
// 5001 (500 VIS) and 5002; pass 200: steps of 100, 80, 200 and 50, its
// products not in the shop table.
class screens_battlepass : public ShopBed {
 protected:
  std::string Pack() const override { return "battlepass"; }
  void SetUp() override {
    ShopBed::SetUp();
    clocks.SetUtc(runtime::DateTime(2026, 6, 10, 12, 0, 0, runtime::DateTimeKind::Utc));
  }
  ZonePin utc_{"UTC"};

  // The info-list push: per pass its points, and for pass 100 its missions
  // (daily counts 3 of 3, 0 unlimited, 1 of 2).
  void PassesArrive(int32_t points100, int32_t points200, bool premiumBought = false) {
    sNetRecv_NtfyBattlePassInfoListT push;
    for (auto [pass, points] : {std::pair<int64_t, int32_t>{100, points100}, {200, points200}}) {
      auto p = std::make_shared<sNetBattlePassPointInfoT>();
      p->PassIdx = pass;
      p->Point = points;
      push.StepList.push_back(p);
      for (eNetBattlePassType type : {eNetBattlePassType::FREE, eNetBattlePassType::PREMIUM, eNetBattlePassType::PREMIUM_PLUS}) {
        auto b = std::make_shared<sNetBattlePassBaseInfoT>();
        b->PassIdx = pass;
        b->Type = type;
        b->IsBuy = type == eNetBattlePassType::FREE || (premiumBought && type == eNetBattlePassType::PREMIUM);
        push.BaseList.push_back(b);
      }
    }
    for (auto [sub, daily] : {std::pair<int64_t, int32_t>{1, 3}, {2, 0}, {3, 1}}) {
      auto m = std::make_shared<sNetBattlePassMissionInfoT>();
      m->PassIdx = 100;
      m->SubIdx = sub;
      m->DailyClearCnt = daily;
      push.MissionList.push_back(m);
    }
    net().Push(static_cast<uint16_t>(eNetRecvPID::NtfyBattlePassInfoList), push);
    ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->BattlePassData().BattlePassIndexList().size() == 2; }));
  }
  template <class Cell, class List>
  static std::vector<Cell*> Cells(List* list) {
    std::vector<Cell*> out;
    for (const auto& cell : list->ViewItemList())
      if (auto* c = dynamic_cast<Cell*>(cell.Get()); c && Shown(c)) out.push_back(c);
    return out;
  }
  static void PressOn(engine::Component* c) {
    ASSERT_NE(c, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(c->gameObject());
    Tick(2);
  }
};

// 250 points over 100, 100, 150: step 2 with 50 of 150 toward step 3; the
// next-step button and its price only on step 3; the premium tracks locked
// everywhere; step 1's free reward open. Pass 200 at 330 over 100, 80, 200:
// 150 of 200, and its missing products leave pass 100's behind.
TEST_F(screens_battlepass, TheGaugeTheStepsAndTheTracksFollowThePass) {
  PassesArrive(250, 330);
  auto* w = Open<UIPopup_BattlePass>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SelectIdx(), 100);
  const auto tabs = Cells<UISlot_BattlePassToggleTab>(w->_scrollTab.Get());
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_TRUE(tabs[0]->_tglBattlePassSetup->isOn());
  EXPECT_TRUE(Shown(tabs[0]->_redDot.Get())) << "steps 1 and 2 wait to be claimed";
  UIEntry_BattlePassReward* rewards = w->_entryBattlePass->_entryPassReward.Get();
  EXPECT_EQ(Text(rewards->_txtCurStep.Get()), "2");
  EXPECT_EQ(Text(rewards->_txtGaugeCount.Get()), "50 / 150");
  EXPECT_FLOAT_EQ(rewards->_sldStep->maxValue(), 150.0f);
  EXPECT_FLOAT_EQ(rewards->_sldStep->value(), 50.0f);
  EXPECT_TRUE(rewards->_btnRewardAll->interactable());
  EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGB(rewards->_txtRewardAll->color()), "F0E6AF");
  ASSERT_NE(rewards->PremiumShopBasic(), nullptr);
  EXPECT_EQ(Text(rewards->_txtPremiumePrice.Get()), "500");
  EXPECT_TRUE(Shown(rewards->_btnBuyPremium.Get()));
  const auto steps = Cells<UISlot_BattlePassReward>(rewards->_loopScroll.Get());
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(rewards->_slotLastReward->PassStep(), 4);
  for (UISlot_BattlePassReward* step : steps) {
    const int32_t s = step->PassStep();
    EXPECT_EQ(Shown(step->_btnNextStep.Get()), s == 3) << s;
    EXPECT_EQ(Shown(step->_objLevelOff.Get()), s > 2) << s;
    EXPECT_TRUE(Shown(step->_itemIconPremium->_objLock.Get())) << s;
    EXPECT_FALSE(Shown(step->_itemIconPremiumPlus.Get())) << "no premium-plus item on step " << s;
    EXPECT_EQ(Shown(step->_itemIconNormal->_fxReward.Get()), s <= 2) << s;
    for (UISlot_BattlePassItemIcon* icon : {step->_itemIconNormal.Get(), step->_itemIconPremium.Get()}) {
      EXPECT_FALSE(Shown(icon->_imgRedDot.Get())) << "a step icon carries no red dot, step " << s;
      EXPECT_FALSE(Shown(icon->_imgRewardCheck.Get())) << "nothing claimed yet on step " << s;
    }
  }
  EXPECT_EQ(Text(steps[2]->_btnNextStepCost.Get()), "30");

  PressOn(tabs[1]->_tglBattlePassSetup.Get());
  EXPECT_EQ(w->SelectIdx(), 200);
  EXPECT_EQ(Text(rewards->_txtGaugeCount.Get()), "150 / 200");
  EXPECT_EQ(rewards->PremiumShopBasic(), nullptr) << "no product of pass 100 kept";
  EXPECT_EQ(rewards->PremiumPlusShopBasic(), nullptr);
  ShopDataArrives();
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->IsRecvShopUserInfoData(); }));
  PressOn(rewards->_btnBuyPremium.Get());
  PressOn(rewards->_btnBuyPremiumPlus.Get());
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_Common_Cost>());
  net().ExpectNothingMore();
}

// A tap on an open free reward claims it; the next step through the count
// popup asks for the step reached plus the count.
TEST_F(screens_battlepass, AClaimAndAStepBoughtAheadGoToTheServer) {
  PassesArrive(250, 0);
  auto* w = Open<UIPopup_BattlePass>();
  ASSERT_NE(w, nullptr);
  UIEntry_BattlePassReward* rewards = w->_entryBattlePass->_entryPassReward.Get();
  auto steps = Cells<UISlot_BattlePassReward>(rewards->_loopScroll.Get());
  ASSERT_EQ(steps.size(), 3u);
  PressOn(steps[0]->_itemIconNormal->_btnSelect.Get());
  const auto claim = net().Expect<sNetSend_BattlePassRewardT>(static_cast<uint16_t>(eNetSendPID::BattlePassReward));
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(claim->PassIdx, 100);
  EXPECT_EQ(claim->PassType, eNetBattlePassType::FREE);
  EXPECT_EQ(claim->RewardStep, 1);

  PressOn(steps[2]->_btnNextStep.Get());
  auto* trade = UIManager::GetWindow<UIPopup_NpcShop_Trade>();
  ASSERT_TRUE(trade && trade->IsShow());
  EXPECT_EQ(trade->count(), 1);
  PressOn(trade->_btnConfirm.Get());
  const auto up = net().Expect<sNetSend_BattlePassStepUpT>(static_cast<uint16_t>(eNetSendPID::BattlePassStepUp));
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->PassIdx, 100);
  EXPECT_EQ(up->ApplyStep, 3);
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_NpcShop_Trade>());
}

// The premium tracks bought with VIS: the price popup's (and the plus
// track's dialog's) cancel buys nothing, the confirm sends the purchase.
TEST_F(screens_battlepass, ThePremiumPurchaseAsksItsPriceAndOnlyTheConfirmBuys) {
  PassesArrive(250, 0);
  ShopDataArrives();
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->IsRecvShopUserInfoData(); }));
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 1000);
  auto* w = Open<UIPopup_BattlePass>();
  ASSERT_NE(w, nullptr);
  UIEntry_BattlePassReward* rewards = w->_entryBattlePass->_entryPassReward.Get();
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
    PressOn(rewards->_btnBuyPremium.Get());
    auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
    ASSERT_TRUE(cost && UIManager::HasOpenWindow<UIPopup_Common_Cost>());
    PressOn(confirm ? static_cast<engine::Component*>(cost->BtnEnter()) : cost->_btnCancel.Get());
    EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_Common_Cost>());
    if (!confirm) net().ExpectNothingMore();
  }
  const auto buy = net().Expect<sNetSend_ShopBuyT>(static_cast<uint16_t>(eNetSendPID::ShopBuy));
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->ProductIdx, 5001);
  EXPECT_EQ(buy->Count, 1);
  sNetRecv_ShopBuyT bought;
  bought.Result = eNetResultType::SUCCESS;
  net().Reply(static_cast<uint16_t>(eNetRecvPID::ShopBuy), bought);

  // The premium-plus track asks by the common dialog: cancel, then OK.
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "plus confirmed" : "plus cancelled");
    PressOn(rewards->_btnBuyPremiumPlus.Get());
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(PressDialog(confirm ? 2 : 0));
    EXPECT_EQ(Dialog(), nullptr);
    if (!confirm) net().ExpectNothingMore();
  }
  const auto plus = net().Expect<sNetSend_ShopBuyT>(static_cast<uint16_t>(eNetSendPID::ShopBuy));
  ASSERT_NE(plus, nullptr);
  EXPECT_EQ(plus->ProductIdx, 5002);
}

// The missions tab: those done for today after the others, their limits
// and the blind over the finished one.
TEST_F(screens_battlepass, MissionsDoneForTodayGoLast) {
  EchoStrings({"UI_BATTELPASS_MISSION_UNLIMITED_TEXT"}, 0);
  PassesArrive(0, 0);
  auto* w = Open<UIPopup_BattlePass>();
  ASSERT_NE(w, nullptr);
  UIEntry_BattlePass* page = w->_entryBattlePass.Get();
  PressOn(page->_tglMisssion.Get());
  EXPECT_FALSE(Shown(page->_entryPassReward.Get()));
  const auto missions = Cells<UISlot_BattlePassMission>(page->_entryPassMission->_loopScroll.Get());
  ASSERT_EQ(missions.size(), 3u);
  EXPECT_EQ(Text(missions[2]->_txtLimit.Get()), "3 / 3");
  EXPECT_TRUE(Shown(missions[2]->_imgBlind.Get()));
  std::vector<std::string> limits{Text(missions[0]->_txtLimit.Get()), Text(missions[1]->_txtLimit.Get())};
  EXPECT_THAT(limits, ::testing::UnorderedElementsAre("UI_BATTELPASS_MISSION_UNLIMITED_TEXT", "1 / 2"));
  EXPECT_FALSE(Shown(missions[0]->_imgBlind.Get()));
  // Nothing to claim: claim-all greys out.
  EXPECT_FALSE(w->_entryBattlePass->_entryPassReward->_btnRewardAll->interactable());
  EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGB(w->_entryBattlePass->_entryPassReward->_txtRewardAll->color()), "5E5E5E");
  // Each opening returns to the rewards tab.
  UIManager::CloseWindow<UIPopup_BattlePass>(false);
  Tick(2);
  w = Open<UIPopup_BattlePass>();
  EXPECT_TRUE(Shown(page->_entryPassReward.Get()));
  EXPECT_TRUE(page->_tglBattlePass->isOn());
}

// 200 openings, each on the other pass, leave as many scene objects as the
// first.
TEST_F(screens_battlepass, ReopeningTheWindowLeavesTheObjectsFlat) {
  PassesArrive(250, 330);
  auto* w = Open<UIPopup_BattlePass>();
  ASSERT_NE(w, nullptr);
  w->SelectTab(200);
  UIManager::CloseWindow<UIPopup_BattlePass>(false);
  Tick(2);
  const size_t objects = engine::Object::FindObjectsOfType<engine::GameObject>(true).size();
  for (int cycle = 0; cycle < 200; ++cycle) {
    UIManager::OpenWindow<UIPopup_BattlePass>();
    Tick(2);
    w->SelectTab(200);
    UIManager::CloseWindow<UIPopup_BattlePass>(false);
    Tick(2);
  }
  EXPECT_EQ(engine::Object::FindObjectsOfType<engine::GameObject>(true).size(), objects);
}

// The passes are the signed-in account's: after a return to the start scene
// the window lists none until the next account's own push.
TEST_F(screens_battlepass, ASignedOutAccountsPassesAreNotListed) {
  PassesArrive(250, 330);
  dm->InitializeData();
  auto* w = Open<UIPopup_BattlePass>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Cells<UISlot_BattlePassToggleTab>(w->_scrollTab.Get()).empty());
}

TEST(screens_battlepass_rules, TheStepListPositionFollowsTheStepReached) {
  for (const auto& [count, s, position] : std::initializer_list<std::tuple<int32_t, int32_t, float>>{
           {30, 4, 0.0f}, {30, 10, 0.25f}, {30, 23, 0.9f}, {30, 24, 1.0f}, {11, 5, 1.0f}, {11, 3, 0.0f}})
    EXPECT_FLOAT_EQ(passui::ScrollPosition(count, s), position) << count << " " << s;
}

}  // namespace
}  // namespace screentest
