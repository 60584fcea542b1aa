/*
 * Builds and runs an event's mission, exchange and refill pages together with their list cells.
 * Each page's Setup takes an event id, reads tables and player data, and turns the matching
 * entries into argument rows for a scrolling list, whose cells read those arguments by position.
 * Cells report back through callbacks passed in the rows: a claim refreshes the day's red dot and
 * the cleared-day count, and a purchase refreshes the held currency. Mission progress stays in the
 * event model and is looked up again for each refresh. The cell templates are registered at the
 * end.
 */
#include "ui/screens/event/EventMissionPages.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "rx/ObservableTriggers.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/models/cShopData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cEventBasicTable.h"
#include "tables/gen/cEventExchangeTable.h"
#include "tables/gen/cEventMissionTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/event/EventRules.h"
#include "ui/screens/shop/ShopWidgets.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_EventMission)
VORN_REGISTER_TYPE(UIEntry_EventMission)
VORN_REGISTER_TYPE(UISlot_EventExChange)
VORN_REGISTER_TYPE(UIEntry_EventExChange)
VORN_REGISTER_TYPE(UIEntry_EventRefill)

namespace {

using TM = TableManager;
using eventui::EventRow;
using eventui::Events;
using eventui::PlacePart;
using shopui::Bind;
using shopui::ShowIf;


// Mission rows are keyed by the event and the sub key together, and callers have to handle a null
// result when the table has no such pair.
std::shared_ptr<tbl::cEventMissionTable_Record> MissionRow(int64_t eventIdx, int64_t sub) {
  return detail::Row(TM::eventMissionTable(), eventIdx, sub);
}

// Held of an item: in the bag, or outside it when the bag has none.
int64_t HeldCount(int64_t itemIdx) {
  // The two counts are alternatives and are not added up: with 5 in the bag and 20 outside the
  // result is 5, and with 0 in the bag it is 20. Without a data manager the player counts as
  // holding nothing.
  DataManager* dm = DataManager::inst();
  if (!dm) return 0;
  const int64_t bag = dm->inventoryData().GetInvenItemCnt(itemIdx);
  return bag != 0 ? bag : dm->inventoryData().GetNonInvenItemCnt(itemIdx);
}

// The localized text behind the key takes the start as its first argument and the end as its
// second, both converted to local dates first.
std::string PeriodText(std::string_view key, std::string_view start, std::string_view end) {
  return TM::GetLocalizeString(key, {eventui::LocalDateText(start), eventui::LocalDateText(end)});
}


}  // namespace

// ---- Mission cell.

void UISlot_EventMission::DeclareFields(engine::WidgetFields<UISlot_EventMission>& f) {
  using S = UISlot_EventMission;
  // The names tie the members to the parts of the cell's template, so a renamed part has to be
  // renamed here as well.
  f.Field("_btnReward", &S::_btnReward);
  f.Field("_txtContent", &S::_txtContent);
  f.Field("_txtProgress", &S::_txtProgress);
  f.Field("_sldProgress", &S::_sldProgress);
  f.Field("_itemIcon", &S::_itemIcon);
  f.Field("_imgHide", &S::_imgHide);
}

void UISlot_EventMission::Awake() {
  Arvelin::UISlot::Awake();
  // Both callbacks below capture this reference and test it before use, because a tap or an event
  // may come when the cell is gone.
  engine::Ref<UISlot_EventMission> self(this);
  Bind(_btnReward.Get(), [self] {
    if (self) self->OnClickReward();
  });
  // A claim can be confirmed by this event as well as by the reply callback in OnClickReward, so
  // Claimed may run twice for one reward and has to give the same result each time.
  rx::AddTo(EventManager::OnEventAsObservable<cCommonEventItemReward>(eEventType::COMMON_EVENT_REWARD)
                .Subscribe([self](const std::shared_ptr<cCommonEventItemReward>& e) {
                  if (!self || !e || !self->isActiveAndEnabled()) return;
                  // Every live mission cell hears the event, so both the event id and the sub key
                  // must match. The check for an id above zero rejects cells that have not been
                  // set up yet.
                  if (self->_eventIdx <= 0 || e->_eventIdx != self->_eventIdx ||
                      e->_subKeyIdx != self->_rewardInfo._subKeyIdx)
                    return;
                  if (self->_itemIcon) self->_itemIcon->gameObject()->SetActive(true);
                  self->Claimed();
                }),
            this);
}

// Reads its arguments by position: mission info, event id, then the optional red-dot and
// day-cleared callbacks. Fewer than two arguments leave the cell as it was.
// UIEntry_EventMission::SetUIDayList builds rows in this order, so the two have to change
// together.
void UISlot_EventMission::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 2) return;
  (*args_)[0].TryGet(_rewardInfo);
  (*args_)[1].TryGet(_eventIdx);
  _day = _rewardInfo._day;
  const auto row = MissionRow(_eventIdx, _rewardInfo._subKeyIdx);
  if (!row) return;
  // Cleared before the optional arguments are read, so a cell that is set up again with a shorter
  // list does not go on calling the previous row's page.
  rewardAct = {};
  rewardProgressAct = {};
  if (args_->size() > 2) (*args_)[2].TryGet(rewardAct);
  if (args_->size() > 3) (*args_)[3].TryGet(rewardProgressAct);
  // The row carries a copy made when the list was built, so progress and the claimed mark are
  // taken from the model's current entry instead.
  cEventData* events = Events();
  const auto* missions = events ? events->MissionRewardDic().Find(_eventIdx) : nullptr;
  const auto* entry = missions ? missions->Find(_rewardInfo._subKeyIdx) : nullptr;
  if (!entry) return;
  ShowIf(_imgHide.Get(), entry->_isRewarded);
  shopui::Label(_txtContent.Get(), TM::GetLocalizeString(row->EVENT_MISSION_ACHIEVEMENT_DESC.str()));
  shopui::Label(_txtProgress.Get(), eventui::Fraction(entry->_curValue, entry->_conditionValue));
  if (engine::Slider* gauge = _sldProgress.Get()) {
    // The maximum goes in before the value, so that a gauge reused from a mission with a goal of 3
    // does not measure a new value of 7 against the old range.
    gauge->SetMaxValue(static_cast<float>(entry->_conditionValue));
    gauge->SetValue(static_cast<float>(entry->_curValue));
  }
  if (UIItemIcon* icon = _itemIcon.Get())
    icon->Setup(engine::AnyList{engine::Any(row->REWARD_ITEM_INDEX), engine::Any(static_cast<int32_t>(row->REWARD_VALUE)),
                                engine::Any(false), engine::Any(_eventIdx), engine::Any(entry->_subKeyIdx)});
}

void UISlot_EventMission::OnClickReward() {
  cEventData* events = Events();
  // The flag belongs to the shared event model and not to this cell, so while it is down a tap on
  // any mission cell stops here.
  if (!events || !events->NoDelayReward()) return;
  const auto* missions = events->MissionRewardDic().Find(_eventIdx);
  const auto* entry = missions ? missions->Find(_rewardInfo._subKeyIdx) : nullptr;
  // A mission that is already claimed, or was not claimable when the row was built, sends nothing.
  if (!entry || entry->_isRewarded || !_rewardInfo._isAbleAcceptReward) return;
  const auto row = MissionRow(_eventIdx, _rewardInfo._subKeyIdx);
  if (!row) return;
  // Lowered before the request goes out and after the last early return. A quick second tap then
  // sends no second claim, and a tap that was refused above does not leave the flag down.
  events->SetNoDelayReward(false);
  engine::Ref<UISlot_EventMission> self(this);
  // The request carries the day and sub key from the model, plus the item and amount from the
  // table as the expected reward. The reply callback marks the cell only if it still exists.
  events->SendPkt_EventReward(_eventIdx, entry->_day, static_cast<int32_t>(entry->_subKeyIdx),
                              {std::make_shared<cItemData>(row->REWARD_ITEM_INDEX, row->REWARD_VALUE)}, [self] {
                                if (self) self->Claimed();
                              });
}

// Marks the cell first, then tells the page. The page rereads the model in both callbacks, so
// running this again for the same reward does no harm.
void UISlot_EventMission::Claimed() {
  ShowIf(_imgHide.Get(), true);
  if (UIItemIcon* icon = _itemIcon.Get()) icon->SetComplete();
  const cEventData* events = Events();
  const int32_t* today = events ? events->EventRewardTodayDic().Find(_eventIdx) : nullptr;
  // When the event has no current day, 0 is passed. SetRedDotDay then treats each day as still to
  // come and turns the dot off.
  if (rewardAct) rewardAct(_day, today ? *today : 0);
  if (rewardProgressAct) rewardProgressAct(_day);
}

// ---- Mission page.

void UIEntry_EventMission::Awake() {
  Arvelin::UIEntry::Awake();
  // The toggle listeners outlive this call, so they hold a checked reference instead of the bare
  // pointer.
  engine::Ref<UIEntry_EventMission> self(this);
  for (size_t i = 0; i < _tglDayGroup.size(); ++i)
    if (Arvelin::UIToggle* toggle = _tglDayGroup[i].Get())
      toggle->onValueChanged().AddListener([self, i](bool on) {
        // Tabs count from 0 and days from 1, so the third tab, with i = 2, stands for day 3.
        const int32_t day = static_cast<int32_t>(i) + 1;
        // A switch also notifies the tab that goes off, and only the one going on may rebuild the
        // list. The ready flag keeps out changes made during Setup, and the day comparison skips
        // the day already shown.
        if (self && on && self->_isTglReady && day != self->_day) self->SetUIDayList(day);
      });
}

// Null when there is no event data or the event has no missions. The pointer leads into the
// model's own dictionary, so it is fetched again for each use and not stored.
const runtime::Dictionary<int64_t, cEventData::sMissionRewardInfo>* UIEntry_EventMission::Missions() const {
  const cEventData* events = Events();
  return events ? events->MissionRewardDic().Find(_eventIndex) : nullptr;
}

// Days start at 1, so the fallback of 0 opens no day.
int32_t UIEntry_EventMission::Today() const {
  const cEventData* events = Events();
  const int32_t* today = events ? events->EventRewardTodayDic().Find(_eventIndex) : nullptr;
  return today ? *today : 0;
}

// Fills the page in dependent steps: the texts, then the number of days and the highest sub key,
// then the tabs, locks and dots, and last the list and the final reward. A missing event row or
// current day is logged and ends the setup early.
void UIEntry_EventMission::Setup(const engine::AnyArgs& args_) {
  _eventIndex = 0;
  // Keeps the tab listeners quiet until the whole page has been filled.
  _isTglReady = false;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_eventIndex);
  const auto row = EventRow(_eventIndex);
  if (!row) {
    MyDebug::LogError(runtime::Format("UIEntry_EventMission: no event row {0}", {_eventIndex}));
    return;
  }
  shopui::Label(_txtTitle.Get(), TM::GetLocalizeString(row->EVENT_TITLE_STRKEY.str()));
  shopui::Label(_TxtDesc.Get(), TM::GetLocalizeString(row->EVENT_DESC_STRKEY.str()));
  // The background goes through a holder that is released in OnDestroy, so the image has to be the
  // same one in both calls.
  _background.ShowAsset(_imgBackGround.Get(), row->EVENT_ASSETKEY.str());
  shopui::Label(_txtPeriod.Get(), PeriodText("UI_EVENT_PERIOD_TEXT", row->DATE_START.str(), row->DATE_END.str()));
  const cEventData* events = Events();
  if (!events || !events->EventRewardTodayDic().ContainsKey(_eventIndex)) {
    // The event's day comes with the event list; without it nothing can be shown.
    MyDebug::LogError(runtime::Format("UIEntry_EventMission: no current day for event {0}", {_eventIndex}));
    return;
  }
  const int32_t today = Today();
  // Reset before the scan because Setup may run again for another event. Missions with sub keys 1
  // to 4 on days 1, 1, 2 and 3 give a last day of 3 and a highest sub key of 4.
  _maxDay = 0;
  _maxSubkeyIdx = 0;
  if (const auto* missions = Missions())
    for (const auto& [key, entry] : *missions) {
      _maxDay = std::max(_maxDay, entry._day);
      _maxSubkeyIdx = std::max(_maxSubkeyIdx, key);
    }
  SetMissionToggle(_maxDay);
  SetLockDay(today, _maxDay);
  for (int32_t day = 1; day <= _maxDay; ++day) SetRedDotDay(day, today);
  // Called directly because the listeners are still off, so the page opens on the current day.
  SetUIDayList(today);
  CountClearedDays();
  const auto* missions = Missions();
  const auto* last = missions ? missions->Find(_maxSubkeyIdx) : nullptr;
  // The mission with the highest sub key supplies the page's final reward. Both its live entry and
  // its table row are needed to fill the icon.
  const auto final = MissionRow(_eventIndex, _maxSubkeyIdx);
  if (!last || !final) return;
  if (UIItemIcon* icon = _itemIcon.Get())
    icon->Setup(engine::AnyList{engine::Any(final->REWARD_ITEM_INDEX), engine::Any(static_cast<int32_t>(final->REWARD_VALUE)),
                                engine::Any(false), engine::Any(_eventIndex), engine::Any(last->_subKeyIdx)});
  // Tabs respond to the player only from here on.
  _isTglReady = true;
}

void UIEntry_EventMission::SetMissionToggle(int32_t maxDay) {
  // With a last day of 3, tabs 0 to 2 are shown and the others hidden, so a shorter event leaves
  // no empty tabs behind.
  for (size_t i = 0; i < _tglDayGroup.size(); ++i) ShowIf(_tglDayGroup[i].Get(), static_cast<int32_t>(i) < maxDay);
}

// Opens the days up to the current one. With today = 2 and three days, days 1 and 2 can be tapped,
// while day 3 shows its lock and ignores taps. Days without a tab are passed over.
void UIEntry_EventMission::SetLockDay(int32_t today, int32_t maxDay) {
  for (int32_t day = 1; day <= maxDay && day <= static_cast<int32_t>(_tglDayGroup.size()); ++day) {
    const bool open = day <= today;
    const size_t i = static_cast<size_t>(day - 1);
    // The lock images are a separate array and may be shorter than the tabs, hence their own
    // bound.
    if (i < _imgLockDay.size()) ShowIf(_imgLockDay[i].Get(), !open);
    if (Arvelin::UIToggle* toggle = _tglDayGroup[i].Get()) toggle->SetInteractable(open);
  }
}

// Shows the dot when at least one mission of the day can be claimed and has not been. It
// recomputes the answer from the model, which is why a claim can simply call it again to clear the
// dot.
void UIEntry_EventMission::SetRedDotDay(int32_t day, int32_t today) {
  if (day < 1 || static_cast<size_t>(day) > _imgRedDotGroup.size()) return;
  bool dot = false;
  // Days still to come get no dot, even if a mission on them could already be claimed. Missions
  // are looked up by sub key from 1 to the count, so the walk relies on the keys being numbered
  // without gaps; it ends at the first match.
  if (const auto* missions = Missions(); missions && day <= today)
    for (int64_t key = 1; key <= missions->Count() && !dot; ++key)
      if (const auto* e = missions->Find(key)) dot = e->_day == day && e->_isAbleAcceptReward && !e->_isRewarded;
  ShowIf(_imgRedDotGroup[static_cast<size_t>(day - 1)].Get(), dot);
}

void UIEntry_EventMission::SetUIDayList(int32_t day) {
  // Stored before the tab is switched, so the listener's comparison already sees the new day.
  _day = day;
  if (day >= 1 && static_cast<size_t>(day) <= _tglDayGroup.size())
    if (Arvelin::UIToggle* toggle = _tglDayGroup[static_cast<size_t>(day - 1)].Get()) toggle->SetIsOnWithoutNotify(true);
  engine::Ref<UIEntry_EventMission> self(this);
  // Given the cell's own DayAct and ClearAct types, which are the types its Setup reads them back
  // into.
  const UISlot_EventMission::DayAct redDot = [self](int32_t d, int32_t today) {
    if (self) self->SetRedDotDay(d, today);
  };
  const UISlot_EventMission::ClearAct cleared = [self](int32_t d) {
    if (self) self->MissionClearAct(d);
  };
  // Only the chosen day's missions become rows, in sub key order. If the day has none, the empty
  // list is still passed on, so the previous day's cells do not stay.
  std::vector<UILoopScrollRect::Row> rows;
  if (const auto* missions = Missions())
    for (int64_t key = 1; key <= missions->Count(); ++key)
      if (const auto* e = missions->Find(key); e && e->_day == day)
        rows.push_back(engine::AnyList{engine::Any(*e), engine::Any(_eventIndex), engine::Any(redDot), engine::Any(cleared)});
  if (UILoopVerticalScrollRect* list = _loopScroll.Get()) list->InitItemSetupArguments(rows, 0);
}

// One unclaimed mission is enough to fail the day. Finished but unclaimed does not count as
// cleared, and a day without missions does.
bool UIEntry_EventMission::CheckDayClearMission(int32_t day) const {
  if (const auto* missions = Missions())
    for (int64_t key = 1; key <= missions->Count(); ++key)
      if (const auto* e = missions->Find(key); e && e->_day == day && !e->_isRewarded) return false;
  return true;
}

void UIEntry_EventMission::CountClearedDays() {
  // Counted from zero each time. In a seven-day event with days 1 and 2 fully claimed, the text is
  // made from 2 and 7.
  _clearDayCount = 0;
  for (int32_t day = 1; day <= _maxDay; ++day)
    if (CheckDayClearMission(day)) ++_clearDayCount;
  shopui::Label(_txtRewardCount.Get(), eventui::Fraction(_clearDayCount, _maxDay));
}

// Reached from a claim's completion and from the final reward's event, so
// the count is taken from the model again rather than added to.
void UIEntry_EventMission::MissionClearAct(int32_t /*day*/) { CountClearedDays(); }

void UIEntry_EventMission::OnDestroy() {
  // Released while the image reference is still usable, before the base class tears the entry
  // down.
  _background.Release(_imgBackGround.Get());
  Arvelin::UIEntry::OnDestroy();
}

// Creates the page and its parts under the given path and fills the members directly. The day
// arrays are appended to, so this is meant to run once for a page.
UIEntry_EventMission* eventui::BuildMissionPage(engine::TemplateContext& t, const std::string& path) {
  auto* page = t.Child(path)->AddComponent<UIEntry_EventMission>();
  const auto at = [&path](const std::string& name) { return path + "/" + name; };
  // The three arrays grow together, so the same index means the same day in each: entry 0 holds
  // the tab, lock and red dot of day 1.
  for (int i = 0; i < UIEntry_EventMission::kDayTabs; ++i) {
    const std::string n = std::to_string(i);
    auto* toggle = t.Widget<Arvelin::UIToggle>(at("_tglDayGroup/" + n));
    toggle->SetIsOnWithoutNotify(false);
    page->_tglDayGroup.emplace_back(toggle);
    page->_imgLockDay.emplace_back(t.Widget<Arvelin::UIImage>(at("_tglDayGroup/" + n + "/_imgLockDay")));
    page->_imgRedDotGroup.emplace_back(t.Widget<Arvelin::UIImage>(at("_tglDayGroup/" + n + "/_imgRedDotGroup")));
  }
  // Comes after the loop because the set is made from the collected tabs. No tab is preselected,
  // since Setup picks the current day.
  BuildTabSet(*t.Child(at("_tglDayGroup")), page->_tglDayGroup, std::nullopt);
  // The day tabs in a row along the top.
  eventui::PlaceRow(page->_tglDayGroup, 280.0f, {100.0f, 60.0f}, 110.0f);
  page->_imgBackGround = t.Widget<Arvelin::UIImage>(at("_imgBackGround"));
  page->_itemIcon = t.Widget<UIItemIcon>(at("_itemIcon"));
  page->_txtTitle = t.Widget<Arvelin::UITextTMP>(at("_txtTitle"));
  page->_TxtDesc = t.Widget<Arvelin::UITextTMP>(at("_TxtDesc"));
  page->_txtPeriod = t.Widget<Arvelin::UITextTMP>(at("_txtPeriod"));
  page->_txtRewardCount = t.Widget<Arvelin::UITextTMP>(at("_txtRewardCount"));
  // The cell name has to match the type whose template is registered at the end. With cells 120
  // high, a view of 400 shows a little over three missions.
  page->_loopScroll = BuildLoopList<UILoopVerticalScrollRect>(t, at("_loopScroll"), {"UISlot_EventMission", {600.0f, 400.0f}});
  return page;
}

// ---- Exchange cell.

void UISlot_EventExChange::DeclareFields(engine::WidgetFields<UISlot_EventExChange>& f) {
  using S = UISlot_EventExChange;
  // As with the mission cell, these names have to match the parts of the template.
  f.Field("_btnSelect", &S::_btnSelect);
  f.Field("_txtName", &S::_txtName);
  f.Field("_txtLimit", &S::_txtLimit);
  f.Field("_txtCost", &S::_txtCost);
  f.Field("_imgCurrency", &S::_imgCurrency);
  f.Field("_itemIcon", &S::_itemIcon);
}

void UISlot_EventExChange::Awake() {
  Arvelin::UISlot::Awake();
  // The buy button's callback checks this reference, since it can outlast the cell.
  engine::Ref<UISlot_EventExChange> self(this);
  Bind(_btnSelect.Get(), [self] {
    if (self) self->OnClickBuy();
  });
}

// Takes the product row and, optionally, a callback to run after a purchase. Both are cleared
// first, so a reused cell without a product keeps neither, and OnClickBuy then does nothing.
void UISlot_EventExChange::Setup(const engine::AnyArgs& args_) {
  _shopBasic.reset();
  _buyAct = {};
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_shopBasic);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_buyAct);
  if (!_shopBasic) return;
  DataManager* dm = DataManager::inst();
  const auto* bought = dm ? dm->ShopData().shopBuyLimitInfoDatas.Find(_shopBasic->PRODUCT_INDEX) : nullptr;
  // The lookup can miss or yield an empty pointer; both mean that nothing has been bought yet.
  _curBuyCount = bought && *bought ? (*bought)->BuyCount() : 0;
  // Zero stands for no limit, which is why the comparisons against this value test that it is
  // above zero first.
  _maxBuyCount = _shopBasic->BUY_LIMIT_COUNT;
  shopui::Label(_txtName.Get(), TM::GetLocalizeString(_shopBasic->PRODUCT_NAME_STRKEY.str()));
  WriteLimit();
  _thisShopCost = _shopBasic->PRICE_VALUE;
  shopui::Label(_txtCost.Get(), std::to_string(_thisShopCost));
  // The sprite may arrive after the cell is gone, so the callback holds a checked reference to the
  // image. The load itself is kept in _currencyIcon.
  engine::Ref<Arvelin::UIImage> currency(_imgCurrency.Get());
  _currencyIcon = UIManagerSprites::LoadItemIcon(_shopBasic->PRICE_ITEM_INDEX, [currency](engine::Sprite* s) {
    if (currency && s) currency->SetSprite(s);
  });
  if (UISlot_ItemIcon* icon = _itemIcon.Get()) {
    icon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(_shopBasic->ITEM_INDEX, _shopBasic->ITEM_COUNT)),
                                engine::Any(eInventoryMode::Tooltip), engine::Any(true)});
    // A product whose limit is used up is marked at once: with a limit of 5 and 5 bought the mark
    // is on, and with a limit of 0 it stays off.
    icon->CheckRewardItem(_maxBuyCount > 0 && _curBuyCount >= _maxBuyCount);
  }
}

// Hides the line for products without a limit. It is separate from Setup so that a purchase can
// rewrite just this text.
void UISlot_EventExChange::WriteLimit() {
  if (!_shopBasic) return;
  ShowIf(_txtLimit.Get(), _shopBasic->BUY_LIMIT_COUNT != 0);
  if (_shopBasic->BUY_LIMIT_COUNT == 0) return;
  shopui::Label(_txtLimit.Get(), eventui::ExchangeLimitText(_shopBasic->BUY_LIMIT_RESET_TYPE, _curBuyCount, _maxBuyCount));
}

// Refuses in order: first when the limit has been reached, then when the player cannot pay for
// even one. Only after both checks does the trade popup open.
void UISlot_EventExChange::OnClickBuy() {
  if (!_shopBasic) return;
  if (_maxBuyCount > 0 && _maxBuyCount == _curBuyCount) {
    Utils::OpenMsg("ERRMSG_EXCHANGE_MAX_COUNT");
    return;
  }
  // Read at the moment of the tap, because other purchases may have spent the currency since the
  // cell was set up.
  const int64_t held = HeldCount(_shopBasic->PRICE_ITEM_INDEX);
  if (held < _thisShopCost) {
    Utils::OpenMsg("ERRMSG_EXCHANGE_NOT_HAVE_ITEM");
    return;
  }
  const auto* values = TM::systemValueTable();
  const int64_t itemMax = values ? values->TryGetInt32("ITEM_MAX_COUNT", 0) : 0;
  auto setup = std::make_shared<UIPopup_NpcShop_Trade::SetupArgs>();
  setup->Type = UIPopup_NpcShop_Trade::TYPE::Buy;
  setup->ShopIdx = _shopBasic->SHOP_INDEX;
  setup->BuyItem = _shopBasic;
  // The most that may be chosen in the popup depends on the price, the amount held, the limit for
  // one purchase, the item cap, and the buy limit with the count already used.
  setup->BuyCount = eventui::ExchangeBuyMax(_thisShopCost, held, _shopBasic->BUY_ONCE_LIMIT_COUNT, itemMax,
                                            _maxBuyCount, _curBuyCount);
  engine::Ref<UISlot_EventExChange> self(this);
  // The popup hands the count to BuyItemSetCount, and the reference is checked because the list
  // may have been rebuilt in the meantime.
  setup->RecvCountAction = [self](int32_t n) {
    if (self) self->BuyItemSetCount(n);
  };
  UIManager::OpenWindow<UIPopup_NpcShop_Trade>(engine::AnyList{engine::Any(setup)});
}

// Adds the bought count to the cell's own total instead of reading the shop data again. With a
// limit of 5 and 3 already bought, a count of 2 makes 5: the limit text is rewritten, the page
// refreshes its currency, and the icon is marked as used up. A count of zero changes nothing.
void UISlot_EventExChange::BuyItemSetCount(int32_t count) {
  if (count == 0 || !_shopBasic) return;
  _curBuyCount += count;
  WriteLimit();
  if (_buyAct) _buyAct();
  if (_maxBuyCount > 0 && _curBuyCount >= _maxBuyCount)
    if (UISlot_ItemIcon* icon = _itemIcon.Get()) icon->CheckRewardItem(true);
}

// ---- Exchange page.

void UIEntry_EventExChange::DeclareFields(engine::WidgetFields<UIEntry_EventExChange>& f) {
  using P = UIEntry_EventExChange;
  f.Field("_imgCurCurrency", &P::_imgCurCurrency);
  f.Field("_imgBackGround", &P::_imgBackGround);
  f.Field("_txtCurCurrency", &P::_txtCurCurrency);
  f.Field("_txtNotice", &P::_txtNotice);
  f.Field("_txtPeriod", &P::_txtPeriod);
  // The view is 900 wide and a cell 200, so about four and a half products show at once.
  LoopListField(f, "_scroll", &P::_scroll, {"UISlot_EventExChange", {900.0f, 300.0f}});
}

// Collects the event's products from the exchange table, then writes the texts and the currency,
// and last fills the list.
void UIEntry_EventExChange::Setup(const engine::AnyArgs& args_) {
  int64_t eventIdx = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(eventIdx);
  std::vector<std::shared_ptr<tbl::cShopBasicTable_Record>> products;
  // Set back to zero so that an event without products does not keep the previous event's
  // currency.
  _currencyIndex = 0;
  detail::ForEachRow(TM::eventExChangeTable(), [&](const auto& row) {
    if (!row || row->EVENT_EXCHANGE_INDEX != eventIdx) return;
    // Exchange rows only name a product; its price and contents come from the shop row with that
    // index and a second key of 1. Products without such a row are left out of the list.
    const auto product = detail::Row(TM::shopBasicTable(), row->PRODUCT_INDEX, int64_t{1});
    if (!product) return;
    products.push_back(product);
    // Each product overwrites this, so the last one decides the currency in the header. The amount
    // shown there fits all the cells only while an event's products share one currency.
    _currencyIndex = product->PRICE_ITEM_INDEX;
  });
  shopui::Label(_txtNotice.Get(), TM::GetLocalizeString("UI_EVENT_EXCHANGE_DESC_TEXT_01"));
  if (const auto row = EventRow(eventIdx)) {
    std::string period = PeriodText("UI_EVENT_PERIOD_TEXT", row->DATE_START.str(), row->DATE_END.str());
    // Empty display dates do not read as dates: the line is left out.
    if (!row->DISPLAY_START.empty() && !row->DISPLAY_END.empty())
      period += "\n" + PeriodText("UI_EVENT_EXCHANGE_PERIOD_TEXT", row->DISPLAY_START.str(), row->DISPLAY_END.str());
    shopui::Label(_txtPeriod.Get(), period);
    _background.ShowAsset(_imgBackGround.Get(), row->EVENT_ASSETKEY.str());
  }
  // Has to follow the walk over the products, which sets the currency being counted.
  ActPurchasing();
  engine::Ref<Arvelin::UIImage> icon(_imgCurCurrency.Get());
  _currencyIcon = UIManagerSprites::LoadItemIcon(_currencyIndex, [icon](engine::Sprite* s) {
    if (icon && s) icon->SetSprite(s);
  });
  engine::Ref<UIEntry_EventExChange> self(this);
  // Declared as the exact function type that the cell reads back, and not as a bare lambda, so the
  // type stored in the row matches.
  const std::function<void()> purchased = [self] {
    if (self) self->ActPurchasing();
  };
  std::vector<UILoopScrollRect::Row> rows;
  for (const auto& product : products) rows.push_back(engine::AnyList{engine::Any(product), engine::Any(purchased)});
  if (UILoopHorizontalScrollRect* list = _scroll.Get()) list->InitItemSetupArguments(rows, 0);
}

// Used both on opening and after each purchase. It reads the inventory again, so the label shows
// what the player holds and not a locally reduced figure.
void UIEntry_EventExChange::ActPurchasing() {
  _curHaveCostCount = HeldCount(_currencyIndex);
  shopui::Label(_txtCurCurrency.Get(), std::to_string(_curHaveCostCount));
}

void UIEntry_EventExChange::OnDestroy() {
  // Gives back the background taken in Setup before the base class finishes.
  _background.Release(_imgBackGround.Get());
  Arvelin::UIEntry::OnDestroy();
}

// ---- Refill page.

void UIEntry_EventRefill::DeclareFields(engine::WidgetFields<UIEntry_EventRefill>& f) {
  using P = UIEntry_EventRefill;
  f.Field("_btnCashShop", &P::_btnCashShop);
  // The final reward is built by the shared slot builder. Naming the function type in full fixes
  // the signature that the field expects.
  f.Field("_finalReward", &P::_finalReward,
          std::function<UISlot_EventItemSlot*(engine::TemplateContext&, const std::string&)>(&eventui::BuildEventItemSlot));
  LoopListField(f, "_scroll", &P::_scroll, {"UISlot_EventItemSlot", {900.0f, 200.0f}});
}

void UIEntry_EventRefill::Awake() {
  Arvelin::UIEntry::Awake();
  Bind(_btnCashShop.Get(), [] {
    // Windows are closed first and the shop opened second; in the other order the close would run
    // with the shop already open.
    UIManager::CloseWindowToHome(false);
    UIManager::OpenWindow<UIPanel_CashShopMain>();
  });
}

// Splits the event's payment tiers in two: the last one in the dictionary's order goes to the
// large final slot and the rest to the list. Five tiers give four list cells and one final reward.
void UIEntry_EventRefill::Setup(const engine::AnyArgs& args_) {
  int64_t eventIdx = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(eventIdx);
  const cEventData* events = Events();
  const auto* tiers = events ? events->RefillPaymentItemDic().Find(eventIdx) : nullptr;
  // Without tiers both parts are hidden before returning, so nothing from an earlier event stays
  // visible.
  ShowIf(_finalReward.Get(), tiers != nullptr);
  ShowIf(_scroll.Get(), tiers != nullptr);
  if (!tiers) return;
  std::vector<UILoopScrollRect::Row> rows;
  // The slot reads its arguments by position, so the three empty values hold places 3 to 5 and
  // keep the event id at place 6 and the tier at place 7.
  for (const auto& [key, e] : *tiers)
    rows.push_back(engine::AnyList{engine::Any(std::make_shared<cItemData>(e._rewardIndex01, static_cast<int32_t>(e._rewardCount01))),
                                   engine::Any(eInventoryMode::Tooltip), engine::Any(false), engine::Any(), engine::Any(),
                                   engine::Any(), engine::Any(eventIdx), engine::Any(e)});
  // The lines below take the last row, which an empty list does not have.
  if (rows.empty()) return;
  if (UISlot_EventItemSlot* final = _finalReward.Get()) final->Setup(rows.back());
  // Removed after the final slot has used it, so the same reward is not shown twice. With a single
  // tier the list gets no rows.
  rows.pop_back();
  if (UILoopHorizontalScrollRect* list = _scroll.Get()) list->InitItemSetupArguments(rows, 0);
}

// Registers default layouts for the cells that the three pages name in their lists, so it has to
// run before those lists create cells.
void eventui::RegisterMissionPageTemplates() {
  engine::Templates::RegisterDefault<UISlot_EventMission>({}, [](engine::TemplateContext& t, UISlot_EventMission& s) {
    SizeCell(t, 600.0f, 120.0f);
    // The reward's icon at the left, the claim button at the right, so that
    // neither covers the other where a finger lands.
    PlacePart(s._itemIcon.Get(), {-230.0f, 0.0f}, {100.0f, 100.0f});
    // The icon spans -280 to -180 across the cell and the button 150 to 290, both inside the 600
    // width.
    PlacePart(s._btnReward.Get(), {220.0f, 0.0f}, {140.0f, 80.0f});
    // The claimed cover starts hidden; Setup and Claimed turn it on when the reward has been
    // taken.
    ShowIf(s._imgHide.Get(), false);
  });
  // The product's icon above, the buy button below it.
  engine::Templates::RegisterDefault<UISlot_EventExChange>({}, [](engine::TemplateContext& t, UISlot_EventExChange& s) {
    SizeCell(t, 200.0f, 300.0f);
    // The icon covers heights 20 to 120 and the button -140 to -80, which leaves a gap of 100
    // between them.
    PlacePart(s._itemIcon.Get(), {0.0f, 70.0f}, {100.0f, 100.0f});
    PlacePart(s._btnSelect.Get(), {0.0f, -110.0f}, {160.0f, 60.0f});
  });
  engine::Templates::RegisterDefault<UISlot_EventItemSlot>({}, [](engine::TemplateContext& t, UISlot_EventItemSlot& s) {
    // The parts have to exist before the marks and the day label below can be changed.
    eventui::BuildEventItemSlotParts(t, s);
    SizeCell(t, 100.0f, 100.0f);
    // A list's reward cell as the login page's days: its marks and its day
    // label let a tap through to the reward.
    LetTapsThroughMarks(s.transform());
    if (s._txtDay) s._txtDay->SetRaycastTarget(false);
  });
}

}  // namespace VORN
