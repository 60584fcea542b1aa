// The time sales as the game server pushes them, shown by the time-sale
// popup with countdowns on real time since start-up.
#include "tests/ui/screens/support/ScreenBed.h"

#include "messages/c2s/Shop_records.h"
#include "messages/common/ShopRecords_records.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/screens/shop/ShopRules.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "ui/screens/shop/UIPopup_CashShop_TimeSale.h"
#include "ui/framework/UIPopup_CommonDialogs.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

// Seconds left → the two digit pairs and their titles.
TEST(ui_screens_shop_more_rules, TheTimeSaleCountdownShowsHoursAndMinutesOrMinutesAndSeconds) {
  struct Row {
    double seconds;
    const char* firstTitle;
    int64_t first[2];
    const char* secondTitle;
    int64_t second[2];
  };
  const Row rows[] = {
      {2 * 3600 + 5 * 60, "UI_CASH_SHOP_TIME_SALE_NOTI_02", {0, 2}, "UI_CASH_SHOP_TIME_SALE_NOTI_03", {0, 5}},
      {9 * 60 + 7, "UI_CASH_SHOP_TIME_SALE_NOTI_03", {0, 9}, "UI_CASH_SHOP_TIME_SALE_NOTI_04", {0, 7}},
      {125 * 3600 + 59, "UI_CASH_SHOP_TIME_SALE_NOTI_02", {12, 5}, "UI_CASH_SHOP_TIME_SALE_NOTI_03", {0, 0}},
      {59.9, "UI_CASH_SHOP_TIME_SALE_NOTI_03", {0, 0}, "UI_CASH_SHOP_TIME_SALE_NOTI_04", {5, 9}},
      {-3, "UI_CASH_SHOP_TIME_SALE_NOTI_03", {0, 0}, "UI_CASH_SHOP_TIME_SALE_NOTI_04", {0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.seconds);
    const shop::TimeSaleDigits d = shop::TimeSaleDigitsOf(r.seconds);
    EXPECT_STREQ(d.firstTitle, r.firstTitle);
    EXPECT_STREQ(d.secondTitle, r.secondTitle);
    EXPECT_EQ(d.first[0], r.first[0]);
    EXPECT_EQ(d.first[1], r.first[1]);
    EXPECT_EQ(d.second[0], r.second[0]);
    EXPECT_EQ(d.second[1], r.second[1]);
  }
  // A row shows only the hours beyond whole days.
  EXPECT_EQ(shop::TimeSaleRowText(26 * 3600 + 3 * 60 + 4), "02:03:04");
  EXPECT_EQ(shop::TimeSaleRowText(-3), "00:00:00");
  EXPECT_EQ(shop::DigitText(12), "12");
  EXPECT_EQ(shop::DigitText(0), "0");
}

class ui_screens_shop_more_timesale : public ScreenBed {
 protected:
  std::string Pack() const override { return "shop"; }
  void SetUp() override {
    ScreenBed::SetUp();
    clocks.SetUtc(kNow);
  }
  void PushSales(std::initializer_list<std::pair<int64_t, int64_t>> productAndSecondsLeft) {
    sNetRecv_NtfyShopUserTimeSaleInfoT push;
    for (auto [product, left] : productAndSecondsLeft) {
      auto sale = std::make_shared<sNetShopTimeSaleInfoT>();
      sale->ProductIdx = product;
      sale->EndDatetime = kNow.ToUnixSeconds() + left;
      push.List.push_back(sale);
    }
    net().Push(static_cast<uint16_t>(eNetRecvPID::NtfyShopUserTimeSaleInfo), push);
  }
  // The shop's user info answered, `vis` in the purse, then into the field.
  void EnterShopWith(int64_t vis) {
    net();
    DataManager::SendShopUserInfo();
    ASSERT_NE(net().Expect<sNetSend_ShopUserInfoT>(static_cast<uint16_t>(eNetSendPID::ShopUserInfo)), nullptr);
    sNetRecv_ShopUserInfoT info;
    info.Result = eNetResultType::SUCCESS;
    net().Reply(static_cast<uint16_t>(eNetRecvPID::ShopUserInfo), info);
    dm->SetCurrencyCount(eNetCurrencyType::VIS, vis);
    EnterField();
  }
  // Real time moves on by `seconds` and the countdowns tick.
  static void RealTime(double seconds) {
    Clocks::AdvanceRealtime(seconds);
    Tick(40);
  }
  static std::string Digits(UITimeSaleRemainTime* t) {
    return Text(t->_hours[0].Get()) + Text(t->_hours[1].Get()) + ":" + Text(t->_mins[0].Get()) + Text(t->_mins[1].Get());
  }
  static inline const runtime::DateTime kNow{2030, 1, 2, 0, 0, 0, runtime::DateTimeKind::Utc};
};

// Opening without a product shows the first sale with no row marked, with
// one the chosen sale; the countdown runs on real time, so a wall-clock jump
// leaves it; a sale ending drops its row, the last one closes the popup and
// hides the HUD's time-sale button.
TEST_F(ui_screens_shop_more_timesale, CountdownsRunOnRealTimeAndTheLastEndingClosesThePopup) {
  EnterField();
  PushSales({{11, 2 * 3600 + 5 * 60}, {12, 9 * 60 + 7}});
  UIManager::CloseWindow<UIPopup_CashShop_TimeSale>(false);
  Tick(2);
  auto* popup = Open<UIPopup_CashShop_TimeSale>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsShow());
  EXPECT_EQ(popup->_scroll->ItemSetupArgList().size(), 2u);
  ASSERT_NE(popup->selected(), nullptr);
  EXPECT_EQ(popup->selected()->ProductIdx, 11);
  EXPECT_EQ(popup->selectedProductIndex(), 0);
  UITimeSaleRemainTime* remain = popup->_main->_remainTime.Get();
  EXPECT_EQ(Digits(remain), "02:05");
  EXPECT_EQ(Text(remain->_hourTitle.Get()), "UI_CASH_SHOP_TIME_SALE_NOTI_02");

  popup = Open<UIPopup_CashShop_TimeSale>(engine::AnyList{engine::Any(int64_t{12})});
  ASSERT_EQ(popup->selected()->ProductIdx, 12);
  EXPECT_EQ(Digits(remain), "09:07");
  EXPECT_EQ(Text(remain->_minTitle.Get()), "UI_CASH_SHOP_TIME_SALE_NOTI_04");

  // The wall clock jumps an hour: the countdown keeps to real time.
  clocks.AdvanceUtc(runtime::TimeSpan::FromHours(1));
  RealTime(1.0);
  EXPECT_EQ(Digits(remain), "09:05");
  EXPECT_TRUE(popup->IsShow());

  // Sale 12 ends on real time: its row goes, the detail falls to sale 11.
  RealTime(10 * 60);
  EXPECT_TRUE(popup->IsShow());
  EXPECT_EQ(popup->_scroll->ItemSetupArgList().size(), 1u);
  ASSERT_NE(popup->selected(), nullptr);
  EXPECT_EQ(popup->selected()->ProductIdx, 11);

  // The last sale ends: the popup closes and the HUD's button goes.
  clocks.AdvanceUtc(runtime::TimeSpan::FromHours(2));
  RealTime(2 * 3600);
  Tick(3);
  EXPECT_FALSE(popup->IsShow());
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(Shown(hud->MenuButton(runmain::eMenuButton::TimeSaleMain)));
}

// A sale's purchase limit, around its edges: a product without one shows no
// limit line; with one, the line tells the purchases left, and at none left
// the buy button answers "sold out" without opening the purchase.
TEST_F(ui_screens_shop_more_timesale, TheLimitLineAndTheBuyButtonFollowThePurchasesLeft) {
  EchoStrings({"UI_CASH_SHOP_BUY_LIMIT_RESET_ACCOUNT"}, 2);
  ASSERT_NO_FATAL_FAILURE(EnterShopWith(1000));
  PushSales({{12, 3600}, {60, 3600}, {61, 3600}});
  struct Case {
    int64_t product;
    int64_t bought;
    const char* line;  // none: hidden
    bool buys;
  };
  for (const Case& c : {Case{12, 0, nullptr, true}, Case{60, 0, "UI_CASH_SHOP_BUY_LIMIT_RESET_ACCOUNT[1|1]", true},
                        Case{60, 1, "UI_CASH_SHOP_BUY_LIMIT_RESET_ACCOUNT[0|1]", false},
                        Case{61, 1, "UI_CASH_SHOP_BUY_LIMIT_RESET_ACCOUNT[1|2]", true}}) {
    SCOPED_TRACE(std::to_string(c.product) + " bought " + std::to_string(c.bought));
    sNetRecv_NtfyShopUserBuyLimitInfoT limits;
    auto bought = std::make_shared<sNetShopBuyLimitInfoT>();
    bought->ProductIdx = c.product;
    bought->BuyCount = c.bought;
    limits.List.push_back(bought);
    net().Push(static_cast<uint16_t>(eNetRecvPID::NtfyShopUserBuyLimitInfo), limits);
    auto* popup = Open<UIPopup_CashShop_TimeSale>(engine::AnyList{engine::Any(c.product)});
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->selected()->ProductIdx, c.product);
    UICashShoptimeSaleMain* main = popup->_main.Get();
    EXPECT_EQ(Shown(main->_limit.Get()), c.line != nullptr);
    if (c.line) EXPECT_EQ(Text(main->_limit.Get()), c.line);
    UISystem_MessagePanel::ShownHistory().clear();
    ASSERT_TRUE(PressDirect(main->_btnBuy.Get()));
    Tick(2);
    EXPECT_EQ(IsOpen<UIPopup_CashShop_DetailInfo>(), c.buys);
    if (!c.buys)
      EXPECT_EQ(std::vector<std::string>(UISystem_MessagePanel::ShownHistory().begin(),
                                         UISystem_MessagePanel::ShownHistory().end()),
                std::vector<std::string>{"ERRMSG_CASH_SHOP_SOLD_OUT"});
    UIManager::CloseWindow<UIPopup_CashShop_DetailInfo>(false);
    Tick(2);
  }
  net().ExpectNothingMore();
}

// A sale bought goes from the list: the popup stays for the sales left and
// closes once the last one is bought.
TEST_F(ui_screens_shop_more_timesale, ABoughtSaleLeavesTheListAndTheLastOneBoughtClosesThePopup) {
  ASSERT_NO_FATAL_FAILURE(EnterShopWith(100000));
  PushSales({{12, 3600}, {61, 3600}});
  for (const auto& [product, left] : {std::pair<int64_t, size_t>{12, 1}, {61, 0}}) {
    SCOPED_TRACE(product);
    auto* popup = Open<UIPopup_CashShop_TimeSale>(engine::AnyList{engine::Any(product)});
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->selected()->ProductIdx, product);
    ASSERT_TRUE(PressDirect(popup->_main->_btnBuy.Get()));
    Tick(2);
    auto* detail = UIManager::GetWindow<UIPopup_CashShop_DetailInfo>();
    ASSERT_TRUE(detail && IsOpen<UIPopup_CashShop_DetailInfo>());
    ASSERT_TRUE(PressDirect(detail->_btnBuy.Get()));
    Tick(2);
    auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
    ASSERT_TRUE(cost && cost->IsShow());
    ASSERT_TRUE(PressDirect(cost->BtnEnter()));
    auto sent = net().Expect<sNetSend_ShopBuyT>(static_cast<uint16_t>(eNetSendPID::ShopBuy));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->ProductIdx, product);
    sNetRecv_ShopBuyT reply;
    reply.Result = eNetResultType::SUCCESS;
    reply.ProductIdx = product;
    reply.StepIdx = sent->StepIdx;
    reply.Count = sent->Count;
    net().Reply(static_cast<uint16_t>(eNetRecvPID::ShopBuy), reply);
    Tick(3);
    EXPECT_EQ(dm->ShopData().shopTimeSaleInfo.Count(), static_cast<int>(left));
    EXPECT_EQ(popup->IsShow(), left > 0) << "open while a sale is left";
    if (left > 0) EXPECT_EQ(popup->_scroll->ItemSetupArgList().size(), left);
    UIManager::CloseWindow<UIPopup_CashShop_DetailInfo>(false);
    Tick(2);
  }
}

}  // namespace
}  // namespace screentest
