#pragma once
// A scroll view: the content rectangle moves inside the viewport when
// dragged or scrolled. Headless there is no inertia or elastic spring: an
// Elastic view may be dragged past its ends and settles at the nearest end
// when the drag ends; a Clamped view never leaves its ends.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Scrollbar;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  VORN_ENGINE_TYPE(ScrollRect, Behaviour)

 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  using ScrollRectEvent = UIEvent<Vector2>;

  RectTransform* content() const { return content_.Get(); }
  void SetContent(RectTransform* rt) { content_ = rt; }
  // The visible area (default: the scroll view's own rectangle).
  RectTransform* viewport() const;
  void SetViewport(RectTransform* rt) { viewport_ = rt; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType t) { movementType_ = t; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool v) { inertia_ = v; }
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float v) { scrollSensitivity_ = v; }
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(const Vector2& v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2::zero(); }
  Scrollbar* horizontalScrollbar() const { return hbar_.Get(); }
  void SetHorizontalScrollbar(Scrollbar* s) { hbar_ = s; }
  Scrollbar* verticalScrollbar() const { return vbar_.Get(); }
  void SetVerticalScrollbar(Scrollbar* s) { vbar_ = s; }
  ScrollRectEvent& onValueChanged() { return onValueChanged_; }
  bool isDragging() const { return dragging_; }

  // 0 shows the content's left (bottom) end, 1 its right (top) end.
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  Vector2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }

  // The content's and the viewport's bounds in the viewport's space.
  Rect contentBounds() const;
  Rect viewBounds() const;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 private:
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  // Moves the content to `position` (its anchored position), limited as the
  // movement type says; raises onValueChanged when it moved.
  void SetContentAnchoredPosition(Vector2 position, bool clamp);
  Vector2 CalculateOffset(const Vector2& delta) const;
  void UpdateScrollbars();

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  Ref<Scrollbar> hbar_;
  Ref<Scrollbar> vbar_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  bool inertia_ = true;
  float scrollSensitivity_ = 1.0f;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  ScrollRectEvent onValueChanged_;
};

}  // namespace engine
