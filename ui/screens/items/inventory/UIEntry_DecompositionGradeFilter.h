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

namespace engine {
class TemplateContext;
}

namespace VORN {

class cItemData;

class UIEntry_DecompositionGradeFilter : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_DecompositionGradeFilter, Arvelin::UIEntry)

 public:
  static constexpr size_t kGradeCount = 6;
  static UIEntry_DecompositionGradeFilter* BuildAt(engine::TemplateContext& t, const std::string& path);

  void Setup(const engine::AnyArgs& args_) override;
  // Every toggle off, without telling anyone.
  void ResetToggles();
  // The per-grade counts of these items.
  void CountSelected(const std::vector<std::shared_ptr<cItemData>>& items);

  std::array<engine::Ref<Arvelin::UIToggle>, kGradeCount> _tglGrades;
  std::array<engine::Ref<Arvelin::UITextTMP>, kGradeCount> _txtCounts;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  bool _toggleFunctionActive = true;
  rx::Disposable _toggleControl;
};

}  // namespace VORN
