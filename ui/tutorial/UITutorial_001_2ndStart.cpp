/*
 * A tutorial of one step, which returns to the field HUD, closes the drop menu and then waits for
 * a press on its own button.
 */
#include "ui/tutorial/UITutorial_001_2ndStart.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

engine::Routine UITutorial_001_2ndStartItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(tutorial::eWait::Home);
  tutorial::CloseDropMenu();
  _uiButton = OwnButton();
  _targetWindowType = &UIPanel_RunMain::StaticType();
  // The own button serves as the marked area too, and the template stretches it over the whole
  // screen.
  co_await UITutorial_BaseItem::SetUI(engine::RectOf(_uiButton.Get()));
}

VORN_OPEN_SHAPE(UITutorial_001_2ndStart, tutorial::OpenShapeArgs)
void UITutorial_001_2ndStart::RegisterTemplate() {
  // The only step gets index 0, so its press calls OnClick_Next with 1.
  tutorial::RegisterTutorialTemplate<UITutorial_001_2ndStart, UITutorial_001_2ndStartItem01>();
}

}  // namespace VORN
