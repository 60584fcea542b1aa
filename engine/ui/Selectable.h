#pragma once
// The base of interactive widgets: the interactable switch (gated by the
// canvas groups above), the target graphic and the visual state, which
// follows pointer and selection. DoStateTransition is called whenever the
// state to show may have changed; widgets override it to force a look.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  VORN_ENGINE_TYPE(Selectable, Behaviour)

 public:
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Interactable and allowed by every canvas group above.
  bool IsInteractable() const;
  // Active in the scene and enabled.
  bool IsActive() const { return isActiveAndEnabled(); }

  Graphic* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
  Transition transition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; }
  NavigationMode navigationMode() const { return navigation_; }
  void SetNavigationMode(NavigationMode mode) { navigation_ = mode; }

  // The state the widget is in, and the one last shown.
  SelectionState currentSelectionState() const;
  SelectionState shownState() const { return shownState_; }
  // Re-evaluates the state (after a canvas group change, say).
  void RefreshState() { EvaluateAndTransition(true); }
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

 protected:
  Selectable();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransition(bool instant);

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Transition transition_ = Transition::ColorTint;
  NavigationMode navigation_ = NavigationMode::Automatic;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
  SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace engine
