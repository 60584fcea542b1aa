/*
 * Has the player use a summon item from the inventory, watches the draw, and then has the drawn
 * item opened and applied in the same way. The drawn item's index links the two halves: step 4
 * stores it in the tutorial window's SummonItemIdx, OnClick_Next passes it along as a parameter,
 * and step 5 reads it in Show. Step 4 must therefore have stored the index before the click that
 * leads to step 5.
 */
#include "ui/tutorial/UITutorial_Quest_20_SummonBack.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "state/StateServices.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace summon_back_tutorial {
constexpr const char* kBackItem = "TUTORIAL_BACK_ITEM_INDEX";
}  // namespace summon_back_tutorial

using tutorial::eWait;

void UITutorial_Quest_20_SummonBack::OnClick_Next(int32_t state_) {
  // The order of the list matters: entry 0 is the type's name and entry 1 the drawn item's index,
  // which step 5 picks out by position.
  OnClick_NextHasParams(state_, engine::AnyList{engine::Any(std::string(GetType().name)), engine::Any(SummonItemIdx)});
  // Tested after the call above, against the current _state. With a StepCount of 6, a _state of 5
  // keeps the window open and 6 closes it.
  if (_state >= StepCount()) CloseSelf();
}

engine::Routine UITutorial_Quest_20_SummonBackItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Home);
  co_await Press(tutorial::HudButton(ePanelBtnType::INVENTORY), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_20_SummonBackItem02::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, [] { return UIManager::IsLastWindow<UIPopup_InventoryMain_New>(); });
  // The item is checked before its slot is looked up; on false the step ends with nothing to
  // press.
  if (!HeldOrClose(summon_back_tutorial::kBackItem)) co_return;
  co_await Press(tutorial::InventorySlotButton(tutorial::SystemValue(summon_back_tutorial::kBackItem)),
                 &UIPopup_InventoryMain_New::StaticType());
}

engine::Routine UITutorial_Quest_20_SummonBackItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::IsLastWindow<UIPopup_ItemTooltip_New>(); });
  // A full bag would take the summon item and leave no room for the draw.
  if (!RoomOrClose()) co_return;
  co_await Press(tutorial::TooltipApplyButton(), &UIPopup_ItemTooltip_New::StaticType());
}

engine::Routine UITutorial_Quest_20_SummonBackItem04::SetUI(engine::RectTransform*) {
  co_await WatchDraw([](int64_t idx) {
    // The tutorial window is looked up when the callback runs, so a draw that reports after the
    // window has gone is simply dropped.
    if (auto* w = UIManager::GetWindow<UITutorial_Quest_20_SummonBack>()) w->SummonItemIdx = idx;
  });
}

void UITutorial_Quest_20_SummonBackItem05::Show(engine::AnyArgs args) {
  UITutorial_ScreenStep::Show(args);
  // The size is tested before entry 1 is touched. A list of {name, 7001} sets _itemIdx to 7001 and
  // returns; a missing list, a single entry or a value of another type falls through to the error
  // log.
  if (args && args->size() >= 2 && (*args)[1].TryGet(_itemIdx)) return;
  MyDebug::LogError(runtime::Format("Not Found item Index // itemIdx : {0}", {_itemIdx}));
}

engine::Routine UITutorial_Quest_20_SummonBackItem05::SetUI(engine::RectTransform*) {
  // Opens the inventory only if it is not open already, so a second open is not requested for a
  // window still there.
  if (!UIManager::HasOpenWindow<UIPopup_InventoryMain_New>()) UIManager::OpenWindow<UIPopup_InventoryMain_New>();
  // Both conditions must hold: an index of 0 counts as no item, and the inventory has to be the
  // last window before its slot button is looked up.
  co_await tutorial::Wait(eWait::Until,
                          [this] { return _itemIdx != 0 && UIManager::IsLastWindow<UIPopup_InventoryMain_New>(); });
  co_await Press(tutorial::InventorySlotButton(_itemIdx), &UIPopup_InventoryMain_New::StaticType());
}

engine::Routine UITutorial_Quest_20_SummonBackItem06::SetUI(engine::RectTransform*) {
  // Applies the drawn item through the same tooltip button as step 3, this time without the check
  // for room.
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::IsLastWindow<UIPopup_ItemTooltip_New>(); });
  co_await Press(tutorial::TooltipApplyButton(), &UIPopup_ItemTooltip_New::StaticType());
}

VORN_OPEN_SHAPE(UITutorial_Quest_20_SummonBack, tutorial::OpenShapeArgs)
void UITutorial_Quest_20_SummonBack::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_20_SummonBack, UITutorial_Quest_20_SummonBackItem01,
                                     UITutorial_Quest_20_SummonBackItem02, UITutorial_Quest_20_SummonBackItem03,
                                     UITutorial_Quest_20_SummonBackItem04, UITutorial_Quest_20_SummonBackItem05,
                                     UITutorial_Quest_20_SummonBackItem06>();
}

}  // namespace VORN
