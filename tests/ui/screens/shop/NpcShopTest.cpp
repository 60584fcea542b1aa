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
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "messages/common/ShopRecords_records.h"
#include "shell/Consts.h"

#include <algorithm>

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
    Atlas(Consts::Temp::UIATLAS_COMMON_HUD, {"SPR_Icon_HUD_Potion", "SPR_Btn_Hud_Other", "SPR_Tab_Weapon", "SPR_Tab_Armor"});
    Atlas(Consts::Temp::UIATLAS_ICON_ITEM, {"SPR_Icon_Empty_Weapon_Weapon", "SPR_Icon_Empty_Weapon_Armor"});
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
  // The bag's cells that show their selection mark, by item uid.
  static std::vector<uint64_t> Marked(UIEntry_NpcShop_MyInventory* bag) {
    std::vector<uint64_t> out;
    for (const auto& cell : bag->_groupList->loopVerticalScroll()->ViewItemList()) {
      auto* slot = dynamic_cast<UISlot_ItemIcon*>(cell.Get());
      if (slot && slot->ItemData() && slot->gameObject()->activeSelf() && Shown(slot->_select.Get()))
        out.push_back(slot->ItemData()->Uid());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<uint64_t> Selected(UIEntry_NpcShop_MyInventory* bag) {
    std::vector<uint64_t> out;
    for (const auto& item : bag->selectedItems()) out.push_back(item->Uid());
    std::sort(out.begin(), out.end());
    return out;
  }
  static void TapCell(UIEntry_NpcShop_MyInventory* bag, int64_t itemIndex) {
    Tick(10);  // the cell's tap interval
    UISlot_ItemIcon* cell = bag->_groupList->GetViewItem(itemIndex, false);
    ASSERT_NE(cell, nullptr) << "no live cell for item " << itemIndex;
    Tap(cell->BtnSelect());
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

// The tabs are one choice, pressed as a player taps them: a tap lights its
// tab alone and the list follows it; the tab left behind lights again on
// its own tap, and a second tap on a lit tab keeps it lit. Every opening
// with an NPC starts again on the first tab.
TEST_F(ui_screens_shop_more_npc, ATapLightsOneTabAndTheListFollowsIt) {
  UIPanel_NpcShop* shop = OpenFor(900);
  ASSERT_NE(shop, nullptr);
  const auto lit = [&] {
    std::vector<bool> out;
    for (const auto& tab : shop->_shopList->_tglFilters) out.push_back(tab->isOn());
    return out;
  };
  auto& tabs = shop->_shopList->_tglFilters;
  EXPECT_EQ(lit(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Products(shop), (std::vector<int64_t>{40, 41, 42, 43}));
  const struct {
    size_t tab;
    std::vector<bool> lit;
    std::vector<int64_t> products;
  } taps[] = {
      {1, {false, true, false}, {40, 42}},
      {0, {true, false, false}, {40, 41, 42, 43}},
      {0, {true, false, false}, {40, 41, 42, 43}},
      {1, {false, true, false}, {40, 42}},
      {1, {false, true, false}, {40, 42}},
  };
  for (const auto& tap : taps) {
    ASSERT_TRUE(Tap(tabs[tap.tab].Get()));
    EXPECT_EQ(lit(), tap.lit) << "after tab " << tap.tab;
    EXPECT_EQ(Products(shop), tap.products) << "after tab " << tap.tab;
    EXPECT_EQ(shop->_shopList->lastSelectedFilter(), static_cast<Filter>(tap.tab));
  }
  UIManager::CloseWindow<UIPanel_NpcShop>(false);
  Tick(2);
  shop = OpenFor(900);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(lit(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Products(shop), (std::vector<int64_t>{40, 41, 42, 43}));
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

// A pick in the bag marks that item alone: a second pick moves the mark, it
// does not leave it on the first. In multi-select each pick adds its mark and
// a second pick takes it off; switching multi-select on or off clears every
// mark with the selection.
TEST_F(ui_screens_shop_more_npc, APickInTheBagMarksOnlyWhatIsSelected) {
  Bag({{801, 5001, 3}, {802, 6101, 4}});
  UIPanel_NpcShop* shop = OpenFor(900);
  ASSERT_NE(shop, nullptr);
  UIEntry_NpcShop_MyInventory* bag = shop->_entryInventory.Get();
  ASSERT_NE(bag, nullptr);
  const auto closeTooltip = [] {
    UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
    Tick(2);
  };
  const std::vector<uint64_t> none;
  TapCell(bag, 5001);
  EXPECT_TRUE(IsOpen<UIPopup_ItemTooltip_New>());
  closeTooltip();
  EXPECT_EQ(Selected(bag), (std::vector<uint64_t>{801}));
  EXPECT_EQ(Marked(bag), (std::vector<uint64_t>{801}));
  TapCell(bag, 6101);
  closeTooltip();
  EXPECT_EQ(Selected(bag), (std::vector<uint64_t>{802}));
  EXPECT_EQ(Marked(bag), (std::vector<uint64_t>{802})) << "the first pick keeps no mark";

  ASSERT_TRUE(Tap(bag->_tglMultipleSelection.Get()));
  ASSERT_TRUE(bag->IsMultipleSelectionMode());
  EXPECT_EQ(Selected(bag), none);
  EXPECT_EQ(Marked(bag), none) << "switching to multi-select marks nothing";
  TapCell(bag, 5001);
  TapCell(bag, 6101);
  EXPECT_EQ(Selected(bag), (std::vector<uint64_t>{801, 802}));
  EXPECT_EQ(Marked(bag), (std::vector<uint64_t>{801, 802}));
  TapCell(bag, 5001);
  EXPECT_EQ(Selected(bag), (std::vector<uint64_t>{802}));
  EXPECT_EQ(Marked(bag), (std::vector<uint64_t>{802}));
  ASSERT_TRUE(Tap(bag->_tglMultipleSelection.Get()));
  EXPECT_EQ(Selected(bag), none);
  EXPECT_EQ(Marked(bag), none);
}

// The bag redraws at most once per 100 ms, and the last change of a window
// is drawn at its end, not dropped.
TEST_F(ui_screens_shop_more_npc, TheBagsLastChangeWithinItsRefreshWindowIsShown) {
  Bag({});
  UIPanel_NpcShop* shop = OpenFor(900);
  ASSERT_NE(shop, nullptr);
  UIEntry_NpcShop_MyInventory* bag = shop->_entryInventory.Get();
  ASSERT_NE(bag, nullptr);
  // The items the bag's list shows.
  const auto listed = [&] {
    std::vector<uint64_t> out;
    for (const auto& item : bag->_groupList->EntryItems()) out.push_back(item->Uid());
    std::sort(out.begin(), out.end());
    return out;
  };
  // Items the server makes while the shop is open, as a reward or a buy.
  const auto created = [&](uint64_t uid, int64_t index, int64_t stack) {
    sNetRecv_NtfyItemCreateT push;
    auto d = std::make_shared<sNetItemDetailInfoT>();
    d->ItemBaseInfo = std::make_shared<sNetItemBaseInfoT>();
    d->ItemBaseInfo->Uid = uid;
    d->ItemBaseInfo->Idx = index;
    d->ItemBaseInfo->Stack = stack;
    push.List.push_back(std::move(d));
    net().Push(static_cast<uint16_t>(eNetRecvPID::NtfyItemCreate), push);
  };
  EXPECT_EQ(listed(), (std::vector<uint64_t>{}));
  Advance(0.5f);
  created(801, 5001, 3);
  EXPECT_EQ(listed(), (std::vector<uint64_t>{801}));
  created(802, 6101, 4);
  EXPECT_EQ(listed(), (std::vector<uint64_t>{801})) << "inside the window: not yet";
  Advance(0.15f);
  EXPECT_EQ(listed(), (std::vector<uint64_t>{801, 802})) << "the window's last change, at its end";
  Advance(0.5f);
  created(803, 6102, 1);
  EXPECT_EQ(listed(), (std::vector<uint64_t>{801, 802, 803})) << "after a quiet window: at once";
}

// A row with no room left says so and opens no count popup; one unit of
// room opens it at 1. Each bound at its threshold and one either side: the
// family's potion limit (30), the product's purchase limit (3) and the free
// bag slots of an item that does not stack.
TEST_F(ui_screens_shop_more_npc, ARowWithNoRoomLeftSaysSoAndOneWithRoomOpensTheCountPopup) {
  ShopDataArrives();
  dm->SetCurrencyCount(eNetCurrencyType::SILVER, 100000);
  const struct Case {
    const char* what;
    int64_t product;
    std::vector<std::tuple<uint64_t, int64_t, int64_t>> bag;
    int32_t capacity;
    int64_t bought;  // of the product, as the server counts it; -1 for none
    int64_t room;    // the popup's maximum; 0 for the refusal
  } cases[] = {
      {"29 potions held of 30", 40, {{801, 5001, 29}}, 300, -1, 1},
      {"30 potions held of 30", 40, {{801, 5001, 30}}, 300, -1, 0},
      {"31 potions held of 30", 40, {{801, 5001, 31}}, 300, -1, 0},
      {"2 bought of 3", 43, {}, 300, 2, 1},
      {"3 bought of 3", 43, {}, 300, 3, 0},
      {"4 bought of 3", 43, {}, 300, 4, 0},
      {"one bag slot free", 42, {{801, 7001, 1}, {802, 7001, 1}}, 3, -1, 1},
      {"no bag slot free", 42, {{801, 7001, 1}, {802, 7001, 1}}, 2, -1, 0},
      {"more held than slots", 42, {{801, 7001, 1}, {802, 7001, 1}, {803, 7001, 1}}, 2, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dm->inventoryData().UpdateInvenMaxCapacity(c.capacity);
    net().Push(600, [&] {
      sNetRecv_NtfyInventoryListT list;
      list.Sequence = 1;
      for (auto [uid, index, stack] : c.bag) {
        auto d = std::make_shared<sNetItemDetailInfoT>();
        d->ItemBaseInfo = std::make_shared<sNetItemBaseInfoT>();
        d->ItemBaseInfo->Uid = uid;
        d->ItemBaseInfo->Idx = index;
        d->ItemBaseInfo->Stack = stack;
        list.List.push_back(std::move(d));
      }
      return list;
    }());
    sNetRecv_NtfyShopUserBuyLimitInfoT limits;
    auto bought = std::make_shared<sNetShopBuyLimitInfoT>();
    bought->ProductIdx = 43;
    bought->BuyCount = std::max<int64_t>(c.bought, 0);
    limits.List.push_back(bought);
    net().Push(static_cast<uint16_t>(eNetRecvPID::NtfyShopUserBuyLimitInfo), limits);
    ASSERT_TRUE(GameScript::PumpUntil([&] {
      const auto* info = dm->ShopData().shopBuyLimitInfoDatas.Find(43);
      return info && *info && (*info)->BuyCount() == std::max<int64_t>(c.bought, 0);
    }));
    UIPanel_NpcShop* shop = OpenFor(900);
    ASSERT_NE(shop, nullptr);
    UISlot_NpcShopListItem* row = Row(shop, c.product);
    ASSERT_NE(row, nullptr);
    const size_t messages = UISystem_MessagePanel::ShownHistory().size();
    ASSERT_TRUE(Tap(row->_btnSelect.Get()));
    Tick(2);
    auto* trade = UIManager::GetWindow<UIPopup_NpcShop_Trade>();
    const bool opened = trade && trade->IsShow();
    if (c.room == 0) {
      EXPECT_FALSE(opened) << "no room: no count popup";
      ASSERT_EQ(UISystem_MessagePanel::ShownHistory().size(), messages + 1);
      EXPECT_EQ(Strip(), TableManager::GetLocalizeString("ERRMSG_SHOP_BUY_MAXIMUM"));
    } else {
      ASSERT_TRUE(opened);
      EXPECT_EQ(SliderMax(trade), c.room);
      EXPECT_EQ(UISystem_MessagePanel::ShownHistory().size(), messages);
      UIManager::CloseWindow<UIPopup_NpcShop_Trade>(false);
    }
    UIManager::CloseWindow<UIPanel_NpcShop>(false);
    Tick(2);
  }
}

// A sale from the bag's sell button that the server refuses shows the
// refusal and keeps the bag and the purse as they were.
TEST_F(ui_screens_shop_more_npc, ARefusedSaleFromTheBagShowsItsErrorAndKeepsTheBag) {
  Bag({{801, 5001, 3}});
  dm->SetCurrencyCount(eNetCurrencyType::SILVER, 50);
  UIPanel_NpcShop* shop = OpenFor(900);
  ASSERT_NE(shop, nullptr);
  UIEntry_NpcShop_MyInventory* bag = shop->_entryInventory.Get();
  TapCell(bag, 5001);
  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  Tick(2);
  ASSERT_TRUE(Tap(bag->_btnSell.Get()));
  auto* trade = UIManager::GetWindow<UIPopup_NpcShop_Trade>();
  ASSERT_TRUE(trade && trade->IsShow());
  ASSERT_TRUE(Tap(trade->_btnConfirm.Get()));
  auto sent = net().Expect<sNetSend_ShopSellT>(static_cast<uint16_t>(eNetSendPID::ShopSell));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->ShopIdx, 3);
  const size_t messages = UISystem_MessagePanel::ShownHistory().size();
  sNetRecv_ShopSellT refused;
  refused.Result = eNetResultType::FAIL;
  auto silver = std::make_shared<sNetCurrencyInfoT>();
  silver->CurrencyType = eNetCurrencyType::SILVER;
  silver->CurrencyValue = 65;
  refused.CurrencyInfo.push_back(silver);
  refused.RemoveItemUidList.push_back(801);
  net().Reply(static_cast<uint16_t>(eNetRecvPID::ShopSell), refused);
  Tick(2);
  ASSERT_EQ(UISystem_MessagePanel::ShownHistory().size(), messages + 1) << "the refusal is shown";
  EXPECT_EQ(Strip(), TableManager::GetLocalizeString("ERRMSG_FAIL"));
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::SILVER), 50);
  EXPECT_EQ(dm->inventoryData().GetInvenItemCnt(5001), 3);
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
