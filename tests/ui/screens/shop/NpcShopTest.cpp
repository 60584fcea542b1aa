// The NPC shop as the field HUD opens it (by class name with the NPC pawn),
// its tabs from the category table or the shop kind, its rows' counts, and
// buying and selling through the count popup against the loopback game server.
#include "tests/ui/screens/shop/ShopBed.h"

#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/Records_records.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/cMonsterPawnData.h"
#include "ui/screens/shop/UIPanel_NpcShop.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;
using Filter = UIEntry_NpcShopList::FilterType;

class ui_screens_shop_more_npc : public ShopBed {
 protected:
  void SetUp() override {
    ShopBed::SetUp();
    Atlas("UIATLAS_COMMON_HUD", {"SPR_Icon_HUD_Potion", "SPR_Btn_Hud_Other", "SPR_Tab_Weapon", "SPR_Tab_Armor"});
    Atlas("UIATLAS_ICON_ITEM", {"SPR_Icon_Empty_Weapon_Weapon", "SPR_Icon_Empty_Weapon_Armor"});
  }
  // The HUD's opener: the window by its class name, the pawn as the argument.
  UIPanel_NpcShop* OpenFor(int64_t npcIndex) {
    auto* npc = engine::GameObject::Create("Npc")->AddComponent<NonPlayerPawn>();
    npc->InitPawn(std::make_shared<cNonPlayerPawnData>(-40, npcIndex, engine::Vector3{1, 0, 1}, 0.0f), nullptr);
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_NpcShop", Arvelin::UIPanel::StaticType()),
                          engine::AnyList{engine::Any(engine::Ref<BasePawn>(npc))});
    Tick(4);
    return UIManager::GetWindow<UIPanel_NpcShop>();
  }
  static std::vector<int64_t> Products(UIPanel_NpcShop* shop) {
    std::vector<int64_t> out;
    for (const auto& row : shop->_shopList->rows()) {
      std::shared_ptr<tbl::cShopBasicTable_Record> record;
      if (!row.empty() && row[0].TryGet(record) && record) out.push_back(record->PRODUCT_INDEX);
    }
    return out;
  }
  static std::vector<bool> TabsShown(UIPanel_NpcShop* shop) {
    std::vector<bool> out;
    for (const auto& tab : shop->_shopList->_tglFilters) out.push_back(Shown(tab.Get()));
    return out;
  }
  static UISlot_NpcShopListItem* Row(UIPanel_NpcShop* shop, int64_t product) {
    for (const auto& cell : shop->_shopList->_scroll->ViewItemList()) {
      auto* slot = dynamic_cast<UISlot_NpcShopListItem*>(cell.Get());
      if (slot && slot->gameObject()->activeSelf() && slot->currentTable() &&
          slot->currentTable()->PRODUCT_INDEX == product)
        return slot;
    }
    return nullptr;
  }
  static int64_t SliderMax(UIPopup_NpcShop_Trade* trade) {
    trade->_countBG->OnClick_Max();
    return trade->_countBG->CurrentCount();
  }
};

// Without a category record the consumables shop shows the fixed first two
// tabs (all, then consumables), the third hidden; each tab lists its category
// in table order. An equipment shop's record hides its NONE slot.
TEST_F(ui_screens_shop_more_npc, TabsComeFromTheCategoryRecordOrTheShopKind) {
  EventSpy<cNpcViewModeCameraEvent> camera(eEventType::NPC_VIEW_MODE_CAMERA);
  EventSpy<cPurchaseStoreEvent> closed(eEventType::INVENTORY_PURCHASE_ITEMS_SHOW);
  UIPanel_NpcShop* shop = OpenFor(900);
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(camera.seen.size(), 1u);
  EXPECT_EQ(camera.seen[0]._viewTarget.Get(), static_cast<CharacterPawn*>(UIPanel_NpcShop::npcPawn()));
  ASSERT_TRUE(shop->IsShow());
  EXPECT_EQ(Text(shop->_title.Get()), "UI_SHOP_NPCSHOP_NECESSITIES");
  EXPECT_EQ(TabsShown(shop), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Products(shop), (std::vector<int64_t>{40, 41, 42, 43}));
  shop->_shopList->_tglFilters[1]->SetIsOn(true);
  EXPECT_EQ(Products(shop), (std::vector<int64_t>{40, 42}));
  shop->_shopList->_tglFilters[2]->SetIsOn(true);
  EXPECT_EQ(Products(shop), (std::vector<int64_t>{41, 43}));
  EXPECT_TRUE(Shown(shop->_entryInventory.Get()));
  UIManager::CloseWindow<UIPanel_NpcShop>(false);
  Tick(2);
  ASSERT_EQ(closed.seen.size(), 1u);
  EXPECT_TRUE(closed.seen[0].completePurchase);
  EXPECT_FALSE(Shown(shop->_entryInventory.Get()));

  shop = OpenFor(901);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(Text(shop->_title.Get()), "UI_SHOP_NPCSHOP_EQUIPMENT");
  EXPECT_EQ(TabsShown(shop), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(shop->_shopList->lastSelectedFilter(), Filter::Tab0);
  EXPECT_EQ(Products(shop), (std::vector<int64_t>{50}));
  shop->_shopList->_tglFilters[2]->SetIsOn(true);
  EXPECT_EQ(Products(shop), (std::vector<int64_t>{51}));
}

// A point shop shows its two currencies, each its balance beside its icon,
// and no other; with nothing on sale it lists no rows, not those of the shop
// seen before.
TEST_F(ui_screens_shop_more_npc, APointShopShowsGuildPointsAndSilver) {
  dm->SetCurrencyCount(eNetCurrencyType::GUILD_POINT, 1234);
  dm->SetCurrencyCount(eNetCurrencyType::SILVER, 100000);
  engine::LogCapture log;
  ASSERT_NE(OpenFor(900), nullptr);
  UIManager::CloseWindow<UIPanel_NpcShop>(false);
  Tick(2);
  UIPanel_NpcShop* shop = OpenFor(902);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(Text(shop->_title.Get()), "UI_SHOP_NPCSHOP_POINTSHOP");
  std::vector<bool> shown;
  for (const auto& point : shop->_currencyPoints) shown.push_back(Shown(point.Get()));
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));
  for (size_t i = 0; i < 2; ++i) {
    UIUpdateCurrency* display = shop->_currencyPoints[i].Get();
    ASSERT_TRUE(display->_text && display->_icon) << i;
    EXPECT_TRUE(Shown(display->_icon.Get())) << i;
  }
  EXPECT_EQ(Text(shop->_currencyPoints[0]->_text.Get()), "1,234");
  EXPECT_EQ(Text(shop->_currencyPoints[1]->_text.Get()), "100,000");
  EXPECT_EQ(log.Count(engine::LogType::Error, "_icon == null"), 0u);
  EXPECT_TRUE(Products(shop).empty());
  EXPECT_TRUE(shop->_shopList->_scroll->ItemSetupArgList().empty());
}

// A potion with a family limit of 30 and 12 held allows 18; the row's buy
// opens the count popup at that bound, and the confirm sends the purchase.
TEST_F(ui_screens_shop_more_npc, APotionRowIsBoundByTheFamilyLimitAndBuysThroughTheCountPopup) {
  ShopDataArrives();
  Bag({{801, 5001, 12}});
  dm->SetCurrencyCount(eNetCurrencyType::SILVER, 100000);
  UIPanel_NpcShop* shop = OpenFor(900);
  ASSERT_NE(shop, nullptr);
  UISlot_NpcShopListItem* potion = Row(shop, 40);
  ASSERT_NE(potion, nullptr);
  EXPECT_EQ(potion->buyLimitCount(), 18);
  EXPECT_EQ(potion->buyMaxStackCount(), 30);
  EXPECT_TRUE(Shown(potion->_txtBuyCount.Get()));
  EXPECT_EQ(Text(potion->_txtBuyCount.Get()), TableManager::GetLocalizeString("UI_SHOP_BUY_LIMIT_QUANTITY", {12, 30}));
  // The row's price: its amount beside its currency's icon.
  ASSERT_TRUE(potion->_currency && potion->_currency->_text && potion->_currency->_icon);
  EXPECT_EQ(Text(potion->_currency->_text.Get()), "10");
  EXPECT_TRUE(Shown(potion->_currency->_icon.Get()));
  ASSERT_TRUE(Tap(potion->_btnSelect.Get()));
  Tick(2);
  auto* trade = UIManager::GetWindow<UIPopup_NpcShop_Trade>();
  ASSERT_NE(trade, nullptr);
  ASSERT_TRUE(trade->IsShow());
  EXPECT_EQ(SliderMax(trade), 18);
  ASSERT_TRUE(Tap(trade->_btnConfirm.Get()));
  auto sent = net().Expect<sNetSend_ShopBuyT>(static_cast<uint16_t>(eNetSendPID::ShopBuy));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->ProductIdx, 40);
  EXPECT_EQ(sent->Count, 18);
  // The bag's update as the server pushes it ahead of the reply; the reply
  // refreshes the row's limit line with the new count.
  sNetRecv_ShopBuyT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.ProductIdx = 40;
  reply.StepIdx = 1;
  reply.Count = 18;
  auto bought = std::make_shared<sNetShopBuyItemInfoT>();
  bought->ItemIdx = 5001;
  bought->ItemCnt = 18;
  reply.ItemList.push_back(bought);
  Bag({{801, 5001, 30}});
  EXPECT_EQ(potion->buyLimitCount(), 18);
  net().Reply(static_cast<uint16_t>(eNetRecvPID::ShopBuy), reply);
  Tick(2);
  EXPECT_EQ(dm->inventoryData().GetInvenItemCnt(5001), 30);
  EXPECT_EQ(potion->buyLimitCount(), 0);
  EXPECT_EQ(Text(potion->_txtBuyCount.Get()), TableManager::GetLocalizeString("UI_SHOP_BUY_LIMIT_QUANTITY", {30, 30}));
}

// A non-stacking item is bound by the free bag slots; a product priced 0 is
// no shortage (the limits alone bound it); an unaffordable one tells the
// player and opens nothing; a taxed one counts the city tax.
TEST_F(ui_screens_shop_more_npc, BagRoomFreeGoodsAndShortage) {
  Bag({{801, 7001, 1}, {802, 7001, 1}}, 5);
  dm->SetCurrencyCount(eNetCurrencyType::SILVER, 4);
  UIPanel_NpcShop* shop = OpenFor(900);
  ASSERT_NE(shop, nullptr);
  UISlot_NpcShopListItem* free = Row(shop, 42);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->buyMaxStackCount(), 3);
  ASSERT_TRUE(Tap(free->_btnSelect.Get()));
  Tick(2);
  auto* trade = UIManager::GetWindow<UIPopup_NpcShop_Trade>();
  ASSERT_NE(trade, nullptr);
  ASSERT_TRUE(trade->IsShow());
  EXPECT_EQ(SliderMax(trade), 3);
  UIManager::CloseWindow<UIPopup_NpcShop_Trade>(false);
  Tick(2);

  UISlot_NpcShopListItem* costly = Row(shop, 41);
  ASSERT_NE(costly, nullptr);
  ASSERT_TRUE(Tap(costly->_btnSelect.Get()));
  Tick(2);
  EXPECT_EQ(Strip(), TableManager::GetLocalizeString("ERRMSG_SHOP_CURRENCY_LACK",
                                                     {TableManager::GetLocalizeString("ITEM_TYPE2_SILVER")}));
  trade = UIManager::GetWindow<UIPopup_NpcShop_Trade>();
  EXPECT_TRUE(!trade || !trade->IsShow());

  // A taxed unit costs its price with the city's tax (1 %): 400 pays for 79
  // at 5, where 80 untaxed.
  ASSERT_FLOAT_EQ(dm->curCityTex(), 0.01f);
  dm->SetCurrencyCount(eNetCurrencyType::SILVER, 400);
  ASSERT_TRUE(Tap(costly->_btnSelect.Get()));
  Tick(2);
  trade = UIManager::GetWindow<UIPopup_NpcShop_Trade>();
  ASSERT_NE(trade, nullptr);
  ASSERT_TRUE(trade->IsShow());
  EXPECT_EQ(SliderMax(trade), 79);
}

// Selling with nothing chosen and organising with no sellable odds and ends
// each tell the player and open no popup.
TEST_F(ui_screens_shop_more_npc, TheBagSideRefusesAnEmptySaleAndAnEmptyOrganise) {
  Bag({{801, 5001, 3}});
  UIPanel_NpcShop* shop = OpenFor(900);
  ASSERT_NE(shop, nullptr);
  UIEntry_NpcShop_MyInventory* bag = shop->_entryInventory.Get();
  ASSERT_NE(bag, nullptr);
  ASSERT_TRUE(Tap(bag->_btnSell.Get()));
  EXPECT_EQ(Strip(), TableManager::GetLocalizeString("ERRMSG_SHOP_NPCSHOP_SELL_BUTTON_NO_SELECT"));
  ASSERT_TRUE(Tap(bag->_btnArrange.Get()));
  EXPECT_EQ(Strip(), TableManager::GetLocalizeString("ERRMSG_SHOP_NPCSHOP_SELL_ARRANGE_NO_ETC"));
  auto* trade = UIManager::GetWindow<UIPopup_NpcShop_Trade>();
  EXPECT_TRUE(!trade || !trade->IsShow());
}

}  // namespace
}  // namespace screentest
