#pragma once
// The row of main filter tabs shared by the inventory's list block and the
// refine and enchant lists: each main tab may carry a bar of sub tabs, one
// per sub-filter number of the item filter table, cloned from the bar's
// template sub tab. The hosts differ only in which filter type a tab stands
// for and in what a tab or sub tab does when it turns on.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "engine/TypeInfo.h"
#include "runtime/Dictionary.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "tables/gen/Enums.h"
#include "ui/framework/ZiredToggle.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
class RectTransform;
}  // namespace engine

namespace VORN {

class UIToggle_InventorySubTap : public Arvelin::UIToggle {
  VORN_ENGINE_TYPE(UIToggle_InventorySubTap, Arvelin::UIToggle)

 public:
  static void DeclareFields(engine::WidgetFields<UIToggle_InventorySubTap>& f);
  Arvelin::UIToggle* TglTap() { return _tglTap ? _tglTap.Get() : this; }
  Arvelin::UIImage* ImgIcon() const { return _imgIcon.Get(); }

  engine::Ref<Arvelin::UIToggle> _tglTap;
  engine::Ref<Arvelin::UIImage> _imgIcon;
};

namespace items {

// One main tab; sub tab 0 stands for every sub filter of the tab.
struct cTapToggle {
  engine::Ref<Arvelin::UIToggle> _mainTglTap;
  eInventoryFilterType _filterType = eInventoryFilterType::ALL;
  engine::Ref<ZiredToggle> _tglZired;
  std::vector<engine::Ref<UIToggle_InventorySubTap>> _tglSubTaps;
};

// The template's tab row under "_tglFilters": `count` main tabs in one
// toggle group, and on tab `barTab` a bar holding the template sub tab.
void BuildTabRow(engine::TemplateContext& t, std::vector<cTapToggle>& tabs, int count, int barTab,
                 const std::function<eInventoryFilterType(int32_t)>& filterOf);

struct SubTabRules {
  // The type whose sub-filter 1 record gives tab j a bar.
  std::function<eInventoryFilterType(int32_t)> barType;
  // The type whose run of records becomes tab j's sub tabs.
  std::function<eInventoryFilterType(int32_t)> recordType;
  // Sub tab k of tab j turned on.
  std::function<void(int32_t tab, int32_t sub)> onSubTab;
};

// Builds the bars and their sub tabs once, when the host is created, and
// hides them. Answers the bar template's height, 0 when no tab has a bar.
float BuildSubTabBars(std::vector<cTapToggle>& tabs, const SubTabRules& rules);

// Hides every bar, then shows tab's; answers its sub tab 0, or none when the
// tab has no bar.
Arvelin::UIToggle* ShowBarOf(std::vector<cTapToggle>& tabs, int32_t tab);

// The order of the sub-filter types a tab and sub tab pass (sub tab 0 passes
// every sub filter of the tab), as the item filter table gives it.
void FillSubFilterOrder(runtime::Dictionary<eInventorySubFilterType, int32_t>& order, eInventoryFilterType filter,
                        int32_t subTab);

// The list area's distance from its parent's top edge.
float TopOffset(const engine::RectTransform* area);
void SetTopOffset(engine::RectTransform* area, float offset);

}  // namespace items
}  // namespace VORN
