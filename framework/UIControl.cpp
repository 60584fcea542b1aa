/*
 * Shows and hides an element by its canvas where it has one, otherwise by its object's active
 * flag. Awake looks up the canvas, so before that the element counts as having none.
 */
#include "framework/UIControl.h"

namespace Arvelin {

void UIControl::Awake() {
  Control::Awake();
  _canvas = GetComponent<engine::Canvas>();
  // Rect may have found it before Awake ran; that result is kept.
  if (!_rect) _rect = GetComponent<engine::RectTransform>();
}

bool UIControl::IsShow() const {
  if (const engine::Canvas* canvas = _canvas.Get()) return canvas->enabled();
  return Control::IsShow();
}

bool UIControl::IsHide() const {
  if (const engine::Canvas* canvas = _canvas.Get()) return !canvas->enabled();
  return Control::IsHide();
}

void UIControl::Show() {
  CachedTransform();
  CachedGameObject();
  engine::Canvas* canvas = _canvas.Get();
  // Switching the canvas needs a rect as well; if either is missing, the whole object is activated
  // instead.
  if (Rect() && canvas) {
    if (!canvas->enabled()) canvas->SetEnabled(true);
  } else if (!CachedGameObject()->activeSelf()) {
    CachedGameObject()->SetActive(true);
  }
}

void UIControl::Hide() {
  CachedTransform();
  CachedGameObject();
  engine::Canvas* canvas = _canvas.Get();
  if (Rect() && canvas) {
    if (canvas->enabled()) canvas->SetEnabled(false);
  } else if (CachedGameObject()->activeSelf()) {
    CachedGameObject()->SetActive(false);
  }
}

engine::RectTransform* UIControl::Rect() {
  if (!_rect) _rect = GetComponent<engine::RectTransform>();
  return _rect.Get();
}

void UIControl::SetSizeDeltaToOne() {
  if (engine::RectTransform* rect = Rect()) rect->SetSizeDelta({0.0f, 0.0f});
}

}  // namespace Arvelin
