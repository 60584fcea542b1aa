/*
 * Registers a tutorial window that has no step types, so the template call names the window class
 * alone.
 */
#include "ui/tutorial/UITutorial_Quest_20_SummonBook.h"

#include "engine/OpenShape.h"
#include "tables/TutorialSaveType.h"
#include "ui/tutorial/TutorialTemplates.h"

namespace VORN {

VORN_OPEN_SHAPE(UITutorial_Quest_20_SummonBook, Types::eTutorialSaveType, Rest<Anything>)
void UITutorial_Quest_20_SummonBook::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_20_SummonBook>();
}

}  // namespace VORN
