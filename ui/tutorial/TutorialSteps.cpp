/*
 * Finds the screens and controls that tutorial steps need and reads the game state they depend on.
 * The lookups tolerate a missing manager or window by giving null, 0 or false, while the two
 * setters then do nothing. UITutorial_MenuButtonStep uses them to bring the HUD back and point at
 * its drop menu button.
 */
#include "ui/tutorial/TutorialSteps.h"

#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/tutorial/TutorialWait.h"
#include "ui/tutorial/UITutorial_Base.h"

namespace VORN::tutorial {

UIPanel_RunMain* Hud() { return UIManager::GetWindow<UIPanel_RunMain>(); }

void CloseDropMenu() {
  if (UIPanel_RunMain* hud = Hud(); hud && hud->IsOpenDropMenu()) hud->DisplayMainMenu(false, true);
}

int64_t SystemValue(const char* key) {
  const cSystemValueTable* values = TableManager::systemValueTable();
  return values ? values->TryGetInt64(key, 0) : 0;
}

void SetAutoHunting(bool on) {
  if (DataManager* dm = DataManager::inst()) dm->UserAutoHunting().SetValue(on);
}

bool OwnsItem(int64_t itemIndex) {
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cItemData> item;
  // Only the found or not found result counts; the item itself is dropped on return.
  return dm && dm->inventoryData().TryGetItemFromTableIndex(itemIndex, item);
}

UISlot_ItemIcon* HeroScreenItemSlot(UIPanel_CharacterManage_New* hero, int64_t itemIndex) {
  return ItemListSlot(hero, itemIndex);
}

UISlot_ItemIcon* ItemListSlot(engine::Component* window, int64_t itemIndex) {
  auto* list = window ? window->GetComponentInChildren<UIEntry_InventoryGroupList>() : nullptr;
  if (!list) return nullptr;
  if (UISlot_ItemIcon* slot = list->GetViewItem(itemIndex, true)) return slot;
  // The item's cell may not exist until the list is refilled from its index. The lookup after it
  // passes false, so the list stays where this call has put it.
  list->RefillCells(list->GetScrollSlotIdx(itemIndex));
  return list->GetViewItem(itemIndex, false);
}

}  // namespace VORN::tutorial

namespace VORN {

engine::Routine UITutorial_MenuButtonStep::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(tutorial::eWait::Home);
  tutorial::CloseDropMenu();
  // Looked up after the wait, since windows may open or close while the routine is suspended.
  UIPanel_RunMain* hud = tutorial::Hud();
  _uiButton = hud ? hud->BtnDropMenuOpen() : nullptr;
  _targetWindowType = &UIPanel_RunMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(engine::RectOf(_uiButton.Get()));
}

}  // namespace VORN
