#pragma once
// A push button: a left click (or a submit) on an active, interactable
// button raises onClick.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  VORN_ENGINE_TYPE(Button, Selectable)

 public:
  using ButtonClickedEvent = UIEvent<>;
  ButtonClickedEvent& onClick() { return onClick_; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit() override;

 protected:
  // Raises onClick when the button is active and interactable.
  void Press();

 private:
  ButtonClickedEvent onClick_;
};

}  // namespace engine
