// The draws in the booted client on the field, against the game peer's shop
// model. The recruit draw shop is opened by its class name (nothing of the
// game opens it), stands its place and lobby, and a single draw of product
// 40 goes to the game server, which takes the price and draws a hero card
// from the product's random box. The real draw cut scene reveals the hero,
// the result follows, and the shop's lobby comes back with the hero in the
// family and the balance the server gave. A box draw is bought in the cash
// shop: the box's cut scene plays without the field's fog, and its cards
// turn over to the items the server drew and put in the bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <map>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/BaseSceneManager.h"
#include "engine/RenderSettings.h"
#include "presentation/cutscene/GachaPlayCutscene.h"
#include "world/zone/PLACE_GachaShop_01.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/draw/UIEntry_GachaReward.h"
#include "ui/hud/draw/UIPanel_GachaCutScene.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/draw/UIPanel_CutSceneSkip.h"
#include "ui/screens/draw/UIPanel_GachaBox.h"
#include "ui/screens/draw/UIPanel_GachaShop.h"
#include "ui/screens/shop/CashShopCards.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"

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

template <class W>
W* ShownDrawWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

struct RecruitDrawRoad : vorn::e2e::RoadPhases {
  int64_t visBefore = -1, visAfter = -1, revealed = 0;
  float gaugeBefore = -1, gaugeAfter = -1;  // the box's guarantee gauge in the lobby
  std::string revealedName;
  bool revealShown = false, resultShown = false, appearanceShown = false, cardShown = false;
  int screenTaps = 0;
  double appearanceAt = -1;
  std::vector<int64_t> heroesBefore, heroesAfter;
  // The player draws again from the first draw's result.
  bool drawAgain = false, againTapped = false;

  static UIPanel_GachaCutScene* CutScene() {
    auto* w = UIManager::GetWindow<UIPanel_GachaCutScene>();
    return w && UIManager::HasOpenWindow<UIPanel_GachaCutScene>() && w->IsShow() ? w : nullptr;
  }

  bool Step(double now) {
    auto* shop = UIManager::GetWindow<UIPanel_GachaShop>();
    const bool shopOpen = shop && UIManager::HasOpenWindow<UIPanel_GachaShop>();
    DataManager* dm = DataManager::inst();
    // An epic hero's appearance scene, with its skip panel over the draw: the
    // player taps the screen to skip it once the hero's card shows on it.
    if (auto* skip = ShownDrawWindow<UIPanel_CutSceneSkip>(); skip && skip->CutSceneType() == eCutSceneType::SEMIGACHA) {
      UIPanel_GachaCutScene* draw = UIManager::GetWindow<UIPanel_GachaCutScene>();
      appearanceShown = appearanceShown || (draw && draw->_timeLineCtrl && draw->_timeLineCtrl->IsShowCharCutScene());
      if (appearanceAt < 0) appearanceAt = now;
      cardShown = cardShown || vorn::client::Live(skip->_entryCharInfo.Get());
      if (cardShown && Tapped(skip->_btnCanvasSkip.Get(), now)) ++screenTaps;
    }
    switch (phase) {
      case 0:
        waited = "the field";
        if (!vorn::e2e::SettledField(100) || !dm) return false;
        heroesBefore = FamilyHeroes();
        if (shopOpen) Next(now);
        else vorn::e2e::PressMenu(*this, runmain::eMenuButton::GachaShop, now);
        return false;
      case 1: {  // the lobby on the recruit product: its single draw
        waited = "the draw shop's lobby on product 40";
        if (!shopOpen || !shop->Ready() || shop->IsPlayGacha() || shop->IsDrawOff()) return false;
        const draw::GachaInfo* info = shop->CurGachaInfo();
        if (!info || info->productIdx() != kRecruitProduct) return false;
        visBefore = dm->GetCurrencyCount(eNetCurrencyType::VIS);
        gaugeBefore = shop->_recruitPointGauge ? shop->_recruitPointGauge->value() : -1;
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
        if (drawAgain && !againTapped) {
          if (resultShown && vorn::client::Live(cut->_btnRecruiAgaint.Get()))
            againTapped = Tapped(cut->_btnRecruiAgaint.Get(), now);
          return false;
        }
        Tapped(cut->_btnRecruitClose.Get(), now);
        return false;
      }
      default: {
        waited = "the lobby again, with the hero";
        if (drawAgain) {
          // The second draw's cut scene, closed as the first's was.
          if (UIPanel_GachaCutScene* cut = CutScene()) Tapped(cut->_btnRecruitClose.Get(), now);
          if (dm && dm->GetCurrencyCount(eNetCurrencyType::VIS) > visBefore - 200) return false;
        }
        if (CutScene() || !shopOpen || shop->IsPlayGacha() || !shop->Ready()) return false;
        heroesAfter = FamilyHeroes();
        if (heroesAfter.size() <= heroesBefore.size()) return false;
        visAfter = dm->GetCurrencyCount(eNetCurrencyType::VIS);
        gaugeAfter = shop->_recruitPointGauge ? shop->_recruitPointGauge->value() : -1;
        return true;
      }
    }
  }
};

// The recruit draw of `scenario`; an epic hero has his appearance scene
// before his card.
void PlayRecruitDraw(const std::string& scenario, bool epic) {
  RecruitDrawRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      scenario, VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 240, 30);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(road.visBefore, 1000);
  EXPECT_EQ(road.visAfter, 900) << "the single draw's price, as the server took it";
  EXPECT_EQ(road.gaugeBefore, 7.0f) << "the guarantee count the shop user info told";
  EXPECT_EQ(road.gaugeAfter, 8.0f) << "the draw's count the server pushed";
  EXPECT_EQ(road.heroesBefore, (std::vector<int64_t>{1001, 1002, 1003}));
  // The box holds the cards of heroes 1004 and 1005; the one drawn joined.
  ASSERT_EQ(road.heroesAfter.size(), 4u);
  const int64_t drawn = road.heroesAfter.back();
  EXPECT_TRUE(drawn == 1004 || drawn == 1005) << drawn;
  EXPECT_TRUE(road.revealShown);
  EXPECT_EQ(road.revealed, drawn) << "the reveal shows the hero the server drew";
  EXPECT_FALSE(road.revealedName.empty());
  EXPECT_TRUE(road.resultShown);
  EXPECT_EQ(road.appearanceShown, epic) << "the appearance scene plays for an epic hero only";
  EXPECT_EQ(road.cardShown, epic) << "the hero's card shows on his appearance scene";
  EXPECT_EQ(road.screenTaps > 0, epic) << "a tap on the screen over the card skips the scene";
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

TEST(e2e_field, ARecruitDrawRevealsTheHeroTheGameServerDrewAndTheFamilyHoldsIt) {
  for (const auto& [scenario, epic] : {std::pair{"draw", false}, std::pair{"draw-epic", true}}) {
    SCOPED_TRACE(scenario);
    PlayRecruitDraw(scenario, epic);
  }
}

// The draw-again button of the result buys the draw once more: its price
// is taken and the second draw's cut scene plays from its start to its own
// result, though the first one's timeline was hidden before its end.
TEST(e2e_field, ARecruitDrawIsDrawnAgainFromItsResult) {
  RecruitDrawRoad road;
  road.drawAgain = true;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "draw", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 240, 30);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  EXPECT_TRUE(road.againTapped);
  EXPECT_EQ(road.visAfter, 800) << "two single draws";
  size_t buys = 0;
  for (const auto& e : run.peerEntries) buys += e.server == "game" && e.request == "ShopBuy";
  EXPECT_EQ(buys, 2u) << run.peers;
}

// The shop's back button leaves for the field, the place put away; the
// field menu opens the shop again over its place as it stands, on the
// product chosen last, and a draw from it plays its cut scene.
TEST(e2e_field, TheRecruitShopClosedToTheFieldOpensAgainOnItsPlaceAndDraws) {
  struct Reopen : vorn::e2e::RoadPhases {
    std::string sceneInShop, sceneAfterClose, sceneReopened;
    bool placeShownAfterClose = true, readyAgain = false, revealAgain = false;
    int64_t productAgain = 0;
    bool Step(double now) {
      auto* shop = UIManager::GetWindow<UIPanel_GachaShop>();
      const bool shopOpen = shop && UIManager::HasOpenWindow<UIPanel_GachaShop>();
      const bool lobby = shopOpen && shop->Ready() && !shop->IsPlayGacha() && !shop->IsDrawOff();
      switch (phase) {
        case 0:
        case 2:
          waited = phase == 0 ? "the draw shop's lobby" : "the draw shop's lobby again";
          if (lobby) {
            (phase == 0 ? sceneInShop : sceneReopened) = Arvelin::BaseSceneManager::GetActiveScene().name();
            Next(now);
          } else if (!shopOpen && vorn::e2e::SettledField(100)) {
            vorn::e2e::PressMenu(*this, runmain::eMenuButton::GachaShop, now);
          }
          return false;
        case 1:
          waited = "the field from the shop's back button";
          if (shopOpen) {
            Tapped(shop->_btnBack.Get(), now);
          } else {
            sceneAfterClose = Arvelin::BaseSceneManager::GetActiveScene().name();
            placeShownAfterClose = shop && shop->Place() && shop->Place()->gameObject()->activeInHierarchy();
            Next(now);
          }
          return false;
        case 3: {
          waited = "a draw from the opened-again shop";
          readyAgain = true;
          const draw::GachaInfo* info = shop ? shop->CurGachaInfo() : nullptr;
          productAgain = info ? info->productIdx() : 0;
          if (lobby && Tapped(shop->_btnSingleGacha.Get(), now)) Next(now);
          return false;
        }
        default: {
          waited = "the drawn hero's reveal";
          auto* cut = UIManager::GetWindow<UIPanel_GachaCutScene>();
          UIEntry_GachaReward* reward = cut && UIManager::HasOpenWindow<UIPanel_GachaCutScene>() ? cut->GachaReward() : nullptr;
          revealAgain = reward && reward->CurRewardCharIdx() != 0 && vorn::client::Live(reward->_rewardCharInfo.Get());
          return revealAgain;
        }
      }
    }
  } road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "draw", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 240, 30);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  EXPECT_EQ(road.sceneInShop, UIPanel_GachaShop::kPlaceScene);
  EXPECT_NE(road.sceneAfterClose, UIPanel_GachaShop::kPlaceScene) << "the field's scene is the active one again";
  EXPECT_FALSE(road.sceneAfterClose.empty());
  EXPECT_FALSE(road.placeShownAfterClose) << "the place is put away with the shop";
  EXPECT_EQ(road.sceneReopened, UIPanel_GachaShop::kPlaceScene);
  EXPECT_EQ(road.productAgain, kRecruitProduct) << "the product chosen last";
  EXPECT_TRUE(road.revealAgain);
  size_t buys = 0;
  for (const auto& e : run.peerEntries) buys += e.server == "game" && e.request == "ShopBuy";
  EXPECT_EQ(buys, 1u) << run.peers;
}

constexpr int64_t kBoxProduct = 20;
constexpr int64_t kBoxItems[] = {2201, 2301};  // what box 8401 holds

engine::Component* CardBuyButton(UIPanel_CashShopMain* shop, int64_t product) {
  if (!shop || !shop->_itemScrollRect) return nullptr;
  for (const auto& slot : shop->_itemScrollRect->ViewItemList()) {
    auto* cell = dynamic_cast<UISlot_CashItem*>(slot.Get());
    // A draw's card is the big one, with a price button for each draw.
    if (cell && cell->_data && cell->_data->tables[0].front()->PRODUCT_INDEX == product && cell->_gachaItem)
      return cell->_gachaItem->_btnBuys[0].Get();
  }
  return nullptr;
}

struct BoxDrawRoad : vorn::e2e::RoadPhases {
  int64_t visBefore = -1, visAfter = -1;
  bool skipShown = false, cardsFaceDown = false, againShown = false, toastsHeld = false, toastsAfter = true;
  int skipTaps = 0;
  // The scene fog on the field, while the cut scene plays, and under the cards.
  bool fogOnField = false, fogInScene = true, fogAtCards = false;
  size_t cardsAtOpen = 0;
  int32_t openedCount = -1;
  std::vector<int64_t> cards, drawn;        // the cards' items; the window's result list
  std::vector<std::string> names;           // the turned cards' item names
  std::map<int64_t, int64_t> bagBefore, bagAfter;

  static std::map<int64_t, int64_t> Bag() {
    std::map<int64_t, int64_t> out;
    if (DataManager* dm = DataManager::inst())
      for (const int64_t item : kBoxItems) out[item] = dm->inventoryData().GetInvenItemCnt(item);
    return out;
  }

  // Once per frame, so that a window shown only between two phases is seen.
  // The player presses the scene's skip button, in its corner over the
  // screen-wide skip, as soon as it shows.
  void Watch(double now) {
    if (auto* skip = ShownDrawWindow<UIPanel_CutSceneSkip>())
      if (skip->CutSceneType() == eCutSceneType::BOXGACHA) {
        skipShown = true;
        fogInScene = fogInScene && engine::RenderSettings::fog;
        if (Tapped(skip->_btnSkip.Get(), now)) ++skipTaps;
      }
  }

  bool Step(double now) {
    Watch(now);
    DataManager* dm = DataManager::inst();
    auto* shop = ShownDrawWindow<UIPanel_CashShopMain>();
    auto* detail = ShownDrawWindow<UIPopup_CashShop_DetailInfo>();
    auto* cost = ShownDrawWindow<UIPopup_Common_Cost>();
    auto* box = ShownDrawWindow<UIPanel_GachaBox>();
    switch (phase) {
      case 0: {
        waited = "the cash shop from the field menu";
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        if (!vorn::e2e::SettledField(100) || !dm || !hud || !dm->IsRecvShopUserInfoData()) return false;
        if (shop) {
          visBefore = dm->GetCurrencyCount(eNetCurrencyType::VIS);
          bagBefore = Bag();
          fogOnField = engine::RenderSettings::fog;
          Next(now);
        } else if (!Tapped(hud->MenuButton(runmain::eMenuButton::CashShopMain), now) && !hud->IsOpenDropMenu()) {
          Tapped(hud->MenuButton(runmain::eMenuButton::DropMenuOpen), now);
        }
        return false;
      }
      case 1:
        waited = "the box product's detail";
        if (detail && detail->table() && detail->table()->PRODUCT_INDEX == kBoxProduct)
          Next(now);
        else
          Tapped(CardBuyButton(shop, kBoxProduct), now);
        return false;
      case 2:
        waited = "the purchase's confirmation";
        if (cost) {
          if (Tapped(cost->BtnEnter(), now)) Next(now);
        } else if (detail) {
          Tapped(detail->_btnBuy.Get(), now);
        }
        return false;
      case 3: {  // the cut scene ends on the cards, all face down
        waited = "the box's cards after its cut scene";
        if (!box || !box->_parent || !box->_parent->activeInHierarchy() || box->UsingCards().empty()) return false;
        toastsHeld = dm && dm->IsPauseingToast().Value();
        fogAtCards = engine::RenderSettings::fog;
        cardsAtOpen = box->UsingCards().size();
        drawn = box->ResultItemIdxs();
        cardsFaceDown = true;
        cards.clear();
        for (const auto& card : box->UsingCards()) {
          cards.push_back(card ? card->ItemIndex() : 0);
          if (!card || card->IsOpen() || !vorn::client::Live(card->_objCardFace.Get())) cardsFaceDown = false;
        }
        // One card by hand, the rest by "open all".
        if (Tapped(box->UsingCards().front()->_btn.Get(), now)) Next(now);
        return false;
      }
      case 4:
        waited = "\"open all\"";
        if (box && Tapped(box->_btnAllOpen.Get(), now)) Next(now);
        return false;
      case 5: {
        waited = "every card turned, then the way out";
        if (!box || !vorn::client::Live(box->_btnQuitGacha.Get())) return false;
        for (const auto& card : box->UsingCards())
          if (!card || vorn::client::Live(card->_objCardFace.Get())) return false;
        openedCount = box->OpenCardCount();
        againShown = vorn::client::Live(box->_btnReGacha.Get());
        names.clear();
        for (const auto& card : box->UsingCards()) names.push_back(vorn::client::LabelText(card->_txtItemName.Get()));
        if (Tapped(box->_btnQuitGacha.Get(), now)) Next(now);
        return false;
      }
      default:
        waited = "the cash shop again, the drawn items in the bag";
        if (box || !shop || !dm) return false;
        bagAfter = Bag();
        visAfter = dm->GetCurrencyCount(eNetCurrencyType::VIS);
        toastsAfter = dm->IsPauseingToast().Value();
        return true;
    }
  }
};

TEST(e2e_field, ABoxDrawFromTheCashShopTurnsItsCardsToTheItemsTheGameServerDrew) {
  BoxDrawRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "box-draw", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 240, 30);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  EXPECT_TRUE(road.skipShown) << "the box's cut scene offers its skip";
  EXPECT_GE(road.skipTaps, 1) << "its skip button took the player's tap, and the scene gave way to the cards";
  EXPECT_TRUE(road.fogOnField);
  EXPECT_FALSE(road.fogInScene) << "the cut scene plays without the field's fog";
  EXPECT_TRUE(road.fogAtCards) << "the fog is back once the cut scene gives way to the cards";
  EXPECT_TRUE(road.toastsHeld) << "the item toasts wait for the cards";
  EXPECT_FALSE(road.toastsAfter);
  ASSERT_EQ(road.cardsAtOpen, 3u) << "the product's three items, one card each";
  EXPECT_TRUE(road.cardsFaceDown);
  EXPECT_EQ(road.cards, road.drawn);
  EXPECT_EQ(road.openedCount, 3) << "\"open all\" leaves the card turned by hand alone";
  EXPECT_TRUE(road.againShown) << "the product may be bought again";
  EXPECT_EQ(road.visBefore, 1000);
  EXPECT_EQ(road.visAfter, 900);
  // The cards show what the server put in the bag, no more, no less.
  std::map<int64_t, int64_t> turned;
  for (const int64_t item : road.cards) ++turned[item];
  std::map<int64_t, int64_t> gained;
  for (const auto& [item, count] : road.bagAfter)
    if (count - road.bagBefore[item] != 0) gained[item] = count - road.bagBefore[item];
  EXPECT_EQ(gained, turned);
  ASSERT_EQ(road.names.size(), road.cards.size());
  for (size_t i = 0; i < road.names.size(); ++i)
    EXPECT_EQ(road.names[i], "ITEM_NAME_" + std::to_string(road.cards[i])) << i;
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request.rfind("ShopBuy", 0) == 0) heard.push_back(e.request + " " + e.fields);
  const std::vector<std::string> expected{
      "ShopBuy sNetSend_ShopBuy { ShopType: GACHA, ShopIdx: 1, ProductIdx: 20, StepIdx: 1, Count: 1, "
      "PriceFixBuyType: NONE, SelectList: [], RelationCharIdx: 0 }",
  };
  EXPECT_EQ(heard, expected) << run.peers;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

}  // namespace
