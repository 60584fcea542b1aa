/*
 * Shows the player how to return to town: the HUD's return button, the confirm dialog, then the
 * town controls once the move is over. Open ends the tutorial early when the current area is
 * already the city. The last step follows the move through both the loading window and
 * WorldManager, because either alone can miss a move that was refused. Its press is taken by a
 * full-screen button that BuildParts creates, so that part must exist before the step's SetUI
 * runs.
 */
#include "ui/tutorial/UITutorial_Quest_25_ReturnHome.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/UIButton.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "ui/framework/UIPanel_LoadingMain.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"
#include "world/manager/WorldManager.h"

namespace VORN {

using tutorial::eWait;

VORN_OPEN_SHAPE(UITutorial_Quest_25_ReturnHome, Types::eTutorialSaveType, Rest<Anything>)
void UITutorial_Quest_25_ReturnHome::Open(engine::AnyArgs args_) {
  // The base opens the window before the area is tested, so CloseSelf acts on a window that has
  // been opened. Without a DataManager the area is unknown and the steps are shown.
  UITutorial_Base::Open(std::move(args_));
  // Already home: nothing to show, and the bit is set.
  if (DataManager* dm = DataManager::inst(); dm && dm->curMapAreaType() == eNetAreaType::ZONE_CITY) CloseSelf();
}

engine::Routine UITutorial_Quest_25_ReturnHomeItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Home);
  UIPanel_RunMain* hud = tutorial::Hud();
  // The return button sits on the community entry, a child of the HUD, and is not fetched through
  // HudButton as menu buttons are elsewhere.
  auto* community = hud ? hud->GetComponentInChildren<UIEntry_Community>() : nullptr;
  co_await Press(community ? community->BtnReturnHome() : nullptr, &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_25_ReturnHomeItem02::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::IsLastWindow<UIPopup_Common>(); });
  auto* dialog = UIManager::GetWindow<UIPopup_Common>();
  co_await Press(dialog ? dialog->BtnConfirm() : nullptr, &UIPopup_Common::StaticType());
}

engine::Routine UITutorial_Quest_25_ReturnHomeItem03::SetUI(engine::RectTransform*) {
  // A refusal can take the loading away between two looks: the move's end
  // counts as its loading come and gone, or the step would wait for one
  // that never comes, holding the touch under the refusal's dialog.
  co_await tutorial::Wait(eWait::Until, [] {
    // Three things end this wait: a loading window is up, there is no world, or the world is not
    // moving. After a refusal the last one holds, and the loop below finds no loading window and
    // passes at once.
    const WorldManager* world = WorldManager::inst();
    return UIManager::HasWindow<UIPanel_LoadingMain>() || !world || !world->IsMoving();
  });
  while (UIManager::HasWindow<UIPanel_LoadingMain>()) co_await Consts::WAIT_FOR_100_MSEC;
  // The HUD is looked up only after the loading has gone, and each link down to the town group may
  // be null; a gap anywhere ends the step without a target.
  UIPanel_RunMain* hud = tutorial::Hud();
  UIEntry_ControlGroup* group = hud ? hud->_controlGroupUI.Get() : nullptr;
  engine::GameObject* town = group ? group->_groupTown.Get() : nullptr;
  engine::RectTransform* area = town ? town->GetComponent<engine::RectTransform>() : nullptr;
  if (!area) co_return;
  // The step's own full-screen button takes the press; the pointer shows the town's controls.
  _uiButton = _btnSelectBG.Get();
  // The press lands on the step's own button, yet the step is tied to the HUD, where the controls
  // being pointed at are.
  _targetWindowType = &UIPanel_RunMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(area);
}

void UITutorial_Quest_25_ReturnHomeItem03::BuildParts(engine::TemplateContext& t, const std::string& path,
                                                      UITutorial_Quest_25_ReturnHomeItem03& step) {
  // The holder must fill the step as well, because the button below stretches only to its parent.
  t.Child(path + "/Own")->GetComponent<engine::RectTransform>()->StretchToParent();
  auto* button = t.Widget<Arvelin::UIButton>(path + "/Own/_btnSelectBG");
  button->GetComponent<engine::RectTransform>()->StretchToParent();
  // SetUI takes its button from this member, so leaving it unset would give the last step nothing
  // to press.
  step._btnSelectBG = button;
}

void UITutorial_Quest_25_ReturnHome::RegisterTemplate() {
  // The window type comes first, followed by its steps in the order of their numbers.
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_25_ReturnHome, UITutorial_Quest_25_ReturnHomeItem01,
                                     UITutorial_Quest_25_ReturnHomeItem02, UITutorial_Quest_25_ReturnHomeItem03>();
}

}  // namespace VORN
