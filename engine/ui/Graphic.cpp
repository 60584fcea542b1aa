#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Graphic::Graphic() = default;

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

Canvas* Graphic::canvas() const {
  for (Transform* t = transform(); t; t = t->parent()) {
    if (auto* c = t->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

RectTransform* Graphic::rectTransform() const { return RectOf(this); }

bool Graphic::IsRaycastLocationValid(const Vector2& screenPoint) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

void Graphic::SetNativeSize() {
  RectTransform* rt = rectTransform();
  const float w = preferredWidth(), h = preferredHeight();
  if (!rt || w < 0.0f || h < 0.0f) return;
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({w, h});
}

}  // namespace engine
