#pragma once
// Skill auto-use: the first skill of the field HUD's skill bar is pointed
// at, then swiped down to switch its automatic use on. Auto-hunting goes on
// at the end.
#include <string>

#include "engine/Ref.h"
#include "ui/tutorial/UITutorial_Base.h"

namespace engine {
class TemplateContext;
struct PointerEventData;
}  // namespace engine

namespace VORN {

class UIEntry_ControlGroup;
class UISlot_ControlSkillSlot;

class UITutorial_001_6thStart : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_001_6thStart, UITutorial_Base)

 public:
  void OnClick_Next(int32_t state_) override;
  static void RegisterTemplate();
};

namespace tutorial {
// The first slot of the current skill set of the first skill entry shown
// and enabled in the control group.
UISlot_ControlSkillSlot* FirstSkillSlot(UIEntry_ControlGroup* group);
}  // namespace tutorial

class UITutorial_001_6thStartItem01 : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_001_6thStartItem01, UITutorial_BaseItem)

 public:
  static constexpr bool kOwnButton = true;
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
};

// Takes every touch over the screen and hands it to the shown skill slots
// beneath, so that the slots see the swipe; goes on once the first slot's
// auto-use is on.
class UITutorial_001_6thStartItem02 : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_001_6thStartItem02, UITutorial_BaseItem)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  void OnPointerDownEvent(engine::PointerEventData& e);
  void OnPointerUpEvent(engine::PointerEventData& e);
  // The touch area over the screen, bound to the two handlers.
  static void BuildParts(engine::TemplateContext& t, const std::string& path, UITutorial_001_6thStartItem02& step);

  engine::Ref<UIEntry_ControlGroup> _controlGroup;
  engine::Ref<UISlot_ControlSkillSlot> _skillSlot;

 private:
  template <class F>
  void EachShownSlot(F&& f);
};

}  // namespace VORN
