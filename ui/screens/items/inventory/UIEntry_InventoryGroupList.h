#pragma once
// The inventory's item list block: main filter tabs, a bar of sub tabs under
// each main tab that has sub filters, and a recycling list of item icons
// sorted by the hosting window's mode. It keeps no selection: the host owns
// it and the list draws the marks it is told. Hosted by the inventory
// window, and by the hero inventory, the NPC shop bag and the auction sale
// list, each with its own mode and selection callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/TypeInfo.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/ZiredToggle.h"
#include "ui/screens/items/inventory/SubTabBars.h"
#include "ui/screens/items/inventory/InventoryRules.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}  // namespace engine

namespace VORN {

class cItemData;
class cCharacterData;

class UIEntry_DecompositionGradeFilter;

class UIEntry_InventoryGroupList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_InventoryGroupList, Arvelin::UIEntry)

 public:
  using SelectCallback = UISlot_ItemIcon::SelectCallback;
  using FilterCallback = std::function<void(eInventoryFilterType)>;
  static constexpr int kMainTabCount = 8;

  using cTapToggle = items::cTapToggle;

  // The template: tabs, one bar with its template sub tab, the list with
  // its item icon cell.
  static void BuildTemplate(engine::TemplateContext& t, UIEntry_InventoryGroupList& list);

  // [host window class name, mode, hero or none, selection
  // callback (, filter callback)].
  void Setup(const engine::AnyArgs& args_) override;
  void OnClickMainTap(int32_t mainTapIdx);
  void FilteringBy(eInventoryFilterType filterType, int32_t subTapIdx, bool isHold, bool isUserFilter);
  void SetCharInfo(std::shared_ptr<cCharacterData> data);
  void RefreshList(bool isHold);
  void InitFilter() { _currentFilter = eInventoryFilterType::ALL; }
  void GetSelectedItems(std::vector<std::shared_ptr<cItemData>>& list) const;
  void ClearSelectItem(const std::vector<std::shared_ptr<cItemData>>& items);
  void RefillCells(int32_t offset);
  int32_t GetScrollSlotIdx(int64_t itemIndex) const;
  UISlot_ItemIcon* GetViewItem(int64_t itemIndex, bool isFirst);
  UISlot_ItemIcon* GetViewItem(eItemType type);
  std::vector<UILoopScrollRect::Row>* ItemSetupArgList();
  UILoopVerticalScrollRect* loopVerticalScroll() const { return _inventoryScrollRect.Get(); }
  // The items of the current entries, in list order.
  std::vector<std::shared_ptr<cItemData>> EntryItems() const;

  eInventoryFilterType CurrentFilter() const { return _currentFilter; }
  void SetCurrentFilter(eInventoryFilterType f) { _currentFilter = f; }
  int32_t CurrentSubFilterIdx() const { return _currentSubFilterIdx; }
  const std::vector<cTapToggle>& Tabs() const { return _tglFilters; }

  std::vector<cTapToggle> _tglFilters;
  engine::Ref<Arvelin::UIImage> _imgAlarmArtifact;
  engine::Ref<Arvelin::UIImage> _imgAlarmArcane;
  engine::Ref<engine::RectTransform> _rtInven;
  engine::Ref<UILoopVerticalScrollRect> _inventoryScrollRect;
  engine::Ref<Arvelin::UIEntry> _decompositionGradeFilter;
  engine::Ref<engine::GameObject> _arcaneSlot;

 protected:
  void Awake() override;

 private:
  void BuildTabs();
  float TopOffset() const;
  void SetTopOffset(float v);

  eInventoryFilterType _currentFilter = eInventoryFilterType::ALL;
  int32_t _currentSubFilterIdx = 0;
  float _subTapHight = 0.0f;
  float _invenTopVal = 0.0f;
  std::string _callWindowType;
  eInventoryMode _mode = eInventoryMode::Inventory;
  std::shared_ptr<cCharacterData> _charInfo;
  SelectCallback _onSelectItem;
  FilterCallback _tglAction;
  inventory::OrderTable _order;
  std::vector<std::shared_ptr<cItemData>> _items;
  std::vector<UILoopScrollRect::Row> _rows;
};

}  // namespace VORN
