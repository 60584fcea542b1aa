#pragma once
// The decomposition list's grade toggles: one per grade from NORMAL to
// MYTHIC with the count of selected items of that grade. Switching one asks
// the hosting window to select or drop every decomposable item of the grade.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"

namespace engine {
class TemplateContext;
}

namespace VORN {

class cItemData;

class UIEntry_DecompositionGradeFilter : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_DecompositionGradeFilter, Arvelin::UIEntry)

 public:
  static constexpr size_t kGradeCount = 6;
  // A grade's count of selected items and where it shows.
  struct DecompositionToggleControl {
    engine::Ref<Arvelin::UITextTMP> _txtCount;
    int32_t selectCount = 0;
  };
  static UIEntry_DecompositionGradeFilter* BuildAt(engine::TemplateContext& t, const std::string& path);

  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  // Every toggle to `initValue`, each change asking for its grade as a tap does.
  void ResetToggles(bool initValue);
  // The counts of these items' grades (none: all 0).
  void OnUpdateUI(const std::vector<std::shared_ptr<cItemData>>& items);
  void OnUpdateUI(const std::shared_ptr<cItemData>& item);
  void SetCount(const cItemData& item);
  void SelectedItemsFromGrade(eNetGradeType grade, const Arvelin::UIToggle& toggle);
  // The toggle of a grade from NORMAL to MYTHIC; none for any other.
  Arvelin::UIToggle* GetToggle(eNetGradeType grade) const;

  engine::Ref<Arvelin::UIToggle> _tglNormal, _tglMagic, _tglRare, _tglEpic, _tglLegendary, _tglMythic;
  // Entry g - 1 for grade g.
  std::array<DecompositionToggleControl, kGradeCount> _tglControlGoup;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void ClearCounts();

  bool _toggleFunctionActive = true;
  rx::Disposable _toggleControl;
};

}  // namespace VORN
