/*
 * Shows one chosen recipe in the crafting screen and supplies the table, bag and count lookups
 * that the recipe list also uses. UIEntry_CraftInfo::Setup updates the trail of visited items,
 * clears the picked equipment and calls UpdateInfo, which fills the result boxes, limit line and
 * material rows and ends with the texts for one craft. After that the gauge's listener redraws
 * only what depends on the count. The material rows write their picked equipment uids into one
 * shared map, which the window reads for the craft request. Clicks on a material or trail item go
 * to UIPanel_CraftMain, which leads back to Setup.
 */
#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/math/Color.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/Extensions.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cCraftResultTable.h"
#include "tables/gen/cCraftTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/craft/CraftRules.h"
#include "ui/screens/craft/CraftScreenParts.h"
#include "ui/screens/craft/CraftWindows.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace VORN {

namespace craftparts {

// Null means the table is not loaded or has no such index. The miss is not logged here; callers
// that need the row do that themselves.
std::shared_ptr<tbl::cItemBasicTable_Record> ItemRow(int64_t index) {
  std::shared_ptr<tbl::cItemBasicTable_Record> row;
  if (const auto* t = TableManager::itemBasicTable(); t && t->Records()) t->TryGetRecord(index, row);
  return row;
}

std::shared_ptr<tbl::cCraftTable_Record> RecipeRow(int64_t craftIdx) {
  std::shared_ptr<tbl::cCraftTable_Record> row;
  if (const auto* t = TableManager::CraftTable(); t && t->Records()) t->TryGetRecord(craftIdx, row);
  return row;
}

// A recipe can have one row per result type, so the key is the pair. Null is a normal answer:
// UpdateInfo asks for GREAT just to learn whether the recipe has such a result.
std::shared_ptr<tbl::cCraftResultTable_Record> ResultRow(int64_t craftIdx, eCraftResultType type) {
  std::shared_ptr<tbl::cCraftResultTable_Record> row;
  if (const auto* t = TableManager::CraftResultTable(); t && t->Records()) t->TryGetRecord(craftIdx, type, row);
  return row;
}

// Walks the result table in its own order and stops at the first row giving the item, so when
// several recipes make it the earliest row wins. With successOnly false, a row that gives the item
// as a FAIL or GREAT result counts too.
std::shared_ptr<tbl::cCraftResultTable_Record> FirstResultOfItem(int64_t itemIdx, bool successOnly) {
  const auto* t = TableManager::CraftResultTable();
  if (!t || !t->Records()) return nullptr;
  for (const auto& e : *t->Records())
    if (e.value && e.value->ITEM_INDEX == itemIdx && (!successOnly || e.value->RESULT_TYPE == eCraftResultType::SUCCESS))
      return e.value;
  return nullptr;
}

std::string GradeName(const tbl::cItemBasicTable_Record& item) {
  std::string colour;
  if (const auto* c = TableManager::gradeColorString().Find(static_cast<eNetGradeType>(item.ITEM_GRADE_TYPE)))
    colour = *c;
  else
    MyDebug::LogErrorFormat("Not Found gradeColorString Key : {0}", {EnumText(item.ITEM_GRADE_TYPE)});
  return Utils::GetItemName(item, colour);
}

// Copies the few fields the count rules need, so the result is a snapshot and has to be taken
// again once the inventory changes. Null entries are skipped, and a missing DataManager gives an
// empty bag.
std::vector<HeldItem> Bag() {
  std::vector<HeldItem> out;
  auto* dm = DataManager::inst();
  if (!dm) return out;
  for (const auto& item : dm->inventoryData().GetAllInvenItems()) {
    if (!item) continue;
    out.push_back({item->Index(), item->Uid(), item->RefineCount(), item->StackCount(), item->IsLocked()});
  }
  return out;
}

std::optional<eItemType> TypeOf(int64_t index) {
  const auto row = ItemRow(index);
  return row ? std::optional<eItemType>(row->ITEM_TYPE_01) : std::nullopt;
}

int64_t SystemLong(std::string_view key, int64_t fallback) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt64(key, fallback) : fallback;
}

// Gathers balance, used limit and count ceiling and lets PossibleCrafts work out how often the
// recipe can be made. The inputs keep only a pointer to the material index, so it has to outlive
// this call; a temporary in the caller's expression does. A recipe with no counter yet leaves
// limitUsed at its default.
int64_t Possible(const tbl::cCraftTable_Record& record, CraftCountUse use, const MaterialIndex& held) {
  auto* dm = DataManager::inst();
  CraftCountInputs in;
  in.held = &held;
  in.typeOf = &TypeOf;
  // The purse the server charges: a recipe priced in another currency is
  // not held back by the VIS the cost line shows.
  in.balance = dm ? dm->GetCurrencyCount(record.CRAFT_PRICE_TYPE) : 0;
  if (dm)
    if (const auto* l = dm->CraftLimitItemDatas().Find(record.CRAFT_INDEX)) in.limitUsed = l->_craftCount;
  in.maxCountCraft = SystemLong("ITEM_MAX_COUNT_CRAFT", 99);
  return PossibleCrafts(CraftRecipeFrom(record), in, use);
}

void SetCraftText(UITextTMPEx* label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace craftparts

using namespace craftparts;

// --- Result item box -------------------------------------------------------------

void UIEntry_CraftInfoItem::DeclareFields(engine::WidgetFields<UIEntry_CraftInfoItem>& f) {
  using E = UIEntry_CraftInfoItem;
  f.Field("_txtItemName", &E::_txtItemName);
  f.Field("_imgItemIcon", &E::_imgItemIcon);
  f.Field("_txtItemCnt", &E::_txtItemCnt);
}

void UIEntry_CraftInfoItem::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_CraftInfoItem> self(this);
  if (_imgItemIcon)
    _imgItemIcon->onClick().AddListener([self] {
      if (self && self->_itemData)
        UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
            engine::AnyList{engine::Any(self->_itemData), engine::Any(eInventoryMode::Tooltip)});
    });
}

int64_t UIEntry_CraftInfoItem::ItemIndex() const { return _itemData ? _itemData->Index() : 0; }

// Takes the item index and, optionally, a ready count text. No arguments means clear the box:
// button off, both labels blank, and the item dropped, so ItemIndex gives 0 and a click opens no
// tooltip.
void UIEntry_CraftInfoItem::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) {
    if (_imgItemIcon) _imgItemIcon->SetInteractable(false);
    SetCraftText(_txtItemName.Get(), {});
    SetCraftText(_txtItemCnt.Get(), {});
    _itemData.reset();
    return;
  }
  int64_t index = 0;
  (*args_)[0].TryGet(index);
  std::string count;
  if (args_->size() > 1 && (*args_)[1].TryGet(count)) SetCraftText(_txtItemCnt.Get(), count);
  const auto item = ItemRow(index);
  if (!item) {
    MyDebug::LogErrorFormat("Not Found itemBasicTable Key : {0}", {index});
    return;
  }
  SetCraftText(_txtItemName.Get(), GradeName(*item));
  if (_imgItemIcon) _imgItemIcon->SetInteractable(true);
  _itemData = std::make_shared<cItemData>(index);
  if (_imgItemIcon) {
    // The picture is the image the button carries on its object.
    auto* image = _imgItemIcon->gameObject()->GetComponent<engine::Image>();
    // The load for the item shown before is stopped first, since its sprite arriving late would
    // replace the new picture. The callback tests its Ref to the image because the load can end
    // later.
    UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
    engine::Ref<engine::Image> target(image);
    _iconLoad = UIManagerSprites::LoadItemIcon(index, [target](engine::Sprite* sprite) {
      if (target) target->SetSprite(sprite);
    });
  }
}

// --- Limit line ------------------------------------------------------------------

void UIEntry_CraftLimitInfo::DeclareFields(engine::WidgetFields<UIEntry_CraftLimitInfo>& f) {
  f.Field("_txtLimitTime", &UIEntry_CraftLimitInfo::_txtLimitTime);
  f.Field("_txtResetInfo", &UIEntry_CraftLimitInfo::_txtResetInfo);
}

void UIEntry_CraftLimitInfo::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<tbl::cCraftTable_Record> record;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(record) || !record) return;
  const auto recipe = CraftRecipeFrom(*record);
  if (record->DATE_CLOSE.view().empty() || !recipe.close) {
    ui::Show(_txtLimitTime.Get(), false);
  } else {
    ui::Show(_txtLimitTime.Get(), true);
    SetCraftText(_txtLimitTime.Get(), TableManager::GetLocalizeString(
                                      "UI_CRAFT_CLOSE_DATE", {recipe.close->ToLocalTime().ToString("yyyy-MM-dd HH:mm")}));
  }
  // For TIME and DAY a value of 1 picks a separate key without a number, while 3 picks the _02 key
  // and is inserted into it. An unlisted type leaves the text empty, which also wipes the text of
  // the recipe shown before.
  const int32_t v = record->CRAFT_LIMIT_RESET_VALUE;
  std::string text;
  switch (record->CRAFT_LIMIT_RESET_TYPE) {
    case eCraftLimitResetType::TIME:
      text = v == 1 ? TableManager::GetLocalizeString("UI_CRAFT_LIMIT_RESET_TIME_01")
                    : TableManager::GetLocalizeString("UI_CRAFT_LIMIT_RESET_TIME_02", {v});
      break;
    case eCraftLimitResetType::DAY:
      text = v == 1 ? TableManager::GetLocalizeString("UI_CRAFT_LIMIT_RESET_DAY_01")
                    : TableManager::GetLocalizeString("UI_CRAFT_LIMIT_RESET_DAY_02", {v});
      break;
    // Two lookups, one inside the other: for a value of 2 the key UI_CRAFT_LIMIT_RESET_WEEK_2 is
    // localized first and the result is inserted into the weekly sentence.
    case eCraftLimitResetType::WEEK:
      text = TableManager::GetLocalizeString(
          "UI_CRAFT_LIMIT_RESET_WEEK",
          {TableManager::GetLocalizeString(runtime::Format("UI_CRAFT_LIMIT_RESET_WEEK_{0}", {v}))});
      break;
    case eCraftLimitResetType::MONTH: text = TableManager::GetLocalizeString("UI_CRAFT_LIMIT_RESET_MONTH", {v}); break;
    case eCraftLimitResetType::ACCOUNT: text = TableManager::GetLocalizeString("UI_CRAFT_LIMIT_RESET_ACCOUNT"); break;
    case eCraftLimitResetType::ACCOUNT_SERVER:
      text = TableManager::GetLocalizeString("UI_CRAFT_LIMIT_RESET_SERVER");
      break;
    default: break;
  }
  SetCraftText(_txtResetInfo.Get(), text);
}

// --- Material row ----------------------------------------------------------------

void UISlot_CraftMaterialItem::DeclareFields(engine::WidgetFields<UISlot_CraftMaterialItem>& f) {
  using S = UISlot_CraftMaterialItem;
  f.Field("_slotItem", &S::_slotItem);
  f.Field("_txtSlotItemRefine", &S::_txtSlotItemRefine);
  f.Field("_btnItemCraft", &S::_btnItemCraft);
  f.Field("_txtCount", &S::_txtCount);
}

void UISlot_CraftMaterialItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_CraftMaterialItem> self(this);
  if (_btnItemCraft)
    _btnItemCraft->onClick().AddListener([self] {
      if (!self) return;
      if (auto* main = UIManager::GetWindow<UIPanel_CraftMain>()) main->SelectCraftMaterialItem(self->_itemIdx);
    });
}

// Needs the row number, the MaterialData and the shared map of picked uids; with one missing the
// row stays untouched. The item shown is index_1, or index_2 when the first is unset or unknown,
// but both indices go to the counting, since either can cover the need.
void UISlot_CraftMaterialItem::Setup(const engine::AnyArgs& args_) {
  int32_t row = 0;
  MaterialData data(0, 0, 0);
  std::shared_ptr<Selected> selected;
  if (!args_ || args_->size() < 3 || !(*args_)[0].TryGet(row) || !(*args_)[1].TryGet(data) ||
      !(*args_)[2].TryGet(selected) || !selected)
    return;
  std::shared_ptr<tbl::cItemBasicTable_Record> item;
  if (data.index_1 > 0) item = ItemRow(data.index_1);
  if (!item && data.index_2 > 0) item = ItemRow(data.index_2);
  _itemIdx = item ? item->ITEM_INDEX : 0;
  // The jump button appears only if some recipe gives this item as its SUCCESS result, as the jump
  // needs a recipe to go to.
  ui::Show(_btnItemCraft.Get(), _itemIdx > 0 && FirstResultOfItem(_itemIdx, true) != nullptr);
  if (!item) return;
  if (item->ITEM_TYPE_01 != eItemType::EQUIP) {
    SetCraftText(_txtSlotItemRefine.Get(), {});
    if (_slotItem) _slotItem->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(_itemIdx))});
    UpdateMaterialCnt(data.index_1, data.index_2, data.count);
    return;
  }
  if (_slotItem)
    _slotItem->Setup(engine::AnyList{engine::Any(cItemData::WithRefine(_itemIdx, data.count, data.refineVal))});
  UpdateMaterialCnt(row, data.index_1, data.index_2, data.refineVal, data.count, *selected);
  const std::string colour = engine::ColorUtility::ToHtmlStringRGBA(UISettings::COLOR_UPGRADE_GAUGEGRADE());
  std::string refine;
  // With ITEM_REIN_MAX at 10, a step of 10 reads MAX, a step of 3 reads +3 and a step of 0 leaves
  // the label blank. A missing system value falls back to 0, and the second test then keeps MAX
  // from showing.
  if (data.refineVal >= 1) {
    refine = data.refineVal >= SystemLong("ITEM_REIN_MAX", 0) && SystemLong("ITEM_REIN_MAX", 0) > 0
                 ? "<color=#" + colour + ">MAX</color>"
                 : runtime::Format("<color=#{0}>+{1}</color>", {colour, data.refineVal});
  }
  SetCraftText(_txtSlotItemRefine.Get(), refine);
}

namespace {
// Only the held amount turns red when it falls short: 3 of 5 gives a red 3 beside a white 5, and 7
// of 5 is white throughout. The caller passes the flag, because equipment is judged by picked
// pieces and not by the held number.
std::string CountText(int64_t held, int64_t needed, bool enough) {
  const std::string h = Arvelin::Extensions::ToStringItemCount(held, int64_t{99999999});
  const std::string n = Arvelin::Extensions::ToStringItemCount(needed, int64_t{99999999});
  return enough ? "<color=white>" + h + " / " + n + "</color>"
                : "<color=red>" + h + "</color> / <color=white>" + n + "</color>";
}
}  // namespace

// Lists the bag's pieces of the first index before those of the second, then lets ChooseEquipment
// work on this row's list in the shared map, which is passed by reference. The text shows the
// returned count, but whether there is enough depends on the number of uids picked: with 2 needed
// and one picked the text stays red.
void UISlot_CraftMaterialItem::UpdateMaterialCnt(int32_t row, int64_t first, int64_t second, int32_t step,
                                                 int64_t needed, Selected& selected) {
  std::vector<HeldItem> candidates;
  for (const auto& h : Bag())
    if (h.index == first) candidates.push_back(h);
  if (second > 0)
    for (const auto& h : Bag())
      if (h.index == second) candidates.push_back(h);
  auto& chosen = selected[row];
  const int64_t count = ChooseEquipment(candidates, step, needed, chosen);
  _isHaveMaterial = static_cast<int64_t>(chosen.size()) >= needed;
  SetCraftText(_txtCount.Get(), CountText(count, needed, _isHaveMaterial));
}

// Adds the stacks of both indices, leaving out locked items and unset indices. With 30 of the
// first and 25 of the second, a need of 50 reads 55 / 50 in white; if the second is locked it
// reads 30 / 50 with the 30 in red.
void UISlot_CraftMaterialItem::UpdateMaterialCnt(int64_t first, int64_t second, int64_t needed) {
  int64_t held = 0;
  if (auto* dm = DataManager::inst()) {
    for (const int64_t index : {first, second}) {
      if (index <= 0) continue;
      const auto item = dm->inventoryData().GetInvenItemByIndex(index);
      if (item && !item->IsLocked()) held = runtime::WrapAdd(held, item->StackCount());
    }
  }
  _isHaveMaterial = held >= needed;
  SetCraftText(_txtCount.Get(), CountText(held, needed, _isHaveMaterial));
}

// --- Detail panel ----------------------------------------------------------------

void UIEntry_CraftInfo::DeclareFields(engine::WidgetFields<UIEntry_CraftInfo>& f) {
  using E = UIEntry_CraftInfo;
  LoopListField(f, "_historySlots", &E::_historySlots, {"UISlot_ItemIcon", {500.0f, 110.0f}});
  f.Field("_singleGoods", &E::_singleGoods);
  f.Field("_doubleGoods/0", &E::_doubleGoods0);
  f.Field("_doubleGoods/1", &E::_doubleGoods1);
  f.Field("_txtDescription", &E::_txtDescription);
  f.Field("_txtCraftCost", &E::_txtCraftCost);
  f.Field("_itemListParent", &E::_itemListParent);
  for (size_t i = 0; i < kMaterialRows; ++i)
    f.Field("_itemListParent/" + std::to_string(i), MaterialMember(i));
  f.Field("_craftGauge", &E::_craftGauge);
  f.Field("_txtCraftCnt", &E::_txtCraftCnt);
  f.Field("_limitInfo", &E::_limitInfo);
  f.Field("_btnCraftAdd", &E::_btnCraftAdd);
  f.Field("_btnCraftMin", &E::_btnCraftMin);
}

// Turns a row number into the matching member so that binding and layout can loop over the rows.
// The index is not range-checked and must stay below kMaterialRows. The order has to equal the one
// Awake copies into _materials.
engine::Ref<UISlot_CraftMaterialItem> UIEntry_CraftInfo::*UIEntry_CraftInfo::MaterialMember(size_t i) {
  static constexpr std::array<engine::Ref<UISlot_CraftMaterialItem> UIEntry_CraftInfo::*, kMaterialRows> kRows{
      &UIEntry_CraftInfo::_material0, &UIEntry_CraftInfo::_material1, &UIEntry_CraftInfo::_material2,
      &UIEntry_CraftInfo::_material3, &UIEntry_CraftInfo::_material4, &UIEntry_CraftInfo::_material5,
      &UIEntry_CraftInfo::_material6};
  return kRows[i];
}

void UIEntry_CraftInfo::Awake() {
  Arvelin::UIEntry::Awake();
  _doubleGoods = {_doubleGoods0, _doubleGoods1};
  _materials = {_material0, _material1, _material2, _material3, _material4, _material5, _material6};
  engine::Ref<UIEntry_CraftInfo> self(this);
  // The buttons use SetValue, which notifies, so the gauge's listener below redraws cost and
  // counts. Plus stops at the maximum and minus at 1, though the gauge's own minimum is 0.
  if (_btnCraftAdd)
    _btnCraftAdd->onClick().AddListener([self] {
      if (self && self->_craftGauge && self->_craftGauge->value() < self->_craftGauge->maxValue())
        self->_craftGauge->SetValue(self->_craftGauge->value() + 1.0f);
    });
  if (_btnCraftMin)
    _btnCraftMin->onClick().AddListener([self] {
      if (self && self->_craftGauge && self->_craftGauge->value() > 1.0f)
        self->_craftGauge->SetValue(self->_craftGauge->value() - 1.0f);
    });
  if (_craftGauge) {
    _craftGauge->SetWholeNumbers(true);
    // Ignored until a recipe is chosen. UpdateCraftMaterialCnt writes the gauge back with
    // SetValueWithoutNotify; a notifying write there could call this listener again from within
    // itself.
    _craftGauge->onValueChanged().AddListener([self](float v) {
      if (self && self->_curSelectCraftIdx > 0) self->UpdateCraftMaterialCnt(static_cast<int64_t>(v));
    });
  }
}

int64_t UIEntry_CraftInfo::GetCraftResultItemIdx(int64_t craftIdx) {
  if (const auto row = ResultRow(craftIdx, eCraftResultType::SUCCESS)) return row->ITEM_INDEX;
  MyDebug::LogErrorFormat("Not Found CraftResultTable Key : {0}", {craftIdx});
  return 0;
}

int64_t UIEntry_CraftInfo::CraftItemTotalCnt(int64_t craftIdx) const {
  const auto record = RecipeRow(craftIdx);
  if (!record) return 0;
  const auto bag = Bag();
  return Possible(*record, CraftCountUse::Detail, MaterialIndex(bag));
}

// Takes the recipe index and, optionally, how the trail of visited items changes. Starting at A
// and stepping into material B and then C gives the trail A, B; going back to A empties it.
// Without the second argument the trail stays as it is.
void UIEntry_CraftInfo::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) return;
  (*args_)[0].TryGet(_curSelectCraftIdx);
  eCraftHistoryType history = eCraftHistoryType::NONE;
  const bool hasHistory = args_->size() > 1 && (*args_)[1].TryGet(history);
  if (hasHistory) {
    switch (history) {
      case eCraftHistoryType::NEWSELECT:
        _prevSelectCraftIdx = _curSelectCraftIdx;
        _historyItemIdxs.clear();
        break;
      // Records the item being left, not the one arrived at, so _prevSelectCraftIdx is read before
      // it is overwritten. An item already in the trail is not added again.
      case eCraftHistoryType::ADD: {
        const int64_t item = GetCraftResultItemIdx(_prevSelectCraftIdx);
        if (std::find(_historyItemIdxs.begin(), _historyItemIdxs.end(), item) == _historyItemIdxs.end())
          _historyItemIdxs.push_back(item);
        _prevSelectCraftIdx = _curSelectCraftIdx;
        break;
      }
      // Cuts the trail from the item gone back to through its end: with A, B, C, a return to B
      // leaves A. _prevSelectCraftIdx becomes the first recipe that gives the item, the starting
      // point for the next ADD.
      case eCraftHistoryType::REMOVE: {
        const int64_t item = GetCraftResultItemIdx(_curSelectCraftIdx);
        // An item not in the trail leaves it as it is.
        if (const auto it = std::find(_historyItemIdxs.begin(), _historyItemIdxs.end(), item);
            it != _historyItemIdxs.end())
          _historyItemIdxs.erase(it, _historyItemIdxs.end());
        if (const auto first = FirstResultOfItem(item, false)) _prevSelectCraftIdx = first->CRAFT_INDEX;
        break;
      }
      case eCraftHistoryType::NONE: break;
    }
  }
  RefillHistory();
  // The picks belong to the recipe shown before, so they go before UpdateInfo, which fills the map
  // again for the new one.
  _selectedEquipItemUids->clear();
  UpdateInfo();
}

// An empty trail hides the list and clears its cells. Each callback keeps its item by value, as
// the loop variable is gone when the click comes.
void UIEntry_CraftInfo::RefillHistory() {
  ui::Show(_historySlots.Get(), !_historyItemIdxs.empty());
  if (!_historySlots) return;
  std::vector<UILoopScrollRect::Row> rows;
  engine::Ref<UIEntry_CraftInfo> self(this);
  for (const int64_t item : _historyItemIdxs) {
    UISlot_ItemIcon::SelectCallback onClick = [self, item](bool, std::shared_ptr<cItemData>) {
      if (self) self->OnClickHistorySlot(item);
    };
    rows.push_back(UILoopScrollRect::Row{engine::Any(std::make_shared<cItemData>(item)), engine::Any(eInventoryMode::Craft),
                                         engine::Any(false), engine::Any(std::shared_ptr<cCharacterData>()),
                                         engine::Any(onClick)});
  }
  _historySlots->ClearCells();
  _historySlots->InitItemSetupArguments(rows);
}

void UIEntry_CraftInfo::OnClickHistorySlot(int64_t itemIdx) {
  if (auto* main = UIManager::GetWindow<UIPanel_CraftMain>()) main->FindHistoryCraftSlot(itemIdx);
}

void UIEntry_CraftInfo::Hide() {
  Arvelin::UIEntry::Hide();
  _historyItemIdxs.clear();
  RefillHistory();
}

// Redraws everything for the current recipe; an index below 1 means none is chosen, and nothing
// changes. The gauge's interactable flag set here is also what the window reads after Setup to
// switch its craft button.
void UIEntry_CraftInfo::UpdateInfo() {
  if (_curSelectCraftIdx < 1) return;
  std::vector<CraftResultRow> results;
  bool great = false;
  for (const auto type : {eCraftResultType::FAIL, eCraftResultType::SUCCESS, eCraftResultType::GREAT}) {
    if (const auto row = ResultRow(_curSelectCraftIdx, type)) {
      results.push_back(CraftResultRowFrom(*row));
      great = great || type == eCraftResultType::GREAT;
    }
  }
  const int64_t possible = CraftItemTotalCnt(_curSelectCraftIdx);
  const bool can = possible >= 1;
  if (_craftGauge) {
    _craftGauge->SetMinValue(0.0f);
    // With 5 crafts possible the gauge runs from 0 to 5. With none it gets a maximum of 1 and is
    // locked, and the panel still shows what a single craft needs.
    _craftGauge->SetMaxValue(can ? static_cast<float>(possible) : 1.0f);
    _craftGauge->SetInteractable(can);
  }
  if (_btnCraftAdd) _btnCraftAdd->SetInteractable(can);
  if (_btnCraftMin) _btnCraftMin->SetInteractable(can);

  SetCraftText(_txtDescription.Get(),
           OddsText(results, {TableManager::GetLocalizeString("UI_CRAFT_RESULT_FAIL"),
                              TableManager::GetLocalizeString("UI_CRAFT_RESULT_SUCCESS"),
                              TableManager::GetLocalizeString("UI_CRAFT_RESULT_GREAT")}));
  const auto box = [](UIEntry_CraftInfoItem* target, const std::shared_ptr<tbl::cCraftResultTable_Record>& row) {
    if (!target || !row) return;
    const auto item = ItemRow(row->ITEM_INDEX);
    if (!item) MyDebug::LogErrorFormat("Not Found itemBasicTable Key : {0}", {row->ITEM_INDEX});
    const std::string count =
        item ? ResultCountText(CraftResultRowFrom(*row), item->ITEM_TYPE_01 == eItemType::EQUIP) : std::string();
    target->Setup(engine::AnyList{engine::Any(row->ITEM_INDEX), engine::Any(count)});
  };
  // A GREAT row switches to two boxes; otherwise the single one shows the SUCCESS item. Box k
  // takes the result type whose enum value is k + 1, so the boxes depend on the enum's numbering.
  if (great) {
    ui::Show(_singleGoods.Get(), false);
    for (size_t k = 0; k < _doubleGoods.size(); ++k) {
      ui::Show(_doubleGoods[k].Get(), true);
      box(_doubleGoods[k].Get(), ResultRow(_curSelectCraftIdx, static_cast<eCraftResultType>(k + 1)));
    }
  } else {
    for (const auto& d : _doubleGoods) ui::Show(d.Get(), false);
    ui::Show(_singleGoods.Get(), true);
    box(_singleGoods.Get(), ResultRow(_curSelectCraftIdx, eCraftResultType::SUCCESS));
  }

  // Hidden before the record is looked up, so neither a missing recipe nor one without a limit
  // keeps the last recipe's line.
  ui::Show(_limitInfo.Get(), false);
  const auto record = RecipeRow(_curSelectCraftIdx);
  if (!record) {
    MyDebug::LogErrorFormat("Not Found CraftTable Key : {0}", {_curSelectCraftIdx});
    return;
  }
  if (record->CRAFT_LIMIT_COUNT > 0 && _limitInfo) {
    ui::Show(_limitInfo.Get(), true);
    _limitInfo->Setup(engine::AnyList{engine::Any(record)});
  }
  ShowMaterialItemList(*record);
  // Set without notifying, because the next line redraws for one craft anyway.
  // ShowMaterialItemList has to come first, since the redraw reads _materialDatas.
  if (_craftGauge) _craftGauge->SetValueWithoutNotify(1.0f);
  UpdateCraftMaterialCnt(*record, 1);
}

// Fills _materialDatas from the recipe's slots and then sets up the rows up to the first empty
// entry: with entries 0 and 1 filled and 2 empty, rows 0 and 1 show and the rest hide. The refine
// step is kept for equipment only and is 0 for other items.
void UIEntry_CraftInfo::ShowMaterialItemList(const tbl::cCraftTable_Record& record) {
  const auto recipe = CraftRecipeFrom(record);
  for (size_t i = 0; i < kMaterialRows; ++i) {
    const auto& slot = recipe.slots[i];
    auto& data = _materialDatas[i];
    if (slot.index1 > 0 || slot.index2 > 0) {
      if (const auto item = ItemRow(slot.index1)) {
        data = MaterialData(slot.index1, slot.index2, item->ITEM_TYPE_01 == eItemType::EQUIP ? slot.reinStep : 0,
                            slot.amount);
      } else {
        MyDebug::LogErrorFormat("Not Found itemBasicTable Key : {0}", {slot.index1});
        // Not the material the previous recipe had in this slot.
        data = EmptyMaterial();
      }
    } else {
      data = EmptyMaterial();
    }
  }
  size_t shown = 0;
  for (; shown < kMaterialRows && !IsEmpty(_materialDatas[shown]); ++shown) {
    auto* row = _materials[shown].Get();
    if (!row) continue;
    ui::Show(row, true);
    row->Setup(engine::AnyList{engine::Any(static_cast<int32_t>(shown)), engine::Any(_materialDatas[shown]),
                               engine::Any(_selectedEquipItemUids)});
  }
  for (size_t i = shown; i < kMaterialRows; ++i) ui::Show(_materials[i].Get(), false);
}

// Called by the gauge's listener. The gauge is set to 1 before the test, so a drag down to 0 ends
// with the handle at 1; a valid count is then written back.
void UIEntry_CraftInfo::UpdateCraftMaterialCnt(int64_t craftCnt) {
  if (_craftGauge) _craftGauge->SetValueWithoutNotify(1.0f);
  if (craftCnt < 1) return;
  if (_craftGauge) _craftGauge->SetValueWithoutNotify(static_cast<float>(craftCnt));
  const auto record = RecipeRow(_curSelectCraftIdx);
  if (!record) {
    MyDebug::LogErrorFormat("Not Found CraftTable Key : {0}", {_curSelectCraftIdx});
    return;
  }
  UpdateCraftMaterialCnt(*record, craftCnt);
}

// Redraws cost, count and material needs for n crafts and leaves the gauge alone. A price of 500
// at n = 3 shows 1500 after the balance, in red when the balance is lower.
void UIEntry_CraftInfo::UpdateCraftMaterialCnt(const tbl::cCraftTable_Record& record, int64_t n) {
  auto* dm = DataManager::inst();
  const int64_t balance = dm ? dm->GetCurrencyCount(eNetCurrencyType::VIS) : 0;
  const int64_t price = runtime::WrapMul(record.CRAFT_PRICE_VALUE, n);
  if (_txtCraftCost) {
    _txtCraftCost->SetText(Arvelin::Extensions::ToStringMoney(balance) + " / " + Arvelin::Extensions::ToStringMoney(price));
    _txtCraftCost->SetColor(balance < price ? engine::Color(1, 0, 0, 1) : engine::Color::white());
  }
  std::string count = TableManager::GetLocalizeString("UI_CRAFT_COUNT") +
                      Arvelin::Extensions::ToStringItemCount(n, int64_t{99999999});
  // Shows what the limit still allows: a limit of 5 with 2 used appends /3. A recipe without a
  // counter has used 0.
  if (record.CRAFT_LIMIT_COUNT > 0) {
    int64_t used = 0;
    if (dm)
      if (const auto* l = dm->CraftLimitItemDatas().Find(record.CRAFT_INDEX)) used = l->_craftCount;
    count += runtime::Format("/{0}", {runtime::WrapSub(record.CRAFT_LIMIT_COUNT, used)});
  }
  SetCraftText(_txtCraftCnt.Get(), count);
  for (size_t i = 0; i < kMaterialRows; ++i) {
    const auto& data = _materialDatas[i];
    auto* row = _materials[i].Get();
    if (IsEmpty(data) || !row) continue;
    const auto item = ItemRow(data.index_1);
    if (!item) {
      MyDebug::LogErrorFormat("Not Found itemBasicTable Key : {0}", {data.index_1});
      continue;
    }
    // A slot asking for 2 needs 6 at n = 3. For equipment, i has to be the row number
    // ShowMaterialItemList passed to Setup, so the picks go to the same list in the shared map
    // instead of starting another.
    const int64_t needed = runtime::WrapMul(data.count, n);
    if (item->ITEM_TYPE_01 == eItemType::EQUIP)
      row->UpdateMaterialCnt(static_cast<int32_t>(i), data.index_1, data.index_2, data.refineVal, needed,
                             *_selectedEquipItemUids);
    else
      row->UpdateMaterialCnt(data.index_1, data.index_2, needed);
  }
}

}  // namespace VORN
