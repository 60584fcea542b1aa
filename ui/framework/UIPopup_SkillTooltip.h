#pragma once
// The skill tooltip: a skill panel next to a pressed skill icon. Openers pass
// [skill index (64-bit), level (16-bit), alignment, world position of the
// icon] and close it when the press ends; [skill, level] alone centres it,
// and [skill, level, position] (2-D or 3-D) places it with a centred pivot.
// It keeps itself on screen and hides when the barrack's start screen goes back.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIWindow.h"
#include "ui/framework/InsideTransform.h"
#include "ui/framework/UIEntry_SkillInfoBase.h"

namespace VORN {

class UIPopup_SkillTooltip : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_SkillTooltip, Arvelin::UIPopup)

 public:
  void Open(engine::AnyArgs args_) override;
  void Hide() override;

  engine::Ref<UIEntry_SkillInfoBase> _info;
  engine::Ref<InsideTransform> _insideTransform;

 protected:
  void Awake() override;

 private:
  engine::Routine Place(engine::AnyArgs args_);
  engine::RoutineHandle _placing;
};

// The tooltip's template: the panel under "_info", kept inside the screen.
void RegisterSkillTooltipTemplate();

}  // namespace VORN
