// The cash shop in the booted client on the field, against the game peer's
// shop model: the field's start asks for the shop user info, the player opens
// the shop from the field menu with a purchase waiting in the locker (its red
// dot lit), buys four stacks of potions through the count slider, then claims
// the locker. The game server keeps the balance, the buy limit and the
// locker, so each step shows what the server made of the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/vorn-client/ShopPresses.h"
#include "tests/e2e/ScreenRoad.h"

namespace {

TEST(e2e_field, TheCashShopBuysThroughTheSliderAndClaimsTheLockerAgainstTheGameServer) {
  vorn::client::CashShopPresses road;
  vorn::e2e::ScreenRoad shop{.scenario = "shop", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = shop.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(shop.Done(run, road, vorn::client::CashShopPresses::kDone)) << shop.Story(run, road);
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
  EXPECT_EQ(heard, expected) << run.peers;
  EXPECT_EQ(vorn::e2e::Refusals(run, "game"), std::vector<std::string>{});
}

}  // namespace
