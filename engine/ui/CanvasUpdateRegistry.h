#pragma once
// The layout pass of the canvases and the protocol of what takes part in it.
//
// Once a frame, after the LateUpdate hooks (and at once through
// Canvas::ForceUpdateCanvases), the registry runs one pass over what was
// registered or marked since the last one, shallowest first: every element's
// Rebuild(Prelayout), then Rebuild(Layout) with the marked layout roots
// rebuilt (LayoutRebuilder), then Rebuild(PostLayout), then every element's
// LayoutComplete. A registration made during a pass waits for the next one.
//
// Inside a layout rebuild, the components of an object that implement
// ILayoutElement compute their sizes bottom-up (horizontal first), and those
// that implement ILayoutController place themselves and their children
// top-down: self controllers (fitters) before the others.
#include <cstddef>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Component;
class RectTransform;

enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2 };

class ICanvasElement {
 public:
  virtual ~ICanvasElement() = default;
  virtual void Rebuild(CanvasUpdate phase) = 0;
  virtual void LayoutComplete() {}
};

// A component that reports sizes to the layout groups above it. A value
// below 0 means "no value"; of several elements the highest priority wins.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  virtual float minWidth() const { return -1.0f; }
  virtual float preferredWidth() const { return -1.0f; }
  virtual float flexibleWidth() const { return -1.0f; }
  virtual float minHeight() const { return -1.0f; }
  virtual float preferredHeight() const { return -1.0f; }
  virtual float flexibleHeight() const { return -1.0f; }
  virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};
// Places its children: a layout rebuild marked below it starts at it.
class ILayoutGroup : public ILayoutController {};
// Sizes its own rectangle.
class ILayoutSelfController : public ILayoutController {};

class CanvasUpdateRegistry {
 public:
  // `element` must be a Component; false when it is not or already queued.
  static bool RegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
  static void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
  static bool IsRebuildingLayout();
  // Queues a layout rebuild of the subtree under `root` for the next pass.
  static void QueueLayoutRoot(RectTransform* root);
  static void PerformUpdate();
  static size_t queuedCount();
};

}  // namespace engine
