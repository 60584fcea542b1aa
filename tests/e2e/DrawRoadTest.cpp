// The recruit draw shop in the booted client on the field, against the game
// peer's shop model: the shop is opened by its class name (nothing of the
// game opens it), stands its place and lobby, and a single draw of product
// 40 goes to the game server, which takes the price and draws a hero card
// from the product's random box. The real draw cut scene reveals the hero,
// the result follows, and the shop's lobby comes back with the hero in the
// family and the balance the server gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/draw/UIEntry_GachaReward.h"
#include "ui/hud/draw/UIPanel_GachaCutScene.h"
#include "ui/screens/draw/UIPanel_GachaShop.h"

namespace {

using namespace VORN;

constexpr int64_t kRecruitProduct = 40;

// The heroes the family holds, by character index.
std::vector<int64_t> FamilyHeroes() {
  std::vector<int64_t> out;
  if (DataManager* dm = DataManager::inst()) out = dm->HaveCharacterIndexs();
  std::sort(out.begin(), out.end());
  return out;
}

struct RecruitDrawRoad : vorn::e2e::RoadPhases {
  int64_t visBefore = -1, visAfter = -1, revealed = 0;
  std::string revealedName;
  bool revealShown = false, resultShown = false;
  std::vector<int64_t> heroesBefore, heroesAfter;

  static UIPanel_GachaCutScene* CutScene() {
    auto* w = UIManager::GetWindow<UIPanel_GachaCutScene>();
    return w && UIManager::HasOpenWindow<UIPanel_GachaCutScene>() && w->IsShow() ? w : nullptr;
  }

  bool Step(double now) {
    auto* shop = UIManager::GetWindow<UIPanel_GachaShop>();
    const bool shopOpen = shop && UIManager::HasOpenWindow<UIPanel_GachaShop>();
    DataManager* dm = DataManager::inst();
    switch (phase) {
      case 0:
        waited = "the field";
        if (!vorn::e2e::SettledField(100) || !dm) return false;
        heroesBefore = FamilyHeroes();
        GameServices::Windows().OpenWindow("UIPanel_GachaShop");
        Next(now);
        return false;
      case 1: {  // the lobby on the recruit product: its single draw
        waited = "the draw shop's lobby on product 40";
        if (!shopOpen || !shop->Ready() || shop->IsPlayGacha() || shop->IsDrawOff()) return false;
        const draw::GachaInfo* info = shop->CurGachaInfo();
        if (!info || info->productIdx() != kRecruitProduct) return false;
        visBefore = dm->GetCurrencyCount(eNetCurrencyType::VIS);
        if (Tapped(shop->_btnSingleGacha.Get(), now)) Next(now);
        return false;
      }
      case 2: {  // the cut scene reveals the drawn hero
        waited = "the drawn hero's reveal";
        UIPanel_GachaCutScene* cut = CutScene();
        UIEntry_GachaReward* reward = cut ? cut->GachaReward() : nullptr;
        if (!reward || reward->CurRewardCharIdx() == 0 || !reward->_rewardCharInfo) return false;
        if (!vorn::client::Live(reward->_rewardCharInfo.Get())) return false;
        revealShown = true;
        revealed = reward->CurRewardCharIdx();
        revealedName = vorn::client::LabelText(reward->_rewardCharInfo->_rewardCharName.Get());
        if (Tapped(cut->_btnRecruitClose.Get(), now)) Next(now);
        return false;
      }
      case 3: {  // the final result: closed once more, back to the lobby
        waited = "the draw's result";
        UIPanel_GachaCutScene* cut = CutScene();
        if (!cut) {
          Next(now);
          return false;
        }
        UIEntry_GachaReward* reward = cut->GachaReward();
        if (reward && reward->IsResult()) resultShown = true;
        Tapped(cut->_btnRecruitClose.Get(), now);
        return false;
      }
      default: {
        waited = "the lobby again, with the hero";
        if (CutScene() || !shopOpen || shop->IsPlayGacha() || !shop->Ready()) return false;
        heroesAfter = FamilyHeroes();
        if (heroesAfter.size() <= heroesBefore.size()) return false;
        visAfter = dm->GetCurrencyCount(eNetCurrencyType::VIS);
        return true;
      }
    }
  }
};

TEST(e2e_field, ARecruitDrawRevealsTheHeroTheGameServerDrewAndTheFamilyHoldsIt) {
  RecruitDrawRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "draw", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 240, 30);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(road.visBefore, 1000);
  EXPECT_EQ(road.visAfter, 900) << "the single draw's price, as the server took it";
  EXPECT_EQ(road.heroesBefore, (std::vector<int64_t>{1001, 1002, 1003}));
  // The box holds the cards of heroes 1004 and 1005; the one drawn joined.
  ASSERT_EQ(road.heroesAfter.size(), 4u);
  const int64_t drawn = road.heroesAfter.back();
  EXPECT_TRUE(drawn == 1004 || drawn == 1005) << drawn;
  EXPECT_TRUE(road.revealShown);
  EXPECT_EQ(road.revealed, drawn) << "the reveal shows the hero the server drew";
  EXPECT_FALSE(road.revealedName.empty());
  EXPECT_TRUE(road.resultShown);
  // What the game server heard of the shop, in order.
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request.rfind("Shop", 0) == 0) heard.push_back(e.request + " " + e.fields);
  const std::vector<std::string> expected{
      "ShopUserInfo sNetSend_ShopUserInfo {}",
      "ShopBuy sNetSend_ShopBuy { ShopType: GACHA, ShopIdx: 40, ProductIdx: 40, StepIdx: 1, Count: 1, "
      "PriceFixBuyType: NONE, SelectList: [], RelationCharIdx: 0 }",
  };
  EXPECT_EQ(heard, expected) << run.peers;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

}  // namespace
