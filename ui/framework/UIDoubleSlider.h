#pragma once
// A range picker of two handles over one range: a lower and an upper slider,
// the fill drawn between them, and a smallest distance the handles keep.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/UIEvent.h"
#include "framework/UIWidgets.h"

namespace VORN {

class UIDoubleSlider : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIDoubleSlider, engine::Behaviour)

 public:
  using PairChanged = std::function<void(float, float)>;
  using HandleChanged = std::function<void(float)>;

  // Its handles and its fill, built wherever the slider is placed: the
  // fill's area spans the slider and the fill starts over the whole area.
  static void DeclareFields(engine::WidgetFields<UIDoubleSlider>& f);

  // Range 0..1 keeps the range set on the template.
  void Setup(float initMin, float initMax, float minRange, float maxRange, PairChanged onValueChanged,
             HandleChanged leftHandle = {}, HandleChanged rightHandle = {});

  float MinGaugeVal() const;
  void SetMinGaugeVal(float v);
  float MaxGaugeVal() const;
  void SetMaxGaugeVal(float v);
  float MinRangeVal() const { return _minRangeValue; }
  float MaxRangeVal() const { return _maxRangeValue; }
  bool SliderWholeNumbers() const { return _wholeNumbers; }
  // Applied to both sliders, not stored.
  void SetSliderWholeNumbers(bool whole);
  bool IsEnabled() const;
  void SetIsEnabled(bool enabled);
  void InteractableControl(bool isAble);

  engine::UIEvent<float, float>& onValueChanged() { return _onValueChanged; }

  engine::Routine Start() override;

  // Editor values.
  bool _wholeNumbers = false;
  float _initMinValue = 0.0f;
  float _initMaxValue = 1.0f;
  float _minRangeValue = 0.0f;
  float _maxRangeValue = 1.0f;
  float _minDistance = 0.0f;
  engine::Ref<Arvelin::UISlider> _sliderMin;
  engine::Ref<Arvelin::UISlider> _sliderMax;
  engine::Ref<engine::RectTransform> _fillArea;
  engine::Ref<engine::RectTransform> _fill;

 private:
  // The value's place in the range, 0..1; 0 for an empty range.
  float Ratio(float value) const;
  void OnMinChanged(float v);
  void OnMaxChanged(float v);
  // The upper handle's slider is drawn over the lower one on their shared
  // track: a press goes to the handle nearest the finger.
  void RoutePresses();
  Arvelin::UISlider* NearestHandle(const engine::PointerEventData& e) const;

  engine::UIEvent<float, float> _onValueChanged;
};

}  // namespace VORN
