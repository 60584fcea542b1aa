/*
 * Points at the hero screen's promotion button in a single step, once that screen is the last
 * window.
 */
#include "ui/tutorial/UITutorial_Quest_18_Promotion.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "ui/framework/UIManager.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

engine::Routine UITutorial_Quest_18_PromotionItem01::SetUI(engine::RectTransform*) {
  // The hero screen must be on top before it is looked up, or the pointer could be aimed while
  // another window covers the button.
  co_await tutorial::Wait(tutorial::eWait::UntilThenFrame,
                          [] { return UIManager::IsLastWindow<UIPanel_CharacterManage_New>(); });
  auto* hero = UIManager::GetWindow<UIPanel_CharacterManage_New>();
  // A missing hero screen gives a null area, but the window type is passed either way.
  co_await PointAtArea(hero ? engine::RectOf(hero->BtnCharPromotion()) : nullptr,
                       &UIPanel_CharacterManage_New::StaticType());
}

VORN_OPEN_SHAPE(UITutorial_Quest_18_Promotion, tutorial::OpenShapeArgs)
void UITutorial_Quest_18_Promotion::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_18_Promotion, UITutorial_Quest_18_PromotionItem01>();
}

}  // namespace VORN
