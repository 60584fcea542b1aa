/*
 * Explains the enchant screen part by part: the material inventory, the enchant information, the
 * ability button and the enchant button. The first step waits for the screen to become the last
 * window, while the later ones only pause briefly. Each step then looks the screen up and hands
 * PointAt one area together with the screen's window type.
 */
#include "ui/tutorial/UITutorial_Quest_14_Enchant.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "shell/Consts.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/items/enchant/UIPanel_EnchantMain_New.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace enchant_tutorial {
UIPanel_EnchantMain_New* Screen() { return UIManager::GetWindow<UIPanel_EnchantMain_New>(); }
const UIManager::WindowType kScreen = &UIPanel_EnchantMain_New::StaticType();
}  // namespace enchant_tutorial

engine::Routine UITutorial_Quest_14_EnchantItem01::SetUI(engine::RectTransform*) {
  // The wait has to come before the lookup below, since the tutorial may start before the enchant
  // screen is the last window.
  co_await tutorial::Wait(tutorial::eWait::UntilThen100,
                          [] { return UIManager::IsLastWindow<UIPanel_EnchantMain_New>(); });
  UIPanel_EnchantMain_New* screen = enchant_tutorial::Screen();
  // Without a screen the step still calls PointAt, with a null area, instead of returning early.
  co_await PointAt(screen ? screen->InvenMaterialInvenViewRT() : nullptr, enchant_tutorial::kScreen);
}

engine::Routine UITutorial_Quest_14_EnchantItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  // Looked up after the pause and not carried over from the step before, as the window can change
  // while the routine is suspended.
  UIPanel_EnchantMain_New* screen = enchant_tutorial::Screen();
  co_await PointAt(screen ? engine::RectOf(screen->EnchantInfoView()) : nullptr, enchant_tutorial::kScreen);
}

engine::Routine UITutorial_Quest_14_EnchantItem03::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_EnchantMain_New* screen = enchant_tutorial::Screen();
  co_await PointAt(screen ? engine::RectOf(screen->BtnAbilityInfo()) : nullptr, enchant_tutorial::kScreen);
}

engine::Routine UITutorial_Quest_14_EnchantItem04::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_EnchantMain_New* screen = enchant_tutorial::Screen();
  // BtnEnchant is only pointed at: this step goes through PointAt like the other three and does
  // not store the button itself.
  co_await PointAt(screen ? engine::RectOf(screen->BtnEnchant()) : nullptr, enchant_tutorial::kScreen);
}

VORN_OPEN_SHAPE(UITutorial_Quest_14_Enchant, tutorial::OpenShapeArgs)
void UITutorial_Quest_14_Enchant::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_14_Enchant, UITutorial_Quest_14_EnchantItem01,
                                     UITutorial_Quest_14_EnchantItem02, UITutorial_Quest_14_EnchantItem03,
                                     UITutorial_Quest_14_EnchantItem04>();
}

}  // namespace VORN
