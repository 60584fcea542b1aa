#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "engine/ui/Slider.h"

namespace engine {

RectTransform* ScrollRect::viewport() const { return viewport_ ? viewport_.Get() : RectOf(this); }

Rect ScrollRect::viewBounds() const {
  RectTransform* v = viewport();
  return v ? v->rect() : Rect();
}

Rect ScrollRect::contentBounds() const {
  RectTransform* c = content_.Get();
  RectTransform* v = viewport();
  if (!c || !v) return Rect();
  auto corners = c->GetWorldCorners();
  Vector2 mn{INFINITY, INFINITY}, mx{-INFINITY, -INFINITY};
  for (auto& w : corners) {
    const Vector3 l = v->transform()->InverseTransformPoint(w);
    mn = Vector2::Min(mn, {l.x, l.y});
    mx = Vector2::Max(mx, {l.x, l.y});
  }
  // Content smaller than the view counts as view-sized, around its pivot.
  const Rect view = v->rect();
  const Vector2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float size = mx[axis] - mn[axis];
    const float viewSize = axis == 0 ? view.width : view.height;
    if (size < viewSize) {
      const float excess = viewSize - size;
      mn[axis] -= excess * pivot[axis];
      mx[axis] += excess * (1.0f - pivot[axis]);
    }
  }
  return Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
}

float ScrollRect::NormalizedPosition(int axis) const {
  const Rect content = contentBounds();
  const Rect view = viewBounds();
  const float cmin = axis == 0 ? content.xMin() : content.yMin();
  const float vmin = axis == 0 ? view.xMin() : view.yMin();
  const float csize = axis == 0 ? content.width : content.height;
  const float vsize = axis == 0 ? view.width : view.height;
  if (csize <= vsize || std::fabs(csize - vsize) < 1e-6f) return vmin > cmin ? 1.0f : 0.0f;
  return (vmin - cmin) / (csize - vsize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content_.Get();
  if (!c) return;
  const Rect content = contentBounds();
  const Rect view = viewBounds();
  const float cmin = axis == 0 ? content.xMin() : content.yMin();
  const float vmin = axis == 0 ? view.xMin() : view.yMin();
  const float hidden = (axis == 0 ? content.width - view.width : content.height - view.height);
  const float newMin = vmin - value * hidden;
  Vector2 pos = c->anchoredPosition();
  const float moved = newMin - cmin;
  if (std::fabs(moved) > 0.01f) {
    pos[axis] += moved;
    SetContentAnchoredPosition(pos, false);
  }
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  const Rect content = contentBounds();
  const Rect view = viewBounds();
  if (horizontal_) {
    const float minOffset = view.xMin() - (content.xMin() + delta.x);
    const float maxOffset = view.xMax() - (content.xMax() + delta.x);
    if (minOffset < -0.001f) {
      offset.x = minOffset;
    } else if (maxOffset > 0.001f) {
      offset.x = maxOffset;
    }
  }
  if (vertical_) {
    const float minOffset = view.yMin() - (content.yMin() + delta.y);
    const float maxOffset = view.yMax() - (content.yMax() + delta.y);
    if (maxOffset > 0.001f) {
      offset.y = maxOffset;
    } else if (minOffset < -0.001f) {
      offset.y = minOffset;
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position, bool clamp) {
  RectTransform* c = content_.Get();
  if (!c) return;
  const Vector2 old = c->anchoredPosition();
  if (!horizontal_) position.x = old.x;
  if (!vertical_) position.y = old.y;
  if (clamp) {
    // Offsets are measured in the viewport's space; content and viewport share scale here.
    const Vector2 offset = CalculateOffset(position - old);
    position += offset;
  }
  if (ExactlyEqual(position, old)) return;
  c->SetAnchoredPosition(position);
  UpdateScrollbars();
  onValueChanged_.Invoke(normalizedPosition());
}

void ScrollRect::UpdateScrollbars() {
  if (Scrollbar* h = hbar_.Get()) h->SetValueWithoutNotify(horizontalNormalizedPosition());
  if (Scrollbar* v = vbar_.Get()) v->SetValueWithoutNotify(verticalNormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, pointerStartLocal_);
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, local)) return;
  const Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  SetContentAnchoredPosition(position, movementType_ == MovementType::Clamped);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  dragging_ = false;
  if (movementType_ == MovementType::Elastic && content_) {
    SetContentAnchoredPosition(content_->anchoredPosition(), true);
  }
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content_) return;
  Vector2 delta = e.scrollDelta;
  delta.y *= -1.0f;
  if (vertical_ && !horizontal_) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  const Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
  SetContentAnchoredPosition(position, movementType_ != MovementType::Unrestricted);
}

}  // namespace engine
