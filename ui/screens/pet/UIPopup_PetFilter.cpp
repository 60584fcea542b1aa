/*
 * Edits a pet filter as two bit masks held in _edit and returns them to the caller through a
 * callback. Open copies the caller's masks into _edit and sets the toggles from them; the
 * listeners attached in Awake write later toggle changes back into _edit. Apply packs _edit into a
 * filter, calls back and closes, while the close button closes without calling back. A reset
 * changes only the popup's own state until apply is pressed.
 */
#include "ui/screens/pet/UIPopup_PetFilter.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "shell/Extensions.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

namespace pet_filter_types {
VORN_REGISTER_TYPE(UIPopup_PetFilter)
}  // namespace pet_filter_types

void UIPopup_PetFilter::DeclareFields(engine::WidgetFields<UIPopup_PetFilter>& f) {
  using P = UIPopup_PetFilter;
  f.Field("_tfHaveArea", &P::_tfHaveArea);
  f.Field("_tfHaveArea/_tglHaveStates", &P::_tglHaveStates);
  f.Field("_tfGradeArea", &P::_tfGradeArea);
  f.Field("_tfGradeArea/_tglPetGrades", &P::_tglPetGrades);
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnReset", &P::_btnReset);
  f.Field("_btnApply", &P::_btnApply);
}

void UIPopup_PetFilter::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_PetFilter> self(this);
  for (size_t i = 0; i < _tglHaveStates.size(); ++i)
    if (auto* t = _tglHaveStates[i].Get())
      t->onValueChanged().AddListener([self, i](bool on) {
        if (self) self->_edit.HaveToggle(static_cast<int32_t>(i), on);
      });
  // Grades above the highest pet grade are not offered.
  const auto highest = static_cast<size_t>(TableManager::_MaxPetGradeType());
  // With a highest grade of 4, toggles 4 and 5 are hidden; a highest grade of 0 hides none.
  for (size_t i = 0; i < _tglPetGrades.size(); ++i) {
    auto* t = _tglPetGrades[i].Get();
    if (!t) continue;
    if (highest > 0 && i >= highest) t->gameObject()->SetActive(false);
    t->onValueChanged().AddListener([self, i](bool on) {
      if (self) self->_edit.GradeToggle(static_cast<int32_t>(i), on);
    });
  }
  if (_btnClose) _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_PetFilter>(false); });
  if (_btnReset) _btnReset->onClick().AddListener([self] {
    if (self) self->OnClickReset();
  });
  if (_btnApply) _btnApply->onClick().AddListener([self] {
    if (self) self->OnClickApply();
  });
}

// Reads the same parent object that Open shows or hides. It uses activeSelf, so the answer does
// not depend on objects further up being active. A missing first toggle counts as hidden.
bool UIPopup_PetFilter::HaveTogglesShown() const {
  const auto* first = _tglHaveStates[0].Get();
  const auto* parent = first ? first->transform()->parent() : nullptr;
  return parent && parent->gameObject()->activeSelf();
}

VORN_OPEN_SHAPE(UIPopup_PetFilter, Opt<bool>, Opt<cPetData::sFilterOption>, Opt<OnApply>, Opt<bool>)
void UIPopup_PetFilter::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  const size_t count = args_ ? args_->size() : 0;
  int at = 0;
  const bool hideHave = Extensions::ParseParameter<bool>(args_, at, false);
  const auto option = Extensions::ParseParameter<cPetData::sFilterOption>(args_, at, cPetData::sFilterOption{});
  _onApplyFunc = Extensions::ParseParameter<OnApply>(args_, at, nullptr);
  _edit.haveState = static_cast<int32_t>(option.haveStateType);
  _edit.grade = static_cast<int32_t>(option.gradeType);
  // The fourth argument is optional: the count test skips parsing it when the caller passed three
  // or fewer.
  _edit.onlyHave = count >= 4 && Extensions::ParseParameter<bool>(args_, at, false);
  if (_tfHaveArea) _tfHaveArea->gameObject()->SetActive(!_edit.onlyHave);
  // Without the have area the grade area moves up by 100, from y -200 to -100. The other branch
  // puts it back after an earlier only-owned showing.
  if (_tfGradeArea) _tfGradeArea->SetAnchoredPosition(_edit.onlyHave ? engine::Vector2{20.0f, -100.0f} : _gradeArea);
  if (auto* first = _tglHaveStates[0].Get())
    if (auto* parent = first->transform()->parent()) parent->gameObject()->SetActive(!hideHave);
  // Setting a toggle raises its event, which writes the same bits back.
  const int32_t have = _edit.haveState;
  // Both masks are copied first because the toggle listeners change _edit while the loops below
  // run.
  const int32_t grade = _edit.grade;
  // Hidden have toggles are not touched, so _edit.haveState keeps the caller's value and apply
  // returns it.
  if (!hideHave)
    for (size_t i = 0; i < _tglHaveStates.size(); ++i)
      if (auto* t = _tglHaveStates[i].Get()) t->SetIsOn((have >> i & 1) != 0);
  // Grade toggle i stands for bit i + 1: a mask of 6, binary 110, turns toggles 0 and 1 on and the
  // rest off.
  for (size_t i = 0; i < _tglPetGrades.size(); ++i)
    if (auto* t = _tglPetGrades[i].Get()) t->SetIsOn((grade >> (i + 1) & 1) != 0);
}

void UIPopup_PetFilter::OnClickReset() {
  if (HaveTogglesShown())
    for (auto& t : _tglHaveStates)
      if (t) t->SetIsOn(true);
  for (auto& t : _tglPetGrades)
    if (t) t->SetIsOn(true);
  // Runs last so that its values stand, whatever the toggle listeners wrote just before.
  _edit.Reset();
}

cPetData::sFilterOption UIPopup_PetFilter::Edited() const {
  return {static_cast<eHaveStateFilterType>(_edit.haveState), static_cast<eGradeFilterType>(_edit.grade)};
}

void UIPopup_PetFilter::OnClickApply() {
  if (_onApplyFunc) _onApplyFunc(Edited());
  UIManager::CloseWindow<UIPopup_PetFilter>(false);
}

void RegisterPetFilterTemplates() {
  RegisterWindowTemplate<UIPopup_PetFilter>([](engine::TemplateContext&, UIPopup_PetFilter& p) {
    const auto place = [](engine::Component* c, float x, float y, float w, float h) {
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
      }
    };
    place(p._tfHaveArea.Get(), 20.0f, 0.0f, 600.0f, 80.0f);
    // Same position as the initial _gradeArea, which Open applies in normal mode; change the two
    // together.
    place(p._tfGradeArea.Get(), 20.0f, -200.0f, 600.0f, 80.0f);
    float x = -250.0f;
    for (auto& t : p._tglHaveStates) {
      place(t.Get(), x, 0.0f, 90.0f, 60.0f);
      x += 100.0f;
    }
    x = -250.0f;
    for (auto& t : p._tglPetGrades) {
      place(t.Get(), x, 0.0f, 90.0f, 60.0f);
      x += 100.0f;
    }
    place(p._btnClose.Get(), 280.0f, 200.0f, 60.0f, 60.0f);
    place(p._btnReset.Get(), -100.0f, -300.0f, 120.0f, 50.0f);
    place(p._btnApply.Get(), 100.0f, -300.0f, 120.0f, 50.0f);
  });
}

}  // namespace VORN
