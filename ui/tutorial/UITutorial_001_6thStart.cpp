/*
 * Teaches the swipe that switches a skill's automatic use on. The first step stops the leader and
 * points at the first skill slot; the second covers the screen with a touch area and passes each
 * press and release on to the shown slots. Both find their target through FirstSkillSlot. The
 * second step moves on by itself when a release leaves the first slot's auto-use on, and the
 * window then turns auto-hunting on.
 */
#include "ui/tutorial/UITutorial_001_6thStart.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "shell/Consts.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"
#include "world/manager/WorldManager.h"

namespace VORN {

using engine::RectOf;
using tutorial::eWait;

namespace tutorial {

// Only the first active and enabled entry counts. If entry 0 is hidden and entries 1 and 2 are
// shown, the answer is slot 0 of entry 1. When that entry has no current skill set the result is
// null; entry 2 is not tried.
UISlot_ControlSkillSlot* FirstSkillSlot(UIEntry_ControlGroup* group) {
  if (!group) return nullptr;
  for (const auto& skill : group->Skills()) {
    UIEntry_ControlSkill* entry = skill.Get();
    if (!entry || !entry->isActiveAndEnabled()) continue;
    UIEntry_ControlSkill::sSkillSet* set = entry->CurrentSkillSet();
    return set ? set->SkillSlot[0].Get() : nullptr;
  }
  return nullptr;
}

}  // namespace tutorial

// Turns auto-hunting on whatever it was before the tutorial. The call after CloseSelf uses no
// member of this window.
void UITutorial_001_6thStart::OnClick_Next(int32_t state_) {
  UITutorial_Base::OnClick_Next(state_);
  if (_state < StepCount()) return;
  CloseSelf();
  tutorial::SetAutoHunting(true);
}

engine::Routine UITutorial_001_6thStartItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::HomeAtOnce);
  tutorial::CloseDropMenu();
  _uiButton = OwnButton();
  if (WorldManager* world = WorldManager::inst()) world->LeaderMoveStop();
  // Auto-hunting is off from here until the window's last OnClick_Next, so the hero does not start
  // fighting again during the lesson.
  tutorial::SetAutoHunting(false);
  UIPanel_RunMain* hud = tutorial::Hud();
  _targetWindowType = &UIPanel_RunMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(tutorial::FirstSkillSlot(hud ? hud->_controlGroupUI.Get() : nullptr)));
}

// Fills both references the touch handlers rely on. Until then _controlGroup is null and touches
// reach no slot.
engine::Routine UITutorial_001_6thStartItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_RunMain* hud = tutorial::Hud();
  _controlGroup = hud ? hud->_controlGroupUI.Get() : nullptr;
  _skillSlot = tutorial::FirstSkillSlot(_controlGroup.Get());
  _targetWindowType = &UIPanel_RunMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_skillSlot.Get()));
}

// Calls f on the non-null slots that are active in the hierarchy, in the current skill set of each
// active entry. Entries without a set are passed over.
template <class F>
void UITutorial_001_6thStartItem02::EachShownSlot(F&& f) {
  UIEntry_ControlGroup* group = _controlGroup.Get();
  if (!group) return;
  for (const auto& skill : group->Skills()) {
    UIEntry_ControlSkill* entry = skill.Get();
    if (!entry || !entry->gameObject()->activeInHierarchy()) continue;
    UIEntry_ControlSkill::sSkillSet* set = entry->CurrentSkillSet();
    if (!set) continue;
    for (const auto& slot : set->SkillSlot)
      if (slot && slot->gameObject()->activeInHierarchy()) f(*slot);
  }
}

void UITutorial_001_6thStartItem02::OnPointerDownEvent(engine::PointerEventData& e) {
  EachShownSlot([&](UISlot_ControlSkillSlot& slot) { slot.OnPointerDown(e.position); });
}

// The slots get the release first, because the flag tested afterwards is set by their handling of
// the swipe. The test looks at the flag and not at the gesture, so with auto-use already on a
// plain tap goes on too.
void UITutorial_001_6thStartItem02::OnPointerUpEvent(engine::PointerEventData& e) {
  EachShownSlot([&](UISlot_ControlSkillSlot& slot) { slot.OnPointerUp(e.position); });
  // A swipe down has switched the first skill's auto-use on.
  if (_skillSlot && _skillSlot->IsAutoReservation()) OnClick_Next();
}

void UITutorial_001_6thStartItem02::BuildParts(engine::TemplateContext& t, const std::string& path,
                                               UITutorial_001_6thStartItem02& step) {
  t.Child(path + "/Own")->GetComponent<engine::RectTransform>()->StretchToParent();
  engine::GameObject* area = t.Child(path + "/Own/TouchArea");
  area->GetComponent<engine::RectTransform>()->StretchToParent();
  area->AddComponent<engine::Image>();
  auto* relay = area->AddComponent<UIDragEvent>();
  // The handlers hold a Ref and test it on each event, so a touch that comes after the step is
  // gone does nothing.
  engine::Ref<UITutorial_001_6thStartItem02> self(&step);
  relay->_onDown = [self](engine::PointerEventData& e) {
    if (self) self->OnPointerDownEvent(e);
  };
  relay->_onUp = [self](engine::PointerEventData& e) {
    if (self) self->OnPointerUpEvent(e);
  };
}

VORN_OPEN_SHAPE(UITutorial_001_6thStart, tutorial::OpenShapeArgs)
void UITutorial_001_6thStart::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_001_6thStart, UITutorial_001_6thStartItem01,
                                     UITutorial_001_6thStartItem02>();
}

}  // namespace VORN
