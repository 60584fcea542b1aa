// The cash shop as the client opens it: from the field HUD's menu through the
// templates the boot registers, its data from the shop pack's tables and the
// game server's replies through the real network manager on loopback.
#include "tests/ui/screens/support/ScreenBed.h"

#include "engine/FrameWalk.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "runtime/DateTime.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UILoopScrollRect.h"
#include "messages/c2s/CashLocker_records.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/ShopRecords_records.h"
#include "shell/BuildSettingDocument.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/screens/shop/CashShopCards.h"
#include "ui/screens/shop/UIEntry_CashShopStorageInfo.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"

namespace screentest::cash_shop {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

constexpr auto kShopBuySend = static_cast<uint16_t>(eNetSendPID::ShopBuy);
constexpr auto kShopBuyReply = static_cast<uint16_t>(eNetRecvPID::ShopBuy);
constexpr auto kShopUserInfoSend = static_cast<uint16_t>(eNetSendPID::ShopUserInfo);
constexpr auto kShopUserInfoReply = static_cast<uint16_t>(eNetRecvPID::ShopUserInfo);
constexpr auto kLockerRecvSend = static_cast<uint16_t>(eNetSendPID::CashLockerRecv);
constexpr auto kLockerRecvReply = static_cast<uint16_t>(eNetRecvPID::CashLockerRecv);
constexpr auto kLockerPush = static_cast<uint16_t>(eNetRecvPID::NtfyCashLockerInfo);

// A card's products as "10" or "11|12" (upper | lower half), steps as "20.1+20.2".
std::string CardOf(const cCashShopData& card) {
  std::string out;
  for (int half = 0; half < 2; ++half) {
    if (half == 1 && card.tables[1].empty()) break;
    if (half == 1) out += "|";
    const auto& list = card.tables[half];
    for (size_t i = 0; i < list.size(); ++i) {
      if (i) out += "+";
      out += std::to_string(list[i]->PRODUCT_INDEX);
      if (list.size() > 1) out += "." + std::to_string(list[i]->PRODUCT_SUB_KEY);
    }
  }
  return out;
}

std::shared_ptr<sNetCashLockerInfoT> LockerEntryOf(uint64_t uid, int64_t product, int64_t buyTime) {
  auto e = std::make_shared<sNetCashLockerInfoT>();
  e->LockerUid = uid;
  e->ShopTableKey = std::make_shared<sNetTableKeyT>();
  e->ShopTableKey->GroupIdx = product;
  e->ShopTableKey->GroupKey = 1;
  e->BuyTime = buyTime;
  return e;
}

class ui_screens_shop_main : public ScreenBed {
 protected:
  std::string Pack() const override { return "shop"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    // The product lists, built after the tables load as the client's load does.
    TableManager::SetCustomCashShopTables();
  }
  void SetUp() override {
    ScreenBed::SetUp();
    clocks.SetUtc(runtime::DateTime(2030, 1, 2, 0, 0, 0, runtime::DateTimeKind::Utc));
  }

  // The shop data the field's start asks for, answered.
  void ShopDataArrives() {
    net();
    DataManager::SendShopUserInfo();
    ASSERT_NE(net().Expect<sNetSend_ShopUserInfoT>(kShopUserInfoSend), nullptr);
    sNetRecv_ShopUserInfoT reply;
    reply.Result = eNetResultType::SUCCESS;
    net().Reply(kShopUserInfoReply, reply);
    ASSERT_TRUE(dm->IsRecvShopUserInfoData());
  }
  // The shop as the field HUD's menu opens it.
  UIPanel_CashShopMain* OpenFromHud() {
    EnterField();
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    EXPECT_NE(hud, nullptr);
    if (!hud) return nullptr;
    hud->UpdateOpenContentsBtn();
    Arvelin::UIButton* button = hud->MenuButton(runmain::eMenuButton::CashShopMain);
    EXPECT_NE(button, nullptr);
    if (button) button->onClick().Invoke();
    Tick(4);
    return UIManager::GetWindow<UIPanel_CashShopMain>();
  }
  static std::vector<std::string> Cards(UIPanel_CashShopMain* shop) {
    std::vector<std::string> out;
    for (const auto& row : shop->_itemScrollRect->ItemSetupArgList()) {
      std::shared_ptr<cCashShopData> card;
      if (!row.empty() && row[0].TryGet(card) && card) out.push_back(CardOf(*card));
    }
    return out;
  }
  // The cell of a product's card, the row scrolled to it when it is out of view.
  static UISlot_CashItem* CellOf(UIPanel_CashShopMain* shop, int64_t product) {
    if (auto* cell = ShownCellOf(shop, product)) return cell;
    const auto& rows = shop->_itemScrollRect->ItemSetupArgList();
    for (size_t i = 0; i < rows.size(); ++i) {
      std::shared_ptr<cCashShopData> card;
      if (!rows[i].empty() && rows[i][0].TryGet(card) && card && card->tables[0].front()->PRODUCT_INDEX == product) {
        shop->_itemScrollRect->RefillCells(static_cast<int>(i));
        Tick();
      }
    }
    return ShownCellOf(shop, product);
  }
  static UISlot_CashItem* ShownCellOf(UIPanel_CashShopMain* shop, int64_t product) {
    for (const auto& slot : shop->_itemScrollRect->ViewItemList()) {
      auto* cell = dynamic_cast<UISlot_CashItem*>(slot.Get());
      if (cell && cell->_data && cell->_data->tables[0].front()->PRODUCT_INDEX == product) return cell;
    }
    return nullptr;
  }
  // The templates carry little layout, so taps go straight to the widget,
  // after the buttons' least interval between clicks.
  static void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
  }
  static UIPopup_CashShop_DetailInfo* Detail() {
    auto* w = UIManager::GetWindow<UIPopup_CashShop_DetailInfo>();
    return w && w->IsShow() ? w : nullptr;
  }
  static UIPopup_Common_Cost* Cost() {
    auto* w = UIManager::GetWindow<UIPopup_Common_Cost>();
    return w && w->IsShow() ? w : nullptr;
  }
  void ReplyBuy(int64_t product, int64_t step, int64_t count, eNetResultType result = eNetResultType::SUCCESS) {
    sNetRecv_ShopBuyT reply;
    reply.Result = result;
    reply.ProductIdx = product;
    reply.StepIdx = step;
    reply.Count = count;
    net().Reply(kShopBuyReply, reply);
  }
};

// Tabs come from the category table: a main tab shows when one of its
// records has sub-tab 1; opening with no argument selects 1/1, from the
// currency bar (3) 3/1; the locker sub-tab hides the product row.
TEST_F(ui_screens_shop_main, TheHudOpensTheShopOnItsTabsAndTheArgumentsChooseOne) {
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->IsShow());
  EXPECT_EQ(shop->tabIndex(), 1);
  EXPECT_EQ(shop->tabSubIndex(), 1);
  const bool mainShown[] = {true, false, true, true, false, false};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Shown(shop->_tglTab[i].Get()), mainShown[i]) << "main tab " << i;
  EXPECT_EQ(Text(shop->_txtTab[0].Get()), "TAB_MAIN_1");
  EXPECT_EQ(Text(shop->_txtTab[2].Get()), "TAB_MAIN_3");
  EXPECT_TRUE(Shown(shop->_tglSubTab[0].Get()));
  EXPECT_TRUE(Shown(shop->_tglSubTab[1].Get()));
  EXPECT_FALSE(Shown(shop->_tglSubTab[2].Get()));
  EXPECT_EQ(Text(shop->_txtSubTab[1].Get()), "TAB_SUB_102");

  UIManager::CloseWindow<UIPanel_CashShopMain>(false);
  Tick(2);
  shop = Open<UIPanel_CashShopMain>(engine::AnyList{engine::Any(3)});
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->categoryTableKeyIndex(), 301);
  EXPECT_TRUE(shop->_tglTab[2]->isOn());
  EXPECT_TRUE(shop->_tglSubTab[0]->isOn());
  EXPECT_TRUE(Shown(shop->_tglSubTab[2].Get()));  // 303
  EXPECT_FALSE(Shown(shop->_tglSubTab[1].Get()));

  // The locker's tab: no sub-tab bar, no row, no buy-all; back again shows them.
  engine::UITestDriver::Toggle(shop->_tglTab[3]->gameObject());
  Tick();
  EXPECT_EQ(shop->categoryTableKeyIndex(), 401);
  EXPECT_TRUE(Shown(shop->_storageInfo.Get()));
  EXPECT_FALSE(Shown(shop->_itemScrollRect.Get()));
  EXPECT_FALSE(Shown(shop->_parentSubTab.Get()));
  EXPECT_FALSE(Shown(shop->_btnAllBuy.Get()));
  engine::UITestDriver::Toggle(shop->_tglTab[0]->gameObject());
  Tick();
  EXPECT_FALSE(Shown(shop->_storageInfo.Get()));
  EXPECT_TRUE(Shown(shop->_itemScrollRect.Get()));
  EXPECT_TRUE(Shown(shop->_parentSubTab.Get()));
  EXPECT_TRUE(Shown(shop->_btnAllBuy.Get()));
}

// Consecutive records of a product form one card, two SMALL products share
// one, a BASIC product or a third SMALL one starts another; ended, future
// and PC-only records have no card; a product seen again later gets a second.
TEST_F(ui_screens_shop_main, RecordsGroupIntoCardsInListOrder) {
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(Cards(shop), (std::vector<std::string>{"10", "11|12", "13", "14", "15", "17", "19", "24.1+24.2"}));
  engine::UITestDriver::Toggle(shop->_tglSubTab[1]->gameObject());
  Tick();
  EXPECT_EQ(Cards(shop), (std::vector<std::string>{"20.1+20.2", "21", "20", "22", "23"}));

  // The card kinds: a draw shows on the draw layout, a pair on the small one,
  // and the kinds differ in width. A sale ending after 2999 shows no end, one
  // ending in 34 h its time left.
  engine::UITestDriver::Toggle(shop->_tglSubTab[0]->gameObject());
  Tick(2);
  UISlot_CashItem* common = CellOf(shop, 10);
  ASSERT_NE(common, nullptr);
  EXPECT_TRUE(Shown(common->_commonItem.Get()));
  EXPECT_FALSE(Shown(common->_smallItems.Get()));
  EXPECT_FALSE(Shown(common->_commonItem->_txtTime.Get()));
  const float commonWidth = common->_layoutElement->preferredWidth;
  UISlot_CashItem* pair = CellOf(shop, 11);
  ASSERT_NE(pair, nullptr);
  EXPECT_TRUE(Shown(pair->_smallItems.Get()));
  EXPECT_TRUE(Shown(pair->_smallItems->_smallItems[1].Get()));
  EXPECT_TRUE(Shown(pair->_smallItems->_smallItems[0]->_txtTime.Get()));
  EXPECT_EQ(Text(pair->_smallItems->_smallItems[0]->_txtTime.Get()), "UI_CASHSHOP_SEASEON_REMAIN_TIME_01");
  EXPECT_NE(pair->_layoutElement->preferredWidth, commonWidth);
  UISlot_CashItem* draw = CellOf(shop, 19);
  ASSERT_NE(draw, nullptr);
  EXPECT_TRUE(Shown(draw->_gachaItem.Get()));
  EXPECT_FALSE(Shown(draw->_commonItem.Get()));
  EXPECT_NE(draw->_layoutElement->preferredWidth, commonWidth);
  // A draw with one record hides its second buy button.
  EXPECT_TRUE(Shown(draw->_gachaItem->_btnBuys[0].Get()));
  EXPECT_FALSE(Shown(draw->_gachaItem->_btnBuys[1].Get()));
}

// A price held past half a second shows its currency's tooltip until the
// finger lifts, on a big card, where the price stands apart, and on a small
// one, whose buy button lies over it; the small card's tap still opens the
// product. Only a press is watched frame by frame.
TEST_F(ui_screens_shop_main, HoldingAPriceShowsItsCurrencyTooltipUntilTheFingerLifts) {
  ShopDataArrives();
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 1000000);
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  const auto watched = [](const engine::Component* w) {
    bool found = false;
    engine::ForEachWalked([&](const char* kind, const engine::Component* c) {
      found = found || (c == w && std::string_view(kind) == "updates");
    });
    return found;
  };
  const auto tooltip = [] { return UIManager::HasOpenWindow<UIPopup_CurrencyTooltip>(); };
  UISlot_CashItem* common = CellOf(shop, 10);
  ASSERT_NE(common, nullptr);
  UISlot_CashItem* pair = CellOf(shop, 11);
  ASSERT_NE(pair, nullptr);
  UISlot_CashSmallItem* first = pair->_smallItems->_smallItems[0].Get();
  UISlot_CashSmallItem* second = pair->_smallItems->_smallItems[1].Get();
  struct Case {
    const char* name;
    UICurrency* price;
    engine::GameObject* finger;
  } cases[] = {{"big card", common->_commonItem->_currency.Get(), common->_commonItem->_currency->_icon->gameObject()},
               {"first small card", first->_currency.Get(), first->_btnBuy->gameObject()},
               {"second small card", second->_currency.Get(), second->_btnBuy->gameObject()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tick();
    EXPECT_FALSE(watched(c.price));
    ASSERT_TRUE(engine::UITestDriver::TouchDown(c.finger));
    EXPECT_TRUE(watched(c.price));
    Advance(0.4f);
    EXPECT_FALSE(tooltip()) << "not held long enough yet";
    Advance(0.2f);
    EXPECT_TRUE(tooltip());
    engine::UITestDriver::TouchUp();
    Tick(3);
    EXPECT_FALSE(tooltip());
    EXPECT_FALSE(watched(c.price));
    if (c.price == common->_commonItem->_currency.Get()) continue;
    auto* detail = UIManager::GetWindow<UIPopup_CashShop_DetailInfo>();
    EXPECT_TRUE(detail && detail->IsShow()) << "the small card's tap";
    UIManager::CloseWindow<UIPopup_CashShop_DetailInfo>(false);
  }
}

// A draw of one and of ten on one card: each size its button, its count and
// its price; the second button opens the draw of ten.
TEST_F(ui_screens_shop_main, ADrawOfOneAndOfTenShowsBothAndTheSecondButtonOpensTheTen) {
  ShopDataArrives();
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 1234);
  EchoStrings({"UI_CASH_SHOP_BUY_BUTTON_PROBABILITY"}, 1);
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  UISlot_CashItem* cell = CellOf(shop, 24);
  ASSERT_NE(cell, nullptr);
  UISlot_CashBigItem* draw = cell->_gachaItem.Get();
  ASSERT_TRUE(Shown(draw));
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Shown(draw->_btnBuys[i].Get()));
    ASSERT_TRUE(Shown(draw->_currencies[i].Get()));
    EXPECT_EQ(draw->_currencies[i]->GetText(), i == 0 ? "10" : "90");
    EXPECT_EQ(Text(draw->_txtBuyCounts[i].Get()), i == 0 ? "UI_CASH_SHOP_BUY_BUTTON_PROBABILITY[1]"
                                                          : "UI_CASH_SHOP_BUY_BUTTON_PROBABILITY[10]");
  }
  Tap(draw->_btnBuys[1].Get());
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(Detail()->table()->PRODUCT_INDEX, 24);
  EXPECT_EQ(Detail()->table()->PRODUCT_SUB_KEY, 2);
}

// A discount shows its rate as the original runtime writes a single (70 of
// 100: "30", not "30.000002"), its end as UTC components whatever the local
// zone, and the old price beside the new.
TEST_F(ui_screens_shop_main, ADiscountShowsItsRateItsUtcEndAndBothPrices) {
  clocks.SetLocalOffset(std::chrono::hours(9));
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  engine::UITestDriver::Toggle(shop->_tglSubTab[1]->gameObject());
  Tick(2);
  UISlot_CashItem* cell = CellOf(shop, 23);
  ASSERT_NE(cell, nullptr);
  UISlot_CashBigItem* card = cell->_commonItem.Get();
  EXPECT_TRUE(Shown(card->_goSale.Get()));
  EXPECT_EQ(Text(card->_txtSale.Get()), "30%");
  EXPECT_EQ(Text(card->_txtTime.Get()), "2030-6-1 5h");
  ASSERT_NE(card->_currency.Get(), nullptr);
  EXPECT_EQ(card->_currency->GetText(), "70");
  EXPECT_TRUE(Shown(card->_currency->_txtSale.Get()));
  EXPECT_EQ(Text(card->_currency->_txtSale.Get()), "100");
}

// Every child of a card is optional: a card with none sets up, counts its
// limit and runs its buy checks without a control to show them on.
TEST_F(ui_screens_shop_main, ACardWithoutChildrenStillSetsUpAndChecks) {
  auto* bare = engine::GameObject::Create("MinimalCard")->AddComponent<UISlot_CashSmallItem>();
  ASSERT_NE(bare, nullptr);
  ShopRecordList records{TableManager::shopBasicTable()->GetRecord(10, 1)};
  bare->Setup(engine::AnyList{engine::Any(records)});
  ASSERT_NE(bare->currentTable(), nullptr);
  EXPECT_EQ(bare->buyLimitCount(), 10000) << "no limit text, no limit read";
  bare->OpenDetailInfo(*bare->currentTable());
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_TRY_AGAIN");
  auto* pairs = engine::GameObject::Create("MinimalPair")->AddComponent<UISlot_CashItem>();
  pairs->Setup(engine::AnyList{engine::Any(std::make_shared<cCashShopData>(records.front(), eCashShopUIType::SMALL))});
  engine::Object::Destroy(bare->gameObject());
  engine::Object::Destroy(pairs->gameObject());
  Tick();
}

// A VIS product of the CASH shop is bought through the count slider, whose
// maximum is the least of VIS / price (12), the cap (50) and what is left of
// the limit (5); the purchase sends ShopBuy with the chosen count, and the
// reply records it: the card shows the limit used up to 1.
TEST_F(ui_screens_shop_main, AVisProductIsBoughtThroughTheSliderAndTheReplyCountsIt) {
  ShopDataArrives();
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 1234);
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  UISlot_CashItem* cell = CellOf(shop, 10);
  ASSERT_NE(cell, nullptr);
  Tap(cell->_commonItem->_btnBuy.Get());
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(Detail()->table()->PRODUCT_INDEX, 10);
  Tap(Detail()->_btnBuy.Get());
  UIPopup_Common_Cost* cost = Cost();
  ASSERT_NE(cost, nullptr);
  ASSERT_NE(cost->_CountSlider.Get(), nullptr);
  cost->_CountSlider->OnClick_Max();
  EXPECT_EQ(cost->_CountSlider->CurrentCount(), 5);
  cost->_CountSlider->OnClick_Minus();
  Tap(cost->BtnEnter());
  auto sent = net().Expect<sNetSend_ShopBuyT>(kShopBuySend);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->ProductIdx, 10);
  EXPECT_EQ(sent->StepIdx, 1);
  EXPECT_EQ(sent->Count, 4);
  EXPECT_EQ(sent->ShopType, eNetShopType::CASH);
  ReplyBuy(10, 1, 4);
  Tick(2);
  EXPECT_EQ(Detail(), nullptr) << "a CASH product closes its popup after the purchase";
  EXPECT_EQ(Strip(), "MSG_CASH_SHOP_BUY_SUCCESS_AMOUNT");
  cell = CellOf(shop, 10);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->_commonItem->buyLimitCount(), 1);
  net().ExpectNothingMore();
}

// The purchase waits for its reply, 5 s at most: a second confirm before
// then sends nothing, one after it sends a new purchase; a refusal releases
// it at once, and so does a lost connection.
TEST_F(ui_screens_shop_main, AnUnansweredPurchaseHoldsTheNextForFiveSecondsAndARefusalReleasesItAtOnce) {
  ShopDataArrives();
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 1234);
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  const auto buyOnce = [&] {
    Tap(CellOf(shop, 10)->_commonItem->_btnBuy.Get());
    ASSERT_NE(Detail(), nullptr);
    Tap(Detail()->_btnBuy.Get());
    ASSERT_NE(Cost(), nullptr);
    Tap(Cost()->BtnEnter());
  };
  // The detail's buy, then its confirmation pressed `after` s past `since`.
  const auto confirmAt = [&](double since, double after) {
    ASSERT_NE(Detail(), nullptr);
    Tap(Detail()->_btnBuy.Get());
    ASSERT_NE(Cost(), nullptr);
    const double wait = since + after - engine::Time::unscaledTimeAsDouble() - kClickGap;
    if (wait > 0) Advance(static_cast<float>(wait));
    Tap(Cost()->BtnEnter());
  };
  buyOnce();
  const double sentAt = engine::Time::unscaledTimeAsDouble();
  ASSERT_NE(net().Expect<sNetSend_ShopBuyT>(kShopBuySend), nullptr);
  GameScript::Withhold();
  confirmAt(sentAt, 0.0);
  confirmAt(sentAt, 4.6);
  net().ExpectNothingMore();
  EXPECT_TRUE(dm->IsShopBuyBusy()) << "still within its 5 s";

  confirmAt(sentAt, 5.4);
  ASSERT_NE(net().Expect<sNetSend_ShopBuyT>(kShopBuySend), nullptr) << "past 5 s a press buys again";
  EXPECT_TRUE(dm->IsShopBuyBusy()) << "the new purchase waits in its turn";
  confirmAt(engine::Time::unscaledTimeAsDouble(), 0.0);
  net().ExpectNothingMore();

  // The late reply of the first, then the second refused: free at once.
  ReplyBuy(10, 1, 1);
  EXPECT_TRUE(dm->IsShopBuyBusy()) << "the first's reply does not answer the second";
  ReplyBuy(10, 1, 0, eNetResultType::FAIL);
  Tick();
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  EXPECT_FALSE(dm->IsShopBuyBusy());
  buyOnce();
  ASSERT_NE(net().Expect<sNetSend_ShopBuyT>(kShopBuySend), nullptr) << "a refusal frees the button at once";
  EXPECT_TRUE(dm->IsShopBuyBusy());
  NetworkManager::inst().Disconnect(eNetServerType::GAME, false);
  Tick(2);
  EXPECT_FALSE(dm->IsShopBuyBusy()) << "a lost connection answers nothing more";
}

// A step-up product buys its current step; buying the last count of a step
// moves the popup to the next step and keeps it open, the last step closes it.
// A later step looked at disables the buy button's look.
TEST_F(ui_screens_shop_main, StepUpPurchasesWalkTheStepsAndTheLastClosesThePopup) {
  ShopDataArrives();
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 1000);
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  engine::UITestDriver::Toggle(shop->_tglSubTab[1]->gameObject());
  Tick(2);
  UISlot_CashItem* cell = CellOf(shop, 20);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(Shown(cell->_commonItem->_goStep.Get()));
  Tap(cell->_commonItem->_btnBuy.Get());
  UIPopup_CashShop_DetailInfo* detail = Detail();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(Shown(detail->_stepInfo.Get()));
  EXPECT_EQ(detail->_stepInfo->_scroll->ItemSetupArgList().size(), 3u);

  // Looking at step 2 while step 1 is current.
  ShopRecordPtr step2 = TableManager::shopBasicTable()->GetRecord(20, 2);
  detail->_stepInfo->OnClick_Select(step2);
  EXPECT_EQ(detail->curUITable()->PRODUCT_SUB_KEY, 2);
  EXPECT_TRUE(detail->_btnBuy->IsDisabledState());
  Tap(detail->_btnBuy.Get());
  EXPECT_EQ(Strip(), "ERRMSG_CASH_SHOP_CONDITION_TYPE_PRODUCT");
  net().ExpectNothingMore();
  detail->_stepInfo->OnClick_Select(detail->table());

  for (int64_t step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->table()->PRODUCT_SUB_KEY, step);
    Tap(Detail()->_btnBuy.Get());
    ASSERT_NE(Cost(), nullptr);
    EXPECT_FALSE(Shown(Cost()->_CountSlider.Get())) << "a step-up product asks without a slider";
    Tap(Cost()->BtnEnter());
    auto sent = net().Expect<sNetSend_ShopBuyT>(kShopBuySend);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->StepIdx, step);
    EXPECT_EQ(sent->Count, 1);
    ReplyBuy(20, step, 1);
    Tick(2);
  }
  EXPECT_EQ(Detail(), nullptr) << "the last step closes the popup";
}

// The limit's last purchase: with one left the card buys, with none it shows
// its sold-out cover and its buy button answers "ERRMSG_CASH_SHOP_SOLD_OUT"
// without opening the detail or sending anything.
TEST_F(ui_screens_shop_main, AProductAtItsLimitIsSoldOutAndItsButtonSendsNothing) {
  ShopDataArrives();
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 100000);
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  struct Case {
    int64_t buy;   // bought before the press
    int64_t left;  // the limit's remainder then
  };
  for (const Case& c : {Case{3, 2}, Case{1, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.left);
    Tap(CellOf(shop, 10)->_commonItem->_btnBuy.Get());
    ASSERT_NE(Detail(), nullptr);
    Tap(Detail()->_btnBuy.Get());
    ASSERT_NE(Cost(), nullptr);
    for (int64_t i = 1; i < c.buy; ++i) Cost()->_CountSlider->OnClick_Plus();
    Tap(Cost()->BtnEnter());
    auto sent = net().Expect<sNetSend_ShopBuyT>(kShopBuySend);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Count, c.buy);
    ReplyBuy(10, 1, c.buy);
    Tick(2);
    ASSERT_EQ(Detail(), nullptr);
    UISlot_CashBigItem* card = CellOf(shop, 10)->_commonItem.Get();
    EXPECT_EQ(card->buyLimitCount(), c.left);
    EXPECT_EQ(Shown(card->_goSoldOut.Get()), c.left == 0);
    UISystem_MessagePanel::ShownHistory().clear();
    Tap(card->_btnBuy.Get());
    Tick(2);
    const auto& said = UISystem_MessagePanel::ShownHistory();
    if (c.left > 0) {
      EXPECT_NE(Detail(), nullptr) << "purchases left: the detail opens";
      EXPECT_TRUE(said.empty());
      UIManager::CloseWindow<UIPopup_CashShop_DetailInfo>(false);
      Tick(2);
    } else {
      EXPECT_EQ(Detail(), nullptr);
      EXPECT_EQ(std::vector<std::string>(said.begin(), said.end()), std::vector<std::string>{"ERRMSG_CASH_SHOP_SOLD_OUT"});
    }
  }
  net().ExpectNothingMore();
}

// A step-up product's step already bought, looked at again in the detail,
// shows the disabled look and answers "ERRMSG_CASH_SHOP_SOLD_OUT".
TEST_F(ui_screens_shop_main, AStepAlreadyBoughtIsSoldOutInTheDetail) {
  ShopDataArrives();
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 1000);
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  engine::UITestDriver::Toggle(shop->_tglSubTab[1]->gameObject());
  Tick(2);
  Tap(CellOf(shop, 20)->_commonItem->_btnBuy.Get());
  ASSERT_NE(Detail(), nullptr);
  EXPECT_FALSE(Detail()->_btnBuy->IsDisabledState()) << "the current step";
  Tap(Detail()->_btnBuy.Get());
  ASSERT_NE(Cost(), nullptr);
  Tap(Cost()->BtnEnter());
  ASSERT_NE(net().Expect<sNetSend_ShopBuyT>(kShopBuySend), nullptr);
  ReplyBuy(20, 1, 1);
  Tick(2);
  UIPopup_CashShop_DetailInfo* detail = Detail();
  ASSERT_NE(detail, nullptr);
  ASSERT_EQ(detail->table()->PRODUCT_SUB_KEY, 2);
  detail->_stepInfo->OnClick_Select(TableManager::shopBasicTable()->GetRecord(20, 1));
  EXPECT_TRUE(detail->_btnBuy->IsDisabledState());
  UISystem_MessagePanel::ShownHistory().clear();
  Tap(detail->_btnBuy.Get());
  Tick(2);
  const auto& said = UISystem_MessagePanel::ShownHistory();
  EXPECT_EQ(std::vector<std::string>(said.begin(), said.end()), std::vector<std::string>{"ERRMSG_CASH_SHOP_SOLD_OUT"});
  EXPECT_EQ(Cost(), nullptr);
  net().ExpectNothingMore();
}

// A discounted product's confirmation asks for the discounted price (70 of
// 100), times the count; how many the player can afford still reads the
// full price.
TEST_F(ui_screens_shop_main, TheConfirmationOfADiscountedProductAsksForTheDiscountedPrice) {
  ShopDataArrives();
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 350);
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  engine::UITestDriver::Toggle(shop->_tglSubTab[1]->gameObject());
  Tick(2);
  Tap(CellOf(shop, 23)->_commonItem->_btnBuy.Get());
  ASSERT_NE(Detail(), nullptr);
  Tap(Detail()->_btnBuy.Get());
  UIPopup_Common_Cost* cost = Cost();
  ASSERT_NE(cost, nullptr);
  const auto shown = cost->_uiTotalCurrency->ActvieCurrencylst();
  ASSERT_TRUE(shown.has_value() && shown->size() == 1u);
  EXPECT_EQ((*shown)[0]->GetText(), "70");
  cost->_CountSlider->OnClick_Max();
  EXPECT_EQ(cost->_CountSlider->CurrentCount(), 3) << "350 VIS at the full 100";
  const auto three = cost->_uiTotalCurrency->ActvieCurrencylst();
  ASSERT_TRUE(three.has_value() && three->size() == 1u);
  EXPECT_EQ((*three)[0]->GetText(), "210");
  Tap(cost->BtnEnter());
  auto sent = net().Expect<sNetSend_ShopBuyT>(kShopBuySend);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->ProductIdx, 23);
  EXPECT_EQ(sent->Count, 3);
}

// A FESO price the player cannot pay opens the shortage popup with the
// missing amount; it lists only the FESO products (a FESO currency, or a box
// holding one), one row per product.
TEST_F(ui_screens_shop_main, AFesoShortageOpensTheFesoProducts) {
  ShopDataArrives();
  dm->SetCurrencyCount(eNetCurrencyType::FESO, 200);
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  Tap(CellOf(shop, 17)->_commonItem->_btnBuy.Get());
  EXPECT_EQ(Detail(), nullptr);
  auto* feso = UIManager::GetWindow<UIPopup_CashShop_Feso>();
  ASSERT_NE(feso, nullptr);
  EXPECT_TRUE(feso->IsShow());
  std::vector<std::string> rows;
  for (const auto& row : feso->_scroll->ItemSetupArgList()) {
    ShopRecordList list;
    ASSERT_TRUE(row[0].TryGet(list));
    std::string r;
    for (const auto& rec : list) r += std::to_string(rec->PRODUCT_INDEX) + "." + std::to_string(rec->PRODUCT_SUB_KEY) + " ";
    rows.push_back(r);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"30.1 ", "32.1 32.2 "}));
  net().ExpectNothingMore();
}

// Before the shop's user data the buy buttons answer "ERRMSG_TRY_AGAIN" and
// send nothing.
TEST_F(ui_screens_shop_main, BuyingBeforeTheShopDataArrivesAsksToTryAgain) {
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 1234);
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  Tap(CellOf(shop, 10)->_commonItem->_btnBuy.Get());
  EXPECT_EQ(Strip(), "ERRMSG_TRY_AGAIN");
  EXPECT_EQ(Detail(), nullptr);
  net().ExpectNothingMore();
}

// The legal guides open only https pages of the build's hosts: the table's
// http row and its unlisted host open nothing.
TEST_F(ui_screens_shop_main, GuidePagesOpenOnlyHttpsOnTheBuildsHosts) {
  BuildSettingDocument::inst()._guideWebHosts = {"guide.vorn.example"};
  std::vector<std::string> opened;
  UIPanel_CashShopMain::SetWebOpener([&](const std::string& url) { opened.push_back(url); });
  UIPanel_CashShopMain* shop = Open<UIPanel_CashShopMain>();
  ASSERT_NE(shop, nullptr);
  EXPECT_FALSE(Shown(shop->_btnJPLaw_01.Get()));
  shop->_btnJPLaw_01->onClick().Invoke();  // http://guide.vorn.example
  shop->_btnJPLaw_02->onClick().Invoke();  // https://elsewhere.example
  EXPECT_TRUE(opened.empty());
  UIPanel_CashShopMain::ShowJPOpenURL("https://guide.vorn.example/law");
  EXPECT_EQ(opened, std::vector<std::string>{"https://guide.vorn.example/law"});
  UIPanel_CashShopMain::SetWebOpener(nullptr);
  BuildSettingDocument::inst()._guideWebHosts.clear();
}

// The locker: a refused push shows its error and adds nothing; a push shows
// the red dot; each push's result is logged; claim-all sends every uid in
// the locker's order; a reply with one failure keeps that entry; an emptied
// locker clears both red dots.
TEST_F(ui_screens_shop_main, TheLockerClaimsAllAndKeepsWhatFailed) {
  UIPanel_CashShopMain* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  engine::LogCapture capture;
  MyDebug::SetVisible(true);
  sNetRecv_NtfyCashLockerInfoT refused;
  refused.Result = eNetResultType::FAIL;
  refused.CashLockerInfo = LockerEntryOf(7009, 10, 50);
  net().Push(kLockerPush, refused);
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  EXPECT_EQ(dm->CashItems().Count(), 0);
  EXPECT_FALSE(UIManager::GetWindow<UIPanel_RunMain>()->HasAlarmMark(ePanelBtnType::CASHSHOP));
  for (auto [uid, product, time] : {std::tuple{7001ull, 10, 100}, std::tuple{7002ull, 11, 300}, std::tuple{7003ull, 12, 200}}) {
    sNetRecv_NtfyCashLockerInfoT push;
    push.Result = eNetResultType::SUCCESS;
    push.CashLockerInfo = LockerEntryOf(uid, product, time);
    net().Push(kLockerPush, push);
  }
  Tick(2);
  MyDebug::SetVisible(false);
  std::vector<std::string> logged;
  for (const auto& e : capture.entries())
    if (const size_t at = e.message.find("OnNtfyCashLockerInfo : Result: "); at != std::string::npos)
      logged.push_back(e.message.substr(at, e.message.find("</color>", at) - at));
  EXPECT_EQ(logged, (std::vector<std::string>{"OnNtfyCashLockerInfo : Result: FAIL", "OnNtfyCashLockerInfo : Result: SUCCESS",
                                              "OnNtfyCashLockerInfo : Result: SUCCESS",
                                              "OnNtfyCashLockerInfo : Result: SUCCESS"}));
  ASSERT_NE(shop->_imgStorageAlarmMark.Get(), nullptr);
  EXPECT_TRUE(Shown(shop->_imgStorageAlarmMark.Get()));

  engine::UITestDriver::Toggle(shop->_tglTab[3]->gameObject());
  Tick(2);
  UIEntry_CashShopStorageInfo* locker = shop->_storageInfo.Get();
  std::vector<uint64_t> listed;
  for (const auto& row : locker->_buyListItems->ItemSetupArgList()) {
    LockerEntry e;
    ASSERT_TRUE(row[0].TryGet(e));
    listed.push_back(e->LockerUid);
  }
  EXPECT_EQ(listed, (std::vector<uint64_t>{7002, 7003, 7001})) << "latest purchase first";
  // The locker's rows say when each was bought; the claim popup's rows only what.
  auto buyTimes = [](UILoopVerticalScrollRect* list) {
    std::vector<std::string> out;
    for (const auto& cell : list->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_CashShopStorageItem*>(cell.Get()); row && Shown(row))
        out.push_back(row->_txtBuyTime->text());
    return out;
  };
  const auto day = runtime::DateTime::FromUnixSeconds(int64_t{300}).ToLocalTime().ToString("yyyy.MM.dd");
  ASSERT_EQ(buyTimes(locker->_buyListItems.Get()).size(), 3u);
  EXPECT_EQ(buyTimes(locker->_buyListItems.Get())[0], day);
  Tap(locker->_btnAllGetStorageItem.Get());
  auto* claim = UIManager::GetWindow<UIPopup_CashShopGetItemsInfo>();
  ASSERT_NE(claim, nullptr);
  Tick(2);
  EXPECT_EQ(buyTimes(claim->_items.Get()), std::vector<std::string>(3, ""));
  Tap(claim->_btnConfirm.Get());
  auto sent = net().Expect<sNetSend_CashLockerRecvT>(kLockerRecvSend);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(std::vector<uint64_t>(sent->LockerUids.begin(), sent->LockerUids.end()),
            (std::vector<uint64_t>{7001, 7002, 7003}));
  sNetRecv_CashLockerRecvT reply;
  for (auto [uid, result] : {std::pair{7001ull, eNetResultType::SUCCESS}, std::pair{7002ull, eNetResultType::FAIL},
                             std::pair{7003ull, eNetResultType::SUCCESS}}) {
    auto r = std::make_shared<sNetCashLockerRecvResultT>();
    r->LockerUid = uid;
    r->Result = result;
    reply.ResultInfos.push_back(r);
  }
  net().Reply(kLockerRecvReply, reply);
  Tick(2);
  EXPECT_FALSE(claim->IsShow());
  EXPECT_EQ(dm->CashItems().Count(), 1);
  EXPECT_TRUE(dm->CashItems().ContainsKey(7002));
  EXPECT_EQ(locker->_buyListItems->ItemSetupArgList().size(), 1u);
  EXPECT_TRUE(Shown(shop->_imgStorageAlarmMark.Get()));

  dm->RemoveCashItem(7002);
  shop->GainCashItem();
  EXPECT_FALSE(Shown(shop->_imgStorageAlarmMark.Get()));
  EXPECT_FALSE(UIManager::GetWindow<UIPanel_RunMain>()->HasAlarmMark(ePanelBtnType::CASHSHOP));
}

}  // namespace
}  // namespace screentest::cash_shop
