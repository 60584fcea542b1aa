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
#include "apps/vorn-client/ShopPresses.h"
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

TEST(e2e_field, TheCashShopBuysThroughTheSliderAndClaimsTheLockerAgainstTheGameServer) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-shop-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  vorn::client::CashShopPresses road;
  std::string failure;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase > 0 && road.Stalled(now, 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out";
      return true;
    }
    return road.Step(now);
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("shop"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && road.phase == vorn::client::CashShopPresses::kDone)
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  EXPECT_TRUE(road.hudDotBefore) << "the locker push lights the menu's shop dot";
  EXPECT_TRUE(road.lockerDotAtOpen) << "the locker's entry lights its dot";
  EXPECT_EQ(road.visBefore, 1234);
  EXPECT_EQ(road.sliderMax, 5) << "the least of 1234 / 100, the cap 50 and the limit 5";
  EXPECT_EQ(road.visAfter, 834) << "four at 100 each, as the server counted";
  EXPECT_EQ(road.boughtCount, 40) << "four stacks of ten";
  EXPECT_EQ(road.claimedCount, 3) << "the locker's product";
  EXPECT_FALSE(road.lockerDotAfter);
  EXPECT_FALSE(road.hudDotAfter);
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
