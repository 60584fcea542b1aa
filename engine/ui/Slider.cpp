#include "engine/ui/Slider.h"

#include <cmath>

namespace engine {

namespace {
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
int AxisOf(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
// The pointer's place along a rectangle's axis, 0..1.
bool PointerFraction(const RectTransform* area, const PointerEventData& e, int axis, float& out) {
  Vector2 local;
  if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, local)) return false;
  const Rect r = area->rect();
  const float size = axis == 0 ? r.width : r.height;
  if (size <= 0.0f) return false;
  out = Clamp01(((axis == 0 ? local.x - r.x : local.y - r.y)) / size);
  return true;
}
}  // namespace

float Slider::ClampValue(float v) const {
  float c = v < minValue_ ? minValue_ : (v > maxValue_ ? maxValue_ : v);
  if (wholeNumbers_) c = std::round(c);
  return c;
}

float Slider::value() const { return wholeNumbers_ ? std::round(value_) : value_; }

void Slider::Set(float v, bool sendCallback) {
  const float c = ClampValue(v);
  if (value_ == c) return;
  value_ = c;
  if (sendCallback) onValueChanged_.Invoke(c);
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0.0f;
  return Clamp01((value() - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * Clamp01(v)); }

void Slider::UpdateDrag(const PointerEventData& e) {
  const RectTransform* area = handleArea_ ? handleArea_.Get() : RectOf(this);
  float f = 0.0f;
  if (!PointerFraction(area, e, AxisOf(direction_), f)) return;
  SetNormalizedValue(Reversed(direction_) ? 1.0f - f : f);
}

bool Slider::ValueAt(const PointerEventData& e, float& out) const {
  const RectTransform* area = handleArea_ ? handleArea_.Get() : RectOf(this);
  float f = 0.0f;
  if (!PointerFraction(area, e, AxisOf(direction_), f)) return false;
  if (Reversed(direction_)) f = 1.0f - f;
  out = ClampValue(minValue_ + (maxValue_ - minValue_) * f);
  return true;
}

void Slider::OnPointerDown(PointerEventData& e) {
  Slider* taker = pressRoute_ ? pressRoute_(e) : nullptr;
  pressTaker_ = taker && taker != this ? taker : nullptr;
  if (pressTaker_) {
    pressTaker_->TakePress(e);
    return;
  }
  TakePress(e);
}

void Slider::TakePress(PointerEventData& e) {
  if (!IsActive() || !IsInteractable() || e.button != InputButton::Left) return;
  Selectable::OnPointerDown(e);
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (Slider* taker = pressTaker_.Get()) {
    if (!taker->IsActive() || !taker->IsInteractable() || e.button != InputButton::Left) return;
    taker->UpdateDrag(e);
    return;
  }
  if (!IsActive() || !IsInteractable() || e.button != InputButton::Left) return;
  UpdateDrag(e);
}

float Scrollbar::value() const {
  if (steps_ > 1) return std::round(value_ * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
  return value_;
}

void Scrollbar::Set(float v, bool sendCallback) {
  const float old = value();
  value_ = Clamp01(v);
  if (old == value()) return;
  if (sendCallback) onValueChanged_.Invoke(value());
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  if (!IsActive() || !IsInteractable() || e.button != InputButton::Left) return;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(RectOf(this), e.position, dragStartLocal_);
  dragStartValue_ = value();
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!IsActive() || !IsInteractable() || e.button != InputButton::Left) return;
  const RectTransform* rt = RectOf(this);
  Vector2 local;
  if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, e.position, local)) return;
  const int axis = AxisOf(direction_);
  const Rect r = rt->rect();
  const float travel = (axis == 0 ? r.width : r.height) * (1.0f - size_);
  if (travel <= 0.0f) return;
  float moved = ((axis == 0 ? local.x - dragStartLocal_.x : local.y - dragStartLocal_.y)) / travel;
  if (Reversed(direction_)) moved = -moved;
  SetValue(dragStartValue_ + moved);
}

}  // namespace engine
