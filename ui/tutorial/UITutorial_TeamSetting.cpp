/*
 * Has the player put a given hero into the first team slot, in seven steps from the HUD's drop
 * menu to the team panel's back button. Most steps wait for their window, fetch it and pass one
 * button to Press. The first also clears the HUD, and the fourth finds the hero's cell in a
 * scrolling list and arms itself by hand. Two windows alternate: the panel opens the picker, the
 * picker's apply returns to the panel, and the team is then accepted there.
 */
#include "ui/tutorial/UITutorial_TeamSetting.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "engine/GameObject.h"
#include "framework/UIButton.h"
#include "shell/Consts.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/team/UIPanel_TeamManage.h"
#include "ui/screens/character/team/UIPopup_TeamSelect.h"
#include "ui/screens/character/team/UISlot_TeamManageEntry.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace team_tutorial {

// Key of the system value that names the hero; the fourth step reads it when it runs.
constexpr const char* kHero = "TUTORIAL_TEAMSETTING_HERO_INDEX";

bool TeamPanelOpen() { return UIManager::HasOpenWindow<UIPanel_TeamManage>(); }
bool TeamSelectOpen() { return UIManager::HasOpenWindow<UIPopup_TeamSelect>(); }

// A skill reserved on the HUD would fire into the new team: every shown
// entry lets go of its reservation and hides its marks.
void ClearSkillReservations() {
  // Does nothing without a HUD or control group, and passes over entries and slots that are not
  // shown.
  UIPanel_RunMain* hud = tutorial::Hud();
  UIEntry_ControlGroup* group = hud ? hud->_controlGroupUI.Get() : nullptr;
  if (!group) return;
  for (const auto& ref : group->Skills()) {
    UIEntry_ControlSkill* entry = ref.Get();
    if (!entry || !entry->IsShow()) continue;
    // Comes before the test for a skill set, so an entry without one still drops its reservation.
    entry->ResetUseSkill();
    UIEntry_ControlSkill::sSkillSet* set = entry->CurrentSkillSet();
    if (!set) continue;
    for (const auto& slotRef : set->SkillSlot)
      if (UISlot_ControlSkillSlot* slot = slotRef.Get(); slot && slot->IsShow()) slot->ReservationCancel();
  }
}

// The button of a team slot that opens the hero picker: the hero's own while
// one is placed, else the empty slot's.
Arvelin::UIButton* SlotSelectButton(UISlot_TeamManageEntry* entry) {
  if (!entry) return nullptr;
  UISlot_TeamCharacter* icon = entry->_icon.Get();
  // A slot marked as taken but without an icon falls through to the empty slot's button.
  if (entry->IsRegistedSlot() && icon) return icon->_btnClick.Get();
  return entry->btnEmpty.Get();
}

}  // namespace team_tutorial

using team_tutorial::TeamSelectOpen;
using team_tutorial::TeamPanelOpen;
using tutorial::eWait;

engine::Routine UITutorial_TeamSettingItem01::SetUI(engine::RectTransform*) {
  for (;;) {
    // Read once per pass and used for all three decisions. If another window is on top, the first
    // pass closes it and pauses; the next finds the HUD newest, closes the menu, clears the
    // reservations, pauses and leaves. Reservations are thus cleared when the HUD is uncovered,
    // not while windows are still closing.
    const bool home = tutorial::IsHomeNewest();
    if (home && tutorial::Hud()) {
      tutorial::CloseDropMenu();
      team_tutorial::ClearSkillReservations();
    }
    if (!home) UIManager::CloseWindowToHome(false);
    co_await Consts::WAIT_FOR_100_MSEC;
    if (home) break;
  }
  UIPanel_RunMain* hud = tutorial::Hud();
  co_await Press(hud ? hud->BtnDropMenuOpen() : nullptr, &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_TeamSettingItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_RunMain* hud = tutorial::Hud();
  // Part of the drop menu that the step before had opened.
  co_await Press(hud ? hud->MenuButton(runmain::eMenuButton::TeamMain) : nullptr, &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_TeamSettingItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThenFrame, &TeamPanelOpen);
  auto* team = UIManager::GetWindow<UIPanel_TeamManage>();
  // The tutorial deals with the first slot alone; SlotSelectButton copes with it being taken,
  // empty or null.
  UISlot_TeamManageEntry* first = team ? team->TeamSlots()[0].Get() : nullptr;
  co_await Press(team_tutorial::SlotSelectButton(first), &UIPanel_TeamManage::StaticType());
}

// Looks for the hero's cell up to three times: at once, after half a second, and after scrolling
// the list to its row. The list returns cells for shown rows, so a hero further down is found by
// the third try at the earliest.
engine::Routine UITutorial_TeamSettingItem04::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, &TeamSelectOpen);
  auto* select = UIManager::GetWindow<UIPopup_TeamSelect>();
  if (!select) co_return;
  _targetWindowType = &UIPopup_TeamSelect::StaticType();
  _characterList = select->CharacterList();
  if (!_characterList) co_return;
  _charIndex = tutorial::SystemValue(team_tutorial::kHero);
  engine::Ref<UISlot_CharacterIcon> slot(_characterList->GetViewItem(_charIndex));
  if (!slot) {
    // TotalSeconds turns the 500 ms span into 0.5, the unit this wait takes.
    co_await engine::WaitForSeconds{static_cast<float>(Consts::TIME_SPAN_500_MSEC.TotalSeconds())};
    // The list is tested again here and below, as it may have gone during the wait.
    if (_characterList) slot = _characterList->GetViewItem(_charIndex);
  }
  if (!slot && _characterList) {
    // GetCharSlotIdx turns the hero's index into a position in the list, and the cells are
    // refilled from there. The lookup follows without a pause, so it relies on the cells being in
    // place when RefillCells returns.
    _characterList->RefillCells(_characterList->GetCharSlotIdx(_charIndex), false);
    slot = _characterList->GetViewItem(_charIndex);
  }
  // Not in the list even scrolled to its row: the step ends unarmed and the
  // tutorial closes.
  if (!slot) co_return;
  _uiButton = slot->BtnSelected();
  co_await Consts::WAIT_FOR_100_MSEC;
  // Cell and button are both tested after the pause; if either is gone, the step ends without
  // arming, as above.
  if (!slot || !_uiButton) co_return;
  co_await UITutorial_BaseItem::SetUI(engine::RectOf(slot.Get()));
}

engine::Routine UITutorial_TeamSettingItem05::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, &TeamSelectOpen);
  auto* select = UIManager::GetWindow<UIPopup_TeamSelect>();
  // Applies the choice in the picker; the team itself is accepted on the panel in the next step.
  co_await Press(select ? select->BtnApply() : nullptr, &UIPopup_TeamSelect::StaticType());
}

engine::Routine UITutorial_TeamSettingItem06::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, &TeamPanelOpen);
  auto* team = UIManager::GetWindow<UIPanel_TeamManage>();
  co_await Press(team ? team->BtnAcceptTeam() : nullptr, &UIPanel_TeamManage::StaticType());
}

engine::Routine UITutorial_TeamSettingItem07::SetUI(engine::RectTransform*) {
  // Waits for the panel again, as accepting the team may take a while before the back button is of
  // use.
  co_await tutorial::Wait(eWait::UntilThen100, &TeamPanelOpen);
  auto* team = UIManager::GetWindow<UIPanel_TeamManage>();
  co_await Press(team ? team->BtnBack() : nullptr, &UIPanel_TeamManage::StaticType());
}

VORN_OPEN_SHAPE(UITutorial_TeamSetting, tutorial::OpenShapeArgs)
void UITutorial_TeamSetting::RegisterTemplate() {
  // The tutorial's class and then its seven steps in playing order, which follows the windows as
  // they open and close.
  tutorial::RegisterTutorialTemplate<UITutorial_TeamSetting, UITutorial_TeamSettingItem01, UITutorial_TeamSettingItem02,
                                     UITutorial_TeamSettingItem03, UITutorial_TeamSettingItem04,
                                     UITutorial_TeamSettingItem05, UITutorial_TeamSettingItem06,
                                     UITutorial_TeamSettingItem07>();
}

}  // namespace VORN
