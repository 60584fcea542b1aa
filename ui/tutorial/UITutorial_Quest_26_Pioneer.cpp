/*
 * Leads the player from the HUD's menu into the pioneer screen, through its first entry and back
 * home, as six steps. A step's SetUI is a coroutine: it lets the window settle, looks up its
 * control there and passes it, or null, to Press or PointAt with the type of the window it belongs
 * to. The steps share no fields; what links them is the screen as the step before left it, so
 * their order matters. The third step alone decides for itself which press goes on, and the fourth
 * and fifth bring a next button of their own, bound while the template is built.
 */
#include "ui/tutorial/UITutorial_Quest_26_Pioneer.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "shell/Consts.h"
#include "state/StateServices.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/pioneer/PioneerWindows.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace pioneer_tutorial {

// Looked up afresh at every call and not stored, so a step works on the window open at that
// moment; callers test the result for null.
UIPanel_PioneerMain* PioneerScreen() { return UIManager::GetWindow<UIPanel_PioneerMain>(); }

// For a step at path P this is the button on P/Own/BtnNext. The template must already hold that
// child, as the result of Child is used without a test.
Arvelin::UIButton* TemplateButton(engine::TemplateContext& t, const std::string& path) {
  return t.Child(path + "/Own/BtnNext")->GetComponent<Arvelin::UIButton>();
}

}  // namespace pioneer_tutorial

using pioneer_tutorial::PioneerScreen;
using tutorial::eWait;

engine::Routine UITutorial_Quest_26_PioneerItem01::SetUI(engine::RectTransform*) {
  // Windows over the HUD are closed once, not checked again: one left over
  // the HUD ends the tutorial at its follow.
  if (!tutorial::IsHomeNewest()) {
    UIManager::CloseWindowToHome(false);
    // Adds to the pause below: two pauses after a close, one when the HUD was already the newest
    // window.
    co_await Consts::WAIT_FOR_100_MSEC;
  }
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await Press(tutorial::HudButton(ePanelBtnType::MENU), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_26_PioneerItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  // The button is looked up after the pause, which follows the MENU press of the step before.
  co_await Press(tutorial::HudButton(ePanelBtnType::PIONEER), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_26_PioneerItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::IsLastWindow<UIPanel_PioneerMain>(); });
  engine::Ref<UIPanel_PioneerMain> screen(PioneerScreen());
  // The list may have no slot yet when the screen opens, so it is asked again after every pause
  // until it returns one.
  engine::Ref<UISlot_PioneerListItem> slot;
  while (!(slot = screen ? screen->FirstSlot() : nullptr)) co_await Consts::WAIT_FOR_100_MSEC;
  co_await Consts::WAIT_FOR_100_MSEC;
  // The slot is tested again because the coroutine was suspended since it was found.
  co_await Press(slot ? slot->SlotBtn() : nullptr, &UIPanel_PioneerMain::StaticType());
}

void UITutorial_Quest_26_PioneerItem03::OnClick_Next() {
  // The press on an entry still to open only opens it; the press that shows
  // an entry's detail goes on, as the list (and the entry pressed) is gone.
  UIPanel_PioneerMain* screen = PioneerScreen();
  const bool detail = screen && screen->Entry() && screen->Entry()->IsTable();
  // The count rises on every press, as it stands left of the ||. Entry still to open: the first
  // press gives 1 with no detail and stays, the second gives 2 and goes on. Entry already open:
  // the first press gives 1 with the detail shown and goes on.
  if (++_clickCnt > 1 || detail) UITutorial_ScreenStep::OnClick_Next();
}

engine::Routine UITutorial_Quest_26_PioneerItem04::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  // A raw pointer is enough here: it is fetched after the pause and used before the next
  // suspension.
  UIPanel_PioneerMain* screen = PioneerScreen();
  co_await PointAt(screen ? screen->PioneerIconTF() : nullptr, &UIPanel_PioneerMain::StaticType());
}

void UITutorial_Quest_26_PioneerItem04::BuildParts(engine::TemplateContext& t, const std::string& path,
                                                   UITutorial_Quest_26_PioneerItem04& step) {
  step._btnNext = pioneer_tutorial::TemplateButton(t, path);
}

engine::Routine UITutorial_Quest_26_PioneerItem05::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_PioneerMain* screen = PioneerScreen();
  co_await PointAt(screen ? screen->InfoGroupTF() : nullptr, &UIPanel_PioneerMain::StaticType());
}

void UITutorial_Quest_26_PioneerItem05::BuildParts(engine::TemplateContext& t, const std::string& path,
                                                   UITutorial_Quest_26_PioneerItem05& step) {
  // The field has another name than in the fourth step, but the button comes from the same place
  // below the step's own path.
  step._btnGroup = pioneer_tutorial::TemplateButton(t, path);
}

engine::Routine UITutorial_Quest_26_PioneerItem06::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_PioneerMain* screen = PioneerScreen();
  co_await Press(screen ? screen->BtnHome() : nullptr, &UIPanel_PioneerMain::StaticType());
}

VORN_OPEN_SHAPE(UITutorial_Quest_26_Pioneer, tutorial::OpenShapeArgs)
void UITutorial_Quest_26_Pioneer::RegisterTemplate() {
  // The tutorial's class comes first, then its steps in playing order; a new step needs its place
  // in this list.
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_26_Pioneer, UITutorial_Quest_26_PioneerItem01,
                                     UITutorial_Quest_26_PioneerItem02, UITutorial_Quest_26_PioneerItem03,
                                     UITutorial_Quest_26_PioneerItem04, UITutorial_Quest_26_PioneerItem05,
                                     UITutorial_Quest_26_PioneerItem06>();
}

}  // namespace VORN
