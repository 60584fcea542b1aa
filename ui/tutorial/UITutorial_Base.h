#pragma once
// The tutorial window and its steps. A tutorial window holds its step
// objects in order; the step shown prepares its screen, chooses the control
// whose press completes it, puts the pointer on it and waits for the press,
// which does the control's normal work and then moves the window on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Any.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "rx/Disposable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIWindowKinds.h"

namespace engine {
class Button;
class RectTransform;
class Toggle;
}  // namespace engine

namespace VORN {

class UITutorial_Base;

// The window's touch filter while a step is armed: it takes every touch but
// those inside the target's rectangle, which fall through to the screen
// beneath. The step's own button lies above it.
class TutorialOverlay final : public engine::Image {
  VORN_ENGINE_TYPE(TutorialOverlay, engine::Image)

 public:
  bool IsRaycastLocationValid(const engine::Vector2& screenPoint) const override;
  void SetHole(engine::RectTransform* hole) { _hole = hole; }
  engine::RectTransform* Hole() const { return _hole.Get(); }

 private:
  engine::Ref<engine::RectTransform> _hole;
};

class UITutorial_BaseItem : public engine::Behaviour {
  VORN_ENGINE_TYPE(UITutorial_BaseItem, engine::Behaviour)

 public:
  // A step that is not armed this long after it showed (real time, a map's
  // loading not counted), or whose routine ends first, closes its tutorial.
  static inline float PrepareTimeoutSeconds = 15.0f;

  virtual engine::Routine SetUI(engine::RectTransform* targetRT_);
  virtual engine::Routine UpdateUI(engine::RectTransform* targetRT_);
  virtual void OnClick_Next();
  virtual void OnToggle_Next(bool value_);
  virtual void Show(engine::AnyArgs args);
  virtual void Hide(engine::AnyArgs args);
  // Hooks the control, switches touch on and reveals the pointer.
  void SetShow();

  bool IsArmed() const { return _isArmed; }
  // The class name of the window that owns the step, as the arguments gave it.
  const std::string& TutorialWindowName() const { return _tutorialWindowName; }

  bool _isOnClick = false;
  UIManager::WindowType _tutorialWindowType = nullptr;
  UIManager::WindowType _targetWindowType = nullptr;
  engine::Ref<engine::Button> _uiButton;
  engine::Ref<engine::Toggle> _uiToggle;
  engine::Ref<engine::GameObject> _disableBg;
  engine::Ref<engine::Transform> _transFx;
  std::function<void()> _onNext;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The pointer on the centre of the target's rectangle.
  void PlacePointer(engine::RectTransform* targetRT_);
  // The owning window, found up the object tree.
  UITutorial_Base* Window() const;
  // Closes and destroys the owning tutorial (its save bit stays set) and
  // brings the field HUD back to the top.
  void CloseTutorial();
  // The same, leaving the screens as they stand.
  void CloseWindowOnly();
  // The first button among the step's own children, inactive ones included.
  engine::Button* OwnButton() const;

 private:
  engine::Routine Prepare();
  engine::Routine Watchdog();
  void GiveUp(const char* why);
  void Unhook();

  std::string _tutorialWindowName;
  engine::Ref<engine::RectTransform> _targetRT;
  int _clickObserver = 0;
  int _toggleObserver = 0;
  engine::Ref<engine::Button> _hookedButton;
  engine::Ref<engine::Toggle> _hookedToggle;
  bool _isArmed = false;
  bool _gaveUp = false;
};

class UITutorial_Base : public UITutorial {
  VORN_ENGINE_TYPE(UITutorial_Base, UITutorial)

 public:
  void Hide() override;
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  // Shows step `state_`; past the last step the tutorial class closes itself.
  virtual void OnClick_Next(int32_t state_);
  virtual void OnClick_NextHasParams(int32_t state_, engine::AnyList args_);

  // Closes and destroys this window.
  void CloseSelf();
  int32_t StepCount() const { return static_cast<int32_t>(_list.size()); }
  UITutorial_BaseItem* CurrentStep() const;
  TutorialOverlay* Overlay() const { return _overlay.Get(); }

  std::vector<engine::Ref<engine::GameObject>> _list;
  rx::Disposable _subscriber;
  int32_t _state = 0;
  engine::Ref<TutorialOverlay> _overlay;

 protected:
  UITutorial_Base() = default;
  void OnDestroy() override;
  // For a tutorial class's OnClick_Next: the base advance, then the close
  // past the last step.
  void AdvanceOrClose(int32_t state_);
  // For a tutorial opened straight, not through the effect queue: the queue's
  // in-use flag is another window's, and this one leaves it alone.
  void DisownEffectFlag() { _setEffectFlag = false; }

 private:
  void Advance(int32_t state_, engine::AnyList args_);
  void ShowStep(int32_t index, engine::AnyArgs args);
  void ReleaseSubscriber();
  void LeaveOpen();
  bool _setEffectFlag = false;
  bool _isRegistered = false;
};

// A step class whose only work is its own SetUI routine.
#define VORN_TUTORIAL_STEP(Name)                                  \
  class Name : public UITutorial_BaseItem {                       \
    VORN_ENGINE_TYPE(Name, UITutorial_BaseItem)                   \
                                                                  \
   public:                                                        \
    engine::Routine SetUI(engine::RectTransform* targetRT_) override; \
  };

// The first step of the tutorials that start from the field HUD: the HUD
// brought back to the top, its drop menu closed, the pointer on the button
// that opens that menu.
class UITutorial_MenuButtonStep : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_MenuButtonStep, UITutorial_BaseItem)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
};

#define VORN_TUTORIAL_MENU_STEP(Name)                \
  class Name : public UITutorial_MenuButtonStep {    \
    VORN_ENGINE_TYPE(Name, UITutorial_MenuButtonStep) \
  };

// The class name of a window with its namespace, as the logs print it.
std::string QualifiedWindowName(UIManager::WindowType type);

}  // namespace VORN
