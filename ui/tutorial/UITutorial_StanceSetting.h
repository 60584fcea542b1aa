#pragma once
// A second stance in play: the leader's skill entry, a change of stance on
// the entry of the slot whose hero unlocked it, and that entry's stance
// buttons. The slot comes with the opening and goes to every step.
#include <cstdint>

#include "engine/Ref.h"
#include "ui/tutorial/TutorialScreenSteps.h"

namespace VORN {

class UIEntry_ControlSkill;

class UITutorial_StanceSetting : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_StanceSetting, UITutorial_Base)

 public:
  // [save value, class, slot (32-bit)].
  void Open(engine::AnyArgs args_) override;
  void OnClick_Next(int32_t state_) override;
  static void RegisterTemplate();

  int32_t _slotIndex = 0;
};

class UITutorial_StanceSettingItem01 : public UITutorial_OwnButtonStep {
  VORN_ENGINE_TYPE(UITutorial_StanceSettingItem01, UITutorial_OwnButtonStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  void Show(engine::AnyArgs args) override;

  int32_t _slotIndex = 0;
};

// Goes on when the slot's hero has another stance than when the step began,
// however it was changed.
class UITutorial_StanceSettingItem02 : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_StanceSettingItem02, UITutorial_BaseItem)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  engine::Routine UpdateUI(engine::RectTransform* targetRT_) override;
  void Show(engine::AnyArgs args) override;

  int32_t _slotIndex = 0;
  int64_t _curStanceIndex = 0;
  engine::Ref<UIEntry_ControlSkill> _controlSkill;
};

// Its press sets the control group up again, so the entries show the new
// stance.
class UITutorial_StanceSettingItem03 : public UITutorial_OwnButtonStep {
  VORN_ENGINE_TYPE(UITutorial_StanceSettingItem03, UITutorial_OwnButtonStep)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  void Show(engine::AnyArgs args) override;
  void OnClick_Next() override;

  int32_t _slotIndex = 0;
};

}  // namespace VORN
