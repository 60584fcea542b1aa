/*
 * Drives the bar from which items are used by tap, hot key or automatically: one HP potion slot
 * with a picker, and a strip of pages with item slots. State flows down from the quick-slot model
 * and the inventory: refresh events run the bar's Setup, which hands each page its place, and the
 * page hands its slots their item and auto-use flag. Requests flow up: a slot checks its own
 * cool-down, then asks the bar, whose _isRecvPkt flag is shared by the slots and holds back
 * further presses while a request is pending. Swipes across the strip turn pages, while a vertical
 * swipe on a slot switches its auto-use and cancels the page turn. RegisterTemplates builds the
 * objects and references that the other methods rely on.
 */
#include "ui/hud/skills/UIEntry_MainQuickSlot.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "rx/FrameOperators.h"
#include "rx/ObservableTriggers.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "state/StatFormulas.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/cOptionData.h"
#include "state/cQuickSlotData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/TableGeneration.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/hud/HudLayout.h"
#include "ui/framework/UIPointerRelay.h"
#include "ui/hud/skills/QuickSlotRules.h"

namespace VORN {

namespace {

// Index 0 stands for an empty slot and gives null without a table look-up, as does an unknown
// index or an unloaded table. Callers treat null as "nothing to show or use".
cItemBasicTable::RecordPtr ItemRow(int64_t index) {
  cItemBasicTable::RecordPtr row;
  const cItemBasicTable* table = TableManager::itemBasicTable();
  if (index == 0 || !table || !table->TryGetRecord(cItemBasicTable::Key(index), row)) return nullptr;
  return row;
}

cItemFunctionTable::RecordPtr FunctionRow(int64_t index) {
  cItemFunctionTable::RecordPtr row;
  const cItemFunctionTable* table = TableManager::itemFunctionTable();
  if (!table || !table->TryGetRecord(cItemFunctionTable::Key(index), row)) return nullptr;
  return row;
}

// A function row carries two values; the ability types behind both are gathered, so two items can
// be compared by effect and not by index.
std::vector<eNetAbilityType> AbilityTypesOf(const tbl::cItemFunctionTable_Record& f) {
  return TableManager::Skill::GetAllAbilityTypes(f.ITEM_FUNCTION_VALUE_01, f.ITEM_FUNCTION_VALUE_02);
}

// Limits the label's length: 0 and negative counts read "0", 99999999 is still written out, and
// 100000000 reads "99999999+".
std::string CountText(int64_t count) {
  if (count < 1) return "0";
  if (count > 99999999) return "99999999+";
  return std::to_string(count);
}

cInventoryData* Inventory() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->inventoryData() : nullptr;
}

// The cool-down is keyed by the item's sub-type and not its index, so two different items of one
// sub-type share a single cool-down.
CooltimeManager::SubKey ItemCoolKey(const tbl::cItemBasicTable_Record& row) { return EnumText(row.ITEM_TYPE_02); }

// ABILITY_TYPE_VALUE_01 of the first ability value of the level-1 row of the
// skill the item's function names; none when a look-up fails.
std::optional<float> HealingOf(int64_t itemIndex) {
  // The item index is also the key of its function row; that row's first value then serves as the
  // skill index for level 1.
  const auto function = FunctionRow(itemIndex);
  const cSkillLevelTable* levels = TableManager::skillLevelTable();
  const cSkillAbilityValueTable* values = TableManager::skillAbilityValueTable();
  if (!function || !levels || !values) return std::nullopt;
  cSkillLevelTable::RecordPtr level;
  if (!levels->TryGetRecord(cSkillLevelTable::Key(function->ITEM_FUNCTION_VALUE_01, 1), level) || !level)
    return std::nullopt;
  cSkillAbilityValueTable::RecordPtr value;
  if (!values->TryGetRecord(cSkillAbilityValueTable::Key(level->SKILL_ABILITYVALUE_INDEX_01), value) || !value)
    return std::nullopt;
  return static_cast<float>(value->ABILITY_TYPE_VALUE_01);
}

}  // namespace

// ---- The bar.

engine::Routine UIEntry_MainQuickSlot::Start() {
  // Listeners capture a Ref and test it before use, since a click, event or drag may still arrive
  // once the bar is gone. Subscriptions are tied to the bar through AddTo.
  _started = true;
  engine::Ref<UIEntry_MainQuickSlot> self(this);
  if (_btnQuickPotionSlot)
    _btnQuickPotionSlot->onClick().AddListener([self] {
      if (!self || !self->_quickPotionSlot) return;
      self->_quickPotionSlot->SetActive(!self->_quickPotionSlot->activeSelf());
      // Counts are refreshed after the toggle because the total label's visibility follows the
      // picker's new state.
      self->RefreshQuickHpPotionUI();
    });
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  add(_curSlot.Subscribe([self](const int& page) {
    if (self) self->ShowPageLight(page);
  }));
  add(EventManager::OnEventAsObservable(eEventType::QUICK_SLOT_REFRESH).Subscribe([self](const auto&) {
    // The bar's Setup ignores its arguments and reads the model afresh, so an empty argument list
    // is enough for a refresh.
    if (self) self->Setup(std::nullopt);
  }));
  add(EventManager::OnEventAsObservable(eEventType::INVENTORY_UPDATE).Subscribe([self](const auto&) {
    if (!self) return;
    self->Setup(std::nullopt);
    self->RefreshQuickHpPotionUI();
    self->SetHpPotionQuickSlotUI();
  }));
  add(EventManager::OnEventAsObservable<cInputHotKeySlotEvent>(eEventType::INPUT_HOTKEY_QUICK_SLOT)
          .Subscribe([self](const std::shared_ptr<cInputHotKeySlotEvent>& e) {
            if (!self || !e) return;
            // A hot key addresses a slot of the page in view, so the same key uses another item
            // once the page has turned.
            if (UISlot_MainQuickSlot* page = self->CurQuickSlot()) page->UseHotKey(e->_slot);
          }));
  if (UIDragRelay* swipe = UIDragRelay::On(_scrollRect.Get())) {
    swipe->onBegin = [self](const engine::Vector2& at) {
      if (self) self->OnScrollBeginDrag(at.x);
    };
    swipe->onEnd = [self](const engine::Vector2& at) {
      if (self) self->OnScrollEndDrag(at.x);
    };
  }
  if (_quickPotionSlot) _quickPotionSlot->SetActive(false);
  if (_txtTotalHpPotionCount) _txtTotalHpPotionCount->gameObject()->SetActive(false);
  co_return;
}

// Only the light whose position equals the page is lit; a page number outside the list turns them
// off.
void UIEntry_MainQuickSlot::ShowPageLight(int page) {
  for (size_t i = 0; i < _tglSlotLight.size(); ++i)
    if (_tglSlotLight[i]) _tglSlotLight[i]->SetActive(static_cast<int>(i) == page);
}

// The potion list is built only while it is empty, so later refreshes keep the buttons' bindings.
// Pages are limited by the lights when there are some: two lights and three pages set up two
// pages, while no lights at all set up three.
void UIEntry_MainQuickSlot::Setup(const engine::AnyArgs&) {
  if (_hpPotionIndexs.empty()) SetHpPotionIndexs();
  SetHpPotionQuickSlotUI();
  const size_t pages = _tglSlotLight.empty() ? _quickSlots.size() : _tglSlotLight.size();
  for (size_t i = 0; i < pages && i < _quickSlots.size(); ++i)
    if (_quickSlots[i])
      _quickSlots[i]->Setup(engine::AnyList{engine::Any(this),
                                            engine::Any(static_cast<int>(i))});
}

UISlot_MainQuickSlot* UIEntry_MainQuickSlot::CurQuickSlot() const {
  // Clamping comes before the cast, because a negative page turned into size_t would become a huge
  // number. A page of -1 therefore gives page 0, and one past the end gives null.
  const size_t page = static_cast<size_t>(std::max(0, _curSlot.Value()));
  return page < _quickSlots.size() ? _quickSlots[page].Get() : nullptr;
}

engine::Transform* UIEntry_MainQuickSlot::QuickSlotGroupTF() const {
  return _hpPotionItem ? _hpPotionItem->transform()->parent() : nullptr;
}

// Keeps the HP slot on a potion the player owns. The registered potion is replaced only when its
// own stock is gone and another HP potion is held; with none held, the old one stays registered
// and its count reads 0.
void UIEntry_MainQuickSlot::SetHpPotionQuickSlotUI() {
  DataManager* dm = DataManager::inst();
  cInventoryData* inventory = Inventory();
  if (!dm || !inventory) return;
  cQuickSlotData& model = dm->QuickSlotData();
  if (inventory->GetInvenItemCnt(model.HpPosionIndex()) < 1 &&
      inventory->GetInvenItemCntBySubType(eNetItemSubType::HP_POTION) > 0) {
    std::vector<quickslot::PotionHealing> potions;
    // Potions without a healing value are passed on too, with an empty optional, and the sorting
    // rule decides their place.
    for (const auto& item : inventory->GetInvenItemsBySubType(eNetItemSubType::HP_POTION))
      if (item) potions.push_back({item->Index(), HealingOf(item->Index())});
    // The option picks the direction of the ranking; the potion that comes first is registered in
    // the model, and the slot's Setup below reads it from there.
    const bool lowFirst = dm->OptionData().CheckHaveOptionSetting(eOptionCategory::CONTROL_ACQUIRE, 1);
    const std::vector<int64_t> order = quickslot::SortPotionHealing(std::move(potions), lowFirst);
    if (!order.empty()) model.RegistHpPotion(order.front());
  }
  if (_hpPotionItem)
    _hpPotionItem->Setup(engine::AnyList{engine::Any(this),
                                         engine::Any(model.HpPosionIndex()), engine::Any(true), engine::Any(-1),
                                         engine::Any(-1)});
}

// Closes the picker with its total, then registers the choice before the refresh, which reads the
// model back. A choice with no stock left would be replaced there by a potion that is held.
void UIEntry_MainQuickSlot::SetHpPotionSlotIndex(int64_t itemIndex) {
  if (_quickPotionSlot) _quickPotionSlot->SetActive(false);
  if (_txtTotalHpPotionCount) _txtTotalHpPotionCount->gameObject()->SetActive(false);
  if (DataManager* dm = DataManager::inst()) dm->QuickSlotData().RegistHpPotion(itemIndex);
  SetHpPotionQuickSlotUI();
}

// Fixes which potion each picker button stands for: position i in _hpPotionIndexs matches button,
// icon and count label i. RefreshQuickHpPotionUI depends on that match, so the order must not
// change without rebinding the buttons.
void UIEntry_MainQuickSlot::SetHpPotionIndexs() {
  struct Offered {
    int64_t index;
    int64_t strength;
  };
  std::vector<Offered> offered;
  detail::ForEachRow(TableManager::itemBasicTable(), [&](const cItemBasicTable::RecordPtr& row) {
    // Rows with a zero VARIABLE_VALUE are not offered, as this value is the strength by which the
    // picker is sorted.
    if (row && row->ITEM_TYPE_02 == eNetItemSubType::HP_POTION && row->VARIABLE_VALUE != 0)
      offered.push_back({row->ITEM_INDEX, row->VARIABLE_VALUE});
  });
  // Weakest first; the stable sort leaves potions of equal strength in the order the table gave
  // them.
  std::stable_sort(offered.begin(), offered.end(),
                   [](const Offered& a, const Offered& b) { return a.strength < b.strength; });
  _hpPotionIndexs.clear();
  for (const Offered& o : offered) _hpPotionIndexs.push_back(o.index);
  engine::Ref<UIEntry_MainQuickSlot> self(this);
  for (size_t i = 0; i < _btnHpPotions.size() && i < _hpPotionIndexs.size(); ++i) {
    if (!_btnHpPotions[i]) continue;
    // The listener takes a copy of the index, not a position in the list, which may be cleared and
    // rebuilt later.
    const int64_t potion = _hpPotionIndexs[i];
    // Clearing first keeps a second run from stacking listeners, which would register a potion
    // several times per click.
    _btnHpPotions[i]->onClick().RemoveAllListeners();
    _btnHpPotions[i]->onClick().AddListener([self, potion] {
      if (self) self->SetHpPotionSlotIndex(potion);
    });
  }
  for (size_t i = 0; i < _imgHpPotions.size(); ++i) {
    engine::Ref<engine::Image> image = _imgHpPotions[i];
    if (!image) continue;
    // The icon stays hidden until its sprite is delivered, so no blank or former picture shows;
    // icons beyond the offered potions stay hidden.
    image->gameObject()->SetActive(false);
    if (i >= _hpPotionIndexs.size()) continue;
    if (const auto row = ItemRow(_hpPotionIndexs[i]))
      UIManagerSprites::LoadItemIcon(row, [image](engine::Sprite* sprite) {
        if (!image) return;
        image->SetSprite(sprite);
        image->gameObject()->SetActive(true);
      });
  }
}

void UIEntry_MainQuickSlot::RefreshQuickHpPotionUI() {
  cInventoryData* inventory = Inventory();
  for (size_t i = 0; i < _btnHpPotions.size(); ++i) {
    Arvelin::UIButton* button = _btnHpPotions[i].Get();
    if (i >= _hpPotionIndexs.size()) {
      if (button) button->gameObject()->SetActive(false);
      break;
    }
    engine::Text* label = i < _txtHpPotionCounts.size() ? _txtHpPotionCounts[i].Get() : nullptr;
    // Without an inventory the count is taken as 0, which hides the button.
    SetHpPotionUI(inventory ? inventory->GetInvenItemCnt(_hpPotionIndexs[i]) : 0, button, label);
  }
  engine::Text* total = _txtTotalHpPotionCount.Get();
  if (!total) return;
  const bool open = _quickPotionSlot && _quickPotionSlot->activeSelf();
  total->gameObject()->SetActive(open);
  DataManager* dm = DataManager::inst();
  // The stock counts HP potions of each kind together, not just the registered one, because the
  // limit it is shown against is one family-wide quantity.
  const int64_t stock = inventory ? inventory->GetInvenItemCntBySubType(eNetItemSubType::HP_POTION) : 0;
  const float limit = dm ? dm->GetFamilyStat(eNetFamilyStatType::HP_POTION_QUANTITY) : 0.0f;
  total->SetText(runtime::Format("{0}/{1}", {stock, limit}));
}

// A potion that is out of stock loses its button altogether, so the label beneath it needs no
// update and keeps its old text.
void UIEntry_MainQuickSlot::SetHpPotionUI(int64_t count, Arvelin::UIButton* button, engine::Text* label) {
  if (count == 0) {
    if (button) button->gameObject()->SetActive(false);
    return;
  }
  if (button) button->gameObject()->SetActive(true);
  if (label) label->SetText(CountText(count));
}

// True means the press was taken up, not that a request went out: opening the confirmation or the
// refusal message also returns true. False means that a request is pending or that the item is not
// in stock.
bool UIEntry_MainQuickSlot::TrySendPkt_ItemUse(int64_t itemIndex, bool isNoSuccessMsg) {
  if (!_isRecvPkt) return false;
  cInventoryData* inventory = Inventory();
  std::shared_ptr<cItemData> item = inventory ? inventory->GetInvenItemByIndex(itemIndex) : nullptr;
  if (!item || item->StackCount() <= 0) return false;
  // Other items are sent straight away; a SOUL_CRYSTAL first needs the player's consent in a
  // dialog.
  if (item->ItemSubType() != eNetItemSubType::SOUL_CRYSTAL) {
    SendUse(item, isNoSuccessMsg);
    return true;
  }
  DataManager* dm = DataManager::inst();
  // In this area type the item is refused with a message before any dialog opens.
  if (dm && dm->curMapAreaType() == eNetAreaType::INSTANCE_GVG) {
    Utils::OpenMsg("ERRMSG_MAIL_NOT_USE_PLACE");
    return true;
  }
  engine::Ref<UIEntry_MainQuickSlot> self(this);
  DialogSetup s;
  s.title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP", {});
  s.contents = TableManager::GetLocalizeString("SOULCRYSTAL_DIE_USE", {});
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  s.buttonTexts = {TableManager::GetLocalizeString("UI_CANCEL_BUTTON", {}),
                   TableManager::GetLocalizeString("UI_OK_BUTTON", {})};
  // The lambda holds the item's shared_ptr, so the item object lives as long as the dialog's
  // action. The dialog closes on either button, but only the right one, labelled OK, sends the
  // use.
  s.onClickAction = [self, item](eDialogButtonType button) {
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    if (button == eDialogButtonType::RightButton && self) self->SendUse(item, false);
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
  return true;
}

// One request at a time; a lost reply frees the bar after two seconds.
void UIEntry_MainQuickSlot::SendUse(const std::shared_ptr<cItemData>& item, bool isNoSuccessMsg) {
  DataManager* dm = DataManager::inst();
  if (!dm || !item) return;
  // The flag falls before the call, so a reply delivered during Check_ItemUse itself can raise it
  // again and is not overwritten afterwards.
  _isRecvPkt = false;
  engine::Ref<UIEntry_MainQuickSlot> self(this);
  dm->Check_ItemUse(
      item, 1,
      [self](eNetResultType) {
        if (self) self->_isRecvPkt = true;
      },
      isNoSuccessMsg);
  // The previous timer must go before a new one starts. With a first request at 0 s, answered
  // early, and a second at 1.5 s, the old timer would otherwise free the bar at 2.0 s, only half a
  // second into the second request.
  _pendingRelease.Dispose();
  _pendingRelease = UpdateManager::OnDelayCall(quickslot::kPendingReleaseSeconds, [self] {
    if (self) self->_isRecvPkt = true;
  });
  rx::AddTo(_pendingRelease, this);
}

// Display mode makes the bar a mere picture: the picker's button disappears, and each slot blocks
// both presses and automatic use through its own flag.
void UIEntry_MainQuickSlot::DisPlayMode(bool display) {
  if (_btnQuickPotionSlot) _btnQuickPotionSlot->gameObject()->SetActive(!display);
  if (_hpPotionItem) _hpPotionItem->DisPlayMode(display);
  for (const auto& page : _quickSlots)
    if (page) page->DisplayMode(display);
}

// Called by a slot when a vertical swipe claims the gesture. Clearing the flag makes the following
// OnScrollEndDrag return at once, and the strip jumps back to its page; with a step of 310, page 2
// rests at x = -620.
void UIEntry_MainQuickSlot::CancelScrollDrag() {
  _isScrollDrag = false;
  if (_scrollRectTransform) _scrollRectTransform->SetAnchoredPosition({-static_cast<float>(_curSlot.Value()) * _scrollTotalSpacing, 0.0f});
}

void UIEntry_MainQuickSlot::OnScrollBeginDrag(float pointerX) {
  _scrollDragBegin = pointerX;
  _isScrollDrag = true;
  // A running page animation is stopped here, or it would keep writing the strip's position
  // against the finger.
  _pageTween.Dispose();
}

void UIEntry_MainQuickSlot::OnScrollEndDrag(float pointerX) {
  // The drag may have been cancelled by a slot's swipe in the meantime; then no page turn may
  // follow.
  if (!_isScrollDrag) return;
  _isScrollDrag = false;
  const int pages = static_cast<int>(std::max<size_t>(1, _quickSlots.size()));
  // Only the direction counts, not the distance: a release left of the starting point passes true.
  // The page count is at least 1, even with no pages bound.
  _curSlot.SetValue(quickslot::PageAfterDrag(_curSlot.Value(), pointerX < _scrollDragBegin, pages));
  if (!_scrollRectTransform) return;
  engine::Ref<engine::RectTransform> strip = _scrollRectTransform;
  // The animation starts where the finger left the strip and ends at the page's resting offset,
  // for instance -310 for page 1 with a step of 310. If the page did not change, it glides back.
  const float from = strip->anchoredPosition().x;
  const float to = -static_cast<float>(_curSlot.Value()) * _scrollTotalSpacing;
  _pageTween.Dispose();
  _pageTween = UpdateManager::OnValueUpdate(this, from, to, 0.15f).Subscribe([strip](const float& x) {
    if (strip) strip->SetAnchoredPosition({x, 0.0f});
  });
  rx::AddTo(_pageTween, this);
}

// ---- A page.

void UISlot_MainQuickSlot::Setup(const engine::AnyArgs& args_) {
  // Without arguments _slot keeps its value, which RegisterTemplates first set to the page's place
  // on the strip.
  engine::Ref<UIEntry_MainQuickSlot> bar;
  if (args_ && args_->size() >= 2) {
    (*args_)[0].TryGet(bar);
    (*args_)[1].TryGet(_slot);
  }
  DataManager* dm = DataManager::inst();
  for (size_t k = 0; k < _itemSlots.size(); ++k) {
    if (!_itemSlots[k]) continue;
    // Both values start afresh for each slot, so a place with no entry in the model is handed
    // index 0 and becomes empty instead of keeping its former item.
    int64_t index = 0;
    bool automatic = false;
    if (dm) {
      if (const auto* page = dm->QuickSlotData().SlotDatas().Find(_slot))
        if (const cQuickSlotInfo* info = page->Find(static_cast<int32_t>(k))) {
          index = info->_itemIndex;
          automatic = info->_isAutoUse;
        }
    }
    // Order and number matter: the slot's Setup reads these five by position and ignores a shorter
    // list.
    _itemSlots[k]->Setup(engine::AnyList{engine::Any(bar.Get()), engine::Any(index), engine::Any(automatic), engine::Any(_slot),
                                         engine::Any(static_cast<int>(k))});
  }
}

// Takes the same route as a tap, cool-down checks included. Places outside the page and unbound
// slots are ignored.
void UISlot_MainQuickSlot::UseHotKey(int subSlot) {
  if (subSlot < 0 || static_cast<size_t>(subSlot) >= _itemSlots.size() || !_itemSlots[subSlot]) return;
  _itemSlots[subSlot]->SendPkt_ItemUse(false);
}

// Collects what the rule needs to know about the page: each slot's item, its auto-use flag and its
// ability types. An item without a function row matches nothing.
bool UISlot_MainQuickSlot::IsAbilityTypeAllMatch(int64_t itemIndex) const {
  const auto function = FunctionRow(itemIndex);
  if (!function) return false;
  std::vector<quickslot::PageSlotFacts> page;
  for (const auto& slot : _itemSlots) {
    if (!slot) continue;
    // A slot whose item has no function row is still listed, marked by hasFunction = false, so the
    // rule sees the whole page.
    quickslot::PageSlotFacts f{slot->ItemIndex(), slot->IsAutoUse(), false, {}};
    if (const auto other = FunctionRow(slot->ItemIndex())) {
      f.hasFunction = true;
      f.abilityTypes = AbilityTypesOf(*other);
    }
    page.push_back(std::move(f));
  }
  return quickslot::IsAbilityTypeAllMatch(itemIndex, AbilityTypesOf(*function), page);
}

void UISlot_MainQuickSlot::DisplayMode(bool display) {
  for (const auto& slot : _itemSlots)
    if (slot) slot->DisPlayMode(display);
}

// ---- An item slot.

void UISlot_MainQuickSlotItem::Awake() {
  Arvelin::UISlot::Awake();
  // The resting position is taken once, before auto-use shifts the slot. SetAutoUsing places the
  // slot relative to it, so repeated refreshes do not push it further down.
  if (engine::RectTransform* rect = Rect()) _initPosition = rect->anchoredPosition();
}

// Wires the slot to its presses and to the moments at which automatic use may become possible: a
// regular check, a status change or lost buff of one of the player's heroes, and the start of a
// fight.
engine::Routine UISlot_MainQuickSlotItem::Start() {
  engine::Ref<UISlot_MainQuickSlotItem> self(this);
  if (_btnSelect) {
    _btnSelect->onClick().AddListener([self] {
      if (self) self->SendPkt_ItemUse(false);
    });
    UIPressRelay* relay = UIPressRelay::On(_btnSelect->gameObject());
    // The button's click handles taps; these two only carry the pointer's height, from which
    // OnPointerUp measures a vertical swipe.
    relay->onDown = [self](const engine::Vector2& at) {
      if (self) self->OnPointerDown(at.y);
    };
    relay->onUp = [self](const engine::Vector2& at) {
      if (self) self->OnPointerUp(at.y);
    };
  }
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  // The first frame of each five-second window passes.
  add(rx::ThrottleFirst(rx::UpdateAsObservable(gameObject()), quickslot::kAutoUseWindowSeconds)
          .Subscribe([self](const rx::Unit&) {
            if (self && (self->_isAutoUse || self->_isForceAutoUse)) self->CheckAutoUsing();
          }));
  const auto ownHero = [](int32_t pawnId) {
    DataManager* dm = DataManager::inst();
    return dm && dm->IsUserPawn(pawnId);
  };
  // A slot that would not use its item does not ask whose status it is.
  add(EventManager::OnEventAsObservable<cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS)
          .Subscribe([self, ownHero](const std::shared_ptr<cPawnUpdateStatusEvent>& e) {
            if (self && e && self->IsAutoUseArmed() && ownHero(e->_pawnId)) self->CheckAutoUsing();
          }));
  add(EventManager::OnEventAsObservable<cBuffDeleteEvent>(eEventType::BUFF_DELETE)
          .Subscribe([self, ownHero](const std::shared_ptr<cBuffDeleteEvent>& e) {
            if (self && e && self->IsAutoUseArmed() && ownHero(e->_pawnId)) self->CheckAutoUsing();
          }));
  if (DataManager* dm = DataManager::inst())
    add(dm->IsMyPawnsAnyFightMode().Subscribe([self](const bool& fighting) {
      if (self && fighting) self->CheckAutoUsing();
    }));
  co_return;
}

// The order counts: InitUI blanks the count and the cool-down cover, SetUI fills in the item,
// SetAutoUsing may already send a use, and CooltimeCheck comes last to put the cover back if a
// cool-down is running.
void UISlot_MainQuickSlotItem::Setup(const engine::AnyArgs& args_) {
  if (args_ && args_->size() >= 5) {
    engine::Ref<UIEntry_MainQuickSlot> bar;
    (*args_)[0].TryGet(bar);
    // Assigned even when the first argument held no bar, so an old reference does not linger;
    // without a bar the slot cannot send.
    _quickSlotEntry = bar;
    (*args_)[1].TryGet(_itemIndex);
    (*args_)[2].TryGet(_isAutoUse);
    (*args_)[3].TryGet(_mainSlot);
    (*args_)[4].TryGet(_subSlot);
  }
  cInventoryData* inventory = Inventory();
  _itemData = inventory ? inventory->GetInvenItemByIndex(_itemIndex) : nullptr;
  InitUI();
  SetUI();
  SetAutoUsing();
  CooltimeCheck();
}

void UISlot_MainQuickSlotItem::InitUI() {
  if (_txtCount) _txtCount->SetText("");
  if (_coolTime) _coolTime->SetActive(false);
}

void UISlot_MainQuickSlotItem::SetUI() {
  const auto row = ItemRow(_itemIndex);
  if (!row) {
    // An empty slot only hides its icon; InitUI has already blanked the count.
    if (_imgItem) _imgItem->gameObject()->SetActive(false);
    return;
  }
  // The callback works on its own Ref to the image, so it needs nothing from the slot when the
  // sprite arrives.
  engine::Ref<engine::Image> image = _imgItem;
  UIManagerSprites::LoadItemIcon(row, [image](engine::Sprite* sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    image->gameObject()->SetActive(true);
  });
  cInventoryData* inventory = Inventory();
  if (_txtCount) _txtCount->SetText(CountText(inventory ? inventory->GetInvenItemCnt(_itemIndex) : 0));
}

void UISlot_MainQuickSlotItem::SetAutoUsing() {
  // The forced slot is automatic by nature: it neither shifts nor shows the mark, whatever flag
  // Setup passed.
  if (_isForceAutoUse) return;
  engine::RectTransform* rect = Rect();
  if (_isAutoUse) {
    // An automatic slot rests one swipe length lower, matching the downward swipe that switches it
    // on.
    if (rect) rect->SetAnchoredPosition(_initPosition + engine::Vector2(0.0f, -quickslot::kSwipeUnits));
    if (_autoUsing) _autoUsing->SetActive(true);
    // Tries at once, so a newly automatic item need not wait for the next event or window.
    CheckAutoUsing();
  } else {
    if (rect) rect->SetAnchoredPosition(_initPosition);
    if (_autoUsing) _autoUsing->SetActive(false);
  }
}

void UISlot_MainQuickSlotItem::CooltimeCheck() {
  const auto row = ItemRow(_itemIndex);
  if (!row) return;
  // The old routine is stopped first; otherwise two of them would write the same slider and hide
  // the cover at different times.
  if (_corCooltime) StopRoutine(_corCooltime);
  if (CooltimeManager::GetRemainTime(eCooltimeType::USE_ITEM, ItemCoolKey(*row)) > 0.0f)
    _corCooltime = StartRoutine(StartCooldown());
  else if (_coolTime)
    _coolTime->SetActive(false);
}

// Shows one cool-down from start to end. The times are read once, so a changed cool-down shows
// only after CooltimeCheck restarts the routine.
engine::Routine UISlot_MainQuickSlotItem::StartCooldown() {
  if (_coolTime) _coolTime->SetActive(false);
  const auto row = ItemRow(_itemIndex);
  if (!row) co_return;
  const CooltimeManager::sCooltimeData entry = CooltimeManager::GetCooltime(eCooltimeType::USE_ITEM, ItemCoolKey(*row));
  const float start = entry._startTime;
  const float end = entry._endTime;
  if (engine::Time::realtimeSinceStartup() > end) co_return;
  if (_coolTime) _coolTime->SetActive(true);
  while (engine::Time::realtimeSinceStartup() < end) {
    const float span = end - start;
    const float now = engine::Time::realtimeSinceStartup();
    // The slider runs from 1 down to 0: with start 10 and end 20, it reads 0.5 at 15 and 0.2 at
    // 18. The span test avoids a division by zero.
    if (_sldCoolTime && span > 0.0f) _sldCoolTime->SetValue(1.0f - (now - start) / span);
    co_await engine::WaitForSeconds{kCoolTimeStep};
  }
  if (_coolTime) _coolTime->SetActive(false);
  // The end of the cool-down is itself a trigger, which is how an automatic item repeats without
  // any event.
  CheckAutoUsing();
}

// A cheap test made before any look-up. A page slot needs both its auto-use flag and a bar, a
// forced slot only an item; display mode and index 0 disarm either kind.
bool UISlot_MainQuickSlotItem::IsAutoUseArmed() const {
  return !_isDisplayMode && (_isForceAutoUse || (_isAutoUse && _quickSlotEntry)) && _itemIndex != 0;
}

void UISlot_MainQuickSlotItem::CheckAutoUsing() {
  if (!IsAutoUseArmed()) return;
  const auto& subType = _subType.Get(_itemIndex, [](int64_t itemIndex) -> std::optional<eNetItemSubType> {
    const auto row = ItemRow(itemIndex);
    if (!row) return std::nullopt;
    return row->ITEM_TYPE_02;
  });
  DataManager* dm = DataManager::inst();
  // The data manager decides whether the item is wanted now. An unknown item has no sub-type and
  // ends here; a use sent this way passes true to leave out the success message.
  if (subType && dm && dm->IsAutoUseItem(*subType, _itemIndex)) SendPkt_ItemUse(true);
}

// Taps, hot keys and automatic use meet here. Display mode, an empty slot, a missing bar or a
// running cool-down each end the call before the bar's own checks.
void UISlot_MainQuickSlotItem::SendPkt_ItemUse(bool isNoSuccessMsg) {
  if (_isDisplayMode) return;
  const auto row = ItemRow(_itemIndex);
  if (!row || !_quickSlotEntry) return;
  if (CooltimeManager::HasCooltime(eCooltimeType::USE_ITEM, ItemCoolKey(*row))) return;
  // The cover goes up as soon as the bar takes the press; the next Setup sets it again from the
  // recorded cool-down.
  if (_quickSlotEntry->TrySendPkt_ItemUse(_itemIndex, isNoSuccessMsg) && _coolTime) _coolTime->SetActive(true);
}

// Compares with the page in view, which the bar looks up, as a slot keeps no reference to its own
// page.
bool UISlot_MainQuickSlotItem::IsAlreadyRegistBuffType() const {
  UISlot_MainQuickSlot* page = _quickSlotEntry ? _quickSlotEntry->CurQuickSlot() : nullptr;
  return page && page->IsAbilityTypeAllMatch(_itemIndex);
}

void UISlot_MainQuickSlotItem::DisPlayMode(bool display) {
  _isDisplayMode = display;
  if (_btnSelect) _btnSelect->SetInteractable(!display);
}

void UISlot_MainQuickSlotItem::OnPointerDown(float y) {
  if (!_isForceAutoUse) _pointerDownPosY = y;
}

// Turns a vertical swipe into an auto-use switch, for the three sub-types below only. Anything
// else, the forced slot included, leaves the flag alone.
void UISlot_MainQuickSlotItem::OnPointerUp(float y) {
  if (_isForceAutoUse || _itemIndex == 0) return;
  const auto row = ItemRow(_itemIndex);
  if (!row) return;
  const eNetItemSubType sub = row->ITEM_TYPE_02;
  if (sub != eNetItemSubType::BUFF && sub != eNetItemSubType::FOOD && sub != eNetItemSubType::BUFF_POTION) return;
  const float dy = y - _pointerDownPosY;
  // A negative dy is a downward swipe. The && keeps the page's table look-ups from running unless
  // the swipe is longer than kSwipeUnits.
  const bool sameBuff = dy < -quickslot::kSwipeUnits && IsAlreadyRegistBuffType();
  const quickslot::SwipeOutcome out = quickslot::DecideSwipe(dy, _isAutoUse, sameBuff);
  // Comes before the refusal's return, so that a refused swipe does not turn the page either.
  if (out.cancelScrollDrag && _quickSlotEntry) _quickSlotEntry->CancelScrollDrag();
  if (out.sameBuffRefused) {
    constexpr const char* kKey = "ERRMSG_QUICKSLOT_SAME_BUFF";
    Utils::Popups().OpenKeyedMessagePanel(kKey, TableManager::GetLocalizeString(kKey, {}), std::nullopt);
    return;
  }
  _isAutoUse = out.isAutoUse;
  // Stored under page and place, where the page's Setup reads it back; SetAutoUsing then moves the
  // slot to match.
  if (DataManager* dm = DataManager::inst()) dm->QuickSlotData().SetAutoUse(_mainSlot, _subSlot, _isAutoUse);
}

// ---- Templates.

void UIEntry_MainQuickSlot::RegisterTemplates() {
  // Binds the parts of one item slot below a path; the HP potion and the page slots share this
  // layout. The cover and the auto-use mark start hidden.
  const auto item = [](engine::TemplateContext& t, const std::string& path, UISlot_MainQuickSlotItem& s) {
    s._btnSelect = t.Widget<Arvelin::UIButton>(path + "/_btnSelect");
    s._imgItem = t.Widget<engine::Image>(path + "/_imgItem");
    s._txtCount = t.Widget<engine::Text>(path + "/_txtCount");
    // The icon and the count let a press through to the button beneath.
    s._imgItem->SetRaycastTarget(false);
    s._txtCount->SetRaycastTarget(false);
    s._coolTime = t.Child(path + "/_coolTime");
    s._sldCoolTime = t.Widget<engine::Slider>(path + "/_coolTime/_sldCoolTime");
    s._autoUsing = t.Child(path + "/_autoUsing");
    s._autoUsing->SetActive(false);
    s._coolTime->SetActive(false);
    LetTapsThrough(s._coolTime.Get());
  };
  engine::Templates::RegisterDefault<UIEntry_MainQuickSlot>({}, [item](engine::TemplateContext& t, UIEntry_MainQuickSlot& bar) {
    engine::GameObject* hp = t.Child("QuickSlotGroup/_hpPotionItem");
    bar._hpPotionItem = hp->AddComponent<UISlot_MainQuickSlotItem>();
    item(t, "QuickSlotGroup/_hpPotionItem", *bar._hpPotionItem);
    // Only the HP potion slot is set to forced use here, and the template may turn that off.
    bar._hpPotionItem->_isForceAutoUse = t.Value("hpPotionForced", true);
    bar._btnQuickPotionSlot = t.Widget<Arvelin::UIButton>("QuickSlotGroup/_btnQuickPotionSlot");
    bar._quickPotionSlot = t.Child("QuickSlotGroup/_quickPotionSlot");
    bar._txtTotalHpPotionCount = t.Widget<engine::Text>("QuickSlotGroup/_txtTotalHpPotionCount");
    // Button, icon and count are appended together, so one index addresses the same potion in all
    // three lists.
    for (int i = 0; i < t.Value("hpPotionButtons", 4); ++i) {
      const std::string path = "QuickSlotGroup/_quickPotionSlot/" + std::to_string(i);
      bar._btnHpPotions.emplace_back(t.Widget<Arvelin::UIButton>(path));
      bar._imgHpPotions.emplace_back(t.Widget<engine::Image>(path + "/_imgHpPotion"));
      bar._txtHpPotionCounts.emplace_back(t.Widget<engine::Text>(path + "/_txtHpPotionCount"));
    }
    bar._scrollRect = t.Child("_scrollRect");
    bar._scrollRectTransform = t.Widget<engine::RectTransform>("_scrollRect/_scrollRectTransform");
    // The step from page to page, by default 300 + 10 = 310. Page 2 lies at x = 620, and a strip
    // offset of -620 brings it back to 0, into the window.
    bar._scrollTotalSpacing = t.Value("cellWidth", 300.0f) + t.Value("cellSpacing", 10.0f);
    const int pages = t.Value("pages", quickslot::kPages);
    for (int p = 0; p < pages; ++p) {
      const std::string pagePath = "_scrollRect/_scrollRectTransform/" + std::to_string(p);
      auto* page = t.Child(pagePath)->AddComponent<UISlot_MainQuickSlot>();
      page->_slot = p;
      for (int k = 0; k < 4; ++k) {
        const std::string path = pagePath + "/" + std::to_string(k);
        auto* slot = t.Child(path)->AddComponent<UISlot_MainQuickSlotItem>();
        item(t, path, *slot);
        // Appending in order of k makes a slot's position in the list its place in the model and
        // for hot keys.
        page->_itemSlots.emplace_back(slot);
      }
      bar._quickSlots.emplace_back(page);
      bar._tglSlotLight.emplace_back(t.Child("_tglSlotLight/" + std::to_string(p)));
      // The pages side by side on the strip, one window's step apart.
      PlaceRect(page, {bar._scrollTotalSpacing * static_cast<float>(p), 0.0f}, {300.0f, 70.0f});
      // Four cells of 66 with three gaps of 8 take 288 of the page's 300 units.
      LayOutPartsInRow(page->transform(), {66.0f, 64.0f}, 8.0f, eRowStart::Centred);
    }
    // The HP potion and its picker at the left, the strip's window of one
    // page at the right; the pages beside it are clipped.
    engine::GameObject* group = t.Child("QuickSlotGroup");
    PlaceRect(group, {-180.0f, 0.0f}, {140.0f, 70.0f});
    PlaceRect(hp, {-35.0f, 0.0f}, {60.0f, 60.0f});
    FillWithParts(hp);
    PlaceRect(bar._btnQuickPotionSlot.Get(), {35.0f, 0.0f}, {60.0f, 60.0f});
    PlaceRect(bar._txtTotalHpPotionCount.Get(), {35.0f, -26.0f}, {60.0f, 16.0f});
    LetTapsThrough(bar._txtTotalHpPotionCount.Get());
    PlaceRect(bar._quickPotionSlot.Get(), {0.0f, 80.0f}, {240.0f, 60.0f});
    // Four buttons of 56 with gaps of 4 take 236 of 240 units; a template with more buttons needs
    // a wider picker.
    LayOutPartsInRow(bar._quickPotionSlot->transform(), {56.0f, 56.0f}, 4.0f, eRowStart::Centred);
    PlaceRect(bar._scrollRect.Get(), {60.0f, 0.0f}, {300.0f, 70.0f});
    // The mask clips its children while its own graphic stays invisible.
    bar._scrollRect->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
    PlaceRect(bar._scrollRectTransform.Get(), {0.0f, 0.0f}, {300.0f, 70.0f});
  });
}

}  // namespace VORN
