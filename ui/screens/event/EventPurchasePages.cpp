/*
 * Runs the two purchase reward pages: the first-buy page with its day tabs and one claim button,
 * and the package page with a price, a buy button and a scroll of reward cells. Setup takes the
 * event index and writes the fixed texts; SetUIDay or SetUI then paints the changing part from the
 * event data. Both pages listen for COMMON_EVENT_PAYMENT and run that second step again if the
 * event is theirs and they are active. Claims on the first-buy page go through its button, while
 * package rewards are claimed by the cells themselves.
 */
#include "ui/screens/event/EventPurchasePages.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "rx/ObservableTriggers.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cEventBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/screens/event/EventRules.h"
#include "ui/screens/shop/ShopWidgets.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_EventFirstBuy)
VORN_REGISTER_TYPE(UIEntry_EventBuyTwoWeek)

namespace {

using TM = TableManager;
using eventui::EventRow;
using eventui::Events;
using shopui::Bind;
using shopui::ShowIf;


// The reward cell's arguments for one item of an event entry.
template <class Entry>
engine::AnyList RewardCellArgs(int64_t itemIdx, int64_t count, int64_t eventIdx, const Entry& entry) {
  // The order is the one the reward cell's Setup reads, with the event index seventh and the entry
  // eighth. The entry must be the record type that belongs to the event's type, since the cell
  // asks for exactly that and otherwise paints no marks.
  return engine::AnyList{engine::Any(std::make_shared<cItemData>(itemIdx, static_cast<int32_t>(count))),
                         engine::Any(eInventoryMode::Tooltip),
                         engine::Any(false),
                         engine::Any(),
                         engine::Any(),
                         engine::Any(),
                         engine::Any(eventIdx),
                         engine::Any(entry)};
}

// Null without event data or without a day for this event. The pointer leads into the event data,
// so callers read it at once and do not store it.
const int32_t* TodayOf(int64_t eventIdx) {
  const cEventData* events = Events();
  return events ? events->EventRewardTodayDic().Find(eventIdx) : nullptr;
}

}  // namespace

// ---- First-buy page.

void UIEntry_EventFirstBuy::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_EventFirstBuy> self(this);
  Bind(_btnReciveReward.Get(), [self] {
    cEventData* events = Events();
    // _isRewarded is also true for a day that cannot be claimed yet, so this one test stops both
    // cases.
    if (!self || !events || self->_isRewarded) return;
    // Copied now, because another tab may be chosen before the reply comes. The reply then shows
    // the claimed day again, even if that changes the tab. In this request the day serves as both
    // the day and the sub index.
    const int32_t day = self->_subKeyIdx;
    events->SendPkt_EventReward(self->_eventIdx, day, day, self->_rewardItemList, [self, day] {
      if (self) self->SetUIDay(day);
    });
  });
  for (size_t i = 0; i < _tglRewards.size(); ++i)
    if (Arvelin::UIToggle* toggle = _tglRewards[i].Get())
      toggle->onValueChanged().AddListener([self, i](bool on) {
        // Switching tabs also reports the tab that goes off, which is ignored here. Until Setup
        // has chosen the day, _isTglReady holds back the listener too.
        if (!self || !on || !self->_isTglReady) return;
        // The tab already shown needs no repaint.
        if (self->_curTgl.Get() == self->_tglRewards[i].Get()) return;
        self->_curTgl = self->_tglRewards[i].Get();
        self->SetUIDay(static_cast<int32_t>(i) + 1);
      });
  // Tying the subscription to the page ends it along with the page. The handler still tests its
  // handle before touching any member.
  rx::AddTo(EventManager::OnEventAsObservable<cCommonEventPayment>(eEventType::COMMON_EVENT_PAYMENT)
                .Subscribe([self](const std::shared_ptr<cCommonEventPayment>& e) {
                  if (!self || !e || e->_eventIdx != self->_eventIdx || !self->isActiveAndEnabled()) return;
                  // A payment brings the page back to the current day, whichever tab was open.
                  if (const int32_t* today = TodayOf(self->_eventIdx)) self->SetUIDay(*today);
                }),
            this);
}

void UIEntry_EventFirstBuy::Setup(const engine::AnyArgs& args_) {
  _eventIdx = 0;
  // Lowered for the whole of Setup and raised only once a day has been shown. If there is no day
  // for the event it stays down, and taps on the tabs change nothing.
  _isTglReady = false;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_eventIdx);
  const auto row = EventRow(_eventIdx);
  if (!row) {
    MyDebug::LogError(runtime::Format("UIEntry_EventFirstBuy: no event row {0}", {_eventIdx}));
    return;
  }
  shopui::Label(_txtTitle.Get(), TM::GetLocalizeString(row->EVENT_TITLE_STRKEY.str()));
  shopui::Label(_TxtDesc.Get(), TM::GetLocalizeString(row->EVENT_DESC_STRKEY.str()));
  _background.ShowAsset(_imgBackGround.Get(), row->EVENT_ASSETKEY.str());
  if (const int32_t* today = TodayOf(_eventIdx)) {
    SetUIDay(*today);
    _isTglReady = true;
  }
}

// Selects a day, repaints the tab colours, button and cells, and collects the items that a claim
// would send. The first tab stands for day 1.
void UIEntry_EventFirstBuy::SetUIDay(int32_t day) {
  // Day 0 is shown as day 1, so the page opens on the first tab and not on none.
  if (day == 0) day = 1;
  if (day >= 1 && static_cast<size_t>(day) <= _tglRewards.size()) {
    Arvelin::UIToggle* toggle = _tglRewards[static_cast<size_t>(day - 1)].Get();
    // Set without notifying, since the listener would call back into this method before _curTgl is
    // updated.
    if (toggle) toggle->SetIsOnWithoutNotify(true);
    _curTgl = toggle;
  }
  // The claim button sends this value. It is set even when the day lies past the last tab and no
  // tab was selected.
  _subKeyIdx = day;
  // Emptied before the early returns below, so that a day without records cannot keep the items of
  // the day shown before.
  _rewardItemList.clear();
  const cEventData* events = Events();
  const auto* entries = events ? events->PaymentFirstItemDic().Find(_eventIdx) : nullptr;
  if (!entries) return;
  const auto* entry = entries->Find(day);
  // True when there is nothing to claim: no entry, already rewarded, or not yet acceptable. Only
  // an unclaimed, acceptable entry makes it false.
  _isRewarded = !(entry && !entry->_isRewarded && entry->_isAbleAcceptReward);
  for (size_t i = 0; i < _txtTglDay.size(); ++i) {
    // Day tabs are coloured by their own entries: white once the reward is claimable or claimed,
    // grey before that or without an entry.
    const auto* e = entries->Find(static_cast<int64_t>(i) + 1);
    engine::Color colour;
    engine::ColorUtility::TryParseHtmlString(e && (e->_isRewarded || e->_isAbleAcceptReward) ? "#FFFFFF" : "#5A5A5A", colour);
    if (Arvelin::UITextTMP* text = _txtTglDay[i].Get()) text->SetColor(colour);
  }
  if (Arvelin::UIButton* claim = _btnReciveReward.Get()) claim->SetInteractable(entry && entry->_isAbleAcceptReward);
  if (!entry) {
    for (const auto& cell : _itemIcons) ShowIf(cell.Get(), false);
    return;
  }
  // Puts the three numbered item pairs into rows so that one loop can handle them. kRewards must
  // be at least 3 for this to compile; further rows would be zero and so hidden below.
  const int64_t items[kRewards][2] = {{entry->_itemIdx01, entry->_itemCount01},
                                      {entry->_itemIdx02, entry->_itemCount02},
                                      {entry->_itemIdx03, entry->_itemCount03}};
  for (size_t i = 0; i < _itemIcons.size() && i < static_cast<size_t>(kRewards); ++i) {
    UISlot_EventItemSlot* cell = _itemIcons[i].Get();
    if (!cell) continue;
    const int64_t idx = items[i][0];
    // An item index below 1 marks an unused place, whose cell is hidden and which adds nothing to
    // the claim.
    ShowIf(cell, idx >= 1);
    if (idx < 1) continue;
    cell->Setup(RewardCellArgs(idx, items[i][1], _eventIdx, *entry));
    // A claimed entry still shows its items but leaves the list empty.
    if (!entry->_isRewarded) _rewardItemList.push_back(std::make_shared<cItemData>(idx, items[i][1]));
  }
}

void UIEntry_EventFirstBuy::OnDestroy() {
  // Gives the picture's asset back; PagePicture would not do so when it is destroyed.
  _background.Release(_imgBackGround.Get());
  Arvelin::UIEntry::OnDestroy();
}

UIEntry_EventFirstBuy* eventui::BuildFirstBuyPage(engine::TemplateContext& t, const std::string& path) {
  auto* page = t.Child(path)->AddComponent<UIEntry_EventFirstBuy>();
  const auto at = [&path](const std::string& name) { return path + "/" + name; };
  page->_btnReciveReward = t.Widget<Arvelin::UIButton>(at("_btnReciveReward"));
  page->_txtTitle = t.Widget<Arvelin::UITextTMP>(at("_txtTitle"));
  // This part's name has a capital T, unlike the login page's "_txtDesc", and the path has to
  // match it.
  page->_TxtDesc = t.Widget<Arvelin::UITextTMP>(at("_TxtDesc"));
  page->_imgBackGround = t.Widget<Arvelin::UIImage>(at("_imgBackGround"));
  for (int i = 0; i < UIEntry_EventFirstBuy::kDays; ++i) {
    const std::string n = std::to_string(i);
    auto* toggle = t.Widget<Arvelin::UIToggle>(at("_tglRewards/" + n));
    // Tabs start off; SetUIDay turns on the one for the day shown.
    toggle->SetIsOnWithoutNotify(false);
    // The place in this list is the day minus one, as SetUIDay and the tab listeners assume.
    page->_tglRewards.emplace_back(toggle);
    page->_txtTglDay.emplace_back(t.Widget<Arvelin::UITextTMP>(at("_tglRewards/" + n + "/_txtTglDay")));
  }
  BuildTabSet(*t.Child(at("_tglRewards")), page->_tglRewards, std::nullopt);
  for (int i = 0; i < UIEntry_EventFirstBuy::kRewards; ++i)
    page->_itemIcons.emplace_back(eventui::BuildEventItemSlot(t, at("_itemIcons/" + std::to_string(i))));
  // The day tabs along the top, the day's rewards in a row under them and
  // the claim button below, each where a tap reaches it.
  eventui::PlaceRow(page->_tglRewards, 280.0f, {100.0f, 60.0f}, 110.0f);
  // The row is centred on x = 0: three cells stand at -120, 0 and 120, with 20 between them.
  eventui::PlaceRow(page->_itemIcons, 60.0f, {100.0f, 100.0f}, 120.0f);
  eventui::PlacePart(page->_btnReciveReward.Get(), {0.0f, -220.0f}, {200.0f, 70.0f});
  return page;
}

// ---- Package page.

void UIEntry_EventBuyTwoWeek::DeclareFields(engine::WidgetFields<UIEntry_EventBuyTwoWeek>& f) {
  using P = UIEntry_EventBuyTwoWeek;
  // Builds the two single cells with the same function as the first-buy page, so they get the day
  // label and the lock as well.
  const std::function<UISlot_EventItemSlot*(engine::TemplateContext&, const std::string&)> cell(
      &eventui::BuildEventItemSlot);
  f.Field("_btnPayment", &P::_btnPayment);
  f.Field("_imgBackGround", &P::_imgBackGround);
  f.Field("_imgPrice", &P::_imgPrice);
  f.Field("_txtPrice", &P::_txtPrice);
  f.Field("_txtTitle", &P::_txtTitle);
  f.Field("_txtDesc", &P::_txtDesc);
  f.Field("_txtPeriod", &P::_txtPeriod);
  f.Field("_txtLvCondition", &P::_txtLvCondition);
  LoopListField(f, "_scroll", &P::_scroll, {"UISlot_EventItemSlot", {900.0f, 200.0f}});
  f.Field("_finalReward", &P::_finalReward, cell);
  f.Field("_advancePaymentitemIcon", &P::_advancePaymentitemIcon, cell);
}

void UIEntry_EventBuyTwoWeek::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_EventBuyTwoWeek> self(this);
  Bind(_btnPayment.Get(), [self] {
    if (self) self->OnClickPayment();
  });
  rx::AddTo(EventManager::OnEventAsObservable<cCommonEventPayment>(eEventType::COMMON_EVENT_PAYMENT)
                .Subscribe([self](const std::shared_ptr<cCommonEventPayment>& e) {
                  // Only SetUI runs again: the texts from Setup do not depend on the purchase, but
                  // the button, cells and scroll position do.
                  if (self && e && e->_eventIdx == self->_eventIdx && self->isActiveAndEnabled()) self->SetUI();
                }),
            this);
}

void UIEntry_EventBuyTwoWeek::Setup(const engine::AnyArgs& args_) {
  _eventIdx = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_eventIdx);
  const auto row = EventRow(_eventIdx);
  if (!row) {
    MyDebug::LogError(runtime::Format("UIEntry_EventBuyTwoWeek: no event row {0}", {_eventIdx}));
    return;
  }
  // Finds the product by the event's OPEN_ITEM_INDEX with 1 as the second key. Without it Setup
  // stops before any text is written, and SetUI and OnClickPayment test the record for the same
  // reason.
  _shopRecord = detail::Row(TM::shopBasicTable(), row->OPEN_ITEM_INDEX, int64_t{1});
  if (!_shopRecord) return;
  shopui::Label(_txtTitle.Get(), TM::GetLocalizeString(row->EVENT_TITLE_STRKEY.str()));
  shopui::Label(_txtDesc.Get(), TM::GetLocalizeString(row->EVENT_DESC_STRKEY.str()));
  // PAYMENT_REWARD is shown without a period. Other types get the event's dates, and a second line
  // with the receiving dates if the table gives a display start.
  const bool period = row->EVENT_TYPE != eNetEventType::PAYMENT_REWARD;
  ShowIf(_txtPeriod.Get(), period);
  if (period) {
    std::string text = TM::GetLocalizeString(
        "UI_EVENT_PERIOD_TEXT", {eventui::LocalDateText(row->DATE_START.str()), eventui::LocalDateText(row->DATE_END.str())});
    if (!row->DISPLAY_START.empty())
      text += "\n" + TM::GetLocalizeString("UI_EVENT_RECEIVE_PERIOD_TEXT", {eventui::LocalDateText(row->DISPLAY_START.str()),
                                                                           eventui::LocalDateText(row->DISPLAY_END.str())});
    shopui::Label(_txtPeriod.Get(), text);
  }
  const bool level = _shopRecord->CONDITION_TYPE_1 == eNetShopBuyConditionType::FAMILY_LEVEL;
  ShowIf(_txtLvCondition.Get(), level);
  if (level) shopui::Label(_txtLvCondition.Get(), TM::GetLocalizeString("UI_EVENT_LIMIT_FAMILY_LEVEL", {_shopRecord->CONDITION_VALUE_1}));
  shopui::Label(_txtPrice.Get(), std::to_string(_shopRecord->PRICE_VALUE));
  SetUI();
}

void UIEntry_EventBuyTwoWeek::SetUI() {
  const cEventData* events = Events();
  DataManager* dm = DataManager::inst();
  const auto row = EventRow(_eventIdx);
  if (!events || !row || !_shopRecord) return;
  const auto& ended = events->CurEndEventList();
  const bool over = std::find(ended.begin(), ended.end(), _eventIdx) != ended.end();
  const bool bought = events->CheckPaymentEvent(_eventIdx);
  // The buy button goes away once the event has ended or the package is bought.
  ShowIf(_btnPayment.Get(), !over && !bought);
  if (Arvelin::UIButton* buy = _btnPayment.Get(); buy && !over && !bought)
    buy->SetInteractable(dm && dm->FamilyLevel() >= _shopRecord->CONDITION_VALUE_1);
  engine::Ref<Arvelin::UIImage> price(_imgPrice.Get());
  // The request is kept in a member because the sprite arrives through a callback, which tests the
  // image again before using it.
  _priceIcon = UIManagerSprites::LoadItemIcon(_shopRecord->PRICE_ITEM_INDEX, [price](engine::Sprite* s) {
    if (price && s) price->SetSprite(s);
  });
  // Costs nothing on a repaint, because PagePicture returns early when the name is unchanged.
  _background.ShowAsset(_imgBackGround.Get(), row->EVENT_ASSETKEY.str());
  const auto* entries = events->PaymentItemDic().Find(_eventIdx);
  if (!entries || entries->Count() == 0) {
    MyDebug::LogError(runtime::Format("UIEntry_EventBuyTwoWeek: no rewards for event {0}", {_eventIdx}));
    return;
  }
  std::vector<cEventData::sPaymentRewardInfo> list;
  // Splits the entries, keyed from 1, into three places. With 15 entries, keys 1 to 14 go into the
  // list and the remaining one is the advance reward; key 14 then becomes the final reward, and 1
  // to 13 fill the scroll.
  for (int64_t key = 1; key <= entries->Count() - 1; ++key)
    if (const auto* e = entries->Find(key)) list.push_back(*e);
  cEventData::sPaymentRewardInfo advance;
  // Ends with the entry that iteration reaches last, so the split depends on the map yielding the
  // highest key at the end.
  for (const auto& [key, e] : *entries) advance = e;
  if (UISlot_EventItemSlot* cell = _advancePaymentitemIcon.Get())
    cell->Setup(RewardCellArgs(advance._itemIdx, advance._itemCount, _eventIdx, advance));
  // With a single entry the list is empty: only the advance cell is set, and the final cell is
  // left as it was.
  if (!list.empty()) {
    // Copied before pop_back, which destroys the element in the list.
    const cEventData::sPaymentRewardInfo final = list.back();
    list.pop_back();
    if (UISlot_EventItemSlot* cell = _finalReward.Get())
      cell->Setup(RewardCellArgs(final._itemIdx, final._itemCount, _eventIdx, final));
  }
  std::vector<UILoopScrollRect::Row> rows;
  for (const auto& e : list) rows.push_back(RewardCellArgs(e._itemIdx, e._itemCount, _eventIdx, e));
  UILoopHorizontalScrollRect* scroll = _scroll.Get();
  if (!scroll) return;
  scroll->InitItemSetupArguments(rows, 0);
  // Before the purchase the scroll stays at its start, as no reward can be claimed yet.
  if (!bought) return;
  // Takes the sub index of the first claimable reward in the scroll. 0 means that none was found
  // and keeps the scroll at its start. The final and advance rewards have cells of their own and
  // are not looked at.
  int32_t first = 0;
  for (const auto& e : list)
    if (e._isAbleAcceptReward) {
      first = static_cast<int32_t>(e._subIndex);
      break;
    }
  scroll->SetHorizontalNormalizedPosition(first == 0 ? 0.0f : eventui::PackageScrollPosition(first));
  // Runs after the scroll has moved, so that the cells are refreshed for the new position.
  scroll->RefreshCells();
}

void UIEntry_EventBuyTwoWeek::ClickAction(UISlot_ItemIcon* slot) {
  if (slot) slot->CheckRewardItem(true);
}

// Asks for confirmation and buys one package. Nothing on the page changes here; it repaints when
// COMMON_EVENT_PAYMENT arrives.
void UIEntry_EventBuyTwoWeek::OnClickPayment() {
  if (!_shopRecord) return;
  DataManager* dm = DataManager::inst();
  // Until the shop's user data has been received, the player gets a message to try again and no
  // dialog opens.
  if (!dm || !dm->IsRecvShopUserInfoData()) {
    Utils::OpenMsg("ERRMSG_TRY_AGAIN");
    return;
  }
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TM::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP");
  params->contents = TM::GetLocalizeString("UI_MARKET_POPUP_BUY_CHECK_TEXT");
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  // Cancel comes first and OK second, matching the left and right buttons; the handler below buys
  // only on the right one.
  params->buttonTexts = {TM::GetLocalizeString("UI_BTN_STRING_CANCEL"), TM::GetLocalizeString("UI_BTN_STRING_OK")};
  // The action captures the product and not the page, so the dialog can still finish the purchase
  // if the page is destroyed meanwhile.
  std::shared_ptr<tbl::cShopBasicTable_Record> product = _shopRecord;
  params->onClickAction = [product](eDialogButtonType pressed) {
    // The dialog closes whichever button was pressed, before the purchase is sent.
    UIManager::CloseWindow<UIPopup_Common>(false);
    if (pressed != eDialogButtonType::RightButton) return;
    if (DataManager* d = DataManager::inst()) d->SendPkt_ShopBuy(*product, 1, nullptr, true);
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

void UIEntry_EventBuyTwoWeek::OnDestroy() {
  // Needed for the asset's sake, as on the first-buy page: the member's own destruction releases
  // nothing.
  _background.Release(_imgBackGround.Get());
  Arvelin::UIEntry::OnDestroy();
}

}  // namespace VORN
