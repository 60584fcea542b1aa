// The cash shop in the booted client on the field, against the game peer's
// shop model: the field's start asks for the shop user info, the player opens
// the shop from the field menu with a purchase waiting in the locker (its red
// dot lit), buys four stacks of potions through the count slider, then claims
// the locker. The game server keeps the balance, the buy limit and the
// locker, so each step shows what the server made of the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/vorn-client/ShopPresses.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITestDriver.h"
#include "runtime/DateTime.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/ScreenRoad.h"
#include "state/cItemData.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/shop/CashShopCards.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/shop/UIPanel_NpcShop.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"
#include "ui/screens/shop/UIPopup_CashShop_AllBuy.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "ui/screens/shop/UIPopup_CashShop_Probability.h"
#include "ui/screens/shop/UIPopup_CashShop_TimeSale.h"
#include "ui/framework/UIPopup_CommonDialogs.h"

namespace {

// CashShopPresses holds the whole walk: it presses its way through the shop as Step is called and
// leaves what it saw in its public fields. The test adds no steps of its own, it plays the road
// once and then compares those fields with what the server should have counted.
TEST(e2e_field, TheCashShopBuysThroughTheSliderAndClaimsTheLockerAgainstTheGameServer) {
  vorn::client::CashShopPresses road;
  vorn::e2e::ScreenRoad shop{.scenario = "shop", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = shop.Play(road, [&](double now) { return road.Step(now); });
  // An ASSERT rather than an EXPECT, since the fields below are filled along the way. Had the road
  // stopped early they would still hold whatever they began with, and each check under it would
  // only add noise to the story printed here.
  ASSERT_TRUE(shop.Done(run, road, vorn::client::CashShopPresses::kDone)) << shop.Story(run, road);
  EXPECT_TRUE(road.hudDotBefore) << "the locker push lights the menu's shop dot";
  EXPECT_TRUE(road.lockerDotAtOpen) << "the locker's entry lights its dot";
  EXPECT_EQ(road.visBefore, 1234);
  // 1234 / 100 gives 12 whole stacks, so the balance alone would allow twelve. The cap allows 50
  // and the buy limit 5, and the smallest of 12, 50 and 5 is what the slider may reach.
  EXPECT_EQ(road.sliderMax, 5) << "the least of 1234 / 100, the cap 50 and the limit 5";
  // 1234 less 4 x 100. The slider could go to 5, so a purchase made at the slider's end instead of
  // the chosen count would leave 734 here.
  EXPECT_EQ(road.visAfter, 834) << "four at 100 each, as the server counted";
  EXPECT_EQ(road.boughtCount, 40) << "four stacks of ten";
  EXPECT_EQ(road.claimedCount, 3) << "the locker's product";
  EXPECT_FALSE(road.lockerDotAfter);
  EXPECT_FALSE(road.hudDotAfter);
  // What the game server heard of the shop, in order, and what it answered.
  std::vector<std::string> heard;
  // rfind with position 0 can only match at the very start, so it serves as a "begins with" test.
  // ShopBuy and ShopUserInfo pass it, while a name such as RenewShopTimeSale, with Shop in its
  // middle, does not.
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) {
         return r.rfind("Shop", 0) == 0 || r.rfind("CashLocker", 0) == 0;
       }))
    heard.push_back(e.request + " " + e.fields);
  const std::vector<std::string> expected{
      "ShopUserInfo sNetSend_ShopUserInfo {}",
      "ShopBuy sNetSend_ShopBuy { ShopType: CASH, ShopIdx: 1, ProductIdx: 10, StepIdx: 1, Count: 4, PriceFixBuyType: NONE, "
      "SelectList: [], RelationCharIdx: 0 }",
      "CashLockerRecv sNetSend_CashLockerRecv { LockerUids: [7100001] }",
  };
  // The whole list is compared, so a request sent twice, out of order or beyond these three fails
  // as surely as a missing one. The purchase carries Count 4, the number of stacks, and not the 40
  // potions they come to.
  EXPECT_EQ(heard, expected) << run.peers;
  EXPECT_EQ(vorn::e2e::Refusals(run, "game"), std::vector<std::string>{});
}

// The shop's side windows: the buy-all list of the products marked for it,
// one fewer bought from its row's minus step, a card's contents (a plain
// product's goods from the card's magnifier and its detail's, a draw's odds)
// and the time sale the game server told with the shop user info, from its
// button beside the field menu.
TEST(e2e_field, TheCashShopsBuyAllContentsAndTimeSaleOpenFromTheirButtons) {
  using namespace VORN;
  using vorn::client::LabelText;
  using vorn::e2e::OpenWindow;
  using vorn::client::Live;
  // The calls on road below only lay down steps, in the order they are to happen. Their lambdas
  // run later, from Step inside Play, and write to this test's locals by reference, so those
  // locals have to be declared before the step that uses them and stay alive until Play returns.
  vorn::e2e::PopupSteps road;
  // The window is looked up afresh at each use instead of being kept in a pointer, because the
  // steps run while it opens and shuts. Null means it isn't open at that moment, and the callers
  // take that as "not yet".
  auto shop = [] { return OpenWindow<UIPanel_CashShopMain>(); };
  // Finds a product's card by the first table row behind its cell and gives back its buy button. A
  // cell can carry two kinds of card: a live draw card is taken first, otherwise the common one.
  // Null when no cell holds the product, which leaves the step to look again on a later pass.
  auto card = [&](int64_t product) -> engine::Component* {
    if (!shop() || !shop()->_itemScrollRect) return nullptr;
    for (const auto& slot : shop()->_itemScrollRect->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_CashItem*>(slot.Get());
          cell && cell->_data && cell->_data->tables[0].front()->PRODUCT_INDEX == product) {
        if (cell->_gachaItem && Live(cell->_gachaItem.Get())) return cell->_gachaItem->_btnBuys[0].Get();
        if (cell->_commonItem) return cell->_commonItem->_btnBuy.Get();
      }
    return nullptr;
  };
  // A card's own magnifier, beside its buy button.
  auto cardMagnifier = [&](int64_t product) -> engine::Component* {
    if (!shop() || !shop()->_itemScrollRect) return nullptr;
    for (const auto& slot : shop()->_itemScrollRect->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_CashItem*>(slot.Get());
          cell && cell->_data && cell->_data->tables[0].front()->PRODUCT_INDEX == product && cell->_commonItem)
        return cell->_commonItem->_btnMagnifiler.Get();
    return nullptr;
  };
  // One button serves two steps below. With the potions' detail open it leads to the list of
  // goods, with the draw's detail open to the odds, so the detail that stands open when it is
  // pressed decides which window the step should wait for.
  auto magnifier = [] () -> engine::Component* {
    auto* detail = OpenWindow<UIPopup_CashShop_DetailInfo>();
    return detail ? detail->_btnMagnifiler.Get() : nullptr;
  };
  size_t allBuyRows = 0, goods = 0, cardGoods = 0, odds = 0;
  // Starts at -1 because 0 would be a believable answer, a product bought out to its limit. A
  // value of -1 at the end can only mean that the card was never read.
  int64_t potionsLeft = -1;
  bool minusTapped = false;
  std::string allBuyTotal, allBuyLowered, saleTitle, potionsLimit;
  // Holds the road until the server's answer is in. The potions' remaining count and the time sale
  // checked further down both come from that answer. A data manager that doesn't exist yet counts
  // as not answered.
  road.Then("the shop user info answered", [](double) {
    auto* dm = DataManager::inst();
    return dm && dm->IsRecvShopUserInfoData();
  });
  road.FromMenu<UIPanel_CashShopMain>(runmain::eMenuButton::CashShopMain, "the cash shop");
  // The first lambda names the control to press, null while the shop isn't there; the second
  // judges the opened window. It refuses a list without rows, so the count and the total are taken
  // from a filled window. That total is what the next step compares against.
  road.Press<UIPopup_CashShop_AllBuy>(
      "the buy-all list", [&] { return shop() ? shop()->_btnAllBuy.Get() : nullptr; },
      [&](UIPopup_CashShop_AllBuy& w) {
        allBuyRows = w._ItemListLoopScroll ? w._ItemListLoopScroll->ItemSetupArgList().size() : 0;
        allBuyTotal = LabelText(w._TxtTotalPrice.Get());
        return allBuyRows > 0;
      });
  // One fewer of the row's product, from its minus step: the total follows the count.
  road.Then("the row's count one down", [&](double now) {
    auto* w = OpenWindow<UIPopup_CashShop_AllBuy>();
    if (!w || !w->_ItemListLoopScroll) return false;
    // Once the tap has been taken, later passes only wait for the total to differ from the one
    // noted on opening. A second tap while waiting would lower the count again: 49 x 40 is 1,960,
    // but 48 x 40 is 1,920.
    if (minusTapped) {
      allBuyLowered = LabelText(w->_TxtTotalPrice.Get());
      return allBuyLowered != allBuyTotal;
    }
    for (const auto& slot : w->_ItemListLoopScroll->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_CashShop_AllBuyItem*>(slot.Get()); row && !minusTapped)
        minusTapped = road.Tapped(row->_BtnMinus.Get(), now);
    return false;
  });
  // Bought from the list: the price asked again, and the list shuts on the server's word.
  road.Press<UIPopup_Common_Cost>("the buy-all's price", [&]() -> engine::Component* {
    auto* w = OpenWindow<UIPopup_CashShop_AllBuy>();
    return w ? w->_BtnBuy.Get() : nullptr;
  });
  // The end of this step is the list no longer being shown. Until then it presses the price
  // window's enter button whenever that window is open, and otherwise just waits.
  road.Then("the buy-all bought", [&](double now) {
    if (!vorn::e2e::ShownWindow<UIPopup_CashShop_AllBuy>()) return true;
    if (auto* cost = OpenWindow<UIPopup_Common_Cost>()) road.Tapped(cost->BtnEnter(), now);
    return false;
  });
  road.Shut<UIPopup_CashShop_AllBuy>("the buy-all list shut");
  // Opened again, the list keeps the count chosen before in the settings
  // store; the row's plus step, its check and the select-all move the total
  // and each other.
  std::string allBuyKept, allBuyRaised, allBuyUnchecked, allBuyReselected;
  // Each flag starts as the opposite of what the test expects of it at the end. A step that never
  // wrote its flag therefore fails the check instead of passing by luck.
  bool selectAllAfterRow = true, buyableUnchecked = true, selectAllAgain = false, rowAgain = false;
  road.Press<UIPopup_CashShop_AllBuy>(
      "the buy-all list again", [&] { return shop() ? shop()->_btnAllBuy.Get() : nullptr; },
      [&](UIPopup_CashShop_AllBuy& w) { return !(allBuyKept = LabelText(w._TxtTotalPrice.Get())).empty(); });
  // Taking the first row is enough here, since the list holds product 11 alone. With a second
  // product marked for buying all, the steps below would need to pick their row by product.
  auto firstRow = []() -> UISlot_CashShop_AllBuyItem* {
    auto* w = OpenWindow<UIPopup_CashShop_AllBuy>();
    if (!w || !w->_ItemListLoopScroll) return nullptr;
    for (const auto& slot : w->_ItemListLoopScroll->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_CashShop_AllBuyItem*>(slot.Get())) return row;
    return nullptr;
  };
  // Taps the control once, then waits for the total to move off what it was.
  auto untilTotalMoves = [&](std::string& seen, std::function<engine::Component*()> control) {
    // The lambda is mutable and carries its own tapped and before, so each step made from it
    // starts fresh. The control is copied, because the step outlives this call, while seen refers
    // to the caller's string.
    return [&road, &seen, control, tapped = false, before = std::string()](double now) mutable {
      auto* w = OpenWindow<UIPopup_CashShop_AllBuy>();
      if (!w) return false;
      const std::string total = LabelText(w->_TxtTotalPrice.Get());
      if (!tapped) {
        // The total is noted in the same pass as the tap, and noted anew if the tap wasn't made.
        // For the plus step, before is "1,960"; after the tap passes are spent waiting until the
        // label reads "2,000". Two of the controls are toggles, which a second tap would turn
        // back, so there is just one.
        before = total;
        tapped = road.Tapped(control(), now);
        return false;
      }
      if (total == before) return false;
      seen = total;
      return true;
    };
  };
  road.Then("the row's count one up", untilTotalMoves(allBuyRaised, [&]() -> engine::Component* {
              auto* row = firstRow();
              return row ? row->_BtnPlus.Get() : nullptr;
            }));
  road.Then("the row unchecked", untilTotalMoves(allBuyUnchecked, [&]() -> engine::Component* {
              auto* row = firstRow();
              return row ? row->_TglCheck.Get() : nullptr;
            }));
  // Reads both states once without waiting, which works because the step before ended only when
  // the total had moved, so the window had already taken in the unchecked row.
  road.Then("the select-all off with the row", [&](double) {
    auto* w = OpenWindow<UIPopup_CashShop_AllBuy>();
    if (!w) return false;
    selectAllAfterRow = w->_tglAllSelect && w->_tglAllSelect->isOn();
    buyableUnchecked = w->_BtnBuy && w->_BtnBuy->interactable();
    return true;
  });
  // The select-all went off together with the row, so a single tap turns it on again. The total
  // goes from "0" back to "2,000", which shows that the row kept its count of 50 while it was
  // unchecked.
  road.Then("every row checked again", untilTotalMoves(allBuyReselected, [&]() -> engine::Component* {
              auto* w = OpenWindow<UIPopup_CashShop_AllBuy>();
              return w ? w->_tglAllSelect.Get() : nullptr;
            }));
  road.Then("the row checked with the select-all", [&](double) {
    auto* w = OpenWindow<UIPopup_CashShop_AllBuy>();
    auto* row = firstRow();
    if (!w || !row) return false;
    selectAllAgain = w->_tglAllSelect && w->_tglAllSelect->isOn();
    rowAgain = row->_TglCheck && row->_TglCheck->isOn();
    return true;
  });
  road.Shut<UIPopup_CashShop_AllBuy>("the buy-all list shut again");
  // Looks at product 10, whose count the buy-all purchase of product 11 doesn't touch. Its limit
  // is 5 and the server told of 2 already bought, so 3 should be left.
  road.Then("the potions' card", [&](double) {
    if (!shop() || !shop()->_itemScrollRect) return false;
    for (const auto& slot : shop()->_itemScrollRect->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_CashItem*>(slot.Get());
          cell && cell->_data && cell->_data->tables[0].front()->PRODUCT_INDEX == 10 && cell->_commonItem) {
        potionsLeft = cell->_commonItem->buyLimitCount();
        potionsLimit = LabelText(cell->_commonItem->_txtLimit.Get());
        return true;
      }
    return false;
  });
  // The goods are opened twice, here straight from the card and below from the detail. Both counts
  // are kept so that the two ways can be compared at the end.
  road.Press<UIPopup_CashShop_Magnified>("the potions' card's magnifier", [&] { return cardMagnifier(10); },
                                         [&](UIPopup_CashShop_Magnified& w) {
                                           cardGoods = w._scroll ? w._scroll->ItemSetupArgList().size() : 0;
                                           return cardGoods > 0;
                                         });
  road.Shut<UIPopup_CashShop_Magnified>("the card's goods shut");
  // The card's buy button opens the detail and buys nothing by itself, which is why this test's
  // one purchase is the buy-all's.
  road.Press<UIPopup_CashShop_DetailInfo>("the potions' detail", [&] { return card(10); });
  road.Press<UIPopup_CashShop_Magnified>("the potions' goods", magnifier, [&](UIPopup_CashShop_Magnified& w) {
    goods = w._scroll ? w._scroll->ItemSetupArgList().size() : 0;
    return goods > 0;
  });
  road.Shut<UIPopup_CashShop_Magnified>("the goods shut");
  road.Shut<UIPopup_CashShop_DetailInfo>("the potions' detail shut");
  road.Press<UIPopup_CashShop_DetailInfo>("the draw's detail", [&] { return card(20); });
  road.Press<UIPopup_CashShop_Probability>("the draw's odds", magnifier, [&](UIPopup_CashShop_Probability& w) {
    odds = w._scroll ? w._scroll->ItemSetupArgList().size() : 0;
    return odds > 0;
  });
  road.Shut<UIPopup_CashShop_Probability>("the odds shut");
  road.Shut<UIPopup_CashShop_DetailInfo>("the draw's detail shut");
  road.Shut<UIPanel_CashShopMain>("the shop shut");
  // The button sits on the field's own screen, so the lambda gives null until that screen is on
  // show again after the shop has been shut. The title is read in the condition itself: an empty
  // label means the popup isn't filled yet.
  road.Press<UIPopup_CashShop_TimeSale>(
      "the time sale",
      []() -> engine::Component* {
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        return hud && hud->IsShow() ? hud->MenuButton(runmain::eMenuButton::TimeSaleMain) : nullptr;
      },
      [&](UIPopup_CashShop_TimeSale& w) { return w._main && !(saleTitle = LabelText(w._main->_title1.Get())).empty(); });
  vorn::e2e::ScreenRoad sale{.scenario = "shop-sale", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = sale.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(sale.Done(run, road, road.Last())) << sale.Story(run, road);
  EXPECT_EQ(allBuyRows, 1u) << "product 11 alone is marked for buying all";
  EXPECT_EQ(allBuyTotal, "2,000") << "no buy limit: the shop's cap of fifty at 40";
  EXPECT_EQ(allBuyLowered, "1,960") << "one fewer from the row's minus step";
  EXPECT_EQ(allBuyKept, "1,960") << "the count chosen before, kept for the family";
  EXPECT_EQ(allBuyRaised, "2,000") << "one more from the row's plus step";
  EXPECT_EQ(allBuyUnchecked, "0");
  EXPECT_FALSE(selectAllAfterRow) << "the one row unchecked is not every row";
  EXPECT_FALSE(buyableUnchecked) << "nothing left to buy";
  EXPECT_EQ(allBuyReselected, "2,000");
  EXPECT_TRUE(selectAllAgain);
  EXPECT_TRUE(rowAgain) << "the select-all checks the row it shows";
  EXPECT_EQ(potionsLeft, 3) << "two of five bought, as the shop user info told";
  EXPECT_FALSE(potionsLimit.empty());
  EXPECT_GT(goods, 0u);
  EXPECT_EQ(cardGoods, goods) << "the card's magnifier shows the goods its detail's does";
  EXPECT_GT(odds, 0u);
  // The expected title goes through the same string table as the client's, so the check is about
  // which sale was shown and not about the wording of the text.
  EXPECT_EQ(saleTitle, TableManager::GetLocalizeString("SHOP_NAME_50")) << "the sale the server told";
  std::vector<std::string> heard;
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ShopBuyVisAll"; }))
    heard.push_back(e.fields);
  // BuyCnt is 49, the count after the one minus step. The later raise to 50 was made in the
  // reopened list and never confirmed, so it must not appear as a second request.
  EXPECT_EQ(heard, std::vector<std::string>{"sNetSend_ShopBuyVisAll { List: [sNetShopBuyVisAllInfo { ProductIdx: 11, BuyCnt: 49, Step: 1 }] }"})
      << run.peers;
  EXPECT_EQ(vorn::e2e::Refusals(run, "game"), std::vector<std::string>{});
}

// The family's time sales at their most (one, by the patch's system value):
// as the one running ends, the client asks the game server for the renewed
// list, and the sale it gives opens its popup by itself.
TEST(e2e_field, ATimeSaleThatEndsIsRenewedAndTheNewSaleOpensItsPopup) {
  using namespace VORN;
  using vorn::client::LabelText;
  using vorn::e2e::OpenWindow;
  // A fixed moment in seconds since the epoch. The sales' ends are counted from it and the road's
  // wall clock is set to it, so the test runs the same on whatever day it is started.
  constexpr int64_t kStart = 1798700000;
  const nlohmann::json renewed = {{"TimeSaleListt", {{{"ProductIdx", 50}, {"EndDatetime", kStart + 86400}}}}};
  // The sale that is running ends 30 seconds after the start; the scripted answer to
  // RenewShopTimeSale gives one that lasts 86,400 seconds, a full day, so it can't run out during
  // the test. Both are product 50, so the title can't tell them apart and the time of showing has
  // to.
  const nlohmann::json doc = {
      {"base", "shop"},
      {"patch", "shop-sale-renew"},
      {"servers", {{"game", {{"RenewShopTimeSale", {{{"reply", renewed}}}}}}}},
      {"shop", {{"game", {{"currencies", {{"103", 1234}}}, {"timeSales", {{{"product", 50}, {"ends", kStart + 30}}}}}}}}};
  vorn::e2e::PopupSteps road;
  std::string title;
  double shownAt = -1;
  road.Then("the shop user info answered", [](double) {
    auto* dm = DataManager::inst();
    return dm && dm->IsRecvShopUserInfoData();
  });
  // Nothing is pressed here, for the popup must come on its own. The time is noted in each pass
  // that finds the popup, and the one left standing belongs to the pass in which the title could
  // be read.
  road.Then("the renewed sale's popup, by itself", [&](double now) {
    auto* popup = OpenWindow<UIPopup_CashShop_TimeSale>();
    if (!popup || !popup->_main) return false;
    title = LabelText(popup->_main->_title1.Get());
    shownAt = now;
    return !title.empty();
  });
  vorn::e2e::ScreenRoad field{.scenario = "shop-sale-renew", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  // The popup isn't due until 30 seconds into the road, so the limit has to lie above that with
  // some room for the request and its answer. A limit of 30 or less would end the wait too early.
  field.phaseLimit = 40;
  // Without this the sale's end, kStart + 30, would be measured against the day's real clock
  // instead of the moment the scenario is built around.
  field.script.wallStart = std::chrono::system_clock::time_point{std::chrono::seconds{kStart}};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_EQ(title, TableManager::GetLocalizeString("SHOP_NAME_50"));
  EXPECT_GE(shownAt, 30) << "not before the running sale ended";
  // Exactly one request: the client asks when the sale ends and does not go on asking while the
  // answer is under way.
  const auto renewals = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "RenewShopTimeSale"; });
  EXPECT_EQ(renewals.size(), 1u) << run.peers;
}

// A step-up product of three steps the game server holds at its second: its
// card shows step 2 of 3 with that step's name; its detail's step list shows
// step 3 and step 2 again; bought there, it moves on to step 3, whose name
// and step the card then shows.
TEST(e2e_field, AStepUpCardTheServerHoldsAtItsSecondStepMovesOnToTheThirdOnceBought) {
  using namespace VORN;
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  // The server starts with step 2 current and none of it bought, so the card has a step before it
  // and one after it. The servers entry is spelled as an object because bare braces would make a
  // JSON null.
  const nlohmann::json doc = {
      {"base", "shop"},
      {"patch", "shop-step-up"},
      {"servers", nlohmann::json::object()},
      {"shop", {{"game", {{"currencies", {{"103", 1234}}}, {"stepUps", {{{"product", 8}, {"step", 2}, {"bought", 0}}}}}}}}};
  vorn::e2e::PopupSteps road;
  auto shop = [] { return OpenWindow<UIPanel_CashShopMain>(); };
  // Gives back the card itself and not its button, since the steps need its name, its step label
  // and its buy button. The card has to be live as well as present, as a cell may hold one that
  // isn't on show.
  auto card = [&]() -> UISlot_CashBigItem* {
    if (!shop() || !shop()->_itemScrollRect) return nullptr;
    for (const auto& slot : shop()->_itemScrollRect->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_CashItem*>(slot.Get());
          cell && cell->_data && cell->_data->tables[0].front()->PRODUCT_INDEX == 8 && cell->_commonItem &&
          Live(cell->_commonItem.Get()))
        return cell->_commonItem.Get();
    return nullptr;
  };
  // Joins name and step into one string so that both are read in the same pass, and a card with
  // the new name but the old step would fail the comparison. Empty when there is no card.
  const auto look = [&] {
    auto* c = card();
    return c ? LabelText(c->_txtItemName.Get()) + " | " + LabelText(c->_txtStep.Get()) : std::string();
  };
  std::string before, after;
  road.Then("the shop user info answered", [](double) {
    auto* dm = DataManager::inst();
    return dm && dm->IsRecvShopUserInfoData();
  });
  road.FromMenu<UIPanel_CashShopMain>(runmain::eMenuButton::CashShopMain, "the cash shop");
  double draggedAt = -1;
  // An open detail ends the step, so it is asked first. Until then each pass reads the card again,
  // which leaves in before the text as it stood when the button was last tapped.
  road.Then("the step-up card, its buy", [&](double now) {
    if (OpenWindow<UIPopup_CashShop_DetailInfo>()) return true;
    auto* c = card();
    if (!c) return false;
    before = look();
    // The card stands after the others, past the screen's edge: the list is
    // dragged to it first, as a finger does.
    const float x = engine::UITestDriver::ScreenCenter(c->_btnBuy->gameObject()).x;
    // A button within 40 of the right edge counts as out of reach. On a screen 1280 wide, that is
    // an x above 1240. The tap below is made only in a pass that finds the button short of that
    // mark.
    if (x > static_cast<float>(engine::Screen::width()) - 40.0f) {
      // At most one drag each half second, which gives the list time to move before the card's
      // place is judged again. With draggedAt at -1 the first pass drags at once.
      if (now > draggedAt + 0.5) {
        // From the first card on show, where a finger finds something to hold.
        for (const auto& slot : shop()->_itemScrollRect->ViewItemList())
          if (auto* cell = dynamic_cast<UISlot_CashItem*>(slot.Get()); cell && cell->_commonItem && Live(cell->_commonItem.Get())) {
            engine::UITestDriver::Drag(cell->_commonItem->_btnBuy->gameObject(), {-400.0f, 0.0f}, 6);
            break;
          }
        draggedAt = now;
      }
      return false;
    }
    road.Tapped(c->_btnBuy.Get(), now);
    return false;
  });
  // The detail's step list shows another step's record and comes back to the
  // current one, which is the one bought.
  std::string otherStepTitle, backStepTitle;
  // The step number is copied, because it is a parameter and gone by the time the step runs; the
  // title refers to the caller's string. The selection is checked before the rows, so tapping
  // stops as soon as the wanted step is selected and the title is read after that.
  auto showStep = [&](int64_t subKey, std::string& title) {
    return [&road, &title, subKey](double now) {
      auto* d = OpenWindow<UIPopup_CashShop_DetailInfo>();
      if (!d || !d->_stepInfo || !d->_stepInfo->_scroll) return false;
      if (d->_stepInfo->selectedSubKey() == subKey) {
        title = LabelText(d->_txtTitle.Get());
        return !title.empty();
      }
      for (const auto& row : d->_stepInfo->_scroll->ViewItemList())
        if (auto* step = dynamic_cast<UISlot_CashShopStepUPInfoItem*>(row.Get());
            step && step->_table && step->_table->PRODUCT_SUB_KEY == subKey)
          road.Tapped(step->_button.Get(), now);
      return false;
    };
  };
  road.Then("the detail's third step", showStep(3, otherStepTitle));
  // Comes after the third step on purpose. The detail opens on step 2, so asking for it first
  // would be met without a tap and would show nothing about coming back.
  road.Then("the detail's second step again", showStep(2, backStepTitle));
  road.Then("the detail's buy", [&](double now) {
    if (OpenWindow<UIPopup_Common_Cost>()) return true;
    if (auto* d = OpenWindow<UIPopup_CashShop_DetailInfo>()) road.Tapped(d->_btnBuy.Get(), now);
    return false;
  });
  // A missing price window is taken to mean confirmed. That holds only because the step before
  // ends with the window open; without it this step would finish before anything had been asked.
  road.Then("the purchase confirmed", [&](double now) {
    auto* cost = OpenWindow<UIPopup_Common_Cost>();
    if (!cost) return true;
    road.Tapped(cost->BtnEnter(), now);
    return false;
  });
  // The detail is closed first and the card read only once it is gone. The step then waits for the
  // word Three in the card's text, as the server's answer has to arrive before the card can
  // change.
  road.Then("the card at its second step", [&](double now) {
    if (auto* d = OpenWindow<UIPopup_CashShop_DetailInfo>()) {
      road.Tapped(d->_btnClose.Get(), now);
      return false;
    }
    after = look();
    return after.find("Three") != std::string::npos;
  });
  vorn::e2e::ScreenRoad field{.scenario = "shop-step-up", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road) << "\ncard: " << look();
  EXPECT_EQ(before, "Starter Step Two | " + TableManager::GetLocalizeString("UI_CASH_SHOP_STEP_UP_PRODUCT", {2, 3}))
      << "the server's step";
  EXPECT_EQ(after, "Starter Step Three | " + TableManager::GetLocalizeString("UI_CASH_SHOP_STEP_UP_PRODUCT", {3, 3}));
  EXPECT_EQ(otherStepTitle, "Starter Step Three") << "the step list shows the step tapped";
  EXPECT_EQ(backStepTitle, "Starter Step Two");
  std::vector<std::string> bought;
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ShopBuy"; }))
    bought.push_back(e.fields);
  ASSERT_EQ(bought.size(), 1u) << run.peers;
  // Step 3 had been looked at in the detail, yet the request must name step 2. This is the proof
  // that looking at another step doesn't change what is bought.
  EXPECT_NE(bought[0].find("ProductIdx: 8, StepIdx: 2, Count: 1"), std::string::npos) << bought[0];
}

// A main tab with a second sub-tab: its toggle, labelled from the category
// table, lists that sub-tab's own products (a crate on sale, with its badge
// and its old price), and the first toggle brings the first sub-tab's back.
TEST(e2e_field, TheCashShopsSubTabsListTheirOwnProductsAndASaleShowsItsDiscount) {
  using namespace VORN;
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  const nlohmann::json doc = {{"base", "shop"},
                              {"patch", "shop-sub-tab"},
                              {"servers", nlohmann::json::object()},
                              {"shop", {{"game", {{"currencies", {{"103", 1234}}}}}}}};
  vorn::e2e::PopupSteps road;
  auto shop = [] { return OpenWindow<UIPanel_CashShopMain>(); };
  // Collects the products of the live cells. The empty check comes before front(), which has no
  // meaning on an empty list. Being a set, the result compares by content alone, whatever the
  // order of the cells.
  auto listed = [&] {
    std::set<int64_t> products;
    if (!shop() || !shop()->_itemScrollRect) return products;
    for (const auto& slot : shop()->_itemScrollRect->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_CashItem*>(slot.Get());
          cell && Live(cell) && cell->_data && !cell->_data->tables[0].empty())
        products.insert(cell->_data->tables[0].front()->PRODUCT_INDEX);
    return products;
  };
  std::set<int64_t> first, second, firstAgain;
  std::string label;
  road.Then("the shop user info answered", [](double) {
    auto* dm = DataManager::inst();
    return dm && dm->IsRecvShopUserInfoData();
  });
  road.FromMenu<UIPanel_CashShopMain>(runmain::eMenuButton::CashShopMain, "the cash shop");
  // Taps the sub-tab's toggle until the list holds something else.
  auto toSubTab = [&](size_t toggle, std::set<int64_t>& before, std::set<int64_t>& after) {
    return [&road, &before, &after, shop, listed, toggle](double now) {
      if (!shop()) return false;
      if (before.empty()) before = listed();
      if (before.empty()) return false;
      after = listed();
      // An empty list is not accepted as a change, so a moment without cells between the two tabs
      // doesn't end the step.
      if (!after.empty() && after != before) return true;
      road.Tapped(shop()->_tglSubTab[toggle].Get(), now);
      return false;
    };
  };
  // Also makes sure the second toggle is on show before the next step taps it. Toggles count from
  // 0, so the second one is index 1.
  road.Then("the second sub-tab's label", [&](double) {
    if (!shop() || !Live(shop()->_tglSubTab[1].Get())) return false;
    label = LabelText(shop()->_txtSubTab[1].Get());
    return !label.empty();
  });
  road.Then("the second sub-tab", toSubTab(1, first, second));
  // The crate is on sale: its card's badge, its price beside the old one and
  // its weekly limit.
  std::string badge, price, oldPrice, limit;
  road.Then("the crate's sale", [&](double) {
    if (!shop() || !shop()->_itemScrollRect) return false;
    for (const auto& slot : shop()->_itemScrollRect->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_CashItem*>(slot.Get());
          cell && Live(cell) && cell->_data && cell->_data->tables[0].front()->PRODUCT_INDEX == 12 && cell->_commonItem) {
        UISlot_CashBigItem* card = cell->_commonItem.Get();
        // Waits until the badge is showing, since the texts read below it belong to a card that is
        // drawn as on sale.
        if (!Live(card->_goSale.Get()) || !card->_currency) return false;
        badge = LabelText(card->_txtSale.Get());
        limit = Live(card->_txtLimit.Get()) ? LabelText(card->_txtLimit.Get()) : "";
        price = card->_currency->GetText();
        // Read only when the old price's label is live. If it were hidden, oldPrice would stay
        // empty and the check for "150" would fail, whatever text the label held.
        if (Live(card->_currency->_txtSale.Get())) oldPrice = LabelText(card->_currency->_txtSale.Get());
        return !badge.empty();
      }
    return false;
  });
  road.Then("the first sub-tab again", toSubTab(0, second, firstAgain));
  vorn::e2e::ScreenRoad field{.scenario = "shop-sub-tab", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_EQ(label, "Crates");
  // Asks only that the two potions are among the products, so other goods on this tab don't
  // matter. The second sub-tab is compared as a whole set and must hold the crate and nothing
  // else.
  EXPECT_TRUE(first.count(10) && first.count(11)) << "the first sub-tab's potions";
  EXPECT_FALSE(first.count(12));
  EXPECT_EQ(second, (std::set<int64_t>{12})) << "the crate alone is on the second sub-tab";
  EXPECT_EQ(firstAgain, first);
  EXPECT_EQ(badge, "50% OFF") << "75 of 150";
  EXPECT_EQ(price, "75");
  EXPECT_EQ(oldPrice, "150");
  // Three a week, none bought yet, renewed each Monday.
  EXPECT_EQ(limit, "3/3 a week, anew each Monday");
}

// A purchase the game server reports on its own (one finished elsewhere, at
// the family's arrival): its message names the product and the count, or,
// refused, the refusal's.
TEST(e2e_field, APurchaseTheGameServerReportsOnItsOwnShowsItsMessage) {
  const struct {
    const char* result;
    const char* shown;  // the message, or the key of the refusal's message
    bool refusal;
  } cases[] = {
      {"SUCCESS", "Bought Potion Bundle x2", false},
      {"INVALID_SHOP_IDX", "ERRMSG_INVALID_SHOP_IDX", true},
  };
  // Each case plays a road of its own with fresh strings, so the message of one can't be taken for
  // the other's. The trace names the case, as both fail at the same place. An ASSERT that fails
  // leaves the whole test, so the second case is then not played.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // Both cases send the same product, step and count and differ in Result alone, so the change
    // of message can only come from that.
    const nlohmann::json push = {{"push", "NtfyShopBuy"},
                                 {"message", {{"Result", c.result}, {"ProductIdx", 10}, {"StepIdx", 1}, {"Count", 2}}}};
    const nlohmann::json doc = {{"base", "shop"},
                                {"servers", {{"game", {{"NtfyMapLoadComPlete", {{{"pushes", {push}}}}}}}}}};
    vorn::e2e::PopupSteps road;
    std::string shown, expected;
    road.Then("the purchase's message", [&](double) {
      if (!vorn::client::FieldSettled()) return false;
      expected = c.refusal ? VORN::TableManager::GetLocalizeString(c.shown) : c.shown;
      // The first text seen once the field has settled is the one compared. Any other message
      // shown ahead of the purchase's would end the step and fail the check.
      shown = vorn::e2e::StripText();
      return !shown.empty();
    });
    vorn::e2e::ScreenRoad field{.scenario = "shop-pushed", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
    const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
    ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
    EXPECT_EQ(shown, expected);
  }
}

// The shopkeeper's shop by its talk: the field screen's pawn list talks to
// it, the talk's shop option opens its shop with the potions listed under
// the one tab its category row names (the consumables', its picture from the
// asset table), the potions' row shows their item's tooltip and opens the
// purchase with their name, whose confirm buys them at the game server; the
// bag's organise button, with no odds and ends in the bag, says so; and the
// shop's close button leaves it to the field with the floating layer shown
// again.
TEST(e2e_field, TheShopkeepersTalkOpensItsShopAndAProductsRowItsPurchase) {
  using namespace VORN;
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  std::string shopTitle, tradeTitle;
  size_t rows = 0;
  // Ends when the shop is open and otherwise keeps the talk going, pass after pass, until its shop
  // option has been taken.
  road.Then("the shop by the shopkeeper's talk", [&](double now) {
    if (auto* shop = OpenWindow<UIPanel_NpcShop>()) {
      shopTitle = LabelText(shop->_title.Get());
      return true;
    }
    vorn::e2e::TalkForFunction(road, 30001, eNpcFunctionType::CONSUME_SHOP, now);
    return false;
  });
  std::vector<bool> tabsShown;
  std::string tabPicture;
  road.Then("the consumables' tab with its picture", [&](double) {
    auto* shop = OpenWindow<UIPanel_NpcShop>();
    if (!shop || !shop->_shopList) return false;
    const auto& list = *shop->_shopList;
    Arvelin::UIImage* image = list._tglImages[0].Get();
    // A missing sprite means the picture hasn't come yet and the step looks again. Only with the
    // picture there are the tabs noted, so both describe the same moment.
    if (!image || !image->sprite()) return false;
    tabPicture = image->sprite()->name();
    tabsShown.clear();
    // One entry for each tab, in order, with a missing tab noted as not shown. A tab counts as
    // shown only when it and the objects above it are active.
    for (const auto& tab : list._tglFilters) tabsShown.push_back(tab && tab->gameObject()->activeInHierarchy());
    return true;
  });
  const auto potionsRow = [&]() -> UISlot_NpcShopListItem* {
    auto* shop = OpenWindow<UIPanel_NpcShop>();
    if (!shop || !shop->_shopList || !shop->_shopList->_scroll) return nullptr;
    // Noted in passing whenever the row is looked for. It counts the shop's own rows and not the
    // cells in the scroll, and the check at the end sees the count from the last look.
    rows = shop->_shopList->rows().size();
    for (const auto& slot : shop->_shopList->_scroll->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_NpcShopListItem*>(slot.Get());
          row && Live(row) && row->currentTable() && row->currentTable()->PRODUCT_INDEX == 70)
        return row;
    return nullptr;
  };
  // The row's tooltip button shows the item the product sells.
  int64_t tooltipItem = 0;
  road.Press<UIPopup_ItemTooltip_New>(
      "the potions' tooltip",
      [&]() -> engine::Component* {
        auto* row = potionsRow();
        return row ? row->_btnTooltip.Get() : nullptr;
      },
      [&](UIPopup_ItemTooltip_New& w) {
        if (!w.Info() || !w.Info()->ItemData()) return false;
        tooltipItem = w.Info()->ItemData()->Index();
        return true;
      });
  road.Shut<UIPopup_ItemTooltip_New>("the tooltip shut");
  road.Press<UIPopup_NpcShop_Trade>(
      "the potions' purchase",
      [&]() -> engine::Component* {
        auto* row = potionsRow();
        return row ? row->_btnSelect.Get() : nullptr;
      },
      [&](UIPopup_NpcShop_Trade& w) { return !(tradeTitle = LabelText(w._title.Get())).empty(); });
  // The purchase window being gone is the sign of success, which relies on the step before having
  // ended with it open.
  road.Then("the purchase confirmed", [&](double now) {
    auto* trade = OpenWindow<UIPopup_NpcShop_Trade>();
    if (!trade) return true;
    road.Tapped(trade->_btnConfirm.Get(), now);
    return false;
  });
  std::string bought, organised;
  road.Then("the purchase's message", [&](double) {
    bought = vorn::e2e::StripText();
    return bought == TableManager::GetLocalizeString("MSG_SHOP_BUY_SUCCESS");
  });
  // The strip is read before the button is tapped, so the tapping stops once the message is there.
  // The purchase's own message may still be showing at first; it doesn't match and so doesn't end
  // the step.
  road.Then("the organise button's message", [&](double now) {
    organised = vorn::e2e::StripText();
    if (organised == TableManager::GetLocalizeString("ERRMSG_SHOP_NPCSHOP_SELL_ARRANGE_NO_ETC")) return true;
    auto* shop = OpenWindow<UIPanel_NpcShop>();
    if (shop && shop->_entryInventory) road.Tapped(shop->_entryInventory->_btnArrange.Get(), now);
    return false;
  });
  bool floatingHidden = false;
  // Notes the state and goes on in any case. A layer still showing is then reported by the check
  // at the end instead of holding up the road. It has to stand before the shop is closed, since
  // closing brings the layer back.
  road.Then("the floating layer hidden under the shop", [&](double) {
    auto* floating = UISystem_Floating::Instance();
    floatingHidden = floating && floating->Canvas() && !floating->Canvas()->enabled();
    return true;
  });
  road.Close<UIPanel_NpcShop>("the shop shut by its close button",
                              [](UIPanel_NpcShop& w) -> engine::Component* { return w._btnClose.Get(); });
  bool floatingBack = false;
  road.Then("the floating layer shown again", [&](double) {
    auto* floating = UISystem_Floating::Instance();
    floatingBack = floating && floating->Canvas() && floating->Canvas()->enabled();
    return floatingBack;
  });
  // A bag with room and nothing in it, kept by the game server.
  const nlohmann::json doc = {
      {"base", "npc-shop"},
      {"servers", nlohmann::json::object()},
      {"items",
       {{"game",
         {{"capacity", 300}, {"heroes", {{"7000001", 1001}, {"7000002", 1002}, {"7000003", 1003}}},
          {"bag", nlohmann::json::array()}}}}}};
  vorn::e2e::ScreenRoad npc{.scenario = "npc-shop", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = npc.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(npc.Done(run, road, road.Last())) << npc.Story(run, road);
  EXPECT_EQ(tabPicture, "SPR_Icon_HUD_Potion") << "the consumables' tab, by its asset key";
  EXPECT_EQ(tabsShown, (std::vector<bool>{true, false, false})) << "the category row names one tab";
  EXPECT_TRUE(floatingHidden);
  EXPECT_TRUE(floatingBack);
  const auto buys = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ShopBuy"; });
  ASSERT_EQ(buys.size(), 1u) << run.peers;
  EXPECT_NE(buys[0].fields.find("ProductIdx: 70"), std::string::npos) << buys[0].fields;
  EXPECT_EQ(vorn::e2e::Refusals(run, "game"), std::vector<std::string>{});
  EXPECT_EQ(rows, 1u) << "shop 70 sells the potions alone";
  EXPECT_EQ(tooltipItem, 2101) << "the potion the product sells";
  EXPECT_EQ(shopTitle, TableManager::GetLocalizeString("UI_SHOP_NPCSHOP_NECESSITIES")) << "the consumables' shop";
  EXPECT_FALSE(tradeTitle.empty());
}

}  // namespace

// The bow sold to the shopkeeper from the shop's own bag: its cell picked,
// the sale asked and confirmed; the game server pays its price and takes it,
// and the shop's bag no longer lists it while the balance shows the pay.
TEST(e2e_field, TheShopkeeperBuysTheBowPickedInTheShopsBagForItsPrice) {
  using namespace VORN;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  // The bow is followed by its own uid, not by its kind, so another bow in the bag could not stand
  // in for it.
  constexpr uint64_t kBow = 8000004;
  const nlohmann::json doc = {{"base", "npc-shop"},
                              {"patch", "npc-sell"},
                              {"servers", nlohmann::json::object()},
                              {"items", {{"game", vorn::test::Scenario::Named("items").Items("game")}}}};
  // Used in both directions: a cell means the bow is listed, null that it isn't. Null is also the
  // answer while the shop or its list isn't there, so the last step doesn't rest on it alone.
  const auto bowCell = []() -> UISlot_ItemIcon* {
    auto* shop = OpenWindow<UIPanel_NpcShop>();
    auto* mine = shop ? shop->_entryInventory.Get() : nullptr;
    auto* list = mine && mine->_groupList ? mine->_groupList->loopVerticalScroll() : nullptr;
    if (!list) return nullptr;
    for (const auto& slot : list->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
          cell && Live(cell) && cell->ItemData() && cell->ItemData()->Uid() == kBow)
        return cell;
    return nullptr;
  };
  const auto feso = [] {
    DataManager* dm = DataManager::inst();
    return dm ? dm->GetCurrencyCount(eNetCurrencyType::FESO) : -1;
  };
  vorn::e2e::PopupSteps road;
  int64_t before = -1, after = -1;
  // The balance is noted in the pass that first finds the bow, before anything is picked. With the
  // shop open but the bow not yet listed, the step only waits and doesn't talk again.
  road.Then("the shop by the shopkeeper's talk, the bow in its bag", [&](double now) {
    if (bowCell()) {
      before = feso();
      return true;
    }
    if (!OpenWindow<UIPanel_NpcShop>()) vorn::e2e::TalkForFunction(road, 30001, eNpcFunctionType::CONSUME_SHOP, now);
    return false;
  });
  road.Press<UIPopup_NpcShop_Trade>(
      "the bow picked and its sale",
      [&]() -> engine::Component* {
        auto* shop = OpenWindow<UIPanel_NpcShop>();
        auto* mine = shop ? shop->_entryInventory.Get() : nullptr;
        UISlot_ItemIcon* cell = bowCell();
        if (!mine || !cell) return nullptr;
        const auto& picked = mine->selectedItems();
        // One step makes two presses. As long as the bow isn't among the picked items the control
        // is its cell, and after that the sell button. Asking the selection each time keeps the
        // cell from being pressed again once it is picked.
        if (std::find(picked.begin(), picked.end(), cell->ItemData()) == picked.end()) return cell->BtnSelect();
        return mine->_btnSell.Get();
      },
      [](UIPopup_NpcShop_Trade&) { return true; });
  road.Then("the sale confirmed", [&](double now) {
    auto* trade = OpenWindow<UIPopup_NpcShop_Trade>();
    if (!trade) return true;
    road.Tapped(trade->_btnConfirm.Get(), now);
    return false;
  });
  // Both signs are asked in the same pass: the bow no longer listed and the balance moved from
  // 500. The value left in after is thus the one that goes with a bag without the bow.
  road.Then("the bow gone from the shop's bag", [&](double) {
    after = feso();
    return !bowCell() && after != before;
  });
  vorn::e2e::ScreenRoad npc{.scenario = "npc-shop-sell", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = npc.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(npc.Done(run, road, road.Last())) << npc.Story(run, road);
  EXPECT_EQ(before, 500);
  EXPECT_EQ(after, 600) << "the bow's price, 100";
  const auto sold = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ShopSell"; });
  // The size is asserted first because the next check reads the first entry, which an empty list
  // doesn't have.
  ASSERT_EQ(sold.size(), 1u) << run.peers;
  EXPECT_NE(sold[0].fields.find("SellCount: 1"), std::string::npos) << sold[0].fields;
  EXPECT_EQ(vorn::e2e::Refusals(run, "game"), std::vector<std::string>{});
}
