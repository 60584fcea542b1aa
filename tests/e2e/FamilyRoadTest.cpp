// The family's account in the booted client on the field, against the game
// peer: the field menu opens the account information, which asks the game
// server for the family's details once and shows them; the first
// battle-power reward is claimed from its cell, the server grants it, the
// reward popup lists it and the cell shows it claimed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "tables/gen/cRewardTable.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/character/family/FamilyPowerReward.h"
#include "ui/screens/character/family/UIPanel_Account_Info.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

using namespace VORN;
using FamilyMenu = runmain::eMenuButton;

template <class W>
W* ShownFamilyWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

std::string FamilyLabel(const engine::Text* label) { return label ? label->text() : std::string(); }

// The reward cell of a battle-power step on show, or none.
UISlot_FamilyPowerReward* FamilyRewardCell(UIPanel_Account_Info* panel, int64_t step) {
  UIEntry_AccountInfo* info = panel ? panel->_info.Get() : nullptr;
  if (!info || !info->_srPowerReward) return nullptr;
  for (auto* cell : info->_srPowerReward->gameObject()->GetComponentsInChildren<UISlot_FamilyPowerReward>())
    if (cell->_rewardRecord && cell->_rewardRecord->REWARD_STEP == step && cell->gameObject()->activeInHierarchy())
      return cell;
  return nullptr;
}

struct FamilyRoad : vorn::e2e::RoadPhases {
  std::string name, introduction, popupTitle;
  bool claimableBefore = false, lockedSecond = false, claimedAfter = false;
  size_t popupRows = 0;
  int64_t claimedStep = -1;

  bool Step(double now) {
    auto* panel = ShownFamilyWindow<UIPanel_Account_Info>();
    switch (phase) {
      case 0: {
        waited = "the family button of the field menu";
        ZoneWorld* zone = WorldManager::curZoneWorld();
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        if (!zone || !hud || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn()) return false;
        if (panel) {
          Next(now);
        } else if (!Tapped(hud->MenuButton(FamilyMenu::FamilyAccount), now) && !hud->IsOpenDropMenu()) {
          Tapped(hud->MenuButton(FamilyMenu::DropMenuOpen), now);
        }
        return false;
      }
      case 1: {
        waited = "the family's details and its reward cells";
        UISlot_FamilyPowerReward* first = FamilyRewardCell(panel, 1);
        if (!panel || !first || FamilyLabel(panel->_info->_txtFamilyName.Get()).empty()) return false;
        name = FamilyLabel(panel->_info->_txtFamilyName.Get());
        introduction = FamilyLabel(panel->_info->_txtFamiliyDesc.Get());
        claimableBefore = first->_btnClick && first->_btnClick->interactable();
        UISlot_FamilyPowerReward* second = FamilyRewardCell(panel, 2);
        lockedSecond = second && second->_btnClick && !second->_btnClick->interactable();
        if (Tapped(first->_btnClick.Get(), now)) Next(now);
        return false;
      }
      case 2: {
        waited = "the reward popup";
        auto* popup = ShownFamilyWindow<UIPopup_FamilyBattlePowerReward>();
        if (!popup || !popup->_info) return false;
        popupTitle = FamilyLabel(popup->_info->_txtTitle.Get());
        popupRows = popup->_info->_scroll ? popup->_info->_scroll->ItemSetupArgList().size() : 0;
        if (Tapped(popup->_info->_btnClose.Get(), now)) Next(now);
        return false;
      }
      default: {
        waited = "the claimed cell";
        if (ShownFamilyWindow<UIPopup_FamilyBattlePowerReward>()) return false;
        UISlot_FamilyPowerReward* first = FamilyRewardCell(panel, 1);
        claimedAfter = first && first->_btnClick && !first->_btnClick->interactable() && first->_goReceiptArea &&
                       first->_goReceiptArea->activeInHierarchy();
        if (DataManager* dm = DataManager::inst()) claimedStep = dm->FamilyData().battlePowerRewardStep;
        return claimedAfter;
      }
    }
  }
};

TEST(e2e_field, TheFamilyAccountShowsTheServersDetailsAndClaimsABattlePowerReward) {
  FamilyRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "family", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(road.name, "Harrow");
  EXPECT_EQ(road.introduction, "Wanderers of the north");
  EXPECT_TRUE(road.claimableBefore);
  EXPECT_TRUE(road.lockedSecond) << "a power the family has not reached";
  EXPECT_EQ(road.popupRows, 1u) << "the one step granted";
  EXPECT_FALSE(road.popupTitle.empty());
  EXPECT_TRUE(road.claimedAfter);
  EXPECT_EQ(road.claimedStep, 1);

  // What the game server heard of the family, in order: the details once, then the claim.
  std::vector<std::string> heard;
  for (const std::string& r : vorn::e2e::RequestsTo(run, "game"))
    if (r.rfind("Family", 0) == 0) heard.push_back(r);
  EXPECT_EQ(heard, (std::vector<std::string>{"FamilyDetailInfo", "FamilyBattlePowerReward"}))
      << ::testing::PrintToString(vorn::e2e::RequestsTo(run, "game"));
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

}  // namespace
