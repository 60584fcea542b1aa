/*
 * Plays the growth of one hero through its screens, and a stance change on the field, as phases
 * advanced by repeated Step calls. Each call finds the windows again, makes at most one press and
 * keeps no window pointer for the next. HeroGrowthPresses goes through level-up, promotion, stance
 * unlock and skill level-up in that order, copying labels and client data into seen_ before it
 * presses a page away. Phase 5 can hand over to PromotionTutorial, and phases 12 and 13 loop while
 * levels are being refused. StanceChangePresses is separate and works on the leader's skill bar
 * alone.
 */
#include "apps/vorn-client/HeroGrowthPresses.h"

#include "engine/GameObject.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "state/cInventoryData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/screens/character/growth/UIEntry_CharacterLevelUpReward.h"
#include "ui/screens/character/growth/UIEntry_CharacterPower.h"
#include "ui/screens/character/growth/UIEntry_CharacterStatus.h"
#include "ui/screens/character/growth/UIEntry_StanceInfo.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterPromotion.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP_ALL.h"
#include "ui/screens/character/hero/UIEntry_CharacterCenterSkill.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/tutorial/UITutorial_Quest_18_Promotion.h"
#include "ui/framework/UISmallComponents.h"

namespace vorn::client {

namespace {

// A closed window keeps its object (its canvas is off): open means listed.
template <class T>
T* OpenGrowthWindow() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

// Turns a label made of digits alone into its number, and gives -1 for an empty label or one with
// another character. The bound is tested before each multiplication, so "1000" gives 1000 while
// "100000" gives -1, and the int cannot overflow however long the label is.
int LevelOf(const std::string& label) {
  int level = 0;
  for (char c : label) {
    if (c < '0' || c > '9') return -1;
    if (level > 1000) return -1;
    level = level * 10 + (c - '0');
  }
  return label.empty() ? -1 : level;
}

}  // namespace

bool HeroGrowthPresses::Step(double now) {
  using namespace VORN;
  using Menu = runmain::eMenuButton;
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  auto* panel = OpenGrowthWindow<UIPanel_CharacterManage_New>();
  UIEntry_CharacterInfo* info = panel ? panel->_charInfo.Get() : nullptr;
  // Null when the panel is closed or its status entry is of another type; phases 2 and 5 then wait
  // without pressing.
  auto* status = info ? dynamic_cast<UIEntry_CharacterStatus*>(info->_charStatus.Get()) : nullptr;
  // An empty string stands for "not shown yet", which phase 1 relies on before it takes the first
  // reading.
  auto power = [info] { return info && info->_charPower ? LabelText(info->_charPower->_txtPower.Get()) : std::string(); };
  // Looks the hero up at each call, so levels and stances are those the client holds at that
  // moment. The result can be null.
  auto knight = [this] {
    DataManager* dm = DataManager::inst();
    return dm ? dm->GetHaveCharacterData(options_.hero) : nullptr;
  };
  switch (phase) {
    case 0:
      if (!FieldSettled() || !hud) return false;
      waited = "the drop menu";
      if (hud->IsOpenDropMenu())
        Next(now);
      else
        Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
      return false;
    case 1:
      waited = "the hero panel on the knight";
      // The panel must be on the wanted hero and have its power filled in, or powerBefore would be
      // empty or another hero's. If it opens on a different hero, nothing is pressed and the phase
      // goes on waiting.
      if (panel && panel->currentSelectedCharData() && panel->currentSelectedCharData()->Uid() == options_.hero &&
          status && !power().empty()) {
        seen_.powerBefore = power();
        Next(now);
      } else if (!panel && hud) {
        Tapped(hud->MenuButton(Menu::HeroMain), now);
      }
      return false;
    case 2:
      waited = "the level-up popup from the status tab";
      if (OpenGrowthWindow<UIPopup_CharacterLevelUP>())
        Next(now);
      else if (status)
        Tapped(status->BtnLevelUp(), now);
      return false;
    case 3: {
      auto* popup = OpenGrowthWindow<UIPopup_CharacterLevelUP>();
      UIEntry_CharacterLevelUp* e = popup ? popup->_info.Get() : nullptr;
      waited = "the automatic choice";
      if (!e) return false;
      // handUse doubles as the mark that this part is done: it stays empty until the card's use
      // count reads "1", and then the block is skipped for good.
      if (options_.cardByHand && seen_.handUse.empty()) {
        waited = "a card added by hand";
        UISlot_LevelUpCard* card = e->GetViewExpItemSlot(5101);
        if (!card) return false;
        if (LabelText(card->_txtUseCount.Get()) == "1") {
          seen_.handUse = LabelText(card->_txtUseCount.Get());
          seen_.handLevel = LabelText(e->_txtAddLv.Get());
        } else {
          Tapped(card->BtnPlus(), now);
        }
        return false;
      }
      // The hand-added card may already make the label read "+1", which would let the check below
      // pass without the automatic choice. One press of it is therefore forced first, and the flag
      // is set only when that press lands.
      if (options_.cardByHand && !autoAfterHand_) {
        autoAfterHand_ = Tapped(e->_btnAutoSelect.Get(), now);
        return false;
      }
      // The run expects a choice worth exactly one level, and the level-up is not sent while the
      // label reads anything else.
      if (LabelText(e->_txtAddLv.Get()) != "+1") {
        Tapped(e->_btnAutoSelect.Get(), now);
        return false;
      }
      seen_.addLevel = LabelText(e->_txtAddLv.Get());
      if (Tapped(e->BtnHeroLevelUp(), now)) Next(now);
      return false;
    }
    case 4: {
      auto* popup = OpenGrowthWindow<UIPopup_CharacterLevelUP>();
      UIEntry_CharacterLevelUp* e = popup ? popup->_info.Get() : nullptr;
      UIEntry_CharacterLevelUpReward* page = e ? e->_characterLevelUpReward.Get() : nullptr;
      waited = "the level-up result page";
      // The popup's closing ends the phase, so this test comes before anything is read from its
      // page.
      if (!popup) {
        Next(now);
        return false;
      }
      // Cards past the tier's cap: the player agrees to the loss.
      if (auto* dialog = OpenGrowthWindow<UIPopup_Common>(); dialog && seen_.levels.empty()) {
        // The text is kept before the dialog is answered. Once levels has been recorded, a common
        // dialog is no longer taken for this warning.
        seen_.wasteWarning = LabelText(dialog->_txtContents.Get());
        Tapped(dialog->_btnAnswers[2].Get(), now);
        return false;
      }
      if (!Live(page)) return false;
      // Recorded on the first look at the page only, as closing it may take several looks. The
      // joined text contains " -> " and so is never empty afterwards, which makes it a sound mark.
      // The label gives the levels shown, while levelAfterCards and cardsLeft come from the
      // client's data.
      if (seen_.levels.empty()) {
        seen_.levels = LabelText(page->_txtPreLevel.Get()) + " -> " + LabelText(page->_txtCurLevel.Get());
        seen_.levelAfterCards = knight() ? knight()->Level() : 0;
        seen_.cardsLeft = DataManager::inst()->inventoryData().GetInvenItemCnt(5101);
      }
      Tapped(page->_btnConfirm.Get(), now);
      return false;
    }
    case 5:
      // Holds the phase until the tutorial has closed; from then on PromotionTutorial returns true
      // at once and the promotion button is pressed as usual.
      if (options_.promotionTutorial && !PromotionTutorial(now)) return false;
      waited = "the promotion popup from the status tab";
      if (OpenGrowthWindow<UIPopup_CharacterPromotion>())
        Next(now);
      else if (status)
        Tapped(status->BtnPromotion(), now);
      return false;
    case 6: {
      auto* popup = OpenGrowthWindow<UIPopup_CharacterPromotion>();
      UIEntry_CharacterPromotion* e = popup ? popup->_info.Get() : nullptr;
      waited = "the promotion's requirements";
      // The popup can be open before its entry is set up, so the press waits for that.
      if (!e || !e->isSetupComplete()) return false;
      if (Tapped(e->_btnPromotion.Get(), now)) Next(now);
      return false;
    }
    case 7: {
      auto* popup = OpenGrowthWindow<UIPopup_CharacterPromotion>();
      UIEntry_CharacterPromotion* e = popup ? popup->_info.Get() : nullptr;
      UIEntry_CharacterPromotionReward* page = e ? e->_resultEntry.Get() : nullptr;
      waited = "the promotion's result page";
      if (!popup) {
        Next(now);
        return false;
      }
      if (!Live(page)) return false;
      // Like the level-up page, read before the confirm press and not again once the level label
      // is held. The currency is taken here too, so vis is the balance after the promotion.
      if (seen_.promotedLevel.empty()) {
        seen_.promotedLevel = LabelText(page->_txtCharLv.Get());
        seen_.levelAfterPromotion = knight() ? knight()->Level() : 0;
        seen_.vis = DataManager::inst()->GetCurrencyCount(eNetCurrencyType::VIS);
      }
      Tapped(page->_btnConfirm.Get(), now);
      return false;
    }
    case 8:
      waited = "the skill tab";
      if (panel && panel->currentTab() == UIPanel_CharacterManage_New::TYPE::Skill)
        Next(now);
      else if (panel)
        Tapped(panel->_tglSkillTab.Get(), now);
      return false;
    case 9: {
      waited = "the stance unlock popup from the second stance";
      if (OpenGrowthWindow<UIPopup_CharacterStanceUnlock>()) {
        seen_.stanceOpen = true;
        Next(now);
        return false;
      }
      auto* group = info ? dynamic_cast<UIEntry_StanceInfoGroup*>(info->_charStanceInfo.Get()) : nullptr;
      UIEntry_StanceInfo* shown = nullptr;
      // The unlock button is looked for among the stance entries now on screen. Until one shows,
      // the branch below presses the second stance's icon to bring it up.
      if (group && Live(group))
        for (const auto& entry : group->EntryStanceInfos())
          if (entry && Live(entry.Get()) && Live(entry->BtnStanceUnlock())) shown = entry.Get();
      if (shown)
        Tapped(shown->BtnStanceUnlock(), now);
      else if (info && info->_charCenterSkill && info->_charCenterSkill->stanceIcon2())
        Tapped(info->_charCenterSkill->stanceIcon2()->Btn(), now);
      return false;
    }
    case 10: {
      auto* popup = OpenGrowthWindow<UIPopup_CharacterStanceUnlock>();
      waited = "the stance unlocked";
      const auto hero = knight();
      // Both are needed: the stance unlocked in the hero's data and the popup gone. The closing
      // alone would not prove the unlock, and a popup left open would stand over the skill press
      // that follows.
      if (!popup && hero && hero->IsUnlockStance(options_.stance)) {
        Next(now);
        return false;
      }
      if (popup && popup->isUnlockPossible()) Tapped(popup->BtnUnlock(), now);
      return false;
    }
    case 11: {
      waited = "the skill level-up popup from the skill's detail";
      if (OpenGrowthWindow<UIPopup_CharacterSkillLevelUP>()) {
        Next(now);
        return false;
      }
      auto* detail = info ? dynamic_cast<UIEntry_CharacterManageSkillInfo*>(info->_charSkillInfo.Get()) : nullptr;
      // Two presses on separate looks: a skill slot of the second stance first, then the level-up
      // button in the detail it opens. skillDetailShown is noted just before the second press,
      // while the detail is still there to ask.
      if (detail && Live(detail) && detail->isSkillLvUpPossible()) {
        seen_.skillDetailShown = detail->IsRevealed();
        Tapped(detail->BtnSkillLevelUp(), now);
      }
      else if (info && info->_charCenterSkill)
        Tapped(info->_charCenterSkill->_skillSlots02[0] ? info->_charCenterSkill->_skillSlots02[0]->GetButton() : nullptr,
               now);
      return false;
    }
    case 12: {
      auto* popup = OpenGrowthWindow<UIPopup_CharacterSkillLevelUP>();
      UIEntry_CharacterSkillLevelUp* e = popup ? popup->_info.Get() : nullptr;
      // Two flags tell three states apart: not opened yet, open and already read, and closed
      // again. With levelUpAllOpened_ alone, the closed popup would be waited on forever; without
      // it, a closed popup would look like one never opened.
      if (options_.levelUpAll && !levelUpAllSeen_) {
        waited = "the level-up-all popup read and closed";
        if (auto* all = OpenGrowthWindow<UIPopup_CharacterSkillLevelUP_ALL>()) {
          // The plan is read on the first look only. These lists are appended to, so a second
          // reading while the popup closes would double them.
          if (!levelUpAllOpened_)
            for (const auto& name : all->_txtStanceName)
              if (Live(name.Get())) seen_.allStances.push_back(LabelText(name.Get()));
          if (!levelUpAllOpened_) {
            for (const auto* cells : {&all->_slotSkills01, &all->_slotSkills02})
              for (const auto& cell : *cells)
                if (Live(cell.Get()))
                  seen_.allPlan.push_back(LabelText(cell->_txtcurLevel.Get()) + " -> " +
                                          LabelText(cell->_txtnextLevel.Get()));
            for (const auto& icon : all->_slotRequireItems)
              if (Live(icon.Get()) && icon->ItemData())
                seen_.allItems.emplace_back(icon->ItemData()->Index(), icon->ItemData()->StackCount());
            seen_.allRequireVis = LabelText(all->_txtRequireVis.Get());
            seen_.allHasVis = LabelText(all->_txtHasVis.Get());
          }
          levelUpAllOpened_ = true;
          Tapped(all->_btnClose.Get(), now);
        } else if (levelUpAllOpened_) {
          levelUpAllSeen_ = true;
        } else if (e) {
          Tapped(e->_btnSkillLevelUpAll.Get(), now);
        }
        return false;
      }
      if (options_.skillLevels.empty()) return Next(now), false;
      const int wanted = options_.skillLevels[levelAt_];
      waited = "skill level " + std::to_string(wanted) + " chosen and sent";
      if (!e) return false;
      const int target = LevelOf(LabelText(e->_txtTargetSkillLv.Get()));
      if (target < 0) return false;
      // Moves the target toward the wanted level one press per look and reads the label again each
      // time. For a target of 5 and a wanted 2, _btnPreLv is pressed until the label reads 2.
      if (target != wanted) {
        Tapped(target < wanted ? e->_btnNextLv.Get() : e->_btnPreLv.Get(), now);
        return false;
      }
      // Every level but the last is expected to be refused. With skillLevels = {5, 2}, 5 is sent
      // and phase 13 waits for its message, then 2 is sent and the run goes straight to phase 14.
      const bool refused = levelAt_ + 1 < options_.skillLevels.size();
      if (refused) seen_.targetBeforeRefusal = std::to_string(target);
      if (Tapped(e->BtnSkillLevelUp(), now)) {
        Next(now);
        // The second Next skips phase 13, which would otherwise wait for a message that is not
        // due.
        if (!refused) Next(now);  // no refusal to await
      }
      return false;
    }
    case 13: {
      // The message strip stands outside the window list.
      auto* message = UIManager::GetWindow<UISystem_MessagePanel>();
      waited = "the refusal's message";
      if (!message || message->LastText().empty()) return false;
      seen_.refusals.push_back(message->LastText());
      // Moves to the next level and goes back to phase 12. Next only leads forward, so phase and
      // phaseAt are set by hand. levelAt_ stays within the list because this phase is entered from
      // a level that has one after it.
      ++levelAt_;
      phase = 12;
      phaseAt = now;
      return false;
    }
    case 14: {
      auto* popup = OpenGrowthWindow<UIPopup_CharacterSkillLevelUP>();
      const auto hero = knight();
      const auto skill = hero ? hero->GetSkillData(options_.skill) : nullptr;
      const int wanted = options_.skillLevels.empty() ? 0 : options_.skillLevels.back();
      waited = "the skill at level " + std::to_string(wanted) + " and its popup closed";
      // Waits for the hero's data to hold the last level of the list, and only then closes the
      // popup; powerAfter is read after that, with the hero panel uncovered.
      if (!skill || skill->Level() != wanted) return false;
      seen_.skillLevel = skill->Level();
      if (!popup) {
        seen_.powerAfter = power();
        phase = kDone;
        phaseAt = now;
        return true;
      }
      Tapped(popup->_info ? popup->_info->BtnClose() : nullptr, now);
      return false;
    }
    default: return true;
  }
}

// Has two stages split by tutorialShown_: pick the hero in the list until the tutorial shows, then
// press its pointers until it no longer does. Without the flag, "not shown" could not be told as
// before or after.
bool HeroGrowthPresses::PromotionTutorial(double now) {
  using namespace VORN;
  if (seen_.tutorialClosed) return true;
  // Tutorial windows stand outside the window list.
  auto* tutorial = UIManager::GetWindow<UITutorial_Quest_18_Promotion>();
  const bool shown = tutorial && tutorial->IsShow();
  if (!tutorialShown_) {
    waited = "the promotion tutorial from the knight picked in the hero list";
    if (shown) {
      tutorialShown_ = true;
      DataManager* dm = DataManager::inst();
      // Asked on the very look that first finds the tutorial, since a later one could not show
      // whether the bit was set at opening.
      seen_.tutorialSavedAtOpen = dm && dm->IsTutorialState(Types::eTutorialSaveType::Promotion);
      return false;
    }
    auto* panel = OpenGrowthWindow<UIPanel_CharacterManage_New>();
    UICharaterList* list = panel ? panel->CharacterList() : nullptr;
    auto* cell = list ? list->CellOf(options_.hero) : nullptr;
    if (cell) Tapped(cell->BtnSelected(), now);
    return false;
  }
  waited = "the promotion tutorial closed by its pointer";
  if (!shown) {
    seen_.tutorialClosed = true;
    // The phase number stays at 5, so its start time is renewed here and the wait for the
    // promotion popup counts from the tutorial's end.
    phaseAt = now;
    return true;
  }
  UITutorial_BaseItem* step = tutorial->CurrentStep();
  // A step is pressed once it is armed and has a button, and its type name is kept only if the
  // press landed.
  if (step && step->IsArmed() && step->_uiButton && Tapped(step->_uiButton.Get(), now))
    seen_.tutorialSteps.push_back(step->GetType().name);
  return false;
}

namespace {

// Finds the live bar whose slot is the leader's, or null. It is looked up on each Step, so a bar
// that is replaced or hidden is not held on to.
VORN::UIEntry_ControlSkill* LeaderSkillBar() {
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  VORN::DataManager* dm = VORN::DataManager::inst();
  if (!hud || !dm || !hud->_controlGroupUI) return nullptr;
  for (const auto& bar : hud->_controlGroupUI->Skills())
    if (bar && Live(bar.Get()) && bar->Slot() == dm->LeaderSlotIndex()) return bar.Get();
  return nullptr;
}

}  // namespace

bool StanceChangePresses::Step(double now) {
  VORN::UIEntry_ControlSkill* bar = LeaderSkillBar();
  switch (phase) {
    case 0:  // the field standing: a short press on the other stance's icon
      waited = "the leader's skill bar with its other stance";
      // A stance change still cooling down is waited out, not pressed through. The stance asked
      // for must be the one behind icon 1, because phase 1 waits for exactly that index.
      if (!FieldSettled() || !bar || bar->IsStanceChangeCoolTime()) return false;
      // Taken before the press, and again on each look until it lands, so it is the stance the
      // change starts from.
      before = bar->CurStanceIndex();
      if (Tapped(bar->_stanceIcons[1].Get(), now)) Next(now);
      return false;
    case 1:  // the bar on the new stance
      waited = "the skill bar on stance " + std::to_string(stance_) + " (on " +
               std::to_string(bar ? bar->CurStanceIndex() : 0) + ")";
      if (!bar || bar->CurStanceIndex() != stance_) return false;
      after = bar->CurStanceIndex();
      Next(now);
      return true;
    default: return true;
  }
}

}  // namespace vorn::client
