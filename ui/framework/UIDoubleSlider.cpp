/*
 * Keeps two sliders on one range as a lower and an upper value, with a fill drawn between the
 * handles. Setup wires the listeners, the range and the starting values; from then on each
 * handle's change runs its own handler, which moves one edge of the fill, pushes the handle back
 * if it came too near the other, and otherwise announces the pair. Presses on either slider pass
 * through one shared route that picks the nearer handle.
 */
#include "ui/framework/UIDoubleSlider.h"

#include <cmath>

#include "engine/GameObject.h"

namespace VORN {

void UIDoubleSlider::DeclareFields(engine::WidgetFields<UIDoubleSlider>& f) {
  f.Field("_sliderMin", &UIDoubleSlider::_sliderMin);
  f.Field("_sliderMax", &UIDoubleSlider::_sliderMax);
  // Both rects are stretched to their parents, so the offsets the change handlers write act as
  // insets from the area's edges.
  const std::function<engine::RectTransform*(engine::TemplateContext&, const std::string&)> stretched =
      [](engine::TemplateContext& t, const std::string& name) {
        auto* rect = t.Widget<engine::RectTransform>(name);
        rect->StretchToParent();
        return rect;
      };
  f.Field("_fillArea", &UIDoubleSlider::_fillArea, stretched);
  f.Field("_fillArea/_fill", &UIDoubleSlider::_fill, stretched);
}

void UIDoubleSlider::Setup(float initMin, float initMax, float minRange, float maxRange, PairChanged onValueChanged,
                           HandleChanged leftHandle, HandleChanged rightHandle) {
  Arvelin::UISlider* lower = _sliderMin.Get();
  Arvelin::UISlider* upper = _sliderMax.Get();
  if (!lower || !upper) return;
  lower->SetWholeNumbers(_wholeNumbers);
  upper->SetWholeNumbers(_wholeNumbers);
  _initMinValue = initMin;
  _initMaxValue = initMax;
  // Each end is decided alone: 0 and 1 mean keep the stored end, so a range of 0 to 50 replaces
  // only the upper one.
  if (minRange != 0.0f) _minRangeValue = minRange;
  if (maxRange != 1.0f) _maxRangeValue = maxRange;

  // Dropping the old listeners first, this class's own included, keeps a second Setup from
  // handling each change twice.
  _onValueChanged.RemoveAllListeners();
  lower->onValueChanged().RemoveAllListeners();
  upper->onValueChanged().RemoveAllListeners();
  if (onValueChanged) _onValueChanged.AddListener(std::move(onValueChanged));
  if (leftHandle) lower->onValueChanged().AddListener(std::move(leftHandle));
  if (rightHandle) upper->onValueChanged().AddListener(std::move(rightHandle));

  lower->SetMinValue(_minRangeValue);
  lower->SetMaxValue(_maxRangeValue);
  upper->SetMinValue(_minRangeValue);
  upper->SetMaxValue(_maxRangeValue);
  // The values go in before the class's own handlers are attached, so the distance rule is not
  // tested on a half-set pair; the direct handler calls below then draw the fill and apply the
  // rule.
  lower->SetValue(_initMinValue);
  upper->SetValue(_initMaxValue);

  lower->onValueChanged().AddListener([this](float v) { OnMinChanged(v); });
  upper->onValueChanged().AddListener([this](float v) { OnMaxChanged(v); });
  OnMinChanged(_initMinValue);
  OnMaxChanged(_initMaxValue);
  RoutePresses();
}

engine::Routine UIDoubleSlider::Start() {
  RoutePresses();
  co_return;
}

void UIDoubleSlider::RoutePresses() {
  engine::Ref<UIDoubleSlider> self(this);
  const auto route = [self](const engine::PointerEventData& e) -> engine::Slider* {
    return self ? self->NearestHandle(e) : nullptr;
  };
  if (_sliderMin) _sliderMin->SetPressRoute(route);
  if (_sliderMax) _sliderMax->SetPressRoute(route);
}

Arvelin::UISlider* UIDoubleSlider::NearestHandle(const engine::PointerEventData& e) const {
  Arvelin::UISlider* lower = _sliderMin.Get();
  Arvelin::UISlider* upper = _sliderMax.Get();
  if (!lower || !upper) return nullptr;
  float at = 0.0f;
  if (!lower->ValueAt(e, at)) return nullptr;
  const float toLower = std::fabs(at - lower->value());
  const float toUpper = std::fabs(at - upper->value());
  if (toLower != toUpper) return toLower < toUpper ? lower : upper;
  // Equal distances mean a press midway or handles standing together. With handles at 20 and 60, a
  // press at 40 takes the upper; with both at 30, a press at 25 takes the lower.
  if (at != lower->value()) return at < lower->value() ? lower : upper;
  // On both handles at once: the one that can still move away from the other.
  return upper->value() >= upper->maxValue() ? lower : upper;
}

float UIDoubleSlider::Ratio(float value) const {
  const float range = _maxRangeValue - _minRangeValue;
  // An empty range would divide by zero: the fill is empty.
  if (range == 0.0f) return 0.0f;
  return (value - _minRangeValue) / range;
}

void UIDoubleSlider::OnMinChanged(float v) {
  Arvelin::UISlider* lower = _sliderMin.Get();
  Arvelin::UISlider* upper = _sliderMax.Get();
  if (!lower || !upper) return;
  if (_fill && _fillArea) {
    const float left = Ratio(lower->value()) * _fillArea->rect().width;
    _fill->SetOffsetMin({left, _fill->offsetMin().y});
  }
  // With a distance of 10 and the upper handle at 50, a move to 45 is pushed back to 40. The
  // return skips announcing the pair that broke the rule.
  if (upper->value() - v < _minDistance) {
    lower->SetValue(upper->value() - _minDistance);
    return;
  }
  _onValueChanged.Invoke(lower->value(), upper->value());
}

void UIDoubleSlider::OnMaxChanged(float v) {
  Arvelin::UISlider* lower = _sliderMin.Get();
  Arvelin::UISlider* upper = _sliderMax.Get();
  if (!lower || !upper) return;
  if (_fill && _fillArea) {
    // Measured back from the area's right edge, hence negative: a ratio of 0.75 over a width of
    // 200 gives -50.
    const float right = -(1.0f - Ratio(upper->value())) * _fillArea->rect().width;
    _fill->SetOffsetMax({right, _fill->offsetMax().y});
  }
  if (v - lower->value() < _minDistance) {
    upper->SetValue(lower->value() + _minDistance);
    return;
  }
  _onValueChanged.Invoke(lower->value(), upper->value());
}

float UIDoubleSlider::MinGaugeVal() const { return _sliderMin ? _sliderMin->value() : 0.0f; }
void UIDoubleSlider::SetMinGaugeVal(float v) {
  if (_sliderMin) _sliderMin->SetValue(v);
}
float UIDoubleSlider::MaxGaugeVal() const { return _sliderMax ? _sliderMax->value() : 0.0f; }
void UIDoubleSlider::SetMaxGaugeVal(float v) {
  if (_sliderMax) _sliderMax->SetValue(v);
}

// The stored _wholeNumbers stays untouched, so the next Setup puts that value back on both
// sliders.
void UIDoubleSlider::SetSliderWholeNumbers(bool whole) {
  if (_sliderMin) _sliderMin->SetWholeNumbers(whole);
  if (_sliderMax) _sliderMax->SetWholeNumbers(whole);
}

bool UIDoubleSlider::IsEnabled() const {
  return _sliderMin && _sliderMax && _sliderMin->gameObject()->activeSelf() && _sliderMax->gameObject()->activeSelf();
}

void UIDoubleSlider::SetIsEnabled(bool enabled) {
  if (!_sliderMin || !_sliderMax) return;
  _sliderMin->gameObject()->SetActive(enabled);
  _sliderMax->gameObject()->SetActive(enabled);
}

void UIDoubleSlider::InteractableControl(bool isAble) {
  if (_sliderMin) _sliderMin->SetInteractable(isAble);
  if (_sliderMax) _sliderMax->SetInteractable(isAble);
}

}  // namespace VORN
