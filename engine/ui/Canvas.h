#pragma once
// Canvases and what sits on a canvas object: the canvas (drawing on/off and
// its order among canvases), the canvas group (alpha, interactable, blocks
// raycasts), the scaler (reference resolution) and the raycaster (touch input
// of the canvas).
//
// A root canvas (no canvas above it) in screen space covers the screen: its
// rectangle is the screen size divided by the scale factor, its pivot at the
// screen's centre, and its scale the scale factor, so that world space is
// screen pixels. A nested canvas sorts with its parent unless it overrides
// sorting.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Behaviour {
  VORN_ENGINE_TYPE(Canvas, Behaviour)

 public:
  Canvas();
  ~Canvas() override;

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  // The order set on this canvas.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // The order it draws with: its own for a root or an override, else its parent's.
  int effectiveSortingOrder() const;
  // Any object the canvas is drawn by (a camera); kept only.
  Object* worldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(Object* camera) { worldCamera_ = camera; }
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The nearest canvas above this one, or nullptr.
  Canvas* parentCanvas() const;

  // Re-applies the screen size to every root screen-space canvas.
  static void RefreshRootCanvases();
  // Lays this canvas over the screen when it is a root in screen space.
  void FitToScreen();
  // Every live canvas in creation order.
  static const std::vector<Canvas*>& AllCanvases();
  // Runs the layout pass now (see CanvasUpdateRegistry); nothing while one runs.
  static void ForceUpdateCanvases();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  bool overrideSorting_ = false;
  int sortingOrder_ = 0;
  float scaleFactor_ = 1.0f;
  Ref<Object> worldCamera_;
};

class CanvasGroup final : public Behaviour {
  VORN_ENGINE_TYPE(CanvasGroup, Behaviour)

 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

class CanvasScaler final : public Behaviour {
  VORN_ENGINE_TYPE(CanvasScaler, Behaviour)

 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };

  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode);
  const Vector2& referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(const Vector2& resolution);
  // 0 matches the width, 1 the height (ScaleWithScreenSize).
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);
  // Applies the scale to the canvas on this object.
  void Apply();

 protected:
  void OnEnable() override { Apply(); }

 private:
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution_{800.0f, 600.0f};
  float match_ = 0.0f;
  float scaleFactor_ = 1.0f;
};

// Makes the canvas on its object (and nested canvases without a raycaster of
// their own) answer hit tests while enabled.
class GraphicRaycaster final : public Behaviour {
  VORN_ENGINE_TYPE(GraphicRaycaster, Behaviour)

 public:
  bool ignoreReversedGraphics() const { return ignoreReversed_; }
  void SetIgnoreReversedGraphics(bool value) { ignoreReversed_ = value; }

 private:
  bool ignoreReversed_ = true;
};

}  // namespace engine
