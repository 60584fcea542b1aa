/*
 * Adapts the shared loop scroll logic to the x axis by mapping vectors, sizes, paddings and bounds
 * to single numbers along it.
 */
#pragma once
// A loop scroll list that scrolls sideways; rows run from the left.
#include "ui/framework/UILoopScrollRect.h"

namespace VORN {

class UILoopHorizontalScrollRect : public UILoopScrollRect {
  VORN_ENGINE_TYPE(UILoopHorizontalScrollRect, UILoopScrollRect)

 public:
  // The sign is flipped here and again in GetVector, so the two must change together: (30, 5)
  // becomes -30, which maps back to (30, 0).
  float GetDimension(const engine::Vector2& v) const override { return -v.x; }
  engine::Vector2 GetVector(float value) const override { return {-value, 0.0f}; }
  float GetSize(engine::RectTransform* item) override;

 protected:
  void Awake() override;
  bool UpdateItems(const engine::Bounds& viewBounds, const engine::Bounds& contentBounds) override {
    return RecycleAlongAxis(viewBounds, contentBounds, false);
  }
  float StartMargin() override { return leftPadding(); }
  float EndMargin() override { return rightPadding(); }
  float StartShiftFactor() override;
  float EndShiftFactor() override;
  Span SpanOf(const engine::Bounds& b) const override { return {b.min().x, b.max().x}; }
};

}  // namespace VORN
