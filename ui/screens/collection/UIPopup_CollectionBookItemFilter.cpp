/*
 * Lets the player narrow the item collection list by completion state, grade, refine range and
 * ability. Open copies the caller's current filter into working fields and gathers the ability
 * options from the table. The toggle and option handlers then edit those fields, keeping each
 * "all" choice and the single choices exclusive. Nothing reaches the caller until Apply, which
 * passes the result to the callback and closes the popup. The templates at the end build the
 * option cell and the popup's layout, including the slider that the other methods use.
 */
#include "ui/screens/collection/UIPopup_CollectionBookItemFilter.h"

#include <algorithm>

#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "runtime/Numbers.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISmallWidgets.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/items/ItemScreenArgs.h"

namespace VORN {

namespace item_filter_types {
VORN_REGISTER_TYPE(UIPopup_CollectionBookItemFilter)
}

// Choosing "all" replaces the current value, and a single state chosen after "all" replaces it in
// turn. Otherwise the states add up: kComplete followed by kUncomplete gives both bits.
int32_t itemfilter::StateOn(int32_t current, int32_t clicked) {
  if (clicked == kStateAll) return kStateAll;
  return current == kStateAll ? clicked : current | clicked;
}

// Works like StateOn, but tests whether current contains the kGradeAll bits, so further bits
// beside them do not hide an "all" value. Adding grade 4 to grade 2 gives 6.
int32_t itemfilter::GradeOn(int32_t current, int32_t clicked) {
  if (clicked == kGradeAll) return kGradeAll;
  return (current & kGradeAll) == kGradeAll ? clicked : current | clicked;
}

namespace {
// Toggle 0 is the "all" choice and the others map to one bit each: toggle 1 gives 2, toggle 3
// gives 8.
int32_t GradeOfToggle(int i) { return i == 0 ? itemfilter::kGradeAll : 1 << i; }
}  // namespace

void UIPopup_CollectionBookItemFilter::DeclareFields(engine::WidgetFields<UIPopup_CollectionBookItemFilter>& f) {
  using P = UIPopup_CollectionBookItemFilter;
  f.Field("_txtTitle", &P::_txtTitle);
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_tglStateAll", &P::_tglStateAll);
  f.Field("_tglComplete", &P::_tglComplete);
  f.Field("_tglUncomplete", &P::_tglUncomplete);
  f.Field("_tglGrades", &P::_tglGrades);
  // The cell name must match the one registered in RegisterCollectionBookItemFilterTemplates, or
  // the list has no template to build its cells from.
  LoopListField(f, "_optionTgls", &P::_optionTgls, {"UISlot_FilterOptionItem", {600.0f, 300.0f}});
  f.Field("_btnReset", &P::_btnReset);
  f.Field("_btnApply", &P::_btnApply);
}

void UIPopup_CollectionBookItemFilter::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_CollectionBookItemFilter> self(this);
  if (_btnClose)
    Arvelin::Extensions::SetEvent(_btnClose.Get(), [] { UIManager::CloseWindow<UIPopup_CollectionBookItemFilter>(false); });
  // Pairing each toggle with its state lets one loop attach the listeners. A toggle that is not
  // bound is skipped.
  const std::pair<Arvelin::UIToggle*, int32_t> states[] = {{_tglStateAll.Get(), itemfilter::kStateAll},
                                                           {_tglComplete.Get(), itemfilter::kComplete},
                                                           {_tglUncomplete.Get(), itemfilter::kUncomplete}};
  for (const auto& [toggle, state] : states)
    if (toggle)
      toggle->onValueChanged().AddListener([self, state = state](bool on) {
        if (self) self->OnClickStateBtn(state, on);
      });
  for (int i = 0; i < kGradeToggles; ++i)
    if (_tglGrades[i])
      _tglGrades[i]->onValueChanged().AddListener([self, i](bool on) {
        if (self) self->OnClickGradeBtn(GradeOfToggle(i), on);
      });
  if (_btnReset)
    Arvelin::Extensions::SetEvent(_btnReset.Get(), [self] {
      if (self) self->Reset();
    });
  if (_btnApply)
    Arvelin::Extensions::SetEvent(_btnApply.Get(), [self] {
      if (self) self->Apply();
    });
}

void UIPopup_CollectionBookItemFilter::OnDestroy() {
  _onRefreshFilterFunc = nullptr;
  _curAbilityTypes.reset();
  Arvelin::UIPopup::OnDestroy();
}

// The arguments are read by position: state, lowest refine, highest refine, grade, abilities and
// callback. Defaults are all states, 0, 10 and all grades, with an empty ability list and no
// callback.
VORN_OPEN_SHAPE(UIPopup_CollectionBookItemFilter,
                Opt<decltype(itemfilter::kStateAll)>, Opt<int32_t>, Opt<int32_t>, Opt<decltype(itemfilter::kGradeAll)>, Opt<Abilities>, Opt<RefreshFilter>)
void UIPopup_CollectionBookItemFilter::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  _curStateType = items::ArgOr(args_, 0, itemfilter::kStateAll);
  const int32_t refineMin = items::ArgOr(args_, 1, int32_t{0});
  const int32_t refineMax = items::ArgOr(args_, 2, int32_t{10});
  _curGradeType = items::ArgOr(args_, 3, itemfilter::kGradeAll);
  _curAbilityTypes = items::ArgOr(args_, 4, Abilities{});
  _onRefreshFilterFunc = items::ArgOr(args_, 5, RefreshFilter{});
  if (_txtTitle)
    _txtTitle->SetText(TableManager::GetLocalizeString("UI_POPUP_COLLECTION_FILTER_OPTION_TITLE",
                                                       {TableManager::GetLocalizeString("UI_ITEM_COLLECTION_TITLE")}));
  // A working copy, so option clicks leave the caller's abilities alone until Apply writes them
  // back.
  _selectAbilityTypes = _curAbilityTypes ? *_curAbilityTypes : std::vector<eNetAbilityType>{};
  // NONE must be row 0, because OnClickOptionBtn switches that row by its fixed index. The list
  // has to be empty at this point, which Close sees to.
  _abilityTypes.push_back(eNetAbilityType::NONE);
  if (_sliderRefineVal)
    _sliderRefineVal->Setup(static_cast<float>(refineMin), static_cast<float>(refineMax),
                            _sliderRefineVal->MinRangeVal(), _sliderRefineVal->MaxRangeVal(), {});
  // The item rows lie together: skip to them and stop after their run.
  bool inRun = false;
  bool done = false;
  detail::ForEachRow(TableManager::collectionBasicTable(), [&](const auto& row) {
    if (done || !row) return;
    if (row->COLLECTION_TYPE != eCollectionType::ITEM) {
      // Rows before the first item row leave done false, and the first other row after the run
      // sets it. In the order HERO, ITEM, PET, ITEM the last row would be ignored, so the table
      // has to keep its item rows together.
      done = inRun;
      return;
    }
    inRun = true;
    // Both ability columns feed one list. Duplicates are dropped, and the options keep the order
    // in which the table first names them.
    for (eNetAbilityType type : {row->ABILITY_TYPE_01, row->ABILITY_TYPE_02})
      if (type != eNetAbilityType::NONE && std::find(_abilityTypes.begin(), _abilityTypes.end(), type) == _abilityTypes.end())
        _abilityTypes.push_back(type);
  });
  OnStateBtn(_curStateType, true);
  OnClickGradeBtn(_curGradeType, true);
  FillOptions();
}

void UIPopup_CollectionBookItemFilter::Close(engine::AnyArgs args_) {
  _selectAbilityTypes.clear();
  _abilityTypes.clear();
  Arvelin::UIPopup::Close(std::move(args_));
}

// Any value besides the three named states gives nullptr, and OnStateBtn then changes nothing.
Arvelin::UIToggle* UIPopup_CollectionBookItemFilter::StateToggle(int32_t state) const {
  switch (state) {
    case itemfilter::kComplete: return _tglComplete.Get();
    case itemfilter::kUncomplete: return _tglUncomplete.Get();
    case itemfilter::kStateAll: return _tglStateAll.Get();
    default: return nullptr;
  }
}

// Setting a toggle that is already on raises no change event, so the handler is called directly in
// that case. Otherwise SetIsOn triggers the listener from Awake, which calls the same handler.
void UIPopup_CollectionBookItemFilter::OnStateBtn(int32_t state, bool isClick) {
  Arvelin::UIToggle* toggle = StateToggle(state);
  if (!toggle) return;
  if (toggle->isOn())
    OnClickStateBtn(state, isClick);
  else
    toggle->SetIsOn(true);
}

// When the last state is switched off, "all" is switched on with notification, and its listener
// calls back here to store kStateAll. The filter therefore never rests on an empty state.
void UIPopup_CollectionBookItemFilter::OnClickStateBtn(int32_t state, bool isClick) {
  if (!isClick) {
    _curStateType = itemfilter::Without(_curStateType, state);
    if (_curStateType == 0 && _tglStateAll) _tglStateAll->SetIsOn(true);
    return;
  }
  _curStateType = itemfilter::StateOn(_curStateType, state);
  if (state == itemfilter::kStateAll) {
    // These changes must stay silent. A notification would enter the branch above and take the
    // state back out of the kStateAll value just stored.
    if (_tglComplete) _tglComplete->SetIsOnWithoutNotify(false);
    if (_tglUncomplete) _tglUncomplete->SetIsOnWithoutNotify(false);
  } else if (_tglStateAll) {
    _tglStateAll->SetIsOnWithoutNotify(false);
  }
}

void UIPopup_CollectionBookItemFilter::OnClickGradeBtn(int32_t grade, bool isClick) {
  if (!isClick) {
    _curGradeType = itemfilter::Without(_curGradeType, grade);
    // Only the bits in kGradeBits count as a chosen grade, so leftover bits outside the mask do
    // not keep the "all" toggle from coming back.
    if ((_curGradeType & itemfilter::kGradeBits) == 0 && _tglGrades[0]) _tglGrades[0]->SetIsOn(true);
    return;
  }
  _curGradeType = itemfilter::GradeOn(_curGradeType, grade);
  if (grade == itemfilter::kGradeAll) {
    // This sets the whole row, including toggle 0 itself, so Reset can call the handler directly
    // and still get matching toggles.
    for (int i = 0; i < kGradeToggles; ++i)
      if (_tglGrades[i]) _tglGrades[i]->SetIsOnWithoutNotify(i == 0);
  } else if (_tglGrades[0]) {
    _tglGrades[0]->SetIsOnWithoutNotify(false);
  }
}

// Builds one row per ability in the order slot, ability, on flag, click handler. SetStoredOn
// writes the flag at index 2, so the two must change together.
void UIPopup_CollectionBookItemFilter::FillOptions() {
  if (!_optionTgls) return;
  engine::Ref<UIPopup_CollectionBookItemFilter> self(this);
  const UISlot_FilterOptionItem::ClickFunc click = [self](int32_t slot, eNetAbilityType type, bool on) {
    if (self) self->OnClickOptionBtn(slot, type, on);
  };
  std::vector<UILoopScrollRect::Row> rows;
  for (size_t i = 0; i < _abilityTypes.size(); ++i) {
    const bool on = std::find(_selectAbilityTypes.begin(), _selectAbilityTypes.end(), _abilityTypes[i]) !=
                    _selectAbilityTypes.end();
    rows.push_back(engine::AnyList{engine::Any(static_cast<int32_t>(i)), engine::Any(_abilityTypes[i]), engine::Any(on),
                                   engine::Any(click)});
  }
  _optionTgls->InitItemSetupArguments(rows, 0);
}

// Changes only the stored arguments of a row; the cells show it after RefreshCells. Rows out of
// range or too short are ignored.
void UIPopup_CollectionBookItemFilter::SetStoredOn(size_t row, bool on) {
  if (!_optionTgls) return;
  auto& rows = _optionTgls->ItemSetupArgList();
  if (row < rows.size() && rows[row].size() > 2) rows[row][2] = engine::Any(on);
}

// Keeps NONE exclusive and the selection filled after a change. From {NONE}, switching on ability
// A gives {A}; switching A off empties the list, so NONE returns and row 0 is marked on. Switching
// NONE itself off ends in {NONE} again by the same path.
void UIPopup_CollectionBookItemFilter::OnClickOptionBtn(int32_t slotIdx, eNetAbilityType ability, bool isClick) {
  const auto has = [this](eNetAbilityType t) {
    return std::find(_selectAbilityTypes.begin(), _selectAbilityTypes.end(), t) != _selectAbilityTypes.end();
  };
  const size_t slot = slotIdx < 0 ? 0 : static_cast<size_t>(slotIdx);
  if (isClick) {
    // NONE clears whatever was chosen, so many rows may change and the list is rebuilt instead of
    // updating single flags.
    if (ability == eNetAbilityType::NONE) {
      _selectAbilityTypes = {eNetAbilityType::NONE};
      FillOptions();
      return;
    }
    _selectAbilityTypes.push_back(ability);
    std::erase(_selectAbilityTypes, eNetAbilityType::NONE);
    SetStoredOn(0, false);
    SetStoredOn(slot, true);
  } else if (has(ability)) {
    SetStoredOn(slot, false);
    // std::erase removes each equal entry, so an ability that was pushed twice is still gone after
    // one switch-off.
    std::erase(_selectAbilityTypes, ability);
    if (_selectAbilityTypes.empty()) {
      SetStoredOn(0, true);
      _selectAbilityTypes.push_back(eNetAbilityType::NONE);
    }
  }
  if (_optionTgls) _optionTgls->RefreshCells();
}

// Goes through the same handlers as the clicks, so the stored values and the toggles stay in step.
// The caller's filter is unchanged until Apply.
void UIPopup_CollectionBookItemFilter::Reset() {
  OnStateBtn(itemfilter::kStateAll, true);
  OnClickGradeBtn(itemfilter::kGradeAll, true);
  OnClickOptionBtn(0, eNetAbilityType::NONE, true);
  if (_sliderRefineVal) {
    _sliderRefineVal->SetMinGaugeVal(_sliderRefineVal->MinRangeVal());
    _sliderRefineVal->SetMaxGaugeVal(_sliderRefineVal->MaxRangeVal());
  }
}

void UIPopup_CollectionBookItemFilter::Apply() {
  // Written back only if the caller's abilities are present; the callback below receives this same
  // member.
  if (_curAbilityTypes) *_curAbilityTypes = _selectAbilityTypes;
  const auto handle = [](float v) { return runtime::FloatToInt32(v); };
  // Without a slider the range falls back to 0 and 10, the same values Open assumes for missing
  // arguments.
  const int32_t low = _sliderRefineVal ? handle(_sliderRefineVal->MinGaugeVal()) : 0;
  const int32_t high = _sliderRefineVal ? handle(_sliderRefineVal->MaxGaugeVal()) : 10;
  // The callback runs before the window closes, since OnDestroy discards both it and the ability
  // list.
  if (_onRefreshFilterFunc) _onRefreshFilterFunc(_curStateType, low, high, _curGradeType, _curAbilityTypes);
  UIManager::CloseWindow<UIPopup_CollectionBookItemFilter>(false);
}

void RegisterCollectionBookItemFilterTemplates() {
  // The ability option cell: a toggle over its name.
  engine::Templates::Register("UISlot_FilterOptionItem", [](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({280.0f, 50.0f});
    // Its list lays it out by the size it asks for: one that asks none is laid 0 high.
    engine::KeepSizeInLayout(t.root());
    auto* image = t.root().AddComponent<engine::Image>();
    auto* toggle = t.root().AddComponent<Arvelin::UIToggle>();
    toggle->SetTargetGraphic(image);
    toggle->SetGraphic(t.Child("Checkmark")->AddComponent<engine::Image>());
    auto* cell = t.root().AddComponent<UISlot_FilterOptionItem>();
    cell->_tglBtn = toggle;
    cell->_txtName = t.Widget<Arvelin::UITextTMP>("_txtName");
  });
  RegisterWindowTemplate<UIPopup_CollectionBookItemFilter>(
      [](engine::TemplateContext& t, UIPopup_CollectionBookItemFilter& w) {
        // The close button over the filter's sliders.
        CloseInCorner(w._btnClose.Get());
        // Refine steps 0 to 10, whole numbers: the page reads 10 as no upper bound.
        auto* range = t.Widget<UIDoubleSlider>("_sliderRefineVal");
        // Both handles need the same limits as the range values set below, because either one can
        // move across the whole scale.
        for (Arvelin::UISlider* slider : {range->_sliderMin.Get(), range->_sliderMax.Get()}) {
          slider->SetMinValue(0.0f);
          slider->SetMaxValue(10.0f);
          slider->SetWholeNumbers(true);
        }
        range->_minRangeValue = 0.0f;
        range->_maxRangeValue = 10.0f;
        range->_wholeNumbers = true;
        w._sliderRefineVal = range;
        // The states in a row and the grades under them above the options, the refine range under the
        // options, reset and apply at the foot.
        PlaceRowAt({w._tglStateAll.Get(), w._tglComplete.Get(), w._tglUncomplete.Get()}, 260.0f, {140.0f, 40.0f},
                   160.0f);
        std::vector<engine::Component*> grades;
        // Array order decides the order in the row, so the "all" toggle comes first.
        for (const auto& grade : w._tglGrades) grades.push_back(grade.Get());
        PlaceRowAt(grades, 200.0f, {100.0f, 40.0f}, 110.0f);
        PlaceInParent(range->transform(), {0.0f, -220.0f}, {600.0f, 40.0f});
        AnswersAtFoot({w._btnReset.Get(), w._btnApply.Get()});
      });
}

}  // namespace VORN
