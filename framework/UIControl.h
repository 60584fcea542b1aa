#pragma once
// Base of every UI element: a Control that knows its own canvas and rect. An
// element with a canvas is shown and hidden by switching the canvas, which
// keeps its object, state and children alive.
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "framework/Control.h"

namespace Arvelin {

class UIControl : public Control {
  VORN_ENGINE_TYPE(UIControl, Control)

 public:
  // The font that text labels made from now on take (none at start).
  static inline engine::Ref<engine::Font> curFontAsset;

  bool IsShow() const override;
  bool IsHide() const override;
  void Show() override;
  void Hide() override;
  virtual void Play() {}
  virtual void Stop() {}

  engine::Canvas* Canvas() const { return _canvas.Get(); }
  engine::RectTransform* Rect();
  // Size delta (0, 0): the element takes exactly the size of its anchors.
  void SetSizeDeltaToOne();

 protected:
  UIControl() = default;
  void Awake() override;

  engine::Ref<engine::Canvas> _canvas;
  engine::Ref<engine::RectTransform> _rect;
};

// A block of a window that its owner sets up from arguments.
class UIEntry : public UIControl {
  VORN_ENGINE_TYPE(UIEntry, UIControl)

 public:
  virtual void Setup(const engine::AnyArgs& args_) = 0;

 protected:
  UIEntry() = default;
};

// A cell of a list or grid.
class UISlot : public UIEntry {
  VORN_ENGINE_TYPE(UISlot, UIEntry)

 protected:
  UISlot() = default;
};

}  // namespace Arvelin
