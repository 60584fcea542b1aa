/*
 * Teaches the attack button in a single step: the step saves the state and points at the button,
 * and the window's OnClick_Next turns auto-hunting on and closes.
 */
#include "ui/tutorial/UITutorial_001_4thStart.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "shell/Consts.h"
#include "state/DataManager.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

using engine::RectOf;
using tutorial::eWait;

// The end test reads _state after the base call, not the argument. With StepCount() at 1, a _state
// of 0 returns early and 1 ends the tutorial.
void UITutorial_001_4thStart::OnClick_Next(int32_t state_) {
  UITutorial_Base::OnClick_Next(state_);
  if (_state < StepCount()) return;
  tutorial::SetAutoHunting(true);
  CloseSelf();
}

engine::Routine UITutorial_001_4thStartItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::HomeAtOnce);
  // Saved as soon as the wait is over, before the press, so the lesson counts even if the player
  // never attacks.
  if (DataManager* dm = DataManager::inst()) dm->SetTutorialState(Types::eTutorialSaveType::Start_4th, true);
  tutorial::CloseDropMenu();
  UIPanel_RunMain* hud = tutorial::Hud();
  UIEntry_ControlGroup* group = hud ? hud->_controlGroupUI.Get() : nullptr;
  _uiButton = group ? group->BtnAttack() : nullptr;
  _targetWindowType = &UIPanel_RunMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

VORN_OPEN_SHAPE(UITutorial_001_4thStart, tutorial::OpenShapeArgs)
void UITutorial_001_4thStart::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_001_4thStart, UITutorial_001_4thStartItem01>();
}

}  // namespace VORN
