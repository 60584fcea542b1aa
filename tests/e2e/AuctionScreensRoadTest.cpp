// The market in the booted client on the field, against the local server
// set: the player opens it from the field menu, picks the growth tab, finds
// the material listed there and its one listing, and buys it. The lists
// come from the auction server over HTTPS, the purchase goes to the game
// server over the frame protocol, and the bought stack lands in the bag with
// the balance the server gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/WorldControl.h"
#include "messages/c2au/Auction_records.h"
#include "messages/c2s/Auction_records.h"
#include "messages/common/Codec.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "apps/vorn-client/MarketPresses.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/auction/AuctionCells.h"
#include "ui/screens/auction/UIEntry_AuctionBuyList.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"
#include "world/manager/WorldManager.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/auction/UIEntry_AuctionSellList.h"
#include "ui/screens/auction/UIEntry_AuctionTransactionHistoryList.h"
#include "ui/screens/auction/UIPopup_AuctionRegistItem.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "world/zone/ZoneWorld.h"

namespace {

using namespace VORN;
using Menu = runmain::eMenuButton;

constexpr int64_t kMaterial = 2201;
constexpr uint64_t kListing = 9101;

using MarketRoad = vorn::client::MarketPresses;

TEST(e2e_auction, TheMarketFindsAListingOverHttpsAndBuysItFromTheGameServer) {
  MarketRoad road;
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "auction", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(road.fesoBefore, 5000);
  EXPECT_EQ(road.fesoAfter, 3500) << "the balance the server gave";
  EXPECT_EQ(road.boughtStack, 5);

  // What the auction server was asked, decoded: the growth category's rows,
  // then the material's listings.
  std::vector<std::string> auction;
  int64_t rowsCategory = -1, listedItem = -1;
  for (const auto& b : run.bodies) {
    if (b.server != "auction") continue;
    auction.push_back(b.request);
    if (b.request == "AuctionRepresentList")
      if (auto r = NetPacket::Decode<NetPacket::C2AU::sNetSend_AuctionRepresentList>(b.bytes))
        rowsCategory = static_cast<int64_t>(r->AuctionCategoryType);
    if (b.request == "AuctionList")
      if (auto r = NetPacket::Decode<NetPacket::C2AU::sNetSend_AuctionList>(b.bytes)) listedItem = r->ItemIdx;
  }
  EXPECT_EQ(std::count(auction.begin(), auction.end(), "AuctionRepresentList"), 1) << ::testing::PrintToString(auction);
  EXPECT_EQ(std::count(auction.begin(), auction.end(), "AuctionList"), 1) << ::testing::PrintToString(auction);
  EXPECT_EQ(rowsCategory, 601);
  EXPECT_EQ(listedItem, kMaterial);

  // What the game server heard: one purchase, of the listing shown.
  std::vector<uint64_t> purchases;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::AuctionPurchase))
      if (auto p = NetPacket::Decode<NetPacket::C2S::sNetSend_AuctionPurchase>(f.payload)) purchases.push_back(p->AuctionUid);
  EXPECT_EQ(purchases, std::vector<uint64_t>{kListing});
}

// The sell tab and the history: the player lists the ten of material 2201
// from the bag at the price the registration popup starts at (the lowest of
// the day from the auction server), confirms, sees the listing on the sell
// tab and the stack gone from the bag, then reads the trade history the
// auction server keeps.
struct MarketSellRoad : vorn::e2e::RoadPhases {
  static constexpr int64_t kMaterial = 2201;
  static constexpr uint64_t kStack = 8002201, kListing = 9201;
  double standingSince = -1;
  std::string startCount, startTotal;
  int64_t listedPrice = -1, listedCount = -1;
  std::string listedName;
  bool bagEmptied = false;
  std::vector<std::string> history;  // price, proceeds and the kind of each row shown

  template <class W>
  static W* Shown() {
    auto* w = UIManager::GetWindow<W>();
    return w && UIManager::HasOpenWindow<W>() && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
  }
  static std::string TextOf(const engine::Component* label) { return vorn::client::LabelText(label); }

  bool Step(double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    auto* panel = Shown<UIPanel_AuctionMain>();
    UIEntry_AuctionSellList* sell = panel ? panel->_sellList.Get() : nullptr;
    DataManager* dm = DataManager::inst();
    switch (phase) {
      case 0: {  // the field menu's market button
        waited = "the market";
        if (panel) {
          Next(now);
          return false;
        }
        if (!vorn::client::FieldSettled() || !hud || !hud->IsShow() || !dm) {
          standingSince = -1;
          return false;
        }
        if (standingSince < 0) standingSince = now;
        if (now < standingSince + 2) return false;
        Tapped(hud->MenuButton(hud->IsOpenDropMenu() ? Menu::AuctionMain : Menu::DropMenuOpen), now);
        return false;
      }
      case 1:
        waited = "the sell tab";
        if (panel && Tapped(panel->_tglSell.Get(), now)) Next(now);
        return false;
      case 2: {  // the bag's stack of the material: its registration
        waited = "the material in the sell tab's bag";
        UISlot_ItemIcon* cell = sell && sell->_invenGroupList ? sell->_invenGroupList->GetViewItem(kMaterial, false) : nullptr;
        if (cell && vorn::client::Live(cell) && Tapped(cell->BtnSelect(), now)) Next(now);
        return false;
      }
      case 3: {  // the popup at the day's lowest price, for the whole stack
        waited = "the registration popup with its prices";
        auto* popup = Shown<UIPopup_AuctionRegistItem>();
        if (!popup || TextOf(popup->_txtCurLowestPrice.Get()).empty()) return false;
        startCount = TextOf(popup->_txtSaleCnt.Get());
        startTotal = TextOf(popup->_txtSaleTotalPrice.Get());
        if (Tapped(popup->_btnRegist.Get(), now)) Next(now);
        return false;
      }
      case 4: {
        waited = "the registration's confirmation";
        auto* confirm = Shown<UIPopup_AuctionTransactionItemInfo>();
        if (confirm && Tapped(confirm->_btnConfirm.Get(), now)) Next(now);
        return false;
      }
      case 5: {  // the listing on the sell tab, the stack out of the bag
        waited = "the listing on the sell tab";
        auto* cell = sell ? LiveListing(sell) : nullptr;
        if (!cell || !dm || dm->inventoryData().GetInvenItem(kStack)) return false;
        bagEmptied = true;
        listedPrice = cell->Data().price;
        listedCount = cell->Data().count;
        listedName = TextOf(cell->_txtItemName.Get());
        if (Tapped(panel->_tglSellHistory.Get(), now)) Next(now);
        return false;
      }
      default: {  // the history's rows, as the auction server keeps them
        waited = "the trade history's rows";
        UIEntry_AuctionTransactionHistoryList* list = panel ? panel->_transactionHistoryList.Get() : nullptr;
        if (!list || !list->_transactionItems) return false;
        history.clear();
        for (const auto& c : list->_transactionItems->ViewItemList())
          if (auto* row = dynamic_cast<UISlot_AuctionTransactionHistoryItem*>(c.Get()); row && vorn::client::Live(row))
            history.push_back(TextOf(row->_txtTransactionType.Get()) + " " + TextOf(row->_txtTransactionPrice.Get()) +
                              (vorn::client::Live(row->_txtProceedsPrice.Get()) ? " " + TextOf(row->_txtProceedsPrice.Get()) : ""));
        return history.size() >= 2;
      }
    }
  }

  static UISlot_AuctionSellItem* LiveListing(UIEntry_AuctionSellList* sell) {
    if (!sell->_sellItems) return nullptr;
    for (const auto& c : sell->_sellItems->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_AuctionSellItem*>(c.Get());
          cell && vorn::client::Live(cell) && cell->Data().slotUid == kListing)
        return cell;
    return nullptr;
  }
};

TEST(e2e_auction, TheMarketListsABagStackThroughTheGameServerAndShowsTheTradeHistory) {
  MarketSellRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "auction-sell", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(road.startCount, "10") << "the whole stack";
  EXPECT_EQ(road.startTotal, "500") << "ten at the day's lowest, 50";
  EXPECT_TRUE(road.bagEmptied);
  EXPECT_EQ(road.listedPrice, 500);
  EXPECT_EQ(road.listedCount, 10);
  EXPECT_FALSE(road.listedName.empty());
  EXPECT_EQ(road.history, (std::vector<std::string>{"UI_AUCTION_TRANS_HISTORY_BUY 1,200 1,140",
                                                    "UI_AUCTION_TRANS_HISTORY_SALE 300"}))
      << "the sale with its proceeds, then the purchase";

  // The game server heard one registration, of the stack shown at its price.
  std::vector<std::string> registrations;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::AuctionRegist))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_AuctionRegist>(f.payload))
        registrations.push_back(std::to_string(r->ItemUid) + " x" + std::to_string(r->Stack) + " at " +
                                std::to_string(r->Price));
  EXPECT_EQ(registrations, std::vector<std::string>{"8002201 x10 at 500"});
  // The auction server was asked the material's prices and the history's first page.
  int64_t pricedItem = -1;
  int historyPage = -1;
  for (const auto& b : run.bodies) {
    if (b.server != "auction") continue;
    if (b.request == "AuctionItemDetail")
      if (auto r = NetPacket::Decode<NetPacket::C2AU::sNetSend_AuctionItemDetail>(b.bytes)) pricedItem = r->ItemIdx;
    if (b.request == "AuctionHistory")
      if (auto r = NetPacket::Decode<NetPacket::C2AU::sNetSend_AuctionHistory>(b.bytes)) historyPage = r->PageNo;
  }
  EXPECT_EQ(pricedItem, MarketSellRoad::kMaterial);
  EXPECT_EQ(historyPage, 0);
  for (const auto& e : run.peerEntries)
    if (e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.server << " " << e.request << ": " << e.outcome;
}

}  // namespace
