/*
 * Maps the base list's axis-neutral questions onto y, so the shared recycling can work in one
 * dimension.
 */
#pragma once
// A loop scroll list that scrolls up and down; rows run from the top.
#include "ui/framework/UILoopScrollRect.h"

namespace VORN {

class UILoopVerticalScrollRect : public UILoopScrollRect {
  VORN_ENGINE_TYPE(UILoopVerticalScrollRect, UILoopScrollRect)

 public:
  float GetDimension(const engine::Vector2& v) const override { return v.y; }
  engine::Vector2 GetVector(float value) const override { return {0.0f, value}; }
  float GetSize(engine::RectTransform* item) override;

 protected:
  void Awake() override;
  bool UpdateItems(const engine::Bounds& viewBounds, const engine::Bounds& contentBounds) override {
    return RecycleAlongAxis(viewBounds, contentBounds, true);
  }
  float StartMargin() override { return topPadding(); }
  float EndMargin() override { return bottomPadding(); }
  float StartShiftFactor() override;
  float EndShiftFactor() override;
  // Negated so that positions grow downward, as the rows do: bounds from y -300 to -100 become the
  // span 100 to 300, start still before end.
  Span SpanOf(const engine::Bounds& b) const override { return {-b.max().y, -b.min().y}; }
};

}  // namespace VORN
