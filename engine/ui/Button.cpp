/*
 * Pointer clicks and submits share one gate, so an inactive or non-interactable button ignores
 * both.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Press();
}

void Button::OnSubmit() { Press(); }

}  // namespace engine
