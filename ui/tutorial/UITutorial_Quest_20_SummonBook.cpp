#include "ui/tutorial/UITutorial_Quest_20_SummonBook.h"

#include "ui/tutorial/TutorialTemplates.h"

namespace VORN {

void UITutorial_Quest_20_SummonBook::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_20_SummonBook>();
}

}  // namespace VORN
