#pragma once
// Layout: groups that place their active children in a row, a column or a
// grid, a fitter that sizes an element to its preferred size, and elements
// that override sizes. A rebuild (LayoutRebuilder::ForceRebuildLayoutImmediate)
// runs the engine's passes over a subtree: the horizontal sizes bottom-up, the
// horizontal placement top-down, then the same vertically. MarkLayoutForRebuild
// queues a rebuild for the frame's layout pass (CanvasUpdateRegistry), after
// its LateUpdate.
//
// Preferred sizes: a layout element's values (when 0 or more) win over what
// the group, image or text on the object report; text uses the deterministic
// metrics of engine::Text.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class LayoutElement : public Behaviour {
  VORN_ENGINE_TYPE(LayoutElement, Behaviour)

 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;
};

class LayoutGroup : public Behaviour {
  VORN_ENGINE_TYPE(LayoutGroup, Behaviour)

 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Computes this group's min, preferred and flexible size on an axis.
  virtual void CalculateLayoutInput(int axis) = 0;
  // Places the children on an axis.
  virtual void SetLayout(int axis) = 0;

  float minSize(int axis) const { return total_[axis].min; }
  float preferredSize(int axis) const { return total_[axis].preferred; }
  float flexibleSize(int axis) const { return total_[axis].flexible; }

 protected:
  // A group that comes to show places its children again: those added or
  // resized while it was hidden took no part in any rebuild.
  void OnEnable() override;

  struct Totals {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
  };
  // The active children that take part, in sibling order (a list kept by
  // the group and refilled on each call).
  const std::vector<RectTransform*>& Children() const;
  RectTransform* Rect() const { return RectOf(this); }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    total_[axis] = {min, preferred, flexible};
  }
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;

 private:
  Totals total_[2];
  mutable std::vector<RectTransform*> children_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  VORN_ENGINE_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup)

 public:
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool reverseArrangement = false;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                     float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  VORN_ENGINE_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)

 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  VORN_ENGINE_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)

 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

class GridLayoutGroup final : public LayoutGroup {
  VORN_ENGINE_TYPE(GridLayoutGroup, LayoutGroup)

 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing{0.0f, 0.0f};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
};

class ContentSizeFitter final : public Behaviour {
  VORN_ENGINE_TYPE(ContentSizeFitter, Behaviour)

 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetLayout(int axis);
};

// An element that keeps its present size when a group places it: its layout
// element (added when it has none) prefers its rectangle's size.
LayoutElement* KeepSizeInLayout(GameObject& go);

struct LayoutUtility {
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
};

struct LayoutRebuilder {
  static void ForceRebuildLayoutImmediate(RectTransform* root);
  static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace engine
