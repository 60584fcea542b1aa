#pragma once
// Pioneering: through the field HUD's menu into the pioneer screen, its first
// entry pressed until its detail shows (an entry still to open takes a press
// to open it first), two explained areas of the entry, and home.
#include <string>

#include "engine/Ref.h"
#include "engine/ui/Templates.h"
#include "framework/UIButton.h"
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UITutorial_Quest_26_Pioneer : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_Quest_26_Pioneer, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_26_PioneerItem01)
VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_26_PioneerItem02)

class UITutorial_Quest_26_PioneerItem03 : public UITutorial_ScreenStep {
  VORN_ENGINE_TYPE(UITutorial_Quest_26_PioneerItem03, UITutorial_ScreenStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  // Goes on at the second press, or at the press that shows the entry.
  void OnClick_Next() override;

  int32_t _clickCnt = 0;
};

class UITutorial_Quest_26_PioneerItem04 : public UITutorial_OwnButtonStep {
  VORN_ENGINE_TYPE(UITutorial_Quest_26_PioneerItem04, UITutorial_OwnButtonStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  static void BuildParts(engine::TemplateContext& t, const std::string& path, UITutorial_Quest_26_PioneerItem04& step);

  engine::Ref<Arvelin::UIButton> _btnNext;
};

class UITutorial_Quest_26_PioneerItem05 : public UITutorial_OwnButtonStep {
  VORN_ENGINE_TYPE(UITutorial_Quest_26_PioneerItem05, UITutorial_OwnButtonStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  static void BuildParts(engine::TemplateContext& t, const std::string& path, UITutorial_Quest_26_PioneerItem05& step);

  engine::Ref<Arvelin::UIButton> _btnGroup;
};

VORN_TUTORIAL_SCREEN_STEP(UITutorial_Quest_26_PioneerItem06)

}  // namespace VORN
