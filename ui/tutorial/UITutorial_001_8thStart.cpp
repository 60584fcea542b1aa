/*
 * Shows how to warp to the main quest in two steps: the quest slot's warp button on the HUD, then
 * the confirm button of the cost popup it opens. The first step also brings the leader to rest and
 * selects the quest tab.
 */
#include "ui/tutorial/UITutorial_001_8thStart.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "shell/Consts.h"
#include "state/DataManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuQuest.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"
#include "world/manager/WorldManager.h"

namespace VORN {

using engine::RectOf;
using tutorial::eWait;

engine::Routine UITutorial_001_8thStartItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::HomeAtOnce);
  // The warp is taken from a standing start: no quest followed, no hunting.
  if (DataManager* dm = DataManager::inst()) dm->QuestDatas().CurSelectedQuestIndex(0);
  if (WorldManager* world = WorldManager::inst()) world->LeaderMoveStop();
  tutorial::SetAutoHunting(false);
  _targetWindowType = &UIPanel_RunMain::StaticType();
  tutorial::CloseDropMenu();
  UIPanel_RunMain* hud = tutorial::Hud();
  // The tab is switched on before the slot is looked up, because the search below does not ask for
  // inactive children and the slot belongs to this tab.
  if (hud && hud->TglSubMenuQuest()) hud->TglSubMenuQuest()->SetIsOn(true);
  auto* slot = hud ? hud->GetComponentInChildren<UISlot_RunMainSubMainQuestDoing>() : nullptr;
  _uiButton = slot ? slot->BtnWarp() : nullptr;
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

// Waits for the popup itself, since it opens only after the warp press, and then a further 100 ms
// before the button is looked up and its rectangle taken.
engine::Routine UITutorial_001_8thStartItem02::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::EachFrameUntil, [] { return UIManager::HasOpenWindow<UIPopup_Common_Cost>(); });
  co_await Consts::WAIT_FOR_100_MSEC;
  auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
  _uiButton = cost ? cost->BtnEnter() : nullptr;
  _targetWindowType = &UIPopup_Common_Cost::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

VORN_OPEN_SHAPE(UITutorial_001_8thStart, tutorial::OpenShapeArgs)
void UITutorial_001_8thStart::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_001_8thStart, UITutorial_001_8thStartItem01,
                                     UITutorial_001_8thStartItem02>();
}

}  // namespace VORN
