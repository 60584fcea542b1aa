/*
 * Walks the player through equipping an item, one control per step. Each SetUI is a coroutine that
 * waits for its screen, looks up the control, keeps it in _uiButton or _uiToggle along with the
 * type of the window holding it, and then awaits the base SetUI with the control's rectangle.
 * Window lookups are null-checked, because a screen can close during a wait. The equip press also
 * saves the tutorial's state, one step before the end.
 */
#include "ui/tutorial/UITutorial_001_3thStart.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "engine/Time.h"
#include "shell/Consts.h"
#include "ui/framework/UISmallComponents.h"
#include "state/DataManager.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

using engine::RectOf;
using tutorial::eWait;

engine::Routine UITutorial_001_3thStartItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::HomeAtOnce);
  tutorial::CloseDropMenu();
  UIPanel_RunMain* hud = tutorial::Hud();
  _uiButton = hud ? hud->BtnDropMenuOpen() : nullptr;
  _targetWindowType = &UIPanel_RunMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

// Pauses for a fixed time instead of waiting on a condition: the button sits on the same HUD as
// the step before, so there is no new window to look out for.
engine::Routine UITutorial_001_3thStartItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_RunMain* hud = tutorial::Hud();
  _uiButton = hud ? hud->BtnHeroMain() : nullptr;
  _targetWindowType = &UIPanel_RunMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

engine::Routine UITutorial_001_3thStartItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::HasOpenWindow<UIPanel_CharacterManage_New>(); });
  auto* hero = UIManager::GetWindow<UIPanel_CharacterManage_New>();
  _uiToggle = hero ? hero->TglEquipTab() : nullptr;
  _targetWindowType = &UIPanel_CharacterManage_New::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiToggle.Get()));
}

engine::Routine UITutorial_001_3thStartItem04::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  auto* hero = UIManager::GetWindow<UIPanel_CharacterManage_New>();
  auto* list = hero ? hero->GetComponentInChildren<UIEntry_InventoryGroupList>() : nullptr;
  // The first shown slot of an equipment item, among the shown slots only.
  UISlot_ItemIcon* slot = list ? list->GetViewItem(eItemType::EQUIP) : nullptr;
  if (!slot) co_return;
  _uiButton = slot->BtnSelect();
  _targetWindowType = &UIPanel_CharacterManage_New::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

engine::Routine UITutorial_001_3thStartItem05::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::EachFrameUntil, [] { return UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>(); });
  auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  auto* group = tooltip ? tooltip->GetComponentInChildren<UIEntry_ItemTooltipGroupBtn>() : nullptr;
  _uiButton = group ? group->BtnApply() : nullptr;
  _targetWindowType = &UIPopup_ItemTooltip_New::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

// Saves the state at the equip press and not at the back button that follows, so a player who
// leaves between the two still has the lesson on record.
void UITutorial_001_3thStartItem05::OnClick_Next() {
  UITutorial_BaseItem::OnClick_Next();
  if (DataManager* dm = DataManager::inst()) dm->SetTutorialState(Types::eTutorialSaveType::Start_3th, true);
}

engine::Routine UITutorial_001_3thStartItem06::SetUI(engine::RectTransform*) {
  float waited = 0.0f;
  while (!UIManager::IsLastWindow<UIPanel_CharacterManage_New>() && waited < kMaxWait) {
    co_await engine::NextFrame{};
    // Added after the frame has passed, so that the sum holds only time really spent waiting.
    waited += engine::Time::deltaTime();
  }
  auto* hero = UIManager::GetWindow<UIPanel_CharacterManage_New>();
  _uiButton = hero ? hero->BtnBack() : nullptr;
  _targetWindowType = &UIPanel_CharacterManage_New::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

VORN_OPEN_SHAPE(UITutorial_001_3thStart, tutorial::OpenShapeArgs)
void UITutorial_001_3thStart::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_001_3thStart, UITutorial_001_3thStartItem01,
                                     UITutorial_001_3thStartItem02, UITutorial_001_3thStartItem03,
                                     UITutorial_001_3thStartItem04, UITutorial_001_3thStartItem05,
                                     UITutorial_001_3thStartItem06>();
}

}  // namespace VORN
