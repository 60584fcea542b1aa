/*
 * Explains the equipment-change screen in four steps: the first weapon slot, the edit group, the
 * equipment information group and the save button. The first step waits for the screen to be the
 * last window and the rest pause briefly. All of them use PointAtArea with the screen's window
 * type, and pass a null area when the screen is not there.
 */
#include "ui/tutorial/UITutorial_Quest_17_EquipChange.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "engine/ui/Button.h"
#include "shell/Consts.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/character/equip/UIPanel_EquipChange.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace equip_change_tutorial {
UIPanel_EquipChange* Screen() { return UIManager::GetWindow<UIPanel_EquipChange>(); }
const UIManager::WindowType kScreen = &UIPanel_EquipChange::StaticType();
}  // namespace equip_change_tutorial

engine::Routine UITutorial_Quest_17_EquipChangeItem01::SetUI(engine::RectTransform*) {
  // Keeps the step from looking for the weapon slot until the equipment-change screen is the last
  // window.
  co_await tutorial::Wait(tutorial::eWait::UntilThenFrame,
                          [] { return UIManager::IsLastWindow<UIPanel_EquipChange>(); });
  UIPanel_EquipChange* screen = equip_change_tutorial::Screen();
  // WeaponFirstSlotTF yields a Transform, while PointAtArea is given a RectTransform. The rect is
  // therefore fetched as a component of the slot's own game object, and only if both screen and
  // slot exist.
  engine::Transform* slot = screen ? screen->WeaponFirstSlotTF() : nullptr;
  co_await PointAtArea(slot ? slot->gameObject()->GetComponent<engine::RectTransform>() : nullptr,
                       equip_change_tutorial::kScreen);
}

engine::Routine UITutorial_Quest_17_EquipChangeItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_EquipChange* screen = equip_change_tutorial::Screen();
  // EditGroupTF can be passed on directly, with no component lookup like the one for the weapon
  // slot.
  co_await PointAtArea(screen ? screen->EditGroupTF() : nullptr, equip_change_tutorial::kScreen);
}

engine::Routine UITutorial_Quest_17_EquipChangeItem03::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_EquipChange* screen = equip_change_tutorial::Screen();
  co_await PointAtArea(screen ? screen->EquipInfoGroupTF() : nullptr, equip_change_tutorial::kScreen);
}

engine::Routine UITutorial_Quest_17_EquipChangeItem04::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_EquipChange* screen = equip_change_tutorial::Screen();
  // The save button needs RectOf, since PointAtArea takes an area and not a button.
  co_await PointAtArea(screen ? engine::RectOf(screen->BtnSave()) : nullptr, equip_change_tutorial::kScreen);
}

VORN_OPEN_SHAPE(UITutorial_Quest_17_EquipChange, tutorial::OpenShapeArgs)
void UITutorial_Quest_17_EquipChange::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_17_EquipChange, UITutorial_Quest_17_EquipChangeItem01,
                                     UITutorial_Quest_17_EquipChangeItem02, UITutorial_Quest_17_EquipChangeItem03,
                                     UITutorial_Quest_17_EquipChangeItem04>();
}

}  // namespace VORN
