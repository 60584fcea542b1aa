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
//
// When a change through this class alters the size of an element's rectangle
// (its own, or a child's that stretches with it), the enabled components of
// that element's active object that implement IRectTransformDimensionsChange
// hear of it once the change is complete. Reparenting does not notify.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The properties of a rectangle that a layout component sets itself.
enum class DrivenTransformProperties : uint32_t {
  None = 0,
  AnchoredPositionX = 1u << 0,
  AnchoredPositionY = 1u << 1,
  AnchorMinX = 1u << 2,
  AnchorMinY = 1u << 3,
  AnchorMaxX = 1u << 4,
  AnchorMaxY = 1u << 5,
  SizeDeltaX = 1u << 6,
  SizeDeltaY = 1u << 7,
  PivotX = 1u << 8,
  PivotY = 1u << 9,
  AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
  AnchorMin = AnchorMinX | AnchorMinY,
  AnchorMax = AnchorMaxX | AnchorMaxY,
  Anchors = AnchorMin | AnchorMax,
  SizeDelta = SizeDeltaX | SizeDeltaY,
  Pivot = PivotX | PivotY,
};
constexpr DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b) {
  return static_cast<DrivenTransformProperties>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr DrivenTransformProperties operator&(DrivenTransformProperties a, DrivenTransformProperties b) {
  return static_cast<DrivenTransformProperties>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}

class IRectTransformDimensionsChange {
 public:
  virtual ~IRectTransformDimensionsChange() = default;
  virtual void OnRectTransformDimensionsChange() = 0;
};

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

  // What layout components drive on this rectangle (a record only: the
  // setters still change driven properties; see DrivenRectTransformTracker).
  DrivenTransformProperties drivenProperties() const { return drivenProperties_; }
  Object* drivenByObject() const { return drivenBy_; }

 private:
  friend class DrivenRectTransformTracker;
  Vector2 AnchorReference() const;  // in the parent's space
  void SetSizeDeltaRaw(const Vector2& size) { sizeDelta_ = size; }
  template <class F>
  void ChangeKeepingPositions(F&& change);

  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  DrivenTransformProperties drivenProperties_ = DrivenTransformProperties::None;
  Object* drivenBy_ = nullptr;
};

// The record of the rectangle properties one driver sets. Clear forgets
// them; the driver clears before it drives again and when it is disabled.
class DrivenRectTransformTracker {
 public:
  DrivenRectTransformTracker() = default;
  DrivenRectTransformTracker(const DrivenRectTransformTracker&) = delete;
  DrivenRectTransformTracker& operator=(const DrivenRectTransformTracker&) = delete;
  ~DrivenRectTransformTracker();

  void Add(Object* driver, RectTransform* rect, DrivenTransformProperties properties);
  void Clear();
  size_t count() const { return entries_.size(); }

 private:
  struct Entry {
    Ref<RectTransform> rect;
    DrivenTransformProperties properties;
  };
  std::vector<Entry> entries_;
};

// The RectTransform of `go`, or nullptr (by exact type, without casts:
// layout passes ask for it many times a frame).
RectTransform* FindRectTransform(const GameObject* go);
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
