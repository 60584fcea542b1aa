// The market in the booted client on the field, against the local server
// set: the player opens it from the field menu, picks the growth tab, finds
// the material listed there and its one listing, and buys it. The lists
// come from the auction server over HTTPS, the purchase goes to the game
// server over the frame protocol, and the bought stack lands in the bag with
// the balance the server gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "messages/c2au/Auction_records.h"
#include "messages/c2s/Auction_records.h"
#include "messages/c2wb/Player_records.h"
#include "messages/common/Codec.h"
#include "runtime/DateTime.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "apps/vorn-client/MarketPresses.h"
#include "apps/vorn-client/PressPhases.h"
#include "pawns/core/BasePawn.h"
#include "rx/Disposable.h"
#include "runtime/DateTime.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/auction/AuctionCells.h"
#include "ui/screens/auction/AuctionParts.h"
#include "ui/screens/auction/UIEntry_AuctionBuyList.h"
#include "ui/screens/auction/UIEntry_AuctionSellList.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/auction/UIPopup_AuctionBuyMultiItem.h"
#include "ui/screens/auction/UIEntry_AuctionSellList.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/ItemTooltipGroups.h"
#include "ui/screens/auction/UIPopup_AuctionRegistItem.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"
#include "ui/screens/collection/UIPopup_ItemSearch.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

using namespace VORN;
using Menu = runmain::eMenuButton;

// The item index the tests look for in market rows, the bag, the bookmarks and the decoded
// requests. Several scenario strings and expected texts write the same number out as 2201, such as
// "2201 at 300" and "2202,2201", so a new value here has to be carried to those literals as well.
constexpr int64_t kMaterial = 2201;
// The AuctionUid that the purchase frame has to carry in the first test. It is unsigned 64-bit
// like the field it is compared with, while item indices are signed.
constexpr uint64_t kListing = 9101;

using MarketRoad = vorn::client::MarketPresses;

// The result is judged from two sides: the fields the road filled in while pressing through the
// client, and the traffic recorded in run, decoded again from the request bodies and game frames.
// A right balance on screen with a wrong request behind it would still be caught.
TEST(e2e_auction, TheMarketFindsAListingOverHttpsAndBuysItFromTheGameServer) {
  MarketRoad road;
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "auction", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  // Both texts have to be empty: the one in the run's result and the one handed to PlayPhases.
  // ASSERT ends the test here, because the fields below mean nothing if the road did not reach its
  // end; the message gives the phase it stood in.
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  // The two balances put the price of the listing at 1500: 5000 before, 3500 after.
  EXPECT_EQ(road.fesoBefore, 5000);
  EXPECT_EQ(road.fesoAfter, 3500) << "the balance the server gave";
  EXPECT_EQ(road.boughtStack, 5);

  // What the auction server was asked, decoded: the growth category's rows,
  // then the material's listings.
  std::vector<std::string> auction;
  // Both start at -1, which is no value expected below. If a request is not sent or does not
  // decode, the -1 stays and the comparison fails instead of passing by chance.
  int64_t rowsCategory = -1, listedItem = -1;
  for (const auto& b : run.bodies) {
    // Requests to other servers are left out, so the list printed on a failure holds the auction
    // server's traffic alone.
    if (b.server != "auction") continue;
    auction.push_back(b.request);
    if (b.request == "AuctionRepresentList")
      if (auto r = NetPacket::Decode<NetPacket::C2AU::sNetSend_AuctionRepresentList>(b.bytes))
        rowsCategory = static_cast<int64_t>(r->AuctionCategoryType);
    if (b.request == "AuctionList")
      if (auto r = NetPacket::Decode<NetPacket::C2AU::sNetSend_AuctionList>(b.bytes)) listedItem = r->ItemIdx;
  }
  // The count has to be exactly one, so a list asked for twice fails here just as one not asked
  // for. It also makes rowsCategory and listedItem unambiguous, since a second request would have
  // overwritten them.
  EXPECT_EQ(std::count(auction.begin(), auction.end(), "AuctionRepresentList"), 1) << ::testing::PrintToString(auction);
  EXPECT_EQ(std::count(auction.begin(), auction.end(), "AuctionList"), 1) << ::testing::PrintToString(auction);
  EXPECT_EQ(rowsCategory, 601);
  EXPECT_EQ(listedItem, kMaterial);

  // What the game server heard: one purchase, of the listing shown.
  std::vector<uint64_t> purchases;
  // The pid is compared before the payload is decoded, so frames of another kind are not read as
  // purchases. Comparing the whole vector afterwards checks the number of purchases and the
  // listing bought in one go.
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::AuctionPurchase))
      if (auto p = NetPacket::Decode<NetPacket::C2S::sNetSend_AuctionPurchase>(f.payload)) purchases.push_back(p->AuctionUid);
  EXPECT_EQ(purchases, std::vector<uint64_t>{kListing});
}

// The sell tab and the history: the player lists the ten of material 2201
// from the bag at the price the registration popup starts at (the lowest of
// the day from the auction server), confirms, sees the listing on the sell
// tab and the stack gone from the bag; takes the proceeds of an earlier
// listing already sold from its row, recalls the new listing through its
// confirmation and sees the ten back in the bag; then reads the trade
// history the auction server keeps.
using MarketSellRoad = vorn::client::MarketSellPresses;

TEST(e2e_auction, TheMarketListsABagStackThroughTheGameServerAndShowsTheTradeHistory) {
  // The inner braces set options by name, and those not named keep their defaults. This run names
  // an already sold listing and asks for the recall; the test of a partial stack sets the listing
  // and the count instead.
  MarketSellRoad road{{.soldListing = 9190, .recall = true}};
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
  // The sale line holds two sums: 1,200 is the sale and 1,140 what came of it, 60 less. The order
  // of the vector matters too, the sale coming before the purchase.
  EXPECT_EQ(road.history, (std::vector<std::string>{"Sold 1,200 1,140", "Bought 300"}))
      << "the sale with its proceeds, then the purchase";
  // The sold listing's proceeds: the balance the server gave, the row gone,
  // the sum said; the recalled listing: its row gone, the ten back.
  EXPECT_TRUE(road.soldRowGone);
  EXPECT_EQ(road.fesoBeforeProceeds, 5000);
  // The rise from 5000 to 5855 is 855, the same sum the message below has to name, so the balance
  // and the text are held to one number.
  EXPECT_EQ(road.fesoAfterProceeds, 5855);
  // The expected sentence is made from the loaded string table and the formatter rather than
  // written out, so the check follows the table's wording and language.
  EXPECT_EQ(road.proceedsSaid, runtime::Format(TableManager::GetLocalizeString("MSG_AUCTION_SALE_REVENUE"),
                                               {runtime::FormatArg(std::string("855"))}));
  EXPECT_TRUE(road.recalledRowGone);
  EXPECT_EQ(road.recalledStack, 10);
  EXPECT_EQ(road.recallSaid, TableManager::GetLocalizeString("MSG_AUCTION_COLLECT"));

  // The game server heard one registration, of the stack shown at its price.
  std::vector<std::string> registrations;
  // Each registration becomes one line of text, so a single comparison covers the item's uid, the
  // stack and the price, and a mismatch prints readably. The price sent is for the whole stack:
  // ten at 50 gives 500, not 50.
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::AuctionRegist))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_AuctionRegist>(f.payload))
        registrations.push_back(std::to_string(r->ItemUid) + " x" + std::to_string(r->Stack) + " at " +
                                std::to_string(r->Price));
  EXPECT_EQ(registrations, std::vector<std::string>{"8002201 x10 at 500"});
  // ... one proceeds request, of the sold listing, and one recall, of the new one.
  std::vector<uint64_t> proceeds, recalls;
  // One pass over the frames sorts the two kinds of request into separate lists, so a recall sent
  // for the sold listing, or proceeds asked for the new one, shows up as a wrong uid below.
  for (const auto& f : run.gameFrames) {
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::AuctionGetProceeds))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_AuctionGetProceeds>(f.payload)) proceeds.push_back(r->AuctionUid);
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::AuctionUnregist))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_AuctionUnregist>(f.payload)) recalls.push_back(r->AuctionUid);
  }
  EXPECT_EQ(proceeds, std::vector<uint64_t>{9190});
  EXPECT_EQ(recalls, std::vector<uint64_t>{9201});
  // The auction server was asked the material's prices and the history's first page.
  int64_t pricedItem = -1;
  // This has to start at something other than 0, since the first page is page 0: with a start of 0
  // the check below would pass without the history being asked for.
  int historyPage = -1;
  for (const auto& b : run.bodies) {
    if (b.server != "auction") continue;
    if (b.request == "AuctionItemDetail")
      if (auto r = NetPacket::Decode<NetPacket::C2AU::sNetSend_AuctionItemDetail>(b.bytes)) pricedItem = r->ItemIdx;
    if (b.request == "AuctionHistory")
      if (auto r = NetPacket::Decode<NetPacket::C2AU::sNetSend_AuctionHistory>(b.bytes)) historyPage = r->PageNo;
  }
  EXPECT_EQ(pricedItem, 2201);
  EXPECT_EQ(historyPage, 0);
  // A road can reach its last phase although a server turned a request down on the way. Each entry
  // whose outcome contains "refused" is therefore added as a failure of its own, naming the server
  // and the request, without stopping the loop.
  for (const auto& e : run.peerEntries)
    if (e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.server << " " << e.request << ": " << e.outcome;
}

// Four of the bag's ten listed: the player types the count on the
// registration's keypad; the game server lists them and says six are left,
// and the bag keeps its stack of six.
TEST(e2e_auction, APartOfABagStackListedLeavesTheRestOfTheStackInTheBag) {
  // With a count of 4 out of the stack of ten the expected remainder is 10 - 4 = 6. The listing
  // uid differs from the 9201 recalled in the whole-stack test.
  MarketSellRoad road{{.listing = 9202, .count = 4}};
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "auction-sell", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(road.bagBefore, 10);
  EXPECT_EQ(road.listedCount, 4);
  EXPECT_EQ(road.bagLeft, 6) << "the stack the server says is left";
  // The remainder is checked twice: bagLeft as a number and bagShown as displayed text. A stack
  // updated in the data but not redrawn in the cell would pass the first and fail the second.
  EXPECT_EQ(road.bagShown, "6") << "on the sell tab's bag";
  EXPECT_FALSE(road.bagEmptied);
  for (const auto& e : run.peerEntries)
    if (e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.server << " " << e.request << ": " << e.outcome;
}

// Opening the market stops the leader walking on the field: the player's
// press on the field menu's market button while the team is on its way.
// The automatic move ends with the leader idle, and stays ended: the
// leader's idle rule finds no leg to walk on behind the market.
struct MarketOverAWalk : vorn::e2e::RoadPhases {
  // What Step and its subscription observed, read by the test after the run. walking and
  // stillBehind are set by Step; stopped and endedBeforePress by the callback. endedBeforePress is
  // expected to stay false, which says something only together with walking and stopped being
  // true.
  bool walking = false, stopped = false, endedBeforePress = false, stillBehind = false;
  // The clock and, below, the leader's position at the step that first saw the market open. Phase
  // 3 measures its two seconds and the distance walked from these.
  double openedAt = 0;
  engine::Vector3 openedPos;
  // Empty until phase 1 subscribes, which lets that phase run over many steps and still subscribe
  // once. The callback writes to this object's flags; phase 2 disposes of it when the market is
  // seen, so later changes of the move no longer count.
  rx::Disposable watch;
  // Called again and again with the road's clock; false means call again, true that the road is
  // done. The window, zone, leader and manager are looked up anew on each call, and the phases
  // test for null the ones they need before going on.
  bool Step(double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    ZoneWorld* zone = WorldManager::curZoneWorld();
    BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
    WorldManager* world = WorldManager::inst();
    switch (phase) {
      case 0:
        waited = "the field";
        if (!vorn::client::FieldSettled() || !hud || !hud->IsShow() || !leader || !world) return false;
        // The market's button that phase 1 presses sits in the drop menu, so the menu is opened
        // before the walk begins. The time spent opening it then does not eat into the walk.
        if (!hud->IsOpenDropMenu()) {
          Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
          return false;
        }
        if (TooSoon(now, nullptr)) return false;
        // The destination lies 30 along x and 30 along z from the leader on the same map, about 42
        // units away. The walk has to be long enough that it is still under way when the market is
        // pressed, which endedBeforePress checks.
        world->SetupAutoMoveDestination(DataManager::inst()->curMapIndex(), leader->transform()->position(),
                                        DataManager::inst()->curMapIndex(),
                                        leader->transform()->position() + engine::Vector3{30, 0, 30},
                                        WorldManager::AUTO_MOVE_TYPE::QUEST_HUNT, 1.0f, false);
        Next(now);
        return false;
      case 1:
        waited = "the walk";
        // The press waits until the leader is really moving. Pressed on a leader still standing,
        // the market would have no walk to stop and the idle leader afterwards would prove
        // nothing.
        if (!leader || !world || !leader->IsMoveState()) return Stalled(now, 10);
        // Written anew on each step of this phase, so the value left at the end is the one from
        // the step in which the press was made.
        walking = world->IsAutoMoveTrigger() == WorldManager::AUTO_MOVE_TYPE::QUEST_HUNT;
        if (!watch)
          watch = world->AutoMoveTrigger().Subscribe([this](const WorldManager::AUTO_MOVE_TYPE& kind) {
            // Changes to another kind of move are passed over; the end of the move, kind None, is
            // what counts. The leader is looked up again here because the callback runs at its own
            // time, when the pawn seen by Step need not be there.
            if (kind != WorldManager::AUTO_MOVE_TYPE::None) return;
            ZoneWorld* z = WorldManager::curZoneWorld();
            BasePawn* l = z ? z->GetLeaderPawn() : nullptr;
            // The phase moves on to 2 once the press is made, so an end seen in an earlier phase
            // means the walk ran out by itself and the test did not show what it set out to.
            if (phase < 2) endedBeforePress = true;
            // Read inside the callback, to see the leader at the moment the move ends. Once true
            // it stays true, so a later signal with the leader moving cannot take it back;
            // stillBehind covers that case.
            stopped = stopped || (l && !l->IsMoveState());
          });
        if (Tapped(hud ? hud->MenuButton(Menu::AuctionMain) : nullptr, now)) Next(now);
        return false;
      case 2:
        waited = "the market";
        if (!UIManager::HasOpenWindow<UIPanel_AuctionMain>() || !leader) return Stalled(now, 10);
        watch.Dispose();
        openedAt = now;
        openedPos = leader->transform()->position();
        Next(now);
        return false;
      case 3:
        waited = "two seconds behind the market";
        // The time is given to the leader's idle rule to act: with the market seen at 12.0,
        // nothing is judged before 14.0. A check at once would miss a walk taken up again a moment
        // later.
        if (now < openedAt + 2.0) return false;
        // All conditions are read on the same step: no automatic move, the leader idle, less than
        // 0.5 from where it stood at the opening, and no automatic hunting. The distance catches a
        // leg that was walked and already finished by now, which the idle state alone would not.
        stillBehind = world && leader && world->IsAutoMoveTrigger() == WorldManager::AUTO_MOVE_TYPE::None &&
                      !leader->IsMoveState() &&
                      engine::Vector3::Distance(leader->transform()->position(), openedPos) < 0.5f &&
                      !DataManager::inst()->UserAutoHunting().Value();
        return true;
      default: return true;
    }
  }
};

TEST(e2e_auction, OpeningTheMarketStopsTheLeadersWalk) {
  MarketOverAWalk road;
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "auction", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 120);
  // Phase 3 returns true without moving on, so a finished road stands at 3. Requiring that number
  // rules out a run that ended earlier without a failure text.
  ASSERT_TRUE(run.failure.empty() && failure.empty() && road.phase == 3)
      << run.failure << failure << "\nphase " << road.phase << " waited " << road.waited << "\n" << run.log;
  EXPECT_TRUE(road.walking) << "the team set off before the press";
  EXPECT_FALSE(road.endedBeforePress) << "the walk was still under way at the press";
  EXPECT_TRUE(road.stopped) << "the market's opening ends the walk with the leader idle";
  EXPECT_TRUE(road.stillBehind) << "the leader stands behind the market: no leg walked again, no hunt";
}

// The market's side windows: the fee table from the title bar, the item
// search, the listings' filter, and two listings marked and bought at once,
// which together cost more than the FESO held: the shortfall's shop offer
// names the missing 500, and nothing goes to the game server.
TEST(e2e_auction, TheMarketsFeeTableSearchFilterAndMultiBuyOpenFromItsButtons) {
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  // The calls on road below describe steps; the lambdas run later, when Play calls Step. They
  // capture this test's locals by reference, so whatever they use has to be declared in this scope
  // and live until Play has returned, and its value is not to be read before then.
  vorn::e2e::PopupSteps road;
  // Asked again at each use rather than kept, because the market is not open yet while the steps
  // are being described. Callers have to expect null, and buy and listings pass it on as null or
  // as an empty list.
  auto panel = [] { return OpenWindow<UIPanel_AuctionMain>(); };
  auto buy = [&]() -> UIEntry_AuctionBuyList* { return panel() ? panel()->_buyList.Get() : nullptr; };
  // Gathers the listing cells that are shown at this moment. Children of another type and cells
  // that are not Live are left out, since the size of the result is what later steps take as the
  // number of listings.
  auto listings = [&] {
    std::vector<UISlot_AuctionBuyItem*> cells;
    if (buy() && buy()->_detailItems)
      for (const auto& c : buy()->_detailItems->ViewItemList())
        if (auto* cell = dynamic_cast<UISlot_AuctionBuyItem*>(c.Get()); cell && Live(cell)) cells.push_back(cell);
    return cells;
  };
  std::string feeRow, searchNotice, estimate, shortfall;
  int gradeToggles = 0;
  road.FromMenu<UIPanel_AuctionMain>(Menu::AuctionMain, "the market");
  // The last argument both records and decides: it stores the label's text and answers whether
  // there was any. While the label is still empty it answers false, so the step does not pass on a
  // window that has opened but is not filled in.
  road.Press<UIPopup_AuctionTaxInfo>(
      "the fee table", [&] { return panel() ? panel()->_btnTaxInfo.Get() : nullptr; },
      [&](UIPopup_AuctionTaxInfo& w) { return !(feeRow = LabelText(w._txtGuildNames[0].Get())).empty(); });
  road.Shut<UIPopup_AuctionTaxInfo>("the fee table shut");
  road.Press<UIPopup_ItemSearch>(
      "the item search", [&] { return panel() ? panel()->_btnSearchArea.Get() : nullptr; },
      [&](UIPopup_ItemSearch& w) { return !(searchNotice = LabelText(w._txtNotice.Get())).empty(); });
  road.Shut<UIPopup_ItemSearch>("the item search shut");
  // The step is written from its goal backwards and does at most one press per call. First no row
  // is there and tab 600 is pressed; then the material's row appears and its listing button is
  // pressed; then two listings are shown and the step is done.
  road.Then("the material's two listings", [&](double now) {
    if (listings().size() == 2) return true;
    if (!buy()) return false;
    if (UILoopVerticalScrollRect* rows = buy()->_typeItems.Get())
      for (const auto& c : rows->ViewItemList())
        if (auto* row = dynamic_cast<UISlot_AuctionTypeItem*>(c.Get()); row && Live(row) && row->Data().itemIdx == kMaterial) {
          // Returning at once keeps the tab below from being pressed on the same step, which would
          // lead away from the listings just asked for.
          road.Tapped(row->_btnSellList.Get(), now);
          return false;
        }
    // The tab is looked up with find, as indexing a map would add an empty entry where there is
    // none. Until the tabs exist the step simply tries again.
    if (auto tab = buy()->MainTaps().find(600); tab != buy()->MainTaps().end() && tab->second)
      road.Tapped(tab->second->_tglTapType.Get(), now);
    return false;
  });
  // A listing's icon: its tooltip shows the market's price group; the info
  // button turns it to the item's limits and back.
  const auto pane = []() -> UIEntry_ItemTooltip_New* {
    auto* tooltip = vorn::e2e::ShownWindow<UIPopup_ItemTooltip_New>();
    return tooltip ? tooltip->Info() : nullptr;
  };
  const auto infoButton = [&]() -> engine::Component* {
    UIEntry_ItemTooltip_New* p = pane();
    return p && p->_groupBtn ? p->_groupBtn->_btnEnchant.Get() : nullptr;
  };
  // Which group the pane shows: "price", "limits" or "both"/"none".
  const auto shownGroup = [&]() -> std::string {
    UIEntry_ItemTooltip_New* p = pane();
    if (!p) return "no tooltip";
    // Both groups are looked at instead of one, so a tooltip showing the two together or neither
    // gives an answer of its own and cannot pass for a proper turn in the comparison of groups.
    const bool price = Live(p->_groupAuction.Get()), limits = Live(p->_groupRestriction.Get());
    return price && limits ? "both" : price ? "price" : limits ? "limits" : "none";
  };
  std::vector<std::string> groups, infoLabels;
  road.Press<UIPopup_ItemTooltip_New>(
      "a listing's tooltip", [&]() -> engine::Component* {
        auto cells = listings();
        return cells.empty() || !cells[0]->_itemIcon ? nullptr : cells[0]->_itemIcon->BtnSelect();
      },
      [&](UIPopup_ItemTooltip_New&) {
        // The step passes on its first look, so exactly one entry is added here. With one more
        // from each of the two turns below, groups ends with three.
        groups.push_back(shownGroup());
        return true;
      });
  // The same step is queued twice under different names, as one button turns the tooltip both
  // ways. Each copy of the lambda has its own pressed and before, which start fresh for the second
  // turn.
  for (const char* turn : {"the tooltip turned to the item's limits", "the tooltip turned back to its prices"})
    road.Then(turn, [&, pressed = false, before = std::string()](double now) mutable {
      if (!pane() || !infoButton()) return false;
      // A turn counts when the shown group differs from the one before the press. For the first
      // turn before is "price", and the step waits until something else is shown, which is
      // recorded as it is; "both" or "none" would end up in groups and fail there.
      if (pressed && shownGroup() != before) {
        groups.push_back(shownGroup());
        if (pane()->_groupBtn) infoLabels.push_back(LabelText(pane()->_groupBtn->_txtEnchant.Get()));
        return true;
      }
      // Kept up to date until a press has gone through, then frozen, so the comparison above is
      // with the state that press acted on.
      if (!pressed) before = shownGroup();
      // Tapped stands to the left of the "or" so that it is called on each step. The other way
      // round, the call would be skipped once pressed is true and a press that had no effect would
      // not be repeated.
      pressed = road.Tapped(infoButton(), now) || pressed;
      return false;
    });
  road.Shut<UIPopup_ItemTooltip_New>("the tooltip shut");
  road.Press<UIPopup_AuctionFilterOption>(
      "the listings' filter",
      [&]() -> engine::Component* {
        if (!buy()) return nullptr;
        // The buy list has two filter buttons. The one belonging to the listings is taken if it is
        // Live, otherwise the other.
        return Live(buy()->_btnBuyFilterOption.Get()) ? buy()->_btnBuyFilterOption.Get() : buy()->_btnFilterOption.Get();
      },
      [&](UIPopup_AuctionFilterOption& w) {
        // Set back to zero on each call, because this check may run on several steps before it
        // passes and the counts would otherwise add up.
        gradeToggles = 0;
        for (const auto& t : w._tglGrades) gradeToggles += Live(t.Get());
        return gradeToggles > 0;
      });
  road.Shut<UIPopup_AuctionFilterOption>("the filter shut");
  road.Then("both listings marked", [&](double now) {
    size_t marked = 0;
    // The name of what is waited for is renewed on each step with the number of listings, so a
    // road that gets stuck here says how many there were to mark.
    road.waited = "both listings marked, of " + std::to_string(listings().size()) + " listed";
    for (auto* cell : listings())
      if (cell->_tglBuyMark && cell->_tglBuyMark->isOn()) {
        ++marked;
      } else if (cell->_tglBuyMark) {
        // One unmarked listing is pressed and the step ends there; the next call counts anew. With
        // two listings the first is marked, then found marked and counted while the second is
        // pressed, then both are counted. Those already on are not touched, as a press would
        // unmark them.
        road.Tapped(cell->_tglBuyMark.Get(), now);
        return false;
      }
    // Two marks are not enough: the button that buys all marked listings has to be Live as well,
    // as the next step presses it.
    return marked == 2 && buy() && Live(buy()->_btnAllBuy.Get());
  });
  road.Press<UIPopup_AuctionBuyMultiItem>(
      "the multi-buy", [&] { return buy() ? static_cast<engine::Component*>(buy()->_btnAllBuy.Get()) : nullptr; },
      [&](UIPopup_AuctionBuyMultiItem& w) { return !(estimate = LabelText(w._txtEstimatePrice.Get())).empty(); });
  road.Press<UIPopup_CashShop_Feso>(
      "the shortfall's offer",
      [&]() -> engine::Component* {
        auto* multi = OpenWindow<UIPopup_AuctionBuyMultiItem>();
        return multi ? multi->_btnBuy.Get() : nullptr;
      },
      [&](UIPopup_CashShop_Feso& w) { return !(shortfall = LabelText(w._desc.Get())).empty(); });
  // The steps are described; this is where the run is set up. Play starts the client against the
  // named scenario and calls the road's Step with the clock, and the values checked below are
  // filled in by then.
  vorn::e2e::ScreenRoad market{.scenario = "auction-browse", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = market.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(market.Done(run, road, road.Last())) << market.Story(run, road);
  EXPECT_EQ(feeRow, TableManager::GetLocalizeString("UI_AUCTION_POPUP_FEE_INFO_TEMP_0"));
  EXPECT_EQ(searchNotice, TableManager::GetLocalizeString("UI_POPUP_ITEM_COLLECTION_NONE_SEARCH_TEXT"))
      << "nothing searched yet";
  EXPECT_EQ(groups, (std::vector<std::string>{"price", "limits", "price"}));
  // The labels were read after each turn, so the first belongs to the tooltip showing the limits
  // and the second to the tooltip back at its prices: the button names the side it would turn to.
  EXPECT_EQ(infoLabels, (std::vector<std::string>{TableManager::GetLocalizeString("UI_AUCTION_AUCTION_INFO_BUTTON"),
                                                  TableManager::GetLocalizeString("UI_AUCTION_POPUP_ITEM_INFO_BUTTON")}));
  EXPECT_GT(gradeToggles, 0);
  EXPECT_EQ(estimate, "5,500") << "1500 and 4000";
  EXPECT_EQ(shortfall, "500 FESO short") << "5500 asked of 5000 held";
  EXPECT_EQ(vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "AuctionPurchase"; }).size(), 0u);
}

// The search bar: the player types the material's name into the item search
// and picks it; the bar shows the name and the buy tab the one row the
// auction server gives for that item. The row is bookmarked, and leaving the
// market hands the bookmarks to the web server.
TEST(e2e_auction, TheSearchBarFindsAnItemsRowAndLeavingSavesItsBookmark) {
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  auto panel = [] { return OpenWindow<UIPanel_AuctionMain>(); };
  auto buy = [&]() -> UIEntry_AuctionBuyList* { return panel() ? panel()->_buyList.Get() : nullptr; };
  auto typeRows = [&] {
    std::vector<UISlot_AuctionTypeItem*> rows;
    if (buy() && buy()->_typeItems)
      for (const auto& c : buy()->_typeItems->ViewItemList())
        if (auto* row = dynamic_cast<UISlot_AuctionTypeItem*>(c.Get()); row && Live(row)) rows.push_back(row);
    return rows;
  };
  // The material's name in the player's language, once the tables are loaded.
  std::string name;
  std::string barText;
  std::vector<std::string> rowsShown;
  road.FromMenu<UIPanel_AuctionMain>(Menu::AuctionMain, "the market");
  road.Press<UIPopup_ItemSearch>("the item search", [&] { return panel() ? panel()->_btnSearchArea.Get() : nullptr; },
                                 [&](UIPopup_ItemSearch&) {
                                   // The lookup can come back without an item, in which case name
                                   // stays empty and the step is tried again. The name is settled
                                   // here because the next step types it, and typing an empty text
                                   // would search for nothing.
                                   const auto material = auction_parts::ItemOf(kMaterial);
                                   if (material) name = TableManager::GetLocalizeString(material->ITEM_NAME_STRKEY);
                                   return !name.empty();
                                 });
  road.Then("the material found by its name and picked", [&](double now) {
    // The step before ended with the search window shown, so when it is gone now, that is the
    // result of the pick and not of a window that has yet to open.
    auto* search = vorn::e2e::ShownWindow<UIPopup_ItemSearch>();
    if (!search) return true;  // picked: the search closes
    // The name is the material's alone: it is the one row found.
    if (search->ShownItems() != std::vector<int64_t>{kMaterial}) {
      // The name is typed when the field does not hold it already. While the results are still
      // coming the field matches, so the text is not entered a second time.
      if (search->_itemSearchField->text() != name) engine::UITestDriver::Type(search->_itemSearchField.Get(), name);
      return false;
    }
    for (const auto& c : search->_items->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_ItemInfo*>(c.Get()); row && Live(row))
        road.Tapped(row->_btnSelect.Get(), now);
    return false;
  });
  road.Then("the material's row on the buy tab", [&](double) {
    const auto rows = typeRows();
    // Before the search takes effect the buy tab may show other rows, so the step waits for
    // exactly one row and for the right item in it. The size is tested first, which makes the
    // access to rows[0] valid.
    if (rows.size() != 1 || rows[0]->Data().itemIdx != kMaterial) return false;
    barText = LabelText(panel()->_txtSearchItemName.Get());
    for (auto* row : rows) rowsShown.push_back(std::to_string(row->Data().itemIdx) + " at " + LabelText(row->_txtSellPrice.Get()));
    return true;
  });
  // Opened again, the search lists what was picked before, with no notice.
  std::vector<int64_t> remembered;
  // Starts as a word that cannot be mistaken for the expected result: the notice should be empty,
  // and an empty start would pass even if the label were not read.
  std::string notice = "unread";
  road.Press<UIPopup_ItemSearch>("the item search again", [&] { return panel() ? panel()->_btnSearchArea.Get() : nullptr; },
                                 [&](UIPopup_ItemSearch& w) {
                                   remembered = w.ShownItems();
                                   notice = LabelText(w._txtNotice.Get());
                                   return true;
                                 });
  road.Shut<UIPopup_ItemSearch>("the item search shut again");
  road.Then("the row bookmarked", [&](double now) {
    const auto rows = typeRows();
    if (rows.empty() || !rows[0]->_tglBookmark) return false;
    // The state is asked before the press because this is a toggle: a press on a bookmark already
    // set would take it off again.
    if (rows[0]->_tglBookmark->isOn()) return true;
    road.Tapped(rows[0]->_tglBookmark.Get(), now);
    return false;
  });
  road.Shut<UIPanel_AuctionMain>("the market left");
  vorn::e2e::ScreenRoad market{.scenario = "auction-browse", .content = VORN_CLIENT_CONTENT};
  // The bookmarks are sent as the market is left, which is the last step, so the request may reach
  // the web server after the steps are through. This condition gives the run something to wait for
  // beyond them.
  market.script.heard = [](const vorn::test::PeerLog& log) {
    for (const auto& e : log.Entries("web"))
      if (e.request == "BookMarkSave") return true;
    return false;
  };
  const vorn::e2e::RoadRun run = market.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(market.Done(run, road, road.Last())) << market.Story(run, road);
  EXPECT_EQ(barText, name) << "the picked item's name in the search bar";
  EXPECT_EQ(rowsShown, (std::vector<std::string>{"2201 at 300"})) << "the auction server's row for the item";
  EXPECT_EQ(remembered, std::vector<int64_t>{kMaterial}) << "the earlier pick, remembered";
  EXPECT_EQ(notice, "");
  int64_t asked = -1;
  std::string saved;
  for (const auto& b : run.bodies) {
    if (b.request == "AuctionRepresentListByItemIdx")
      if (auto r = NetPacket::Decode<NetPacket::C2AU::sNetSend_AuctionRepresentListByItemIdx>(b.bytes)) asked = r->ItemIdx;
    // Data is optional in the request; without it an empty text is stored, which fails the
    // comparison below rather than the decoding.
    if (b.request == "BookMarkSave")
      if (auto r = NetPacket::Decode<NetPacket::C2WB::sNetSend_BookMarkSave>(b.bytes)) saved = r->Data.value_or("");
  }
  EXPECT_EQ(asked, kMaterial);
  // A single bookmark is saved as its bare index. With several, the indices are joined by commas,
  // as in the "2202,2201" of the bookmark test.
  EXPECT_EQ(saved, std::to_string(kMaterial));
}

// The registration popup's search, pressed on the bag's material: the popup
// closes and the buy tab shows that material's row with its name in the
// search bar; nothing is listed.
TEST(e2e_auction, TheRegistrationPopupsSearchShowsTheMaterialsRowOnTheBuyTab) {
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  auto panel = [] { return OpenWindow<UIPanel_AuctionMain>(); };
  auto sell = [&]() -> UIEntry_AuctionSellList* { return panel() ? panel()->_sellList.Get() : nullptr; };
  auto buy = [&]() -> UIEntry_AuctionBuyList* { return panel() ? panel()->_buyList.Get() : nullptr; };
  std::string name, barText;
  std::vector<int64_t> rowsShown;
  bool buyTabOn = false, sellHidden = false;
  road.FromMenu<UIPanel_AuctionMain>(Menu::AuctionMain, "the market");
  road.Then("the sell tab", [&](double now) {
    // That the sell list exists is not enough, it has to be Live: the object can be there while
    // the buy tab is in front, a state sellHidden relies on further down.
    if (sell() && Live(sell())) return true;
    if (panel()) road.Tapped(panel()->_tglSell.Get(), now);
    return false;
  });
  // The popup counts as ready when its lowest price is filled in, not as soon as it opens. The
  // search is then pressed on a popup that has its answer from the auction server.
  road.Press<UIPopup_AuctionRegistItem>(
      "the material's registration", [&]() -> engine::Component* {
        UISlot_ItemIcon* cell = sell() && sell()->_invenGroupList ? sell()->_invenGroupList->GetViewItem(kMaterial, false) : nullptr;
        return cell && Live(cell) ? cell->BtnSelect() : nullptr;
      },
      [](UIPopup_AuctionRegistItem& popup) { return !LabelText(popup._txtCurLowestPrice.Get()).empty(); });
  road.Then("the search pressed", [&](double now) {
    auto* popup = vorn::e2e::ShownWindow<UIPopup_AuctionRegistItem>();
    // The popup was shown at the end of the step before, so its absence means the search has
    // closed it. Until then the button is pressed again.
    if (!popup) return true;
    road.Tapped(popup->_btnSearch.Get(), now);
    return false;
  });
  road.Then("the material's row on the buy tab", [&](double) {
    if (!buy() || !buy()->_typeItems) return false;
    // The step may run several times before rows appear, and it collects on each. Without the
    // clearing, rows from an earlier call would be counted again.
    rowsShown.clear();
    for (const auto& c : buy()->_typeItems->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_AuctionTypeItem*>(c.Get()); row && Live(row)) rowsShown.push_back(row->Data().itemIdx);
    if (rowsShown.empty()) return false;
    const auto material = auction_parts::ItemOf(kMaterial);
    name = material ? TableManager::GetLocalizeString(material->ITEM_NAME_STRKEY) : "";
    barText = LabelText(panel()->_txtSearchItemName.Get());
    // The tab, the hidden sell list, the bar's text and the rows are all read on the step that
    // first finds rows, so together they describe one state of the screen.
    buyTabOn = panel()->_tglBuy->isOn();
    sellHidden = !Live(sell());
    return true;
  });
  vorn::e2e::ScreenRoad market{.scenario = "auction-sell-search", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = market.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(market.Done(run, road, road.Last())) << market.Story(run, road);
  EXPECT_EQ(rowsShown, std::vector<int64_t>{kMaterial});
  // This has to hold for the next check to mean anything: with no item found the name would be
  // empty, and an empty search bar would equal it.
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(barText, name);
  EXPECT_TRUE(buyTabOn);
  EXPECT_TRUE(sellHidden);
  int64_t asked = -1;
  for (const auto& b : run.bodies)
    if (b.request == "AuctionRepresentListByItemIdx")
      if (auto r = NetPacket::Decode<NetPacket::C2AU::sNetSend_AuctionRepresentListByItemIdx>(b.bytes)) asked = r->ItemIdx;
  EXPECT_EQ(asked, kMaterial);
  for (const auto& f : run.gameFrames)
    EXPECT_NE(f.pid, static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::AuctionRegist)) << "nothing listed";
}

// The market opened while the auction server's store fails: the own
// listings' refusal offers a retry, which asks for them again and keeps the
// market; the other answer leaves the market.
TEST(e2e_auction, AFailedStoreOnOpeningTheMarketOffersARetryOrLeavesTheMarket) {
  using vorn::e2e::OpenWindow;
  // The entry's own ask, the market's, then the retry's.
  const std::string scenario = R"({"base": "auction", "servers": {"auction": {"AuctionMySellList": [
      {"reply": {"ResultType": "SUCCESS"}}, {"reply": {"ResultType": "FAIL_DB"}}, {"reply": {"ResultType": "SUCCESS"}}]}}})";
  // Each pass boots its own run with the same scenario, whose three replies to AuctionMySellList
  // are given in turn: success, FAIL_DB, success. The road and its captured locals are made anew
  // inside the loop, so nothing of the retry pass reaches the exit pass.
  for (const bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "the retry" : "the exit");
    vorn::e2e::PopupSteps road;
    road.FromMenu<UIPanel_AuctionMain>(Menu::AuctionMain, "the market");
    std::string said;
    road.Then("the store's refusal with its two answers", [&](double) {
      auto* ask = vorn::e2e::ShownWindow<UIPopup_Common>();
      if (!ask || !ask->_txtContents) return false;
      said = ask->_txtContents->text();
      return true;
    });
    // Starts as the opposite of what this pass expects, so a step that did not set it cannot pass
    // the check.
    bool marketOpen = !retry;
    road.Then("the answer taken", [&](double now) {
      if (auto* ask = vorn::e2e::ShownWindow<UIPopup_Common>()) {
        // Of the popup's answer buttons, index 2 asks again and index 0 leaves the market. Which
        // one is pressed is the whole difference between the two passes.
        road.Tapped(ask->_btnAnswers[retry ? 2 : 0].Get(), now);
        return false;
      }
      // After the popup has gone, the step also waits until a second has passed since it began, so
      // that leaving the market, if that was the answer, has time to happen. Judged at once, a
      // market about to close could still be found open.
      if (now < road.phaseAt + 1.0) return false;
      marketOpen = OpenWindow<UIPanel_AuctionMain>() != nullptr;
      return true;
    });
    vorn::e2e::ScreenRoad market{.scenario = "auction-store-fails", .json = scenario, .content = VORN_CLIENT_CONTENT};
    const vorn::e2e::RoadRun run = market.Play(road, [&](double now) { return road.Step(now); });
    ASSERT_TRUE(market.Done(run, road, road.Last())) << market.Story(run, road);
    EXPECT_EQ(said, TableManager::GetLocalizeString("UI_POPUP_AUCTION_LIST_ERR"));
    EXPECT_EQ(marketOpen, retry);
    const auto asked = vorn::e2e::Heard(run, "auction", [](const std::string& r) { return r == "AuctionMySellList"; });
    // The entry and the opening of the market make two requests in both passes; the retry adds the
    // third. On the exit pass the scenario's last reply stays unused.
    EXPECT_EQ(asked.size(), retry ? 3u : 2u) << market.Story(run, road);
  }
}

// The auction link of the material's tooltip in the bag: the tooltip is put
// away and the market opens on the buy tab with that material's row, which
// the auction server was asked for by the material's index.
TEST(e2e_auction, TheBagTooltipsAuctionLinkOpensTheMarketOnTheMaterialsRow) {
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  auto panel = [] { return OpenWindow<UIPanel_AuctionMain>(); };
  // Gives the link button when the shown tooltip is that of the material and the button is Live,
  // otherwise null. It serves twice: as the sign that the tooltip step is done, and as the thing
  // to press in the step after it.
  auto link = []() -> Arvelin::UIButton* {
    auto* tooltip = vorn::e2e::ShownWindow<UIPopup_ItemTooltip_New>();
    UIEntry_ItemTooltip_New* pane = tooltip ? tooltip->Info() : nullptr;
    if (!pane || !pane->ItemData() || pane->ItemData()->Index() != kMaterial || !pane->_groupRestriction) return nullptr;
    Arvelin::UIButton* b = pane->_groupRestriction->_btnAuction.Get();
    return b && Live(b) ? b : nullptr;
  };
  road.FromMenu<UIPopup_InventoryMain_New>(Menu::InventoryMain, "the bag");
  road.Then("the material's tooltip with its auction link", [&](double now) {
    if (link()) return true;
    auto* bag = vorn::e2e::ShownWindow<UIPopup_InventoryMain_New>();
    UISlot_ItemIcon* cell = bag && bag->_groupList ? bag->_groupList->GetViewItem(kMaterial, false) : nullptr;
    if (cell && Live(cell)) road.Tapped(cell->BtnSelect(), now);
    return false;
  });
  std::vector<int64_t> rowsShown;
  bool tooltipGone = false, buyTabOn = false;
  road.Then("the market's row of the material", [&](double now) {
    UIEntry_AuctionBuyList* buy = panel() ? panel()->_buyList.Get() : nullptr;
    // As long as no market with a buy list is open, the link is pressed. Once the tooltip has been
    // put away link() gives null, so the step goes on waiting without pressing anything.
    if (!buy || !buy->_typeItems) {
      if (Arvelin::UIButton* b = link()) road.Tapped(b, now);
      return false;
    }
    rowsShown.clear();
    for (const auto& c : buy->_typeItems->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_AuctionTypeItem*>(c.Get()); row && Live(row)) rowsShown.push_back(row->Data().itemIdx);
    if (rowsShown.empty()) return false;
    tooltipGone = !vorn::e2e::ShownWindow<UIPopup_ItemTooltip_New>();
    buyTabOn = panel()->_tglBuy && panel()->_tglBuy->isOn();
    return true;
  });
  // The scenario is the one of the registration popup's search: both ways end in the same request
  // by item index and the same single row on the buy tab.
  vorn::e2e::ScreenRoad market{.scenario = "auction-sell-search", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = market.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(market.Done(run, road, road.Last())) << market.Story(run, road);
  EXPECT_EQ(rowsShown, std::vector<int64_t>{kMaterial});
  EXPECT_TRUE(tooltipGone) << "the tooltip put away for the market";
  EXPECT_TRUE(buyTabOn);
  int64_t asked = -1;
  for (const auto& b : run.bodies)
    if (b.request == "AuctionRepresentListByItemIdx")
      if (auto r = NetPacket::Decode<NetPacket::C2AU::sNetSend_AuctionRepresentListByItemIdx>(b.bytes)) asked = r->ItemIdx;
  EXPECT_EQ(asked, kMaterial);
}

// A listing whose time runs out while the sell tab is shown: the player is
// told, and the tab draws its row again, now offering it for sale again
// where it offered its recall.
TEST(e2e_auction, AListingWhoseTimeRunsOutOnTheShownSellTabTurnsToReRegister) {
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  // A fixed moment in seconds since the epoch. The run's wall clock is set to it below, so the
  // listing's ExpireTime of kStart + 40 falls 40 seconds into the road whatever day the test runs.
  constexpr int64_t kStart = 1798700000;
  constexpr uint64_t kEnding = 9300;
  const nlohmann::json listing = {{"AuctionUid", kEnding}, {"ItemUid", 8009300},     {"ItemIdx", kMaterial},
                                  {"IsMine", true},        {"Stack", 2},              {"Price", 400},
                                  {"ExpireTime", kStart + 40}, {"AuctionType", "RegistStepComplete"}};
  // The JSON library reads a braced list as an object when every element is a pair beginning with
  // a string, and as an array otherwise. So {listing} becomes an array of one, and the number of
  // braces around "reply" decides that the replies form a list; take care when changing them.
  const nlohmann::json doc = {
      {"base", "auction-sell"},
      {"servers",
       {{"auction", {{"AuctionMySellList", {{{"reply", {{"ResultType", "SUCCESS"}, {"GoodsList", {listing}}}}}}}}}}}};
  vorn::e2e::PopupSteps road;
  auto panel = [] { return OpenWindow<UIPanel_AuctionMain>(); };
  // The row is found by the listing's uid and not by its place, and anew on each call. The tab
  // draws its rows again when the time runs out, so a pointer kept from before might no longer be
  // the row shown.
  auto row = [&]() -> UISlot_AuctionSellItem* {
    auto* sell = panel() ? panel()->_sellList.Get() : nullptr;
    if (!sell || !sell->_sellItems) return nullptr;
    for (const auto& c : sell->_sellItems->ViewItemList())
      if (auto* r = dynamic_cast<UISlot_AuctionSellItem*>(c.Get()); r && Live(r) && r->Data().slotUid == kEnding) return r;
    return nullptr;
  };
  // Each flag starts as the opposite of what is expected below, so a step that was not reached or
  // did not write its result shows up as a failure.
  bool recallBefore = false, reRegistBefore = true, recallAfter = true, reRegistAfter = false, alarmShown = false;
  std::string said;
  double toldAt = -1;
  road.FromMenu<UIPanel_AuctionMain>(Menu::AuctionMain, "the market");
  road.Then("the listing on the sell tab", [&](double now) {
    if (auto* r = row()) {
      recallBefore = Live(r->_btnCancel.Get());
      reRegistBefore = Live(r->_btnReRegist.Get());
      return true;
    }
    if (panel()) road.Tapped(panel()->_tglSell.Get(), now);
    return false;
  });
  road.Then("the listing's end told", [&](double now) {
    said = vorn::e2e::StripText();
    // Other messages may pass over the strip before this one, so a different text means waiting
    // on, not failing. The text last read stays in said.
    if (said != TableManager::GetLocalizeString("MSG_AUCTION_SALE_FAIL_IN_TIME")) return false;
    toldAt = now;
    return true;
  });
  road.Then("the row drawn again", [&](double) {
    auto* r = row();
    if (!r) return false;
    recallAfter = Live(r->_btnCancel.Get());
    reRegistAfter = Live(r->_btnReRegist.Get());
    alarmShown = panel() && Live(panel()->_imgAlarmNotice.Get());
    return true;
  });
  vorn::e2e::ScreenRoad market{.scenario = "auction-sell", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  // The step that waits for the listing's end lasts most of the 40 seconds, so the limit for one
  // phase has to lie above that.
  market.phaseLimit = 60;
  market.script.wallStart = std::chrono::system_clock::time_point{std::chrono::seconds{kStart}};
  const vorn::e2e::RoadRun run = market.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(market.Done(run, road, road.Last())) << market.Story(run, road);
  EXPECT_TRUE(recallBefore);
  EXPECT_FALSE(reRegistBefore);
  EXPECT_GE(toldAt, 40) << "not before the listing's end";
  EXPECT_FALSE(recallAfter);
  EXPECT_TRUE(reRegistAfter);
  EXPECT_TRUE(alarmShown) << "the market's own mark";
}

// Bookmarks kept on the web server: the market asks for them on its first
// opening, and on the next the home tab asks the auction server which are
// on sale and shows each bookmarked item, the unlisted one blinded.
TEST(e2e_auction, TheBookmarksOfAnEarlierVisitShowOnTheHomeTabWithTheUnlistedOneBlinded) {
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  auto panel = [] { return OpenWindow<UIPanel_AuctionMain>(); };
  std::vector<std::pair<int64_t, bool>> shown;  // item, blinded
  road.FromMenu<UIPanel_AuctionMain>(Menu::AuctionMain, "the market");
  // The first visit is there to bring the bookmarks from the web server into the client's data.
  // The market is left only when both have arrived, since the second opening is to find them
  // there.
  road.Then("the web server's bookmarks", [&](double) {
    auto* dm = DataManager::inst();
    return dm && dm->AuctionData().BookmarkIdxs().size() == 2;
  });
  road.Shut<UIPanel_AuctionMain>("the market left");
  road.FromMenu<UIPanel_AuctionMain>(Menu::AuctionMain, "the market again");
  road.Then("the bookmarked items on the home tab", [&](double) {
    auto* buy = panel() ? panel()->_buyList.Get() : nullptr;
    if (!buy || !buy->_bookmarkItems || !Live(buy->_bookmarkItems.Get())) return false;
    std::vector<std::pair<int64_t, bool>> rows;
    for (const auto& c : buy->_bookmarkItems->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_AuctionBookmarkItem*>(c.Get()); row && Live(row))
        rows.emplace_back(row->Data().itemIdx, Live(row->_imgItemIconBlind.Get()));
    // Two rows alone are not enough, one of them has to be blinded and the other not. Until the
    // auction server's answer has been applied both can look alike, and the step would record a
    // state that was still changing.
    if (rows.size() != 2 || rows[0].second == rows[1].second) return false;
    shown = rows;
    return true;
  });
  // Edited: the first bookmark picked and moved down one; leaving saves the new order.
  auto buy = [&]() -> UIEntry_AuctionBuyList* { return panel() ? panel()->_buyList.Get() : nullptr; };
  auto marks = [&] {
    std::vector<UISlot_AuctionBookmarkItem*> rows;
    if (buy() && buy()->_bookmarkItems)
      for (const auto& c : buy()->_bookmarkItems->ViewItemList())
        if (auto* row = dynamic_cast<UISlot_AuctionBookmarkItem*>(c.Get()); row && Live(row)) rows.push_back(row);
    // The cells are put in the order they have under their parent in the scene, since the order of
    // ViewItemList need not follow a move. The edit steps below rely on the first element being
    // the top bookmark.
    std::stable_sort(rows.begin(), rows.end(), [](auto* x, auto* y) {
      return x->transform()->GetSiblingIndex() < y->transform()->GetSiblingIndex();
    });
    return rows;
  };
  std::vector<int64_t> moved;
  road.Then("the bookmarks' edit", [&](double now) {
    if (buy() && buy()->IsEditBookmark()) return true;
    if (buy()) road.Tapped(buy()->_btnBookmarkEdit.Get(), now);
    return false;
  });
  road.Then("the first bookmark picked", [&](double now) {
    UIEntry_AuctionBuyList* b = buy();
    if (!b || b->_btnBookmarkEdits.size() < 2 || !b->_btnBookmarkEdits[1]) return false;
    // Index 1 among the edit buttons is the one that moves a bookmark down. Its no longer being
    // disabled is taken as proof that a bookmark is picked; until then the top row is pressed.
    if (!b->_btnBookmarkEdits[1]->IsDisabledState()) return true;
    if (auto rows = marks(); !rows.empty()) road.Tapped(rows[0]->_btnSelect.Get(), now);
    return false;
  });
  road.Then("the first bookmark moved down", [&](double now) {
    std::vector<int64_t> order;
    for (auto* row : marks()) order.push_back(row->Data().itemIdx);
    if (order == std::vector<int64_t>{2202, kMaterial}) {
      moved = order;
      return true;
    }
    // The move is pressed until road.pressedOn names this button, and after that the step just
    // waits for the order to change from 2201, 2202 to 2202, 2201. A second press while the rows
    // are being redrawn is avoided this way.
    if (buy() && road.pressedOn != buy()->_btnBookmarkEdits[1].Get()) road.Tapped(buy()->_btnBookmarkEdits[1].Get(), now);
    return false;
  });
  road.Shut<UIPanel_AuctionMain>("the market left with the new order");
  vorn::e2e::ScreenRoad market{.scenario = "auction-bookmarks", .content = VORN_CLIENT_CONTENT};
  // The run lasts until the web server has the edited order.
  market.script.heard = [](const vorn::test::PeerLog& log) {
    // The request's name is not enough here: the market is left twice in this road, and a save
    // from the first time would hold the old order. The run goes on until the edited order itself
    // is found in the fields.
    for (const auto& e : log.Entries("web"))
      if (e.request == "BookMarkSave" && e.fields.find("2202,2201") != std::string::npos) return true;
    return false;
  };
  const vorn::e2e::RoadRun run = market.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(market.Done(run, road, road.Last())) << market.Story(run, road);
  EXPECT_EQ(shown, (std::vector<std::pair<int64_t, bool>>{{kMaterial, false}, {2202, true}}))
      << "the listed bookmark in full, the other blinded";
  std::vector<std::vector<int64_t>> asked;
  for (const auto& b : run.bodies)
    if (b.request == "AuctionBookmarkRegistedList")
      if (auto r = NetPacket::Decode<NetPacket::C2AU::sNetSend_AuctionBookmarkRegistedList>(b.bytes))
        asked.push_back(r->ItemUidList.ToVector());
  EXPECT_EQ(asked, (std::vector<std::vector<int64_t>>{{kMaterial, 2202}})) << "asked once, in bookmark order";
  EXPECT_EQ(moved, (std::vector<int64_t>{2202, kMaterial}));
  std::vector<std::string> saved;
  for (const auto& b : run.bodies)
    if (b.request == "BookMarkSave")
      if (auto r = NetPacket::Decode<NetPacket::C2WB::sNetSend_BookMarkSave>(b.bytes)) saved.push_back(r->Data.value_or(""));
  // This has to stop the test, as back() on an empty vector is undefined. The last save is the one
  // that matters, whatever was sent when the market was left the first time.
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.back(), "2202," + std::to_string(kMaterial)) << "the edited order, saved as the market is left";
}

// An own listing on sale whose time runs out while the player plays: the
// client arms its end from the listings it asks for at entry (the sale time
// of 24 hours is longer than what is left), and at the end says so and marks
// the field menu's market; with the market open on the sell tab instead, the
// tab is marked too, and the sell list asked again shows the listing run
// out, which the recall of every such listing takes back into the bag.
// The road's clock starts at the machine's now: the listing ends that many
// seconds into the road.
constexpr double kListingEnds = 100;
// The scenario text below spells the same two numbers out inside its raw string, in the listing
// and in the recall's condition. They have to be changed together.
constexpr uint64_t kRunOut = 9301, kRunOutItem = 8009301;

// The end is worked out when the function is called: now plus 100 seconds. It should be called
// right before the run starts, since time passing in between shifts the end against the road's
// clock. The game server accepts a recall when both uids match and answers any other with
// AUCTION_IS_NOT_REGISTED.
std::string ExpiringListingScenario() {
  return R"({"base": "auction", "servers": {"auction": {"AuctionMySellList": [{"reply": {"ResultType": "SUCCESS",
      "GoodsList": [{"AuctionUid": 9301, "ItemUid": 8009301, "ItemIdx": 2201, "IsMine": true, "Stack": 3, "Price": 900,
      "ExpireTime": )" + std::to_string(runtime::DateTime::UtcNow().ToUnixSeconds() + static_cast<int64_t>(kListingEnds)) +
         R"(, "AuctionType": "RegistStepComplete"}]}}]}, "game": {"AuctionUnregist": [{"when": {"AuctionUid": 9301,
      "ItemUid": 8009301}, "reply": {"ResultType": "SUCCESS", "AuctionUid": 9301, "ItemUid": 8009301, "ItemIdx": 2201,
      "Stack": 3}}, {"reply": {"ResultType": "AUCTION_IS_NOT_REGISTED"}}]}}})";
}

// The own listings were asked before the listing's end.
bool ListingsAskedOnSale(const vorn::e2e::RoadRun& run) {
  const auto asked = vorn::e2e::Heard(run, "auction", [](const std::string& r) { return r == "AuctionMySellList"; });
  // The first request has to come more than 10 seconds before the end, so before second 90 of the
  // road. Then the client learned of the listing while it was on sale and had to time its end by
  // itself. No request at all gives false.
  return !asked.empty() && asked.front().time < kListingEnds - 10;
}

bool ListingEndTold() {
  return vorn::e2e::StripText() == TableManager::GetLocalizeString("MSG_AUCTION_SALE_FAIL_IN_TIME");
}

TEST(e2e_auction, AnOwnListingWhoseTimeRunsOutOnTheFieldIsToldAndMarksTheMarketButton) {
  vorn::e2e::PopupSteps road;
  bool markedEarly = true;
  double toldAt = -1;
  road.Then("the field settled before the listing's end", [&](double) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    if (!vorn::client::FieldSettled() || !hud) return false;
    // Either sign, the mark on the button or the message, would count as too early. The flag
    // starts true, so it becomes false only by being looked at here on a settled field.
    markedEarly = hud->HasAlarmMark(ePanelBtnType::AUCTION) || ListingEndTold();
    return true;
  });
  road.Then("the listing's end told", [&](double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    // The mark and the message have to be seen on the same step; one without the other keeps the
    // step waiting until the phase limit ends the run.
    if (!hud || !hud->HasAlarmMark(ePanelBtnType::AUCTION) || !ListingEndTold()) return false;
    toldAt = now;
    return true;
  });
  vorn::e2e::ScreenRoad field{.scenario = "auction-expiry", .json = ExpiringListingScenario(),
                              .content = VORN_CLIENT_CONTENT};
  // One step waits for the listing's end, so a phase has to be allowed 100 seconds and some more,
  // here 120.
  field.phaseLimit = kListingEnds + 20;
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_FALSE(markedEarly) << "nothing sold or ended at entry";
  EXPECT_TRUE(ListingsAskedOnSale(run)) << field.Story(run, road);
  EXPECT_NEAR(toldAt, kListingEnds, 2) << "told at the listing's end";
}

// An own listing still in its waiting phase at entry: the sale time of 24
// hours is that many seconds shorter than what is left. The client times
// the waiting's end from the listings it asks for at entry and tells it
// then; the listing goes on to its expiry, so the market is not marked.
constexpr double kWaitingEnds = 60;

TEST(e2e_auction, AnOwnListingsWaitingPhaseEndsOnTheFieldAndIsToldWithoutMarkingTheMarket) {
  // With ExpireTime at now + 86400 + 60, taking off the 24 hours of sale time leaves 60 seconds of
  // waiting. The listing itself is then a full day from its end, which is why no mark is expected.
  const std::string scenario = R"({"base": "auction", "servers": {"auction": {"AuctionMySellList": [{"reply": {
      "ResultType": "SUCCESS", "GoodsList": [{"AuctionUid": 9301, "ItemUid": 8009301, "ItemIdx": 2201, "IsMine": true,
      "Stack": 3, "Price": 900, "ExpireTime": )" +
                               std::to_string(runtime::DateTime::UtcNow().ToUnixSeconds() + 24 * 3600 +
                                              static_cast<int64_t>(kWaitingEnds)) +
                               R"(, "AuctionType": "RegistStepComplete"}]}}]}}})";
  const auto told = [] { return vorn::e2e::StripText() == TableManager::GetLocalizeString("MSG_AUCTION_END_WAITING"); };
  vorn::e2e::PopupSteps road;
  // Both are expected to be false in the end, so they start true and have to be cleared by the
  // steps.
  bool toldEarly = true, marked = true;
  double toldAt = -1;
  road.Then("the field settled before the waiting's end", [&](double) {
    if (!vorn::client::FieldSettled() || !UIManager::GetWindow<UIPanel_RunMain>()) return false;
    toldEarly = told();
    return true;
  });
  road.Then("the waiting's end told", [&](double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    if (!hud || !told()) return false;
    toldAt = now;
    // Read on the very step that sees the message, so it tells whether the end of the waiting set
    // the mark along with the message.
    marked = hud->HasAlarmMark(ePanelBtnType::AUCTION);
    return true;
  });
  vorn::e2e::ScreenRoad field{.scenario = "auction-waiting", .json = scenario, .content = VORN_CLIENT_CONTENT};
  field.phaseLimit = kWaitingEnds + 20;
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_FALSE(toldEarly);
  EXPECT_NEAR(toldAt, kWaitingEnds, 2) << "told at the waiting's end";
  EXPECT_FALSE(marked) << "the listing is on sale still";
}

// The road visits the market twice. The first visit keeps the sell tab open over the listing's end
// to see the mark and the message; the second has the tab filled with the listing as run out,
// which makes the recall of all available, and follows the three pieces back into the bag.
TEST(e2e_auction, AnOwnListingWhoseTimeRunsOutWithTheSellTabOpenMarksTheTab) {
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  auto tabMarked = [](UIPanel_AuctionMain& panel) {
    return panel._imgAlarmNotice && vorn::client::Live(panel._imgAlarmNotice.Get());
  };
  bool markedEarly = true;
  double markedAt = -1;
  road.FromMenu<UIPanel_AuctionMain>(Menu::AuctionMain, "the market");
  road.Then("the sell tab with the listing", [&](double now) {
    auto* panel = OpenWindow<UIPanel_AuctionMain>();
    if (!panel || !panel->_tglSell) return false;
    if (!panel->_tglSell->isOn()) {
      road.Tapped(panel->_tglSell.Get(), now);
      return false;
    }
    // The tab being on does not mean its list has arrived. Without waiting for the data, the tab
    // would be found unmarked while nothing was listed yet, which proves nothing.
    if (DataManager::inst()->AuctionData().SellItemDatas().empty()) return false;
    markedEarly = tabMarked(*panel) || ListingEndTold();
    return true;
  });
  road.Then("the tab marked at the listing's end", [&](double now) {
    auto* panel = OpenWindow<UIPanel_AuctionMain>();
    // The sell tab has to be on still, with the mark and the message both present, so markedAt is
    // the first step at which all of it holds.
    if (!panel || !panel->_tglSell || !panel->_tglSell->isOn() || !tabMarked(*panel) || !ListingEndTold()) return false;
    markedAt = now;
    return true;
  });
  road.Shut<UIPanel_AuctionMain>("the market left");
  road.FromMenu<UIPanel_AuctionMain>(Menu::AuctionMain, "the market again");
  // Gives the sell list only while its tab is on, and null otherwise, so the steps that use it do
  // not act on a list behind the other tab.
  auto sellList = [] {
    auto* panel = OpenWindow<UIPanel_AuctionMain>();
    return panel && panel->_tglSell && panel->_tglSell->isOn() ? panel->_sellList.Get() : nullptr;
  };
  bool recallOffered = false;
  road.Then("the sell tab offering the recall of the run-out listing", [&](double now) {
    auto* panel = OpenWindow<UIPanel_AuctionMain>();
    if (!panel || !panel->_tglSell) return false;
    if (!panel->_tglSell->isOn()) {
      road.Tapped(panel->_tglSell.Get(), now);
      return false;
    }
    UIEntry_AuctionSellList* sell = sellList();
    if (!sell || !sell->_btnReCallAll || DataManager::inst()->AuctionData().SellItemDatas().empty()) return false;
    // The button is there but disabled as long as there is nothing to take back. Waiting for it to
    // be enabled, and not merely for a listing in the data, is what shows that the listing is
    // treated as run out.
    if (sell->_btnReCallAll->IsDisabledState()) return false;
    recallOffered = true;
    return true;
  });
  std::string recallSaid;
  int64_t backInBag = 0;
  road.Then("the run-out listing recalled into the bag", [&](double now) {
    UIEntry_AuctionSellList* sell = sellList();
    if (!sell || !sell->_btnReCallAll) return false;
    // The list of own listings becoming empty is the sign that the recall went through; until then
    // the button is pressed. The recall's message and the item in the bag are awaited after that,
    // as they need not come on the same step.
    if (!DataManager::inst()->AuctionData().SellItemDatas().empty()) {
      road.Tapped(sell->_btnReCallAll.Get(), now);
      return false;
    }
    // Looked up by the item's uid and not by its index, so another stack of the same material in
    // the bag cannot be taken for the recalled one. Its count is then the 3 of the server's reply.
    const auto item = DataManager::inst()->inventoryData().GetInvenItem(kRunOutItem);
    if (!item || vorn::e2e::StripText().empty()) return false;
    backInBag = item->StackCount();
    recallSaid = vorn::e2e::StripText();
    return true;
  });
  vorn::e2e::ScreenRoad market{.scenario = "auction-expiry-open", .json = ExpiringListingScenario(),
                               .content = VORN_CLIENT_CONTENT};
  market.phaseLimit = kListingEnds + 20;
  const vorn::e2e::RoadRun run = market.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(market.Done(run, road, road.Last())) << market.Story(run, road);
  EXPECT_FALSE(markedEarly) << "the tab unmarked while the listing was on sale";
  EXPECT_TRUE(ListingsAskedOnSale(run)) << market.Story(run, road);
  EXPECT_NEAR(markedAt, kListingEnds, 2) << "marked at the listing's end";
  EXPECT_TRUE(recallOffered) << "the recall of every run-out listing never offered";
  EXPECT_EQ(backInBag, 3);
  EXPECT_EQ(recallSaid, TableManager::GetLocalizeString("MSG_AUCTION_COLLECT"));
  // One recall, of the run-out listing, as a recall of all.
  std::vector<std::pair<uint64_t, uint64_t>> recalls;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::AuctionUnregist))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_AuctionUnregist>(f.payload))
        recalls.emplace_back(r->AuctionUid, r->ItemUid);
  EXPECT_EQ(recalls, (std::vector<std::pair<uint64_t, uint64_t>>{{kRunOut, kRunOutItem}}));
}
}  // namespace
