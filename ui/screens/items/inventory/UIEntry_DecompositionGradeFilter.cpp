/*
 * Turns grade toggles into requests on the event bus and shows how many of the selected items have
 * each grade. BuildAt creates the filter hidden, and Start connects each toggle to
 * SelectedItemsFromGrade, which posts the grade and the toggle's state; no item is selected here.
 * The counts come back separately through OnUpdateUI, which recounts from zero. In the other
 * direction, a bus event can switch a toggle off without a new request, by lowering
 * _toggleFunctionActive for that moment.
 */
#include "ui/screens/items/inventory/UIEntry_DecompositionGradeFilter.h"

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/cItemData.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UIPartsGrid.h"
#include "framework/Extensions.h"

namespace VORN {

namespace {

// Index 0 is grade value 1 and index 5 is grade value 6; SetCount goes back with g - 1. Toggles,
// counts and template children all share this index.
eNetGradeType GradeAt(size_t i) { return static_cast<eNetGradeType>(static_cast<int32_t>(i) + 1); }

}  // namespace

UIEntry_DecompositionGradeFilter* UIEntry_DecompositionGradeFilter::BuildAt(engine::TemplateContext& t,
                                                                           const std::string& path) {
  auto* f = t.Child(path)->AddComponent<UIEntry_DecompositionGradeFilter>();
  // Must stay in grade order, since slot i is bound to the template's child i and to count i.
  engine::Ref<Arvelin::UIToggle>* toggles[kGradeCount] = {&f->_tglNormal, &f->_tglMagic,     &f->_tglRare,
                                                          &f->_tglEpic,   &f->_tglLegendary, &f->_tglMythic};
  for (size_t i = 0; i < kGradeCount; ++i) {
    const std::string at = path + "/_tglGrades/" + std::to_string(i);
    *toggles[i] = t.Widget<Arvelin::UIToggle>(at);
    f->_tglControlGoup[i]._txtCount = t.Widget<Arvelin::UITextTMP>(at + "/_txtCount");
  }
  // The grades side by side above the list, each count on its toggle; the
  // filter shows only while items are chosen for breaking up.
  if (engine::GameObject* grades = t.Child(path + "/_tglGrades")) {
    PlaceInParent(grades->transform(), {0.0f, 110.0f}, {80.0f, 36.0f});
    LayOutPartsInRow(grades->transform(), {80.0f, 36.0f}, 6.0f, eRowStart::Centred);
  }
  LetTapsThroughMarks(f->transform());
  f->gameObject()->SetActive(false);
  return f;
}

Arvelin::UIToggle* UIEntry_DecompositionGradeFilter::GetToggle(eNetGradeType grade) const {
  switch (grade) {
    case eNetGradeType::NORMAL: return _tglNormal.Get();
    case eNetGradeType::MAGIC: return _tglMagic.Get();
    case eNetGradeType::RARE: return _tglRare.Get();
    case eNetGradeType::EPIC: return _tglEpic.Get();
    case eNetGradeType::LEGENDARY: return _tglLegendary.Get();
    case eNetGradeType::MYTHIC: return _tglMythic.Get();
    default: return nullptr;
  }
}

// Wired on the first frame.
engine::Routine UIEntry_DecompositionGradeFilter::Start() {
  for (size_t i = 0; i < kGradeCount; ++i) {
    const eNetGradeType grade = GradeAt(i);
    Arvelin::UIToggle* toggle = GetToggle(grade);
    if (!toggle) continue;
    engine::Ref<UIEntry_DecompositionGradeFilter> self(this);
    engine::Ref<Arvelin::UIToggle> tgl(toggle);
    toggle->onValueChanged().AddListener([self, grade, tgl](bool) {
      // Also run by changes made in code, so ResetToggles sends requests just as taps do unless
      // the flag is down.
      if (!self || !tgl || !self->_toggleFunctionActive) return;
      self->SelectedItemsFromGrade(grade, *tgl);
    });
  }
  // A hand tap on an item of a grade switches that grade's toggle off
  // without dropping the grade's other items.
  engine::Ref<UIEntry_DecompositionGradeFilter> self(this);
  _toggleControl = EventManager::OnEventAsObservable<cInventoryDecompositionToggleControlEvent>(
                       eEventType::INVENTORY_DECOMPOSITION_TOGGLE_CONTROL)
                       .Subscribe([self](const std::shared_ptr<cInventoryDecompositionToggleControlEvent>& e) {
                         if (!self || !e) return;
                         Arvelin::UIToggle* toggle = self->GetToggle(e->grade);
                         if (!toggle || !toggle->isOn()) return;
                         // SetIsOn runs the listener above, so the flag goes down before it and up
                         // after it. Otherwise the listener would post the grade as switched off
                         // and the whole grade would be dropped.
                         self->_toggleFunctionActive = false;
                         toggle->SetIsOn(false);
                         self->_toggleFunctionActive = true;
                       });
  co_return;
}

void UIEntry_DecompositionGradeFilter::OnDestroy() {
  // Ends the bus subscription together with the widget.
  _toggleControl.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

// Takes no arguments and leaves the toggles as they are; only the counts start again.
void UIEntry_DecompositionGradeFilter::Setup(const engine::AnyArgs&) { ClearCounts(); }

void UIEntry_DecompositionGradeFilter::Hide() {
  Arvelin::UIEntry::Hide();
  // The flag is still up here, so each grade that was on posts a request to drop its items.
  ResetToggles(false);
}

void UIEntry_DecompositionGradeFilter::ResetToggles(bool initValue) {
  for (size_t i = 0; i < kGradeCount; ++i)
    if (Arvelin::UIToggle* t = GetToggle(GradeAt(i))) t->SetIsOn(initValue);
}

void UIEntry_DecompositionGradeFilter::SelectedItemsFromGrade(eNetGradeType grade, const Arvelin::UIToggle& toggle) {
  if (EventManager* bus = EventManager::inst()) bus->OnInventoryDecompositionGradeFilterEvent(grade, toggle.isOn());
}

void UIEntry_DecompositionGradeFilter::ClearCounts() {
  for (auto& c : _tglControlGoup) {
    c.selectCount = 0;
    if (c._txtCount) c._txtCount->SetText("0");
  }
}

// A null item leaves every count at 0.
void UIEntry_DecompositionGradeFilter::OnUpdateUI(const std::shared_ptr<cItemData>& item) {
  ClearCounts();
  if (item) SetCount(*item);
}

void UIEntry_DecompositionGradeFilter::OnUpdateUI(const std::vector<std::shared_ptr<cItemData>>& items) {
  ClearCounts();
  for (const auto& item : items)
    if (item) SetCount(*item);
}

// Adds one item to the running counts without clearing them, so a fresh total needs ClearCounts
// first, as both OnUpdateUI overloads do.
void UIEntry_DecompositionGradeFilter::SetCount(const cItemData& item) {
  const auto& r = item.ItemBasicTableRecord();
  const int32_t g = r ? static_cast<int32_t>(r->ITEM_GRADE_TYPE) : 0;
  // An item without a table record gets grade 0 and is not counted, nor is a grade above 6. Grade
  // 6 lands in entry 5.
  if (g <= 0 || g > static_cast<int32_t>(kGradeCount)) return;
  DecompositionToggleControl& c = _tglControlGoup[static_cast<size_t>(g - 1)];
  ++c.selectCount;
  if (c._txtCount) c._txtCount->SetText(Arvelin::Extensions::ToStringStat(c.selectCount));
}

}  // namespace VORN
