/*
 * Shows an event's board picture and login rewards, and gives the shared reward cell its state and
 * its claim. A page reads the event row, shows the row's picture through PagePicture and, for
 * login rewards, hands a cell an argument list ending in the event index and a record. The cell
 * keeps the event index and a key from that record, and looks the live record up again when it
 * paints or is tapped. Tapping a claimable reward sends a request whose reply repaints the cell.
 * The template functions at the end build the cells in day order, which the login page's Setup
 * relies on.
 */
#include "ui/screens/event/EventPages.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "state/models/cEventData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cEventBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/event/EventRules.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_EventItemSlot)
VORN_REGISTER_TYPE(UIEntry_EventBoard)
VORN_REGISTER_TYPE(UIEntry_EventLoginReward)

namespace {

using TM = TableManager;
using shopui::ShowIf;

using eventui::EventRow;
using eventui::Events;

// Both login types keep their records in LoginItemDic, so the cell treats them alike.
bool IsLogin(eNetEventType t) {
  return t == eNetEventType::LOGINBONUS_DAILY_LOOP || t == eNetEventType::LOGINBONUS_LIMIT_TIME;
}
// PAYMENT_FIRST is left out on purpose of lookup: its records sit in PaymentFirstItemDic, while
// these two types share PaymentItemDic.
bool IsPayment(eNetEventType t) {
  return t == eNetEventType::PAYMENT_REWARD || t == eNetEventType::PAYMENT_REWARD_LIMIT;
}


// Looks up in two steps, event then key, and gives null when either is absent. The key arrives as
// int64_t and is narrowed to the dictionary's own key type, which is int32_t for login days.
template <class Key, class Record>
const Record* Entry(const cEventData::PerEvent<Key, Record>& perEvent, int64_t eventIdx, int64_t key) {
  const auto* records = perEvent.Find(eventIdx);
  return records ? records->Find(static_cast<Key>(key)) : nullptr;
}

}  // namespace

// ---- The page picture.

namespace eventui {

void PagePicture::Show(engine::Image* image, const std::string& assetName) {
  // The same picture again keeps the one use it holds.
  if (assetName == _assetName) return;
  // Has to come before the new name is stored: Release works on _assetName and then clears it, so
  // the other order would release the new asset's name and leave the old use taken.
  Release(image);
  _assetName = assetName;
  engine::Ref<engine::Image> target(image);
  // The callback holds its own handle to the image and tests it again, since the image may be gone
  // by the time the sprite arrives. A failed load leaves the image without a new sprite.
  UIManager::LoadAsset<engine::Sprite>(assetName, std::function<void(engine::Sprite*)>([target](engine::Sprite* s) {
                                         if (target && s) target->SetSprite(s);
                                       }));
}

// With no row for the key, Show is not reached, so a picture already on the image stays.
void PagePicture::ShowAsset(engine::Image* image, std::string_view assetKey) {
  if (const auto asset = detail::Row(TM::assetTable(), std::string(assetKey))) Show(image, asset->ASSET_NAME.str());
}

// Fraction(3, 7) gives "3 / 7".
std::string Fraction(int64_t a, int64_t b) { return runtime::Format("{0} / {1}", {a, b}); }

// An empty name means that no asset is held, so a second Release does nothing. The sprite is taken
// off the image before the asset is released, so that the image does not go on pointing at it. A
// null image still gives the asset back.
void PagePicture::Release(engine::Image* image) {
  if (_assetName.empty()) return;
  if (image) image->SetSprite(nullptr);
  UIManager::ReleaseAsset(_assetName, false);
  _assetName.clear();
}

// The shown day can differ from the table's: 20:00 UTC reads as 05:00 on the next day at UTC+9.
// The catch keeps one malformed table date from stopping a page's Setup.
std::string LocalDateText(std::string_view tableDate) {
  try {
    return Arvelin::Extensions::ToDateTimeUtc(tableDate).ToLocalTime().ToString("yyyy-MM-dd HH:mm:ss");
  } catch (const std::exception&) {
    return std::string(tableDate);
  }
}

}  // namespace eventui

// ---- The reward cell.

void UISlot_EventItemSlot::Setup(const engine::AnyArgs& args_) {
  // The base class fills the item icon first; the event marks are laid over it afterwards.
  UISlot_ItemIcon::Setup(args_);
  if (!args_ || args_->size() < 7) return;
  // Zeroed first, so that a reused cell does not keep the previous event's index if the argument
  // holds no int64_t.
  _eventIdx = 0;
  (*args_)[6].TryGet(_eventIdx);
  const auto row = EventRow(_eventIdx);
  // With exactly seven arguments the cell knows its event but has no reward record, and no marks
  // are painted.
  if (!row || args_->size() < 8) return;
  const engine::Any& entry = (*args_)[7];
  const eNetEventType type = row->EVENT_TYPE;
  // The event type decides which record type the last argument must hold; a mismatch ends Setup
  // early. Only the key is taken from the copy, because EventUISet reads the current flags from
  // the event data. Login records are keyed by day, the others by _subIndex.
  int64_t key = 0;
  if (IsLogin(type)) {
    cEventData::sLoginRewardInfo login;
    if (!entry.TryGet(login)) return;
    key = login._day;
  } else if (type == eNetEventType::PAYMENT_FIRST) {
    cEventData::sPaymentFirstInfo first;
    if (!entry.TryGet(first)) return;
    key = first._subIndex;
  } else if (IsPayment(type)) {
    cEventData::sPaymentRewardInfo payment;
    if (!entry.TryGet(payment)) return;
    key = payment._subIndex;
  } else if (type == eNetEventType::PAYMENT_DAILY_REFILL) {
    cEventData::sRefillPaymentRewardInfo refill;
    if (!entry.TryGet(refill)) return;
    key = refill._subIndex;
  } else {
    return;
  }
  // Kept for OnClick_Select, which finds the record again by this key.
  _subIdx = key;
  EventUISet(_eventIdx, _subIdx);
}

// Paints from the live records and may be called again after they change. A missing event, map or
// entry leaves the marks as they were.
void UISlot_EventItemSlot::EventUISet(int64_t eventIdx, int64_t subIdx) {
  const auto row = EventRow(eventIdx);
  cEventData* events = Events();
  if (!row || !events) return;
  const eNetEventType type = row->EVENT_TYPE;
  // Day 3 gives the key "UI_EVENT_LOGINBONUS_DAY_3". Payment rewards use these texts too, despite
  // the key's name.
  const auto dayKey = [](int32_t day) {
    return TM::GetLocalizeString(runtime::Format("UI_EVENT_LOGINBONUS_DAY_{0}", {day}));
  };
  if (IsLogin(type)) {
    const auto* records = events->LoginItemDic().Find(eventIdx);
    if (!records) return;
    const auto* e = records->Find(static_cast<int32_t>(subIdx));
    if (!e) return;
    SetUI(e->_isRewarded, e->_isAbleAcceptReward);
    shopui::Label(_txtDay.Get(), eventui::LoginDayLabel(e->_day, records->Count()));
  } else if (type == eNetEventType::PAYMENT_FIRST) {
    if (const auto* e = Entry(events->PaymentFirstItemDic(), eventIdx, subIdx))
      SetUI(e->_isRewarded, e->_isAbleAcceptReward);
  } else if (IsPayment(type)) {
    if (const auto* e = Entry(events->PaymentItemDic(), eventIdx, subIdx)) {
      SetUI(e->_isRewarded, e->_isAbleAcceptReward);
      shopui::Label(_txtDay.Get(), dayKey(e->_day));
    }
  } else if (type == eNetEventType::PAYMENT_DAILY_REFILL) {
    if (const auto* e = Entry(events->RefillPaymentItemDic(), eventIdx, subIdx)) {
      // A tier is locked while the current one is below it: with _day 3, _curTier 2 shows the lock
      // and _curTier 3 hides it. An entry whose _day is 0 is not locked.
      ShowIf(_imgLockItem.Get(), e->_day > 0 && e->_curTier < e->_day);
      SetUI(e->_isRewarded, e->_isAbleAcceptReward);
      shopui::Label(_txtDay.Get(),
               TM::GetLocalizeString(runtime::Format("UI_EVENT_PAYMENT_DAILY_REFILL_0{0}", {e->_day})));
    }
  }
}

// The red dot and the effect go together and need a reward that is claimable and not yet claimed.
// If both flags are set, only the check mark shows.
void UISlot_EventItemSlot::SetUI(bool isRewarded, bool isAbleAccept) {
  const bool open = !isRewarded && isAbleAccept;
  ShowIf(_imgRedDot.Get(), open);
  ShowIf(_fxReward.Get(), open);
  ShowIf(_imgRewardCheck.Get(), isRewarded);
}

// Repaints only: the record in the event data is not written here.
void UISlot_EventItemSlot::RewardComplete() { SetUI(true, false); }

// Claims the reward if its live record allows it, and otherwise behaves like a plain item icon.
// PAYMENT_FIRST has no branch, so its cells always take the plain path; the first-buy page claims
// through a button.
void UISlot_EventItemSlot::OnClick_Select() {
  const auto row = EventRow(_eventIdx);
  cEventData* events = Events();
  if (!row || !events) return;
  const eNetEventType type = row->EVENT_TYPE;
  // The reply may come after the cell is destroyed, so the callback holds a handle and tests it
  // instead of using a bare this.
  engine::Ref<UISlot_EventItemSlot> self(this);
  const auto done = [self] {
    if (self) self->RewardComplete();
  };
  const auto item = [](int64_t idx, int64_t count) {
    return cEventData::ItemList{std::make_shared<cItemData>(idx, count)};
  };
  if (IsLogin(type)) {
    // Without a record map for the event the tap does nothing at all, whereas a map that merely
    // lacks this entry falls through to the plain icon's tap at the end.
    if (!events->LoginItemDic().ContainsKey(_eventIdx)) return;
    const auto* e = Entry(events->LoginItemDic(), _eventIdx, _subIdx);
    if (e && e->_isAbleAcceptReward) {
      events->SendPkt_EventReward(_eventIdx, e->_day, e->_step, item(e->_itemIdx, e->_itemCount), done);
      return;
    }
  } else if (IsPayment(type)) {
    if (!events->PaymentItemDic().ContainsKey(_eventIdx)) return;
    const auto* e = Entry(events->PaymentItemDic(), _eventIdx, _subIdx);
    // A payment reward also needs CheckPaymentEvent, the test by which the package page tells that
    // the package was bought.
    if (e && e->_isAbleAcceptReward && events->CheckPaymentEvent(_eventIdx)) {
      events->SendPkt_EventReward(_eventIdx, e->_day, static_cast<int32_t>(e->_subIndex),
                                  item(e->_itemIdx, e->_itemCount), done);
      return;
    }
  } else if (type == eNetEventType::PAYMENT_DAILY_REFILL) {
    if (!events->RefillPaymentItemDic().ContainsKey(_eventIdx)) return;
    const auto* e = Entry(events->RefillPaymentItemDic(), _eventIdx, _subIdx);
    if (e && e->_isAbleAcceptReward) {
      // Refill rewards have a request of their own. Its sub index is an int8_t, so values above
      // 127 would not survive the cast.
      events->SendPkt_RefillReward(_eventIdx, static_cast<int8_t>(e->_subIndex),
                                   item(e->_rewardIndex01, e->_rewardCount01), done);
      return;
    }
  }
  UISlot_ItemIcon::OnClick_Select();
}

// ---- The board.

void UIEntry_EventBoard::DeclareFields(engine::WidgetFields<UIEntry_EventBoard>& f) {
  f.Field("_imgBoard", &UIEntry_EventBoard::_imgBoard);
}

void UIEntry_EventBoard::Setup(const engine::AnyArgs& args_) {
  int64_t eventIdx = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(eventIdx);
  const auto row = EventRow(eventIdx);
  if (!row) return;
  _picture.ShowAsset(_imgBoard.Get(), row->EVENT_ASSETKEY.str());
}

void UIEntry_EventBoard::OnDestroy() {
  // PagePicture has no destructor that releases, so without this call the asset's use would
  // outlive the page.
  _picture.Release(_imgBoard.Get());
  Arvelin::UIEntry::OnDestroy();
}

// ---- The login page.

void UIEntry_EventLoginReward::Setup(const engine::AnyArgs& args_) {
  _eventIdx = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_eventIdx);
  const auto row = EventRow(_eventIdx);
  if (!row) {
    MyDebug::LogError(runtime::Format("UIEntry_EventLoginReward: no event row {0}", {_eventIdx}));
    return;
  }
  _background.ShowAsset(_imgBackGround.Get(), row->EVENT_ASSETKEY.str());
  // The title widget decides for both texts: a page without it gets no description either.
  if (_txtTitle) {
    shopui::Label(_txtTitle.Get(), TM::GetLocalizeString(row->EVENT_TITLE_STRKEY.str()));
    shopui::Label(_txtDesc.Get(), TM::GetLocalizeString(row->EVENT_DESC_STRKEY.str()));
  }
  if (_txtPeriod) {
    const std::string start = eventui::LocalDateText(row->DATE_START.str());
    const std::string end = eventui::LocalDateText(row->DATE_END.str());
    _txtPeriod->SetText(TM::GetLocalizeString("UI_EVENT_PERIOD_TEXT", {start, end}));
  }
  cEventData* events = Events();
  // Stays null without event data or without records for this event, and the loop below then hides
  // the cells.
  const auto* records = events ? events->LoginItemDic().Find(_eventIdx) : nullptr;
  for (size_t i = 0; i < _slotLoginItem.size(); ++i) {
    UISlot_EventItemSlot* slot = _slotLoginItem[i].Get();
    if (!slot) continue;
    // Days count from 1 and cells from 0, so cell 0 shows day 1 and cell 6 shows day 7.
    const auto* e = records ? records->Find(static_cast<int32_t>(i + 1)) : nullptr;
    // A day the reward map lacks stays an empty cell.
    ShowIf(slot, e != nullptr);
    if (!e) continue;
    // The cell's Setup reads the event index at position 6 and the record at position 7; the three
    // empty values only hold those places. The record must go in as sLoginRewardInfo itself, the
    // type the cell asks for.
    slot->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(e->_itemIdx, static_cast<int32_t>(e->_itemCount))),
                                engine::Any(eInventoryMode::Tooltip), engine::Any(true), engine::Any(), engine::Any(),
                                engine::Any(), engine::Any(_eventIdx), engine::Any(*e)});
  }
}

void UIEntry_EventLoginReward::OnDestroy() {
  _background.Release(_imgBackGround.Get());
  Arvelin::UIEntry::OnDestroy();
}

// ---- Template parts.

namespace eventui {

UISlot_EventItemSlot* BuildEventItemSlot(engine::TemplateContext& t, const std::string& path) {
  engine::GameObject* go = t.Child(path);
  auto* slot = go->AddComponent<UISlot_EventItemSlot>();
  // A context rooted at the cell's own object, so that part names such as "_txtDay" are found
  // under this cell and not under the page.
  engine::TemplateContext sub("UISlot_EventItemSlot", *go);
  BuildEventItemSlotParts(sub, *slot);
  return slot;
}

void PlacePart(engine::Component* part, engine::Vector2 at, engine::Vector2 size) {
  if (!part) return;
  engine::RectTransform* rt = engine::EnsureRectTransform(part->gameObject());
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
}

void BuildEventItemSlotParts(engine::TemplateContext& t, UISlot_EventItemSlot& slot) {
  engine::BuildDeclaredParts(slot);
  slot._txtDay = t.Widget<Arvelin::UITextTMP>("_txtDay");
  slot._imgLockItem = t.Widget<Arvelin::UIImage>("_imgLockItem");
  // Hidden from the start because only the refill branch of EventUISet sets the lock; cells of
  // other event types would otherwise keep showing it.
  ShowIf(slot._imgLockItem.Get(), false);
}

UIEntry_EventLoginReward* BuildLoginPage(engine::TemplateContext& t, const std::string& path, int days) {
  auto* page = t.Child(path)->AddComponent<UIEntry_EventLoginReward>();
  page->_txtTitle = t.Widget<Arvelin::UITextTMP>(path + "/_txtTitle");
  page->_txtDesc = t.Widget<Arvelin::UITextTMP>(path + "/_txtDesc");
  page->_txtPeriod = t.Widget<Arvelin::UITextTMP>(path + "/_txtPeriod");
  page->_imgBackGround = t.Widget<Arvelin::UIImage>(path + "/_imgBackGround");
  // Cells are added in day order, and Setup takes the position in this list as the day.
  for (int day = 0; day < days; ++day)
    page->_slotLoginItem.emplace_back(BuildEventItemSlot(t, path + "/_slotLoginItem/" + std::to_string(day)));
  // The days in rows of seven, each on a place of its own, so that a tap
  // reaches the day it is meant for; a day's marks let it through.
  constexpr int kDaysInRow = 7;
  // Cells 100 wide at a pitch of 110 leave a gap of 10 between neighbours.
  constexpr float kDayCell = 100.0f;
  constexpr float kDayPitch = 110.0f;
  for (int day = 0; day < days; ++day) {
    UISlot_EventItemSlot* slot = page->_slotLoginItem[static_cast<size_t>(day)].Get();
    if (!slot) continue;
    engine::RectTransform* rt = engine::EnsureRectTransform(slot->gameObject());
    rt->SetSizeDelta({kDayCell, kDayCell});
    // The index 9, which is the tenth day, gives column 2 and row 1. Column 3 is the middle of
    // seven, so x is (2 - 3) * 110 = -110, and y is -110, one row below the first.
    const int column = day % kDaysInRow;
    const int row = day / kDaysInRow;
    rt->SetAnchoredPosition({(static_cast<float>(column) - (kDaysInRow - 1) / 2.0f) * kDayPitch,
                             -static_cast<float>(row) * kDayPitch});
    LetTapsThroughMarks(slot->transform());
    // The day's label names it only: a tap on it reaches the day.
    if (slot->_txtDay) slot->_txtDay->SetRaycastTarget(false);
  }
  return page;
}

}  // namespace eventui

}  // namespace VORN
