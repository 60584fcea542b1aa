/*
 * Draws one page of quick slots from the quick-slot model and the bag's counts, and turns taps
 * into changes of that model. The page holds the page number and looks up what each slot contains;
 * the slots draw the record and count handed to them. SetupSlotItems rebuilds the slots from
 * nothing, while RefreshSlotItems updates them in place and keeps art that still fits. A picked
 * item goes to the slots through ShowSelectNotice, waits there as a pending index, and is
 * registered by the slot that is tapped.
 */
#include "ui/framework/UIInventoryQuickSlot.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/ExtensionsUI.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cQuickSlotData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"

namespace VORN {

namespace quick_slot_types {
VORN_REGISTER_TYPE(UISlot_InventoryQuickSlot)
VORN_REGISTER_TYPE(UISlot_InventoryQuickSlotItem)
}  // namespace quick_slot_types

namespace {
template <class C>
void QsActivate(const engine::Ref<C>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
// The count comes fresh from the bag on each call; without a data manager it reads as 0.
int64_t QsBagCount(int64_t itemIndex) {
  auto* dm = DataManager::inst();
  return dm ? dm->inventoryData().GetTotalCount(itemIndex) : 0;
}
}  // namespace

// ---- One slot.

void UISlot_InventoryQuickSlotItem::DeclareFields(engine::WidgetFields<UISlot_InventoryQuickSlotItem>& f) {
  using S = UISlot_InventoryQuickSlotItem;
  f.Field("_imgBackground", &S::_imgBackground);
  f.Field("_backgroundAnimator", &S::_backgroundAnimator);
  f.Field("_imgItem", &S::_imgItem);
  f.Field("_txtCount", &S::_txtCount);
  f.Field("_clearConfirm", &S::_clearConfirm);
  f.Field("_selectNoti", &S::_selectNoti);
  f.Field("_btnSelect", &S::_btnSelect);
}

engine::Routine UISlot_InventoryQuickSlotItem::Start() {
  co_await Arvelin::UISlot::Start();
  // The click handler holds a Ref and tests it before use, because a click may be delivered after
  // the slot is gone.
  engine::Ref<UISlot_InventoryQuickSlotItem> self(this);
  if (_btnSelect)
    Arvelin::Extensions::SetEvent(_btnSelect.Get(), [self] {
      if (self) self->OnClickSlot();
    });
}

void UISlot_InventoryQuickSlotItem::OnDestroy() {
  // Loads are stopped before the base teardown so that no sprite callback is left waiting on a
  // slot being destroyed.
  StopLoads();
  onRegistered = nullptr;
  Arvelin::UISlot::OnDestroy();
}

void UISlot_InventoryQuickSlotItem::StopLoads() {
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  if (_gradeLoad) UIManagerSprites::StopLoadAtlasSprite(_gradeLoad);
  _iconLoad.reset();
  _gradeLoad.reset();
}

// 0 stands for an empty slot, which is what lets RefreshUI treat any real item as a change after
// Init.
int64_t UISlot_InventoryQuickSlotItem::ShownItemIndex() const {
  return _itemBasicTable ? _itemBasicTable->ITEM_INDEX : 0;
}

void UISlot_InventoryQuickSlotItem::Setup(const engine::AnyArgs& args_) {
  // The three arguments are taken together or not at all: with a shorter list the slot keeps its
  // earlier page and position. The pending pick and the clear question are dropped either way.
  if (args_ && args_->size() >= 3) {
    UISlot_InventoryQuickSlot* page = nullptr;
    if ((*args_)[0].TryGet(page)) _quickSlot = page;
    (*args_)[1].TryGet(_mainSlot);
    (*args_)[2].TryGet(_subSlot);
  }
  _curInventorySelectItemIndex = 0;
  QsActivate(_clearConfirm, false);
}

void UISlot_InventoryQuickSlotItem::Init() {
  // Only a slot that was showing an item needs its background put back to the NORMAL grade. This
  // test must come before _itemBasicTable is reset below, or the old grade would stay on the
  // emptied slot.
  if (_itemBasicTable && _imgBackground) {
    QsActivate(_imgBackground, false);
    engine::Ref<UISlot_InventoryQuickSlotItem> self(this);
    if (_gradeLoad) UIManagerSprites::StopLoadAtlasSprite(_gradeLoad);
    _gradeLoad = UIManagerSprites::LoadItemGradeBG(eNetGradeType::NORMAL, [self](engine::Sprite* s) {
      if (!self || !self->_imgBackground) return;
      self->_gradeLoad.reset();
      self->_imgBackground->SetSprite(s);
      QsActivate(self->_imgBackground, true);
    });
  }
  // An icon still loading for the old item would otherwise arrive later and switch the image on in
  // an empty slot.
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  _iconLoad.reset();
  _itemBasicTable.reset();
  _count = 0;
  QsActivate(_selectNoti, false);
  QsActivate(_imgItem, false);
  QsActivate(_txtCount, false);
  QsActivate(_clearConfirm, false);
}

void UISlot_InventoryQuickSlotItem::RefreshUI(Record record, int64_t count) {
  if (!record) return;
  // Art is reloaded only when the item changes. Going from 5 to 4 of the same item rewrites the
  // number and leaves icon, background and animation running as they are.
  if (record->ITEM_INDEX != ShownItemIndex()) {
    _itemBasicTable = std::move(record);
    SetUI();
  }
  _count = count;
  if (!_txtCount) return;
  QsActivate(_txtCount, true);
  // A single item, or none, shows no number: count 1 gives an empty text, count 2 gives the
  // formatted one. kCountLimit is handed to the formatter as the upper limit.
  _txtCount->SetText(count < 2 ? std::string() : Arvelin::Extensions::ToStringItemCount(count, kCountLimit));
}

// Besides the redraw, this withdraws an open clear question, which a plain RefreshUI leaves
// standing.
void UISlot_InventoryQuickSlotItem::Set(Record record, int64_t count) {
  RefreshUI(std::move(record), count);
  QsActivate(_clearConfirm, false);
}

void UISlot_InventoryQuickSlotItem::SetUI() {
  engine::Ref<UISlot_InventoryQuickSlotItem> self(this);
  // Both requests belong to the previous item, so they are stopped first. Each image then stays
  // hidden until its own sprite arrives, and the old picture is never shown for the new item.
  StopLoads();
  QsActivate(_imgItem, false);
  _iconLoad = UIManagerSprites::LoadItemIcon(_itemBasicTable, [self](engine::Sprite* s) {
    if (!self || !self->_imgItem) return;
    self->_iconLoad.reset();
    self->_imgItem->SetSprite(s);
    QsActivate(self->_imgItem, true);
  });
  if (!_imgBackground) return;
  QsActivate(_imgBackground, false);
  _gradeLoad = UIManagerSprites::LoadItemGradeBG(_itemBasicTable, [self](engine::Sprite* s) {
    if (!self || !self->_imgBackground) return;
    self->_gradeLoad.reset();
    self->_imgBackground->SetSprite(s);
    QsActivate(self->_imgBackground, true);
    // The grade animation waits for the background sprite, so it does not play on a hidden image.
    self->PlayGradeAnimation();
  });
}

void UISlot_InventoryQuickSlotItem::PlayGradeAnimation() {
  if (_backgroundAnimator && _itemBasicTable) _backgroundAnimator->Play(_itemBasicTable->GetGradeAniKey(), 0, 0.0f);
}

void UISlot_InventoryQuickSlotItem::ShowSelectNotice(int64_t itemIndex) {
  _curInventorySelectItemIndex = itemIndex;
  // Off then on, so the mark's animation starts again.
  QsActivate(_selectNoti, false);
  QsActivate(_selectNoti, true);
}

// Forgets the pick, so the next tap on a filled slot is again about clearing it.
void UISlot_InventoryQuickSlotItem::InitCurInventorySelectItemIndex() {
  _curInventorySelectItemIndex = 0;
  QsActivate(_selectNoti, false);
  QsActivate(_clearConfirm, false);
}

void UISlot_InventoryQuickSlotItem::OnClickSlot() {
  auto* dm = DataManager::inst();
  if (!dm) return;
  // A pending pick wins over everything else, even on a filled slot. Without one, an empty slot
  // ignores the tap, and a filled slot first shows _clearConfirm and is emptied by the next tap.
  // If _clearConfirm is not bound there is nothing to ask with, and the first tap empties the
  // slot.
  if (_curInventorySelectItemIndex != 0) {
    dm->QuickSlotData().RegistItem(_mainSlot, _subSlot, _curInventorySelectItemIndex, false);
    if (onRegistered) onRegistered();
    return;
  }
  if (!_itemBasicTable) return;
  if (_clearConfirm && !_clearConfirm->gameObject()->activeSelf()) {
    QsActivate(_clearConfirm, true);
    return;
  }
  dm->QuickSlotData().UnregistItem(_mainSlot, _subSlot);
}

// ---- One page.

void UISlot_InventoryQuickSlot::SetSlotIndex(int32_t page) {
  _slot.SetValue(page);
  SetupSlotItems();
}

void UISlot_InventoryQuickSlot::SetupSlotItems() {
  auto* dm = DataManager::inst();
  const int32_t page = _slot.Value();
  for (int32_t k = 0; k < kSlotCount; ++k) {
    UISlot_InventoryQuickSlotItem* slot = _itemSlots[k].Get();
    if (!slot) continue;
    // Init has to run before Set: it forgets the shown record, so Set reloads the art even if the
    // slot gets the same item again.
    slot->Init();
    slot->Setup(engine::AnyList{engine::Any(this), engine::Any(page), engine::Any(k)});
    const int64_t index = dm ? dm->QuickSlotData().GetQuickSlotDataItemIndex(page, k) : 0;
    if (index == 0) continue;
    if (auto record = detail::Row(TableManager::itemBasicTable(), index)) slot->Set(record, QsBagCount(index));
  }
}

void UISlot_InventoryQuickSlot::RefreshSlotItems() {
  auto* dm = DataManager::inst();
  const int32_t page = _slot.Value();
  for (int32_t k = 0; k < kSlotCount; ++k) {
    UISlot_InventoryQuickSlotItem* slot = _itemSlots[k].Get();
    if (!slot) continue;
    const int64_t index = dm ? dm->QuickSlotData().GetQuickSlotDataItemIndex(page, k) : 0;
    // Index 0 means the model holds nothing here, so the slot is emptied. An index without a table
    // row leaves the slot as it was.
    if (index == 0) {
      slot->Init();
    } else if (auto record = detail::Row(TableManager::itemBasicTable(), index)) {
      slot->RefreshUI(record, QsBagCount(index));
    }
  }
}

void UISlot_InventoryQuickSlot::ShowSelectNotice(int64_t itemIndex) {
  for (auto& slot : _itemSlots)
    if (slot) slot->ShowSelectNotice(itemIndex);
}

void UISlot_InventoryQuickSlot::InitCurInventorySelectItemIndex() {
  for (auto& slot : _itemSlots)
    if (slot) slot->InitCurInventorySelectItemIndex();
}

// Gives null for an index outside 0 to 3 and also for a slot that was never assigned.
UISlot_InventoryQuickSlotItem* UISlot_InventoryQuickSlot::GetQuickSlotItem(int32_t index) const {
  return index >= 0 && index < kSlotCount ? _itemSlots[index].Get() : nullptr;
}

namespace {
// The pitch is the distance between slot centres, so 72-wide cells leave a gap of 8. With four
// slots the centres lie at (k - 1.5) * 80, which is -120, -40, 40 and 120.
constexpr float kQuickSlotPitch = 80.0f, kQuickSlotCellSize = 72.0f;
}  // namespace

void BuildInventoryQuickSlotPageAt(engine::TemplateContext& t, const std::string& path, UISlot_InventoryQuickSlot& page) {
  for (int32_t k = 0; k < UISlot_InventoryQuickSlot::kSlotCount; ++k) {
    auto* slot = t.Child(path + "/_itemSlots/" + std::to_string(k))->AddComponent<UISlot_InventoryQuickSlotItem>();
    // Each slot gets a context rooted at its own object, so the field paths in DeclareFields
    // resolve inside that slot and not across the page.
    engine::TemplateContext sub(std::string(UISlot_InventoryQuickSlotItem::StaticType().name), *slot->gameObject());
    engine::WidgetFields<UISlot_InventoryQuickSlotItem> fields;
    UISlot_InventoryQuickSlotItem::DeclareFields(fields);
    fields.Bind(sub, *slot);
    page._itemSlots[k] = slot;
    // The page's slots in a row, each pressed as a whole: stacked at the
    // page's centre, only the last took a finger.
    const engine::Vector2 size{kQuickSlotCellSize, kQuickSlotCellSize};
    if (auto* rect = engine::RectOf(slot)) {
      rect->SetSizeDelta(size);
      rect->SetAnchoredPosition(
          {(static_cast<float>(k) - (UISlot_InventoryQuickSlot::kSlotCount - 1) * 0.5f) * kQuickSlotPitch, 0.0f});
    }
    if (auto* button = engine::RectOf(slot->_btnSelect.Get())) button->SetSizeDelta(size);
  }
}

}  // namespace VORN
