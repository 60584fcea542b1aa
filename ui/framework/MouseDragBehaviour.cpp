/*
 * Moves a rectangle with the pointer and limits it to measured bounds. Start picks the rectangle
 * and measures, OnBeginDrag stores the pointer position, and each OnDrag adds the pointer's
 * movement since the last event, clamps the result and reports it through UpdateMove. SetPos
 * reports its move the same way but skips the clamp.
 */
#include "ui/framework/MouseDragBehaviour.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Screen.h"
#include "framework/MyDebug.h"

namespace VORN {

namespace mouse_drag_types {
VORN_REGISTER_TYPE(MouseDragBehaviour)

// The rectangle's own corners scaled by its local scale, per axis.
engine::Rect ScaledRect(const engine::RectTransform& rect) {
  // Only the rectangle's own scale is applied; scales further up the hierarchy do not count.
  const engine::Rect r = rect.rect();
  const engine::Vector3 s = rect.transform()->localScale();
  return engine::Rect::MinMaxRect(r.xMin() * s.x, r.yMin() * s.y, r.xMax() * s.x, r.yMax() * s.y);
}
}  // namespace mouse_drag_types

engine::Routine MouseDragBehaviour::Start() {
  if (!Rect) Rect = GetComponent<engine::RectTransform>();
  MeasureBounds();
  co_return;
}

void MouseDragBehaviour::MeasureBounds() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  lastScreenSize = {w, h};
  parentRect = {-w / 2.0f, -h / 2.0f, w, h};
  if (ParentRect) parentRect = mouse_drag_types::ScaledRect(*ParentRect);
}

void MouseDragBehaviour::OnBeginDrag(engine::PointerEventData& eventData) {
  // Bounds are measured again only when the screen size has changed; a parent resized at the same
  // screen size keeps its old bounds.
  if (lastScreenSize.x != static_cast<float>(engine::Screen::width()) ||
      lastScreenSize.y != static_cast<float>(engine::Screen::height())) {
    MeasureBounds();
  }
  MyDebug::Log("Begin Drag");
  lastMousePosition = eventData.position;
}

void MouseDragBehaviour::OnDrag(engine::PointerEventData& eventData) {
  if (!Rect) return;
  engine::Transform* tf = Rect->transform();
  const engine::Vector3 old = tf->localPosition();
  engine::Vector3 next = old;
  next.x += eventData.position.x - lastMousePosition.x;
  next.y += eventData.position.y - lastMousePosition.y;
  const engine::Rect own = mouse_drag_types::ScaledRect(*Rect);
  // These are the positions at which the low edges and the high edges meet. With bounds of
  // -500..500 and a rectangle of -100..100, x runs from -400 to 400.
  const float lowX = parentRect.xMin() - own.xMin(), highX = parentRect.xMax() - own.xMax();
  const float lowY = parentRect.yMin() - own.yMin(), highY = parentRect.yMax() - own.yMax();
  if (!IsOutside) {
    next.x = std::max(std::min(next.x, highX), lowX);
    next.y = std::max(std::min(next.y, highY), lowY);
  } else {
    // Larger than its bounds: it must always cover them.
    next.x = std::max(std::min(next.x, lowX), highX);
    next.y = std::max(std::min(next.y, lowY), highY);
  }
  // Listeners get the movement left after clamping, zero at a limit, and run while the transform
  // still holds its old position.
  if (UpdateMove) UpdateMove({next.x - old.x, next.y - old.y, 0.0f});
  tf->SetLocalPosition(next);
  // Stored even when the move was clamped, so the rectangle follows at once when the pointer turns
  // back from an edge.
  lastMousePosition = eventData.position;
}

void MouseDragBehaviour::OnEndDrag(engine::PointerEventData&) { MyDebug::Log("End Drag"); }

void MouseDragBehaviour::SetPos(float x, float y, float z) {
  if (!Rect) return;
  engine::Transform* tf = Rect->transform();
  const engine::Vector3 old = tf->localPosition();
  const engine::Vector3 next{x, y, z};
  if (UpdateMove) UpdateMove({next.x - old.x, next.y - old.y, next.z - old.z});
  tf->SetLocalPosition(next);
}

}  // namespace VORN
