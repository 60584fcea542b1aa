/*
 * Shows the player a change of stance on one party slot in three steps, with the slot number
 * travelling through the argument lists. Open reads it from position 2 of the opening's list;
 * OnClick_Next then sends later steps a shorter list, where it is at position 1. Each step's Show
 * copies the number into its own field before it is needed. The second step has no button to
 * press: it compares the entry's stance frame by frame and calls _onNext when it differs. The
 * third sets the control group up again as the tutorial ends.
 */
#include "ui/tutorial/UITutorial_StanceSetting.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace stance_tutorial {

// {0} is filled with the value the slot keeps, not with the entry that failed to read: a field
// still at its default logs 0.
constexpr const char* kNoCharacterSlot = "Not Found Character SlotIndex // slotIdx : {0}";
constexpr const char* kNoSlot = "Not Found Slot Index // slotIdx : {0}";

bool StanceHudOpen() { return UIManager::HasOpenWindow<UIPanel_RunMain>(); }

// Entry `at` of the arguments when it is a 32-bit integer; else `slot` keeps
// its value and `missing` is logged.
void ReadSlot(const engine::AnyArgs& args, size_t at, int32_t& slot, const char* missing) {
  // The size is tested before the index, so a short list is handled like a wrong type: reading
  // position 2 needs at least three entries.
  if (args && args->size() > at && (*args)[at].TryGet(slot)) return;
  MyDebug::LogError(runtime::Format(missing, {slot}));
}

// Null while there is no HUD or the HUD has no control group.
UIEntry_ControlGroup* ControlGroup() {
  UIPanel_RunMain* hud = tutorial::Hud();
  return hud ? hud->_controlGroupUI.Get() : nullptr;
}

// The skill entry of the party slot, or none for a slot the group lacks.
UIEntry_ControlSkill* StanceSkillEntry(int32_t slot) {
  UIEntry_ControlGroup* group = ControlGroup();
  // With four skill entries, slots 0 to 3 pass and 4 gives null. A negative slot is stopped before
  // the cast, which would turn it into a huge unsigned number.
  if (!group || slot < 0 || static_cast<size_t>(slot) >= group->Skills().size()) return nullptr;
  return group->Skills()[static_cast<size_t>(slot)].Get();
}

}  // namespace stance_tutorial

using stance_tutorial::StanceHudOpen;
using stance_tutorial::StanceSkillEntry;
using tutorial::eWait;

VORN_OPEN_SHAPE(UITutorial_StanceSetting, Types::eTutorialSaveType, Rest<Anything>)
void UITutorial_StanceSetting::Open(engine::AnyArgs args_) {
  // Has to come before the call below, which moves the arguments away.
  stance_tutorial::ReadSlot(args_, 2, _slotIndex, stance_tutorial::kNoCharacterSlot);
  UITutorial_Base::Open(std::move(args_));
}

void UITutorial_StanceSetting::OnClick_Next(int32_t state_) {
  // This list has two entries, the class name and the slot, which is why the second and third
  // steps read position 1.
  OnClick_NextHasParams(state_, engine::AnyList{engine::Any(std::string(GetType().name)), engine::Any(_slotIndex)});
  // Tests the member _state after the call, not the parameter. With a StepCount of 3, states 0 to
  // 2 keep the tutorial open and 3 closes it.
  if (_state >= StepCount()) CloseSelf();
}

void UITutorial_StanceSettingItem01::Show(engine::AnyArgs args) {
  UITutorial_OwnButtonStep::Show(args);
  // Position 2, because the first step is shown with the opening's own list.
  stance_tutorial::ReadSlot(args, 2, _slotIndex, stance_tutorial::kNoCharacterSlot);
}

engine::Routine UITutorial_StanceSettingItem01::SetUI(engine::RectTransform*) {
  // Home while the HUD is not open at all.
  for (;;) {
    // Read once per pass, before the close and the pause, so the loop ends after a pass that began
    // with the HUD open. If it starts closed, the first pass closes windows and pauses, the second
    // finds it open, pauses once more and leaves.
    const bool open = StanceHudOpen();
    if (!open) UIManager::CloseWindowToHome(false);
    co_await Consts::WAIT_FOR_100_MSEC;
    if (open) break;
  }
  tutorial::CloseDropMenu();
  UIPanel_RunMain* hud = tutorial::Hud();
  engine::GameObject* leader = hud ? hud->LeaderSkillSlotRT() : nullptr;
  co_await PointAt(leader ? leader->GetComponent<engine::RectTransform>() : nullptr, &UIPanel_RunMain::StaticType());
}

void UITutorial_StanceSettingItem02::Show(engine::AnyArgs args) {
  UITutorial_BaseItem::Show(args);
  stance_tutorial::ReadSlot(args, 1, _slotIndex, stance_tutorial::kNoCharacterSlot);
}

engine::Routine UITutorial_StanceSettingItem02::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, &StanceHudOpen);
  // Cleared first, so that an entry from an earlier showing is not watched when there is no HUD
  // now.
  _controlSkill = nullptr;
  if (tutorial::Hud()) {
    _controlSkill = StanceSkillEntry(_slotIndex);
    // Set by hand, as this step goes straight to the base's SetUI and not through Press or
    // PointAt, which take the window type.
    _targetWindowType = &UIPanel_RunMain::StaticType();
  }
  if (!_controlSkill) {
    // No entry to change a stance on: nothing to wait for.
    if (_onNext) _onNext();
    co_return;
  }
  // The stance to compare with, taken before the pointer is set up; a later reading could already
  // be the player's new stance and the change would go unseen.
  _curStanceIndex = _controlSkill->CurStanceIndex();
  co_await UITutorial_BaseItem::SetUI(engine::RectOf(_controlSkill.Get()));
}

// Runs once per frame. With a stance of 1 at the start, a reading of 2 calls _onNext and ends the
// loop; while it stays 1 the pointer is placed again, so it follows a target that moves. An entry
// that is gone does not count as a change.
engine::Routine UITutorial_StanceSettingItem02::UpdateUI(engine::RectTransform* targetRT_) {
  engine::Ref<engine::RectTransform> target(targetRT_);
  for (;;) {
    UIEntry_ControlSkill* entry = _controlSkill.Get();
    if (entry && entry->CurStanceIndex() != _curStanceIndex) {
      if (_onNext) _onNext();
      co_return;
    }
    PlacePointer(target.Get());
    co_await engine::NextFrame{};
  }
}

void UITutorial_StanceSettingItem03::Show(engine::AnyArgs args) {
  UITutorial_OwnButtonStep::Show(args);
  stance_tutorial::ReadSlot(args, 1, _slotIndex, stance_tutorial::kNoSlot);
}

engine::Routine UITutorial_StanceSettingItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, &StanceHudOpen);
  UIEntry_ControlSkill* entry = StanceSkillEntry(_slotIndex);
  co_await PointAt(entry ? entry->StanceGroupRT() : nullptr, &UIPanel_RunMain::StaticType());
}

void UITutorial_StanceSettingItem03::OnClick_Next() {
  // Done before the base goes on, since this is the last step and going on leads to the tutorial's
  // close.
  if (UIEntry_ControlGroup* group = stance_tutorial::ControlGroup()) group->Setup(engine::AnyList{});
  UITutorial_OwnButtonStep::OnClick_Next();
}

void UITutorial_StanceSetting::RegisterTemplate() {
  // The order matters for the arguments too: the first step reads the slot at another position
  // than the two after it.
  tutorial::RegisterTutorialTemplate<UITutorial_StanceSetting, UITutorial_StanceSettingItem01,
                                     UITutorial_StanceSettingItem02, UITutorial_StanceSettingItem03>();
}

}  // namespace VORN
