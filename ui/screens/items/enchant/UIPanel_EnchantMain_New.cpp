/*
 * Runs the screen on which one piece of equipment and one enchant stone are chosen and sent to the
 * server. The two slots hold the current choice, and the panel carries it from there to the lists'
 * marks, the price and gauges, and the ability button. A tap in a list reaches the panel through
 * callbacks given to the inventory, while releasing a slot empties it first and then tells the
 * panel. Slots must therefore change before anything that reads them is redrawn. A successful
 * reply updates the equipment object in place, announces it on the event bus and redraws the
 * screen.
 */
#include "ui/framework/UIPartsGrid.h"
#include "ui/screens/items/enchant/UIPanel_EnchantMain_New.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/GameServices.h"
#include "shell/PopupServices.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cItemAbilityTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cItemFilterTable.h"
#include "tables/gen/cItemPriceTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/screens/items/refine/RefineRules.h"
#include "ui/screens/items/refine/RefineEntries.h"
#include "ui/screens/items/refine/RefineUi.h"
#include "ui/tutorial/TutorialRegistry.h"

namespace VORN {

namespace {

using items::ArgOr;
using refine::Loc;
using refine::SetActive;
using refine::SetShown;
using refine::SetText;

// Opening, looking for and closing the tooltip all go through this helper, so the three always
// mean the same window type.
UIManager::WindowType EnchantTooltipType() {
  return UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType());
}
constexpr std::string_view kEnchantTutorial = "UITutorial_Quest_14_Enchant";

// Gives null both when the table is not loaded and when the index has no record, so callers need a
// single null check.
std::shared_ptr<tbl::cItemEquipTable_Record> EnchantEquipRecord(int64_t index) {
  const auto* table = TableManager::itemEquipTable();
  std::shared_ptr<tbl::cItemEquipTable_Record> r;
  if (!table || !table->Records() || !table->TryGetRecord(index, r)) return nullptr;
  return r;
}
// A missing stone or a missing basic record gives 0, which StoneGroup in turn maps to group 0,
// meaning no usable stone.
int64_t StoneValue(const std::shared_ptr<cItemData>& stone) {
  const auto& b = stone ? stone->ItemBasicTableRecord() : nullptr;
  return b ? b->VARIABLE_VALUE : 0;
}
// The tooltip takes its arguments by position: item, inventory mode, character. Without a
// DataManager the character is passed as null.
void OpenEnchantTooltip(const std::shared_ptr<cItemData>& item) {
  auto* dm = DataManager::inst();
  UIManager::OpenWindow(EnchantTooltipType(),
                        engine::AnyList{engine::Any(item), engine::Any(eInventoryMode::Enchant),
                                        engine::Any(dm ? dm->LeaderCharData() : nullptr)});
}

}  // namespace

namespace enchant {

// Sorts a stone's VARIABLE_VALUE into the group that picks the ability index and the price column:
// 1 and 2 give group 1, 3 and 4 give group 2. Anything else gives 0, which callers must treat as
// no group.
int32_t StoneGroup(int64_t v) { return v == 1 || v == 2 ? 1 : v == 3 || v == 4 ? 2 : 0; }

// Finds the highest range in use by walking down from the fourth; a maximum below 1 counts as an
// unused range. With maxima 10, 20, 0, 0 the result is 20. If the upper three are unused, the
// first is returned as it is, even when it is 0.
int64_t TopValue(const tbl::cItemAbilityTable_Record& r) {
  if (r.ABILITY_RANGE_MAX_04 >= 1) return r.ABILITY_RANGE_MAX_04;
  if (r.ABILITY_RANGE_MAX_03 >= 1) return r.ABILITY_RANGE_MAX_03;
  if (r.ABILITY_RANGE_MAX_02 >= 1) return r.ABILITY_RANGE_MAX_02;
  return r.ABILITY_RANGE_MAX_01;
}

// The bounds are exclusive, so a value equal to a range's maximum still belongs to that range.
// With a second maximum of 20 and a third of 30, 31 gives grade 3, 30 gives grade 2 and 20 gives
// grade 1.
int32_t GaugeGrade(int64_t value, const tbl::cItemAbilityTable_Record& r) {
  if (value > r.ABILITY_RANGE_MAX_03) return 3;
  if (value > r.ABILITY_RANGE_MAX_02) return 2;
  return 1;
}

// One ability index covers several records, one for each stat that may be rolled. The filter also
// drops null records, which is why callers dereference the results without checking them.
std::vector<std::shared_ptr<tbl::cItemAbilityTable_Record>> AbilityRecords(int64_t abilityIndex) {
  const auto* table = TableManager::itemAbilityTable();
  if (!table || !table->Records()) return {};
  return table->FindAll([abilityIndex](const auto& r) { return r && r->ITEM_ABILITY_INDEX == abilityIndex; });
}

}  // namespace enchant

// ---- Slot.

void UIEntry_EnchantItemSlot_New::DeclareFields(engine::WidgetFields<UIEntry_EnchantItemSlot_New>& f) {
  f.Field("_txtItemName", &UIEntry_EnchantItemSlot_New::_txtItemName);
  f.Field("_btnDetail", &UIEntry_EnchantItemSlot_New::_btnDetail);
  f.Field("_itemIcon", &UIEntry_EnchantItemSlot_New::_itemIcon);
}

// The button looks up _itemData at the moment of the click, so it is bound once here and still
// opens the tooltip of whatever the slot holds by then.
void UIEntry_EnchantItemSlot_New::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_EnchantItemSlot_New> self(this);
  if (_btnDetail)
    Arvelin::Extensions::SetEvent(_btnDetail.Get(), std::function<void()>([self] {
                                    if (self && self->_itemData) OpenEnchantTooltip(self->_itemData);
                                  }));
}

// The subscription lasts from enable to disable, so a hidden slot doesn't react to item events.
void UIEntry_EnchantItemSlot_New::OnEnable() {
  Arvelin::UIEntry::OnEnable();
  engine::Ref<UIEntry_EnchantItemSlot_New> self(this);
  _refresh = EventManager::OnEventAsObservable<cItemRefresh>(eEventType::ITEM_REFRESH)
                 .Subscribe([self](const std::shared_ptr<cItemRefresh>& e) {
                   if (!self || !e || !e->_itemData) return;
                   // With an item in the slot, news about another Uid is ignored: a slot holding
                   // Uid 7 does nothing on an event for Uid 9.
                   if (self->_itemData && self->_itemData->Uid() != e->_itemData->Uid()) return;
                   // An item that still exists is drawn again, since its data may have changed.
                   // One that was destroyed or whose stack fell to 0, such as the last stone of a
                   // stack, goes to Release below, so the panel hears of it too.
                   if (self->_itemData && e->_type != cItemRefresh::eType::Destroy && e->_itemData->StackCount() != 0) {
                     self->SetupItem(self->_itemData);
                     return;
                   }
                   self->Release();
                 });
}

void UIEntry_EnchantItemSlot_New::OnDisable() {
  _refresh.Dispose();
  Arvelin::UIEntry::OnDisable();
}

void UIEntry_EnchantItemSlot_New::Setup(const engine::AnyArgs& args_) {
  SetupItem(ArgOr(args_, 0, std::shared_ptr<cItemData>()));
}

// Shows an item or, given null, the empty state. It doesn't call _onSelectItem, so the panel can
// fill a slot from its own handlers without being called back; only Release reports.
void UIEntry_EnchantItemSlot_New::SetupItem(const std::shared_ptr<cItemData>& item) {
  _itemData = item;
  if (!item) {
    SetShown(_itemIcon, false);
    SetText(_txtItemName, "");
    SetShown(_btnDetail, false);
    return;
  }
  if (_itemIcon) {
    engine::Ref<UIEntry_EnchantItemSlot_New> self(this);
    // Any tap on the icon inside the slot means taking the item out, so both callback arguments
    // are ignored.
    UISlot_ItemIcon::SelectCallback release = [self](bool, std::shared_ptr<cItemData>) {
      if (self) self->Release();
    };
    _itemIcon->gameObject()->SetActive(true);
    // The argument order is the same as in the inventory's Rows: item, mode, selected, character,
    // callback. The icon in a slot is never drawn as selected.
    _itemIcon->Setup(engine::AnyList{engine::Any(item), engine::Any(eInventoryMode::Enchant), engine::Any(false),
                                     engine::Any(std::shared_ptr<cCharacterData>()), engine::Any(release)});
  }
  const auto& basic = item->ItemBasicTableRecord();
  SetText(_txtItemName, basic ? Utils::GetItemName(*basic, "") : std::string());
  SetShown(_btnDetail, true);
}

// The slot is emptied before the callback runs, because the panel's handlers read the slot again
// and must find it empty.
void UIEntry_EnchantItemSlot_New::Release() {
  SetupItem(nullptr);
  if (_onSelectItem) {
    // Calling a copy keeps the function object alive even if the callback replaces _onSelectItem
    // while it is running.
    auto act = _onSelectItem;
    act();
  }
}

// ---- Price and gauges.

void UIEntry_EnchantInfo::DeclareFields(engine::WidgetFields<UIEntry_EnchantInfo>& f) {
  f.Field("_txtEnchantCost", &UIEntry_EnchantInfo::_txtEnchantCost);
  // The slash paths lead to widgets below _enchantNotice and _objAbilityGroup; those two objects
  // themselves are assigned in RegisterEnchantTemplates.
  f.Field("_enchantNotice/_txtNotice", &UIEntry_EnchantInfo::_txtNotice);
  f.Field("_objAbilityGroup/_imgOutlineGauges", &UIEntry_EnchantInfo::_imgOutlineGauges);
  f.Field("_objAbilityGroup/_imgBgGauges", &UIEntry_EnchantInfo::_imgBgGauges);
  f.Field("_objAbilityGroup/_abilityNames", &UIEntry_EnchantInfo::_abilityNames);
  f.Field("_objAbilityGroup/_abilitiesValue", &UIEntry_EnchantInfo::_abilitiesValue);
  f.Field("_objAbilityGroup/_abilityGauges", &UIEntry_EnchantInfo::_abilityGauges);
}

void UIEntry_EnchantInfo::Setup(const engine::AnyArgs& args_) {
  Setup(ArgOr(args_, 0, std::shared_ptr<cItemData>()), ArgOr(args_, 1, std::shared_ptr<cItemData>()));
}

// Stores the pair and redraws without the result effect, so choosing items plays neither gauge
// animation nor sound.
void UIEntry_EnchantInfo::Setup(const std::shared_ptr<cItemData>& equip, const std::shared_ptr<cItemData>& stone) {
  _equipItem = equip;
  _materialItem = stone;
  Redraw(false);
}

// Works in three stages: no equipment shows only a notice, then the stone decides the price and
// the ability index, and last the gauges are drawn from the item's own enchant data. The result
// flag adds an animation and a sound for each filled gauge.
void UIEntry_EnchantInfo::Redraw(bool result) {
  // Cleared first, so gauges that are not filled in this pass keep no grade from the item shown
  // before.
  _grades = {};
  if (!_equipItem) {
    _cost = 0;
    SetText(_txtEnchantCost, "0");
    SetText(_txtNotice, Loc("UI_ENCHANT_NONE_EQUIP_ITEM_TEXT"));
    SetActive(_enchantNotice, true);
    SetActive(_objAbilityGroup, false);
    return;
  }
  const auto equip = EnchantEquipRecord(_equipItem->Index());
  if (!equip) {
    engine::Log::Error(runtime::Format("Not Found itemEquipTable Key : {0}", {_equipItem->Index()}));
    return;
  }
  // Without a stone the gauges are measured against the second index and the price stays 0; a
  // stone replaces both according to its group.
  int64_t abilityIndex = equip->ENCHANT_ABILITY_INDEX_02;
  int64_t price = 0;
  if (_materialItem) {
    SetActive(_enchantNotice, false);
    const int32_t group = enchant::StoneGroup(StoneValue(_materialItem));
    if (group == 0) return;
    abilityIndex = group == 1 ? equip->ENCHANT_ABILITY_INDEX_01 : equip->ENCHANT_ABILITY_INDEX_02;
    const auto* prices = TableManager::itemPriceTable();
    std::shared_ptr<tbl::cItemPriceTable_Record> p;
    // The equipment record names the price record, and the stone's group picks the column. If the
    // record can't be found, the error is logged and the price stays 0.
    if (prices && prices->Records() && prices->TryGetRecord(equip->PRICE_INDEX, p) && p)
      price = group == 1 ? p->ENCHANT_PRICE_VALUE_01 : p->ENCHANT_PRICE_VALUE_02;
    else
      engine::Log::Error(runtime::Format("Not Found itemPriceTable Key : {0}", {equip->PRICE_INDEX}));
  } else {
    SetText(_txtNotice, Loc("UI_ENCHANT_NONE_MATERIAL_ITEM_TEXT"));
    SetActive(_enchantNotice, true);
  }
  _cost = price;
  auto* dm = DataManager::inst();
  const int64_t vis = dm ? dm->GetCurrencyCount(eNetCurrencyType::VIS) : 0;
  SetText(_txtEnchantCost, runtime::Format("{0}", {_cost}));
  // Red marks a price above the VIS held. An exact match stays white, in line with
  // OnClickBtn_Enchant, which lets an equal amount through.
  if (_txtEnchantCost) _txtEnchantCost->SetColor(_cost > vis ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1});
  SetActive(_objAbilityGroup, true);
  const auto& abilities = _equipItem->EnchantDatas();
  // The negative case is cut off while the number is still signed: -1 becomes 0, whereas turning
  // it into size_t first would make it huge and show all kGauges gauges. The upper limit keeps the
  // index inside the arrays.
  const size_t count = std::min<size_t>(std::max(equip->ENCHANT_ABILITY_COUNT, 0), kGauges);
  const auto find = [](int64_t index, eNetAbilityType type) -> std::shared_ptr<tbl::cItemAbilityTable_Record> {
    for (const auto& r : enchant::AbilityRecords(index))
      if (r->ABILITY_TYPE == type) return r;
    return nullptr;
  };
  for (size_t i = 0; i < count; ++i) {
    engine::Color colour = UISettings::COLOR_ENCHANT_GAUGEGRADE1();
    SetShown(_abilityGauges[i], true);
    // The list may be absent, shorter than the number of gauges or hold empty entries; all three
    // count as an ability that has not been rolled.
    const bool has = abilities && i < abilities->size() && (*abilities)[i].has_value();
    if (!has) {
      for (auto* img : {_imgOutlineGauges[i].Get(), _imgBgGauges[i].Get()})
        if (img) img->SetColor(colour);
      // An unrolled ability shows as a full bar in the grade 1 colour with a centred question
      // mark. The filled branch must set the alignment again, because the same widgets are reused.
      if (_abilityGauges[i]) _abilityGauges[i]->SetValueWithoutNotify(1.0f);
      SetText(_abilityNames[i], "");
      SetText(_abilitiesValue[i], "?");
      if (_abilitiesValue[i]) _abilitiesValue[i]->SetAlignment(engine::TextAnchor::MiddleCenter);
      continue;
    }
    const auto& a = *(*abilities)[i];
    int64_t top = 0;
    int32_t grade = 1;
    if (const auto r = find(abilityIndex, a.abilityType)) {
      top = enchant::TopValue(*r);
      grade = enchant::GaugeGrade(a.value, *r);
    } else {
      // A stat that is missing under the chosen index is looked up under the first one. The
      // variable keeps that index for the gauges that follow, the top value here is the first
      // range's maximum, and the grade stays 1.
      abilityIndex = equip->ENCHANT_ABILITY_INDEX_01;
      const auto again = find(abilityIndex, a.abilityType);
      if (!again) return;
      top = again->ABILITY_RANGE_MAX_01;
    }
    _grades[i] = grade;
    if (grade == 3) colour = UISettings::COLOR_ENCHANT_GAUGEGRADE3();
    if (grade == 2) colour = UISettings::COLOR_ENCHANT_GAUGEGRADE2();
    if (_abilityGauges[i])
      _abilityGauges[i]->SetValueWithoutNotify(top != 0 ? static_cast<float>(static_cast<double>(a.value) / top) : 0.0f);
    for (auto* img : {_imgOutlineGauges[i].Get(), _imgBgGauges[i].Get()})
      if (img) img->SetColor(colour);
    SetText(_abilityNames[i], Loc("UI_REIN_ENCH_ABILITY_" + EnumText(a.abilityType)));
    std::string value = runtime::Format("{0}", {a.value});
    // The suffix appears from the top value upwards: with a top of 20, both 20 and 21 get it, 19
    // doesn't.
    if (a.value >= top) value += Loc("UI_ENCHANT_MAX_VALUE");
    SetText(_abilitiesValue[i], value);
    if (_abilitiesValue[i]) _abilitiesValue[i]->SetAlignment(engine::TextAnchor::MiddleRight);
    // Past this point only a finished enchantment counts; each filled gauge plays its own
    // animation and the sound.
    if (!result) continue;
    if (_gaugeAnims[i]) _gaugeAnims[i]->Play();
    GameServices::Sound().PlaySE("SE_PC_Doduv_Skill_EnchantedArm_01");
  }
  // Gauges beyond this item's ability count are hidden, since the item shown before may have had
  // more of them.
  for (size_t i = count; i < kGauges; ++i) SetShown(_abilityGauges[i], false);
}

// ---- Lists.

void UIEntry_EnchantInventory_New::DeclareFields(engine::WidgetFields<UIEntry_EnchantInventory_New>& f) {
  f.Field("_tglShowEquipItems", &UIEntry_EnchantInventory_New::_tglShowEquipItems);
  LoopListField(f, "_rtInven/_inventoryScrollRect", &UIEntry_EnchantInventory_New::_inventoryScrollRect,
                {"UISlot_ItemIcon", {400.0f, 500.0f}, LoopScrollRectDirection::Vertical, 0.0f, 4, {100.0f, 100.0f}});
  LoopListField(f, "_materialInvenScrollRect", &UIEntry_EnchantInventory_New::_materialInvenScrollRect,
                {"UISlot_ItemIcon", {500.0f, 110.0f}, LoopScrollRectDirection::Horizontal, 0.0f, 1, {100.0f, 100.0f}});
}

void UIEntry_EnchantInventory_New::DeclareParts(engine::TemplateParts<UIEntry_EnchantInventory_New>& p) {
  p.Part("_inventoryScrollRect", &UIEntry_EnchantInventory_New::_inventoryScrollRect);
  p.Part("_materialInvenScrollRect", &UIEntry_EnchantInventory_New::_materialInvenScrollRect);
  p.Part("_rtInven", &UIEntry_EnchantInventory_New::_rtInven);
  p.Part("_arcaneSlot", &UIEntry_EnchantInventory_New::_arcaneSlot);
}

// Tab i is given the filter type whose numeric value is i. Setup relies on this when it uses a
// filter as an index into _tglFilters, so the enum's order and the tab order must change together.
void UIEntry_EnchantInventory_New::BuildTemplate(engine::TemplateContext& t, UIEntry_EnchantInventory_New& list) {
  items::BuildTabRow(t, list._tglFilters, kTabs, t.Value("barTab", 1),
                     [](int32_t tab) { return static_cast<eInventoryFilterType>(tab); });
  list._rtInven = t.Child("_rtInven")->GetComponent<engine::RectTransform>();
  list._rtInven->SetAnchors({0, 0}, {1, 1});
  // A negative y pulls the top edge down from the parent's top, by 120 units when the template
  // sets no value; the tab row gets that space.
  list._rtInven->SetOffsetMax({0.0f, -t.Value("topOffset", 120.0f)});
  list._arcaneSlot = t.Child("_arcaneSlot");
}

// Binds the main tabs, builds the sub tab bars, binds the switch for worn items and decides
// whether the arcane slot is visible. The handlers capture a Ref and test it before they touch the
// list.
void UIEntry_EnchantInventory_New::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_EnchantInventory_New> self(this);
  for (int32_t i = 0; i < static_cast<int32_t>(_tglFilters.size()); ++i)
    if (_tglFilters[i]._mainTglTap)
      Arvelin::Extensions::SetEvent(_tglFilters[i]._mainTglTap.Get(), std::function<void(bool)>([self, i](bool on) {
                                      if (!self) return;
                                      cTapToggle& tab = self->_tglFilters[i];
                                      if (!on && tab._tglZired)
                                        tab._tglZired->gameObject()->SetActive(false);
                                      else
                                        self->OnClickMainTap(i, tab._filterType);
                                    }));
  // The sub tabs of tab 5 come from the consumables' records and those of
  // tab 6 from the artifacts', as the bag's tab row orders them.
  const auto recordType = [](int32_t tab) {
    return static_cast<eInventoryFilterType>(tab == 5 ? 6 : tab == 6 ? 5 : tab);
  };
  // Taken before BuildSubTabBars runs, so it tells whether a bar was already bound at that point.
  // The list's top offset is then read only after the bars are built.
  const bool hasBar = std::any_of(_tglFilters.begin(), _tglFilters.end(), [](const auto& t) { return t._tglZired; });
  _subTapHight = items::BuildSubTabBars(
      _tglFilters, {[self](int32_t tab) { return self->_tglFilters[tab]._filterType; }, recordType,
                    [self](int32_t, int32_t sub) {
                      if (self) self->FilteringBy(self->_currentFilter, sub, false);
                    }});
  if (hasBar) _invenTopVal = items::TopOffset(_rtInven.Get());
  if (_tglShowEquipItems)
    Arvelin::Extensions::SetEvent(_tglShowEquipItems.Get(), std::function<void(bool)>([self](bool) {
                                    if (self) self->FilteringBy(self->_currentFilter, self->_currentSubFilterIdx, false);
                                  }));
  if (_arcaneSlot) {
    const auto* open = TableManager::contentsOpenTable();
    // The slot shows only when the table answers exactly 1 for this content; without a table it
    // stays hidden.
    _arcaneSlot->SetActive(open && open->IsOpenContents(eContentsType::ARCANE) == 1);
  }
}

// Switches the main filter and fits the list's top edge to whether the tab has a sub tab bar.
// Whichever way it goes, one call of FilteringBy is meant to follow, either from here or from the
// sub tab's handler.
void UIEntry_EnchantInventory_New::OnClickMainTap(int32_t tab, eInventoryFilterType filter) {
  Arvelin::UIToggle* first = items::ShowBarOf(_tglFilters, tab);
  // Must be set before a sub tab is switched on, because the sub tab's handler filters by
  // _currentFilter.
  _currentFilter = filter;
  if (first) {
    items::SetTopOffset(_rtInven.Get(), _invenTopVal);
    // Switching the first sub tab on raises its handler, which does the filtering, so returning
    // here avoids building the list twice. If it is on already, no change would be raised, and the
    // code goes on to filter by itself.
    if (!first->isOn()) {
      first->SetIsOn(true);
      return;
    }
  } else {
    // Here 0 stands for an offset not read yet. It is read before the list is first moved, so the
    // shift is always added to the original value and doesn't build up from tab to tab.
    if (_invenTopVal == 0.0f) _invenTopVal = items::TopOffset(_rtInven.Get());
    items::SetTopOffset(_rtInven.Get(), _invenTopVal + _subTapHight);
  }
  FilteringBy(filter, 0, false);
}

// Builds the cell arguments for both lists. Equipment is marked by the IsSelected flag on the item
// itself, stones by comparing their Uid with the selected stone, so a stone row is right even
// before any flag is set.
std::vector<UILoopScrollRect::Row> UIEntry_EnchantInventory_New::Rows(
    const std::vector<std::shared_ptr<cItemData>>& items, bool equipRows) const {
  std::vector<UILoopScrollRect::Row> rows;
  for (const auto& item : items) {
    const bool selected = equipRows ? item->IsSelected
                                    : _selectedMaterialItem && item->Uid() == _selectedMaterialItem->Uid();
    rows.push_back({engine::Any(item), engine::Any(eInventoryMode::Enchant), engine::Any(selected),
                    engine::Any(std::shared_ptr<cCharacterData>()),
                    engine::Any(equipRows ? onSelectEquipItemFunc : onSelectMaterialItemFunc)});
  }
  return rows;
}

void UIEntry_EnchantInventory_New::Setup(const engine::AnyArgs& args_) {
  Setup(ArgOr(args_, 0, eInventoryFilterType::ALL), ArgOr(args_, 1, std::shared_ptr<cItemData>()),
        ArgOr(args_, 2, std::shared_ptr<cItemData>()), ArgOr(args_, 3, SelectFn()), ArgOr(args_, 4, SelectFn()));
}

// Takes over the selection and the callbacks, opens the wanted tab and then reports the
// preselected items as if they had been tapped. The callbacks have to be stored before the tab
// opens, because Rows copies them into the cells.
void UIEntry_EnchantInventory_New::Setup(eInventoryFilterType filter, std::shared_ptr<cItemData> equip,
                                         std::shared_ptr<cItemData> stone, SelectFn onEquip, SelectFn onStone) {
  _currentFilter = filter;
  _selectedEquipItem = std::move(equip);
  _selectedMaterialItem = std::move(stone);
  onSelectEquipItemFunc = std::move(onEquip);
  onSelectMaterialItemFunc = std::move(onStone);
  _currentSubFilterIdx = 0;
  const auto tab = static_cast<int32_t>(filter);
  // The range check covers filter values that have no tab of their own; for those no tab is opened
  // here.
  if (tab >= 0 && tab < static_cast<int32_t>(_tglFilters.size()) && _tglFilters[tab]._mainTglTap) {
    Arvelin::UIToggle* main = _tglFilters[tab]._mainTglTap.Get();
    // A toggle that is already on would raise no change event, so the tab handler is called
    // directly. Otherwise switching it on leads there through the event bound in Awake.
    if (main->isOn()) {
      main->SetIsOnWithoutNotify(true);
      OnClickMainTap(tab, filter);
    } else {
      main->SetIsOn(true);
    }
  }
  // Runs after the equipment list is filled: the panel's handler puts the item into its slot and
  // calls ClearSelectEquipItem, which sets the marks on the items listed by then.
  if (_selectedEquipItem && onSelectEquipItemFunc) onSelectEquipItemFunc(true, _selectedEquipItem);
  if (_selectedMaterialItem && onSelectMaterialItemFunc) onSelectMaterialItemFunc(true, _selectedMaterialItem);
  SetMaterialInvenList(false);
}

// Rebuilds the equipment list for a filter and sub tab. With hold the rows of the existing list
// are refreshed, without it the list is set up anew from index 0. Nothing happens unless the
// enchant panel is among the windows.
void UIEntry_EnchantInventory_New::FilteringBy(eInventoryFilterType filter, int32_t subTab, bool hold) {
  auto* dm = DataManager::inst();
  if (!dm || !UIManager::GetWindow<UIPanel_EnchantMain_New>()) return;
  MyDebug::Log([&] {
    return runtime::Format("Enchant Inventory FilteringBy : {0}, SubTapIdx : {1}", {EnumText(filter), subTab});
  });
  _currentFilter = filter;
  _currentSubFilterIdx = subTab;
  runtime::Dictionary<eInventorySubFilterType, int32_t> order;
  // Fills a dictionary that serves twice: its keys decide which sub types are listed, and
  // SortItems uses it again to order them.
  items::FillSubFilterOrder(order, filter, subTab);
  const auto listed = [&order](const cItemData& item) {
    const auto& basic = item.ItemBasicTableRecord();
    if (!basic || basic->ITEM_TYPE_01 != eItemType::EQUIP || item.IsLocked()) return false;
    // Despite the name of the flag, a set ENCHANT_ABLE bit keeps the item out of the list.
    if ((basic->ITEM_LIMIT_FLAG & static_cast<int32_t>(eNetItemLimitFunc::ENCHANT_ABLE)) != 0) return false;
    const auto equip = EnchantEquipRecord(item.Index());
    // Equipment without an equip record or without any ability place can't take an enchantment, so
    // it isn't offered.
    if (!equip || equip->ENCHANT_ABILITY_COUNT <= 0) return false;
    return order.ContainsKey(::VORN::Extensions::ToFilterType(basic->ITEM_TYPE_02));
  };
  _equipItems.clear();
  for (const auto& item : dm->inventoryData().GetAllInvenItems())
    if (item && listed(*item)) _equipItems.push_back(item);
  // With the switch on, the equipment worn by each owned hero is added, tried for each member of
  // the equip type enum. It passes the same test as the bag's items, so a filter applies to both
  // alike.
  if (_tglShowEquipItems && _tglShowEquipItems->isOn())
    for (const auto& [uid, hero] : dm->HaveCharacterDatas())
      for (const EnumMemberInfo& m : EnumInfo<eNetEquipType>::Members()) {
        const auto worn = hero ? hero->GetEquippedItem(static_cast<eNetEquipType>(m.value)) : nullptr;
        if (worn && listed(*worn)) _equipItems.push_back(worn);
      }
  cInventoryData::SortItems(_equipItems, &order);
  if (!_inventoryScrollRect) return;
  // An update in the background refreshes the rows in place, while a change of tab starts again
  // from the first row.
  if (hold)
    _inventoryScrollRect->RefreshItemSetupArguments(Rows(_equipItems, true));
  else
    _inventoryScrollRect->InitItemSetupArguments(Rows(_equipItems, true), 0);
}

int32_t UIEntry_EnchantInventory_New::GetViewInvenMaterialSlotIdx() const {
  using S = eNetItemSubType;
  for (size_t i = 0; i < _stones.size(); ++i) {
    const S sub = _stones[i]->ItemSubType();
    if (sub == S::WEAPON_REIN_STONE || sub == S::DEFENSE_REIN_STONE || sub == S::ACCESSARY_REIN_STONE ||
        sub == S::ARTIFACT_REIN_STONE)
      return static_cast<int32_t>(i);
  }
  return -1;
}

void UIEntry_EnchantInventory_New::ScrollRefillCells(int32_t offset) {
  if (_materialInvenScrollRect) _materialInvenScrollRect->RefillCells(offset);
}

engine::RectTransform* UIEntry_EnchantInventory_New::MaterialInvenViewRT() const {
  return _materialInvenScrollRect ? _materialInvenScrollRect->viewport() : nullptr;
}

// Collects the unlocked enchant stones and sorts them without a sub type order. The hold flag
// works as in FilteringBy. _stones is filled even when no list widget is bound.
void UIEntry_EnchantInventory_New::SetMaterialInvenList(bool hold) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  _stones.clear();
  for (const auto& item : dm->inventoryData().GetAllInvenItems())
    if (item && !item->IsLocked() && item->ItemSubType() == eNetItemSubType::ENCHANT_STONE) _stones.push_back(item);
  cInventoryData::SortItems(_stones, nullptr);
  if (!_materialInvenScrollRect) return;
  if (hold)
    _materialInvenScrollRect->RefreshItemSetupArguments(Rows(_stones, false));
  else
    _materialInvenScrollRect->InitItemSetupArguments(Rows(_stones, false), 0);
}

// The equipment list is refreshed in place whatever the flag says; hold decides only about the
// stones. After an enchantment, which passes false, the stone list therefore starts from its
// beginning again.
void UIEntry_EnchantInventory_New::RefreshList(std::shared_ptr<cItemData> equip, std::shared_ptr<cItemData> stone,
                                               bool hold) {
  _selectedEquipItem = std::move(equip);
  _selectedMaterialItem = std::move(stone);
  FilteringBy(_currentFilter, _currentSubFilterIdx, true);
  SetMaterialInvenList(hold);
}

// Makes the given item the only marked one; null clears all marks. The flags of all listed items
// are rewritten, so a mark left over from an earlier choice can't remain, and then the rows are
// refreshed without filtering again.
void UIEntry_EnchantInventory_New::ClearSelectEquipItem(const std::shared_ptr<cItemData>& item) {
  _selectedEquipItem = item;
  for (const auto& e : _equipItems) e->IsSelected = item && e->Uid() == item->Uid();
  if (_inventoryScrollRect) _inventoryScrollRect->RefreshItemSetupArguments(Rows(_equipItems, true));
}

// The counterpart for stones. The selected stone is stored before the rows are built, because Rows
// compares against it.
void UIEntry_EnchantInventory_New::ClearSelectMaterialItem(const std::shared_ptr<cItemData>& item) {
  _selectedMaterialItem = item;
  for (const auto& s : _stones) s->IsSelected = item && s->Uid() == item->Uid();
  if (_materialInvenScrollRect) _materialInvenScrollRect->RefreshItemSetupArguments(Rows(_stones, false));
}

// ---- Option list.

void UISlot_EnchantOptionItemInfo::Setup(const engine::AnyArgs& args_) {
  const auto r = ArgOr(args_, 0, std::shared_ptr<tbl::cItemAbilityTable_Record>());
  if (!r) return;
  // Hides the title's parent, _titleGroup, so the heading disappears together with everything
  // grouped under it.
  if (_optionTitle) _optionTitle->transform()->parent()->gameObject()->SetActive(false);
  SetText(_optionName, Loc("UI_REIN_ENCH_ABILITY_" + EnumText(r->ABILITY_TYPE)));
  // Gives the span over all ranges in use: with a minimum of 5 and maxima 10, 20, 0, 0 the text
  // reads 5 ~ 20.
  SetText(_optionValue, runtime::Format("{0} ~ {1}", {r->ABILITY_RANGE_MIN_01, enchant::TopValue(*r)}));
  // ABILITY_PRO counts ten-thousandths of a percent, so 250000 is shown as 25%.
  SetText(_txtProbability, runtime::Format("{0}%", {static_cast<float>(r->ABILITY_PRO) * 0.0001f}));
}

void UIEntry_EnchantOptionInfo::DeclareFields(engine::WidgetFields<UIEntry_EnchantOptionInfo>& f) {
  f.Field("_btnBG", &UIEntry_EnchantOptionInfo::_btnBG);
  f.Field("_btnClose", &UIEntry_EnchantOptionInfo::_btnClose);
  LoopListField(f, "_infos", &UIEntry_EnchantOptionInfo::_infos,
                {"UISlot_EnchantOptionItemInfo", {400.0f, 400.0f}, LoopScrollRectDirection::Vertical});
}

void UIEntry_EnchantOptionInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_EnchantOptionInfo> self(this);
  for (auto* b : {_btnBG.Get(), _btnClose.Get()})
    if (b)
      Arvelin::Extensions::SetEvent(b, std::function<void()>([self] {
                                      if (self) self->Hide();
                                    }));
}

// Expects the equipment's table index and the stone's VARIABLE_VALUE, not the items themselves. An
// unknown equipment or a value outside the two groups leaves the list as it was.
void UIEntry_EnchantOptionInfo::Setup(const engine::AnyArgs& args_) {
  const auto equip = EnchantEquipRecord(ArgOr(args_, 0, int64_t{0}));
  const int32_t group = enchant::StoneGroup(ArgOr(args_, 1, int64_t{0}));
  if (!equip || group == 0) return;
  std::vector<UILoopScrollRect::Row> rows;
  for (const auto& r :
       enchant::AbilityRecords(group == 1 ? equip->ENCHANT_ABILITY_INDEX_01 : equip->ENCHANT_ABILITY_INDEX_02))
    rows.push_back({engine::Any(r)});
  if (_infos) _infos->InitItemSetupArguments(rows, 0);
}

// ---- Window.

void UIPanel_EnchantMain_New::DeclareFields(engine::WidgetFields<UIPanel_EnchantMain_New>& f) {
  f.Field("_btnBack", &UIPanel_EnchantMain_New::_btnBack);
  f.Field("_btnHome", &UIPanel_EnchantMain_New::_btnHome);
  f.Field("_btnNotice", &UIPanel_EnchantMain_New::_btnNotice);
  f.Field("_btnPercentInfo", &UIPanel_EnchantMain_New::_btnPercentInfo);
  f.Field("_btnAbilityInfo", &UIPanel_EnchantMain_New::_btnAbilityInfo);
  f.Field("_btnEnchant", &UIPanel_EnchantMain_New::_btnEnchant);
}

void UIPanel_EnchantMain_New::DeclareParts(engine::TemplateParts<UIPanel_EnchantMain_New>& p) {
  p.Part("_slotEquipItem", &UIPanel_EnchantMain_New::_slotEquipItem);
  p.Part("_slotMaterialItem", &UIPanel_EnchantMain_New::_slotMaterialItem);
  p.Part("_enchantInfo", &UIPanel_EnchantMain_New::_enchantInfo);
  p.Part("_inventory", &UIPanel_EnchantMain_New::_inventory);
  p.Part("_enchantInfoPopup", &UIPanel_EnchantMain_New::_enchantInfoPopup);
}

// The slots are the only record of the current choice. Both accessors return a reference into the
// slot and dereference it unchecked, so the slot parts must be bound, and the reference changes
// with the next SetupItem.
const std::shared_ptr<cItemData>& UIPanel_EnchantMain_New::EquipSlotItem() const { return _slotEquipItem->ItemData(); }
const std::shared_ptr<cItemData>& UIPanel_EnchantMain_New::MaterialSlotItem() const {
  return _slotMaterialItem->ItemData();
}

void UIPanel_EnchantMain_New::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_EnchantMain_New> self(this);
  const auto on = [](eEventType type) { return EventManager::OnEventAsObservable(type); };
  // An inventory change refreshes both lists in place with the slots' items still marked. While
  // the window isn't shown the event is skipped; Open builds the lists anyway.
  _subscriptions.push_back(on(eEventType::INVENTORY_UPDATE).Subscribe([self](const auto&) {
    if (self && self->IsShow()) self->_inventory->RefreshList(self->EquipSlotItem(), self->MaterialSlotItem(), true);
  }));
  _subscriptions.push_back(on(eEventType::INVENTORY_CLEAR_SELECTED_ITEMS).Subscribe([self](const auto&) {
    if (self && self->IsShow()) self->ClearSelectedItems();
  }));
  const auto bind = [](const engine::Ref<Arvelin::UIButton>& b, std::function<void()> f) {
    if (b) Arvelin::Extensions::SetEvent(b.Get(), f);
  };
  bind(_btnBack, [self] {
    if (!self) return;
    SetActive(self->_backGroundEfc, false);
    Arvelin::BaseUIManager::CloseWindow(false, &UIPanel_EnchantMain_New::StaticType(), std::nullopt);
  });
  bind(_btnHome, [self] {
    UIManager::CloseWindowToHome(false);
    // Tested only after the windows are closed, since closing them may have ended this panel as
    // well.
    if (!self) return;
    SetActive(self->_backGroundEfc, false);
    SetShown(self->_btnAbilityInfo, false);
  });
  bind(_btnNotice, [] {});
  bind(_btnPercentInfo, [] {});
  bind(_btnAbilityInfo, [self] {
    // The option list depends on both choices: the equipment names the ability indexes and the
    // stone decides between them.
    if (!self || !self->EquipSlotItem() || !self->MaterialSlotItem() || !self->_enchantInfoPopup) return;
    self->_enchantInfoPopup->Show();
    self->_enchantInfoPopup->Setup(
        engine::AnyList{engine::Any(self->EquipSlotItem()->Index()), engine::Any(StoneValue(self->MaterialSlotItem()))});
  });
  bind(_btnEnchant, [self] {
    // OnClickBtn_Enchant dereferences both slot items, so a click counts only when both are
    // present.
    if (self && self->EquipSlotItem() && self->MaterialSlotItem()) self->OnClickBtn_Enchant();
  });
  SetShown(_btnAbilityInfo, false);
}

void UIPanel_EnchantMain_New::UpdateAbilityButton() {
  SetShown(_btnAbilityInfo, EquipSlotItem() && MaterialSlotItem());
}

// Called by the slot once it is empty. The marks in the list go first, then price and notice are
// redrawn from the slots, and the enchant button disappears because it follows the equipment.
void UIPanel_EnchantMain_New::OnSelectUnEquipItem() {
  _inventory->ClearSelectEquipItem(nullptr);
  _enchantInfo->Setup(EquipSlotItem(), MaterialSlotItem());
  SetShown(_btnEnchant, false);
  UpdateAbilityButton();
}

// Taking the stone out leaves the enchant button as it is; its click handler ignores clicks while
// either slot is empty.
void UIPanel_EnchantMain_New::OnSelectUnMaterialItem() {
  _inventory->ClearSelectMaterialItem(nullptr);
  _enchantInfo->Setup(EquipSlotItem(), MaterialSlotItem());
  UpdateAbilityButton();
}

// Accepts one optional item and sorts it by type: equipment goes to the left slot and opens its
// tab, anything else is taken as the stone. Lists, slots, price and buttons are then set in that
// order.
VORN_OPEN_SHAPE(UIPanel_EnchantMain_New, Opt<std::shared_ptr<cItemData>>)
void UIPanel_EnchantMain_New::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  // Inventory Setup reports a preselected item through the same callback as a tap. While this is
  // false, OnSelectEquipItem fills the slot but opens no tooltip, so entering the screen doesn't
  // put one on top.
  _isCompleteSet = false;
  engine::Ref<UIPanel_EnchantMain_New> self(this);
  // The release callbacks are handed over before any item, so a slot that is filled below can
  // already report its release.
  _slotEquipItem->Init([self] {
    if (self) self->OnSelectUnEquipItem();
  });
  _slotMaterialItem->Init([self] {
    if (self) self->OnSelectUnMaterialItem();
  });
  const UIEntry_EnchantInventory_New::SelectFn onEquip = [self](bool s, std::shared_ptr<cItemData> i) {
    if (self) self->OnSelectEquipItem(s, std::move(i));
  };
  const UIEntry_EnchantInventory_New::SelectFn onStone = [self](bool s, std::shared_ptr<cItemData> i) {
    if (self) self->OnSelectMaterialItem(s, std::move(i));
  };
  auto item = ArgOr(args_, 0, std::shared_ptr<cItemData>());
  if (item && item->ItemType() == eItemType::EQUIP) {
    const auto sub = item->ItemSubType();
    // BACK is mapped here by hand; the other sub types go through FilterTabFor, with ALL passed as
    // the default tab.
    const auto tab = sub == eNetItemSubType::BACK ? eInventoryFilterType::BACK
                                                  : refine::FilterTabFor(sub, eInventoryFilterType::ALL);
    _inventory->Setup(tab, item, nullptr, onEquip, onStone);
    _slotEquipItem->SetupItem(item);
    _slotMaterialItem->SetupItem(nullptr);
  } else if (item) {
    _inventory->Setup(eInventoryFilterType::ALL, nullptr, item, onEquip, onStone);
    _slotEquipItem->SetupItem(nullptr);
    _slotMaterialItem->SetupItem(item);
  } else {
    _inventory->Setup(eInventoryFilterType::ALL, nullptr, nullptr, onEquip, onStone);
    _slotEquipItem->SetupItem(nullptr);
    _slotMaterialItem->SetupItem(nullptr);
  }
  // The selection callbacks may have drawn the price while one slot still held its item from an
  // earlier opening, so it is drawn once more from the final pair.
  _enchantInfo->Setup(EquipSlotItem(), MaterialSlotItem());
  SetActive(_backGroundEfc, true);
  _isCompleteSet = true;
  tutorial::OpenAtOnce(kEnchantTutorial, Types::eTutorialSaveType::Enchant);
  UpdateAbilityButton();
}

// The tooltip and the tutorial are windows of their own and would stay on screen, so they are
// closed before the panel.
void UIPanel_EnchantMain_New::Close(engine::AnyArgs args_) {
  if (UIManager::HasOpenWindow(EnchantTooltipType()))
    Arvelin::BaseUIManager::CloseWindow(false, EnchantTooltipType(), std::nullopt);
  if (UIManager::IsOpenedTutorialUI())
    Arvelin::BaseUIManager::CloseWindow(true, tutorial::WindowType(kEnchantTutorial), std::nullopt);
  Arvelin::UIPanel::Close(std::move(args_));
}

// The slot is written first and everything else follows from it. The list is marked with the
// slot's item rather than the argument, so slot and mark can't disagree; a deselection empties the
// slot and with it the marks.
void UIPanel_EnchantMain_New::OnSelectEquipItem(bool select, std::shared_ptr<cItemData> item) {
  if (select && item) {
    _slotEquipItem->SetupItem(item);
    // Only a choice made by the player after Open has finished brings up the tooltip.
    if (_isCompleteSet) OpenEnchantTooltip(item);
  } else {
    _slotEquipItem->SetupItem(nullptr);
  }
  SetShown(_btnEnchant, select);
  _inventory->ClearSelectEquipItem(EquipSlotItem());
  _enchantInfo->Setup(EquipSlotItem(), MaterialSlotItem());
  UpdateAbilityButton();
}

// Same order as for equipment, but without a tooltip, and the enchant button is left alone.
void UIPanel_EnchantMain_New::OnSelectMaterialItem(bool select, std::shared_ptr<cItemData> item) {
  _slotMaterialItem->SetupItem(select ? item : nullptr);
  _inventory->ClearSelectMaterialItem(MaterialSlotItem());
  _enchantInfo->Setup(EquipSlotItem(), MaterialSlotItem());
  UpdateAbilityButton();
}

// Keeps the slots' items: the marks are written again from the slots, so only items that sit in
// neither slot lose theirs.
void UIPanel_EnchantMain_New::ClearSelectedItems() {
  _inventory->ClearSelectEquipItem(EquipSlotItem());
  _inventory->ClearSelectMaterialItem(MaterialSlotItem());
  UpdateAbilityButton();
}

// Checks what can be known before sending: no effect running, enough VIS, and whether a stat is
// already at its top. Expects both slots to be filled, which the button's handler makes sure of.
void UIPanel_EnchantMain_New::OnClickBtn_Enchant() {
  // While the result effect is on screen further clicks are dropped, so quick tapping doesn't
  // spend another stone.
  if (_enchantEfc && _enchantEfc->activeSelf()) return;
  auto* dm = DataManager::inst();
  if (!dm) return;
  // Only a price above the amount held is refused: 500 against 500 goes on, 501 against 500 opens
  // the shortage popup.
  if (_enchantInfo->Cost() > dm->GetCurrencyCount(eNetCurrencyType::VIS)) {
    return refine::OpenVisShortage("UI_POPUP_ENCHANT_VIS_LACK");
  }
  const auto& abilities = EquipSlotItem()->EnchantDatas();
  // Equipment without rolled abilities has nothing to lose, so it goes straight to the request.
  if (abilities && !abilities->empty()) {
    const int32_t group = enchant::StoneGroup(StoneValue(MaterialSlotItem()));
    const auto equip = EnchantEquipRecord(EquipSlotItem()->Index());
    if (group == 0 || !equip) return;
    const auto records =
        enchant::AbilityRecords(group == 1 ? equip->ENCHANT_ABILITY_INDEX_01 : equip->ENCHANT_ABILITY_INDEX_02);
    bool atMax = false;
    for (const auto& a : *abilities) {
      // Filled entries are expected to come first, so the first empty one ends the check.
      if (!a) break;
      const auto it = std::find_if(records.begin(), records.end(),
                                   [&a](const auto& r) { return r->ABILITY_TYPE == a->abilityType; });
      if (it == records.end()) return;
      // Compares with the top value for this stone's group, so the same stat may count as full for
      // one group but not for the other.
      if (a->value >= enchant::TopValue(**it)) atMax = true;
    }
    if (atMax) {
      engine::Ref<UIPanel_EnchantMain_New> self(this);
      // The request is sent only from the question's callback; this call returns at once without
      // sending anything.
      return refine::OpenQuestion(Loc("UI_POPUP_ENCHANT_MAX_VALUE"), "UI_OK_BUTTON", [self] {
        if (self) self->SendPkt_ItemEnchant();
      });
    }
  }
  SendPkt_ItemEnchant();
}

void UIPanel_EnchantMain_New::SendPkt_ItemEnchant() {
  auto* dm = DataManager::inst();
  // Both items are read again, and held by copy, because a question may have been open since the
  // click and the slots may have changed. An empty slot ends the call quietly.
  const auto equip = EquipSlotItem();
  const auto stone = MaterialSlotItem();
  if (!dm || !equip || !stone) return;
  const auto type = ::VORN::Extensions::ToEquipType(equip->ItemSubType());
  // Stays 0 when no hero wears the equipment. Otherwise it becomes the Uid of the hero whose
  // matching equip slot holds this very item, compared by Uid.
  uint64_t charUid = 0;
  for (const auto& [uid, hero] : dm->HaveCharacterDatas()) {
    const auto worn = hero ? hero->GetEquippedItem(type) : nullptr;
    if (worn && worn->Uid() == equip->Uid()) {
      charUid = uid;
      break;
    }
  }
  engine::Log::Info("SendPkt_ItemEnchant");
  engine::Ref<UIPanel_EnchantMain_New> self(this);
  NetworkManager::inst().SendItemEnchant(
      charUid, type, equip->Uid(), stone->Uid(),
      [self, equip](const std::shared_ptr<NetPacket::C2S::sNetRecv_ItemEnchantT>& reply) {
        if (!reply) return;
        if (reply->Result != eNetResultType::SUCCESS) {
          engine::Log::Error(runtime::Format("RecvPkt_ItemEnchant ({0})", {EnumText(reply->Result)}));
          Utils::OpenErrorMsg(reply->Result);
          return;
        }
        engine::Log::Info(runtime::Format("RecvPkt_ItemEnchant ({0})", {EnumText(reply->Result)}));
        // The captured item is updated even if the panel has gone in the meantime, as it is shared
        // data. The refresh event must come after Apply, because the listeners, the slots among
        // them, draw from the item.
        if (reply->Info) equip->Apply(*reply->Info);
        if (EventManager* bus = EventManager::inst()) bus->OnItemRefresh(equip, cItemRefresh::eType::Modify);
        // An open tooltip was drawn before the enchantment, so it is closed rather than left
        // showing the old values.
        if (UIManager::HasOpenWindow(EnchantTooltipType()))
          Arvelin::BaseUIManager::CloseWindow(false, EnchantTooltipType(), std::nullopt);
        if (!self) return;
        SetActive(self->_enchantEfc, true);
        // Setup brings in the new values before the result effect starts, so the effect runs on
        // gauges that are already up to date.
        self->_enchantInfo->Setup(self->EquipSlotItem(), self->MaterialSlotItem());
        self->_enchantInfo->PlayResultEF();
        self->_inventory->RefreshList(self->EquipSlotItem(), self->MaterialSlotItem(), false);
        self->UpdateAbilityButton();
      });
}

namespace {

// A phone's screen: the way back and home along the top, the two slots, the
// enchantment's detail and its button at the left, the bag with its filters
// and the stones under it at the right.
void LayOutEnchantScreen(UIPanel_EnchantMain_New& w) {
  // Leaves out parts that are not bound, so a template lacking some of them can still be laid out.
  const auto place = [](engine::Component* part, engine::Vector2 at, engine::Vector2 size) {
    if (part) PlaceInParent(part->transform(), at, size);
  };
  place(w._btnBack.Get(), {-580.0f, 320.0f}, {100.0f, 60.0f});
  place(w._btnNotice.Get(), {-460.0f, 320.0f}, {100.0f, 60.0f});
  place(w._btnHome.Get(), {580.0f, 320.0f}, {100.0f, 60.0f});
  for (auto [slot, x] : {std::pair{w._slotEquipItem.Get(), -460.0f}, std::pair{w._slotMaterialItem.Get(), -240.0f}}) {
    if (!slot) continue;
    place(slot, {x, 160.0f}, {160.0f, 190.0f});
    place(slot->_itemIcon.Get(), {0.0f, 10.0f}, {120.0f, 120.0f});
    place(slot->_txtItemName.Get(), {0.0f, -80.0f}, {160.0f, 30.0f});
    place(slot->_btnDetail.Get(), {65.0f, 80.0f}, {40.0f, 40.0f});
  }
  place(w._enchantInfo.Get(), {-350.0f, -90.0f}, {440.0f, 260.0f});
  place(w._btnPercentInfo.Get(), {-590.0f, -90.0f}, {50.0f, 50.0f});
  place(w._btnAbilityInfo.Get(), {-110.0f, -90.0f}, {50.0f, 50.0f});
  place(w._btnEnchant.Get(), {-350.0f, -290.0f}, {260.0f, 80.0f});
  if (UIEntry_EnchantInventory_New* bag = w._inventory.Get()) {
    place(bag, {300.0f, -40.0f}, {620.0f, 600.0f});
    // Under the filters the bag's list, then the stones and the switch to
    // the equipped items along the bottom.
    if (bag->_rtInven) {
      bag->_rtInven->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
      // Raises the bottom edge only, to leave room for the stones; the top offset set in
      // BuildTemplate stays as it is.
      bag->_rtInven->SetOffsetMin({0.0f, 140.0f});
    }
    place(bag->_materialInvenScrollRect.Get(), {40.0f, -235.0f}, {500.0f, 110.0f});
    place(bag->_tglShowEquipItems.Get(), {-270.0f, -235.0f}, {70.0f, 70.0f});
    if (bag->_arcaneSlot) PlaceInParent(bag->_arcaneSlot->transform(), {-270.0f, -235.0f}, {70.0f, 70.0f});
    LetTapsThroughMarks(bag->transform());
  }
  if (w._enchantEfc) LetTapsThroughMarks(w._enchantEfc->transform());
  if (w._backGroundEfc) LetTapsThroughMarks(w._backGroundEfc->transform());
}

}  // namespace

void RegisterEnchantTemplates() {
  engine::TypeRegistry::Register<UIPanel_EnchantMain_New>();
  engine::Templates::RegisterDefault<UISlot_EnchantOptionItemInfo>(
      [](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root()); },
      [](engine::TemplateContext& t, UISlot_EnchantOptionItemInfo& s) {
        s._optionTitle = t.Widget<Arvelin::UITextTMP>("_titleGroup/_optionTitle");
        s._optionName = t.Widget<Arvelin::UITextTMP>("_optionName");
        s._optionValue = t.Widget<Arvelin::UITextTMP>("_optionValue");
        s._txtProbability = t.Widget<Arvelin::UITextTMP>("_txtProbability");
      });
  RegisterWindowTemplate<UIPanel_EnchantMain_New>([](engine::TemplateContext& t, UIPanel_EnchantMain_New& w) {
    engine::GameObject* efc = t.Child("_enchantEfc");
    auto* timed = efc->AddComponent<UITimedEffect>();
    timed->_duration = t.Value("enchantEfcDuration", 1.5f);
    // Has to start inactive, since OnClickBtn_Enchant ignores clicks for as long as this object is
    // active.
    efc->SetActive(false);
    w._enchantEfc = efc;
    w._backGroundEfc = t.Child("_backGroundEfc");
    w._slotEquipItem = t.Widget<UIEntry_EnchantItemSlot_New>("_slotEquipItem");
    w._slotMaterialItem = t.Widget<UIEntry_EnchantItemSlot_New>("_slotMaterialItem");
    auto* info = t.Widget<UIEntry_EnchantInfo>("_enchantInfo");
    info->_objAbilityGroup = t.Child("_enchantInfo/_objAbilityGroup");
    info->_enchantNotice = t.Child("_enchantInfo/_enchantNotice");
    for (size_t i = 0; i < UIEntry_EnchantInfo::kGauges; ++i) {
      // A gauge missing from the template gets no animation and its entry in _gaugeAnims stays
      // unset, which Redraw checks before playing.
      if (!info->_abilityGauges[i]) continue;
      auto* anim = info->_abilityGauges[i]->gameObject()->AddComponent<engine::Animation>();
      anim->AddClip(engine::AnimationClip{"Ani_EnchantGauge", t.Value("gaugeClipLength", 0.5f), {}});
      info->_gaugeAnims[i] = anim;
    }
    w._enchantInfo = info;
    w._inventory = t.Widget<UIEntry_EnchantInventory_New>("_inventory");
    // The inventory gets a context of its own, rooted at its object, so the child names in
    // BuildTemplate are looked up below it and not below the window.
    engine::TemplateContext list(std::string(UIEntry_EnchantInventory_New::StaticType().name), *t.Child("_inventory"));
    UIEntry_EnchantInventory_New::BuildTemplate(list, *w._inventory);
    w._enchantInfoPopup = t.Widget<UIEntry_EnchantOptionInfo>("_enchantInfoPopup");
    w._enchantInfoPopup->gameObject()->SetActive(false);
    // Comes last because it moves the parts through the members assigned above.
    LayOutEnchantScreen(w);
  });
}

}  // namespace VORN
