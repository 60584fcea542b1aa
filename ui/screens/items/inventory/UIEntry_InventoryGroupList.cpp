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
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFilterTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/items/inventory/UIEntry_DecompositionGradeFilter.h"

namespace VORN {

namespace {

using items::ArgOr;

constexpr const char* kSubTapTemplate = "UIToggle_InventorySubTap";
constexpr const char* kItemCellTemplate = "UISlot_ItemIcon";

std::vector<cItemFilterTable::RecordPtr> FilterRecords() {
  const auto* table = TableManager::itemFilterTable();
  if (!table || !table->Records()) return {};
  return table->FindAll([](const cItemFilterTable::RecordPtr& r) { return r != nullptr; });
}

engine::GameObject* MakeSubTap(engine::Transform* parent) {
  auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kSubTapTemplate));
  if (!original) return nullptr;
  return engine::GameObject::Instantiate(original, parent);
}

// A bar: a toggle group with its template sub tab.
ZiredToggle* MakeBar(engine::GameObject* go) {
  auto* bar = go->AddComponent<ZiredToggle>();
  go->AddComponent<engine::ToggleGroup>();
  MakeSubTap(go->transform());
  return bar;
}

UIToggle_InventorySubTap* FirstSubTap(engine::GameObject* bar) {
  for (int i = 0; i < bar->transform()->childCount(); ++i)
    if (auto* tap = bar->transform()->GetChild(i)->gameObject()->GetComponent<UIToggle_InventorySubTap>()) return tap;
  return nullptr;
}

}  // namespace

void UIToggle_InventorySubTap::DeclareFields(engine::WidgetFields<UIToggle_InventorySubTap>& f) {
  f.Field("_imgIcon", &UIToggle_InventorySubTap::_imgIcon);
}

void UIEntry_InventoryGroupList::BuildTemplate(engine::TemplateContext& t, UIEntry_InventoryGroupList& list) {
  engine::GameObject* tabs = t.Child("_tglFilters");
  auto* group = tabs->AddComponent<engine::ToggleGroup>();
  const int barTab = t.Value("barTab", 1);
  for (int j = 0; j < kMainTabCount; ++j) {
    cTapToggle tab;
    const std::string path = "_tglFilters/" + std::to_string(j);
    tab._mainTglTap = t.Widget<Arvelin::UIToggle>(path + "/_mainTglTap");
    tab._mainTglTap->SetGroup(group);
    if (j == barTab) {
      engine::GameObject* bar = t.Child(path + "/_tglZired");
      bar->GetComponent<engine::RectTransform>()->SetSizeDelta({0.0f, t.Value("barHeight", 60.0f)});
      tab._tglZired = MakeBar(bar);
    }
    list._tglFilters.push_back(std::move(tab));
  }
  list._imgAlarmArtifact = t.Widget<Arvelin::UIImage>("_imgAlarmArtifact");
  list._imgAlarmArcane = t.Widget<Arvelin::UIImage>("_imgAlarmArcane");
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

float UIEntry_InventoryGroupList::TopOffset() const { return _rtInven ? -_rtInven->offsetMax().y : 0.0f; }

void UIEntry_InventoryGroupList::SetTopOffset(float v) {
  if (_rtInven) _rtInven->SetOffsetMax({_rtInven->offsetMax().x, -v});
}

void UIEntry_InventoryGroupList::BuildTabs() {
  ZiredToggle* found = nullptr;
  for (const auto& tab : _tglFilters)
    if (tab._tglZired) {
      found = tab._tglZired.Get();
      break;
    }
  if (found) {
    if (auto* rt = found->gameObject()->GetComponent<engine::RectTransform>()) _subTapHight = rt->rect().height;
    _invenTopVal = TopOffset();
  }
  const auto records = FilterRecords();
  engine::Ref<UIEntry_InventoryGroupList> self(this);
  for (int32_t j = 0; j < static_cast<int32_t>(_tglFilters.size()); ++j) {
    cTapToggle& tab = _tglFilters[j];
    if (tab._mainTglTap)
      tab._mainTglTap->onValueChanged().AddListener([self, j](bool on) {
        if (self && on) self->OnClickMainTap(j);
      });
    const eInventoryFilterType t = inventory::FilterOfTab(j);
    const bool hasSub = std::any_of(records.begin(), records.end(), [t](const auto& r) {
      return r->MAIN_FILTER_TYPE == t && r->SUB_FILTER_VALUE == 1;
    });
    if (!hasSub) {
      // A bar without sub filters stays off.
      if (tab._tglZired) tab._tglZired->gameObject()->SetActive(false);
      tab._tglZired = nullptr;
      continue;
    }
    if (!tab._tglZired && found && tab._mainTglTap) {
      engine::GameObject* go = engine::GameObject::Create("_tglZired");
      go->transform()->SetParent(found->transform()->parent(), false);
      engine::EnsureRectTransform(go);
      go->transform()->SetLocalScale({1, 1, 1});
      tab._tglZired = MakeBar(go);
    }
    if (!tab._tglZired) continue;
    UIToggle_InventorySubTap* first = FirstSubTap(tab._tglZired->gameObject());
    if (!first) continue;
    first->transform()->SetLocalScale({1, 1, 1});
    tab._tglSubTaps.clear();
    tab._tglSubTaps.emplace_back(first);
    first->SetGroup(tab._tglZired->gameObject()->GetComponent<engine::ToggleGroup>());
    // The tab's records in table order, one per sub-tab number.
    bool inRun = false;
    int32_t taken = 0;
    for (const auto& r : records) {
      if (r->MAIN_FILTER_TYPE != t) {
        if (inRun) break;
        continue;
      }
      inRun = true;
      if (r->SUB_FILTER_VALUE < taken + 1) continue;
      ++taken;
      AddSubTab(tab, taken, *r);
    }
    for (size_t k = 0; k < tab._tglSubTaps.size(); ++k) {
      const int32_t index = static_cast<int32_t>(k);
      tab._tglSubTaps[k]->TglTap()->onValueChanged().AddListener([self, index](bool on) {
        if (self && on) self->FilteringBy(self->_currentFilter, index, false, true);
      });
    }
    tab._tglZired->gameObject()->SetActive(false);
  }
  if (_arcaneSlot) {
    const auto* open = TableManager::contentsOpenTable();
    _arcaneSlot->SetActive(open && open->IsOpenContents(eContentsType::ARCANE) == 1);
  }
}

void UIEntry_InventoryGroupList::AddSubTab(cTapToggle& tab, int32_t position,
                                           const tbl::cItemFilterTable_Record& record) {
  engine::GameObject* go = MakeSubTap(tab._tglZired->transform());
  auto* tap = go ? go->GetComponent<UIToggle_InventorySubTap>() : nullptr;
  if (!tap) return;
  const std::string main = EnumText(record.MAIN_FILTER_TYPE);
  const std::string number = record.SUB_FILTER_VALUE < 10 ? runtime::Format("0{0}", {record.SUB_FILTER_VALUE})
                                                         : runtime::Format("{0}", {record.SUB_FILTER_VALUE});
  const std::string key = "UI_ICON_INVENTORY_SUB_FILTER_" + main + "_" + number;
  const auto* assets = TableManager::assetTable();
  std::shared_ptr<tbl::cAssetTable_Record> asset;
  if (assets && assets->Records() && assets->TryGetRecord(key, asset) && asset) {
    engine::Ref<Arvelin::UIImage> icon = tap->_imgIcon;
    UIManagerSprites::LoadSprite("UIAtlas_Common_HUD", asset->ASSET_NAME, [icon](engine::Sprite* s) {
      if (icon && s) icon->SetSprite(s);
    });
  } else {
    MyDebug::LogError("Not Found Asset Key : " + key);
  }
  tap->SetGroup(tab._tglZired->gameObject()->GetComponent<engine::ToggleGroup>());
  auto* component = tap->gameObject()->AddComponent<ToggleComponent>();
  if (tap->_imgIcon) component->_childUI.emplace_back(tap->_imgIcon.Get());
  tab._tglZired->SetZiredComponent(tap->TglTap(), component);
  tap->transform()->SetLocalScale({1, 1, 1});
  tab._tglSubTaps.emplace_back(tap);
  (void)position;
}

void UIEntry_InventoryGroupList::Setup(const engine::AnyArgs& args_) {
  _callWindowType = ArgOr(args_, 0, std::string());
  _mode = ArgOr(args_, 1, eInventoryMode::Inventory);
  _charInfo = ArgOr(args_, 2, std::shared_ptr<cCharacterData>{});
  _onSelectItem = ArgOr(args_, 3, SelectCallback{});
  if (auto* dm = DataManager::inst()) {
    if (_imgAlarmArtifact) _imgAlarmArtifact->SetEnabled(dm->isHaveNewArtifactItem);
    if (_imgAlarmArcane) _imgAlarmArcane->SetEnabled(dm->isHaveNewArcaneItem);
  }
  if (_decompositionGradeFilter) {
    const bool decomposition =
        _mode == eInventoryMode::Decomposition || _mode == eInventoryMode::Character_Decomposition;
    if (decomposition) {
      _decompositionGradeFilter->Show();
      _decompositionGradeFilter->Setup(engine::AnyList{});
    } else {
      _decompositionGradeFilter->Hide();
    }
  }
  const int32_t tabIdx = inventory::TabIndexOf(_currentFilter);
  if (tabIdx >= 0 && tabIdx < static_cast<int32_t>(_tglFilters.size()) && _tglFilters[tabIdx]._mainTglTap) {
    auto* main = _tglFilters[tabIdx]._mainTglTap.Get();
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
  for (auto& tab : _tglFilters)
    if (tab._tglZired) tab._tglZired->gameObject()->SetActive(false);
  _currentFilter = inventory::FilterOfTab(mainTapIdx);
  if (mainTapIdx < 0 || mainTapIdx >= static_cast<int32_t>(_tglFilters.size())) return;
  cTapToggle& tab = _tglFilters[mainTapIdx];
  if (tab._tglZired && !tab._tglSubTaps.empty()) {
    SetTopOffset(_invenTopVal);
    tab._tglZired->gameObject()->SetActive(true);
    auto* first = tab._tglSubTaps[0]->TglTap();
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
  if (_callWindowType.empty() || !UIManager::GetWindow(std::string_view(_callWindowType))) return;
  MyDebug::Log([&] {
    return runtime::Format("Inventory FilteringBy {0} / {1}", {EnumText(filterType), subTapIdx});
  });
  const bool decomposition = _mode == eInventoryMode::Decomposition;
  const bool anyDecomposition = decomposition || _mode == eInventoryMode::Character_Decomposition;
  if (isHold) {
    if (!(decomposition && !isUserFilter)) _currentFilter = filterType;
  } else {
    if (_onSelectItem) _onSelectItem(false, nullptr);
    if (_decompositionGradeFilter && anyDecomposition) {
      if (isUserFilter) {
        if (auto* grades = dynamic_cast<UIEntry_DecompositionGradeFilter*>(_decompositionGradeFilter.Get()))
          grades->ResetToggles();
        _currentFilter = filterType;
      } else if (_mode == eInventoryMode::Character_Decomposition) {
        _currentFilter = filterType;
      }
      isHold = true;
    } else if (!(decomposition && !isUserFilter)) {
      _currentFilter = filterType;
    }
  }
  _currentSubFilterIdx = subTapIdx;
  if (auto* dm = DataManager::inst()) {
    if (_currentFilter == eInventoryFilterType::ARCANE && _imgAlarmArcane) {
      dm->isHaveNewArcaneItem = false;
      _imgAlarmArcane->SetEnabled(false);
    } else if (_currentFilter == eInventoryFilterType::ARTIFACT && _imgAlarmArtifact) {
      dm->isHaveNewArtifactItem = false;
      _imgAlarmArtifact->SetEnabled(false);
    }
  }
  if (!decomposition && _tglAction) _tglAction(filterType);

  _order.Clear();
  for (const auto& r : FilterRecords()) {
    if (r->MAIN_FILTER_TYPE != _currentFilter) continue;
    if (_currentSubFilterIdx != 0 && (r->SUB_FILTER_VALUE == 0 || r->SUB_FILTER_VALUE != _currentSubFilterIdx))
      continue;
    if (!_order.ContainsKey(r->SUB_FILTER_TYPE)) _order.Add(r->SUB_FILTER_TYPE, r->ITEM_ORDER_VALUE);
  }
  _items.clear();
  if (auto* dm = DataManager::inst())
    for (auto& item : dm->inventoryData().GetAllInvenItems())
      if (item && _order.ContainsKey(Extensions::ToFilterType(item->ItemSubType()))) _items.push_back(std::move(item));
  inventory::SortItems(_items, {_mode, _charInfo.get(), &_order});

  _rows.clear();
  _rows.reserve(_items.size());
  for (const auto& item : _items)
    _rows.push_back({engine::Any(item), engine::Any(_mode), engine::Any(isHold && item->IsSelected),
                     engine::Any(_charInfo), engine::Any(_onSelectItem)});
  if (!_inventoryScrollRect) return;
  if (isHold)
    _inventoryScrollRect->RefreshItemSetupArguments(_rows);
  else
    _inventoryScrollRect->InitItemSetupArguments(_rows, 0);
}

void UIEntry_InventoryGroupList::SetCharInfo(std::shared_ptr<cCharacterData> data) {
  _charInfo = std::move(data);
  FilteringBy(_currentFilter, _currentSubFilterIdx, false, false);
}

void UIEntry_InventoryGroupList::RefreshList(bool isHold) {
  FilteringBy(_currentFilter, _currentSubFilterIdx, isHold, false);
}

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
  for (auto& item : EntryItems())
    if (item->IsSelected) list.push_back(std::move(item));
}

void UIEntry_InventoryGroupList::ClearSelectItem(const std::vector<std::shared_ptr<cItemData>>& items) {
  if (!_inventoryScrollRect) return;
  for (auto& row : _inventoryScrollRect->ItemSetupArgList()) {
    std::shared_ptr<cItemData> item;
    if (row.size() < 3 || !row[0].TryGet(item)) continue;
    row[2] = engine::Any(std::find(items.begin(), items.end(), item) != items.end());
  }
  _inventoryScrollRect->RefreshCells();
  if ((_mode == eInventoryMode::Decomposition || _mode == eInventoryMode::Character_Decomposition) &&
      _decompositionGradeFilter)
    if (auto* grades = dynamic_cast<UIEntry_DecompositionGradeFilter*>(_decompositionGradeFilter.Get()))
      grades->CountSelected(items);
}

void UIEntry_InventoryGroupList::RefillCells(int32_t offset) {
  if (_inventoryScrollRect) _inventoryScrollRect->RefillCells(offset);
}

int32_t UIEntry_InventoryGroupList::GetScrollSlotIdx(int64_t itemIndex) const {
  const auto items = EntryItems();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]->Index() == itemIndex) return static_cast<int32_t>(i);
  return -1;
}

UISlot_ItemIcon* UIEntry_InventoryGroupList::GetViewItem(int64_t itemIndex, bool isFirst) {
  if (!_inventoryScrollRect) return nullptr;
  if (isFirst && _inventoryScrollRect->verticalNormalizedPosition() > 0.0f)
    _inventoryScrollRect->SetVerticalNormalizedPosition(0.0f);
  for (const auto& cell : _inventoryScrollRect->ViewItemList())
    if (auto* slot = dynamic_cast<UISlot_ItemIcon*>(cell.Get()); slot && slot->ItemData() &&
                                                                 slot->ItemData()->Index() == itemIndex)
      return slot;
  return nullptr;
}

UISlot_ItemIcon* UIEntry_InventoryGroupList::GetViewItem(eItemType type) {
  if (!_inventoryScrollRect) return nullptr;
  for (const auto& cell : _inventoryScrollRect->ViewItemList())
    if (auto* slot = dynamic_cast<UISlot_ItemIcon*>(cell.Get()); slot && slot->ItemData() && slot->ItemType() == type)
      return slot;
  return nullptr;
}

std::vector<UILoopScrollRect::Row>* UIEntry_InventoryGroupList::ItemSetupArgList() {
  return _inventoryScrollRect ? &_inventoryScrollRect->ItemSetupArgList() : nullptr;
}

}  // namespace VORN
