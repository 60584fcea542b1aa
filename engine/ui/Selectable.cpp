#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

Selectable::Selectable() = default;

void Selectable::Awake() {
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value && EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
  EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (Transform* t = transform(); t; t = t->parent()) {
    std::vector<CanvasGroup*> groups;
    t->gameObject()->GetComponents(groups);
    bool stop = false;
    for (CanvasGroup* g : groups) {
      if (!g->enabled()) continue;
      if (!g->interactable()) return false;
      if (g->ignoreParentGroups()) stop = true;
    }
    if (stop) break;
  }
  return true;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
  if (!IsActive()) return;
  DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool /*instant*/) { shownState_ = state; }

void Selectable::Select() {
  if (EventSystem::alreadySelecting()) return;
  EventSystem::SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (IsInteractable() && navigation_ != NavigationMode::None) EventSystem::SetSelectedGameObject(gameObject());
  pointerDown_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
  pointerInside_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
  pointerInside_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnSelect() {
  hasSelection_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnDeselect() {
  hasSelection_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnEnable() {
  if (EventSystem::currentSelectedGameObject() == gameObject()) hasSelection_ = true;
  pointerDown_ = false;
  DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
  pointerInside_ = false;
  pointerDown_ = false;
  hasSelection_ = false;
}

}  // namespace engine
