#pragma once
// The pet lists' filter: owned, not owned or both, and which grades. It edits
// a copy of the caller's filter and hands the result back on apply.
#include <array>
#include <functional>

#include "engine/Ref.h"
#include "engine/math/Vector2.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "state/cPetData.h"
#include "ui/screens/pet/PetRules.h"

namespace engine {
class RectTransform;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UIPopup_PetFilter : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PetFilter, Arvelin::UIPopup)
 public:
  using OnApply = std::function<void(cPetData::sFilterOption)>;
  static constexpr size_t kHaveToggles = 2;
  static constexpr size_t kGradeToggles = 6;

  static void DeclareFields(engine::WidgetFields<UIPopup_PetFilter>& f);
  // [hide the have-state toggles, the filter, the apply callback or none,
  //  optional only-owned mode].
  void Open(engine::AnyArgs args_) override;
  void OnClickReset();
  void OnClickApply();
  cPetData::sFilterOption Edited() const;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnReset;
  engine::Ref<Arvelin::UIButton> _btnApply;
  engine::Ref<engine::RectTransform> _tfHaveArea;
  engine::Ref<engine::RectTransform> _tfGradeArea;
  std::array<engine::Ref<Arvelin::UIToggle>, kHaveToggles> _tglHaveStates;
  std::array<engine::Ref<Arvelin::UIToggle>, kGradeToggles> _tglPetGrades;

 protected:
  void Awake() override;

 private:
  bool HaveTogglesShown() const;

  PetFilterEdit _edit;
  OnApply _onApplyFunc;
  engine::Vector2 _gradeArea{20.0f, -200.0f};
};

void RegisterPetFilterTemplates();

}  // namespace VORN
