#pragma once
// Value widgets: the slider (a value between min and max, optionally whole
// numbers) and the scroll bar (a value 0..1 with a handle size and optional
// steps). Setting the value clamps it and raises onValueChanged when it
// changes; pressing or dragging sets it from the pointer's place along the
// widget's own rectangle.
#include <functional>

#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  VORN_ENGINE_TYPE(Slider, Selectable)

 public:
  using SliderEvent = UIEvent<float>;

  float minValue() const { return minValue_; }
  void SetMinValue(float v);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool v);
  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float v);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d) { direction_ = d; }
  SliderEvent& onValueChanged() { return onValueChanged_; }
  // The rectangle the handle moves in (default: the slider's own).
  void SetHandleArea(RectTransform* area) { handleArea_ = area; }
  // The value a pointer stands at along the handle's area; false when it
  // is not over a sized area.
  bool ValueAt(const PointerEventData& eventData, float& out) const;
  // Sliders sharing one track (a range's two handles, one drawn over the
  // other) hand a press to the slider the route names, and the drag that
  // follows with it; no route, or none named, keeps the press.
  using PressRoute = std::function<Slider*(const PointerEventData&)>;
  void SetPressRoute(PressRoute route) { pressRoute_ = std::move(route); }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

 private:
  void Set(float v, bool sendCallback);
  float ClampValue(float v) const;
  void UpdateDrag(const PointerEventData& eventData);
  void TakePress(PointerEventData& eventData);
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> handleArea_;
  SliderEvent onValueChanged_;
  PressRoute pressRoute_;
  Ref<Slider> pressTaker_;
};

class Scrollbar : public Selectable, public IDragHandler, public IBeginDragHandler,
                  public IInitializePotentialDragHandler {
  VORN_ENGINE_TYPE(Scrollbar, Selectable)

 public:
  using ScrollEvent = UIEvent<float>;

  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s) { size_ = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s); }
  int numberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int steps) { steps_ = steps; }
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d) { direction_ = d; }
  ScrollEvent& onValueChanged() { return onValueChanged_; }

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

 private:
  void Set(float v, bool sendCallback);
  float value_ = 0.0f;
  float size_ = 0.2f;
  int steps_ = 0;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Vector2 dragStartLocal_;
  float dragStartValue_ = 0.0f;
  ScrollEvent onValueChanged_;
};

}  // namespace engine
