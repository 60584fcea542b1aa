#pragma once
// The item book's filter: completion state, a refine range on two handles,
// grades and abilities, edited on a copy and handed to the page only when
// the player applies it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/Enums_generated.h"
#include "ui/framework/UIDoubleSlider.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

// The state and grade bit sets: none can be left empty, the "all" member
// holds every bit.
namespace itemfilter {
inline constexpr int32_t kComplete = 1, kUncomplete = 2, kStateAll = 3;
inline constexpr int32_t kGradeAll = 2147483647, kGradeBits = 126;
int32_t StateOn(int32_t current, int32_t clicked);
int32_t GradeOn(int32_t current, int32_t clicked);
// The bits left after switching one off; 0 or no grade bit means "all" again.
inline int32_t Without(int32_t current, int32_t bits) { return current & ~bits; }
}  // namespace itemfilter

class UIPopup_CollectionBookItemFilter : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CollectionBookItemFilter, Arvelin::UIPopup)

 public:
  using Abilities = std::shared_ptr<std::vector<eNetAbilityType>>;
  using RefreshFilter = std::function<void(int32_t, int32_t, int32_t, int32_t, Abilities)>;
  static constexpr int kGradeToggles = 7;
  static void DeclareFields(engine::WidgetFields<UIPopup_CollectionBookItemFilter>& f);

  // [state, refine minimum, refine maximum, grades, the page's abilities, the page's refresh].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void OnStateBtn(int32_t state, bool isClick);
  void OnClickStateBtn(int32_t state, bool isClick);
  void OnClickGradeBtn(int32_t grade, bool isClick);
  void OnClickOptionBtn(int32_t slotIdx, eNetAbilityType ability, bool isClick);

  int32_t CurStateType() const { return _curStateType; }
  int32_t CurGradeType() const { return _curGradeType; }
  const std::vector<eNetAbilityType>& SelectAbilityTypes() const { return _selectAbilityTypes; }
  const std::vector<eNetAbilityType>& AbilityTypes() const { return _abilityTypes; }

  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIToggle> _tglStateAll;
  engine::Ref<Arvelin::UIToggle> _tglComplete;
  engine::Ref<Arvelin::UIToggle> _tglUncomplete;
  engine::Ref<UIDoubleSlider> _sliderRefineVal;
  std::array<engine::Ref<Arvelin::UIToggle>, kGradeToggles> _tglGrades;
  engine::Ref<UILoopVerticalScrollRect> _optionTgls;
  engine::Ref<Arvelin::UIButton> _btnReset;
  engine::Ref<Arvelin::UIButton> _btnApply;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Arvelin::UIToggle* StateToggle(int32_t state) const;
  void FillOptions();
  void SetStoredOn(size_t row, bool on);
  void Apply();
  void Reset();

  int32_t _curStateType = itemfilter::kStateAll;
  int32_t _curGradeType = itemfilter::kGradeAll;
  Abilities _curAbilityTypes;
  std::vector<eNetAbilityType> _selectAbilityTypes;
  std::vector<eNetAbilityType> _abilityTypes;
  RefreshFilter _onRefreshFilterFunc;
};

void RegisterCollectionBookItemFilterTemplates();

}  // namespace VORN
