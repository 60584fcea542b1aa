// The pioneer screen played as a player plays it in the booted client on the
// field, against the game peer's pioneer model: the screen from the field
// menu lists the ash frontier at level 2 and the tide frontier ready to open
// for free; a tap opens the tide frontier; the ash frontier's detail steps
// up to 3, paid in FESO and a material; the next step, which can drop, asks
// first, and the server's drop takes the frontier back to 2; the auto step-up
// asks how far before it starts. A step the purse cannot pay offers the
// shop and asks the server nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/WorldControl.h"
#include "messages/c2s/Family_records.h"
#include "messages/common/Codec.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "tables/gen/cPioneerTable.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/pioneer/PioneerWindows.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

using namespace VORN;
using vorn::client::LabelText;
using vorn::client::Live;

constexpr int64_t kAsh = 301, kTide = 302, kPioneerMaterial = 2301;

template <class W>
W* ShownPioneerWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

UISlot_PioneerListItem* PioneerCard(UIPanel_PioneerMain* panel, int64_t index) {
  if (!panel || !panel->List() || !panel->List()->gameObject()->activeInHierarchy()) return nullptr;
  for (const auto& cell : panel->List()->ViewItemList())
    if (auto* c = dynamic_cast<UISlot_PioneerListItem*>(cell.Get());
        c && c->gameObject()->activeInHierarchy() && c->Table() && c->Table()->PIONEER_INDEX == index)
      return c;
  return nullptr;
}

struct PioneerMoney {
  int64_t feso = -1, material = -1;
  bool operator==(const PioneerMoney&) const = default;
};

PioneerMoney PioneerPurse() {
  DataManager* dm = DataManager::inst();
  if (!dm) return {};
  return {dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE), dm->inventoryData().GetInvenItemCnt(kPioneerMaterial)};
}

struct PioneerRoad : vorn::e2e::RoadPhases {
  std::string ashCard, tideCard, tideLock, tideOpened, levelBefore, levelUp, levelDown, autoTarget;
  bool tideLocked = false, tideOpen = false, successShown = false, warned = false, gradeDownShown = false;
  PioneerMoney start, afterUp, afterDown;
  // The auto step-up taken to its target (one step up) instead of left.
  bool autoUp = false;
  bool autoAsked = false, autoRunning = false, autoEnded = false;
  std::string autoLevel;

  bool Step(double now) {
    auto* panel = ShownPioneerWindow<UIPanel_PioneerMain>();
    UIEntry_PioneerMain* detail = panel ? panel->Entry() : nullptr;
    const bool detailShown = detail && Live(detail) && detail->IsTable();
    switch (phase) {
      case 0: {
        waited = "the pioneer button of the field menu";
        ZoneWorld* zone = WorldManager::curZoneWorld();
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        if (!zone || !hud || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn()) return false;
        if (panel) {
          Next(now);
        } else if (!Tapped(hud->MenuButton(runmain::eMenuButton::PioneerMain), now) && !hud->IsOpenDropMenu()) {
          Tapped(hud->MenuButton(runmain::eMenuButton::DropMenuOpen), now);
        }
        return false;
      }
      case 1: {
        waited = "the two frontiers' cards";
        auto* ash = PioneerCard(panel, kAsh);
        auto* tide = PioneerCard(panel, kTide);
        if (!ash || !tide || LabelText(ash->_level.Get()).empty()) return false;
        start = PioneerPurse();
        ashCard = LabelText(ash->_level.Get());
        tideCard = Live(tide->_level.Get()) ? LabelText(tide->_level.Get()) : "";
        tideLock = LabelText(tide->_lockText.Get());
        tideLocked = !tide->IsOpen();
        if (Tapped(tide->SlotBtn(), now)) Next(now);
        return false;
      }
      case 2: {
        waited = "the tide frontier opened";
        auto* tide = PioneerCard(panel, kTide);
        if (!tide || !tide->IsOpen()) return false;
        tideOpen = true;
        tideOpened = LabelText(tide->_level.Get());
        if (Tapped(PioneerCard(panel, kAsh) ? PioneerCard(panel, kAsh)->SlotBtn() : nullptr, now)) Next(now);
        return false;
      }
      case 3:
        waited = "the ash frontier's detail";
        if (!detailShown || detail->Table()->PIONEER_INDEX != kAsh) return false;
        levelBefore = LabelText(detail->_level.Get());
        if (Tapped(detail->_btnUp.Get(), now)) Next(now);
        return false;
      case 4:
        waited = "the step up answered";
        if (!detailShown || detail->IsSendStepup() || detail->Level() != 3) return false;
        levelUp = LabelText(detail->_level.Get());
        successShown = Live(detail->_efSuccess.Get());
        afterUp = PioneerPurse();
        if (Tapped(detail->_btnUp.Get(), now)) Next(now);
        return false;
      case 5: {
        waited = "the drop warning";
        auto* consent = ShownPioneerWindow<UIPopup_Common_Consent>();
        if (!consent) return false;
        warned = true;
        if (Tapped(consent->BtnConfirm(), now)) Next(now);
        return false;
      }
      case 6:
        waited = "the dropped level";
        if (!detailShown || detail->IsSendStepup() || detail->Level() != 2) return false;
        levelDown = LabelText(detail->_level.Get());
        gradeDownShown = Live(detail->_efGradeDown.Get());
        afterDown = PioneerPurse();
        Next(now);
        return false;
      case 7:
        // The auto step-up asks how far first; left with its cancel.
        waited = "the auto step-up's target";
        if (auto* target = ShownPioneerWindow<UIPopup_Pioneer_Upgrade>()) {
          autoTarget = LabelText(target->_txtLevel.Get());
          if (Tapped(autoUp ? target->_btnEnter.Get() : target->_btnCancel.Get(), now)) Next(now);
        } else if (detailShown) {
          Tapped(detail->_btnAutoUp.Get(), now);
        }
        return false;
      case 8:
        waited = "the auto step-up's target left";
        if (ShownPioneerWindow<UIPopup_Pioneer_Upgrade>()) return false;
        if (!autoUp) return true;
        Next(now);
        return false;
      case 9: {
        // Past the first level the step-up is asked once more, then it runs.
        waited = "the auto step-up running";
        if (auto* consent = ShownPioneerWindow<UIPopup_Common_Consent>()) {
          autoAsked = true;
          Tapped(consent->BtnConfirm(), now);
          return false;
        }
        if (!detailShown) return false;
        if (Live(detail->_btnAutoUpStop.Get())) autoRunning = true;
        if (!autoRunning || detail->Level() != 3 || detail->IsSendStepup() || !Live(detail->_btnAutoUp.Get())) return false;
        autoLevel = LabelText(detail->_level.Get());
        autoEnded = !Live(detail->_btnAutoUpStop.Get());
        return true;
      }
      default:
        return true;
    }
  }
};

TEST(e2e_field, APioneerOpensFromItsCardAndItsStepsRiseAndDropAsTheServerDrawsThem) {
  PioneerRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "pioneer", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n"
      << run.peers << run.log;
  EXPECT_EQ(road.ashCard, "Lv.2") << "the level the server listed at the first arrival";
  EXPECT_TRUE(road.tideLocked);
  EXPECT_EQ(road.tideLock, "Ready to open");
  EXPECT_EQ(road.tideCard, "Free");
  EXPECT_TRUE(road.tideOpen);
  EXPECT_EQ(road.tideOpened, "Lv.0");
  EXPECT_EQ(road.levelBefore, "Lv.2");
  EXPECT_EQ(road.levelUp, "Lv.3");
  EXPECT_TRUE(road.successShown);
  EXPECT_TRUE(road.warned) << "the step to 4 can drop: the player is asked first";
  EXPECT_EQ(road.levelDown, "Lv.2");
  EXPECT_TRUE(road.gradeDownShown);
  EXPECT_FALSE(road.autoTarget.empty()) << "the auto step-up names the level it aims at";
  // Each step paid 100 FESO and one material; the free opening nothing.
  EXPECT_EQ(road.start, (PioneerMoney{1000, 3}));
  EXPECT_EQ(road.afterUp, (PioneerMoney{900, 2}));
  EXPECT_EQ(road.afterDown, (PioneerMoney{800, 1}));

  // What the game server heard: the opening, then two steps of the ash frontier without the anti-drop item.
  std::vector<std::pair<int64_t, bool>> steps;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::PioneerStepup))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_PioneerStepup>(f.payload)) steps.emplace_back(r->Idx, r->IsHold);
  EXPECT_EQ(steps, (std::vector<std::pair<int64_t, bool>>{{kTide, false}, {kAsh, false}, {kAsh, false}}));
  std::vector<std::string> outcomes;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "PioneerStepup") outcomes.push_back(e.outcome);
  ASSERT_EQ(outcomes.size(), 3u) << run.peers;
  for (const auto& o : outcomes) EXPECT_EQ(o.find("refused"), std::string::npos) << o;
  EXPECT_NE(outcomes[2].find("FAIL_PIONEER_STEP"), std::string::npos) << outcomes[2];
}

// The auto step-up taken: its target (the next level), the one question
// asked past the first level, then the steps sent one by one until the
// target stands, the stop button shown meanwhile and gone at the end.
TEST(e2e_field, ThePioneersAutoStepUpStepsToItsTargetAndStops) {
  PioneerRoad road;
  road.autoUp = true;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "pioneer", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n"
      << run.peers << run.log;
  EXPECT_TRUE(road.autoAsked);
  EXPECT_TRUE(road.autoRunning) << "the stop button while it runs";
  EXPECT_TRUE(road.autoEnded);
  EXPECT_EQ(road.autoLevel, "Lv.3");
  EXPECT_EQ(PioneerPurse(), (PioneerMoney{700, 0})) << "one more step paid";
  std::vector<int64_t> steps;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(NetPacket::C2S::eNetSendPID::PioneerStepup))
      if (auto r = NetPacket::Decode<NetPacket::C2S::sNetSend_PioneerStepup>(f.payload)) steps.push_back(r->Idx);
  EXPECT_EQ(steps, (std::vector<int64_t>{kTide, kAsh, kAsh, kAsh})) << "the auto step-up's one step, and no more";
}

// Fifty free FESO where the step costs a hundred: the step-up names what is
// short and offers the shop, whose yes opens the cash shop; the game server
// hears no step.
TEST(e2e_field, AStepThePurseCannotPayOffersTheShopAndAsksTheServerNothing) {
  vorn::e2e::PopupSteps road;
  road.FromMenu<UIPanel_PioneerMain>(runmain::eMenuButton::PioneerMain, "the pioneer screen");
  road.Then("the ash frontier's detail", [&](double now) {
    auto* panel = ShownPioneerWindow<UIPanel_PioneerMain>();
    UIEntry_PioneerMain* detail = panel ? panel->Entry() : nullptr;
    if (detail && Live(detail) && detail->IsTable() && detail->Table()->PIONEER_INDEX == kAsh) return true;
    if (auto* ash = PioneerCard(panel, kAsh)) road.Tapped(ash->SlotBtn(), now);
    return false;
  });
  std::string title, offer;
  PioneerMoney purse;
  road.Then("the shop offered", [&](double now) {
    if (auto* ask = vorn::e2e::ShownWindow<UIPopup_Common>()) {
      title = LabelText(ask->_txtTitle.Get());
      offer = LabelText(ask->_txtContents.Get());
      return true;
    }
    auto* panel = ShownPioneerWindow<UIPanel_PioneerMain>();
    if (UIEntry_PioneerMain* detail = panel ? panel->Entry() : nullptr) road.Tapped(detail->_btnUp.Get(), now);
    return false;
  });
  road.Then("the cash shop", [&](double now) {
    if (vorn::e2e::ShownWindow<UIPanel_CashShopMain>()) {
      purse = PioneerPurse();
      return true;
    }
    if (auto* ask = vorn::e2e::ShownWindow<UIPopup_Common>()) road.Tapped(ask->BtnConfirm(), now);
    return false;
  });
  vorn::e2e::ScreenRoad pioneer{.scenario = "pioneer-short", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = pioneer.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(pioneer.Done(run, road, road.Last())) << pioneer.Story(run, road);
  EXPECT_EQ(title, "Notice");
  EXPECT_EQ(offer, "Not enough Free FESO. Go to the shop?");
  EXPECT_EQ(purse, (PioneerMoney{50, 3})) << "nothing spent";
  EXPECT_TRUE(vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "PioneerStepup"; }).empty())
      << run.peers;
}

}  // namespace
