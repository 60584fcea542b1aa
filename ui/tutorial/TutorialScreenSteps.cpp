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
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace tutorial {

UISlot_ItemIcon* ItemListSlot(engine::Component* window, int64_t itemIndex) {
  auto* list = window ? window->GetComponentInChildren<UIEntry_InventoryGroupList>() : nullptr;
  if (!list) return nullptr;
  if (UISlot_ItemIcon* slot = list->GetViewItem(itemIndex, true)) return slot;
  list->RefillCells(list->GetScrollSlotIdx(itemIndex));
  return list->GetViewItem(itemIndex, false);
}

}  // namespace tutorial

engine::Routine UITutorial_OwnButtonStep::PointAt(engine::RectTransform* area, UIManager::WindowType target) {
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
  if (!_btnContents) _btnContents = OwnButton();
  _uiButton = _btnContents;
  _targetWindowType = target;
  co_await UITutorial_BaseItem::SetUI(area);
}

engine::Routine UITutorial_ScreenStep::Press(engine::Button* button, UIManager::WindowType target) {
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

engine::RectTransform* UITutorial_ScreenStep::UseHudButton(ePanelBtnType type) {
  _targetWindowType = &UIPanel_RunMain::StaticType();
  if (type == ePanelBtnType::MENU) tutorial::CloseDropMenu();
  UIPanel_RunMain* hud = tutorial::Hud();
  engine::Transform* tf = hud ? hud->GetBtnTypeTF(type) : nullptr;
  _uiButton = tf ? tf->gameObject()->GetComponent<Arvelin::UIButton>() : nullptr;
  return tf ? tf->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

bool UITutorial_ScreenStep::HeldOrClose(const char* systemValueKey) {
  if (tutorial::OwnsItem(tutorial::SystemValue(systemValueKey))) return true;
  CloseTutorial();
  return false;
}

bool UITutorial_ScreenStep::RoomOrClose() {
  DataManager* dm = DataManager::inst();
  if (dm && !dm->inventoryData().CheckFullInventory()) return true;
  CloseTutorial();
  return false;
}

engine::RectTransform* UITutorial_ScreenStep::UseInventorySlot(int64_t itemIndex) {
  _targetWindowType = &UIPopup_InventoryMain_New::StaticType();
  UISlot_ItemIcon* slot = tutorial::ItemListSlot(UIManager::GetWindow<UIPopup_InventoryMain_New>(), itemIndex);
  _uiButton = slot ? slot->BtnSelect() : nullptr;
  return engine::RectOf(_uiButton.Get());
}

engine::RectTransform* UITutorial_ScreenStep::UseTooltipApply() {
  _targetWindowType = &UIPopup_ItemTooltip_New::StaticType();
  auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  auto* group = tooltip ? tooltip->GetComponentInChildren<UIEntry_ItemTooltipGroupBtn>() : nullptr;
  _uiButton = group ? group->BtnApply() : nullptr;
  return engine::RectOf(_uiButton.Get());
}

engine::Routine UITutorial_ScreenStep::WatchDraw(std::function<void(int64_t)> store) {
  co_await tutorial::Wait(tutorial::eWait::UntilThen100, [] { return UIManager::IsLastWindow<UIPanel_CutSceneSkip>(); });
  // The cut scene, the cards and the result are the player's: touch on,
  // nothing followed.
  co_await UITutorial_BaseItem::SetUI(nullptr);
  co_await tutorial::Wait(tutorial::eWait::Until, [] { return UIManager::IsLastWindow<UIPanel_GachaBox>(); });
  if (auto* box = UIManager::GetWindow<UIPanel_GachaBox>(); box && !box->ResultItemIdxs().empty())
    store(box->ResultItemIdxs().front());
  while (UIManager::IsLastWindow<UIPanel_GachaBox>()) co_await Consts::WAIT_FOR_100_MSEC;
  UITutorial_BaseItem::OnClick_Next();
}

}  // namespace VORN
