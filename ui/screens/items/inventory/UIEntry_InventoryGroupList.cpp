/*
 * Shows the bag's items in a scrolling grid, filtered by a main tab and a sub tab and sorted for
 * the hosting mode. BuildTemplate creates the parts, Awake wires the tabs, and Setup stores the
 * host's arguments and starts the first filtering through the current tab. Tab changes,
 * SetCharInfo and RefreshList all end in FilteringBy, which rebuilds _items and _rows and hands
 * the rows to the scroll list. A row holds item, mode, selected flag, character and select
 * callback in that order; EntryItems and ClearSelectItem read it by position.
 */
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFilterTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/items/inventory/UIEntry_DecompositionGradeFilter.h"

namespace VORN {

namespace {

using items::ArgOr;

constexpr const char* kItemCellTemplate = "UISlot_ItemIcon";

}  // namespace

void UIEntry_InventoryGroupList::BuildTemplate(engine::TemplateContext& t, UIEntry_InventoryGroupList& list) {
  items::BuildTabRow(t, list._tglFilters, kMainTabCount, t.Value("barTab", 1), inventory::FilterOfTab);
  list._imgAlarmArtifact = t.Widget<Arvelin::UIImage>("_imgAlarmArtifact");
  list._imgAlarmArcane = t.Widget<Arvelin::UIImage>("_imgAlarmArcane");
  // A new item's marks only show: a tap on them reaches the tabs they lie on.
  for (Arvelin::UIImage* mark : {list._imgAlarmArtifact.Get(), list._imgAlarmArcane.Get()})
    if (mark) mark->SetRaycastTarget(false);
  list._arcaneSlot = t.Child("_arcaneSlot");
  engine::GameObject* area = t.Child("_rtInven");
  list._rtInven = area->GetComponent<engine::RectTransform>();
  list._rtInven->SetAnchors({0, 0}, {1, 1});
  list._rtInven->SetOffsetMax({0.0f, -t.Value("topOffset", 120.0f)});
  // The list with its cell.
  LoopListTemplate cells{kItemCellTemplate, {t.Value("width", 600.0f), t.Value("height", 500.0f)}};
  cells.gridConstraint = t.Value("columns", 5);
  list._inventoryScrollRect = BuildLoopList<UILoopVerticalScrollRect>(t, "_rtInven/_inventoryScrollRect", cells);
  if (t.Value("hasGradeFilter", true))
    list._decompositionGradeFilter = UIEntry_DecompositionGradeFilter::BuildAt(t, "_decompositionGradeFilter");
}

void UIEntry_InventoryGroupList::Awake() {
  Arvelin::UIEntry::Awake();
  BuildTabs();
}

float UIEntry_InventoryGroupList::TopOffset() const { return items::TopOffset(_rtInven.Get()); }

void UIEntry_InventoryGroupList::SetTopOffset(float v) { items::SetTopOffset(_rtInven.Get(), v); }

// Meant to run once, from Awake: a second run would add a second listener to every tab.
void UIEntry_InventoryGroupList::BuildTabs() {
  engine::Ref<UIEntry_InventoryGroupList> self(this);
  for (int32_t j = 0; j < static_cast<int32_t>(_tglFilters.size()); ++j)
    if (_tglFilters[j]._mainTglTap)
      _tglFilters[j]._mainTglTap->onValueChanged().AddListener([self, j](bool on) {
        if (self && on) self->OnClickMainTap(j);
      });
  // Asked before BuildSubTabBars, which clears the bar of a tab that has no sub filters.
  const bool hasBar = std::any_of(_tglFilters.begin(), _tglFilters.end(), [](const auto& t) { return t._tglZired; });
  _subTapHight = items::BuildSubTabBars(
      _tglFilters, {inventory::FilterOfTab, inventory::FilterOfTab, [self](int32_t, int32_t sub) {
                      // The tab index is ignored in favour of _currentFilter, so OnClickMainTap
                      // has to set that before it switches a sub tab on.
                      if (self) self->FilteringBy(self->_currentFilter, sub, false, true);
                    }});
  if (hasBar) _invenTopVal = TopOffset();
  if (_arcaneSlot) {
    const auto* open = TableManager::contentsOpenTable();
    // Without the table the slot stays hidden.
    _arcaneSlot->SetActive(open && open->IsOpenContents(eContentsType::ARCANE) == 1);
  }
}

void UIEntry_InventoryGroupList::Setup(const engine::AnyArgs& args_) {
  // The first four arguments fall back to their defaults when absent, so nothing of them survives
  // from an earlier Setup.
  _callWindowType = ArgOr(args_, 0, std::string());
  _mode = ArgOr(args_, 1, eInventoryMode::Inventory);
  _charInfo = ArgOr(args_, 2, std::shared_ptr<cCharacterData>{});
  _onSelectItem = ArgOr(args_, 3, SelectCallback{});
  if (auto* dm = DataManager::inst()) {
    if (_imgAlarmArtifact) _imgAlarmArtifact->SetEnabled(dm->isHaveNewArtifactItem);
    if (_imgAlarmArcane) _imgAlarmArcane->SetEnabled(dm->isHaveNewArcaneItem);
  }
  if (_decompositionGradeFilter) {
    // Reads _mode, so it must follow the assignment above. Hiding the filter also switches its
    // toggles off.
    const bool decomposition =
        _mode == eInventoryMode::Decomposition || _mode == eInventoryMode::Character_Decomposition;
    if (decomposition) {
      _decompositionGradeFilter->Show();
      _decompositionGradeFilter->Setup(engine::AnyList{});
    } else {
      _decompositionGradeFilter->Hide();
    }
  }
  // The filter value is not always the tab index: value 5 opens tab 6 and value 6 opens tab 5.
  const int32_t tabIdx = inventory::TabIndexOf(_currentFilter);
  if (tabIdx >= 0 && tabIdx < static_cast<int32_t>(_tglFilters.size()) && _tglFilters[tabIdx]._mainTglTap) {
    auto* main = _tglFilters[tabIdx]._mainTglTap.Get();
    // Switching on a toggle that is already on raises no change, so the handler is called
    // directly; otherwise SetIsOn reaches it through the listener.
    if (main->isOn()) {
      main->SetIsOnWithoutNotify(true);
      OnClickMainTap(tabIdx);
    } else {
      main->SetIsOn(true);
    }
  }
  // Stored last: the filtering started above still tells the previous one.
  if (args_ && args_->size() >= 5) _tglAction = ArgOr(args_, 4, FilterCallback{});
}

void UIEntry_InventoryGroupList::OnClickMainTap(int32_t mainTapIdx) {
  Arvelin::UIToggle* first = items::ShowBarOf(_tglFilters, mainTapIdx);
  // Set before the sub tab is switched on, as the sub tab's listener filters by this field.
  _currentFilter = inventory::FilterOfTab(mainTapIdx);
  if (first) {
    SetTopOffset(_invenTopVal);
    // Switching sub tab 0 on filters through its listener, hence the return: going on would filter
    // twice. If it is already on, no listener runs and the filtering is started by hand.
    if (!first->isOn()) {
      first->SetIsOn(true);
      return;
    }
    first->SetIsOnWithoutNotify(true);
    FilteringBy(_currentFilter, 0, false, true);
    return;
  }
  if (_invenTopVal == 0.0f) _invenTopVal = TopOffset();
  SetTopOffset(_invenTopVal + _subTapHight);
  FilteringBy(_currentFilter, 0, false, true);
}

void UIEntry_InventoryGroupList::FilteringBy(eInventoryFilterType filterType, int32_t subTapIdx, bool isHold,
                                             bool isUserFilter) {
  // Nothing changes, not even the current filter, until Setup has named a window that UIManager
  // can find.
  if (_callWindowType.empty() || !UIManager::GetWindow(std::string_view(_callWindowType))) return;
  MyDebug::Log([&] {
    return runtime::Format("Inventory FilteringBy {0} / {1}", {EnumText(filterType), subTapIdx});
  });
  // Through the branches below, one case keeps the old _currentFilter: a call in Decomposition
  // mode that does not come from the user. Every other case takes over filterType.
  const bool decomposition = _mode == eInventoryMode::Decomposition;
  const bool anyDecomposition = decomposition || _mode == eInventoryMode::Character_Decomposition;
  if (isHold) {
    if (!(decomposition && !isUserFilter)) _currentFilter = filterType;
  } else {
    // Tells the host that no item is selected before the list changes under it.
    if (_onSelectItem) _onSelectItem(false, nullptr);
    if (_decompositionGradeFilter && anyDecomposition) {
      if (isUserFilter) {
        // Comes before the filter changes and before the rows below read IsSelected.
        if (auto* grades = dynamic_cast<UIEntry_DecompositionGradeFilter*>(_decompositionGradeFilter.Get()))
          grades->ResetToggles(false);
        _currentFilter = filterType;
      } else if (_mode == eInventoryMode::Character_Decomposition) {
        _currentFilter = filterType;
      }
      // With the grade filter present, decomposition always continues as a hold: rows keep their
      // items' selected flags and the list is refreshed in place.
      isHold = true;
    } else if (!(decomposition && !isUserFilter)) {
      _currentFilter = filterType;
    }
  }
  _currentSubFilterIdx = subTapIdx;
  if (auto* dm = DataManager::inst()) {
    // Opening the tab counts as having seen its new items, so the stored flag and the mark go off
    // together.
    if (_currentFilter == eInventoryFilterType::ARCANE && _imgAlarmArcane) {
      dm->isHaveNewArcaneItem = false;
      _imgAlarmArcane->SetEnabled(false);
    } else if (_currentFilter == eInventoryFilterType::ARTIFACT && _imgAlarmArtifact) {
      dm->isHaveNewArtifactItem = false;
      _imgAlarmArtifact->SetEnabled(false);
    }
  }
  // Left out in Decomposition mode but not in Character_Decomposition. It passes the requested
  // type, which may differ from _currentFilter.
  if (!decomposition && _tglAction) _tglAction(filterType);

  // _order serves twice: its keys decide which items pass, and its values go to the sort. An empty
  // order gives an empty list.
  items::FillSubFilterOrder(_order, _currentFilter, _currentSubFilterIdx);
  _items.clear();
  if (auto* dm = DataManager::inst())
    for (auto& item : dm->inventoryData().GetAllInvenItems())
      if (item && _order.ContainsKey(Extensions::ToFilterType(item->ItemSubType()))) _items.push_back(std::move(item));
  inventory::SortItems(_items, {_mode, _charInfo.get(), &_order});

  _rows.clear();
  _rows.reserve(_items.size());
  // Without a hold every row starts unselected, even where the item's own IsSelected is still
  // true.
  for (const auto& item : _items)
    _rows.push_back({engine::Any(item), engine::Any(_mode), engine::Any(isHold && item->IsSelected),
                     engine::Any(_charInfo), engine::Any(_onSelectItem)});
  if (!_inventoryScrollRect) return;
  // A hold refreshes the rows in place; otherwise the list is set up again from row 0.
  if (isHold)
    _inventoryScrollRect->RefreshItemSetupArguments(_rows);
  else
    _inventoryScrollRect->InitItemSetupArguments(_rows, 0);
}

void UIEntry_InventoryGroupList::SetCharInfo(std::shared_ptr<cCharacterData> data) {
  _charInfo = std::move(data);
  // Filters again because the character is part of every row and of the sort context. As this is
  // no hold, the host is also told that nothing is selected.
  FilteringBy(_currentFilter, _currentSubFilterIdx, false, false);
}

void UIEntry_InventoryGroupList::RefreshList(bool isHold) {
  FilteringBy(_currentFilter, _currentSubFilterIdx, isHold, false);
}

// Reads the rows the scroll list holds now rather than _items, and skips rows without an item.
std::vector<std::shared_ptr<cItemData>> UIEntry_InventoryGroupList::EntryItems() const {
  std::vector<std::shared_ptr<cItemData>> out;
  if (!_inventoryScrollRect) return out;
  for (const auto& row : _inventoryScrollRect->ItemSetupArgList()) {
    std::shared_ptr<cItemData> item;
    if (!row.empty() && row[0].TryGet(item) && item) out.push_back(std::move(item));
  }
  return out;
}

void UIEntry_InventoryGroupList::GetSelectedItems(std::vector<std::shared_ptr<cItemData>>& list) const {
  list.clear();
  // Goes by the item's own IsSelected, not by the row's flag, which ClearSelectItem can change on
  // its own.
  for (auto& item : EntryItems())
    if (item->IsSelected) list.push_back(std::move(item));
}

// Makes the row flags match `items` exactly: listed items become selected and all others
// unselected; an empty list clears everything. Items match by pointer, and their own IsSelected is
// left alone.
void UIEntry_InventoryGroupList::ClearSelectItem(const std::vector<std::shared_ptr<cItemData>>& items) {
  if (!_inventoryScrollRect) return;
  for (auto& row : _inventoryScrollRect->ItemSetupArgList()) {
    std::shared_ptr<cItemData> item;
    if (row.size() < 3 || !row[0].TryGet(item)) continue;
    row[2] = engine::Any(std::find(items.begin(), items.end(), item) != items.end());
  }
  // Needed for the cells in view to pick up the changed flags.
  _inventoryScrollRect->RefreshCells();
  if ((_mode == eInventoryMode::Decomposition || _mode == eInventoryMode::Character_Decomposition) &&
      _decompositionGradeFilter)
    if (auto* grades = dynamic_cast<UIEntry_DecompositionGradeFilter*>(_decompositionGradeFilter.Get()))
      grades->OnUpdateUI(items);
}

void UIEntry_InventoryGroupList::RefillCells(int32_t offset) {
  if (_inventoryScrollRect) _inventoryScrollRect->RefillCells(offset);
}

// The position counts rows that hold an item, which is every row FilteringBy builds. Answers -1
// when the item is not listed.
int32_t UIEntry_InventoryGroupList::GetScrollSlotIdx(int64_t itemIndex) const {
  const auto items = EntryItems();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]->Index() == itemIndex) return static_cast<int32_t>(i);
  return -1;
}

UISlot_ItemIcon* UIEntry_InventoryGroupList::GetViewItem(int64_t itemIndex, bool isFirst) {
  if (!_inventoryScrollRect) return nullptr;
  // Scrolls before the search, because only cells in the current view are looked at. An item that
  // is listed but has no cell there gives null.
  if (isFirst && _inventoryScrollRect->verticalNormalizedPosition() > 0.0f)
    _inventoryScrollRect->SetVerticalNormalizedPosition(0.0f);
  for (const auto& cell : _inventoryScrollRect->ViewItemList())
    if (auto* slot = dynamic_cast<UISlot_ItemIcon*>(cell.Get()); slot && slot->ItemData() &&
                                                                 slot->ItemData()->Index() == itemIndex)
      return slot;
  return nullptr;
}

// Answers the first cell in view order when several show the type.
UISlot_ItemIcon* UIEntry_InventoryGroupList::GetViewItem(eItemType type) {
  if (!_inventoryScrollRect) return nullptr;
  for (const auto& cell : _inventoryScrollRect->ViewItemList())
    if (auto* slot = dynamic_cast<UISlot_ItemIcon*>(cell.Get()); slot && slot->ItemData() && slot->ItemType() == type)
      return slot;
  return nullptr;
}

// Hands out the scroll list's own rows, so edits change the list itself. The pointer is good only
// as long as the scroll list lives.
std::vector<UILoopScrollRect::Row>* UIEntry_InventoryGroupList::ItemSetupArgList() {
  return _inventoryScrollRect ? &_inventoryScrollRect->ItemSetupArgList() : nullptr;
}

}  // namespace VORN
