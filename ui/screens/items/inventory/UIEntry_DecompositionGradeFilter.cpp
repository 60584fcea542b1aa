#include "ui/screens/items/inventory/UIEntry_DecompositionGradeFilter.h"

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/cItemData.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace {

eNetGradeType GradeAt(size_t i) { return static_cast<eNetGradeType>(static_cast<int32_t>(i) + 1); }

}  // namespace

UIEntry_DecompositionGradeFilter* UIEntry_DecompositionGradeFilter::BuildAt(engine::TemplateContext& t,
                                                                           const std::string& path) {
  auto* f = t.Child(path)->AddComponent<UIEntry_DecompositionGradeFilter>();
  for (size_t i = 0; i < kGradeCount; ++i) {
    const std::string at = path + "/_tglGrades/" + std::to_string(i);
    f->_tglGrades[i] = t.Widget<Arvelin::UIToggle>(at);
    f->_txtCounts[i] = t.Widget<Arvelin::UITextTMP>(at + "/_txtCount");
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

// Wired on the first frame.
engine::Routine UIEntry_DecompositionGradeFilter::Start() {
  for (size_t i = 0; i < kGradeCount; ++i) {
    if (!_tglGrades[i]) continue;
    const eNetGradeType grade = GradeAt(i);
    engine::Ref<UIEntry_DecompositionGradeFilter> self(this);
    _tglGrades[i]->onValueChanged().AddListener([self, grade](bool on) {
      if (!self || !self->_toggleFunctionActive) return;
      if (EventManager* bus = EventManager::inst()) bus->OnInventoryDecompositionGradeFilterEvent(grade, on);
    });
  }
  // A hand tap on an item of a grade switches that grade's toggle off
  // without dropping the grade's other items.
  engine::Ref<UIEntry_DecompositionGradeFilter> self(this);
  _toggleControl = EventManager::OnEventAsObservable<cInventoryDecompositionToggleControlEvent>(
                       eEventType::INVENTORY_DECOMPOSITION_TOGGLE_CONTROL)
                       .Subscribe([self](const std::shared_ptr<cInventoryDecompositionToggleControlEvent>& e) {
                         if (!self || !e) return;
                         const int32_t g = static_cast<int32_t>(e->grade);
                         if (g < 1 || g > static_cast<int32_t>(kGradeCount)) return;
                         auto& toggle = self->_tglGrades[static_cast<size_t>(g - 1)];
                         if (!toggle || !toggle->isOn()) return;
                         self->_toggleFunctionActive = false;
                         toggle->SetIsOn(false);
                         self->_toggleFunctionActive = true;
                       });
  co_return;
}

void UIEntry_DecompositionGradeFilter::OnDestroy() {
  _toggleControl.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_DecompositionGradeFilter::Setup(const engine::AnyArgs&) {
  ResetToggles();
  CountSelected({});
}

void UIEntry_DecompositionGradeFilter::ResetToggles() {
  for (auto& t : _tglGrades)
    if (t) t->SetIsOnWithoutNotify(false);
}

void UIEntry_DecompositionGradeFilter::CountSelected(const std::vector<std::shared_ptr<cItemData>>& items) {
  std::array<int32_t, kGradeCount> counts{};
  for (const auto& item : items) {
    const auto& r = item ? item->ItemBasicTableRecord() : nullptr;
    const int32_t g = r ? static_cast<int32_t>(r->ITEM_GRADE_TYPE) : 0;
    if (g >= 1 && g <= static_cast<int32_t>(kGradeCount)) ++counts[g - 1];
  }
  for (size_t i = 0; i < kGradeCount; ++i)
    if (_txtCounts[i]) _txtCounts[i]->SetText(runtime::Format("{0}", {counts[i]}));
}

}  // namespace VORN
