/*
 * Leads the player through using a pet summon item and then calling out the pet it gave. Apart
 * from the step that watches the draw, a step waits, looks up one button and hands it to Press
 * with the type of the window that holds it. The draw step stores the drawn item's index in
 * SummonPetIdx on the tutorial window, and OnClick_Next sends that value along with each advance.
 * Step seven reads it in Show, which must come before its SetUI reaches the lookup, and turns the
 * item index into a pet index through the item function table.
 */
#include "ui/tutorial/UITutorial_Quest_21_Pet.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "state/StateServices.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemFunctionTable.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace pet_tutorial {

// Goes to both HeldOrClose and SystemValue in step two, so the check and the slot lookup concern
// the same item.
constexpr const char* kPetItem = "TUTORIAL_PET_ITEM_INDEX";

// The pet a pet summon item gave: the first value of its item function.
bool PetOfItem(int64_t itemIndex, int64_t& pet) {
  const cItemFunctionTable* table = TableManager::itemFunctionTable();
  cItemFunctionTable::RecordPtr row;
  // A missing table, a failed lookup and an empty row all give false, and pet is then left as the
  // caller had it.
  if (!table || !table->TryGetRecord(cItemFunctionTable::Key(itemIndex), row) || !row) return false;
  pet = row->ITEM_FUNCTION_VALUE_01;
  return true;
}

}  // namespace pet_tutorial

using tutorial::eWait;

// The list holds the type name at 0 and the drawn index at 1; step seven reads position 1, so the
// order must stay. The closing test uses _state as it stands after the call, not the state_ passed
// in.
void UITutorial_Quest_21_Pet::OnClick_Next(int32_t state_) {
  OnClick_NextHasParams(state_, engine::AnyList{engine::Any(std::string(GetType().name)), engine::Any(SummonPetIdx)});
  if (_state >= StepCount()) CloseSelf();
}

engine::Routine UITutorial_Quest_21_PetItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Home);
  co_await Press(tutorial::HudButton(ePanelBtnType::INVENTORY), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_21_PetItem02::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, [] { return UIManager::IsLastWindow<UIPopup_InventoryMain_New>(); });
  // A false answer ends the step here, before the inventory slot is looked up.
  if (!HeldOrClose(pet_tutorial::kPetItem)) co_return;
  co_await Press(tutorial::InventorySlotButton(tutorial::SystemValue(pet_tutorial::kPetItem)),
                 &UIPopup_InventoryMain_New::StaticType());
}

engine::Routine UITutorial_Quest_21_PetItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::IsLastWindow<UIPopup_ItemTooltip_New>(); });
  if (!RoomOrClose()) co_return;
  co_await Press(tutorial::TooltipApplyButton(), &UIPopup_ItemTooltip_New::StaticType());
}

engine::Routine UITutorial_Quest_21_PetItem04::SetUI(engine::RectTransform*) {
  co_await WatchDraw([](int64_t idx) {
    // The window is looked up when the result arrives instead of being captured beforehand, so a
    // result that comes after the tutorial window has gone is dropped.
    if (auto* w = UIManager::GetWindow<UITutorial_Quest_21_Pet>()) w->SummonPetIdx = idx;
  });
}

engine::Routine UITutorial_Quest_21_PetItem05::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  // Windows left from the item's use are closed first, because the button for this step is on the
  // field HUD.
  UIManager::CloseWindowToHome(false);
  co_await Press(tutorial::HudButton(ePanelBtnType::MENU), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_21_PetItem06::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await Press(tutorial::HudButton(ePanelBtnType::PET), &UIPanel_RunMain::StaticType());
}

void UITutorial_Quest_21_PetItem07::Show(engine::AnyArgs args) {
  // args is passed on without a move, since it is read again below.
  UITutorial_ScreenStep::Show(args);
  // The index is the second argument, hence the size test. When it is missing the step only logs
  // and keeps the value it had, 0 by default; SetUI then closes the tutorial if that value has no
  // item function.
  if (args && args->size() >= 2 && (*args)[1].TryGet(_petIdx)) return;
  MyDebug::LogError(runtime::Format("Not Found Pet Index // PetIdx : {0}", {_petIdx}));
}

engine::Routine UITutorial_Quest_21_PetItem07::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThenFrame, [] { return UIManager::IsLastWindow<UIPanel_PetMain>(); });
  int64_t pet = 0;
  if (!pet_tutorial::PetOfItem(_petIdx, pet)) {
    // Without the item's function there is no pet to look for.
    MyDebug::LogError(runtime::Format("Tutorial pet: no item function for {0}", {_petIdx}));
    CloseTutorial();
    co_return;
  }
  // From here _petIdx holds a pet index instead of an item index, so Show has to store the item
  // again before SetUI can run another time.
  _petIdx = pet;
  auto* screen = UIManager::GetWindow<UIPanel_PetMain>();
  UIEntry_PetManage* manage = screen ? screen->PetManage() : nullptr;
  UISlot_PetIcon* slot = manage ? manage->GetViewPetSlot(pet) : nullptr;
  if (manage && !slot) {
    // No slot means the pet's cell is not in view: the list is refilled from the pet's own
    // position and searched once more. The second search can still give null, which the Press call
    // below allows for.
    manage->ScrollRefillCells(manage->GetScrollSlotIdx(pet));
    slot = manage->GetViewPetSlot(pet);
  }
  co_await Press(slot ? slot->BtnSelect() : nullptr, &UIPanel_PetMain::StaticType());
}

engine::Routine UITutorial_Quest_21_PetItem08::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  auto* screen = UIManager::GetWindow<UIPanel_PetMain>();
  UIEntry_PetManage* manage = screen ? screen->PetManage() : nullptr;
  // The summon button belongs to the pet list and not to a slot, so this step names no pet and
  // relies on the choice made in step seven.
  co_await Press(manage ? manage->BtnPetSummon() : nullptr, &UIPanel_PetMain::StaticType());
}

engine::Routine UITutorial_Quest_21_PetItem09::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  auto* screen = UIManager::GetWindow<UIPanel_PetMain>();
  co_await Press(screen ? screen->BtnHome() : nullptr, &UIPanel_PetMain::StaticType());
}

VORN_OPEN_SHAPE(UITutorial_Quest_21_Pet, tutorial::OpenShapeArgs)
void UITutorial_Quest_21_Pet::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_21_Pet, UITutorial_Quest_21_PetItem01,
                                     UITutorial_Quest_21_PetItem02, UITutorial_Quest_21_PetItem03,
                                     UITutorial_Quest_21_PetItem04, UITutorial_Quest_21_PetItem05,
                                     UITutorial_Quest_21_PetItem06, UITutorial_Quest_21_PetItem07,
                                     UITutorial_Quest_21_PetItem08, UITutorial_Quest_21_PetItem09>();
}

}  // namespace VORN
