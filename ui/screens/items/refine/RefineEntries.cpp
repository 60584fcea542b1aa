/*
 * Provides the parts of the item refine screens: slots that hold an equipment or a material item,
 * a view that previews step, cost and odds, and the two lists to pick from. These parts do not
 * call each other here; they are tied together by callbacks stored beforehand and by shared
 * cItemData objects, whose IsSelected flag the lists draw. The view remembers the last equipment
 * and the last material, and it computes a preview once it has both. In the lists FilteringBy
 * rebuilds the equipment rows and UpdateMaterialInvenList the material rows, with the tab in the
 * shared filter object deciding what belongs in each.
 */
#include "ui/screens/items/refine/RefineEntries.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/math/Color.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/common/Records_records.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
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
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cItemFilterTable.h"
#include "tables/gen/cReinAbilityTable.h"
#include "tables/gen/cReinProTable.h"
#include "tables/gen/cReinTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/screens/items/refine/RefineRules.h"
#include "ui/screens/items/refine/RefineUi.h"
#include "shell/Extensions.h"

namespace VORN {

namespace {

using items::ArgOr;
using items::ShowIf;

using namespace refine;

// Returns null when the table is absent, has no records or lacks this item, so callers must test
// the result.
std::shared_ptr<tbl::cItemEquipTable_Record> EquipRecord(const cItemData& item) {
  const auto* table = TableManager::itemEquipTable();
  std::shared_ptr<tbl::cItemEquipTable_Record> r;
  if (!table || !table->Records() || !table->TryGetRecord(item.Index(), r)) return nullptr;
  return r;
}

int64_t VariableValue(const cItemData& item) {
  const auto& basic = item.ItemBasicTableRecord();
  return basic ? basic->VARIABLE_VALUE : 0;
}

constexpr engine::Color kSafeDot{25.0f / 255.0f, 200.0f / 255.0f, 25.0f / 255.0f, 1.0f};
constexpr engine::Color kRiskDot{1.0f, 25.0f / 255.0f, 25.0f / 255.0f, 1.0f};
// BuildRows registers the clips under these names and PlayDot plays them by the same names, so
// both must use these constants.
constexpr const char* kDotNormal = "Ani_RefineManage_AniDot_Normal";
constexpr const char* kDotSelect = "Ani_RefineManage_AniDot_Select";

}  // namespace

// Needs the UISlot_ItemIcon asset and a child called path + "Parent" to exist already. The copy
// goes under that parent and is renamed to path: for "a/_itemIcon" the parent is
// "a/_itemIconParent".
UISlot_ItemIcon* refine::SlotIconAt(engine::TemplateContext& t, const std::string& path) {
  auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
  engine::GameObject* parent = t.Child(path + "Parent");
  engine::GameObject* icon = engine::GameObject::Instantiate(original, parent->transform());
  icon->SetName(path);
  return icon->GetComponent<UISlot_ItemIcon>();
}

// ---- Timed effect.

UITimedEffect* UITimedEffect::At(engine::TemplateContext& t, const std::string& path, const std::string& durationKey) {
  auto* efc = t.Child(path)->AddComponent<UITimedEffect>();
  efc->_duration = t.Value(durationKey, 1.0f);
  // Left inactive, so that a later SetActive(true) is what starts the effect and its timer.
  efc->gameObject()->SetActive(false);
  return efc;
}

void UITimedEffect::OnEnable() {
  engine::Ref<UITimedEffect> self(this);
  // The Ref and the duration are passed as parameters, not captured. A coroutine copies its
  // parameters into its own frame, whereas captures would live in this temporary lambda, which is
  // gone by the time the wait ends.
  StartRoutine([](engine::Ref<UITimedEffect> me, float seconds) -> engine::Routine {
    co_await engine::WaitForSeconds{seconds};
    if (me) me->gameObject()->SetActive(false);
  }(self, _duration));
}

// ---- Item slot.

void UIEntry_RefineItemSlot::DeclareFields(engine::WidgetFields<UIEntry_RefineItemSlot>& f) {
  f.Field("_txtItemName", &UIEntry_RefineItemSlot::_txtItemName);
  f.Field("_btnDetail", &UIEntry_RefineItemSlot::_btnDetail);
  f.Field("_resultEfc", &UIEntry_RefineItemSlot::_resultEfc);
  f.Field("_itemIcon", &UIEntry_RefineItemSlot::_itemIcon);
}

void UIEntry_RefineItemSlot::Awake() {
  Arvelin::UIEntry::Awake();
  for (auto& efc : _resultEfc)
    if (efc) efc->gameObject()->SetActive(false);
  engine::Ref<UIEntry_RefineItemSlot> self(this);
  if (_btnDetail) {
    Arvelin::Extensions::SetEvent(_btnDetail.Get(), std::function<void()>([self] {
                                    // The item is read at the moment of the click, so the tooltip
                                    // shows what the slot holds then; an empty slot opens nothing.
                                    if (!self || !self->_itemData) return;
                                    UIManager::OpenWindow(
                                        UIManager::ResolveWindowType("UIPopup_ItemTooltip_New",
                                                                     Arvelin::UIPopup::StaticType()),
                                        engine::AnyList{engine::Any(self->_itemData),
                                                        engine::Any(eInventoryMode::Refine)});
                                  }));
    _btnDetail->gameObject()->SetActive(false);
  }
}

// The subscription lasts from enable to disable, so a hidden slot does not react to item
// refreshes.
void UIEntry_RefineItemSlot::OnEnable() {
  Arvelin::UIEntry::OnEnable();
  engine::Ref<UIEntry_RefineItemSlot> self(this);
  _refresh = EventManager::OnEventAsObservable<cItemRefresh>(eEventType::ITEM_REFRESH)
                 .Subscribe([self](const std::shared_ptr<cItemRefresh>& e) {
                   if (!self || !e || !e->_itemData) return;
                   const auto kind = e->_type;
                   // An equipment slot ignores the destruction of an item here and keeps showing
                   // it; a material slot passes it on and is emptied.
                   if (self->_isEquipSlot && kind == cItemRefresh::eType::Destroy) return;
                   self->ItemInfoUpdate(e->_itemData, static_cast<int32_t>(kind));
                 });
}

void UIEntry_RefineItemSlot::OnDisable() {
  _refresh.Dispose();
  Arvelin::UIEntry::OnDisable();
}

// An empty slot just has its empty state drawn again. Otherwise the event is matched by Uid, since
// it may carry another object for the same item, and events about other items are dropped.
void UIEntry_RefineItemSlot::ItemInfoUpdate(const std::shared_ptr<cItemData>& item, int32_t kind) {
  if (!_itemData) return ReleaseItem();
  if (!item || item->Uid() != _itemData->Uid()) return;
  engine::Ref<UIEntry_RefineItemSlot> self(this);
  // Stops an update that is still waiting, so at most one is pending and the latest event decides.
  StopRoutine(_corUpdate);
  // Holds the change back while the success effect is on, looking again every 0.01 seconds. Slot
  // and item can both be gone after the wait, so they are tested again.
  _corUpdate = StartRoutine([](engine::Ref<UIEntry_RefineItemSlot> me, int32_t k) -> engine::Routine {
    while (me && me->IsShowEfc()) co_await engine::WaitForSeconds{0.01f};
    if (!me || !me->_itemData) co_return;
    // A stack used up to 0 empties the slot just as a destroyed item does.
    if (k == static_cast<int32_t>(cItemRefresh::eType::Destroy) || me->_itemData->StackCount() == 0) {
      me->ReleaseItem();
      co_return;
    }
    if (me->_itemIcon) me->_itemIcon->Refresh();
  }(self, kind));
}

void UIEntry_RefineItemSlot::Init(ReleaseCheck check, bool isEquipSlot) {
  _onReleaseItemFunc = std::move(check);
  _isEquipSlot = isEquipSlot;
}

// Index 0 of _resultEfc is the success effect and index 1 the other result. Just the success
// effect delays an update.
bool UIEntry_RefineItemSlot::IsShowEfc() const {
  return _resultEfc[0] && _resultEfc[0]->gameObject()->activeSelf();
}

// Null arguments, or a first argument that is no item, empty the slot; an empty list redraws the
// item already held. A second argument of false still counts, as it plays the effect at index 1,
// while leaving it out plays none.
void UIEntry_RefineItemSlot::Setup(const engine::AnyArgs& args_) {
  if (!args_) return SetupItem(nullptr);
  if (args_->empty()) return SetupItem(_itemData);
  std::shared_ptr<cItemData> item;
  if (!(*args_)[0].TryGet(item)) return SetupItem(nullptr);
  bool success = false;
  if (args_->size() > 1 && (*args_)[1].TryGet(success)) return SetupItem(std::move(item), success);
  SetupItem(std::move(item));
}

void UIEntry_RefineItemSlot::SetupItem(std::shared_ptr<cItemData> item, bool success) {
  // The plain SetupItem switches both effects off, so the chosen one must be switched on after it.
  // With no item left in the slot no effect is played.
  SetupItem(std::move(item));
  if (!_itemData) return;
  auto& efc = _resultEfc[success ? 0 : 1];
  if (efc) efc->gameObject()->SetActive(true);
}

void UIEntry_RefineItemSlot::SetupItem(std::shared_ptr<cItemData> item) {
  for (auto& efc : _resultEfc)
    if (efc) efc->gameObject()->SetActive(false);
  _itemData = std::move(item);
  if (!_itemData) return ReleaseItem();
  if (_itemIcon) {
    _itemIcon->gameObject()->SetActive(true);
    engine::Ref<UIEntry_RefineItemSlot> self(this);
    // A tap on the icon in the slot gives the item back, whatever arguments the icon passes.
    UISlot_ItemIcon::SelectCallback release = [self](bool, std::shared_ptr<cItemData>) {
      if (self) self->ReleaseItem();
    };
    _itemIcon->Setup(engine::AnyList{engine::Any(_itemData), engine::Any(eInventoryMode::Tooltip), engine::Any(true),
                                     engine::Any(std::shared_ptr<cCharacterData>()), engine::Any(release)});
  }
  const auto& basic = _itemData->ItemBasicTableRecord();
  std::string name = basic ? Utils::GetItemName(*basic, "") : std::string();
  // An equipment item with a refine count of 3 reads "+3 name" with the prefix coloured. At 0, and
  // in a material slot, the name stands alone.
  if (_isEquipSlot && _itemData->RefineCount() >= 1)
    name = runtime::Format("<color=#{0}>+{1}</color> {2}",
                           {engine::ColorUtility::ToHtmlStringRGBA(UISettings::COLOR_UPGRADE_GAUGEGRADE()),
                            _itemData->RefineCount(), name});
  SetText(_txtItemName, name);
  SetShown(_btnDetail, true);
}

void UIEntry_RefineItemSlot::ShowEmpty() {
  // Has to happen before the reset below, after which the slot can no longer reach the item to
  // clear its mark.
  if (_itemData) _itemData->IsSelected = false;
  SetText(_txtItemName, Loc(_isEquipSlot ? "UI_REFINE_NONE_EQUIP_ITEM_TEXT" : "UI_REFINE_NONE_MATERIAL_ITEM_TEXT"));
  _itemData.reset();
  SetShown(_itemIcon, false);
  SetShown(_btnDetail, false);
}

// The check receives the item while it is still in the slot and returns true to refuse the
// release. Before Init has stored a check this does nothing.
void UIEntry_RefineItemSlot::ReleaseItem() {
  if (!_onReleaseItemFunc) return;
  if (!_onReleaseItemFunc(_itemData)) return ShowEmpty();
  // Refused: an empty slot is still drawn empty.
  if (!_itemData) ShowEmpty();
}

void UIEntry_RefineItemSlot::Hide() {
  if (_onReleaseItemFunc) {
    // Clearing the item first makes ReleaseItem call the check with null, and the slot ends up
    // drawn empty whichever way the check answers. The item's IsSelected flag is not touched on
    // this path.
    _itemData.reset();
    ReleaseItem();
  }
  Arvelin::UIEntry::Hide();
}

// ---- Information view.

void UIEntry_RefineInfo::DeclareFields(engine::WidgetFields<UIEntry_RefineInfo>& f) {
  f.Field("_txtInfoNotice", &UIEntry_RefineInfo::_txtInfoNotice);
  f.Field("_txtRefineNotice", &UIEntry_RefineInfo::_txtRefineNotice);
  f.Field("_txtRefineCost", &UIEntry_RefineInfo::_txtRefineCost);
  f.Field("_txtRefineRate", &UIEntry_RefineInfo::_txtRefineRate);
  f.Field("_imgRefineStates", &UIEntry_RefineInfo::_imgRefineStates);
  f.Field("_imgRefineStateAnims", &UIEntry_RefineInfo::_imgRefineStateAnims);
  f.Field("_imgRefineStepsNext", &UIEntry_RefineInfo::_imgRefineStepsNext);
}

// Rows are found by number under the view's path, so the template must have children "0", "1" and
// so on for each odds row and each ability row.
void UIEntry_RefineInfo::BuildRows(engine::TemplateContext& t, const std::string& path, UIEntry_RefineInfo& view) {
  view._refineStateGroup = t.Child(path + "/_refineStateGroup");
  view._refineAbilityGroup = t.Child(path + "/_refineAbilityGroup");
  for (size_t i = 0; i < kOddsRows; ++i) {
    const std::string row = path + "/_stepParent/" + std::to_string(i);
    view._stepParent[i] = t.Child(row);
    view._txtRefineStepsBefore[i] = t.Widget<Arvelin::UITextTMP>(row + "/_txtRefineStepsBefore");
    view._txtRefineStepsName[i] = t.Widget<Arvelin::UITextTMP>(row + "/_txtRefineStepsName");
    view._txtRefineStepsAfter[i] = t.Widget<Arvelin::UITextTMP>(row + "/_txtRefineStepsAfter");
  }
  for (size_t i = 0; i < kDots; ++i) {
    // A dot without an animation image gets no animation, and PlayDot skips it later.
    if (!view._imgRefineStateAnims[i]) continue;
    auto* anim = view._imgRefineStateAnims[i]->gameObject()->AddComponent<engine::Animation>();
    for (const char* clip : {kDotNormal, kDotSelect})
      anim->AddClip(engine::AnimationClip{clip, t.Value("dotClipLength", 0.5f), {}});
    view._animRefineStates[i] = anim;
  }
  for (size_t i = 0; i < kAbilityRows; ++i) {
    const std::string row = path + "/_refineAbilityGroup/" + std::to_string(i);
    view._abilityRows[i] = t.Child(row);
    view._txtAbilitiesNames[i] = t.Widget<Arvelin::UITextTMP>(row + "/_txtAbilitiesNames");
    view._txtAbilitiesBefore[i] = t.Widget<Arvelin::UITextTMP>(row + "/_txtAbilitiesBefore");
    view._txtAbilitiesAfter[i] = t.Widget<Arvelin::UITextTMP>(row + "/_txtAbilitiesAfter");
  }
}

// Puts the view in the state without equipment: notice visible, both groups and the dots hidden,
// cost 0.
void UIEntry_RefineInfo::Awake() {
  Arvelin::UIEntry::Awake();
  SetShown(_txtInfoNotice, true);
  for (auto& dot : _imgRefineStates) SetShown(dot, false);
  _cost = 0;
  SetActive(_refineStateGroup, false);
  SetActive(_refineAbilityGroup, false);
  SetText(_txtRefineCost, "0");
  SetText(_txtRefineNotice, "");
}

int64_t UIEntry_RefineInfo::PriceIndex() const {
  const auto equip = _equipItem ? EquipRecord(*_equipItem) : nullptr;
  return equip ? equip->PRICE_INDEX : 0;
}

void UIEntry_RefineInfo::SetCostText() { SetText(_txtRefineCost, runtime::Format("{0}", {_cost})); }

// Reads three forms. Without an item it redraws the stored equipment with the last count, or the
// empty state. With three or more arguments it releases the side named in the third, where
// anything but EQUIP means the material; the first argument must still be an item. Otherwise it
// sets up the item with a count that defaults to 0.
void UIEntry_RefineInfo::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cItemData> item;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(item) || !item) {
    if (_equipItem) return SetupItem(_equipItem, _count);
    return Release(eItemType::EQUIP);
  }
  if (args_->size() >= 3) {
    eItemType side = eItemType::NONE;
    (*args_)[2].TryGet(side);
    return Release(side == eItemType::EQUIP ? eItemType::EQUIP : eItemType::RESOURCE);
  }
  SetupItem(item, ArgOr(args_, 1, int32_t{0}));
}

// Row 0 of the abilities is the main ability and the rows after it are the refined ones. The
// "after" texts are blanked here and filled by HasAllSlotItem once a material is known.
void UIEntry_RefineInfo::SetupEquip(const std::shared_ptr<cItemData>& item) {
  _equipItem = item;
  SetText(_txtAbilitiesNames[0], Loc("UI_ITEM_EQUIP_" + EnumText(item->MainAbilityType())));
  SetText(_txtAbilitiesBefore[0], runtime::Format("{0}", {item->MainAbilityValue()}));
  SetText(_txtAbilitiesAfter[0], "");
  for (auto& after : _txtRefineStepsAfter) SetText(after, "");
  SetShown(_txtInfoNotice, false);
  SetActive(_refineStateGroup, true);
  SetActive(_refineAbilityGroup, true);
  // At the highest step there is no next value, so the odds rows read "MAX" and lose their arrow
  // and "after" text.
  if (item->RefineCount() >= SystemInt("ITEM_REIN_MAX")) {
    for (size_t i = 0; i < kOddsRows; ++i) {
      SetText(_txtRefineStepsBefore[i], "MAX");
      SetShown(_txtRefineStepsAfter[i], false);
      SetShown(_imgRefineStepsNext[i], false);
    }
  }
  const auto& abilities = item->RefineDatas();
  // With no ability data n is 1, so row < n already fails for row 1 and the null pointer is not
  // dereferenced below.
  const size_t n = std::max<size_t>(abilities ? abilities->size() : 0, 1);
  for (size_t row = 1; row < kAbilityRows; ++row) {
    const bool shown = row < n && (*abilities)[row].has_value();
    SetActive(_abilityRows[row], shown);
    if (!shown) continue;
    const auto& a = *(*abilities)[row];
    SetText(_txtAbilitiesNames[row], Loc("UI_REIN_ENCH_ABILITY_" + EnumText(a.abilityType)));
    SetText(_txtAbilitiesBefore[row], runtime::Format("{0}", {a.value}));
    SetText(_txtAbilitiesAfter[row], "");
  }
}

// An EQUIP item replaces the equipment and any other type replaces the material, while the other
// side is kept. That lets the two arrive in either order; a material alone is stored and waits. A
// null item just recomputes from what is held.
void UIEntry_RefineInfo::SetupItem(const std::shared_ptr<cItemData>& item, int32_t count) {
  for (auto& row : _stepParent) SetActive(row, false);
  _count = count;
  if (item) {
    if (item->ItemType() == eItemType::EQUIP)
      SetupEquip(item);
    else
      _materialItem = item;
  }
  if (!_equipItem) return;
  UpdateRefineStateInfo(_equipItem->RefineCount());
  if (!_materialItem) return;
  _cost = refine::PreviewCost(PriceIndex(), _equipItem->RefineCount(), count);
  const int32_t add = refine::AddValue(VariableValue(*_materialItem));
  // A lowering material cannot take a count of 0 any further down, so a notice opens instead of a
  // preview.
  if (add == refine::kLoweringValue && _equipItem->RefineCount() == 0) {
    engine::Ref<UIEntry_RefineInfo> self(this);
    refine::OpenNotice(Loc("UI_POPUP_UNABLE_REIN"), [self] {
      // The release function runs the owner's code, so self is tested again before the view drops
      // its own material.
      if (self && self->_releaseMaterialFunc) self->_releaseMaterialFunc();
      if (self) self->Release(eItemType::RESOURCE);
    });
    return;
  }
  HasAllSlotItem(add);
}

// Previews the result for v, either a number of steps to add or kLoweringValue. SetupItem has
// already checked that _equipItem is set and that a lowering material meets a count of at least 1.
void UIEntry_RefineInfo::HasAllSlotItem(int32_t v) {
  const auto equip = EquipRecord(*_equipItem);
  if (!equip) return;
  const int32_t c = _equipItem->RefineCount();
  const int32_t max = SystemInt("ITEM_REIN_MAX");
  const auto* reins = TableManager::itemReinTable();
  const auto* abilities = TableManager::itemReinAbilityTable();
  const auto record = [&](int32_t step) {
    std::shared_ptr<tbl::cReinTable_Record> r;
    if (reins && reins->Records()) reins->TryGetRecord(equip->REIN_INDEX, step, r);
    return r;
  };
  const auto abilityValue = [&](int64_t index) -> int64_t {
    std::shared_ptr<tbl::cReinAbilityTable_Record> a;
    if (!abilities || !abilities->Records() || !abilities->TryGetRecord(index, a) || !a) return 0;
    return a->ABILITY_VALUE;
  };
  int32_t t = 0;
  std::shared_ptr<tbl::cReinTable_Record> target;
  int64_t targetValue = 0;
  std::optional<int64_t> oneStep;
  if (v == refine::kLoweringValue) {
    // One step down: from count 4 the target is 3, and dot 3, the fourth one, is marked as the one
    // to be lost. From count 1 the target is 0, which has no row to read, so the main ability
    // falls back to its base value.
    t = c - 1;
    if (t >= 1 && (target = record(t))) targetValue = abilityValue(target->MAIN_ABILITY_INDEX);
    PlayDot(t, true);
    // Puts "0" in the row above each hidden one, so the last ability shown reads as lost. It must
    // run before the code below, which overwrites the rows that the lower step still has.
    for (size_t row = 1; row < kAbilityRows; ++row)
      if (_abilityRows[row] && !_abilityRows[row]->activeSelf()) SetText(_txtAbilitiesAfter[row - 1], "0");
  } else {
    // Capped at the highest step: count 4 plus 3 with a maximum of 6 gives 6, and dots 4 and 5
    // play the select clip.
    t = std::min(c + v, max);
    if ((target = record(t))) targetValue = abilityValue(target->MAIN_ABILITY_INDEX);
    for (int32_t i = c; i < t; ++i) PlayDot(i, true);
    // A material that can add several steps shows a range, from one step up to the target. When
    // the cap leaves a single step to go, the range is dropped.
    if (v > 1 && c + 1 < t)
      if (const auto next = record(c + 1)) oneStep = abilityValue(next->MAIN_ABILITY_INDEX);
  }
  SetRefineStepInfo(equip->REIN_PRO_INDEX, c, v);
  SetCostText();
  // The table value of a step is the whole bonus at that step and is added to the base once. With
  // base 100, 12 at one step up and 15 at the target, the text is "112~115".
  const int64_t base = equip->MAIN_ABILITY_VALUE;
  SetText(_txtAbilitiesAfter[0], oneStep ? runtime::Format("{0}~{1}", {base + *oneStep, base + targetValue})
                                         : runtime::Format("{0}", {base + targetValue}));
  UpdateRefineStateInfo(t);
  // Without refined abilities at the target step the first ability row is hidden and the rest need
  // no filling.
  if (t < 1 || !target || target->REIN_ABILITY_INDEX.empty() || target->REIN_ABILITY_INDEX[0] < 1) {
    SetActive(_abilityRows[1], false);
    return;
  }
  // Entry k - 1 of the record belongs to row k, because row 0 is the main ability. The first index
  // below 1 ends the list.
  for (size_t k = 1; k < kAbilityRows && k <= target->REIN_ABILITY_INDEX.size(); ++k) {
    const int64_t index = target->REIN_ABILITY_INDEX[k - 1];
    if (index < 1) break;
    SetActive(_abilityRows[k], true);
    std::shared_ptr<tbl::cReinAbilityTable_Record> a;
    const bool known = abilities && abilities->Records() && abilities->TryGetRecord(index, a) && a;
    SetShown(_txtAbilitiesNames[k], known);
    SetShown(_txtAbilitiesBefore[k], known);
    SetShown(_txtAbilitiesAfter[k], known);
    if (!known) continue;
    // An ability the item already has shows its own type and value as "before"; one that the step
    // would newly add takes its type from the table and starts from "0".
    if (const auto held = _equipItem->GetReinAbilityData(k)) {
      SetText(_txtAbilitiesNames[k], Loc("UI_REIN_ENCH_ABILITY_" + EnumText(held->abilityType)));
      SetText(_txtAbilitiesBefore[k], runtime::Format("{0}", {held->value}));
    } else {
      SetText(_txtAbilitiesNames[k], Loc("UI_REIN_ENCH_ABILITY_" + EnumText(a->ABILITY_TYPE)));
      SetText(_txtAbilitiesBefore[k], "0");
    }
    SetText(_txtAbilitiesAfter[k], runtime::Format("{0}", {a->ABILITY_VALUE}));
  }
}

void UIEntry_RefineInfo::SetRefineStepInfo(int64_t p, int32_t c, int32_t v) {
  const auto* table = TableManager::itemReinProTable();
  std::shared_ptr<tbl::cReinProTable_Record> r;
  // The odds are stored under the step to be reached, so count 4 reads the row for 5. Without such
  // a row the texts stay as they are.
  if (!table || !table->Records() || !table->TryGetRecord(p, c + 1, r) || !r) return;
  const auto row = [&](size_t i, int32_t reached, const std::string& chance) {
    SetActive(_stepParent[i], true);
    SetShown(_imgRefineStepsNext[i], true);
    SetShown(_txtRefineStepsAfter[i], true);
    SetText(_txtRefineStepsBefore[i], runtime::Format("{0}", {c}));
    SetText(_txtRefineStepsAfter[i], runtime::Format("{0}({1}%)", {reached, chance}));
  };
  // Lowering is shown as certain: 100% and one row, from c to c - 1.
  if (v == refine::kLoweringValue) {
    SetText(_txtRefineRate, runtime::Format("{0}%", {100}));
    row(0, c - 1, "100");
    SetActive(_stepParent[1], false);
    SetActive(_stepParent[2], false);
    return;
  }
  const refine::Chances ch = refine::ChancesOf(*r);
  SetText(_txtRefineRate, refine::RateText(ch.single));
  const int32_t max = SystemInt("ITEM_REIN_MAX");
  // The single chance is the chance of any success, so the chances of two and three steps are
  // taken out to get exactly one step. With single 60, twice 20, thrice 5 and v = 3 the rows show
  // 35, 20 and 5; with v = 2 they show 40 and 20.
  const float first = v == 3 ? ch.single - ch.twice - ch.thrice : v == 2 ? ch.single - ch.twice : v == 1 ? ch.single : 0.0f;
  for (size_t i = 0; i < kOddsRows; ++i) SetActive(_stepParent[i], false);
  if (v > 0) row(0, c + 1, refine::ChanceText(first));
  // A row is shown just when its step exists: with a maximum of 10, count 8 shows 9 and 10, and
  // count 9 shows 10 alone.
  if (v > 1 && c + 1 < max) row(1, c + 2, refine::ChanceText(ch.twice));
  if (v > 2 && c + 2 < max) row(2, c + 3, refine::ChanceText(ch.thrice));
}

void UIEntry_RefineInfo::PlayDot(int32_t dot, bool select) {
  // Out-of-range dots and dots without an animation are ignored, so callers can pass a computed
  // step without checking it.
  if (dot < 0 || dot >= static_cast<int32_t>(kDots) || !_animRefineStates[dot]) return;
  _animRefineStates[dot]->Stop();
  _animRefineStates[dot]->Play(select ? kDotSelect : kDotNormal);
}

// Draws the dots for the held count c and a previewed step s; s equal to c means no preview.
void UIEntry_RefineInfo::UpdateRefineStateInfo(int32_t s) {
  if (!_equipItem) return;
  const auto sub = _equipItem->ItemSubType();
  const int32_t safety = SystemInt("SAFETY_REIN_NUMBER_" + EnumText(sub));
  // Limited to kDots as well, because the loop below indexes the fixed dot arrays, whatever the
  // table says.
  const int32_t max = std::min<int32_t>(SystemInt("ITEM_REIN_MAX"), static_cast<int32_t>(kDots));
  const int32_t c = _equipItem->RefineCount();
  for (int32_t i = 0; i < max; ++i) {
    // With a safety count of 3, dots 0 to 2 get the safe colour and dot 3 onward the risk colour.
    const engine::Color colour = i < safety ? kSafeDot : kRiskDot;
    if (_imgRefineStates[i]) _imgRefineStates[i]->SetColor(colour);
    if (_imgRefineStateAnims[i]) _imgRefineStateAnims[i]->SetColor(colour);
    bool lit = _dotLit[i];
    // For a lower s the loop stops at dot s: with c = 4 and s = 3, dots 0 to 2 are lit and dot 3
    // keeps the select clip that HasAllSlotItem has just started. For a higher s, such as c = 4
    // and s = 6, dots 0 to 3 are lit, 4 and 5 keep their state and clip, and 6 onward go dark.
    if (c > s) {
      if (i >= s) break;
      lit = true;
      PlayDot(i, false);
    } else if (i < c) {
      lit = true;
      PlayDot(i, false);
    } else if (i >= s) {
      lit = false;
      PlayDot(i, false);
    }
    _dotLit[i] = lit;
    SetShown(_imgRefineStates[i], lit);
  }
  // Judged by the held count, not the previewed step. With a safety count of 3, an item at 3
  // already gets the destruction text, since its next step is the first one in the risk colour.
  SetText(_txtRefineNotice, c >= safety ? "<color=#E10000ff>" + Loc("UI_REIN_DESTRUCTION_STEP") + "</color>"
                                        : "<color=#1DD816ff>" + Loc("UI_REIN_SAFETY_STEP") + "</color>");
}

// Applies the server's item record to the shared cItemData, so the new count is seen by others
// that hold the same object. A reply without a record is logged, and the view is redrawn from the
// old data.
void UIEntry_RefineInfo::UpdateItemRefineInfo(const NetPacket::C2S::sNetRecv_ItemRefineT& reply) {
  if (!reply.Info) {
    engine::Log::Error("RecvPkt_ItemRefine: the reply carries no item record");
  } else if (_equipItem) {
    _equipItem->Apply(*reply.Info);
  }
  SetupItem(_equipItem, 0);
}

// The cost is 0 until both equipment and material are held.
void UIEntry_RefineInfo::InitCost(int32_t count, bool upward) {
  _cost = _equipItem && _materialItem ? refine::InitCost(PriceIndex(), _equipItem->RefineCount(), count, upward) : 0;
  SetCostText();
}

void UIEntry_RefineInfo::Release(eItemType side) {
  if (side == eItemType::EQUIP) {
    // The material is kept, so the next equipment item gets a preview at once.
    _equipItem.reset();
    SetActive(_refineStateGroup, false);
    SetActive(_refineAbilityGroup, false);
    SetShown(_txtInfoNotice, true);
    SetText(_txtRefineNotice, "");
  } else {
    _materialItem.reset();
    for (auto& row : _stepParent) SetActive(row, false);
    // With the material already gone, this stops after the equipment part, which blanks the
    // "after" texts left by the old preview.
    if (_equipItem) SetupItem(_equipItem, 0);
  }
  _cost = 0;
  SetText(_txtRefineCost, "0");
  SetText(_txtRefineRate, "");
}

// ---- Item lists.

void UIEntry_RefineInventory::DeclareFields(engine::WidgetFields<UIEntry_RefineInventory>& f) {
  f.Field("_tglShowEquipItems", &UIEntry_RefineInventory::_tglShowEquipItems);
  f.Field("_areaSelect/_tglSelectMode", &UIEntry_RefineInventory::_tglSelectMode);
  f.Field("_areaSelect/_btnSameItems", &UIEntry_RefineInventory::_btnSameItems);
  LoopListField(f, "_rtInven/_inventoryScrollRect", &UIEntry_RefineInventory::_inventoryScrollRect,
                {"UISlot_ItemIcon", {400.0f, 500.0f}, LoopScrollRectDirection::Vertical, 0.0f, 4, {100.0f, 100.0f}});
  LoopListField(f, "_materialInvenScrollRect", &UIEntry_RefineInventory::_materialInvenScrollRect,
                {"UISlot_ItemIcon", {500.0f, 110.0f}, LoopScrollRectDirection::Horizontal, 0.0f, 1, {100.0f, 100.0f}});
}

void UIEntry_RefineInventory::DeclareParts(engine::TemplateParts<UIEntry_RefineInventory>& p) {
  p.Part("_inventoryScrollRect", &UIEntry_RefineInventory::_inventoryScrollRect);
  p.Part("_materialInvenScrollRect", &UIEntry_RefineInventory::_materialInvenScrollRect);
  p.Part("_rtInven", &UIEntry_RefineInventory::_rtInven);
  p.Part("_arcaneSlot", &UIEntry_RefineInventory::_arcaneSlot);
}

void UIEntry_RefineInventory::BuildTemplate(engine::TemplateContext& t, UIEntry_RefineInventory& list) {
  items::BuildTabRow(t, list._tglFilters, kTabs, t.Value("barTab", 1),
                     [](int32_t tab) { return static_cast<eInventoryFilterType>(tab); });
  list._rtInven = t.Child("_rtInven")->GetComponent<engine::RectTransform>();
  // The list area is stretched over its parent and its top edge is then lowered by topOffset, 120
  // by default.
  list._rtInven->SetAnchors({0, 0}, {1, 1});
  list._rtInven->SetOffsetMax({0.0f, -t.Value("topOffset", 120.0f)});
  list._arcaneSlot = t.Child("_arcaneSlot");
  list._areaSelect = t.Child("_areaSelect");
}

void UIEntry_RefineInventory::LayOutParts() {
  const auto* frame = engine::RectOf(this);
  if (!frame) return;
  const engine::Vector2 size = frame->rect().size();
  // The bar's row: its sub tabs start at the left, the switches end at the right.
  const float barY = 0.5f * size.y - 88.0f;
  // Positions are measured from the centre. Three switches, each 90 wide and 96 apart, sit at 250,
  // 154 and 58 from the right edge, so the last one ends 13 before it. x moves on for a missing
  // switch too, which keeps the others in place.
  float x = 0.5f * size.x - 250.0f;
  for (engine::Component* c : std::initializer_list<engine::Component*>{_tglShowEquipItems.Get(), _tglSelectMode.Get(), _btnSameItems.Get()}) {
    if (c) PlaceInParent(c->transform(), {x, barY}, {90.0f, 44.0f});
    x += 96.0f;
  }
  // Two of the switches are children of _areaSelect, so it has to sit at the centre for the
  // offsets above to hold for them as well.
  if (_areaSelect) PlaceInParent(_areaSelect->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
  if (_inventoryScrollRect) engine::RectOf(_inventoryScrollRect.Get())->StretchToParent();
  if (_materialInvenScrollRect)
    PlaceInParent(_materialInvenScrollRect->transform(), {0.0f, -0.5f * size.y + 70.0f}, {500.0f, 110.0f});
  LetTapsThroughMarks(transform());
}

void UIEntry_RefineInventory::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_RefineInventory> self(this);
  for (int32_t i = 0; i < static_cast<int32_t>(_tglFilters.size()); ++i) {
    if (!_tglFilters[i]._mainTglTap) continue;
    Arvelin::Extensions::SetEvent(_tglFilters[i]._mainTglTap.Get(), std::function<void(bool)>([self, i](bool on) {
                                    // Reacts when a tab goes on and ignores it going off;
                                    // otherwise the tab being left would filter the list too.
                                    if (self && on) self->OnClickMainTap(i, self->_tglFilters[i]._filterType);
                                  }));
  }
  // The back tab goes by the artifact's sub filters.
  const auto subType = [](int32_t tab) {
    return tab == static_cast<int32_t>(eInventoryFilterType::BACK) ? eInventoryFilterType::ARTIFACT
                                                                   : static_cast<eInventoryFilterType>(tab);
  };
  const bool hasBar = std::any_of(_tglFilters.begin(), _tglFilters.end(), [](const auto& t) { return t._tglZired; });
  _subTapHight = items::BuildSubTabBars(_tglFilters, {subType, subType, [self](int32_t, int32_t sub) {
                                                        if (self && self->_currentFilter)
                                                          self->FilteringBy(self->_currentFilter->mainTapType, sub,
                                                                            false);
                                                      }});
  // The list's top offset is taken here when at least one tab has a sub tab bar. Otherwise it
  // stays unset until OnClickMainTap takes it.
  if (hasBar) _invenTopVal = items::TopOffset(_rtInven.Get());
  if (_arcaneSlot) {
    const auto* open = TableManager::contentsOpenTable();
    // If the contents table is missing, the arcane tab counts as closed and is hidden.
    _arcaneSlot->SetActive(open && open->IsOpenContents(eContentsType::ARCANE) == 1);
  }
  // The new toggle value is ignored because FilteringBy reads isOn itself; tab and sub tab stay
  // the same.
  if (_tglShowEquipItems)
    Arvelin::Extensions::SetEvent(_tglShowEquipItems.Get(), std::function<void(bool)>([self](bool) {
                                    if (self && self->_currentFilter)
                                      self->FilteringBy(self->_currentFilter->mainTapType, self->_currentSubFilterIdx,
                                                        false);
                                  }));
  if (_tglSelectMode)
    Arvelin::Extensions::SetEvent(_tglSelectMode.Get(), std::function<void(bool)>([self](bool on) {
                                    if (self && self->onSelectMode) self->onSelectMode(on);
                                  }));
  if (_btnSameItems)
    Arvelin::Extensions::SetEvent(_btnSameItems.Get(), std::function<void()>([self] {
                                    if (self && self->onSameItemRegist) self->onSameItemRegist(self->_selectEquipItem);
                                  }));
}

int64_t UIEntry_RefineInventory::SelectedMaterialItemIndex() const {
  return _selectMaterialItem ? _selectMaterialItem->Index() : 0;
}

void UIEntry_RefineInventory::Init(std::shared_ptr<cRefineFilterData> filter, SelectFn onSelectEquip,
                                   SelectFn onSelectMaterial) {
  Init(std::move(filter), std::move(onSelectEquip), std::move(onSelectMaterial), {}, {});
}

void UIEntry_RefineInventory::Init(std::shared_ptr<cRefineFilterData> filter, SelectFn onSelectEquip,
                                   SelectFn onSelectMaterial, SelectModeFn onMode, SameItemFn onSame) {
  // The filter object is shared with the caller, and FilteringBy writes the chosen tab into it, so
  // the caller sees tab changes.
  _currentFilter = std::move(filter);
  onSelectEquipItem = std::move(onSelectEquip);
  onSelectMaterialItem = std::move(onSelectMaterial);
  onSelectMode = std::move(onMode);
  onSameItemRegist = std::move(onSame);
  _equipRowMode = eInventoryMode::Refine;
}

// Missing arguments fall back to a NORMAL refine, the current filter, no selected items and a
// fresh scroll position.
void UIEntry_RefineInventory::Setup(const engine::AnyArgs& args_) {
  Setup(ArgOr(args_, 0, eRefineType::NORMAL), ArgOr(args_, 1, _currentFilter), ArgOr(args_, 2, std::shared_ptr<cItemData>()),
        ArgOr(args_, 3, std::shared_ptr<cItemData>()), ArgOr(args_, 4, true));
}

void UIEntry_RefineInventory::Setup(eRefineType type, std::shared_ptr<cRefineFilterData> filter,
                                    std::shared_ptr<cItemData> equip, std::shared_ptr<cItemData> material,
                                    bool afresh) {
  _refineType = type;
  _currentFilter = std::move(filter);
  _selectEquipItem = std::move(equip);
  _selectMaterialItem = std::move(material);
  // Both scroll positions are read before the lists are refilled, which starts them over from the
  // first row. They are put back below when afresh is false.
  const engine::Vector2 equipAt =
      _inventoryScrollRect ? _inventoryScrollRect->normalizedPosition() : engine::Vector2{};
  const engine::Vector2 materialAt =
      _materialInvenScrollRect ? _materialInvenScrollRect->normalizedPosition() : engine::Vector2{};
  for (const auto& item : _equipItemList)
    if (item && _selectEquipItem && item != _selectEquipItem) item->IsSelected = false;
  const auto tab = _currentFilter ? _currentFilter->mainTapType : eInventoryFilterType::ALL;
  OnClickMainTap(static_cast<int32_t>(tab), tab);
  // FilteringBy refreshes the materials just when the tab differs from the one in the filter. The
  // tab passed above comes from that filter, so the materials need their own call.
  UpdateMaterialInvenList(false, true);
  if (!afresh) {
    if (_inventoryScrollRect) _inventoryScrollRect->SetNormalizedPosition(equipAt);
    if (_materialInvenScrollRect) _materialInvenScrollRect->SetNormalizedPosition(materialAt);
  }
  // AUTO keeps the tabs, the select area and the list's lower edge as they are; the layout below
  // is for the other types.
  if (type == eRefineType::AUTO) return;
  // Types other than NORMAL lock the artifact and arcane tabs and show the select area, for which
  // the list's lower edge moves from 150 up to 200.
  const bool single = type == eRefineType::NORMAL;
  for (auto tabIndex : {eInventoryFilterType::ARTIFACT, eInventoryFilterType::ARCANE})
    if (static_cast<size_t>(tabIndex) < _tglFilters.size())
      if (auto& t = _tglFilters[static_cast<size_t>(tabIndex)]._mainTglTap) t->SetInteractable(single);
  SetActive(_areaSelect, !single);
  if (_rtInven) _rtInven->SetOffsetMin({_rtInven->offsetMin().x, single ? 150.0f : 200.0f});
  // Set without notifying, so that preparing the screen does not run onSelectMode.
  if (!single && _tglSelectMode) _tglSelectMode->SetIsOnWithoutNotify(true);
}

void UIEntry_RefineInventory::OnClickMainTap(int32_t tab, eInventoryFilterType filter) {
  // The toggles are switched without notifying; otherwise their handlers would lead back into this
  // method.
  for (auto& t : _tglFilters)
    if (t._mainTglTap) t._mainTglTap->SetIsOnWithoutNotify(false);
  Arvelin::UIToggle* first = items::ShowBarOf(_tglFilters, tab);
  if (tab >= 0 && static_cast<size_t>(tab) < _tglFilters.size() && _tglFilters[tab]._mainTglTap)
    _tglFilters[tab]._mainTglTap->SetIsOnWithoutNotify(true);
  if (first) {
    items::SetTopOffset(_rtInven.Get(), _invenTopVal);
    first->SetIsOnWithoutNotify(true);
  } else {
    // 0 means the offset has not been taken yet. It must be read before the shift in the next
    // call, or the shifted value would become the base for later tabs.
    if (_invenTopVal == 0.0f) _invenTopVal = items::TopOffset(_rtInven.Get());
    items::SetTopOffset(_rtInven.Get(), _invenTopVal + _subTapHight);
  }
  FilteringBy(filter, 0, false);
}

// Collects the equipment that can be refined under one tab and sub tab. hold keeps the list where
// it is and renews the rows' arguments; without it the list starts again at row 0.
void UIEntry_RefineInventory::FilteringBy(eInventoryFilterType filter, int32_t subTab, bool hold) {
  auto* dm = DataManager::inst();
  if (!dm || !_currentFilter) return;
  _equipItemList.clear();
  _currentSubFilterIdx = subTab;
  if (_currentFilter->mainTapType != filter) {
    // Written before the materials are rebuilt, because UpdateMaterialInvenList reads the tab from
    // the filter.
    _currentFilter->mainTapType = filter;
    UpdateMaterialInvenList(false, true);
  }
  runtime::Dictionary<eInventorySubFilterType, int32_t> pass;
  // pass does two jobs: its keys say which sub types are let in, and it is handed to SortItems for
  // the order.
  items::FillSubFilterOrder(pass, filter, subTab);
  const int32_t max = SystemInt("ITEM_REIN_MAX");
  const auto listed = [&](const cItemData& item, bool needReinIndex) {
    const auto& basic = item.ItemBasicTableRecord();
    if (!basic || basic->ITEM_TYPE_01 != eItemType::EQUIP || item.IsLocked() || item.RefineCount() >= max) return false;
    // A set REFINE_ABLE bit in the limit flags keeps the item out of the list.
    if ((basic->ITEM_LIMIT_FLAG & static_cast<int32_t>(eNetItemLimitFunc::REFINE_ABLE)) != 0) return false;
    if (needReinIndex) {
      const auto equip = EquipRecord(item);
      if (!equip || equip->REIN_INDEX <= 0) return false;
    }
    return pass.ContainsKey(::VORN::Extensions::ToFilterType(basic->ITEM_TYPE_02));
  };
  for (const auto& item : dm->inventoryData().GetAllInvenItems())
    if (item && listed(*item, true)) _equipItemList.push_back(item);
  // With the switch on, equipment worn by all held heroes is added as well, one look per equipment
  // type, and sorted together with the bag items.
  if (_tglShowEquipItems && _tglShowEquipItems->isOn()) {
    for (const auto& [uid, hero] : dm->HaveCharacterDatas()) {
      if (!hero) continue;
      for (const EnumMemberInfo& m : EnumInfo<eNetEquipType>::Members()) {
        const auto worn = hero->GetEquippedItem(static_cast<eNetEquipType>(m.value));
        if (worn && listed(*worn, false)) _equipItemList.push_back(worn);
      }
    }
  }
  cInventoryData::SortItems(_equipItemList, &pass);
  const auto rows = Rows(_equipItemList, true);
  if (!_inventoryScrollRect) return;
  if (hold)
    _inventoryScrollRect->RefreshItemSetupArguments(rows);
  else
    _inventoryScrollRect->InitItemSetupArguments(rows, 0);
}

// A negative result puts x first. The stone type that fits the equipment wins, then the higher
// grade, the lower index and the lower Uid: for a weapon, a low-grade weapon stone comes before a
// high-grade defence stone. Two items with different Uids never compare equal, so the order does
// not vary between refreshes.
int32_t UIEntry_RefineInventory::MaterialsCompare(const cItemData& x, const cItemData& y, eNetItemSubType equip) {
  const eNetItemSubType need = refine::GetEquipTypeToMaterialType(equip);
  if (need != eNetItemSubType::NONE) {
    const bool xn = x.ItemSubType() == need, yn = y.ItemSubType() == need;
    if (xn != yn) return xn ? -1 : 1;
  }
  const auto grade = [](const cItemData& i) {
    const auto& b = i.ItemBasicTableRecord();
    return b ? static_cast<int32_t>(b->ITEM_GRADE_TYPE) : 0;
  };
  if (grade(x) != grade(y)) return grade(x) > grade(y) ? -1 : 1;
  if (x.Index() != y.Index()) return x.Index() < y.Index() ? -1 : 1;
  if (x.Uid() != y.Uid()) return x.Uid() < y.Uid() ? -1 : 1;
  return 0;
}

void UIEntry_RefineInventory::UpdateMaterialInvenList(bool hold, bool centre) {
  auto* dm = DataManager::inst();
  if (!_currentFilter) {
    engine::Log::Error("Not Current Filter Setting Data UpdateMaterialInvenList");
    return;
  }
  if (!dm) return;
  using S = eNetItemSubType;
  // The ALL tab takes the four stone types and the single tabs one each. A tab without a case,
  // such as ARCANE, leaves the material list empty.
  const auto fits = [tab = _currentFilter->mainTapType](S sub) {
    switch (tab) {
      case eInventoryFilterType::ALL:
        return sub == S::WEAPON_REIN_STONE || sub == S::DEFENSE_REIN_STONE || sub == S::ACCESSARY_REIN_STONE ||
               sub == S::ARTIFACT_REIN_STONE;
      case eInventoryFilterType::WEAPON: return sub == S::WEAPON_REIN_STONE;
      case eInventoryFilterType::DEFENSE: return sub == S::DEFENSE_REIN_STONE;
      case eInventoryFilterType::ACCESSARY: return sub == S::ACCESSARY_REIN_STONE;
      case eInventoryFilterType::ARTIFACT: return sub == S::ARTIFACT_REIN_STONE;
      default: return false;
    }
  };
  _materialItemList.clear();
  for (const auto& item : dm->inventoryData().GetAllInvenItems())
    if (item && !item->IsLocked() && item->ItemType() == eItemType::RESOURCE && fits(item->ItemSubType()))
      _materialItemList.push_back(item);
  const S equipSub = _selectEquipItem ? _selectEquipItem->ItemSubType() : S::NONE;
  std::stable_sort(_materialItemList.begin(), _materialItemList.end(),
                   [equipSub](const auto& x, const auto& y) { return MaterialsCompare(*x, *y, equipSub) < 0; });
  const S need = refine::GetEquipTypeToMaterialType(equipSub);
  // On the ALL tab, stones that do not fit the selected equipment stay listed but are marked as
  // not valid. On the other tabs, or with nothing selected, all listed stones are marked valid.
  for (const auto& m : _materialItemList)
    m->IsValiedMaterialType = !_selectEquipItem || _currentFilter->mainTapType != eInventoryFilterType::ALL ||
                              m->ItemSubType() == need;
  if (!_materialInvenScrollRect) return;
  const auto rows = Rows(_materialItemList, false);
  if (hold)
    _materialInvenScrollRect->RefreshItemSetupArguments(rows);
  else
    _materialInvenScrollRect->InitItemSetupArguments(rows, 0);
  // Scrolls to the selected material by its share of the list: the third of five rows is 2 / 4 =
  // 0.5. Asking for more than one row also keeps the divisor from being 0, and no selection
  // scrolls to the start.
  if (centre && _materialItemList.size() > 1) {
    const auto it = std::find_if(_materialItemList.begin(), _materialItemList.end(),
                                 [](const auto& m) { return m->IsSelected; });
    const float at = it == _materialItemList.end()
                         ? 0.0f
                         : static_cast<float>(it - _materialItemList.begin()) /
                               static_cast<float>(_materialItemList.size() - 1);
    _materialInvenScrollRect->SetHorizontalNormalizedPosition(at);
  }
}

std::vector<UILoopScrollRect::Row> UIEntry_RefineInventory::Rows(const std::vector<std::shared_ptr<cItemData>>& items,
                                                                 bool equipRows) const {
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(items.size());
  const bool multi = _refineType == eRefineType::MULTI || _refineType == eRefineType::MULTI_AUTO;
  for (const auto& item : items) {
    bool selected = item->IsSelected;
    // Outside the multi types one equipment row at most is highlighted, even if other items still
    // carry an IsSelected flag.
    if (equipRows && !multi && _selectEquipItem) selected = selected && item->Uid() == _selectEquipItem->Uid();
    rows.push_back({engine::Any(item), engine::Any(equipRows ? _equipRowMode : eInventoryMode::Refine), engine::Any(selected),
                    engine::Any(std::shared_ptr<cCharacterData>()),
                    engine::Any(equipRows ? onSelectEquipItem : onSelectMaterialItem)});
  }
  return rows;
}

// Flags and rows are refreshed before the early return, so calling this with the same item still
// redraws the list.
void UIEntry_RefineInventory::UpdateSelectEquipItem(const std::shared_ptr<cItemData>& item) {
  for (const auto& e : _equipItemList) e->IsSelected = item && e->Uid() == item->Uid();
  if (_inventoryScrollRect) _inventoryScrollRect->RefreshItemSetupArguments(Rows(_equipItemList, true));
  if (item == _selectEquipItem) return;
  if (_selectEquipItem) {
    _selectEquipItem->IsSelected = false;
    // If the old and new equipment take the same stone type, the order and validity of the
    // materials do not change, so that list is not rebuilt and keeps its scroll position. Going
    // from a weapon to armour does rebuild it.
    if (item && refine::GetEquipTypeToMaterialType(item->ItemSubType()) ==
                    refine::GetEquipTypeToMaterialType(_selectEquipItem->ItemSubType())) {
      _selectEquipItem = item;
      return;
    }
  }
  _selectEquipItem = item;
  UpdateMaterialInvenList(false, true);
}

void UIEntry_RefineInventory::UpdateSelectMaterialItem(const std::shared_ptr<cItemData>& item) {
  // The old material may no longer be in the list, so its flag is cleared directly and not left to
  // the loop below.
  if (_selectMaterialItem) _selectMaterialItem->IsSelected = false;
  _selectMaterialItem = item;
  for (const auto& m : _materialItemList) m->IsSelected = item && m->Uid() == item->Uid();
  if (_materialInvenScrollRect) _materialInvenScrollRect->RefreshItemSetupArguments(Rows(_materialItemList, false));
}

// Searches just the cells the scroll list has in view, so null can also mean that the row is
// scrolled out. GetMaterialInvenSlotIdx looks through the whole list instead and returns the
// position of the first match, or -1.
UISlot_ItemIcon* UIEntry_RefineInventory::GetMaterialInvenViewItem(int64_t itemIndex) const {
  if (!_materialInvenScrollRect) return nullptr;
  for (const auto& slot : _materialInvenScrollRect->ViewItemList()) {
    auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
    if (cell && cell->gameObject()->activeSelf() && cell->ItemData() && cell->ItemData()->Index() == itemIndex)
      return cell;
  }
  return nullptr;
}

int32_t UIEntry_RefineInventory::GetMaterialInvenSlotIdx(int64_t itemIndex) const {
  for (size_t i = 0; i < _materialItemList.size(); ++i)
    if (_materialItemList[i]->Index() == itemIndex) return static_cast<int32_t>(i);
  return -1;
}

void UIEntry_RefineInventory::RefillCellsMaterialInven(int32_t offset) {
  if (_materialInvenScrollRect) _materialInvenScrollRect->RefillCells(offset);
}

// Compares by Index, not Uid, so another item with the same table index clears the selection too.
// The lists are not redrawn here.
void UIEntry_RefineInventory::InitSelectItem(bool all, const std::shared_ptr<cItemData>& item) {
  if (all || (item && _selectEquipItem && item->Index() == _selectEquipItem->Index())) _selectEquipItem.reset();
}

// Switches what a tap on an equipment row stands for: Refine while selecting, Tooltip otherwise.
// Turning selection off clears the material flags but leaves the equipment flags alone; turning it
// on sets both from the given Uids.
void UIEntry_RefineInventory::ChangeSelectMode(bool select, const std::vector<uint64_t>& equipUids,
                                               const std::vector<uint64_t>& materialUids) {
  const auto chosen = [](const std::vector<uint64_t>& uids, uint64_t uid) {
    return std::find(uids.begin(), uids.end(), uid) != uids.end();
  };
  if (!select) {
    _equipRowMode = eInventoryMode::Tooltip;
    for (const auto& m : _materialItemList) m->IsSelected = false;
  } else {
    _equipRowMode = eInventoryMode::Refine;
    for (const auto& e : _equipItemList) e->IsSelected = !equipUids.empty() && chosen(equipUids, e->Uid());
    for (const auto& m : _materialItemList) m->IsSelected = false;
    for (uint64_t uid : materialUids) {
      const auto it = std::find_if(_materialItemList.begin(), _materialItemList.end(),
                                   [uid](const auto& m) { return m->Uid() == uid; });
      // A Uid whose material is not listed under the current tab is skipped.
      if (it != _materialItemList.end()) (*it)->IsSelected = true;
    }
  }
  if (_inventoryScrollRect) _inventoryScrollRect->RefreshItemSetupArguments(Rows(_equipItemList, true));
  // Renews the rows without moving the scroll position. It comes after the flags, which it reads
  // to draw the selection.
  UpdateMaterialInvenList(true, false);
}

// Replaces both selections, null included, and renews both lists in place. The second call is
// needed because the tab does not change, so FilteringBy leaves the materials alone.
void UIEntry_RefineInventory::RefreshList(std::shared_ptr<cItemData> equip, std::shared_ptr<cItemData> material) {
  _selectEquipItem = std::move(equip);
  _selectMaterialItem = std::move(material);
  if (!_currentFilter) return;
  FilteringBy(_currentFilter->mainTapType, _currentSubFilterIdx, true);
  UpdateMaterialInvenList(true, true);
}

// Unlike RefreshList, a null item keeps the present selection, and the material list is not
// touched.
void UIEntry_RefineInventory::RefreshInvenList(std::shared_ptr<cItemData> equip) {
  if (equip) _selectEquipItem = std::move(equip);
  if (_currentFilter) FilteringBy(_currentFilter->mainTapType, _currentSubFilterIdx, true);
}

}  // namespace VORN
