// The cash shop in the booted client on the field, against the game peer's
// shop model: the field's start asks for the shop user info, the player opens
// the shop from the field menu with a purchase waiting in the locker (its red
// dot lit), buys four stacks of potions through the count slider, then claims
// the locker. The game server keeps the balance, the buy limit and the
// locker, so each step shows what the server made of the last.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/shop/CashShopCards.h"
#include "ui/screens/shop/UIEntry_CashShopStorageInfo.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace VORN;
using Menu = runmain::eMenuButton;

bool Live(const engine::Component* widget) { return widget && widget->gameObject()->activeInHierarchy(); }

template <class W>
W* Shown() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

engine::Component* BuyButtonOf(UIPanel_CashShopMain* shop, int64_t product) {
  if (!shop || !shop->_itemScrollRect) return nullptr;
  for (const auto& slot : shop->_itemScrollRect->ViewItemList()) {
    auto* cell = dynamic_cast<UISlot_CashItem*>(slot.Get());
    if (cell && cell->_data && cell->_data->tables[0].front()->PRODUCT_INDEX == product && cell->_commonItem)
      return cell->_commonItem->_btnBuy.Get();
  }
  return nullptr;
}

TEST(e2e_field, TheCashShopBuysThroughTheSliderAndClaimsTheLockerAgainstTheGameServer) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-shop-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field";
  int64_t sliderMax = -1, visBefore = -1, visAfter = -1, potions = -1, materials = -1;
  bool hudDotBefore = false, lockerDotAtOpen = false, lockerDotAfter = true, hudDotAfter = true;
  vorn::e2e::Script script;
  // Buttons take a press only some time after the last one: a second apart.
  auto tap = [&](engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Live(widget)) return false;
    engine::UITestDriver::Press(widget->gameObject());
    pressedAt = now;
    return true;
  };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  script.then = [&](double now) {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    WorldManager* wm = WorldManager::inst();
    DataManager* dm = DataManager::inst();
    auto* shop = Shown<UIPanel_CashShopMain>();
    auto* detail = Shown<UIPopup_CashShop_DetailInfo>();
    auto* cost = Shown<UIPopup_Common_Cost>();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case 0: {
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !zone->GetLeaderPawn())
          return false;
        waited = "the shop button, with the shop user info answered";
        if (!dm || !dm->IsRecvShopUserInfoData()) return false;
        if (!shop) hudDotBefore = hud->HasAlarmMark(ePanelBtnType::CASHSHOP);
        if (shop) {
          visBefore = dm->GetCurrencyCount(eNetCurrencyType::VIS);
          lockerDotAtOpen = Live(shop->_imgStorageAlarmMark.Get());
          next(now);
        } else if (!tap(hud->MenuButton(Menu::CashShopMain), now) && !hud->IsOpenDropMenu()) {
          tap(hud->MenuButton(Menu::DropMenuOpen), now);
        }
        return false;
      }
      case 1:
        waited = "the potions' card, then its detail";
        if (detail && detail->table() && detail->table()->PRODUCT_INDEX == 10) {
          next(now);
        } else {
          tap(BuyButtonOf(shop, 10), now);
        }
        return false;
      case 2:
        waited = "the count popup";
        if (cost && cost->_CountSlider) {
          next(now);
        } else if (detail) {
          tap(detail->_btnBuy.Get(), now);
        }
        return false;
      case 3:
        waited = "the purchase confirmed";
        if (!cost || !cost->_CountSlider) return false;
        cost->_CountSlider->OnClick_Max();
        sliderMax = cost->_CountSlider->CurrentCount();
        cost->_CountSlider->OnClick_Minus();
        if (tap(cost->BtnEnter(), now)) next(now);
        return false;
      case 4:
        waited = "the server's balance and potions, the detail closed";
        if (!dm || detail || dm->GetCurrencyCount(eNetCurrencyType::VIS) == visBefore ||
            dm->inventoryData().GetInvenItemCnt(2101) == 0 || !shop)
          return false;
        visAfter = dm->GetCurrencyCount(eNetCurrencyType::VIS);
        potions = dm->inventoryData().GetInvenItemCnt(2101);
        engine::UITestDriver::Toggle(shop->_tglTab[3]->gameObject());
        next(now);
        return false;
      case 5: {
        waited = "the locker's claim-all";
        auto* locker = shop ? shop->_storageInfo.Get() : nullptr;
        if (!Live(locker)) return false;
        if (Shown<UIPopup_CashShopGetItemsInfo>()) {
          next(now);
        } else {
          tap(locker->_btnAllGetStorageItem.Get(), now);
        }
        return false;
      }
      case 6: {
        waited = "the claim confirmed";
        auto* claim = Shown<UIPopup_CashShopGetItemsInfo>();
        if (claim && tap(claim->_btnConfirm.Get(), now)) next(now);
        return false;
      }
      default: {
        waited = "the locker emptied";
        if (!dm || dm->CashItems().Count() != 0 || dm->inventoryData().GetInvenItemCnt(2301) == 0 || !shop) return false;
        materials = dm->inventoryData().GetInvenItemCnt(2301);
        lockerDotAfter = Live(shop->_imgStorageAlarmMark.Get());
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        hudDotAfter = hud && hud->HasAlarmMark(ePanelBtnType::CASHSHOP);
        return true;
      }
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("shop"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 7)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(hudDotBefore) << "the locker push lights the menu's shop dot";
  EXPECT_TRUE(lockerDotAtOpen) << "the locker's entry lights its dot";
  EXPECT_EQ(visBefore, 1234);
  EXPECT_EQ(sliderMax, 5) << "the least of 1234 / 100, the cap 50 and the limit 5";
  EXPECT_EQ(visAfter, 834) << "four at 100 each, as the server counted";
  EXPECT_EQ(potions, 40) << "four stacks of ten";
  EXPECT_EQ(materials, 3) << "the locker's product";
  EXPECT_FALSE(lockerDotAfter);
  EXPECT_FALSE(hudDotAfter);
  // What the game server heard of the shop, in order, and what it answered.
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request.rfind("Shop", 0) == 0 || e.request.rfind("CashLocker", 0) == 0))
      heard.push_back(e.request + " " + e.fields);
  const std::vector<std::string> expected{
      "ShopUserInfo sNetSend_ShopUserInfo {}",
      "ShopBuy sNetSend_ShopBuy { ShopType: CASH, ShopIdx: 1, ProductIdx: 10, StepIdx: 1, Count: 4, PriceFixBuyType: NONE, "
      "SelectList: [], RelationCharIdx: 0 }",
      "CashLockerRecv sNetSend_CashLockerRecv { LockerUids: [7100001] }",
  };
  EXPECT_EQ(heard, expected) << run.peers;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

}  // namespace
