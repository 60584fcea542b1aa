/*
 * Walks the player from the HUD's craft button to one recipe's slot and then to the craft button.
 * Each SetUI here finds its button, stores it in _uiButton with the owning window's type in
 * _targetWindowType, and passes the button's rect to the base SetUI. The recipe step waits for the
 * craft window to be the last one, and the step after it looks up that same window again.
 */
#include "ui/tutorial/UITutorial_Quest_13_Craft.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "shell/Consts.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/craft/CraftWindows.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

using tutorial::eWait;
using engine::RectOf;

engine::Routine UITutorial_Quest_13_CraftItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_RunMain* hud = tutorial::Hud();
  _uiButton = hud ? hud->BtnCraftMain() : nullptr;
  _targetWindowType = &UIPanel_RunMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

// Returns without reaching the base SetUI when the craft window or the recipe's slot cannot be
// found, so no button is stored in either case.
engine::Routine UITutorial_Quest_13_CraftItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, [] { return UIManager::IsLastWindow<UIPanel_CraftMain>(); });
  auto* craft = UIManager::GetWindow<UIPanel_CraftMain>();
  if (!craft) co_return;
  const int64_t recipe = tutorial::SystemValue("TUTORIAL_CRAFT_INDEX");
  // Looked for twice, half a second apart, before the list is scrolled to it.
  UISlot_CraftItem* slot = craft->GetViewCraftSlot(recipe);
  if (!slot) {
    // WaitForSeconds takes seconds, so the 500 ms span is passed as 0.5.
    co_await engine::WaitForSeconds{static_cast<float>(Consts::TIME_SPAN_500_MSEC.TotalSeconds())};
    slot = craft->GetViewCraftSlot(recipe);
  }
  if (!slot) {
    // The refill starts from the recipe's scroll index. The lookup has to be repeated after it,
    // because slot is still null from the earlier tries.
    craft->RefillCells(craft->GetScrollSlotIdx(recipe));
    slot = craft->GetViewCraftSlot(recipe);
  }
  if (!slot) co_return;
  _uiButton = slot->BtnCraftItem();
  _targetWindowType = &UIPanel_CraftMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

engine::Routine UITutorial_Quest_13_CraftItem04::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  auto* craft = UIManager::GetWindow<UIPanel_CraftMain>();
  _uiButton = craft ? craft->BtnCraft() : nullptr;
  _targetWindowType = &UIPanel_CraftMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

VORN_OPEN_SHAPE(UITutorial_Quest_13_Craft, tutorial::OpenShapeArgs)
void UITutorial_Quest_13_Craft::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_13_Craft, UITutorial_Quest_13_CraftItem01,
                                     UITutorial_Quest_13_CraftItem02, UITutorial_Quest_13_CraftItem03,
                                     UITutorial_Quest_13_CraftItem04>();
}

}  // namespace VORN
