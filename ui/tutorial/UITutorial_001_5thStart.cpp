/*
 * Shows the radar tab and then explains its slots, keeping the player's auto-hunting choice in
 * _autoHunting from Open until the last OnClick_Next hands it back.
 */
#include "ui/tutorial/UITutorial_001_5thStart.h"

#include "engine/OpenShape.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

using engine::RectOf;
using tutorial::eWait;

// Reads the setting before the base Open runs, so that what is kept is the value from before the
// tutorial began. Without a DataManager it is false.
VORN_OPEN_SHAPE(UITutorial_001_5thStart, Types::eTutorialSaveType, Rest<Anything>)
void UITutorial_001_5thStart::Open(engine::AnyArgs args_) {
  DataManager* dm = DataManager::inst();
  _autoHunting = dm && dm->UserAutoHunting().Value();
  UITutorial_Base::Open(std::move(args_));
}

void UITutorial_001_5thStart::OnClick_Next(int32_t state_) {
  UITutorial_Base::OnClick_Next(state_);
  if (_state < StepCount()) return;
  tutorial::SetAutoHunting(_autoHunting);
  CloseSelf();
}

engine::Routine UITutorial_001_5thStartItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::HomeEachFrame);
  tutorial::CloseDropMenu();
  UIPanel_RunMain* hud = tutorial::Hud();
  _uiToggle = hud ? hud->TglSubMenuRadar() : nullptr;
  _targetWindowType = &UIPanel_RunMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiToggle.Get()));
}

// The pointer goes to the radar slots while the press is taken by the step's own button, since
// this step only explains. The button is fetched once and kept in _btnContents, so a second SetUI
// uses the same one.
engine::Routine UITutorial_001_5thStartItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  if (!_btnContents) _btnContents = OwnButton();
  _uiButton = _btnContents;
  UIPanel_RunMain* hud = tutorial::Hud();
  _targetWindowType = &UIPanel_RunMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(hud ? hud->RadarSlotGroupRT() : nullptr);
}

// Leaves the HUD on its quest tab, undoing the switch to the radar tab that the first step asked
// for.
void UITutorial_001_5thStartItem02::OnClick_Next() {
  UITutorial_BaseItem::OnClick_Next();
  if (UIPanel_RunMain* hud = tutorial::Hud(); hud && hud->TglSubMenuQuest()) hud->TglSubMenuQuest()->SetIsOn(true);
}

void UITutorial_001_5thStart::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_001_5thStart, UITutorial_001_5thStartItem01,
                                     UITutorial_001_5thStartItem02>();
}

}  // namespace VORN
