/*
 * Runs and builds a quick-slot editor that shows one page of its strip at a time. The page number
 * in _curSlot ties it together: the end of a drag sets it, its subscription switches on the
 * matching light and resets the pages' selection state, and a tween slides the strip to the page's
 * offset. BuildInventoryQuickSlotAt creates the objects and fills the references, Setup then hands
 * over the close action and hooks the slots, and Start measures the page step and connects the
 * buttons and the swipe. Drags reach the editor through UIQuickSlotSwipe on the scroll rect's
 * object.
 */
#include "ui/screens/items/inventory/UIEntry_InventoryQuickSlot.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "rx/Disposable.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cQuickSlotData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/skills/QuickSlotRules.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"

namespace VORN {

namespace quick_slot_editor_types {
VORN_REGISTER_TYPE(UIEntry_InventoryQuickSlot)
VORN_REGISTER_TYPE(UIQuickSlotSwipe)
}  // namespace quick_slot_editor_types

// Binds the buttons, the scroll rect and the lights by name. The strip's transform and the pages
// are not bound here: BuildInventoryQuickSlotAt assigns them.
void UIEntry_InventoryQuickSlot::DeclareFields(engine::WidgetFields<UIEntry_InventoryQuickSlot>& f) {
  using E = UIEntry_InventoryQuickSlot;
  f.Field("_btnInit", &E::_btnInit);
  f.Field("_btnClose", &E::_btnClose);
  f.Field("_scrollRect", &E::_scrollRect);
  f.Field("_tglSlotLight", &E::_tglSlotLight);
  // The light of the page on show.
  TabSetField(f, "_tglSlotLight", &E::_tabSet, kPageCount, 0);
}

engine::Routine UIEntry_InventoryQuickSlot::Start() {
  co_await Arvelin::UIEntry::Start();
  engine::Ref<UIEntry_InventoryQuickSlot> self(this);
  // One page step is the cell width plus the gap, 320 + 20 = 340 with the template's sizes. It is
  // read from the grid so that it follows the layout, and it stays 0 until this has run.
  if (_scrollRectTransform)
    if (auto* grid = _scrollRectTransform->gameObject()->GetComponent<engine::GridLayoutGroup>())
      _scrollTotalSpacing = grid->cellSize.x + grid->spacing.x;
  if (_btnInit)
    Arvelin::Extensions::SetEvent(_btnInit.Get(), [] {
      if (auto* dm = DataManager::inst()) dm->QuickSlotData().ClearQuickSlotData();
    });
  if (_btnClose)
    Arvelin::Extensions::SetEvent(_btnClose.Get(), [self] {
      if (self && self->_onClick_InitInventoryMode) self->_onClick_InitInventoryMode();
    });
  // SetCurSlot takes any number, so the page is checked against the range before it indexes the
  // lights. The selection reset runs even for a page without a light.
  _pageObserver = _curSlot.Subscribe([self](const int32_t& page) {
    if (!self) return;
    if (page >= 0 && page < kPageCount && self->_tglSlotLight[page]) self->_tglSlotLight[page]->SetIsOn(true);
    self->InitCurInventorySelectItemIndex();
  });
  if (_scrollRect) {
    // An existing swipe component is reused, so the object does not end up with two of them
    // reporting the same drag.
    auto* swipe = _scrollRect->gameObject()->GetComponent<UIQuickSlotSwipe>();
    if (!swipe) swipe = _scrollRect->gameObject()->AddComponent<UIQuickSlotSwipe>();
    swipe->onBegin = [self](float x) {
      if (self) self->OnScrollBeginDrag(x);
    };
    swipe->onEnd = [self](float x) {
      if (self) self->OnScrollEndDrag(x);
    };
  }
}

// The observer and the tween are disposed before the base teardown, and dropping the close action
// releases whatever the host captured in it.
void UIEntry_InventoryQuickSlot::OnDestroy() {
  _pageObserver.Dispose();
  _pageTween.Dispose();
  _onClick_InitInventoryMode = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_InventoryQuickSlot::Setup(const engine::AnyArgs& args_) {
  // Without an argument the action is an empty function, which the close button tests before
  // calling.
  _onClick_InitInventoryMode = items::ArgOr(args_, 0, std::function<void()>{});
  engine::Ref<UIEntry_InventoryQuickSlot> self(this);
  for (int32_t page = 0; page < kPageCount; ++page) {
    UISlot_InventoryQuickSlot* slot = _slotParents[page].Get();
    if (!slot) continue;
    // Each slot item reports a registration back to the editor. The weak check on self matters
    // because the callback is stored in the item, not in the editor.
    for (auto& item : slot->_itemSlots)
      if (item)
        item->onRegistered = [self] {
          if (self) self->AfterRegistration();
        };
    slot->SetSlotIndex(page);
  }
}

// With the inventory window open the reset goes through that window, which can bring its own state
// along. Without it the editor resets just its own pages.
void UIEntry_InventoryQuickSlot::AfterRegistration() {
  if (auto* inventory = UIManager::GetWindow<UIPopup_InventoryMain_New>())
    inventory->InitQuickSlot();
  else
    InitCurInventorySelectItemIndex();
}

// Gives null for a page outside 0 to 3 as well as for an unfilled entry, so callers need a single
// null test.
UISlot_InventoryQuickSlot* UIEntry_InventoryQuickSlot::Page(int32_t page) const {
  return page >= 0 && page < kPageCount ? _slotParents[page].Get() : nullptr;
}

void UIEntry_InventoryQuickSlot::RefreshAllSlot() {
  for (auto& page : _slotParents)
    if (page) page->RefreshSlotItems();
}

// Works on the shown page alone and through SetupSlotItems, whereas RefreshAllSlot calls
// RefreshSlotItems on the pages.
void UIEntry_InventoryQuickSlot::RefreshCurSlot() {
  if (auto* page = Page(_curSlot.Value())) page->SetupSlotItems();
}

void UIEntry_InventoryQuickSlot::ShowCurSlotSelectNotice(int64_t itemIndex) {
  if (auto* page = Page(_curSlot.Value())) page->ShowSelectNotice(itemIndex);
}

void UIEntry_InventoryQuickSlot::InitCurInventorySelectItemIndex() {
  for (auto& page : _slotParents)
    if (page) page->InitCurInventorySelectItemIndex();
}

UISlot_InventoryQuickSlotItem* UIEntry_InventoryQuickSlot::GetQuickSlotItem(int32_t index) const {
  auto* page = Page(_curSlot.Value());
  return page ? page->GetQuickSlotItem(index) : nullptr;
}

void UIEntry_InventoryQuickSlot::OnScrollBeginDrag(float pointerX) {
  _scrollDragBegin = pointerX;
  _isScrollDrag = true;
  // A tween left from the last swipe would keep writing the strip's position against the finger,
  // so both its subscription and the update registered under this editor are dropped.
  _pageTween.Dispose();
  UpdateManager::CancelValueUpdate(this);
}

void UIEntry_InventoryQuickSlot::OnScrollEndDrag(float pointerX) {
  // An end without a begin has no start position to compare with and is ignored.
  if (!_isScrollDrag) return;
  _isScrollDrag = false;
  // An end to the left of the start passes true: a drag from 300 to 200 does, one from 200 to 300
  // does not.
  _curSlot.SetValue(quickslot::PageAfterDrag(_curSlot.Value(), pointerX < _scrollDragBegin, kPageCount));
  if (!_scrollRectTransform) return;
  engine::Ref<engine::RectTransform> strip = _scrollRectTransform;
  // The tween starts where the drag left the strip and ends at the page's offset, so page 2 goes
  // to -2 × 340 = -680. It also runs when the page is unchanged, which pulls a partly dragged
  // strip back into place.
  const float from = strip->anchoredPosition().x;
  const float to = -static_cast<float>(_curSlot.Value()) * _scrollTotalSpacing;
  _pageTween.Dispose();
  _pageTween = UpdateManager::OnValueUpdate(this, from, to, kPageTweenSeconds).Subscribe([strip](const float& x) {
    if (strip) strip->SetAnchoredPosition({x, 0.0f});
  });
}

namespace {
constexpr float kLightSize = 16.0f, kLightPitch = 24.0f, kButtonWidth = 80.0f, kButtonHeight = 36.0f;
}  // namespace

UIEntry_InventoryQuickSlot* BuildInventoryQuickSlotAt(engine::TemplateContext& t, const std::string& path) {
  auto* editor = t.Widget<UIEntry_InventoryQuickSlot>(path);
  constexpr float kPageWidth = UIEntry_InventoryQuickSlot::kPageWidth, kPageGap = UIEntry_InventoryQuickSlot::kPageGap;
  engine::GameObject* content = t.Child(path + "/_scrollRect/_scrollRectTransform");
  auto* grid = content->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {kPageWidth, UIEntry_InventoryQuickSlot::kPageHeight};
  grid->spacing = {kPageGap, 0.0f};
  // One fixed row puts the pages side by side, which the horizontal offset in OnScrollEndDrag
  // relies on.
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
  grid->constraintCount = 1;
  editor->_scrollRectTransform = content->GetComponent<engine::RectTransform>();
  if (editor->_scrollRect) {
    editor->_scrollRect->SetContent(editor->_scrollRectTransform.Get());
    editor->_scrollRect->SetVertical(false);
    // The view one page wide and the strip laid from its left edge: the first
    // page fills the view and the pages beside it wait clipped, clear of the
    // buttons at its right, which a wider first page lay over.
    for (engine::Component* part : {static_cast<engine::Component*>(editor->_scrollRect.Get()),
                                    static_cast<engine::Component*>(editor->_scrollRectTransform.Get())})
      if (auto* rect = engine::RectOf(part)) rect->SetSizeDelta({kPageWidth, UIEntry_InventoryQuickSlot::kPageHeight});
    // The mask clips the neighbouring pages to the view, and its own graphic is kept from being
    // drawn.
    if (!editor->_scrollRect->gameObject()->GetComponent<engine::Mask>())
      editor->_scrollRect->gameObject()->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
  }
  for (int32_t i = 0; i < UIEntry_InventoryQuickSlot::kPageCount; ++i) {
    const std::string at = path + "/_scrollRect/_scrollRectTransform/" + std::to_string(i);
    auto* page = t.Child(at)->AddComponent<UISlot_InventoryQuickSlot>();
    BuildInventoryQuickSlotPageAt(t, at, *page);
    editor->_slotParents[i] = page;
  }
  // The page lights in a small row above the strip and the two buttons at its
  // right: left at the editor's centre they lay over the first page's slots.
  for (int32_t i = 0; i < UIEntry_InventoryQuickSlot::kPageCount; ++i) {
    Arvelin::UIToggle* light = editor->_tglSlotLight[i].Get();
    auto* rect = engine::RectOf(light);
    if (!rect) continue;
    rect->SetSizeDelta({kLightSize, kLightSize});
    // Centres the row on the editor: four lights at a pitch of 24 stand at x = -36, -12, 12 and
    // 36, and y = 40 + 16 = 56 is above the page's top edge at 40.
    rect->SetAnchoredPosition({(static_cast<float>(i) - (UIEntry_InventoryQuickSlot::kPageCount - 1) * 0.5f) * kLightPitch,
                               UIEntry_InventoryQuickSlot::kPageHeight * 0.5f + kLightSize});
    // The light's direct children get its size too, since resizing the parent need not resize
    // them.
    for (int c = 0; c < light->transform()->childCount(); ++c)
      if (auto* part = engine::RectOf(light->transform()->GetChild(c))) part->SetSizeDelta({kLightSize, kLightSize});
  }
  const auto place = [](const engine::Component* button, float y) {
    if (auto* rect = engine::RectOf(button)) {
      rect->SetSizeDelta({kButtonWidth, kButtonHeight});
      // x = 160 + 20 + 40 = 220, so a button's left edge is at 180, one page gap beyond the page's
      // edge. The two y values, 22 and -22, leave 8 between buttons 36 high.
      rect->SetAnchoredPosition({kPageWidth * 0.5f + kPageGap + kButtonWidth * 0.5f, y});
    }
  };
  place(editor->_btnInit.Get(), kButtonHeight * 0.5f + 4.0f);
  place(editor->_btnClose.Get(), -kButtonHeight * 0.5f - 4.0f);
  return editor;
}

}  // namespace VORN
