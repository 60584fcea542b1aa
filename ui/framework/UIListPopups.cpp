/*
 * Fills four popups from positional arguments, each of which may be absent. A window's
 * DeclareFields binds its widgets and names the cell template of each list. Open then calls the
 * base, reads the arguments by index and pushes them into texts, images or loop lists. The slot
 * popup also keeps its kind, slot data and item action from Open, because RefeshUI rebuilds the
 * ship rows from them later. The currency tooltip keeps the handle of its icon load so that a
 * newer opening or its destruction can stop it.
 */
#include "ui/framework/UIListPopups.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UITextTMPEx.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPopup_Common_Scroll)
VORN_REGISTER_TYPE(UIPopup_Common_UISlot)
VORN_REGISTER_TYPE(UIPopup_CurrencyTooltip)
VORN_REGISTER_TYPE(UIPopup_Toast_GuideText)

namespace {

// Gives null both for a missing argument list and for an index past its end, so callers test one
// pointer before TryGet and keep their default otherwise.
template <class T>
const engine::Any* ArgAt(const engine::AnyArgs& args, size_t i) {
  return args && i < args->size() ? &(*args)[i] : nullptr;
}

// Accepts a null component and skips SetActive when the object is already in the wanted state.
void ShowObject(engine::Component* c, bool shown) {
  if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

}  // namespace

// ---- Fields.

void UIPopup_Common_Scroll::DeclareFields(engine::WidgetFields<UIPopup_Common_Scroll>& f) {
  f.Field("_btnClose", &UIPopup_Common_Scroll::_btnClose);
  LoopListField(f, "_loopScroll", &UIPopup_Common_Scroll::_loopScroll, {"UISlot_ItemIcon"});
}

void UIPopup_Common_UISlot::DeclareFields(engine::WidgetFields<UIPopup_Common_UISlot>& f) {
  f.Field("_txtTitle", &UIPopup_Common_UISlot::_txtTitle);
  f.Field("_btnClose", &UIPopup_Common_UISlot::_btnClose);
  using P = UIPopup_Common_UISlot;
  // The cell key must suit the rows Open sends to that list, since the list's pool copies this
  // template for them.
  LoopListField(f, "_items", &P::_items, {"UISlot_ItemIcon"});
  LoopListField(f, "_chars", &P::_chars, {"UISlot_CharacterIcon"});
  // The expedition heroes are covered when not owned or away.
  LoopListField(f, "_expeditionChar", &P::_expeditionChar, {"UISlot_ExpeditionCharacterIcon"});
  LoopListField(f, "_guildTradeChar", &P::_guildTradeChar, {"UISlot_CharacterIcon"});
  LoopListField(f, "_tradeShip", &P::_tradeShip, {"UISlot_TradeShipIcon"});
  // The confirm button sits in its group.
  f.Field("_parentBtn/_btnConfirm", &UIPopup_Common_UISlot::_btnConfirm);
}

void UIPopup_CurrencyTooltip::DeclareFields(engine::WidgetFields<UIPopup_CurrencyTooltip>& f) {
  f.Field("_tooltipTF", &UIPopup_CurrencyTooltip::_tooltipTF);
  // The icon and both texts are children of the tooltip body, so moving _tooltipTF in Open carries
  // them along.
  f.Field("_tooltipTF/_imgIcon", &UIPopup_CurrencyTooltip::_imgIcon);
  f.Field("_tooltipTF/_txtName", &UIPopup_CurrencyTooltip::_txtName);
  f.Field("_tooltipTF/_txtDescription", &UIPopup_CurrencyTooltip::_txtDescription);
}

void UIPopup_Toast_GuideText::DeclareFields(engine::WidgetFields<UIPopup_Toast_GuideText>& f) {
  f.Field("_desc", &UIPopup_Toast_GuideText::_desc);
}

// ---- UIPopup_Common_Scroll.

engine::Routine UIPopup_Common_Scroll::Start() {
  // The listener captures nothing and closes the window by its type through the manager, so it
  // holds no pointer to this popup.
  if (_btnClose) _btnClose->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow<UIPopup_Common_Scroll>(false); });
  co_return;
}

VORN_OPEN_SHAPE(UIPopup_Common_Scroll, Opt<std::vector<std::shared_ptr<cItemData>>>)
void UIPopup_Common_Scroll::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  std::vector<std::shared_ptr<cItemData>> items;
  if (const engine::Any* a = ArgAt<void>(args_, 0)) a->TryGet(items);
  // With no argument the list still gets an empty vector, so the call is made on every opening.
  if (_loopScroll) _loopScroll->InitItemSetupArguments(items);
}

// ---- UIPopup_Common_UISlot.

void UIPopup_Common_UISlot::Awake() {
  Arvelin::UIPopup::Awake();
  // Both buttons share this listener: confirming only closes the popup and reports nothing to the
  // opener from here.
  const auto close = [] { Arvelin::BaseUIManager::CloseWindow<UIPopup_Common_UISlot>(false); };
  if (_btnConfirm) _btnConfirm->onClick().AddListener(close);
  if (_btnClose) _btnClose->onClick().AddListener(close);
}

// Both ship kinds map to the same list, so they differ in their rows and not in the widget shown.
// A value outside the enum gives null.
UILoopVerticalScrollRect* UIPopup_Common_UISlot::ListOf(eSlotType type) const {
  switch (type) {
    case eSlotType::ITEM: return _items.Get();
    case eSlotType::CHAR: return _chars.Get();
    case eSlotType::EXPEDITION: return _expeditionChar.Get();
    case eSlotType::GUILDTRADE_CHAR: return _guildTradeChar.Get();
    case eSlotType::TRADESHIP:
    case eSlotType::TRADESHIP_REFAIR_KIT: return _tradeShip.Get();
  }
  return nullptr;
}

std::vector<engine::AnyList> UIPopup_Common_UISlot::ShipRows(const std::vector<std::shared_ptr<cItemData>>& items,
                                                             const engine::Any& action) const {
  std::vector<engine::AnyList> rows;
  rows.reserve(items.size());
  // The order is fixed: kind, item, slot data, action. Open and RefeshUI both build through here,
  // so a refreshed row has the same shape as a first one.
  for (const auto& item : items) rows.push_back(engine::AnyList{engine::Any(_slotType), engine::Any(item), _slotData, action});
  return rows;
}

VORN_OPEN_SHAPE(UIPopup_Common_UISlot,
                Opt<eSlotType>, Opt<std::string>, Opt<Either<std::vector<std::shared_ptr<cItemData>>, std::vector<engine::AnyList>>>, Opt<Anything>, Opt<Anything>)
void UIPopup_Common_UISlot::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Without a first argument the kind stays what the last opening left, or ITEM at first.
  if (const engine::Any* a = ArgAt<void>(args_, 0)) a->TryGet(_slotType);
  // Hidden on every opening, because only the TRADESHIP branch below shows it again and the window
  // may have been opened as another kind before.
  if (_parentBtn) _parentBtn->SetActive(false);
  std::string title;
  if (const engine::Any* a = ArgAt<void>(args_, 1)) a->TryGet(title);
  if (_txtTitle) _txtTitle->SetText(title);

  const int32_t kind = static_cast<int32_t>(_slotType);
  // The bounds are the first and last eSlotType values, so a new kind must raise the upper one and
  // be added to ListOf. Outside them the lists keep their current visibility.
  if (kind < 0 || kind > 5) return;
  UILoopVerticalScrollRect* shown = ListOf(_slotType);
  // Comparing by pointer leaves one list visible. If the wanted list is not bound, shown is null
  // and each bound list is hidden.
  for (UILoopVerticalScrollRect* list : {_items.Get(), _chars.Get(), _expeditionChar.Get(), _guildTradeChar.Get(),
                                         _tradeShip.Get()})
    ShowObject(list, list == shown);
  if (!shown) return;

  const bool extra = args_ && args_->size() > 3;
  switch (_slotType) {
    case eSlotType::TRADESHIP:
    // The ship kinds receive plain items and wrap them into rows here; the other kinds receive
    // finished rows from the caller.
    case eSlotType::TRADESHIP_REFAIR_KIT: {
      std::vector<std::shared_ptr<cItemData>> items;
      if (const engine::Any* a = ArgAt<void>(args_, 2)) a->TryGet(items);
      engine::Any action;
      if (extra) {
        // Kept in the window and not in a local, since ShipRows reads it now and again on a later
        // RefeshUI.
        _slotData = (*args_)[3];
        if (args_->size() > 4) action = (*args_)[4];
      }
      if (_slotType == eSlotType::TRADESHIP_REFAIR_KIT) {
        // Cleared first so that an opening without an action cannot keep the one from the opening
        // before.
        _itemAct = nullptr;
        action.TryGet(_itemAct);
      } else if (_parentBtn) {
        _parentBtn->SetActive(true);
      }
      shown->InitItemSetupArguments(ShipRows(items, action));
      break;
    }
    default: {
      std::vector<engine::AnyList> rows;
      if (const engine::Any* a = ArgAt<void>(args_, 2)) a->TryGet(rows);
      shown->InitItemSetupArguments(rows);
      break;
    }
  }
}

void UIPopup_Common_UISlot::RefeshUI(const std::vector<std::shared_ptr<cItemData>>& items) {
  // Works only after an Open in repair kit mode, which supplied the slot data and action reused
  // here; in other modes the call does nothing.
  if (_slotType != eSlotType::TRADESHIP_REFAIR_KIT || !_tradeShip) return;
  _tradeShip->InitItemSetupArguments(ShipRows(items, engine::Any(_itemAct)));
}

// ---- UIPopup_CurrencyTooltip.

std::optional<engine::Vector2> UIPopup_CurrencyTooltip::Place(engine::Vector2 icon, engine::Vector2 iconSize,
                                                              engine::Vector2 tooltipSize) {
  // With a coordinate of exactly 0 there is no side to move toward, so the caller leaves the body
  // where it is.
  if (icon.x == 0.0f || icon.y == 0.0f) return std::nullopt;
  // Diagonally toward the centre, the two rectangles touching at a corner.
  const float dx = iconSize.x / 2 + tooltipSize.x / 2;
  // Half of each height is the centre distance at which the edges meet. An 80 by 80 icon at (-300,
  // 200) with a 240 by 160 tooltip gives dx 160 and dy 120, so the body goes to (-140, 80).
  const float dy = iconSize.y / 2 + tooltipSize.y / 2;
  return engine::Vector2{icon.x < 0 ? icon.x + dx : icon.x - dx, icon.y < 0 ? icon.y + dy : icon.y - dy};
}

VORN_OPEN_SHAPE(UIPopup_CurrencyTooltip, Opt<int64_t>, Opt<engine::Ref<engine::RectTransform>>)
void UIPopup_CurrencyTooltip::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int64_t index = 0;
  engine::Ref<engine::RectTransform> anchor;
  if (const engine::Any* a = ArgAt<void>(args_, 0)) a->TryGet(index);
  if (const engine::Any* a = ArgAt<void>(args_, 1)) a->TryGet(anchor);

  // An index without a record leaves the texts and icon unchanged, while the placement below still
  // runs.
  if (const auto record = detail::Row(TableManager::itemBasicTable(), index)) {
    if (_txtName) _txtName->SetText(TableManager::GetLocalizeString(record->ITEM_NAME_STRKEY));
    if (_txtDescription) _txtDescription->SetText(TableManager::GetLocalizeString(record->ITEM_DESC_STRKEY));
    // Stops the load of the previous currency, whose sprite could otherwise arrive late and
    // replace the new icon.
    if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
    engine::Ref<UIPopup_CurrencyTooltip> self(this);
    _iconLoad = UIManagerSprites::LoadItemIcon(record, [self](engine::Sprite* sprite) {
      if (!self) return;
      self->_iconLoad.reset();
      if (self->_imgIcon) self->_imgIcon->SetSprite(sprite);
    });
  }
  // Without an anchor the texts are still filled and the body keeps its position.
  if (!anchor || !_tooltipTF) return;
  // The UI camera maps world units to screen pixels from the lower-left
  // corner, so the viewport point is the world point over the screen size.
  const engine::Vector3 world = anchor->transform()->position();
  const float sw = static_cast<float>(engine::Screen::width());
  const float sh = static_cast<float>(engine::Screen::height());
  if (sw <= 0 || sh <= 0) return;
  // The screen size stands in for the canvas when the root has no usable rectangle.
  engine::Vector2 canvas{sw, sh};
  if (engine::RectTransform* root = Rect()) {
    const engine::Rect r = root->rect();
    if (r.width > 0 && r.height > 0) canvas = {r.width, r.height};
  }
  // Scales to canvas units, then moves the origin to the centre, as Place expects. On a 1920 wide
  // screen with a 1280 wide canvas, x 1440 becomes 960 and then 320.
  const engine::Vector2 from{world.x / sw * canvas.x - canvas.x / 2, world.y / sh * canvas.y - canvas.y / 2};
  const engine::Rect a = anchor->rect();
  const engine::Rect t = _tooltipTF->rect();
  if (auto at = Place(from, {a.width, a.height}, {t.width, t.height})) _tooltipTF->SetAnchoredPosition(*at);
}

void UIPopup_CurrencyTooltip::OnDestroy() {
  // Stopped before the base teardown so that no pending load is left to deliver to a destroyed
  // window.
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  _iconLoad.reset();
  Arvelin::UIPopup::OnDestroy();
}

// ---- UIPopup_Toast_GuideText.

VORN_OPEN_SHAPE(UIPopup_Toast_GuideText, Opt<std::string>)
void UIPopup_Toast_GuideText::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  std::string text;
  if (const engine::Any* a = ArgAt<void>(args_, 0)) a->TryGet(text);
  // Without an argument the empty string is set, which clears the text of an earlier toast.
  if (_desc) _desc->SetText(text);
}

}  // namespace VORN
