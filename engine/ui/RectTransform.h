#pragma once
// The rectangle of a UI element, kept beside the object's Transform.
//
// The Transform's local position stays the one source of the element's
// placement; the anchored position is derived from it (the pivot's offset
// from the anchor reference point in the parent's rectangle). Changing the
// anchors, pivot or size of an element through this class keeps its own
// anchored position and those of its children, as the engine's rectangles do.
// A root without a parent rectangle measures its anchors against a zero-sized
// parent; root canvases size themselves to the screen (see Canvas).
#include <array>

#include "engine/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform final : public Component {
  VORN_ENGINE_TYPE(RectTransform, Component)

 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  RectTransform();

  // The element's rectangle in its own space (origin at the pivot).
  Rect rect() const;
  const Vector2& pivot() const { return pivot_; }
  void SetPivot(const Vector2& pivot);
  const Vector2& anchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& v);
  const Vector2& anchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& position);
  const Vector2& sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vector2& size);
  Vector2 offsetMin() const;
  void SetOffsetMin(const Vector2& v);
  Vector2 offsetMax() const;
  void SetOffsetMax(const Vector2& v);
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Stretch over the parent: pivot 0.5, anchors 0..1, offsets 0, scale 1.
  void StretchToParent();

  // Corners bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // The parent's rectangle, or nullptr for a root.
  RectTransform* parentRect() const;
  // Size of the parent's rectangle (zero for a root).
  Vector2 parentSize() const;

 private:
  Vector2 AnchorReference() const;  // in the parent's space
  void SetSizeDeltaRaw(const Vector2& size) { sizeDelta_ = size; }
  template <class F>
  void ChangeKeepingPositions(F&& change);

  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
};

// Adds a RectTransform to `go` unless it has one; returns it.
RectTransform* EnsureRectTransform(GameObject* go);
// The RectTransform of the object of `c`, or nullptr.
RectTransform* RectOf(const Component* c);

}  // namespace engine

namespace engine {

// Screen-space helpers. Headless, every canvas is treated as a screen
// overlay: a screen point is a ray along +z through (x, y).
struct RectTransformUtility {
  // The point where the screen point's ray meets the rectangle's plane, in
  // the rectangle's local space; false when the plane is edge-on.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 Vector2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 Vector3& worldPoint);
  // Min edges inside, max edges outside.
  static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint);
  static Vector2 WorldToScreenPoint(const Vector3& worldPoint) { return {worldPoint.x, worldPoint.y}; }
  // The forms that name the camera of the canvas: headless the camera changes nothing.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 const Object* /*camera*/, Vector2& localPoint) {
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, localPoint);
  }
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 const Object* /*camera*/, Vector3& worldPoint) {
    return ScreenPointToWorldPointInRectangle(rect, screenPoint, worldPoint);
  }
  static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                           const Object* /*camera*/) {
    return RectangleContainsScreenPoint(rect, screenPoint);
  }
};

}  // namespace engine
