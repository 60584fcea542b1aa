#pragma once
// What the tutorials over the upgrade, arena, draw and scouting screens share:
// steps that mark an area and go on at the overlay's own button, the field
// HUD's menu buttons, the inventory's item slots and the draw watch.
#include <cstdint>
#include <functional>

#include "ui/tutorial/UITutorial_Base.h"

namespace VORN {

enum class ePanelBtnType : int32_t;

// A step that explains an area: the player presses the overlay's own button,
// the pointer only marks the area.
class UITutorial_OwnButtonStep : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_OwnButtonStep, UITutorial_BaseItem)

 public:
  static constexpr bool kOwnButton = true;

 protected:
  // The own button hooked, the pointer on `area` and `target` watched; a
  // step whose area is missing ends unarmed (and so closes its tutorial).
  engine::Routine PointAt(engine::RectTransform* area, UIManager::WindowType target);
  // The own button hooked, the pointer where the template put it, nothing
  // watched.
  engine::Routine PointAtNoArea(UIManager::WindowType target);
};

#define VORN_TUTORIAL_OWN_STEP(Name)                                  \
  class Name : public UITutorial_OwnButtonStep {                      \
    VORN_ENGINE_TYPE(Name, UITutorial_OwnButtonStep)                  \
                                                                      \
   public:                                                            \
    engine::Routine SetUI(engine::RectTransform* targetRT_) override; \
  };

// A step that goes on at the content button of its template.
class UITutorial_ContentButtonStep : public UITutorial_OwnButtonStep {
  VORN_ENGINE_TYPE(UITutorial_ContentButtonStep, UITutorial_OwnButtonStep)

 public:
  engine::Ref<engine::Button> _btnContents;

 protected:
  engine::Routine PointAtArea(engine::RectTransform* area, UIManager::WindowType target);
};

#define VORN_TUTORIAL_CONTENT_STEP(Name)                              \
  class Name : public UITutorial_ContentButtonStep {                  \
    VORN_ENGINE_TYPE(Name, UITutorial_ContentButtonStep)              \
                                                                      \
   public:                                                            \
    engine::Routine SetUI(engine::RectTransform* targetRT_) override; \
  };

// A step that presses a control of the real screen and goes on when the
// control has done its work; its helpers close the tutorial where the screen
// lacks what the step needs.
class UITutorial_ScreenStep : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_ScreenStep, UITutorial_BaseItem)

 protected:
  // The common preparation on a control of `target`; a step whose control is
  // missing ends unarmed (and so closes its tutorial).
  engine::Routine Press(engine::Button* button, UIManager::WindowType target);
  engine::Routine PressToggle(engine::Toggle* toggle, UIManager::WindowType target);
  // The player holds an item of the system value's index; otherwise the
  // tutorial closes.
  bool HeldOrClose(const char* systemValueKey);
  // The inventory is not full; otherwise the tutorial closes.
  bool RoomOrClose();
  // Waits out a draw: the cut scene's skip panel on top, the step armed with
  // touch on and nothing followed, then the draw result panel; gives its
  // first result to `store` and goes on once the result panel has left the top.
  engine::Routine WatchDraw(std::function<void(int64_t)> store);
};

#define VORN_TUTORIAL_SCREEN_STEP(Name)                               \
  class Name : public UITutorial_ScreenStep {                         \
    VORN_ENGINE_TYPE(Name, UITutorial_ScreenStep)                     \
                                                                      \
   public:                                                            \
    engine::Routine SetUI(engine::RectTransform* targetRT_) override; \
  };

namespace tutorial {

// The field HUD's menu button of `type` (the drop menu closed first for MENU).
engine::Button* HudButton(ePanelBtnType type);
// The select button of the inventory popup's slot of `itemIndex`.
engine::Button* InventorySlotButton(int64_t itemIndex);
// The item tooltip's apply button.
engine::Button* TooltipApplyButton();

}  // namespace tutorial
}  // namespace VORN
