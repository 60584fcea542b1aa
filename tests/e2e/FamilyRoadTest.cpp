// The family's account in the booted client on the field, against the game
// peer: the field menu opens the account information, which asks the game
// server for the family's details once and shows them; the first
// battle-power reward is claimed from its cell, the server grants it, the
// reward popup lists it and the cell shows it claimed. Then the family
// ability panel: a preset not in use is edited, and applying it saves it
// first; and the family is renamed with the name-change item of the bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "apps/vorn-client/ItemPresses.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIInputField.h"
#include "framework/WorldControl.h"
#include "shell/CooltimeManager.h"
#include "state/DataManager.h"
#include "state/cCostumeData.h"
#include "state/models/cPeerageData.h"
#include "state/models/cShopData.h"
#include "state/cFamilyData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cRewardTable.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/character/family/FamilyPowerReward.h"
#include "ui/screens/character/family/FamilyProfile.h"
#include "ui/screens/character/family/UIPanel_Account_Abillty.h"
#include "ui/screens/character/family/UIPanel_Account_Info.h"
#include "ui/screens/character/family/UIPopup_AccountAbility.h"
#include "ui/screens/character/family/UIPopup_ChangeGroupName.h"
#include "ui/screens/character/team/UIPopup_NameSetting.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

using namespace VORN;
using FamilyMenu = runmain::eMenuButton;

// Gives null unless the window exists, is open and is active in the hierarchy. The steps below
// rely on that one answer both ways: null means not yet open while they wait for a window, and
// closed again after they have pressed its button.
template <class W>
W* ShownFamilyWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

// A missing label reads as empty text, so a step that waits for text simply keeps waiting and an
// assertion on it fails instead of crashing.
std::string FamilyLabel(const engine::Text* label) { return label ? label->text() : std::string(); }

// The reward cell of a battle-power step on show, or none.
UISlot_FamilyPowerReward* FamilyRewardCell(UIPanel_Account_Info* panel, int64_t step) {
  UIEntry_AccountInfo* info = panel ? panel->_info.Get() : nullptr;
  if (!info || !info->_srPowerReward) return nullptr;
  // The step is matched on each cell's own record, not on its position in the list, and an
  // inactive cell is passed over even when its record matches. A null panel, a missing list or no
  // match all give null, so callers can ask before the panel is open.
  for (auto* cell : info->_srPowerReward->gameObject()->GetComponentsInChildren<UISlot_FamilyPowerReward>())
    if (cell->_rewardRecord && cell->_rewardRecord->REWARD_STEP == step && cell->gameObject()->activeInHierarchy())
      return cell;
  return nullptr;
}

// Claims the first reward in four phases. The fields keep what each phase saw, because the windows
// are gone by the time the test makes its assertions.
struct FamilyRoad : vorn::e2e::RoadPhases {
  std::string name, introduction, popupTitle;
  bool claimableBefore = false, lockedSecond = false, claimedAfter = false;
  size_t popupRows = 0;
  int64_t claimedStep = -1;

  // Called over and over with the current time; a call looks at the screen, presses at most what
  // the phase needs and returns. False means go on, and true comes only from the last phase, once
  // the claim shows. Each phase sets waited first, so a run that stops can name what it was
  // waiting for.
  bool Step(double now) {
    auto* panel = ShownFamilyWindow<UIPanel_Account_Info>();
    switch (phase) {
      case 0: {
        waited = "the family button of the field menu";
        ZoneWorld* zone = WorldManager::curZoneWorld();
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        // The menu is left alone until the zone, the HUD and the leader's pawn exist and no world
        // is loading.
        if (!zone || !hud || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn()) return false;
        if (panel) {
          // The family button is tried first. Only when that press does not go through and the
          // drop menu is closed is the menu opened, and a later call then tries the family button
          // again.
          Next(now);
        } else if (!Tapped(hud->MenuButton(FamilyMenu::FamilyAccount), now) && !hud->IsOpenDropMenu()) {
          Tapped(hud->MenuButton(FamilyMenu::DropMenuOpen), now);
        }
        return false;
      }
      case 1: {
        waited = "the family's details and its reward cells";
        UISlot_FamilyPowerReward* first = FamilyRewardCell(panel, 1);
        // A filled name label is taken as the sign that the family's details have come; the panel
        // alone may be open before them.
        if (!panel || !first || FamilyLabel(panel->_info->_txtFamilyName.Get()).empty()) return false;
        name = FamilyLabel(panel->_info->_txtFamilyName.Get());
        introduction = FamilyLabel(panel->_info->_txtFamiliyDesc.Get());
        // Read before the press, since the claim changes this same button. The values are taken
        // again on each call until the press goes through, so they show the cell as it was just
        // before the claim.
        claimableBefore = first->_btnClick && first->_btnClick->interactable();
        UISlot_FamilyPowerReward* second = FamilyRewardCell(panel, 2);
        // The button must exist and refuse presses. A missing cell therefore leaves this false and
        // fails the test, instead of passing for a locked one.
        lockedSecond = second && second->_btnClick && !second->_btnClick->interactable();
        if (Tapped(first->_btnClick.Get(), now)) Next(now);
        return false;
      }
      case 2: {
        waited = "the reward popup";
        auto* popup = ShownFamilyWindow<UIPopup_FamilyBattlePowerReward>();
        if (!popup || !popup->_info) return false;
        popupTitle = FamilyLabel(popup->_info->_txtTitle.Get());
        // Counts the entries the list was set up with, not the cells on screen. Title and count
        // are read before the close button is pressed, as the popup cannot be asked afterwards.
        popupRows = popup->_info->_scroll ? popup->_info->_scroll->ItemSetupArgList().size() : 0;
        if (Tapped(popup->_info->_btnClose.Get(), now)) Next(now);
        return false;
      }
      default: {
        waited = "the claimed cell";
        if (ShownFamilyWindow<UIPopup_FamilyBattlePowerReward>()) return false;
        UISlot_FamilyPowerReward* first = FamilyRewardCell(panel, 1);
        // A button that refuses presses is not proof enough, because the locked second cell looks
        // the same in that respect. The receipt area showing as well is what tells a claimed cell
        // from a locked one.
        claimedAfter = first && first->_btnClick && !first->_btnClick->interactable() && first->_goReceiptArea &&
                       first->_goReceiptArea->activeInHierarchy();
        // Taken from the client's data in the same call as the cell's look, so the test can check
        // that both agree on step 1.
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
  // An unfinished road leaves the fields at their defaults, so the test stops here with the logs
  // instead of adding a failure for each field.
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
  // Keeps every request whose name starts with Family, so a second details request or a repeated
  // claim would make the list longer and fail the comparison.
  for (const std::string& r : vorn::e2e::RequestsTo(run, "game"))
    if (r.rfind("Family", 0) == 0) heard.push_back(r);
  EXPECT_EQ(heard, (std::vector<std::string>{"FamilyDetailInfo", "FamilyBattlePowerReward"}))
      << ::testing::PrintToString(vorn::e2e::RequestsTo(run, "game"));
  // A refusal is reported even when the screen looked right, with the request and its outcome.
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

// The uid of one item in the bag: the rename finds the item by it, waits for it to leave the
// inventory, and the last request must carry it as ItemUid.
constexpr uint64_t kNameItem = 8000101;

// The ability panel from the field menu: preset 2 (not in use) shown, its
// first attack ability raised two levels, then applied; the name-change
// item's tooltip, the new name checked and taken.
struct FamilyPresetRoad : vorn::e2e::RoadPhases {
  vorn::client::PressPhases bag;  // the rename's own presses, from the bag
  int16_t activeBefore = 0, activeAfter = 0;
  std::string pointsBefore, pointsEdited;
  bool appliedLook = false, itemUsedUp = false, popupClosed = false;
  int pluses = 0, bagPhaseSeen = -1;
  std::string nameAfter;

  // Static, so the later preset test can use the lookup without a road of this type. It is null
  // whenever the panel is not shown, and callers look it up again on each call instead of keeping
  // the pointer.
  static UIEntry_AbilityInfo* Info() {
    auto* panel = ShownFamilyWindow<UIPanel_Account_Abillty>();
    return panel ? panel->_info.Get() : nullptr;
  }

  bool Step(double now) {
    DataManager* dm = DataManager::inst();
    UIEntry_AbilityInfo* info = Info();
    switch (phase) {
      case 0: {
        waited = "the family ability button of the field menu";
        auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
        if (!vorn::client::FieldSettled() || !hud || !dm) return false;
        if (info) {
          // Taken as soon as the panel is up, before another preset is shown or any level raised,
          // so these are the starting values: preset 1 in use and 10 points.
          activeBefore = dm->FamilyAbilityPresetNum();
          pointsBefore = FamilyLabel(info->_pointCount.Get());
          Next(now);
        } else if (!Tapped(hud->MenuButton(FamilyMenu::FamilyAbility), now) && !hud->IsOpenDropMenu()) {
          Tapped(hud->MenuButton(FamilyMenu::DropMenuOpen), now);
        }
        return false;
      }
      case 1:
        waited = "preset 2 shown";
        if (!info) return false;
        if (info->selectedPresetNum() == 2) {
          Next(now);
        } else {
          // The decks count from 0 and the presets from 1, so preset 2 is _decks[1]. Pressing it
          // changes the preset shown, not the one in use, which phase 4 changes.
          Tapped(info->_decks[1].Get(), now);
        }
        return false;
      case 2: {
        waited = "the level popup of the first attack ability";
        // The popup is looked for before the icon is pressed, so once it is open the phase moves
        // on without another press on the panel beneath.
        if (ShownFamilyWindow<UIPopup_AccountAbility>()) {
          Next(now);
        } else if (info) {
          // The first type is the attack group: the save heard at the end carries the raised
          // ability in its AttackList.
          UISlot_AbilityIcon* icon = info->_typeList[0]->_stepList[0]->_icon[1].Get();
          if (icon) Tapped(icon->_btn.Get(), now);
        }
        return false;
      }
      case 3: {
        waited = "two levels raised and taken";
        auto* popup = ShownFamilyWindow<UIPopup_AccountAbility>();
        // The phase begins with the popup open, so finding it closed means the levels were taken.
        // The panel's point label is read then, with the edit applied but the preset not yet in
        // use.
        if (!popup) {
          if (info) pointsEdited = FamilyLabel(info->_pointCount.Get());
          Next(now);
        } else if (pluses < 2) {
          // Only a press that went through is counted; one that did not is tried again on a later
          // call. The count goes 0, 1, 2, and from then on the level-up button is pressed until
          // the popup closes.
          if (Tapped(popup->_btnPlus.Get(), now)) ++pluses;
        } else {
          Tapped(popup->_btnLevelUp.Get(), now);
        }
        return false;
      }
      case 4:
        waited = "preset 2 applied";
        if (!info || !dm) return false;
        // The client's data decides when the preset is applied, and the button is pressed until it
        // says 2. The button's disabled look is read only after that, as it is a result of the
        // change and not the sign of it.
        if (dm->FamilyAbilityPresetNum() == 2) {
          activeAfter = dm->FamilyAbilityPresetNum();
          appliedLook = info->_btnSelect && info->_btnSelect->IsDisabledState();
          Next(now);
        } else {
          Tapped(info->_btnSelect.Get(), now);
        }
        return false;
      case 5: {
        waited = "the ability panel closed";
        auto* panel = ShownFamilyWindow<UIPanel_Account_Abillty>();
        if (!panel) {
          Next(now);
        } else {
          Tapped(panel->_btnQuit.Get(), now);
        }
        return false;
      }
      default:
        return Rename(now);
    }
  }

  // Carries on from the closed ability panel. The outer phase stays where it is from here on, and
  // bag.phase counts the steps: below 3 the tooltip helper works, at 3 the name is checked, at 4
  // it is taken, and after that the item has to be gone.
  bool Rename(double now) {
    auto* popup = ShownFamilyWindow<UIPopup_ChangeGroupName>();
    // Each step of the rename has the phase's whole time.
    if (bag.phase != bagPhaseSeen) {
      // phaseAt would otherwise stay at the moment the outer phase began, and all of the rename
      // would have to fit into the time of one phase. Starting bagPhaseSeen at -1 makes the first
      // call count as a change too.
      bagPhaseSeen = bag.phase;
      phaseAt = now;
    }
    if (bag.phase < 3) {
      // The helper is given the item to look for, the tooltip button to press and whether the
      // rename popup is up, which is the sign that the press worked.
      vorn::client::ThroughTooltip(
          bag, now, [](const cItemData& item) { return item.Uid() == kNameItem; }, &UIEntry_ItemTooltipGroupBtn::_btnApply,
          popup != nullptr);
      waited = "the name-change item's tooltip: " + bag.waited;
      return false;
    }
    DataManager* dm = DataManager::inst();
    switch (bag.phase) {
      case 3:
        waited = "the new name checked";
        if (!popup || !popup->_inputName) return false;
        // Written only while the field differs, so repeated calls do not touch a name whose check
        // is under way.
        if (popup->_inputName->text() != "Ember") popup->_inputName->SetText("Ember");
        // Whatever its name suggests, true is read here as a finished check that allows the
        // rename: while it is false the check button is pressed, and once it is true the road goes
        // on to the OK button.
        if (popup->isOverlap()) {
          bag.Next(now);
        } else {
          bag.Tapped(popup->_btnOverlap.Get(), now);
        }
        return false;
      case 4:
        waited = "the family renamed";
        if (popup) {
          bag.Tapped(popup->_btnOk.Get(), now);
          return false;
        }
        // The popup closing is not enough. The family's name in the client's data must have
        // changed as well before the road moves on.
        if (!dm || dm->FamilyName() != "Ember") return false;
        popupClosed = true;
        nameAfter = dm->FamilyName();
        bag.Next(now);
        return false;
      default:
        waited = "the name-change item used up";
        // A step of its own, because the item may leave the inventory in a later call than the one
        // that sees the new name. Without a DataManager it stays false and the wait goes on.
        itemUsedUp = dm && dm->inventoryData().GetInvenItem(kNameItem) == nullptr;
        return itemUsedUp;
    }
  }
};

// The family account's editors: the introduction's pen opens the notice
// editor with its field, the portrait opens the face choice with the
// family's heroes; each is left with its cancel. Then another hero's face
// and an introduction are chosen and kept, and the copy button copies the
// family's uid.
TEST(e2e_field, TheFamilyAccountsIntroductionAndPortraitOpenTheirEditors) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool noticeField = false;
  size_t faces = 0;
  std::string failure, shownIntroduction, copied;
  // The picked and the final index start at different values, 0 and -1, so their comparison at the
  // end cannot hold unless both were really read.
  int64_t portraitBefore = -1, portraitPicked = 0, portraitAfter = -1;
  static constexpr const char* kIntroduction = "Hunters of the north road";
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "family", VORN_CLIENT_CONTENT, road,
      [&](double now) {
        auto* panel = ShownFamilyWindow<UIPanel_Account_Info>();
        UIEntry_AccountInfo* info = panel ? panel->_info.Get() : nullptr;
        switch (road.phase) {
          case 0: {
            road.waited = "the family button of the field menu";
            vorn::e2e::OpenFromMenu(road, FamilyMenu::FamilyAccount, info != nullptr, now);
            return false;
          }
          case 1:
            road.waited = "the introduction's editor";
            if (auto* notice = ShownFamilyWindow<UIPopup_FamilyNotice>()) {
              // Noted before the cancel is pressed, while the editor can still be asked about its
              // field.
              noticeField = notice->_inputNewName && notice->_inputNewName->gameObject()->activeInHierarchy();
              if (road.Tapped(notice->_btnCancel.Get(), now)) road.Next(now);
            } else if (info) {
              road.Tapped(info->_btnModFamilyDesc.Get(), now);
            }
            return false;
          case 2:
            road.waited = "the portrait's face choice";
            // The notice has to be gone before the portrait behind it is pressed.
            if (ShownFamilyWindow<UIPopup_FamilyNotice>()) return false;
            if (auto* face = ShownFamilyWindow<UIPopup_ProfileFace>()) {
              if (face->_characterList) faces = face->_characterList->ItemSetupArgList().size();
              // An empty list keeps the popup open, since its rows may not be set up yet; it is
              // cancelled only after at least one hero has been counted.
              if (faces && road.Tapped(face->_btnCancel.Get(), now)) road.Next(now);
            } else if (info && info->_slotUserProfile) {
              road.Tapped(info->_slotUserProfile->_btnSelect.Get(), now);
            }
            return false;
          case 3:
            road.waited = "the face choice left";
            if (!ShownFamilyWindow<UIPopup_ProfileFace>()) {
              // The baseline is read after the cancelled visit, so phase 4 compares with the face
              // that is really in use. It is -1 when the slot is missing.
              portraitBefore = info && info->_slotUserProfile ? info->_slotUserProfile->characterIndex() : -1;
              road.Next(now);
            }
            return false;
          case 4:
            // Another hero's face chosen this time, and kept.
            road.waited = "another face chosen";
            if (auto* face = ShownFamilyWindow<UIPopup_ProfileFace>()) {
              // 0 is treated as nothing chosen and the baseline as no change; any other index is
              // the pick, kept for comparing with the panel.
              if (face->_newCharacterIndex() != 0 && face->_newCharacterIndex() != portraitBefore) {
                portraitPicked = face->_newCharacterIndex();
                road.Next(now);
                return false;
              }
              // Presses the first row on show whose select frame is off, and only one per call. If
              // that happens to be the hero already in use, the check above does not accept it,
              // and the next call finds that row framed and presses another.
              for (const auto& c : face->_characterList->ViewItemList())
                if (auto* row = dynamic_cast<UISlot_ProfileFace*>(c.Get());
                    row && row->gameObject()->activeInHierarchy() && row->_selectFrame && !row->_selectFrame->activeSelf()) {
                  road.Tapped(row->_btnSelect.Get(), now);
                  break;
                }
            } else if (info && info->_slotUserProfile) {
              road.Tapped(info->_slotUserProfile->_btnSelect.Get(), now);
            }
            return false;
          case 5:
            road.waited = "the chosen face on the panel";
            // The popup is confirmed until it closes, and only then is the panel's portrait read.
            // The phase stays until that portrait equals the pick, which allows for a panel that
            // is updated late.
            if (auto* face = ShownFamilyWindow<UIPopup_ProfileFace>()) {
              road.Tapped(face->_btnOk.Get(), now);
              return false;
            }
            if (info && info->_slotUserProfile) portraitAfter = info->_slotUserProfile->characterIndex();
            if (portraitAfter == portraitPicked) road.Next(now);
            return false;
          case 6:
            // The introduction written this time, and kept.
            road.waited = "the new introduction on the panel";
            if (auto* notice = ShownFamilyWindow<UIPopup_FamilyNotice>()) {
              // Asked before the text is set, so the field is written only on a call that can go
              // on to press OK, right before that press.
              if (road.TooSoon(now, notice->_btnOk.Get())) return false;
              notice->_inputNewName->SetText(kIntroduction);
              road.Tapped(notice->_btnOk.Get(), now);
            } else if (info && info->_txtFamiliyDesc && info->_txtFamiliyDesc->text() == kIntroduction) {
              shownIntroduction = info->_txtFamiliyDesc->text();
              road.Next(now);
            } else if (info) {
              road.Tapped(info->_btnModFamilyDesc.Get(), now);
            }
            return false;
          default:
            road.waited = "the family's uid copied";
            // The clipboard is compared before the button is pressed, so the press of one call is
            // confirmed by the next. The uid has to be there as plain decimal digits, with nothing
            // around it.
            if (DataManager* dm = DataManager::inst(); dm && engine::Clipboard::text() == std::to_string(dm->FamilyUid())) {
              copied = engine::Clipboard::text();
              return true;
            }
            if (info) road.Tapped(info->_btnCopy.Get(), now);
            return false;
        }
      },
      failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(noticeField) << "the editor offers its text field";
  EXPECT_GT(faces, 0u) << "the face choice lists the family's heroes";
  EXPECT_NE(portraitPicked, portraitBefore);
  EXPECT_EQ(portraitAfter, portraitPicked) << "the chosen hero's face is the family's picture";
  EXPECT_EQ(shownIntroduction, kIntroduction);
  EXPECT_FALSE(copied.empty()) << "the copy button puts the family's uid on the clipboard";
  // The game server heard the introduction once, as written.
  std::vector<std::string> told;
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "NtfyFamilyIntroduceUpdate"; }))
    told.push_back(e.fields);
  // The editor was opened twice and cancelled the first time, so a single entry also shows that
  // leaving it by cancel told the server nothing.
  EXPECT_EQ(told, std::vector<std::string>{"sNetSend_NtfyFamilyIntroduceUpdate { Introduce: \"Hunters of the north road\" }"})
      << run.peers;
}

TEST(e2e_field, AFamilyPresetIsSavedBeforeItIsAppliedAndTheFamilyIsRenamedWithItsItem) {
  FamilyPresetRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "family", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "/" << road.bag.phase << " waiting for " << road.waited
      << "\n" << run.peers << run.log;
  EXPECT_EQ(road.activeBefore, 1);
  EXPECT_EQ(road.pointsBefore, "10");
  EXPECT_EQ(road.pointsEdited, "8") << "two levels of one point each";
  EXPECT_EQ(road.activeAfter, 2);
  EXPECT_TRUE(road.appliedLook) << "the shown preset is the one in use";
  EXPECT_TRUE(road.popupClosed);
  EXPECT_EQ(road.nameAfter, "Ember");
  EXPECT_TRUE(road.itemUsedUp);

  // What the game server heard, in order: the edited preset saved, then
  // applied; the name checked, then paid with the item.
  std::vector<std::string> heard;
  // Every preset request is kept by its prefix, so an extra save or change would raise the count.
  // The name check and the item's use are matched by their full names.
  for (const auto& e : run.peerEntries) {
    if (e.server != "game") continue;
    if (e.request.rfind("FamilyAbilityPreset", 0) == 0 || e.request == "FamilyNameDuplicateCheck" ||
        e.request == "ItemUseChangeFamilyName")
      heard.push_back(e.request + " " + e.fields);
    if (e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
  }
  // Stops here on a wrong count, because the lines below index the list up to heard[3].
  ASSERT_EQ(heard.size(), 4u) << ::testing::PrintToString(heard);
  // Two plus presses put ability 5001 at level 2 for one point each: UsingPoint is 2, and the
  // panel's 10 points become 8. The save must come before the change to preset 2, though the road
  // pressed only the apply button in between.
  EXPECT_EQ(heard[0],
            "FamilyAbilityPresetSave sNetSend_FamilyAbilityPresetSave { PresetInfo: sNetFamilyAbilityPresetInfo { "
            "PresetNum: 2, UsingPoint: 2, PresetName: \"Hunt\", AttackList: [sNetFamilyAbilityInfo { FamilyAbilityIdx: "
            "5001, Level: 2 }], DefenseList: [], UtilityList: [] } }");
  EXPECT_EQ(heard[1], "FamilyAbilityPresetChange sNetSend_FamilyAbilityPresetChange { PresetNum: 2 }");
  EXPECT_EQ(heard[2], "FamilyNameDuplicateCheck sNetSend_FamilyNameDuplicateCheck { FamilyName: \"Ember\" }");
  EXPECT_EQ(heard[3],
            "ItemUseChangeFamilyName sNetSend_ItemUseChangeFamilyName { ItemUid: 8000101, NewFamilyName: \"Ember\" }");
}

// The shown preset renamed from its name button, reset after its question,
// and the third preset bought from its tab after the price is asked: the game
// server hears each, and the tabs show what it answered.
TEST(e2e_field, AFamilyPresetIsRenamedResetAndAThirdBoughtFromItsTab) {
  vorn::e2e::PopupSteps road;
  // Looks the panel up again for each step, as the steps run long after they are added here and
  // the panel may not be open yet.
  const auto info = [] { return FamilyPresetRoad::Info(); };
  road.FromMenu<UIPanel_Account_Abillty>(FamilyMenu::FamilyAbility, "the family ability panel");
  // Gives the button to press, or null while the panel is not up, which leaves the step waiting
  // for its popup.
  road.Press<UIPopup_NameSetting>("the preset's name popup", [&]() -> engine::Component* {
    UIEntry_AbilityInfo* i = info();
    return i ? i->_btnRename.Get() : nullptr;
  });
  // The steps hold these locals by reference and run inside Play, so the locals must stay alive
  // until it returns.
  std::string shownName;
  road.Then("the new name on its tab", [&](double now) {
    if (auto* popup = vorn::e2e::OpenWindow<UIPopup_NameSetting>()) {
      if (road.TooSoon(now, popup->_btnOk.Get())) return false;
      popup->_inpteamSetName->SetText("Bulwark");
      road.Tapped(popup->_btnOk.Get(), now);
      return false;
    }
    UIEntry_AbilityInfo* i = info();
    // Tab 0 is preset 1, the one the rename request names. A missing panel or label gives an empty
    // string, and the step goes on waiting.
    shownName = i && i->_deckNames[0] ? FamilyLabel(i->_deckNames[0].Get()) : "";
    return shownName == "Bulwark";
  });
  std::string question;
  // Reading the question and answering it are two steps, so the text is kept while the dialog is
  // sure to be open.
  road.Then("the reset's question", [&](double now) {
    if (auto* dialog = vorn::e2e::OpenWindow<UIPopup_Common>()) {
      question = dialog->_txtContents ? dialog->_txtContents->text() : "";
      return true;
    }
    if (UIEntry_AbilityInfo* i = info()) road.Tapped(i->_btnReset.Get(), now);
    return false;
  });
  road.Then("the reset agreed", [&](double now) {
    if (auto* dialog = vorn::e2e::OpenWindow<UIPopup_Common>()) {
      road.Tapped(dialog->BtnConfirm(), now);
      return false;
    }
    // The step before ended with the dialog open, so not finding it here means the confirm press
    // closed it.
    return true;
  });
  // The third preset is not owned yet, so pressing its tab has to bring up the price instead of
  // showing the preset.
  road.Press<UIPopup_Common_Cost>("the third preset's price", [&]() -> engine::Component* {
    UIEntry_AbilityInfo* i = info();
    return i ? i->_decks[2].Get() : nullptr;
  });
  int16_t shownAfter = 0;
  road.Then("the third preset bought and shown", [&](double now) {
    if (auto* cost = vorn::e2e::OpenWindow<UIPopup_Common_Cost>()) {
      road.Tapped(cost->BtnEnter(), now);
      return false;
    }
    UIEntry_AbilityInfo* i = info();
    if (!i) return false;
    // Read once the price popup has closed. The step ends only when the panel itself shows preset
    // 3, so a purchase that left the old tab selected would not pass.
    shownAfter = static_cast<int16_t>(i->selectedPresetNum());
    return shownAfter == 3;
  });
  vorn::e2e::ScreenRoad family{.scenario = "family-presets", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = family.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(family.Done(run, road, road.Last())) << family.Story(run, road);
  EXPECT_EQ(shownName, "Bulwark");
  // Compared through the string table, so the test follows the shipped wording and checks only
  // that the right message was asked.
  EXPECT_EQ(question, TableManager::GetLocalizeString("ERRMSG_FAMILY_ABILITY_DELITE"));
  EXPECT_EQ(shownAfter, 3);
  std::vector<std::string> heard;
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) {
         return r == "FamilyAbilityPresetNameChange" || r == "FamilyAbilityPresetReset" || r == "FamilyAbilityPresetBuy";
       }))
    heard.push_back(e.request + " " + e.fields);
  // The purchase carries no preset number; that it was the third one is shown by the tab selected
  // afterwards. Rename and reset both name preset 1, the one on show when they were pressed.
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "FamilyAbilityPresetNameChange sNetSend_FamilyAbilityPresetNameChange { PresetNum: 1, PresetName: \"Bulwark\" }",
                       "FamilyAbilityPresetReset sNetSend_FamilyAbilityPresetReset { PresetNum: 1 }",
                       "FamilyAbilityPresetBuy sNetSend_FamilyAbilityPresetBuy {}"}))
      << run.peers;
}

// The game server's news for the family: at the field's arrival its new
// ability points, a purchase come into the cash locker, a skill's running
// cool-down, its peerage, its experience, a costume it owns and a time sale; with the first ping's answer new mail, for which the field lists the normal box again from the
// web server.
TEST(e2e_field, TheFamilysPointsLockerCoolDownPeerageAndMailNewsFromTheGameServerReachTheClient) {
  // These steps press nothing and only watch the client's data. They are checked one after
  // another, so news that arrived before its turn still counts as long as the data holds it.
  vorn::e2e::PopupSteps road;
  road.Then("the family's five ability points", [&](double) { return VORN::DataManager::inst()->FamilyAbilityPoint() == 5; });
  road.Then("the locker's purchase", [&](double) { return VORN::DataManager::inst()->CashItems().ContainsKey(9301); });
  road.Then("the chain skill cooling down", [&](double) {
    return VORN::CooltimeManager::HasCooltime(VORN::eCooltimeType::USE_SKILL, std::string("7000001_7012"));
  });
  road.Then("the warrior's peerage", [&](double) {
    return VORN::DataManager::inst()->PeerageData().MyPeerage() == VORN::eNetPeerage::WARRIOR;
  });
  road.Then("the family's experience", [&](double) { return VORN::DataManager::inst()->FamilyLevelExp() == 340; });
  road.Then("the knight's second clothes owned", [&](double) {
    const auto& owned = VORN::DataManager::inst()->CostumeData().HasCostumeIdxs();
    return std::find(owned.begin(), owned.end(), 11012) != owned.end();
  });
  road.Then("the time sale of product 50", [&](double) {
    return VORN::DataManager::inst()->ShopData().shopTimeSaleInfo.ContainsKey(50);
  });
  vorn::e2e::ScreenRoad news{.scenario = "field-news", .content = VORN_CLIENT_CONTENT};
  // The steps can all be met before that ping, and the checks below need the run to last until the
  // mail has been listed again.
  news.after = 45;  // past the first ping
  const vorn::e2e::RoadRun run = news.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(news.Done(run, road, road.Last())) << news.Story(run, road);
  double pushedAt = -1;
  bool listedAgain = false;
  for (const auto& e : run.peerEntries) {
    // Only the first ping sets the time, and -1 stands for none heard. A mail list counts from
    // then on: with lists at 12 and 31 and the ping at 30, only the one at 31 does, so the list
    // asked for earlier cannot pass for the refresh.
    if (e.server == "game" && e.request == "Ping" && pushedAt < 0) pushedAt = e.time;
    if (pushedAt >= 0 && e.server == "web" && e.request == "MailList" && e.time >= pushedAt) listedAgain = true;
  }
  EXPECT_GE(pushedAt, 0) << run.peers;
  EXPECT_TRUE(listedAgain) << "no mail list after the refresh push\n" << run.peers;
}

}  // namespace
