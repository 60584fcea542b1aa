#pragma once
// How many of something: a handle over 0..1, steps of -1, +1, +10, +100 and
// to the maximum, and a label showing the count times the unit size. Every
// change of the count goes to the owner's callback; set-up reports nothing.
#include <cstdint>
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UICountSlider : public engine::Behaviour {
  VORN_ENGINE_TYPE(UICountSlider, engine::Behaviour)

 public:
  using UpdateCurrentCount = std::function<void(int64_t)>;

  struct SliderData {
    int64_t _DefaultCount = 0;
    int64_t _MinCount = 0;
    int64_t _MaxCount = 0;
    int64_t _PerCount = 1;
    UpdateCurrentCount _UpdateCountEvent;
  };

  // Its handle, count and step buttons in one row, built wherever the
  // slider is placed.
  static void DeclareFields(engine::WidgetFields<UICountSlider>& f);

  void Setup(const SliderData& data);
  void Setup(int64_t current, int64_t perCount, int64_t maxCount, UpdateCurrentCount callback);
  void SetSliderData(int64_t current, int64_t perCount, int64_t maxCount, int64_t minCount,
                     UpdateCurrentCount callback);

  bool Interactable() const;
  void SetInteractable(bool value);

  void AddCount(int32_t step);
  void OnClick_Minus() { AddCount(-1); }
  void OnClick_Plus() { AddCount(1); }
  void OnClick_Plus10() { AddCount(10); }
  void OnClick_Plus100() { AddCount(100); }
  void OnClick_Max();
  void UpdateUI();

  int64_t CurrentCount() const { return _currentCount; }
  float MinHandleRatio() const { return _MinHandleRatio; }

  engine::Ref<Arvelin::UITextTMP> _textCount;
  engine::Ref<Arvelin::UISlider> _sliderCount;
  engine::Ref<Arvelin::UIButton> _btnMinus;
  engine::Ref<Arvelin::UIButton> _btnPlus;
  engine::Ref<Arvelin::UIButton> _btn10;
  engine::Ref<Arvelin::UIButton> _btn100;
  engine::Ref<Arvelin::UIButton> _btnMax;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The count at a handle position: maximum × position, truncated.
  int64_t CountAt(float position) const;
  void SetHandle(float position);
  void OnValueChanged(float position);
  void OnValueChangedMinRatio(float position);
  void ShowCount();

  int64_t _currentCount = 0;
  int64_t _perCount = 1;
  int64_t _maxCount = 1;
  int64_t _MinCount = 0;
  float _MinHandleRatio = 0.0f;
  UpdateCurrentCount updateCurrentCount;
};

}  // namespace VORN
