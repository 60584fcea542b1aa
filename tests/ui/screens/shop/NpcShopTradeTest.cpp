// The count popup as its openers reach it: the client state's charge item
// use, the shop's buy and sell set-ups, the battle pass's steps bought ahead
// and a trade ship's repair kits, against the loopback game server.
#include "tests/ui/screens/shop/ShopBed.h"

#include "messages/c2s/BattlePass_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/EventRecords_records.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/Records_records.h"
#include "messages/common/TradeShipRecords_records.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/models/GuildTradeShips.h"
#include "tables/gen/cItemFunctionTable.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;
using Trade = UIPopup_NpcShop_Trade;

class ui_screens_shop_more_trade : public ShopBed {
 protected:
  Trade* OpenTrade(std::shared_ptr<Trade::SetupArgs> args, std::function<void()> recv = nullptr) {
    engine::AnyList list{engine::Any(std::move(args))};
    if (recv) list.push_back(engine::Any(std::move(recv)));
    return Open<Trade>(std::move(list));
  }
  static int64_t SliderMax(Trade* trade) {
    trade->_countBG->OnClick_Max();
    return trade->_countBG->CurrentCount();
  }
};

// A charge item held 12 times for a map with 1.5 chargeable hours opens the
// popup as a use allowing all 12 (20, capped by the stack); with 5 hours, 5.
// The close button shuts the first, the cancel button the second.
TEST_F(ui_screens_shop_more_trade, AChargeItemOpensTheUseCountCappedByTheChargeAndTheStack) {
  Bag({{901, 6104, 12}});
  constexpr int64_t kHour = 3'600'000;
  const auto charge = [&](int64_t chargedMs) {
    sNetRecv_NtfyMapLimitTimeInfoT push;
    push.List = std::make_shared<sNetMapLimitTimeInfoT>();
    push.List->GroupIdx = 50;
    push.List->ChargeLimitTime = chargedMs;
    net().Push(static_cast<uint16_t>(eNetRecvPID::NtfyMapLimitTimeInfo), push);
  };
  const std::shared_ptr<tbl::cItemFunctionTable_Record> fn = TableManager::itemFunctionTable()->GetRecord(6104);
  ASSERT_NE(fn, nullptr);
  int opening = 0;
  for (auto [charged, max] : {std::pair{10 * kHour - kHour * 3 / 2, int64_t{12}}, std::pair{5 * kHour, int64_t{5}}}) {
    charge(charged);
    dm->UseChargeItem(50, std::span(&fn, 1), [] {});
    Tick(3);
    auto* trade = UIManager::GetWindow<Trade>();
    ASSERT_NE(trade, nullptr);
    ASSERT_TRUE(trade->IsShow());
    EXPECT_TRUE(Shown(trade->_countBG.Get()));
    EXPECT_EQ(SliderMax(trade), max);
    Tap(opening++ == 0 ? trade->_btnclose.Get() : trade->_btnCancel.Get());
    Tick(2);
    EXPECT_FALSE(trade->IsShow()) << "opening " << opening;
  }
}

// Buying with no count bound shows no slider and buys one at one price; the
// reply runs the opener's refresh and tells of the purchase.
TEST_F(ui_screens_shop_more_trade, ABuyWithoutABoundBuysOneAndTheReplyRefreshesTheOpener) {
  ShopDataArrives();
  auto args = std::make_shared<Trade::SetupArgs>();
  args->Type = Trade::TYPE::Buy;
  args->BuyItem = TableManager::shopBasicTable()->GetRecord(10, 1);
  args->BuyCount = 0;
  int refreshed = 0, counted = 0;
  args->RecvCountAction = [&](int32_t n) { counted = n; };
  Trade* trade = OpenTrade(args, [&] { ++refreshed; });
  ASSERT_NE(trade, nullptr);
  EXPECT_FALSE(Shown(trade->_countBG.Get()));
  EXPECT_EQ(trade->totalCurrencies().Count(), 1);
  EXPECT_EQ(*trade->totalCurrencies().Find(103), 100);
  Tap(trade->_btnConfirm.Get());
  auto sent = net().Expect<sNetSend_ShopBuyT>(static_cast<uint16_t>(eNetSendPID::ShopBuy));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Count, 1);
  EXPECT_EQ(sent->ProductIdx, 10);
  EXPECT_FALSE(trade->IsShow());
  sNetRecv_ShopBuyT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.ProductIdx = 10;
  reply.StepIdx = 1;
  reply.Count = 1;
  net().Reply(static_cast<uint16_t>(eNetRecvPID::ShopBuy), reply);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(Strip(), "MSG_SHOP_BUY_SUCCESS");
}

// One stacking item sells the slider's count; several sell each whole stack
// whatever the slider showed. The reply sets the currency and takes the items.
TEST_F(ui_screens_shop_more_trade, SellingOneStackSendsTheCountAndSeveralSendWholeStacks) {
  Bag({{801, 5001, 40}, {802, 6101, 3}});
  dm->SetCurrencyCount(eNetCurrencyType::SILVER, 100);
  const auto item = [&](uint64_t uid) {
    std::shared_ptr<cItemData> found;
    for (const auto& i : dm->inventoryData().GetAllInvenItems())
      if (i && i->Uid() == uid) found = i;
    return found;
  };
  ASSERT_NE(item(801), nullptr);

  auto one = std::make_shared<Trade::SetupArgs>();
  one->Type = Trade::TYPE::SellTheSameKindOfItem;
  one->ShopIdx = 3;
  one->SellList = {item(801)};
  Trade* trade = OpenTrade(one);
  ASSERT_NE(trade, nullptr);
  EXPECT_EQ(SliderMax(trade), 40);
  trade->_countBG->OnClick_Minus();
  EXPECT_EQ(*trade->totalCurrencies().Find(210), 39 * 5);
  Tap(trade->_btnConfirm.Get());
  auto sent = net().Expect<sNetSend_ShopSellT>(static_cast<uint16_t>(eNetSendPID::ShopSell));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->ShopType, eNetShopType::NPC);
  EXPECT_EQ(sent->ShopIdx, 3);
  ASSERT_EQ(sent->ItemInfoList.size(), 1u);
  EXPECT_EQ(sent->ItemInfoList[0]->ItemUid, 801u);
  EXPECT_EQ(sent->ItemInfoList[0]->SellCount, 39);
  sNetRecv_ShopSellT reply;
  reply.Result = eNetResultType::SUCCESS;
  auto silver = std::make_shared<sNetCurrencyInfoT>();
  silver->CurrencyType = eNetCurrencyType::SILVER;
  silver->CurrencyValue = 295;
  reply.CurrencyInfo.push_back(silver);
  net().Reply(static_cast<uint16_t>(eNetRecvPID::ShopSell), reply);
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::SILVER), 295);
  EXPECT_EQ(Strip(), "MSG_SHOP_SELL_SUCCESS");

  auto several = std::make_shared<Trade::SetupArgs>();
  several->Type = Trade::TYPE::SellIndividualItems;
  several->ShopIdx = 3;
  several->SellList = {item(801), item(802)};
  trade = OpenTrade(several);
  ASSERT_NE(trade, nullptr);
  EXPECT_FALSE(Shown(trade->_countBG.Get()));
  Tap(trade->_btnConfirm.Get());
  sent = net().Expect<sNetSend_ShopSellT>(static_cast<uint16_t>(eNetSendPID::ShopSell));
  ASSERT_NE(sent, nullptr);
  ASSERT_EQ(sent->ItemInfoList.size(), 2u);
  EXPECT_EQ(sent->ItemInfoList[0]->SellCount, 40);
  EXPECT_EQ(sent->ItemInfoList[1]->SellCount, 3);
  sNetRecv_ShopSellT removed;
  removed.Result = eNetResultType::SUCCESS;
  removed.RemoveItemUidList.push_back(801);
  removed.RemoveItemUidList.push_back(802);
  net().Reply(static_cast<uint16_t>(eNetRecvPID::ShopSell), removed);
  EXPECT_EQ(item(801), nullptr);
  EXPECT_EQ(item(802), nullptr);

  // A refused sale shows its error and keeps the bag.
  Bag({{803, 5001, 2}});
  auto refused = std::make_shared<Trade::SetupArgs>();
  refused->Type = Trade::TYPE::SellIndividualItems;
  refused->SellList = {item(803)};
  trade = OpenTrade(refused);
  Tap(trade->_btnConfirm.Get());
  ASSERT_NE(net().Expect<sNetSend_ShopSellT>(static_cast<uint16_t>(eNetSendPID::ShopSell)), nullptr);
  sNetRecv_ShopSellT fail;
  fail.Result = eNetResultType::FAIL;
  fail.RemoveItemUidList.push_back(803);
  net().Reply(static_cast<uint16_t>(eNetRecvPID::ShopSell), fail);
  EXPECT_NE(item(803), nullptr);
}

// Steps bought ahead: from step 4 the slider reaches step 8, the last whose
// skip day has come before a closed one; 3 steps cost the SKIP_MONEY of
// steps 5 to 7 in FESO, and the confirm hands the count to the opener, which
// closes the popup. With nothing left to buy a count of 0 closes it alone.
TEST_F(ui_screens_shop_more_trade, BattlePassStepsCostTheirSkipMoneyAndGoToTheOpener) {
  clocks.SetUtc(runtime::DateTime(2030, 1, 2, 0, 0, 0, runtime::DateTimeKind::Utc));
  const auto passAt = [&](int32_t points) {
    sNetRecv_NtfyBattlePassInfoListT push;
    auto base = std::make_shared<sNetBattlePassBaseInfoT>();
    base->PassIdx = 3;
    base->Type = eNetBattlePassType::FREE;
    push.BaseList.push_back(base);
    auto point = std::make_shared<sNetBattlePassPointInfoT>();
    point->PassIdx = 3;
    point->Point = points;
    push.StepList.push_back(point);
    net().Push(static_cast<uint16_t>(eNetRecvPID::NtfyBattlePassInfoList), push);
  };
  passAt(40);
  auto args = std::make_shared<Trade::SetupArgs>();
  args->Type = Trade::TYPE::BattlePass;
  args->PassIdx = 3;
  std::vector<int32_t> handed;
  args->ActionCount = [&](int32_t n) {
    handed.push_back(n);
    UIManager::CloseWindow<Trade>(false);
  };
  Trade* trade = OpenTrade(args);
  ASSERT_NE(trade, nullptr);
  ASSERT_TRUE(trade->IsShow());
  EXPECT_EQ(Text(trade->_title.Get()), TableManager::GetLocalizeString("UI_BATTELPASS_POPUP_REACH_STEP_TITLE"));
  EXPECT_EQ(*trade->totalCurrencies().Find(static_cast<int64_t>(eNetCurrencyType::FESO)), 16);
  EXPECT_EQ(SliderMax(trade), 4);
  trade->_countBG->OnClick_Minus();
  EXPECT_EQ(trade->count(), 3);
  EXPECT_EQ(*trade->totalCurrencies().Find(static_cast<int64_t>(eNetCurrencyType::FESO)), 16 + 32 + 64);
  EXPECT_TRUE(Shown(trade->_uiTotalCurrency.Get()));
  EXPECT_EQ(Text(trade->_textDesc.Get()), "steps 4 to 7\nwithin the season");
  Tap(trade->_btnConfirm.Get());
  EXPECT_EQ(handed, (std::vector<int32_t>{3}));
  EXPECT_FALSE(trade->IsShow());

  passAt(80);
  trade = OpenTrade(args);
  ASSERT_NE(trade, nullptr);
  EXPECT_EQ(SliderMax(trade), 0);
  EXPECT_EQ(*trade->totalCurrencies().Find(static_cast<int64_t>(eNetCurrencyType::FESO)), 0);
  Tap(trade->_btnConfirm.Get());
  EXPECT_FALSE(trade->IsShow());
  EXPECT_EQ(handed.size(), 1u) << "a count of 0 calls no opener";
}

// Repair kits of 150 each for a ship at 400 of 1000: at most 4 (the fourth
// fills it), the text the durability each count reaches; the confirm hands
// the count to the opener and runs its action.
TEST_F(ui_screens_shop_more_trade, RepairKitsAreBoundByWhatTheShipLacks) {
  Bag({{950, 8801, 5}});
  auto ship = std::make_shared<cGuildData_cGuildTradeShip>();
  sNetTradeShipInfoT info;
  info.TradeShipUid = 77;
  info.TradeShipIndex = 60;
  info.TradeShipKey = 1;
  info.Durability = 400;
  ship->Apply(info);
  auto args = std::make_shared<Trade::SetupArgs>();
  args->Type = Trade::TYPE::GuildTradeRepairKit;
  args->ShipData = ship;
  args->UseItem = dm->inventoryData().GetInvenItem(950);
  ASSERT_NE(args->UseItem, nullptr);
  int acted = 0;
  int32_t handed = -1;
  args->Action = [&] { ++acted; };
  args->ActionCount = [&](int32_t n) { handed = n; };
  Trade* trade = OpenTrade(args);
  ASSERT_NE(trade, nullptr);
  ASSERT_TRUE(trade->IsShow());
  EXPECT_EQ(Text(trade->_title.Get()), TableManager::GetLocalizeString("ITEM_TYPE2_TRADE_SHIP_REFIT"));
  EXPECT_TRUE(Shown(trade->_itemInfo.Get()));
  EXPECT_FALSE(Shown(trade->_uiTotalCurrency.Get()));
  EXPECT_EQ(Text(trade->_textDesc.Get()), "550 / 1000");
  EXPECT_EQ(SliderMax(trade), 4);
  EXPECT_EQ(Text(trade->_textDesc.Get()), "1000 / 1000");
  Tap(trade->_btnConfirm.Get());
  EXPECT_EQ(handed, 4);
  EXPECT_EQ(acted, 1);
}

// Opening with no set-up hides the popup at once.
TEST_F(ui_screens_shop_more_trade, OpeningWithoutASetUpHidesThePopup) {
  Trade* trade = Open<Trade>(engine::AnyList{});
  ASSERT_NE(trade, nullptr);
  EXPECT_FALSE(trade->IsShow());
}

}  // namespace
}  // namespace screentest
