/*
 * Leads the player from the field HUD to the refine button, provided the item to refine is owned.
 * A routine waits for its screen, stores the control and its window type in the step, then passes
 * the control's rectangle to the base SetUI, which hooks the press and arms the step. A routine
 * that returns before that leaves the step unarmed, and Prepare then closes the tutorial.
 */
#include "ui/tutorial/UITutorial_Quest_12_Refine.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "shell/Consts.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/items/refine/RefineEntries.h"
#include "ui/screens/items/refine/UIPanel_RefineMain.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace {
constexpr const char* kItem = "TUTORIAL_REFINE_ITEM_INDEX";
constexpr const char* kMaterial = "TUTORIAL_REFINE_MATERIAL_ITEM_INDEX";
constexpr int kItemChecks = 10;
}  // namespace

using tutorial::eWait;
using engine::RectOf;

engine::Routine UITutorial_Quest_12_RefineItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  const int64_t item = tutorial::SystemValue(kItem);
  bool owned = tutorial::OwnsItem(item);
  // Ownership is polled, so an item that arrives a little late still counts. The first pass does
  // not wait: ten passes make nine waits of 100 ms, about 0.9 seconds, before the step gives up.
  for (int i = 0; !owned && i < kItemChecks; ++i) {
    if (i > 0) co_await Consts::WAIT_FOR_100_MSEC;
    owned = tutorial::OwnsItem(item);
  }
  if (!owned) {
    co_await Consts::WAIT_FOR_100_MSEC;
    // CloseTutorial sets _gaveUp, so the GiveUp that Prepare may call after this return ends at
    // once and logs no error.
    CloseTutorial();
    co_return;
  }
  UIPanel_RunMain* hud = tutorial::Hud();
  _uiButton = hud ? hud->BtnHeroMain() : nullptr;
  // Has to be set before the base routine runs: UpdateUI checks every frame that this window is
  // still the top one and closes the tutorial window when it is not.
  _targetWindowType = &UIPanel_RunMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

engine::Routine UITutorial_Quest_12_RefineItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, [] { return UIManager::IsLastWindow<UIPanel_CharacterManage_New>(); });
  auto* hero = UIManager::GetWindow<UIPanel_CharacterManage_New>();
  _uiToggle = hero ? hero->TglEquipTab() : nullptr;
  _targetWindowType = &UIPanel_CharacterManage_New::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiToggle.Get()));
}

engine::Routine UITutorial_Quest_12_RefineItem04::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  // Uses the same system value as the ownership check in step two, so the slot looked for is that
  // of an item already found to be owned.
  UISlot_ItemIcon* slot =
      tutorial::HeroScreenItemSlot(UIManager::GetWindow<UIPanel_CharacterManage_New>(), tutorial::SystemValue(kItem));
  if (!slot) co_return;
  _uiButton = slot->BtnSelect();
  _targetWindowType = &UIPanel_CharacterManage_New::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

engine::Routine UITutorial_Quest_12_RefineItem05::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>(); });
  auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  if (!tooltip) co_return;
  _targetWindowType = &UIPopup_ItemTooltip_New::StaticType();
  auto* group = tooltip->GetComponentInChildren<UIEntry_ItemTooltipGroupBtn>();
  _uiButton = group ? group->BtnRefine() : nullptr;
  // Without a button the base SetUI would still arm the step, with no press to move it on.
  if (!_uiButton) co_return;
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

engine::Routine UITutorial_Quest_12_RefineItem06::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::IsLastWindow<UIPanel_RefineMain>(); });
  co_await Consts::WAIT_FOR_1000_MSEC;
  co_await engine::WaitForEndOfFrame{};
  auto* refine = UIManager::GetWindow<UIPanel_RefineMain>();
  UIEntry_RefineInventory* inventory = refine ? refine->Inventory() : nullptr;
  if (!inventory) co_return;
  const int64_t material = tutorial::SystemValue(kMaterial);
  UISlot_ItemIcon* slot = inventory->GetMaterialInvenViewItem(material);
  // A material with no cell to show for it has the list refilled from its own index. The second
  // lookup is needed because slot still holds the null from the first.
  if (!slot) {
    inventory->RefillCellsMaterialInven(inventory->GetMaterialInvenSlotIdx(material));
    slot = inventory->GetMaterialInvenViewItem(material);
  }
  if (!slot) co_return;
  _uiButton = slot->BtnSelect();
  _targetWindowType = &UIPanel_RefineMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

engine::Routine UITutorial_Quest_12_RefineItem07::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  auto* refine = UIManager::GetWindow<UIPanel_RefineMain>();
  _uiButton = refine ? refine->BtnRefine() : nullptr;
  _targetWindowType = &UIPanel_RefineMain::StaticType();
  // While the refine button is hidden or switched off, the base SetUI waits frame by frame; the
  // watchdog ends that wait after 15 seconds by default, map loading not counted.
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

VORN_OPEN_SHAPE(UITutorial_Quest_12_Refine, tutorial::OpenShapeArgs)
void UITutorial_Quest_12_Refine::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_12_Refine, UITutorial_Quest_12_RefineItem01,
                                     UITutorial_Quest_12_RefineItem02, UITutorial_Quest_12_RefineItem03,
                                     UITutorial_Quest_12_RefineItem04, UITutorial_Quest_12_RefineItem05,
                                     UITutorial_Quest_12_RefineItem06, UITutorial_Quest_12_RefineItem07>();
}

}  // namespace VORN
