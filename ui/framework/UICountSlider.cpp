/*
 * Lets the user pick a whole count by dragging a handle or pressing step buttons, and shows that
 * count times a unit size. SetSliderData supplies the range, the starting count and the callback,
 * and hooks up the drag handler. Drags turn a handle position into a count; buttons go the other
 * way, changing the count first and then moving the handle to match. Both paths finish in
 * UpdateUI, which rewrites the label before it calls the owner.
 */
#include "ui/framework/UICountSlider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "runtime/Numbers.h"

namespace VORN {

VORN_REGISTER_TYPE(UICountSlider)

namespace {

// A part of the slider's row: where it sits and how wide it is, in a row
// that taps reach.
template <class W>
std::function<W*(engine::TemplateContext&, const std::string&)> InRow(float x, float width) {
  // The closure runs after InRow has returned, so x and width are captured by value.
  return [x, width](engine::TemplateContext& t, const std::string& name) {
    if (auto* row = engine::EnsureRectTransform(&t.root())) row->SetSizeDelta({560.0f, 50.0f});
    W* part = t.Widget<W>(name);
    if (auto* rt = engine::EnsureRectTransform(part->gameObject())) {
      rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      rt->SetAnchoredPosition({x, 0.0f});
      rt->SetSizeDelta({width, 44.0f});
    }
    return part;
  };
}

}  // namespace

// Offsets are measured from the row's centre. With centred pivots the slider covers -220 to -70
// and the label -65 to -5, so a part that is widened or moved needs its neighbours checked; the
// last button ends at 270, inside the row's half width of 280.
void UICountSlider::DeclareFields(engine::WidgetFields<UICountSlider>& f) {
  using Button = Arvelin::UIButton;
  f.Field("_btnMinus", &UICountSlider::_btnMinus, InRow<Button>(-250.0f, 50.0f));
  f.Field("_sliderCount", &UICountSlider::_sliderCount, InRow<Arvelin::UISlider>(-145.0f, 150.0f));
  f.Field("_textCount", &UICountSlider::_textCount, InRow<Arvelin::UITextTMP>(-35.0f, 60.0f));
  f.Field("_btnPlus", &UICountSlider::_btnPlus, InRow<Button>(30.0f, 50.0f));
  f.Field("_btn10", &UICountSlider::_btn10, InRow<Button>(100.0f, 60.0f));
  f.Field("_btn100", &UICountSlider::_btn100, InRow<Button>(170.0f, 60.0f));
  f.Field("_btnMax", &UICountSlider::_btnMax, InRow<Button>(240.0f, 60.0f));
}

void UICountSlider::Awake() {
  engine::Behaviour::Awake();
  engine::Ref<UICountSlider> self(this);
  const auto bind = [&self](Arvelin::UIButton* button, void (UICountSlider::*fn)()) {
    if (!button) return;
    // Both kinds of listener are cleared first, so that one click runs one handler and a step is
    // not counted twice.
    button->onClick().RemoveAllListeners();
    button->onClick().RemoveAllPersistentListeners();
    button->onClick().AddListener([self, fn] {
      if (self) (self.Get()->*fn)();
    });
  };
  bind(_btnMinus.Get(), &UICountSlider::OnClick_Minus);
  bind(_btnPlus.Get(), &UICountSlider::OnClick_Plus);
  bind(_btn10.Get(), &UICountSlider::OnClick_Plus10);
  bind(_btn100.Get(), &UICountSlider::OnClick_Plus100);
  bind(_btnMax.Get(), &UICountSlider::OnClick_Max);
}

void UICountSlider::OnDestroy() {
  // Drops whatever the callback captured, and a later UpdateUI then reports nothing.
  updateCurrentCount = nullptr;
  engine::Behaviour::OnDestroy();
}

void UICountSlider::Setup(const SliderData& data) {
  SetSliderData(data._DefaultCount, data._PerCount, data._MaxCount, data._MinCount, data._UpdateCountEvent);
}

void UICountSlider::Setup(int64_t current, int64_t perCount, int64_t maxCount, UpdateCurrentCount callback) {
  SetSliderData(current, perCount, maxCount, 1, std::move(callback));
}

void UICountSlider::SetSliderData(int64_t current, int64_t perCount, int64_t maxCount, int64_t minCount,
                                  UpdateCurrentCount callback) {
  updateCurrentCount = std::move(callback);
  _currentCount = current;
  _perCount = perCount;
  _maxCount = maxCount;
  _MinCount = minCount;
  // ShowCount rather than UpdateUI, since UpdateUI would call the new callback during set-up.
  ShowCount();
  Arvelin::UISlider* slider = _sliderCount.Get();
  if (slider) {
    slider->SetWholeNumbers(false);
    slider->SetMaxValue(1.0f);
    // Set-up may run again on the same widget; without this, handlers from earlier calls would
    // pile up and one drag would be reported several times.
    slider->onValueChanged().RemoveAllListeners();
    engine::Ref<UICountSlider> self(this);
    // A minimum other than zero needs the handler that stops the handle at the minimum. The
    // four-argument Setup passes 1, so it takes this branch.
    if (_MinCount != 0) {
      slider->onValueChanged().AddListener([self](float v) {
        if (self) self->OnValueChangedMinRatio(v);
      });
    } else {
      slider->onValueChanged().AddListener([self](float v) {
        if (self) self->OnValueChanged(v);
      });
    }
  }
  // A maximum of zero would divide by zero, so the handle then stays where it is. With minimum 1,
  // maximum 10 and count 5, the ratio is 0.1 and the handle goes to 0.5.
  if (_maxCount != 0) {
    _MinHandleRatio = static_cast<float>(_MinCount) / static_cast<float>(_maxCount);
    SetHandle(static_cast<float>(static_cast<double>(_currentCount) / static_cast<double>(_maxCount)));
  }
}

bool UICountSlider::Interactable() const { return _sliderCount && _sliderCount->interactable(); }

void UICountSlider::SetInteractable(bool value) {
  if (_sliderCount) _sliderCount->SetInteractable(value);
  for (Arvelin::UIButton* b : {_btnMinus.Get(), _btnPlus.Get(), _btn10.Get(), _btn100.Get(), _btnMax.Get()})
    if (b) b->SetInteractable(value);
}

int64_t UICountSlider::CountAt(float position) const {
  // Single precision, as the handle has it: widened to double, 0.9 of ten
  // would read 8.
  return runtime::FloatToInt64(static_cast<float>(_maxCount) * position);
}

void UICountSlider::SetHandle(float position) {
  if (_sliderCount) _sliderCount->SetValueWithoutNotify(position);
}

void UICountSlider::OnValueChanged(float position) {
  _currentCount = CountAt(position);
  UpdateUI();
}

void UICountSlider::OnValueChangedMinRatio(float position) {
  // With 1..10 the ratio is 0.1: a drag to 0.05 gives count 1 and puts the handle back at 0.1,
  // while 0.35 gives 3.5, truncated to 3.
  if (position <= _MinHandleRatio) {
    _currentCount = _MinCount;
    SetHandle(_MinHandleRatio);
  } else {
    _currentCount = CountAt(position);
  }
  UpdateUI();
}

// With a range of 1..10 and a count of 5, +10 gives 15 and is cut to 10; -1 at a count of 1 gives
// 0 and is raised to 1. The callback runs even when clamping leaves the count as it was, unlike in
// OnClick_Max.
void UICountSlider::AddCount(int32_t step) {
  int64_t next = runtime::WrapAdd(_currentCount, static_cast<int64_t>(step));
  // Clamped into minimum..maximum; a range the caller left inverted keeps the minimum.
  next = std::min(next, _maxCount);
  next = std::max(next, _MinCount);
  _currentCount = next;
  if (_maxCount != 0) SetHandle(static_cast<float>(static_cast<double>(_currentCount) / static_cast<double>(_maxCount)));
  UpdateUI();
}

void UICountSlider::OnClick_Max() {
  if (_currentCount == _maxCount) return;
  _currentCount = _maxCount;
  SetHandle(1.0f);
  UpdateUI();
}

void UICountSlider::ShowCount() {
  // Count × unit size wraps as the original's 64-bit product does, without
  // signed overflow.
  const int64_t shown = runtime::WrapMul(_currentCount, _perCount);
  if (_textCount) _textCount->SetText(Arvelin::Extensions::ToStringStat(shown));
}

void UICountSlider::UpdateUI() {
  ShowCount();
  if (updateCurrentCount) {
    // The callback may call set-up again and replace the member while it runs; the local copy
    // keeps the running function alive.
    auto callback = updateCurrentCount;
    // The owner gets the bare count, not the product on the label: count 3 with unit size 5 shows
    // 15 but reports 3.
    callback(_currentCount);
  }
}

}  // namespace VORN
