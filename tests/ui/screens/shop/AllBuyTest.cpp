// The buy-all popup as the shop's buy-all button opens it: the candidates,
// checks and counts with their total, the stored selection between openings,
// and the one request against the loopback game server.
#include "tests/ui/screens/shop/ShopBed.h"

#include "messages/c2s/Shop_records.h"
#include "messages/common/ShopRecords_records.h"
#include "shell/ConfigManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/shop/CashShopCards.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_CashShop_AllBuy.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;
using AllBuy = UIPopup_CashShop_AllBuy;
using Row = UISlot_CashShop_AllBuyItem;

class ui_screens_shop_more_allbuy : public ShopBed {
 protected:
  // The shop's own button opens the popup by its class name.
  AllBuy* OpenFromShop() {
    auto* shop = UIManager::GetWindow<UIPanel_CashShopMain>();
    if (!shop || !shop->IsShow()) shop = Open<UIPanel_CashShopMain>();
    EXPECT_NE(shop, nullptr);
    if (!shop) return nullptr;
    shop->_btnAllBuy->onClick().Invoke();
    Tick(3);
    auto* popup = UIManager::GetWindow<AllBuy>();
    return popup && popup->IsShow() ? popup : nullptr;
  }
  static Row* RowOf(AllBuy* popup, int64_t product) {
    for (const auto& cell : popup->_ItemListLoopScroll->ViewItemList()) {
      auto* row = dynamic_cast<Row*>(cell.Get());
      if (row && row->curData() && row->curData()->_ProductIndex == product) return row;
    }
    return nullptr;
  }
  std::string SaveKey() const { return allbuy::SaveKey(dm->FamilyUid()); }
};

// The first opening checks every candidate with all it may still buy (the
// unlimited one capped by the cash-shop count cap); unchecking one lowers the
// total and clears the all-select toggle, checking it again restores both.
TEST_F(ui_screens_shop_more_allbuy, FirstOpeningChecksEverythingAndTheTotalFollowsTheChecks) {
  AllBuy* popup = OpenFromShop();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->productData().size(), 2u);
  EXPECT_EQ(popup->productData()[0]->_BuyCount, 5);   // product 10: limit 5
  EXPECT_EQ(popup->productData()[1]->_BuyCount, 50);  // product 11: no limit, the cap of 50
  EXPECT_EQ(popup->totalPrice(), 5 * 100 + 50 * 10);
  EXPECT_EQ(Text(popup->_TxtTotalPrice.Get()), "1,000");
  EXPECT_TRUE(popup->_tglAllSelect->isOn());
  EXPECT_TRUE(popup->_BtnBuy->IsInteractable());

  Row* row = RowOf(popup, 10);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Text(row->_TxtBuyCount.Get()), "5/5");
  EXPECT_FALSE(row->_BtnPlus->IsInteractable());
  row->_TglCheck->SetIsOn(false);
  EXPECT_EQ(popup->totalPrice(), 500);
  EXPECT_FALSE(popup->_tglAllSelect->isOn());
  EXPECT_FALSE(row->_BtnMinus->IsInteractable());
  row->_TglCheck->SetIsOn(true);
  EXPECT_EQ(popup->totalPrice(), 1000);
  EXPECT_TRUE(popup->_tglAllSelect->isOn());

  // All off: nothing to buy.
  popup->_tglAllSelect->SetIsOn(false);
  EXPECT_EQ(popup->totalPrice(), 0);
  EXPECT_FALSE(popup->_BtnBuy->IsInteractable());
}

// The cash-shop count cap bounds only a product without a purchase limit of
// its own; a product's own limit stands even above the cap.
TEST_F(ui_screens_shop_more_allbuy, TheCountCapBoundsOnlyTheProductsWithoutALimit) {
  hudtest::SeedTable(TableManager::systemValueTable(),
                     R"([{"SYSTEMVALUEKEY": "ITEM_MAX_COUNT_CASHSHOP", "TYPE": "INT32", "VALUE": 3},
                         {"SYSTEMVALUEKEY": "HP_POTION_QUANTITY", "TYPE": "INT32", "VALUE": 30},
                         {"SYSTEMVALUEKEY": "ITEM_MAX_COUNT", "TYPE": "INT32", "VALUE": 999}])");
  AllBuy* popup = OpenFromShop();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->totalPrice(), 5 * 100 + 3 * 10);
  const struct {
    int64_t product;
    const char* full;
    const char* less;
  } cases[] = {
      {10, "5/5", "4/5"},  // its own limit of 5 above the cap of 3
      {11, "3", "2"},      // no limit: the cap
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product);
    Row* row = RowOf(popup, c.product);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text(row->_TxtBuyCount.Get()), c.full);
    EXPECT_FALSE(row->_BtnPlus->IsInteractable()) << "all it may buy";
    Tap(row->_BtnMinus.Get());
    EXPECT_EQ(Text(row->_TxtBuyCount.Get()), c.less);
    ASSERT_TRUE(row->_BtnPlus->IsInteractable());
    Tap(row->_BtnPlus.Get());
    EXPECT_EQ(Text(row->_TxtBuyCount.Get()), c.full);
    EXPECT_FALSE(row->_BtnPlus->IsInteractable());
  }
}

// The choice survives closing: the stored text reads back, and the next
// opening starts from it. A stored text that is not the list is dropped.
TEST_F(ui_screens_shop_more_allbuy, TheSelectionIsStoredAtClosingAndAHostileOneIsDropped) {
  AllBuy* popup = OpenFromShop();
  ASSERT_NE(popup, nullptr);
  Row* cheap = RowOf(popup, 11);
  ASSERT_NE(cheap, nullptr);
  Tap(cheap->_BtnMinus.Get());
  EXPECT_EQ(popup->totalPrice(), 500 + 49 * 10);
  RowOf(popup, 10)->_TglCheck->SetIsOn(false);
  UIManager::CloseWindow<AllBuy>(false);
  Tick(2);
  const auto stored = allbuy::ReadSelection(ConfigManager::GetString(eConfigCategoryType::USER, SaveKey(), ""));
  ASSERT_TRUE(stored.has_value());
  ASSERT_EQ(stored->size(), 2u);
  EXPECT_FALSE((*stored)[0]._IsCheck);
  EXPECT_EQ((*stored)[1]._BuyCount, 49);

  popup = OpenFromShop();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->totalPrice(), 49 * 10);
  EXPECT_FALSE(popup->_tglAllSelect->isOn());
  UIManager::CloseWindow<AllBuy>(false);
  Tick(2);

  ConfigManager::SetString(eConfigCategoryType::USER, SaveKey(), "AAEAAAD/////AQAAAAAAAAAGAQAAAAFhCw==");
  popup = OpenFromShop();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->totalPrice(), 1000);
}

// Buying asks with the cost popup, then sends one request whose order is the
// runtime map's (a product unchecked and checked again takes its freed
// place); a refused reply lets the player try again, a success closes.
// Too little VIS tells the player and sends nothing.
TEST_F(ui_screens_shop_more_allbuy, BuyingSendsOneRequestAndARefusalAllowsAnother) {
  net();
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 100);
  AllBuy* popup = OpenFromShop();
  ASSERT_NE(popup, nullptr);
  popup->ClickBuyButton();
  Tick(2);
  EXPECT_EQ(Strip(), TableManager::GetLocalizeString("MSG_CASH_SHOP_SHORTAGE_FAIL",
                                                     {TableManager::GetLocalizeString("ITEM_TYPE2_VIS")}));
  EXPECT_FALSE(IsOpen<UIPopup_Common_Cost>());

  dm->SetCurrencyCount(eNetCurrencyType::VIS, 5000);
  RowOf(popup, 10)->_TglCheck->SetIsOn(false);
  RowOf(popup, 11)->_TglCheck->SetIsOn(false);
  RowOf(popup, 11)->_TglCheck->SetIsOn(true);
  RowOf(popup, 10)->_TglCheck->SetIsOn(true);
  // The confirmation reads as text, not as its keys.
  for (const auto& [key, text] : {std::pair<std::string, std::string>{"UI_POPUP_PIONEER_NOTIFICATION_TOP", "Notice"},
                                  {"UI_POPUP_PIONEER_SLOT_CHECK_TEXT", "Buy it for this price?"}}) {
    auto row = std::make_shared<VORN::tbl::cStringTable_Record>();
    row->STRKEY = key;
    row->KO_KR = row->EN_US = row->ID_ID = row->ZH_TW = row->JA_JP = text;
    ASSERT_NE(TableManager::stringTable(), nullptr);
    TableManager::stringTable()->AddRecord(row);
  }
  const auto buy = [&] {
    Tap(popup->_BtnBuy.Get());
    auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
    ASSERT_NE(cost, nullptr);
    ASSERT_TRUE(cost->IsShow());
    EXPECT_EQ(cost->_txtTitle->text(), "Notice");
    EXPECT_EQ(cost->_txtContents->text(), "Buy it for this price?");
    Tap(cost->BtnEnter());
  };
  buy();
  auto sent = net().Expect<sNetSend_ShopBuyVisAllT>(static_cast<uint16_t>(eNetSendPID::ShopBuyVisAll));
  ASSERT_NE(sent, nullptr);
  ASSERT_EQ(sent->List.size(), 2u);
  EXPECT_EQ(sent->List[0]->ProductIdx, 10);
  EXPECT_EQ(sent->List[0]->BuyCnt, 5);
  EXPECT_EQ(sent->List[0]->Step, 1);
  EXPECT_EQ(sent->List[1]->ProductIdx, 11);
  EXPECT_EQ(sent->List[1]->BuyCnt, 50);
  EXPECT_TRUE(popup->isSendPkt());
  popup->ClickBuyButton();  // unanswered: nothing more

  sNetRecv_ShopBuyVisAllT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(static_cast<uint16_t>(eNetRecvPID::ShopBuyVisAll), refused);
  Tick(2);
  EXPECT_FALSE(popup->isSendPkt());
  EXPECT_TRUE(popup->IsShow());

  buy();
  ASSERT_NE(net().Expect<sNetSend_ShopBuyVisAllT>(static_cast<uint16_t>(eNetSendPID::ShopBuyVisAll)), nullptr);
  sNetRecv_ShopBuyVisAllT ok;
  ok.Result = eNetResultType::SUCCESS;
  net().Reply(static_cast<uint16_t>(eNetRecvPID::ShopBuyVisAll), ok);
  Tick(2);
  EXPECT_FALSE(popup->IsShow());
  EXPECT_EQ(Strip(), TableManager::GetLocalizeString("MSG_AUCTION_BUY_SUCCESS"));
}

// The shop behind the popup redraws its cards after a buy-all: a product
// bought out shows sold out at once.
TEST_F(ui_screens_shop_more_allbuy, ASuccessfulBuyAllRedrawsTheShopsCards) {
  net();
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 5000);
  AllBuy* popup = OpenFromShop();
  ASSERT_NE(popup, nullptr);
  auto* shop = UIManager::GetWindow<UIPanel_CashShopMain>();
  auto card = [&]() -> UISlot_CashBigItem* {
    for (const auto& slot : shop->_itemScrollRect->ViewItemList()) {
      auto* cell = dynamic_cast<UISlot_CashItem*>(slot.Get());
      if (cell && cell->_data && cell->_data->tables[0].front()->PRODUCT_INDEX == 10) return cell->_commonItem.Get();
    }
    return nullptr;
  };
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(card()->buyLimitCount(), 5);
  EXPECT_FALSE(Shown(card()->_goSoldOut.Get()));
  RowOf(popup, 11)->_TglCheck->SetIsOn(false);
  Tap(popup->_BtnBuy.Get());
  auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
  ASSERT_TRUE(cost && cost->IsShow());
  Tap(cost->BtnEnter());
  auto sent = net().Expect<sNetSend_ShopBuyVisAllT>(static_cast<uint16_t>(eNetSendPID::ShopBuyVisAll));
  ASSERT_NE(sent, nullptr);
  ASSERT_EQ(sent->List.size(), 1u);
  EXPECT_EQ(sent->List[0]->BuyCnt, 5);
  sNetRecv_ShopBuyVisAllT ok;
  ok.Result = eNetResultType::SUCCESS;
  net().Reply(static_cast<uint16_t>(eNetRecvPID::ShopBuyVisAll), ok);
  Tick(2);
  EXPECT_FALSE(popup->IsShow());
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(card()->buyLimitCount(), 0);
  EXPECT_TRUE(Shown(card()->_goSoldOut.Get()));
}

}  // namespace
}  // namespace screentest
