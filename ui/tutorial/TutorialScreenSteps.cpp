/*
 * Shared helpers for tutorial steps that run over real screens. The lookups in the tutorial
 * namespace return null as soon as a window or a part on the way is missing, and callers pass that
 * null on. The step helpers set the button or toggle and the window type first, then hand over to
 * UITutorial_BaseItem::SetUI, so the base runs with both in place. WatchDraw instead follows a
 * draw through its windows and advances by itself.
 */
#include "ui/tutorial/TutorialScreenSteps.h"

#include "engine/Transform.h"
#include "engine/ui/Toggle.h"
#include "framework/UIButton.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cInventoryData.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/draw/UIPanel_CutSceneSkip.h"
#include "ui/screens/draw/UIPanel_GachaBox.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace tutorial {

engine::Button* HudButton(ePanelBtnType type) {
  if (type == ePanelBtnType::MENU) CloseDropMenu();
  UIPanel_RunMain* hud = Hud();
  engine::Transform* tf = hud ? hud->GetBtnTypeTF(type) : nullptr;
  return tf ? tf->gameObject()->GetComponent<Arvelin::UIButton>() : nullptr;
}

engine::Button* InventorySlotButton(int64_t itemIndex) {
  UISlot_ItemIcon* slot = ItemListSlot(UIManager::GetWindow<UIPopup_InventoryMain_New>(), itemIndex);
  return slot ? slot->BtnSelect() : nullptr;
}

engine::Button* TooltipApplyButton() {
  auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  auto* group = tooltip ? tooltip->GetComponentInChildren<UIEntry_ItemTooltipGroupBtn>() : nullptr;
  return group ? group->BtnApply() : nullptr;
}

}  // namespace tutorial

engine::Routine UITutorial_OwnButtonStep::PointAt(engine::RectTransform* area, UIManager::WindowType target) {
  // Returns before anything is assigned, so a missing area leaves the step's button and window
  // type as they were.
  if (!area) co_return;
  _uiButton = OwnButton();
  _targetWindowType = target;
  co_await UITutorial_BaseItem::SetUI(area);
}

engine::Routine UITutorial_OwnButtonStep::PointAtNoArea(UIManager::WindowType target) {
  _uiButton = OwnButton();
  _targetWindowType = target;
  co_await UITutorial_BaseItem::SetUI(nullptr);
}

engine::Routine UITutorial_ContentButtonStep::PointAtArea(engine::RectTransform* area, UIManager::WindowType target) {
  if (!area) co_return;
  // A content button that is already set is kept; the step's own button only fills in when there
  // is none.
  if (!_btnContents) _btnContents = OwnButton();
  _uiButton = _btnContents;
  _targetWindowType = target;
  co_await UITutorial_BaseItem::SetUI(area);
}

engine::Routine UITutorial_ScreenStep::Press(engine::Button* button, UIManager::WindowType target) {
  // Assigned before the null check, so a missing button also clears one left from an earlier call.
  _uiButton = button;
  _targetWindowType = target;
  if (!button) co_return;
  co_await UITutorial_BaseItem::SetUI(engine::RectOf(button));
}

engine::Routine UITutorial_ScreenStep::PressToggle(engine::Toggle* toggle, UIManager::WindowType target) {
  _uiToggle = toggle;
  _targetWindowType = target;
  if (!toggle) co_return;
  co_await UITutorial_BaseItem::SetUI(engine::RectOf(toggle));
}

bool UITutorial_ScreenStep::HeldOrClose(const char* systemValueKey) {
  // A missing system value reads as 0, so the test then asks for an item of index 0.
  if (tutorial::OwnsItem(tutorial::SystemValue(systemValueKey))) return true;
  CloseTutorial();
  return false;
}

bool UITutorial_ScreenStep::RoomOrClose() {
  DataManager* dm = DataManager::inst();
  // With no DataManager the room cannot be checked, and the tutorial closes as if the inventory
  // were full.
  if (dm && !dm->inventoryData().CheckFullInventory()) return true;
  CloseTutorial();
  return false;
}

// The waits must stay in this order: the skip panel shows that the draw has begun, and the result
// panel exists only later. None of them has a time limit.
engine::Routine UITutorial_ScreenStep::WatchDraw(std::function<void(int64_t)> store) {
  co_await tutorial::Wait(tutorial::eWait::UntilThen100,
                          [] { return UIManager::IsLastWindow<UIPanel_CutSceneSkip>(); });
  // The cut scene, the cards and the result are the player's: touch on,
  // nothing followed.
  co_await UITutorial_BaseItem::SetUI(nullptr);
  co_await tutorial::Wait(tutorial::eWait::Until, [] { return UIManager::IsLastWindow<UIPanel_GachaBox>(); });
  // When the panel has gone or holds no results, store is not called, yet the step still goes on;
  // callers cannot count on having received an index.
  if (auto* box = UIManager::GetWindow<UIPanel_GachaBox>(); box && !box->ResultItemIdxs().empty())
    store(box->ResultItemIdxs().front());
  while (UIManager::IsLastWindow<UIPanel_GachaBox>()) co_await Consts::WAIT_FOR_100_MSEC;
  // The qualified name calls the base version directly, so an override in a derived step is not
  // run.
  UITutorial_BaseItem::OnClick_Next();
}

}  // namespace VORN
