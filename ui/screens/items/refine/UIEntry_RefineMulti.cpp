/*
 * Refines several items at once with stones of one family. Clicks in the inventory list fill
 * _multiSlots and _useMaterialList, a step button sets _applyRefineCount, and after such changes
 * SetUIAutoRefine drops a choice that no longer fits before CalculateCost prices it. OnClickRefine
 * sends one request when lowering or when the target lies within the safe step, and otherwise
 * starts AutoMultiRefine, which sends request after request. Replies are matched to slots by Uid
 * and are either applied at once or handed to the reward popup, whose end callback clears
 * _isRefine and lets the loop go on. While _isAutoRefining is set, clicks that would change the
 * selection are ignored.
 */
#include "ui/screens/items/refine/UIEntry_RefineMulti.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "net/tcp/ReplyHandlers.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/GameServices.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/screens/items/refine/RefineRules.h"
#include "ui/screens/items/refine/RefineUi.h"
#include "ui/screens/items/refine/UIPopup_RefineReward.h"

namespace VORN {

namespace {

using namespace refine;
using MultiAction = std::function<void()>;
using Slot = UISlot_RefineMultiItemInfo;

eMaterialKind MultiKindOf(const std::shared_ptr<cItemData>& material) {
  // Without a material or its table record the value is 0, which MaterialKind reads as Ordinary.
  const auto& basic = material ? material->ItemBasicTableRecord() : nullptr;
  return refine::MaterialKind(basic ? basic->VARIABLE_VALUE : 0);
}
eInventoryFilterType MultiTabOf(const cItemData& item) { return refine::GetFilterType(item.ItemType(), item.ItemSubType()); }
UIManager::WindowType MultiTooltipType() {
  return UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType());
}
void MultiOpenTooltip(const std::shared_ptr<cItemData>& item) {
  UIManager::OpenWindow(MultiTooltipType(), engine::AnyList{engine::Any(item), engine::Any(eInventoryMode::Refine)});
}
// These three are the regular outcomes of a refine: raised, kept and destroyed. With another
// result the receivers cancel the run.
bool MultiHandled(eNetResultType r) {
  return r == eNetResultType::SUCCESS || r == eNetResultType::FAIL_REFINE_SAFE_ITEM ||
         r == eNetResultType::FAIL_REFINE_DESTROY_ITEM;
}
void MultiCloseReward() { Arvelin::BaseUIManager::CloseWindow(false, &UIPopup_RefineReward::StaticType(), std::nullopt); }

}  // namespace

// ---- Registration slot.

void UISlot_RefineMultiItemInfo::DeclareFields(engine::WidgetFields<UISlot_RefineMultiItemInfo>& f) {
  f.Field("_itemIcon", &UISlot_RefineMultiItemInfo::_itemIcon);
}

void UISlot_RefineMultiItemInfo::BuildRow(engine::TemplateContext& t, const std::string& path,
                                          std::array<engine::Ref<Slot>, kSlots>& row) {
  for (size_t i = 0; i < kSlots; ++i) {
    const std::string at = path + "/" + std::to_string(i);
    auto* slot = t.Widget<Slot>(at);
    // The pairs hold the addresses of the slot's effect fields, so one loop can look up the three
    // children by name and store them.
    for (auto [name, fx] : {std::pair{"_fxSuccess", &slot->_fxSuccess}, std::pair{"_fxSafe", &slot->_fxSafe},
                            std::pair{"_fxFail", &slot->_fxFail}})
      *fx = UITimedEffect::At(t, at + "/" + name, "fxDuration");
    row[i] = slot;
  }
}

void UISlot_RefineMultiItemInfo::HideEffects() {
  for (auto* fx : {_fxSuccess.Get(), _fxSafe.Get(), _fxFail.Get()})
    if (fx) fx->gameObject()->SetActive(false);
}

void UISlot_RefineMultiItemInfo::SetupIcon() {
  if (!_itemIcon) return;
  _itemIcon->gameObject()->SetActive(true);
  // The callback holds an engine::Ref and tests it, so a click that comes after the slot is gone
  // does nothing.
  engine::Ref<Slot> self(this);
  UISlot_ItemIcon::SelectCallback click = [self](bool s, std::shared_ptr<cItemData> i) {
    if (self) self->SlotClick(s, std::move(i));
  };
  _itemIcon->Setup(engine::AnyList{engine::Any(_itemData), engine::Any(eInventoryMode::Tooltip), engine::Any(true),
                                   engine::Any(std::shared_ptr<cCharacterData>()), engine::Any(click)});
}

void UISlot_RefineMultiItemInfo::Setup(const engine::AnyArgs& args_) {
  SetupItem(items::ArgOr(args_, 0, std::shared_ptr<cItemData>()));
}

// Prepares the slot's callback and index but leaves _itemData alone; the panel empties the slot
// with ClearSlot beforehand.
void UISlot_RefineMultiItemInfo::Setup(Act act, int32_t slotIndex) {
  HideEffects();
  _act = std::move(act);
  _slotIndex = slotIndex;
  refine::SetShown(_itemIcon, false);
}

// Also forgets the last result and its effects, so a slot that is filled again starts clean. An
// empty item does not hide the icon; ClearSlot does that.
void UISlot_RefineMultiItemInfo::SetupItem(std::shared_ptr<cItemData> item) {
  HideEffects();
  _itemData = std::move(item);
  _fxResult = eFxRefineResult::NONE;
  if (_itemData) SetupIcon();
}

// Shows the effect at once, for replies that do not go through the popup. SetRefineResult and
// ShowResult split the same work in two: the first remembers the outcome and the second plays it.
void UISlot_RefineMultiItemInfo::SetupItemResult(std::shared_ptr<cItemData> item, eNetResultType result) {
  HideEffects();
  _itemData = std::move(item);
  UITimedEffect* fx = result == eNetResultType::SUCCESS                    ? _fxSuccess.Get()
                      : result == eNetResultType::FAIL_REFINE_DESTROY_ITEM ? _fxFail.Get()
                      : result == eNetResultType::FAIL_REFINE_SAFE_ITEM    ? _fxSafe.Get()
                                                                           : nullptr;
  if (fx) fx->gameObject()->SetActive(true);
  if (_itemData) SetupIcon();
}

// Other results leave the remembered outcome as it was.
void UISlot_RefineMultiItemInfo::SetRefineResult(eNetResultType result) {
  if (result == eNetResultType::SUCCESS) _fxResult = eFxRefineResult::SUCCESS;
  if (result == eNetResultType::FAIL_REFINE_SAFE_ITEM) _fxResult = eFxRefineResult::SAFE;
  if (result == eNetResultType::FAIL_REFINE_DESTROY_ITEM) _fxResult = eFxRefineResult::FAIL;
}

void UISlot_RefineMultiItemInfo::ShowResult() {
  switch (_fxResult) {
    case eFxRefineResult::FAIL: {
      if (_fxFail) _fxFail->gameObject()->SetActive(true);
      refine::SetShown(_itemIcon, false);
      // The destroyed item leaves the slot here, while the object stays visible for one second so
      // that the fail effect can be seen.
      _itemData.reset();
      engine::Ref<Slot> self(this);
      // Stops an earlier hide that is still waiting, which would otherwise switch the slot off too
      // soon.
      StopRoutine(_corHide);
      // The slot is passed as a parameter because a coroutine copies its parameters into its
      // frame. A capture would live in the lambda object, which is gone once this statement ends.
      _corHide = StartRoutine([](engine::Ref<Slot> me) -> engine::Routine {
        co_await engine::WaitForSeconds{1.0f};
        // Hides the whole slot object, not just the icon. SortLeftItem switches it on again when
        // it puts an item there.
        if (me) me->gameObject()->SetActive(false);
      }(self));
      return;
    }
    case eFxRefineResult::SAFE:
    case eFxRefineResult::SUCCESS: {
      auto& fx = _fxResult == eFxRefineResult::SAFE ? _fxSafe : _fxSuccess;
      if (fx) fx->gameObject()->SetActive(true);
      if (_itemData) SetupIcon();
      return;
    }
    case eFxRefineResult::NONE: return;
  }
}

void UISlot_RefineMultiItemInfo::SlotRefresh() {
  if (_itemData)
    SetupIcon();
  else
    refine::SetShown(_itemIcon, false);
}

void UISlot_RefineMultiItemInfo::ClearSlot(bool keepSelection) {
  // IsSelected belongs to the shared item, not to the slot. SortLeftItem passes true because the
  // item it clears here may already sit in an earlier slot and must stay marked.
  if (_itemData && !keepSelection) _itemData->IsSelected = false;
  _itemData.reset();
  refine::SetShown(_itemIcon, false);
}

void UISlot_RefineMultiItemInfo::ClearSlot(const std::shared_ptr<cItemData>& item) {
  // Compares the object itself, so the call can be made on every slot and only the one that holds
  // the item is emptied. The selection mark is left to the caller.
  if (!item || item != _itemData) return;
  _itemData.reset();
  refine::SetShown(_itemIcon, false);
}

bool UISlot_RefineMultiItemInfo::CheckRegistItem(const std::shared_ptr<cItemData>& item) const {
  // Compares by Uid, so a different object for the same item also counts as registered.
  return item && _itemData && _itemData->Uid() == item->Uid();
}

void UISlot_RefineMultiItemInfo::SlotClick(bool select, std::shared_ptr<cItemData> item) {
  if (_act) _act(select, std::move(item), _slotIndex);
}

// ---- Multi refine.

void UIEntry_RefineMulti::DeclareFields(engine::WidgetFields<UIEntry_RefineMulti>& f) {
  f.Field("_sectionParent/_btnSections", &UIEntry_RefineMulti::_btnSections);
  f.Field("_sectionParent/_imgSectionsActive", &UIEntry_RefineMulti::_imgSectionsActive);
  f.Field("_downSectionParent/_btnDownSections", &UIEntry_RefineMulti::_btnDownSections);
  f.Field("_downSectionParent/_imgDownSectionActive", &UIEntry_RefineMulti::_imgDownSectionActive);
  f.Field("_txtRefineCost", &UIEntry_RefineMulti::_txtRefineCost);
  f.Field("_btnReset", &UIEntry_RefineMulti::_btnReset);
  f.Field("_btnRefine", &UIEntry_RefineMulti::_btnRefine);
  f.Field("_btnProbability", &UIEntry_RefineMulti::_btnProbability);
}

void UIEntry_RefineMulti::DeclareParts(engine::TemplateParts<UIEntry_RefineMulti>& p) {
  p.Part("_materialSlot", &UIEntry_RefineMulti::_materialSlot);
  p.Part("_inventory", &UIEntry_RefineMulti::_inventory);
  p.Part("_sectionParent", &UIEntry_RefineMulti::_sectionParent);
  p.Part("_downSectionParent", &UIEntry_RefineMulti::_downSectionParent);
}

void UIEntry_RefineMulti::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_RefineMulti> self(this);
  const auto bind = [self](const engine::Ref<Arvelin::UIButton>& b, std::function<void(UIEntry_RefineMulti&)> f,
                           bool always = false) {
    if (!b) return;
    Arvelin::Extensions::SetEvent(b.Get(), std::function<void()>([self, f, always] {
                                    // `always` lets a button work during an automatic run. The
                                    // probability button uses it because it only opens a popup;
                                    // the others could change the selection under the running
                                    // loop.
                                    if (self && (always || !self->_isAutoRefining)) f(*self);
                                  }));
  };
  for (size_t i = 0; i < kSteps; ++i) {
    // The index is captured by value, as the loop variable is gone when the click comes.
    bind(_btnSections[i], [i](UIEntry_RefineMulti& me) { me.OnClickSection(i); });
    bind(_btnDownSections[i], [i](UIEntry_RefineMulti& me) { me.OnClickDownSection(i); });
  }
  bind(_btnReset, [](UIEntry_RefineMulti& me) {
    me.ResetSlot();
    me.SetUIAutoRefine();
    me.CalculateCost();
  });
  bind(_btnRefine, [](UIEntry_RefineMulti& me) { me.OnClickRefine(); });
  bind(_btnProbability, [](UIEntry_RefineMulti& me) { me.OnClickProbability(); }, true);
}

bool UIEntry_RefineMulti::IsLowering() const {
  // The answer comes from the stone in the slot, not from _useMaterialList, so it changes as soon
  // as the slot is filled or cleared. Callers that need the new state must update the slot first.
  return _materialSlot && MultiKindOf(_materialSlot->ItemData()) == eMaterialKind::Lowering;
}

bool UIEntry_RefineMulti::AnyRegistered() const {
  return std::any_of(_multiSlots.begin(), _multiSlots.end(), [](const auto& s) { return s && s->ItemData(); });
}

// Returns the slot with the lowest index, or null when none is free, which callers take as the
// sign that the limit is reached.
Slot* UIEntry_RefineMulti::FirstEmptySlot() const {
  for (const auto& s : _multiSlots)
    if (s && !s->ItemData()) return s.Get();
  return nullptr;
}

// Replies name items by Uid; null means that the item has left the slots since the request.
Slot* UIEntry_RefineMulti::SlotOf(uint64_t uid) const {
  for (const auto& s : _multiSlots)
    if (s && s->ItemData() && s->ItemData()->Uid() == uid) return s.Get();
  return nullptr;
}

bool UIEntry_RefineMulti::Registered(const std::shared_ptr<cItemData>& item) const {
  return std::any_of(_multiSlots.begin(), _multiSlots.end(), [&](const auto& s) { return s && s->CheckRegistItem(item); });
}

// These are the real stacks to be used up. The material slot may show a combined item made up by
// the panel, so its Uid is not what is sent.
std::vector<uint64_t> UIEntry_RefineMulti::ResourceUids() const {
  std::vector<uint64_t> uids;
  for (const auto& m : _useMaterialList) uids.push_back(m->Uid());
  return uids;
}

int32_t UIEntry_RefineMulti::Safety() const {
  // A missing value makes every target a one-request target; say so.
  const std::string key = "SAFETY_REIN_NUMBER_" + EnumText(_refineItemType);
  const auto* values = TableManager::systemValueTable();
  if (!values || !values->Records() || !values->ContainsKey(key))
    engine::Log::Error("UIEntry_RefineMulti: no system value " + key);
  // SystemInt gives 0 for a missing key, and GetRefeineValue then asks for one step above the
  // lowest item.
  return SystemInt(key);
}

void UIEntry_RefineMulti::ShowRows(bool lowering) {
  SetActive(_sectionParent, !lowering);
  SetActive(_downSectionParent, lowering);
}

void UIEntry_RefineMulti::OpenUnableNotice() { refine::OpenNotice(Loc("UI_POPUP_UNABLE_REIN")); }

void UIEntry_RefineMulti::Setup(std::shared_ptr<cItemData> equip, std::shared_ptr<cItemData> material,
                                std::shared_ptr<cRefineFilterData> filter) {
  _refineType = eRefineType::MULTI;
  _multiSlotType = eRefineMultiSlotType::SELECT;
  _refineItemType = eNetItemSubType::NONE;
  _applyRefineCount = 0;
  SetText(_txtRefineCost, "0");
  _isAutoCycle = _isRefine = _isAutoRefining = false;
  ShowRows(false);
  _useMaterialList.clear();
  // The button starts enabled although no step is chosen, so that a click can reach the
  // UI_REIN_STEP_SETTING message in OnClickRefine. CalculateCost disables it later while the
  // choice is 0.
  if (_btnRefine) _btnRefine->SetInteractable(true);
  // A run left over from the last opening would go on sending requests for the new selection.
  StopRoutine(_corAutoRefine);
  engine::Ref<UIEntry_RefineMulti> self(this);
  for (size_t i = 0; i < kSlots; ++i) {
    if (!_multiSlots[i]) continue;
    // Clearing comes before Setup, as Setup hides the icon but keeps the old item and its
    // selection mark.
    _multiSlots[i]->ClearSlot(false);
    _multiSlots[i]->Setup(
        [self](bool s, std::shared_ptr<cItemData> item, int32_t idx) {
          if (self) self->ClickRefineSlot(s, std::move(item), idx);
        },
        static_cast<int32_t>(i));
  }
  for (auto& m : _imgSectionsActive) refine::SetShown(m, false);
  if (!filter) filter = std::make_shared<cRefineFilterData>();
  // Artifacts are not taken in multi refine. Such an item is dropped here and the panel opens with
  // the ALL tab, as it does without an item.
  if (equip && MultiTabOf(*equip) != eInventoryFilterType::ARTIFACT) {
    if (_multiSlots[0]) _multiSlots[0]->SetupItem(equip);
    filter->mainTapType = MultiTabOf(*equip);
    _refineItemType = equip->ItemSubType();
  } else {
    equip.reset();
    filter->mainTapType = eInventoryFilterType::ALL;
  }
  if (material && MultiTabOf(*material) != eInventoryFilterType::ARTIFACT) {
    material->IsSelected = true;
    // The list and the slot must both know the stone: the list supplies the Uids to send, the slot
    // the kind and the count.
    _useMaterialList.push_back(material);
  } else {
    material.reset();
  }
  if (_inventory) {
    _inventory->Init(
        filter,
        [self](bool s, std::shared_ptr<cItemData> i) {
          if (self) self->ClickInvenItem(s, std::move(i));
        },
        [self](bool s, std::shared_ptr<cItemData> i) {
          if (self) self->ClickInvenMaterial(s, std::move(i));
        },
        [self](bool on) {
          if (self) self->SetMultiSlotType(on);
        },
        [self](std::shared_ptr<cItemData> i) {
          if (self) self->RegistSameItems(std::move(i));
        });
    _inventory->Setup(eRefineType::MULTI, filter, equip, nullptr, false);
  }
  if (_materialSlot) {
    // The callback answers true when the panel is gone, the same answer ClickRefineMaterialSlot
    // gives while a run is on.
    _materialSlot->Init([self](std::shared_ptr<cItemData> i) { return !self || self->ClickRefineMaterialSlot(std::move(i)); },
                        false);
    _materialSlot->SetupItem(material);
  }
  // Must come last, as it reads the registered items and the stone in the slot to decide which row
  // and which buttons to offer.
  SetUIAutoRefine();
}

void UIEntry_RefineMulti::Setup(const engine::AnyArgs& args_) {
  Setup(items::ArgOr(args_, 0, std::shared_ptr<cItemData>()), items::ArgOr(args_, 1, std::shared_ptr<cItemData>()),
        items::ArgOr(args_, 2, std::shared_ptr<cRefineFilterData>()));
}

std::shared_ptr<cItemData> UIEntry_RefineMulti::GetEquipData() const {
  for (const auto& s : _multiSlots)
    if (s && s->ItemData()) return s->ItemData();
  return nullptr;
}

std::shared_ptr<cItemData> UIEntry_RefineMulti::GetMaterialData() const {
  // With several stacks in use this call also changes their marks: bound stacks end up selected,
  // the others not. The last bound stack is returned; without one the answer is the item in the
  // material slot.
  if (_useMaterialList.size() > 1) {
    std::shared_ptr<cItemData> bound;
    for (const auto& m : _useMaterialList) {
      const auto& basic = m->ItemBasicTableRecord();
      m->IsSelected = basic && basic->BOUND_TYPE == eItemBoundType::BOUND;
      if (m->IsSelected) bound = m;
    }
    if (bound) return bound;
  }
  return _materialSlot ? _materialSlot->ItemData() : nullptr;
}

void UIEntry_RefineMulti::RefreshMultiRegistSlot() {
  auto* dm = DataManager::inst();
  for (const auto& s : _multiSlots)
    if (s && s->ItemData() && (!dm || !dm->inventoryData().GetInvenItem(s->ItemData()->Uid()))) s->ClearSlot(false);
  if (_inventory) _inventory->RefreshInvenList(nullptr);
  SetUIAutoRefine();
  CalculateCost();
  if (UIManager::HasOpenWindow(MultiTooltipType())) UIManager::CloseWindow(false, MultiTooltipType(), std::nullopt);
}

// Removes the marks but keeps the items in their slots and the stacks in the list.
void UIEntry_RefineMulti::InitRegistedSelect() {
  for (const auto& s : _multiSlots)
    if (s && s->ItemData()) s->ItemData()->IsSelected = false;
  for (const auto& m : _useMaterialList) m->IsSelected = false;
}

void UIEntry_RefineMulti::SetUIAutoRefine() {
  const int32_t max = SystemInt("ITEM_REIN_MAX");
  if (IsLowering()) {
    ShowRows(true);
    int32_t a = max;
    // The item with the lowest step limits the choice, since the whole group is lowered together.
    // With items at 7 and 4, `a` is 4 and buttons 0 to 3 are usable, which end on steps 0 to 3.
    for (const auto& s : _multiSlots)
      if (s && s->ItemData()) a = std::min(a, s->ItemData()->RefineCount());
    for (size_t i = 0; i < kSteps; ++i)
      if (_btnDownSections[i]) _btnDownSections[i]->SetInteractable(static_cast<int32_t>(i) < a);
    if (_applyRefineCount == 0 || _applyRefineCount > a) {
      // A choice made before a lower item joined may now be out of reach; keeping it would break
      // the cost count for that item.
      if (_applyRefineCount > a) _applyRefineCount = 0;
      for (auto& m : _imgDownSectionActive) refine::SetShown(m, false);
    }
    return;
  }
  ShowRows(false);
  int32_t n = 0;
  // Upward the highest item sets the limit. With items at 3 and 5, `n` is 5 and the first usable
  // button is index 5, which stands for step 6.
  for (const auto& s : _multiSlots)
    if (s && s->ItemData()) n = std::max(n, s->ItemData()->RefineCount());
  for (size_t i = 0; i < kSteps; ++i)
    if (_btnSections[i]) _btnSections[i]->SetInteractable(static_cast<int32_t>(i) >= n);
  // A target that the highest item has already reached is dropped. This also happens after a reply
  // in the middle of a run, when an item arrives at the target.
  if (_applyRefineCount <= n) {
    _applyRefineCount = 0;
    for (auto& m : _imgSectionsActive) refine::SetShown(m, false);
  }
}

void UIEntry_RefineMulti::OnClickSection(size_t i) {
  const int32_t count = static_cast<int32_t>(i) + 1;
  // A second click on the chosen step takes the choice back.
  if (_applyRefineCount == count) {
    _applyRefineCount = 0;
    _refineType = eRefineType::MULTI;
    refine::SetShown(_imgSectionsActive[i], false);
  } else {
    for (auto& m : _imgSectionsActive) refine::SetShown(m, false);
    _applyRefineCount = count;
    _refineType = eRefineType::MULTI_AUTO;
    refine::SetShown(_imgSectionsActive[i], true);
    // Button index 5 stands for step 6, the lowest target that brings up the notice.
    if (count >= 6 && !refine::IsSkippedToday("RefineNoticeSkipDay")) OpenHighTargetNotice();
  }
  CalculateCost();
}

void UIEntry_RefineMulti::OpenHighTargetNotice() {
  engine::Ref<UIEntry_RefineMulti> self(this);
  Utils::OpenCheckBoxPopup("SafeRefineNoticeSkipDay", Loc("UI_POPUP_NOTIFICATION_TOP"),
                           Loc("UI_POPUP_SAFETY_REIN_OVER_MULTI"), eDialogButtonType::MiddleButton, [self] {
                             // Runs from the first popup's button, so it looks at the stone that
                             // is in the slot at that moment. The second popup follows just for a
                             // safe stone.
                             if (!self || !self->_materialSlot) return;
                             const auto material = self->_materialSlot->ItemData();
                             if (MultiKindOf(material) != eMaterialKind::Safe) return;
                             const auto& basic = material->ItemBasicTableRecord();
                             Utils::OpenCheckBoxPopup(
                                 "SafeRefineNoticeSkipDay", Loc("UI_POPUP_NOTIFICATION_TOP"),
                                 TableManager::GetLocalizeString("UI_POPUP_REIN_FAIL_STOP_USE_NOTI",
                                                                 {basic ? Utils::GetItemName(*basic, "") : std::string()}),
                                 eDialogButtonType::LeftButton | eDialogButtonType::RightButton, {});
                           });
}

void UIEntry_RefineMulti::OnClickDownSection(size_t i) {
  // The choice is one above the step it ends on: button 0 gives count 1, which lowers the items to
  // step 0.
  const int32_t count = static_cast<int32_t>(i) + 1;
  if (_applyRefineCount != count) {
    for (auto& m : _imgDownSectionActive) refine::SetShown(m, false);
    _applyRefineCount = count;
    refine::SetShown(_imgDownSectionActive[i], true);
  } else {
    _applyRefineCount = 0;
    refine::SetShown(_imgDownSectionActive[i], false);
  }
  // Lowering goes out as a single direct request, so the type stays MULTI and does not become
  // MULTI_AUTO as for an upward step.
  _refineType = eRefineType::MULTI;
  // Has to run before CalculateCost, so that a count above the lowest item is gone before it is
  // priced.
  SetUIAutoRefine();
  CalculateCost();
}

void UIEntry_RefineMulti::CalculateCost() {
  if (_applyRefineCount == 0) {
    SetText(_txtRefineCost, "0");
    if (_btnRefine) _btnRefine->SetInteractable(false);
    return;
  }
  std::vector<MultiItem> items;
  for (const auto& s : _multiSlots) {
    if (!s || !s->ItemData()) continue;
    const auto* equips = TableManager::itemEquipTable();
    std::shared_ptr<tbl::cItemEquipTable_Record> r;
    const bool found = equips && equips->Records() && equips->TryGetRecord(s->ItemData()->Index(), r) && r;
    // An item without an equipment record still counts with price index 0, so its steps go into
    // the number of stones needed.
    items.push_back({found ? r->PRICE_INDEX : 0, s->ItemData()->RefineCount()});
  }
  // No registered item means a count of 0, and both the cost and the need stay 0.
  const MultiCost c = refine::CalculateCost(items.data(), items.size(), _applyRefineCount, IsLowering());
  // The pattern groups thousands, so 1234567 is shown as 1,234,567.
  SetText(_txtRefineCost, runtime::Format("{0:###,##0}", {c.vis}));
  auto* dm = DataManager::inst();
  const auto material = _materialSlot ? _materialSlot->ItemData() : nullptr;
  if (_btnRefine)
    _btnRefine->SetInteractable(dm && dm->GetCurrencyCount(eNetCurrencyType::VIS) >= c.vis && material &&
                                material->StackCount() >= c.need);
}

int32_t UIEntry_RefineMulti::GetRefeineValue() const {
  const int32_t max = SystemInt("ITEM_REIN_MAX");
  int32_t lowest = max;
  for (const auto& s : _multiSlots)
    if (s && s->ItemData()) lowest = std::min(lowest, s->ItemData()->RefineCount());
  // Lowering does not use the safe step. Passing 0 avoids the lookup in Safety, which would log an
  // error if the key were missing.
  return refine::GetRefeineValue(lowest, _applyRefineCount, IsLowering() ? 0 : Safety(), IsLowering());
}

void UIEntry_RefineMulti::OnClickRefine() {
  if (_refineItemType == eNetItemSubType::NONE || !_materialSlot || !_materialSlot->ItemData() || !AnyRegistered())
    return;
  if (_applyRefineCount == 0) return Utils::OpenMsg("UI_REIN_STEP_SETTING");
  // Blocks a second click while the request is out. The reply handlers and AutoRefineCancel enable
  // the button again.
  if (_btnRefine) _btnRefine->SetInteractable(false);
  StopAuto();
  const int32_t r = GetRefeineValue();
  if (IsLowering()) return SendPkt_MultiRefine(ResourceUids(), r);
  // One request is enough when it reaches the target and the target is within the safe step. With
  // a safe step of 6 and the lowest item at 2, target 5 gives r = 5 and is sent directly; target 9
  // gives r = 6, which falls short, so the automatic run starts. Target 7 from step 6 gives r = 7
  // but lies above the safe step, so it too becomes a run.
  if (r >= _applyRefineCount && Safety() >= r) return SendPkt_MultiRefine(ResourceUids(), r);
  _corAutoRefine = StartRoutine(AutoMultiRefine());
}

void UIEntry_RefineMulti::OnClickProbability() {
  const auto equip = GetEquipData();
  const auto material = _materialSlot ? _materialSlot->ItemData() : nullptr;
  if (!equip || !material) return Utils::OpenMsg("ERRMSG_REIN_MULTI_RATE_EMPTY");
  UIManager::OpenWindow<UIPopup_RefineProbability>(
      engine::AnyList{engine::Any(equip), engine::Any(material), engine::Any(_applyRefineCount)});
}

void UIEntry_RefineMulti::SendPkt_MultiRefine(std::vector<uint64_t> resources, int32_t apply) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  const bool lowering = IsLowering();
  // Decided when sending and captured for the reply, so the answer is treated as it was asked for
  // even if the stone in the slot has changed by then.
  const bool direct = lowering || Safety() >= apply;
  _isRefine = true;
  std::vector<std::shared_ptr<cItemData>> before;
  std::vector<std::shared_ptr<NetPacket::sNetMultiRefineItemBaseT>> list;
  for (const auto& s : _multiSlots) {
    if (!s || !s->ItemData()) continue;
    const auto& item = s->ItemData();
    // The popup needs the items as they were. The live objects are changed later by Apply, so
    // copies are taken now, also of items that are skipped below.
    before.push_back(cItemData::CopyOf(*item));
    // Items already at the requested step are not sent again: with apply 6, an item at 7 stays out
    // and one at 4 goes in. The test does not hold for lowering, where the items stand above the
    // requested step.
    if (!lowering && item->RefineCount() >= 1 && item->RefineCount() >= apply) continue;
    auto entry = std::make_shared<NetPacket::sNetMultiRefineItemBaseT>();
    entry->ItemUid = item->Uid();
    // A worn item is sent together with its wearer, who is found by looking for the same Uid in
    // the matching equipment slot of each hero.
    if (item->IsEquipped) {
      const eNetEquipType slot = ::VORN::Extensions::ToEquipType(item->ItemSubType());
      for (const auto& [uid, hero] : dm->HaveCharacterDatas()) {
        const auto worn = hero ? hero->GetEquippedItem(slot) : nullptr;
        if (worn && worn->Uid() == item->Uid()) {
          entry->CharUid = uid;
          break;
        }
      }
    }
    list.push_back(std::move(entry));
  }
  // Stays set until the refine is over; RecvDirect, AutoRefineCancel and the end of
  // AutoMultiRefine clear it.
  dm->IsWaitChangeCharStat = true;
  engine::Ref<UIEntry_RefineMulti> self(this);
  // The reply has no result field: a refusal (the request's time-out, a
  // close, the server's error push) still reaches the handler, which unlocks
  // the window; the network shows the refusal.
  NetworkManager::inst().SendItemMultiRefine(
      std::move(list), static_cast<int8_t>(apply), std::move(resources),
      std::function<void(Reply)>(TakesEveryRefusal<NetPacket::C2S::sNetRecv_ItemMultiRefineT>{
          [self, direct, before = std::move(before)](const Reply& reply) {
            if (!self) return;
            // Without this branch _isRefine would stay set after a refusal, and a running loop
            // would keep waiting.
            if (!reply || IsRefusal()) {
              if (!reply) engine::Log::Error("UIEntry_RefineMulti: an empty multi refine reply");
              return self->AutoRefineCancel();
            }
            if (direct)
              self->RecvDirect(reply);
            else
              self->RecvThroughPopup(reply, before);
          }}));
}

void UIEntry_RefineMulti::RaiseRefined() {
  EventManager* bus = EventManager::inst();
  if (!bus) return;
  for (size_t i = 0; i < kSlots; ++i)
    bus->OnItemRefine(_multiSlots[i] ? _multiSlots[i]->ItemData() : nullptr, i + 1 == kSlots);
}

// SetUIAutoRefine may drop a target that has now been reached, so it comes before the cost is
// worked out again.
void UIEntry_RefineMulti::AfterResult() {
  RaiseRefined();
  if (EventManager* bus = EventManager::inst()) bus->OnItemRefresh(nullptr, cItemRefresh::eType::InInven);
  SetUIAutoRefine();
  CalculateCost();
  ReSetupMaterialSlot();
  if (_btnRefine) _btnRefine->SetInteractable(true);
}

void UIEntry_RefineMulti::RecvDirect(const Reply& reply) {
  for (const auto& entry : reply->ResultList) {
    if (!entry) continue;
    MyDebug::LogNet([&] { return runtime::Format("RecvPkt Item MultiRefine, Result : {0}", {EnumText(entry->Result)}); });
    // Entries are applied as they are read, so those before an unexpected result keep their new
    // state when the run is cancelled here.
    if (!MultiHandled(entry->Result)) return AutoRefineCancel();
    if (!entry->ItemInfo || !entry->ItemInfo->ItemBaseInfo) {
      engine::Log::Error("UIEntry_RefineMulti: a result without its item");
      continue;
    }
    if (Slot* slot = SlotOf(entry->ItemInfo->ItemBaseInfo->Uid)) {
      const auto item = slot->ItemData();
      // Updates the existing object, so the other holders of the same shared item see the new step
      // too.
      item->Apply(*entry->ItemInfo);
      slot->SetupItemResult(item, entry->Result);
    }
  }
  RaiseRefined();
  if (_inventory) {
    _inventory->RefreshInvenList(nullptr);
    _inventory->RefreshMaterialList();
  }
  if (EventManager* bus = EventManager::inst()) bus->OnItemRefresh(nullptr, cItemRefresh::eType::InInven);
  SetUIAutoRefine();
  CalculateCost();
  ReSetupMaterialSlot();
  if (_btnRefine) _btnRefine->SetInteractable(true);
  // Tells a waiting AutoMultiRefine that the reply has been dealt with. It comes after the items
  // are updated, since the loop reads their steps next.
  _isRefine = false;
  if (auto* dm = DataManager::inst()) dm->IsWaitChangeCharStat = false;
  GameServices::Sound().PlaySE("SE_UI_REIN_SUCCESS_01");
}

void UIEntry_RefineMulti::ApplyResult(const Reply& reply) {
  const int32_t max = SystemInt("ITEM_REIN_MAX");
  for (const auto& entry : reply->ResultList) {
    if (!entry || !entry->ItemInfo || !entry->ItemInfo->ItemBaseInfo) continue;
    Slot* slot = SlotOf(entry->ItemInfo->ItemBaseInfo->Uid);
    if (!slot) continue;
    switch (entry->Result) {
      case eNetResultType::SUCCESS:
        slot->ItemData()->Apply(*entry->ItemInfo);
        // An item at the maximum step cannot be refined further and leaves the panel, so later
        // rounds neither send it nor count it as the lowest.
        if (entry->ItemInfo->Refine == max)
          slot->ClearSlot(false);
        else
          slot->SlotRefresh();
        break;
      // The item keeps its step, so the reply's data is not applied and the slot is just drawn
      // again.
      case eNetResultType::FAIL_REFINE_SAFE_ITEM: slot->SlotRefresh(); break;
      case eNetResultType::FAIL_REFINE_DESTROY_ITEM: slot->ClearSlot(false); break;
      default: break;
    }
  }
  AfterResult();
}

void UIEntry_RefineMulti::RecvThroughPopup(const Reply& reply, std::vector<std::shared_ptr<cItemData>> before) {
  // Checks the whole list before anything is shown or applied, so an unexpected result leaves the
  // items untouched.
  for (const auto& entry : reply->ResultList)
    if (entry && !MultiHandled(entry->Result)) return AutoRefineCancel();
  engine::Ref<UIEntry_RefineMulti> self(this);
  // Changes nothing until the popup calls it, so the panel does not give the outcome away
  // beforehand.
  MultiAction result = [self, reply] {
    if (self) self->ApplyResult(reply);
  };
  MultiAction end = [self] {
    if (!self) return;
    // This is what AutoMultiRefine polls for, so the next request waits until the popup has ended.
    self->_isRefine = false;
    if (self->_inventory) self->_inventory->RefreshMaterialList();
  };
  // The popup's multiple form has no stop of its own: the refine panel's stop cancels the run.
  UIManager::OpenWindow<UIPopup_RefineReward>(engine::AnyList{
      engine::Any(sRefineInfo{_refineType, _applyRefineCount}), engine::Any(std::move(before)), engine::Any(reply),
      engine::Any(std::move(result)), engine::Any(std::move(end))});
}

// Sends one request per round and works out the step anew from the lowest item left. With a safe
// step of 6, target 8 and an item at 2, the rounds ask for 6, 7 and 8 if all succeed. The panel
// can disappear during a wait, so `self` is tested after each one that is followed by more work.
engine::Routine UIEntry_RefineMulti::AutoMultiRefine() {
  engine::Ref<UIEntry_RefineMulti> self(this);
  _isAutoCycle = _isRefine = _isAutoRefining = true;
  while (self && self->_isAutoCycle) {
    self->SendPkt_MultiRefine(self->ResourceUids(), self->GetRefeineValue());
    // However late the reply, the cycle goes on from it; the request's own
    // time-out comes as a refusal, which cancels the task.
    while (self && self->_isRefine) {
      co_await engine::WaitForSeconds{0.1f};
      if (!self) co_return;
      if (self->_isRefine && refine::ReplyLost("UIEntry_RefineMulti")) {
        // Both flags are needed: the first ends the wait, the second keeps the loop from sending
        // again over a lost connection.
        self->_isRefine = false;
        self->_isAutoCycle = false;
      }
    }
    if (!self || !self->_isAutoCycle) break;
    int32_t lowest = INT32_MAX;
    for (const auto& s : self->_multiSlots)
      if (s && s->ItemData()) lowest = std::min(lowest, s->ItemData()->RefineCount());
    const auto material = self->_materialSlot ? self->_materialSlot->ItemData() : nullptr;
    // INT32_MAX means that no slot holds an item, for instance after the last one was destroyed. A
    // target that SetUIAutoRefine has set back to 0 passes the `lowest` test as well and ends the
    // run.
    if (lowest == INT32_MAX || lowest >= self->_applyRefineCount || !material || material->StackCount() == 0)
      self->_isAutoCycle = false;
    // The pause also follows the final round, so the last result stays visible before the popup is
    // closed below.
    co_await engine::WaitForSeconds{1.5f};
  }
  if (!self) co_return;
  // Reached when the loop ends by itself. AutoRefineCancel stops the routine before this point and
  // therefore does the same tidying on its own.
  self->SortLeftItem();
  self->_isAutoRefining = false;
  if (auto* dm = DataManager::inst()) dm->IsWaitChangeCharStat = false;
  MultiCloseReward();
  if (self->_inventory) self->_inventory->RefreshInvenList(nullptr);
}

// Stops the routine but leaves the flags as they are; AutoRefineCancel resets those too.
void UIEntry_RefineMulti::StopAuto() { StopRoutine(_corAutoRefine); }

void UIEntry_RefineMulti::AutoRefineCancel() {
  StopAuto();
  // _isAutoRefining must be cleared here, or the panel would go on ignoring clicks after a
  // cancelled run.
  _isAutoCycle = _isRefine = _isAutoRefining = false;
  if (_btnRefine) _btnRefine->SetInteractable(true);
  if (auto* dm = DataManager::inst()) dm->IsWaitChangeCharStat = false;
  SortLeftItem();
  if (_inventory) {
    _inventory->RefreshInvenList(nullptr);
    _inventory->RefreshMaterialList();
  }
  if (UIManager::HasOpenWindow<UIPopup_RefineReward>()) MultiCloseReward();
}

void UIEntry_RefineMulti::SortLeftItem() {
  // The items are collected first because filling the slots overwrites them. Slots holding A,
  // nothing and C become A, C and nothing.
  std::vector<std::shared_ptr<cItemData>> left;
  for (const auto& s : _multiSlots)
    if (s && s->ItemData()) left.push_back(s->ItemData());
  for (size_t i = 0; i < kSlots; ++i) {
    if (!_multiSlots[i]) continue;
    if (i < left.size()) {
      left[i]->IsSelected = true;
      // ShowResult may have switched this slot's object off after a destroyed item.
      _multiSlots[i]->gameObject()->SetActive(true);
      _multiSlots[i]->SetupItem(left[i]);
    } else {
      _multiSlots[i]->ClearSlot(true);
    }
  }
  // With nothing left the chosen step has no meaning, so the choice, the buttons and the cost go
  // back to their empty state.
  if (left.empty()) {
    _applyRefineCount = 0;
    SetUIAutoRefine();
    CalculateCost();
  }
}

void UIEntry_RefineMulti::ReSetupMaterialSlot() {
  // Only a combination of stacks has to be rebuilt; a single stack is in the slot as itself.
  if (_useMaterialList.size() <= 1 || !_materialSlot) return;
  auto* dm = DataManager::inst();
  int64_t sum = 0;
  // Drops the stacks that the refine used up and adds up the rest in the same pass. The predicate
  // runs once per stack, so each one held is counted once.
  std::erase_if(_useMaterialList, [&](const std::shared_ptr<cItemData>& m) {
    const auto held = dm ? dm->inventoryData().GetInvenItem(m->Uid()) : nullptr;
    if (!held) return true;
    sum += held->StackCount();
    return false;
  });
  if (_useMaterialList.size() == 1)
    _materialSlot->SetupItem(_useMaterialList.front());
  else if (_useMaterialList.size() > 1)
    _materialSlot->SetupItem(std::make_shared<cItemData>(_useMaterialList.front()->Index(), sum));
  else
    _materialSlot->SetupItem(nullptr);
  if (_inventory) _inventory->RefreshMaterialList();
}

// Empties the item slots and the family but keeps the stone; callers that change the stone too do
// so themselves.
void UIEntry_RefineMulti::ResetSlot() {
  for (const auto& s : _multiSlots)
    if (s) s->ClearSlot(false);
  _refineItemType = eNetItemSubType::NONE;
  if (_inventory) {
    _inventory->InitSelectItem(true, nullptr);
    _inventory->RefreshInvenList(nullptr);
  }
}

void UIEntry_RefineMulti::ClickInvenItem(bool select, std::shared_ptr<cItemData> item) {
  if (_isAutoRefining || !item) return;
  if (_multiSlotType == eRefineMultiSlotType::TOOLTIP) return MultiOpenTooltip(item);
  if (select) {
    if (item->ItemSubType() == eNetItemSubType::ARTIFACT) return;
    // The item is already in a slot, so its mark is set again and no second slot is taken.
    if (Registered(item)) {
      item->IsSelected = true;
      if (_inventory) _inventory->RefreshInvenList(item);
      return;
    }
    // An item of another family replaces the whole selection, for example a ring after weapons.
    // For the first item the family is still NONE, and the reset merely clears empty slots.
    if (!refine::CheckSameRefineType(_refineItemType, item->ItemSubType())) ResetSlot();
    _refineItemType = item->ItemSubType();
    const auto material = _materialSlot ? _materialSlot->ItemData() : nullptr;
    // An item at step 0 cannot go lower. The item is kept and the lowering stone gives way,
    // together with the chosen step. IsLowering being true also means that `material` is not null
    // in this branch.
    if (IsLowering() && item->RefineCount() == 0) {
      if (Slot* empty = FirstEmptySlot()) {
        item->IsSelected = true;
        empty->SetupItem(item);
      }
      OpenUnableNotice();
      material->IsSelected = false;
      _materialSlot->ClearItemData();
      _materialSlot->SetupItem(nullptr);
      _applyRefineCount = 0;
      _refineType = eRefineType::MULTI;
      if (_inventory) _inventory->RefreshInvenList(item);
      return;
    }
    // The newly clicked item wins over a stone that does not fit it. In ClickInvenMaterial it is
    // the other way round: there the stone stays and the items go.
    if (material && !refine::CheckSameMaterialType(_refineItemType, material->ItemSubType())) {
      for (const auto& m : _useMaterialList) m->IsSelected = false;
      _useMaterialList.clear();
      _materialSlot->ClearItemData();
      _materialSlot->SetupItem(nullptr);
    }
    if (Slot* empty = FirstEmptySlot()) {
      empty->SetupItem(item);
      if (_inventory) _inventory->RefreshInvenList(item);
    } else {
      // The slots are full, so the mark is taken back to keep the list in step with them.
      item->IsSelected = false;
      Utils::OpenMsg("ERR_MSG_MULTIREIN_EXCEEDED");
    }
  } else {
    for (const auto& s : _multiSlots)
      if (s) s->ClearSlot(item);
    if (_inventory) {
      _inventory->InitSelectItem(false, item);
      _inventory->RefreshInvenList(nullptr);
    }
  }
  SetUIAutoRefine();
  CalculateCost();
}

void UIEntry_RefineMulti::ClickInvenMaterial(bool select, std::shared_ptr<cItemData> material) {
  if (_isAutoRefining || !material) return;
  if (_multiSlotType == eRefineMultiSlotType::TOOLTIP) return MultiOpenTooltip(material);
  if (select) {
    if (material->ItemSubType() == eNetItemSubType::ARTIFACT_REIN_STONE) {
      material->IsSelected = false;
      return;
    }
    const bool lowering = MultiKindOf(material) == eMaterialKind::Lowering;
    const bool anyAtZero = std::any_of(_multiSlots.begin(), _multiSlots.end(), [](const auto& s) {
      return s && s->ItemData() && s->ItemData()->RefineCount() == 0;
    });
    // Here the stone is refused and the items stay, since one of them already stands at step 0 and
    // cannot be lowered.
    if (lowering && anyAtZero) {
      material->IsSelected = false;
      return OpenUnableNotice();
    }
    if (!refine::CheckSameMaterialType(_refineItemType, material->ItemSubType())) {
      ResetSlot();
      for (const auto& m : _useMaterialList) m->IsSelected = false;
      _useMaterialList.clear();
    }
    // Clears the marks of the other stones first; those that stay in use are marked again below.
    if (_inventory)
      for (const auto& m : _inventory->MaterialListList())
        if (m != material) m->IsSelected = false;
    const auto slotted = _materialSlot ? _materialSlot->ItemData() : nullptr;
    const auto& slottedBasic = slotted ? slotted->ItemBasicTableRecord() : nullptr;
    // The clicked stone joins the one in the slot when that stone's record names it as connected.
    // The list must not be empty: after a change of family above, the slot still holds the old
    // stone, which must not be combined with the new one.
    if (slottedBasic && slottedBasic->ITEM_CONNECT_INDEX == material->Index() && !_useMaterialList.empty()) {
      _useMaterialList.push_back(material);
      for (const auto& m : _useMaterialList) m->IsSelected = true;
      // The slot gets a new item with the sum, so 5 in the slot and 3 clicked show 8.
      _materialSlot->SetupItem(
          std::make_shared<cItemData>(slotted->Index(), slotted->StackCount() + material->StackCount()));
    } else {
      if (!slotted) material->IsSelected = true;
      material->IsSelected = true;
      _useMaterialList = {material};
      if (_materialSlot) _materialSlot->SetupItem(material);
    }
    if (_inventory) _inventory->RefreshMaterialList();
    ShowRows(lowering);
    SetUIAutoRefine();
    CalculateCost();
    return;
  }
  material->IsSelected = false;
  std::erase(_useMaterialList, material);
  // When one of several stacks is taken out, the first remaining stack takes over the slot.
  if (!_useMaterialList.empty()) {
    if (_materialSlot) _materialSlot->SetupItem(_useMaterialList.front());
  } else {
    if (_materialSlot) {
      _materialSlot->ClearItemData();
      _materialSlot->SetupItem(nullptr);
    }
    ShowRows(false);
    SetUIAutoRefine();
  }
  if (_inventory) _inventory->RefreshMaterialList();
  CalculateCost();
}

bool UIEntry_RefineMulti::ClickRefineMaterialSlot(std::shared_ptr<cItemData> item) {
  if (_isAutoRefining) return true;
  // With several stacks the slot shows a made-up item, so the marks have to be cleared on the real
  // stacks instead of on `item`.
  if (_useMaterialList.size() > 1)
    for (const auto& m : _useMaterialList) m->IsSelected = false;
  else if (item)
    item->IsSelected = false;
  if (_materialSlot) _materialSlot->ClearItemData();
  if (_inventory) _inventory->RefreshMaterialList();
  ShowRows(false);
  // Follows ClearItemData because the row and the buttons depend on the stone in the slot.
  SetUIAutoRefine();
  CalculateCost();
  return false;
}

void UIEntry_RefineMulti::ClickRefineSlot(bool select, std::shared_ptr<cItemData> item, int32_t slotIndex) {
  if (_isAutoRefining) return;
  if (_multiSlotType == eRefineMultiSlotType::TOOLTIP) {
    if (item) MultiOpenTooltip(item);
  } else {
    if (slotIndex >= 0 && static_cast<size_t>(slotIndex) < kSlots && _multiSlots[slotIndex])
      _multiSlots[slotIndex]->ClearSlot(false);
    if (_inventory) {
      _inventory->InitSelectItem(false, item);
      _inventory->RefreshInvenList(nullptr);
    }
  }
  (void)select;
  SetUIAutoRefine();
  CalculateCost();
}

void UIEntry_RefineMulti::SetMultiSlotType(bool on) {
  _multiSlotType = on ? eRefineMultiSlotType::SELECT : eRefineMultiSlotType::TOOLTIP;
  if (!_inventory) return;
  if (!on) return _inventory->ChangeSelectMode(false, {}, {});
  std::vector<uint64_t> equips;
  for (const auto& s : _multiSlots)
    if (s && s->ItemData()) equips.push_back(s->ItemData()->Uid());
  // Going back to selecting hands the list the Uids in use, so that it can match its marks to the
  // slots.
  _inventory->ChangeSelectMode(true, equips, ResourceUids());
}

void UIEntry_RefineMulti::RegistSameItems(std::shared_ptr<cItemData> item) {
  if (_isAutoRefining) return;
  if (!item) return Utils::OpenMsg("UI_REIN_SAME_ITEM_SELECT");
  if (!FirstEmptySlot()) return Utils::OpenMsg("ERR_MSG_MULTIREIN_EXCEEDED");
  std::vector<std::shared_ptr<cItemData>> candidates;
  if (_inventory)
    for (const auto& e : _inventory->EquipItemList())
      if (e->Uid() != item->Uid() && e->Index() == item->Index() && !e->IsEquipped &&
          e->RefineCount() == item->RefineCount())
        candidates.push_back(e);
  // The message does not stop the call: the free slots are still filled from the first kSlots
  // candidates.
  if (candidates.size() > kSlots) Utils::OpenMsg("ERR_MSG_MULTIREIN_EXCEEDED");
  bool atZero = false;
  for (size_t i = 0; i < candidates.size() && i < kSlots; ++i) {
    if (Registered(candidates[i])) continue;
    if (Slot* empty = FirstEmptySlot()) {
      candidates[i]->IsSelected = true;
      empty->SetupItem(candidates[i]);
      atZero = atZero || candidates[i]->RefineCount() == 0;
    }
  }
  // The lowering stone gives way to newly added items at step 0, as in ClickInvenItem. IsLowering
  // is true only with a material slot present, so the pointer can be used without a test.
  if (IsLowering() && atZero) {
    OpenUnableNotice();
    _materialSlot->ClearItemData();
    _materialSlot->SetupItem(nullptr);
  }
  if (_inventory) _inventory->RefreshInvenList(item);
  SetUIAutoRefine();
  CalculateCost();
}

}  // namespace VORN
