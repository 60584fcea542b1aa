/*
 * Runs a row of potion slots: each shows one item with its count and cooldown, uses it on a click
 * or by itself, and lets a long press swap it for another. The row's Setup fills the offers, then
 * each slot loads its stored item and automatic flag. Events, the hold timer and cooldown ends
 * lead back into CheckAutoUsing and RefreshUI, and uses go out through SendPkt_ItemUse, which lets
 * one request per slot wait at a time. Item and flag are kept per family and slot in the user
 * config, so they outlive the widget.
 */
#include "ui/hud/skills/UIEntry_ControlPotion.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/Extensions.h"
#include "framework/UIButton.h"
#include "rx/FrameOperators.h"
#include "rx/ObservableTriggers.h"
#include "shell/ConfigManager.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPointerRelay.h"
#include "ui/hud/HudLayout.h"
#include "ui/hud/saving/UIPanel_SavingMode.h"

namespace VORN {

namespace potionslot {

// Strict on both sides: a move of exactly kSwipeUnits either way is still a tap.
eRelease DecideRelease(float dy) {
  if (dy > kSwipeUnits) return eRelease::AutoOff;
  if (dy < -kSwipeUnits) return eRelease::AutoOn;
  return eRelease::Tap;
}

bool HoldFires(float held) { return held > kHoldSeconds; }

bool IsSendPossible(bool replyWaiting, int64_t tableIndex, eNetItemSubType subType, bool anyNotFullHp,
                    bool inZoneField) {
  if (replyWaiting || tableIndex == 0) return false;
  // SetSlotItemData leaves kind 0 when the item has no table row.
  if (static_cast<int32_t>(subType) == 0) return false;
  // HP potions need at least one pawn below full HP and call-mob scrolls a field zone; other kinds
  // pass.
  if (subType == eNetItemSubType::HP_POTION) return anyNotFullHp;
  if (subType == eNetItemSubType::CALL_MOB_SCROLL) return inZoneField;
  return true;
}

std::string CarryLimitText(float limit) {
  char buf[32];
  // Seven significant digits without trailing zeros: 1500 reads "1500", 12.5 reads "12.5", and
  // 12345678 turns into "1.234568E+07".
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(limit));
  return buf;
}

int64_t PickAfterRunOut(const std::vector<std::pair<int64_t, int64_t>>& changeItemsAndStock) {
  int64_t pick = 0;
  for (const auto& [item, stock] : changeItemsAndStock)
    if (item != 0 && stock != 0) pick = item;
  return pick;
}

std::vector<int64_t> PotionsOfKind(eNetItemSubType kind) {
  std::vector<std::pair<int64_t, int64_t>> found;
  detail::ForEachRow(TableManager::itemBasicTable(), [&](const cItemBasicTable::RecordPtr& row) {
    if (row && row->ITEM_TYPE_02 == kind) found.emplace_back(row->ITEM_INDEX, row->VARIABLE_VALUE);
  });
  // Weakest first by VARIABLE_VALUE; the stable sort keeps table order between equals. OfferKinds
  // relies on this order for both the offers and the starting item.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<int64_t> out;
  for (const auto& f : found) out.push_back(f.first);
  return out;
}

}  // namespace potionslot

namespace {

cItemBasicTable::RecordPtr PotionItemRow(int64_t index) {
  cItemBasicTable::RecordPtr row;
  const cItemBasicTable* table = TableManager::itemBasicTable();
  // Null stands for index 0, an absent table and an unknown index alike, so callers test one
  // thing.
  if (index == 0 || !table || !table->TryGetRecord(cItemBasicTable::Key(index), row)) return nullptr;
  return row;
}

std::shared_ptr<cItemData> FirstHeld(int64_t tableIndex) {
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cItemData> item;
  if (!dm || tableIndex == 0 || !dm->inventoryData().TryGetItemFromTableIndex(tableIndex, item)) return nullptr;
  return item;
}

bool AtAutoPlace(const engine::Vector2& at, const engine::Vector2& init) {
  const float dx = at.x - init.x;
  // A squared distance under 1e-10 means within 0.00001 units: the slot must stand where
  // SetAutoUsing put it, with slack only for float error.
  const float dy = at.y - (init.y + potionslot::kAutoOffsetY);
  return dx * dx + dy * dy < 1e-10f;
}

}  // namespace

// ---- A change slot.

void UISlot_ControlPotionChangeSlot::Setup(const engine::AnyArgs& args_) {
  // The owning slot comes as the first argument, from ShowChangeList; until one has come, entering
  // and leaving pick nothing.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_potionSlot);
  // The held pointer slides over the offered items: entering one picks it.
  engine::Ref<UISlot_ControlPotionChangeSlot> self(this);
  // Setup runs at every opening of the list; the handlers are assigned, not added, so they do not
  // pile up.
  UIPressRelay* relay = UIPressRelay::On(gameObject());
  relay->onEnter = [self](const engine::Vector2&) {
    if (self) self->OnPointerEnter();
  };
  relay->onExit = [self](const engine::Vector2&) {
    if (self) self->OnPointerExit();
  };
  RefreshItemUI();
}

void UISlot_ControlPotionChangeSlot::RefreshItemUI() {
  // The icon is fetched only while none is set, and its object stays hidden until the sprite
  // comes, so no blank image shows.
  if (_imgItem && !_imgItem->sprite()) {
    _imgItem->gameObject()->SetActive(false);
    engine::Ref<engine::Image> image = _imgItem;
    UIManagerSprites::LoadItemIcon(_itemIndex, [image](engine::Sprite* sprite) {
      if (!image) return;
      image->gameObject()->SetActive(true);
      image->SetSprite(sprite);
    });
  }
  // Read afresh at each opening, since the stock may have changed. A count of 0 also makes
  // OnPointerEnter ignore this offer.
  const std::shared_ptr<cItemData> item = FirstHeld(_itemIndex);
  _itemUid = item ? item->Uid() : 0;
  _itemCount = item ? item->StackCount() : 0;
  if (_txtCount) _txtCount->SetText(Arvelin::Extensions::ToStringItemCount(_itemCount, int64_t{99999999}));
}

void UISlot_ControlPotionChangeSlot::OnPointerEnter() {
  if (_itemCount != 0 && _potionSlot) _potionSlot->_changeItemTableIndex = _itemIndex;
}

void UISlot_ControlPotionChangeSlot::OnPointerExit() {
  // Leaving withdraws the pick, so a release outside the offers swaps nothing.
  if (_potionSlot) _potionSlot->_changeItemTableIndex = 0;
}

// ---- A potion slot.

void UISlot_ControlPotionSlot::Awake() {
  Arvelin::UISlot::Awake();
  // The resting place from which the automatic offset is measured; it must be taken before
  // SetAutoUsing moves the slot.
  if (engine::RectTransform* rect = Rect()) _initPosition = rect->anchoredPosition();
}

engine::Routine UISlot_ControlPotionSlot::Start() {
  // Negative means no press is being timed.
  _pointEnterTime = -1.0f;
  engine::Ref<UISlot_ControlPotionSlot> self(this);
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  if (_btnSelect) {
    // A tap's use comes from this click, not from the Tap branch of OnPointerUp.
    _btnSelect->onClick().AddListener([self] {
      if (self && self->_stackCount > 0) self->SendPkt_ItemUse();
    });
    UIPressRelay* relay = UIPressRelay::On(_btnSelect->gameObject());
    relay->onDown = [self](const engine::Vector2& at) {
      if (self) self->OnPointerDown(at.y);
    };
    relay->onUp = [self](const engine::Vector2& at) {
      if (self) self->OnPointerUp(at.y);
    };
    add(rx::UpdateAsObservable(gameObject()).Subscribe([self](const rx::Unit&) {
      if (self && self->_pointEnterTime >= 0.0f) self->TickHold(engine::Time::deltaTime());
    }));
  } else {
    // A slot without a button only displays: it ignores presses, is not moved by SetAutoUsing, and
    // its automatic flag is not read back from its position.
    _isDisplay = true;
  }
  // The first frame of each five-second window passes.
  add(rx::ThrottleFirst(rx::UpdateAsObservable(gameObject()), potionslot::kAutoCheckSeconds)
          .Subscribe([self](const rx::Unit&) {
            if (self && self->_isAutoUsing) self->CheckAutoUsing();
          }));
  add(EventManager::OnEventAsObservable<cItemRefresh>(eEventType::ITEM_REFRESH)
          .Subscribe([self](const std::shared_ptr<cItemRefresh>& e) {
            // Only uses of this slot's own item are taken here; INVENTORY_UPDATE below rereads the
            // slot whatever the item.
            if (!self || !e || !e->_itemData || e->_type != cItemRefresh::eType::Use) return;
            if (e->_itemData->Index() != self->_tableIndex) return;
            self->SetSlotItemData();
            self->RefreshUI();
          }));
  add(EventManager::OnEventAsObservable(eEventType::INVENTORY_UPDATE).Subscribe([self](const auto&) {
    if (!self) return;
    self->SetSlotItemData();
    self->RefreshUI();
  }));
  const auto ownHero = [](int32_t pawnId) {
    DataManager* dm = DataManager::inst();
    return dm && dm->IsUserPawn(pawnId);
  };
  // A status change, such as lost HP, can make an automatic item useful, so the player's own pawns
  // trigger a check without waiting for the timed one.
  add(EventManager::OnEventAsObservable<cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS)
          .Subscribe([self, ownHero](const std::shared_ptr<cPawnUpdateStatusEvent>& e) {
            if (self && e && ownHero(e->_pawnId)) self->CheckAutoUsing();
          }));
  add(EventManager::OnEventAsObservable<cBuffDeleteEvent>(eEventType::BUFF_DELETE)
          .Subscribe([self, ownHero](const std::shared_ptr<cBuffDeleteEvent>& e) {
            // A buff that ended on an own pawn may call for its item again.
            if (self && e && ownHero(e->_pawnId)) self->CheckAutoUsing();
          }));
  add(EventManager::OnEventAsObservable<cItemQuickSlotRegist>(eEventType::ITEM_QUICK_SLOT_REGIST)
          .Subscribe([self](const std::shared_ptr<cItemQuickSlotRegist>& e) {
            if (!self || !e || e->_slotIndex != self->_slotIndex) return;
            // An assignment that arrives by event is also stored, so the next Setup loads it.
            self->_tableIndex = e->_tableIndex;
            self->SetSlotItemData();
            self->RefreshUI();
            self->StoreItemKey();
          }));
  co_return;
}

// Family 42 and slot 1 give "POSTION_AUTO_USING_42_1"; without a DataManager the family is 0.
// Saved choices sit under this exact text, so changing a letter of it loses them.
std::string UISlot_ControlPotionSlot::GetAutoUsingConfigKey() const {
  const DataManager* dm = DataManager::inst();
  return "POSTION_AUTO_USING_" + std::to_string(dm ? dm->FamilyUid() : 0) + "_" + std::to_string(_slotIndex);
}

// Built at the first call and then kept, so _slotIndex and the family must be known by that time.
const std::string& UISlot_ControlPotionSlot::GetQuickSlotUniqueKey() {
  if (_slotUniqueKey.empty()) {
    const DataManager* dm = DataManager::inst();
    _slotUniqueKey = std::string(ConfigKeyName(eConfigKeyType::ITEM_QUICK_SLOT)) + "_" +
                     std::to_string(dm ? dm->FamilyUid() : 0) + "_" + std::to_string(_slotIndex);
  }
  return _slotUniqueKey;
}

void UISlot_ControlPotionSlot::StoreItemKey() {
  ConfigManager::SetString(eConfigCategoryType::USER, GetQuickSlotUniqueKey(), std::to_string(_tableIndex));
}

void UISlot_ControlPotionSlot::Setup(const engine::AnyArgs&) {
  if (_coolTime) _coolTime->SetActive(false);
  const std::string stored = ConfigManager::GetString(eConfigCategoryType::USER, GetQuickSlotUniqueKey(), "");
  int64_t index = 0;
  // A stored value that is not a whole decimal number leaves the template's item.
  const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), index);
  // The whole text must parse: "120" is taken, while "12a" and "0" keep the present item.
  if (ec == std::errc() && end == stored.data() + stored.size() && index != 0) _tableIndex = index;
  const bool autoOn = ConfigManager::GetInt(eConfigCategoryType::USER, GetAutoUsingConfigKey(), 0) == 1;
  // Count and kind must be in place before RefreshUI, whose automatic check passes the kind on.
  SetSlotItemData();
  // Applied from the stored value, whatever the slot held before.
  _isAutoUsing = !autoOn;
  SetAutoUsing(autoOn);
  RefreshUI();
}

void UISlot_ControlPotionSlot::SetSlotItemData() {
  if (_tableIndex == 0) {
    _itemUid = 0;
    _stackCount = 0;
    _itemSubType = {};
    return;
  }
  const std::shared_ptr<cItemData> item = FirstHeld(_tableIndex);
  // With none held, uid and count are 0, but the kind still comes from the table, so the slot
  // keeps its kind when the stock runs out.
  _itemUid = item ? item->Uid() : 0;
  _stackCount = item ? item->StackCount() : 0;
  const auto row = PotionItemRow(_tableIndex);
  _itemSubType = row ? row->ITEM_TYPE_02 : eNetItemSubType{};
}

void UISlot_ControlPotionSlot::RefreshUI() {
  const auto row = PotionItemRow(_tableIndex);
  if (!row) {
    if (_imgPotion) _imgPotion->gameObject()->SetActive(false);
    if (_txtCount) _txtCount->SetText("");
    if (_autoUsing) _autoUsing->SetActive(false);
    return;
  }
  // The checks come before the drawing because they can change the item: CheckItemCount may swap
  // it and run this whole method again from inside.
  CheckAutoUsing();
  CheckCooltime();
  CheckItemCount();
  if (_autoUsing) _autoUsing->SetActive(_isAutoUsing);
  if (_imgPotion) {
    _imgPotion->gameObject()->SetActive(true);
    engine::Ref<engine::Image> image = _imgPotion;
    // Looked up again instead of using row, which may still be the item from before the swap.
    UIManagerSprites::LoadItemIcon(PotionItemRow(_tableIndex), [image](engine::Sprite* sprite) {
      if (image) image->SetSprite(sprite);
    });
  }
  if (_txtCount) _txtCount->SetText(Arvelin::Extensions::ToStringItemCount(_stackCount, int64_t{99999999}));
}

void UISlot_ControlPotionSlot::SetAutoUsing(bool on) {
  // An unchanged flag means no config write and no move. Setup sets the flag to the opposite first
  // to get past this test.
  if (on == _isAutoUsing) return;
  _isAutoUsing = on;
  ConfigManager::SetInt(eConfigCategoryType::USER, GetAutoUsingConfigKey(), on ? 1 : 0);
  if (!_isDisplay)
    if (engine::RectTransform* rect = Rect())
      rect->SetAnchoredPosition(on ? engine::Vector2(_initPosition.x, _initPosition.y + potionslot::kAutoOffsetY)
                                   : _initPosition);
  if (_autoUsing) _autoUsing->SetActive(on);
}

void UISlot_ControlPotionSlot::CheckAutoUsing() {
  if (!_isDisplay) {
    const engine::RectTransform* rect = Rect();
    // On a slot that can be pressed, the flag follows what is shown: the mark must be active and
    // the slot at its offset place. SetAutoUsing changes the two together, so code that moves the
    // slot or hides the mark on its own also turns automatic use off.
    _isAutoUsing = _autoUsing && _autoUsing->activeSelf() && rect && AtAutoPlace(rect->anchoredPosition(), _initPosition);
    if (!_isAutoUsing) return;
  } else if (!_isAutoUsing) {
    return;
  }
  const DataManager* dm = DataManager::inst();
  if (dm && dm->IsAutoUseItem(_itemSubType, _tableIndex)) SendPkt_ItemUse();
}

bool UISlot_ControlPotionSlot::IsSendPossible() const {
  const DataManager* dm = DataManager::inst();
  if (!dm) return false;
  // _isRecvPkt is true while no reply is awaited, hence the negation.
  return potionslot::IsSendPossible(!_isRecvPkt, _tableIndex, _itemSubType, dm->IsAnyNotFullHpPawn(),
                                    dm->IsCurZoneField());
}

void UISlot_ControlPotionSlot::SendPkt_ItemUse() {
  // The active cooldown object is itself a lock, so hiding it opens the slot for sending.
  // IsSendPossible is false without a DataManager, which is why dm is not checked below.
  if ((_coolTime && _coolTime->activeSelf()) || !IsSendPossible()) return;
  DataManager* dm = DataManager::inst();
  // Fetched again by uid, as the cached _stackCount may be behind the inventory.
  std::shared_ptr<cItemData> item = dm->inventoryData().GetInvenItem(_itemUid);
  if (!item || item->StackCount() <= 0) return;
  // Both locks are set before the call, so a reply that arrives inside it is not overwritten
  // afterwards.
  _isRecvPkt = false;
  if (_coolTime) _coolTime->SetActive(true);
  engine::Ref<UISlot_ControlPotionSlot> self(this);
  dm->Check_ItemUse(
      item, 1,
      [self](eNetResultType result) {
        if (!self) return;
        self->_isRecvPkt = true;
        if (result == eNetResultType::SUCCESS) self->CheckCooltime();
      },
      true);
}

void UISlot_ControlPotionSlot::CheckCooltime() {
  const auto row = PotionItemRow(_tableIndex);
  if (!row) return;
  // The cooldown is keyed by kind, not by item: two items with the same ITEM_TYPE_02 share it.
  const float remain = CooltimeManager::GetRemainTime(eCooltimeType::USE_ITEM, EnumText(row->ITEM_TYPE_02));
  // At most one countdown runs, so an older one cannot hide the overlay or move the slider under a
  // newer one.
  if (_corCooltime) StopRoutine(_corCooltime);
  if (remain > 0.0f)
    _corCooltime = StartRoutine(CoolTimeRoutine());
  else if (_coolTime)
    _coolTime->SetActive(false);
}

engine::Routine UISlot_ControlPotionSlot::CoolTimeRoutine() {
  engine::Ref<UISlot_ControlPotionSlot> self(this);
  const auto row = PotionItemRow(_tableIndex);
  if (!row) co_return;
  // The routine keeps to the times copied here; a newer cooldown is taken up when CheckCooltime
  // replaces the routine.
  const CooltimeManager::sCooltimeData entry =
      CooltimeManager::GetCooltime(eCooltimeType::USE_ITEM, EnumText(row->ITEM_TYPE_02));
  if (_coolTime) _coolTime->SetActive(true);
  const float duration = entry._endTime - entry._startTime;
  for (;;) {
    co_await engine::NextFrame{};
    // The slot may have gone during the wait, so from here on members are reached through self.
    if (!self) co_return;
    const float now = engine::Time::realtimeSinceStartup();
    if (now >= entry._endTime) {
      // Hidden before the check, because SendPkt_ItemUse refuses while the overlay is active. An
      // automatic slot can thus use its item again as soon as the cooldown ends.
      if (self->_coolTime) self->_coolTime->SetActive(false);
      self->CheckAutoUsing();
      co_return;
    }
    // Runs from 1 down to 0: a cooldown from 10 to 15 shows 0.6 at 12. The duration test avoids a
    // division by zero.
    if (self->_sldCoolTime && duration > 0.0f) self->_sldCoolTime->SetValue(1.0f - (now - entry._startTime) / duration);
  }
}

void UISlot_ControlPotionSlot::CheckItemCount() {
  // Only an empty stock looks for a replacement. The loop has no break, so each held offer
  // replaces the one before: with 101 and 102 both held, the slot ends on 102. Every swap
  // re-enters this method through RefreshUI, but the new stock is not 0, so the inner call returns
  // here.
  if (_stackCount != 0) return;
  for (const auto& change : _potionChangeSlots) {
    if (!change || change->_itemIndex == 0) continue;
    const std::shared_ptr<cItemData> held = FirstHeld(change->_itemIndex);
    if (!held || held->StackCount() == 0) continue;
    _changeItemTableIndex = change->_itemIndex;
    SetChangeSlotItem();
  }
}

void UISlot_ControlPotionSlot::SetChangeSlotItem() {
  // 0 means nothing was picked, and the slot keeps its item.
  if (_changeItemTableIndex == 0) return;
  _tableIndex = _changeItemTableIndex;
  // Cleared before the refresh, which can lead back here through CheckItemCount.
  _changeItemTableIndex = 0;
  StoreItemKey();
  SetSlotItemData();
  RefreshUI();
  if (EventManager* bus = EventManager::inst())
    bus->OnSavingModeEvent(UIPanel_SavingMode_eSavingModeEventType::REFRESH_POTION, 0, 0);
}

void UISlot_ControlPotionSlot::OnPointerDown(float y) {
  if (_isDisplay) return;
  // Zero starts the hold timer that TickHold advances; y is kept to measure the swipe on release.
  _pointEnterTime = 0.0f;
  _pointerDownPosY = y;
}

void UISlot_ControlPotionSlot::TickHold(float dt) {
  if (_pointEnterTime < 0.0f) return;
  _pointEnterTime += dt;
  if (!potionslot::HoldFires(_pointEnterTime)) return;
  // A leftover pick is dropped, so only an offer entered during this hold counts. The negative
  // time then stops the timer and tells OnPointerUp that the list is open.
  _changeItemTableIndex = 0;
  _pointEnterTime = -1.0f;
  ShowChangeList();
}

void UISlot_ControlPotionSlot::ShowChangeList() {
  engine::Ref<UISlot_ControlPotionSlot> self(this);
  for (const auto& change : _potionChangeSlots) {
    if (!change || change->_itemIndex == 0) continue;
    change->gameObject()->SetActive(true);
    change->Setup(engine::AnyList{engine::Any(self)});
  }
  if (!_txtPotionCount) return;
  DataManager* dm = DataManager::inst();
  const int64_t stock = dm ? dm->inventoryData().GetInvenItemCntBySubType(eNetItemSubType::HP_POTION) : 0;
  const float limit = dm ? dm->GetFamilyStat(eNetFamilyStatType::HP_POTION_QUANTITY) : 0.0f;
  // Stock and limit are joined as "37/1500"; without a DataManager both read 0.
  _txtPotionCount->SetText(std::to_string(stock) + "/" + potionslot::CarryLimitText(limit));
  _txtPotionCount->gameObject()->SetActive(true);
}

void UISlot_ControlPotionSlot::OnPointerUp(float y) {
  if (_isDisplay) return;
  // A negative time here means the hold has fired, so this release closes the list and takes the
  // offer under the pointer, if any, instead of being read as a swipe.
  if (_pointEnterTime < 0.0f) {
    for (const auto& change : _potionChangeSlots)
      if (change) change->gameObject()->SetActive(false);
    if (_txtPotionCount) _txtPotionCount->gameObject()->SetActive(false);
    SetChangeSlotItem();
    return;
  }
  _pointEnterTime = -1.0f;
  switch (potionslot::DecideRelease(y - _pointerDownPosY)) {
    case potionslot::eRelease::AutoOff: SetAutoUsing(false); break;
    case potionslot::eRelease::AutoOn: SetAutoUsing(true); break;
    case potionslot::eRelease::Tap: break;
  }
  // Automatic use that was just switched on is tried now, not only at the next timed check.
  CheckAutoUsing();
}

// ---- The row.

void UIEntry_ControlPotion::Setup(const engine::AnyArgs&) {
  // Offers and starting items must be there before the slots' own Setup, because its refresh may
  // already swap an item that has run out for one of the offers.
  OfferKinds();
  for (const auto& slot : _potionSlots)
    if (slot) slot->Setup(std::nullopt);
}

// The tables are read at the first set-up, not when the template is built.
// A slot starts on the weakest potion of its kind that the player holds,
// else on the weakest there is; a stored pick still wins in its own set-up.
void UIEntry_ControlPotion::OfferKinds() {
  // Stops at the shorter list, so a slot without a configured kind gets no offers here.
  for (size_t i = 0; i < _potionSlots.size() && i < _slotKinds.size(); ++i) {
    UISlot_ControlPotionSlot* slot = _potionSlots[i].Get();
    if (!slot) continue;
    const std::vector<int64_t> potions = potionslot::PotionsOfKind(_slotKinds[i]);
    if (potions.empty()) continue;
    // Only offers at 0 are filled, so items named by the layout stay and a repeated Setup leaves
    // the offers alone. With potions 101, 102 and 103 and two offers, these become 101 and 102.
    for (size_t c = 0; c < slot->_potionChangeSlots.size() && c < potions.size(); ++c)
      if (UISlot_ControlPotionChangeSlot* change = slot->_potionChangeSlots[c].Get(); change && change->_itemIndex == 0)
        change->_itemIndex = potions[c];
    if (slot->_tableIndex != 0) continue;
    // The weakest is the fallback; if only 102 is held, the loop below ends on 102.
    slot->_tableIndex = potions.front();
    for (int64_t potion : potions)
      if (FirstHeld(potion)) {
        slot->_tableIndex = potion;
        break;
      }
  }
}

UISlot_ControlPotionSlot* UIEntry_ControlPotion::GetItemSlot(eNetItemSubType subType) const {
  // The first slot of the kind wins, and null means there is none, so callers must check.
  for (const auto& slot : _potionSlots)
    if (slot && slot->ItemSubType() == subType) return slot.Get();
  return nullptr;
}

void UIEntry_ControlPotion::BuildTemplate(engine::TemplateContext& t, UIEntry_ControlPotion& e) {
  constexpr float kStep = 90.0f;  // a slot and the gap to the next
  e._btnPrevious = t.Widget<Arvelin::UIButton>("_btnPrevious");
  e._btnNext = t.Widget<Arvelin::UIButton>("_btnNext");
  const int slots = t.Value("slots", 2);
  // The slots side by side, each its own taps, with the page buttons at the
  // row's two ends.
  const float first = -0.5f * kStep * static_cast<float>(slots - 1);
  // Two slots give first = -45: the slots stand at -45 and 45, the buttons at -115 and 115.
  PlaceRect(e._btnPrevious.Get(), {first - 70.0f, 0.0f}, {40.0f, 80.0f});
  PlaceRect(e._btnNext.Get(), {-first + 70.0f, 0.0f}, {40.0f, 80.0f});
  // A change slot offering item 0 stays hidden; the layout names the items.
  const std::vector<int64_t> changeItems = t.Value("changeItems", std::vector<int64_t>{0, 0});
  const std::vector<int64_t> kinds =
      t.Value("slotKinds", std::vector<int64_t>{static_cast<int64_t>(eNetItemSubType::HP_POTION),
                                                static_cast<int64_t>(eNetItemSubType::SP_POTION)});
  for (int64_t kind : kinds) e._slotKinds.push_back(static_cast<eNetItemSubType>(kind));
  for (int i = 0; i < slots; ++i) {
    const std::string at = "_slot" + std::to_string(i);
    engine::GameObject* place = t.Child(at);
    // Placed before the slot wakes, which takes its resting place from here.
    PlaceRect(place, {first + kStep * static_cast<float>(i), 0.0f}, {80.0f, 80.0f});
    auto* slot = place->AddComponent<UISlot_ControlPotionSlot>();
    // The index goes into both config keys, so it must be set before the slot's Setup.
    slot->_slotIndex = i;
    slot->_tableIndex = t.Value("slotItem" + std::to_string(i), int64_t{0});
    slot->_btnSelect = t.Widget<Arvelin::UIButton>(at + "/_btnSelect");
    slot->_imgPotion = t.Widget<engine::Image>(at + "/_imgPotion");
    slot->_coolTime = t.Child(at + "/_coolTime");
    // Starts hidden, since an active overlay would block sending.
    slot->_coolTime->SetActive(false);
    slot->_sldCoolTime = t.Widget<engine::Slider>(at + "/_coolTime/_sldCoolTime");
    slot->_autoUsing = t.Child(at + "/_autoUsing");
    slot->_autoUsing->SetActive(false);
    slot->_txtCount = t.Widget<engine::Text>(at + "/_txtCount");
    slot->_txtPotionCount = t.Widget<engine::Text>(at + "/_txtPotionCount");
    slot->_txtPotionCount->gameObject()->SetActive(false);
    // The icon and the labels let a press through to the button beneath.
    slot->_imgPotion->SetRaycastTarget(false);
    slot->_txtCount->SetRaycastTarget(false);
    slot->_txtPotionCount->SetRaycastTarget(false);
    // The overlay covers the button, yet a press must still reach it, so that a hold can open the
    // list during a cooldown.
    LetTapsThrough(slot->_coolTime.Get());
    for (engine::GameObject* part : {slot->_btnSelect->gameObject(), slot->_imgPotion->gameObject(), slot->_coolTime.Get(),
                                     slot->_autoUsing.Get(), slot->_txtCount->gameObject(),
                                     slot->_txtPotionCount->gameObject()}) {
      PlaceRect(part, {0.0f, 0.0f}, {80.0f, 80.0f});
      FillWithParts(part);
    }
    for (size_t c = 0; c < changeItems.size(); ++c) {
      const std::string cat = at + "/_change" + std::to_string(c);
      auto* change = t.Child(cat)->AddComponent<UISlot_ControlPotionChangeSlot>();
      // A 0 here is filled by OfferKinds at the row's Setup, if the kind has enough potions.
      change->_itemIndex = changeItems[c];
      change->_imgItem = t.Widget<engine::Image>(cat + "/_imgItem");
      change->_txtCount = t.Widget<engine::Text>(cat + "/_txtCount");
      change->_txtCount->SetRaycastTarget(false);
      // The offer's frame takes the sliding pointer, its icon loaded or not.
      change->gameObject()->AddComponent<engine::Image>();
      // Stacked above the slot, for the held pointer to slide onto.
      PlaceRect(change, {0.0f, kStep * static_cast<float>(c + 1)}, {80.0f, 80.0f});
      FillWithParts(change->gameObject());
      // Hidden until a hold opens the list through ShowChangeList.
      change->gameObject()->SetActive(false);
      // Where OfferKinds fills the offers they run from weakest to strongest, so the last held
      // one, which CheckItemCount settles on, is the strongest offer in stock.
      slot->_potionChangeSlots.emplace_back(change);
    }
    e._potionSlots.emplace_back(slot);
  }
}

}  // namespace VORN
