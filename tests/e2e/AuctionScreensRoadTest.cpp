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
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/auction/AuctionCells.h"
#include "ui/screens/auction/UIEntry_AuctionBuyList.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

using namespace VORN;
using Menu = runmain::eMenuButton;

constexpr int64_t kMaterial = 2201;
constexpr uint64_t kListing = 9101;

template <class W>
W* ShownMarketWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

template <class Cell>
Cell* LiveCell(UILoopScrollRect* list, const std::function<bool(Cell&)>& match) {
  if (!list) return nullptr;
  for (const auto& c : list->ViewItemList())
    if (auto* cell = dynamic_cast<Cell*>(c.Get()); cell && cell->gameObject()->activeInHierarchy() && match(*cell))
      return cell;
  return nullptr;
}

struct MarketRoad : vorn::e2e::RoadPhases {
  double standingSince = -1;
  int64_t fesoBefore = -1, fesoAfter = -1, boughtStack = -1;
  bool Step(double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    auto* panel = ShownMarketWindow<UIPanel_AuctionMain>();
    UIEntry_AuctionBuyList* buy = panel ? panel->_buyList.Get() : nullptr;
    DataManager* dm = DataManager::inst();
    switch (phase) {
      case 0: {  // the field standing: the drop menu's market button
        waited = "the market";
        if (panel && dm) {  // the field screen hides under it
          fesoBefore = dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE);
          Next(now);
          return false;
        }
        ZoneWorld* zone = WorldManager::curZoneWorld();
        WorldManager* wm = WorldManager::inst();
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !hud->IsShow() ||
            !zone->GetLeaderPawn() || !dm) {
          standingSince = -1;
          return false;
        }
        if (standingSince < 0) standingSince = now;
        if (now < standingSince + 2) return false;
        if (!hud->IsOpenDropMenu()) {
          Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
        } else {
          Tapped(hud->MenuButton(Menu::AuctionMain), now);
        }
        return false;
      }
      case 1: {  // the growth tab
        waited = "the growth tab";
        if (!buy) return false;
        const auto tab = buy->MainTaps().find(600);
        if (tab == buy->MainTaps().end() || !tab->second) return false;
        if (Tapped(tab->second->_tglTapType.Get(), now)) Next(now);
        return false;
      }
      case 2: {  // the material's row, with its lowest price: its listings
        waited = "the material's row";
        auto* row = LiveCell<UISlot_AuctionTypeItem>(
            buy ? buy->_typeItems.Get() : nullptr,
            [](UISlot_AuctionTypeItem& c) { return c.Data().itemIdx == kMaterial && c.Data().itemPrice > 0; });
        if (row && Tapped(row->_btnSellList.Get(), now)) Next(now);
        return false;
      }
      case 3: {  // the one listing: its purchase popup
        waited = "the listing";
        auto* listing = LiveCell<UISlot_AuctionBuyItem>(
            buy ? buy->_detailItems.Get() : nullptr,
            [](UISlot_AuctionBuyItem& c) { return c.Data().slotUid == kListing; });
        if (listing && Tapped(listing->_btnSelect.Get(), now)) Next(now);
        return false;
      }
      case 4: {  // confirmed
        waited = "the purchase popup";
        auto* popup = ShownMarketWindow<UIPopup_AuctionTransactionItemInfo>();
        if (popup && Tapped(popup->_btnConfirm.Get(), now)) Next(now);
        return false;
      }
      case 5: {  // the stack in the bag
        waited = "the bought stack in the bag";
        const auto held = dm ? dm->inventoryData().GetInvenItem(8009101) : nullptr;
        if (!held) return false;
        boughtStack = held->StackCount();
        fesoAfter = dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE);
        Next(now);
        return true;
      }
      default: return true;
    }
  }
};

TEST(e2e_auction, TheMarketFindsAListingOverHttpsAndBuysItFromTheGameServer) {
  MarketRoad road;
  road.waited = "the field";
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

}  // namespace
