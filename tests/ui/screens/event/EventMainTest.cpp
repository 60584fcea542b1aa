// The events window opened by its class name as the field's menu does: the boot's template, the
// events model fed by the game server's event-list push through the real
// network manager, and the claims it sends back.
#include "tests/ui/screens/shop/ShopBed.h"

#include <map>
#include <gmock/gmock.h>

#include "engine/math/Color.h"
#include "messages/c2s/CashLocker_records.h"
#include "messages/c2s/Event_records.h"
#include "messages/common/ShopRecords_records.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"
#include "messages/common/EventRecords_records.h"
#include "state/models/cEventData.h"
#include "ui/screens/event/EventRules.h"
#include "ui/screens/event/UIPopup_EventMain.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;
using eventui::eEventPage;

// Board events 10 (sequence 3), 11 (4), 12 (ends 2026-06-10 15:00 UTC), 13
// (ends 03:00 UTC), 14 (ends 2026-06-10 00:00 UTC), 15 (run over, display
// to 2026-07-01), 16 (starts in September); login events 20 (14 days,
// sequence 1), 21 (28 days, 2) and 22 (10 days, 5).
constexpr int64_t kLogin14 = 20;
constexpr int64_t kLogin28 = 21;
constexpr int64_t kLogin10 = 22;
constexpr int64_t kBoard = 10;
constexpr int64_t kBoard2 = 11;

struct ListedEvent {
  int64_t eventIdx;
  int64_t dayBits = 0;
  int32_t todayLast = 0;
  bool paid = false;
};

// The event-list push as the game server sends it after sign-in.
void PushEventList(GameScript& server, DataManager* dm, const std::vector<ListedEvent>& events) {
  sNetRecv_NtfyEventListT push;
  for (const ListedEvent& e : events) {
    auto info = std::make_shared<sNetEventInfoT>();
    info->EventIdx = e.eventIdx;
    info->DayBitValue = e.dayBits;
    info->TodayLastKey = e.todayLast;
    info->IsPaymentBuy = e.paid;
    push.Data.Items().push_back(info);
  }
  server.Push(static_cast<uint16_t>(eNetRecvPID::NtfyEventList), push);
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->EventData().CurPlayingEventList().Contains(events.front().eventIdx); }));
}

class screens_event : public ScreenBed {
 protected:
  std::string Pack() const override { return "event"; }
  void SetUp() override {
    ScreenBed::SetUp();
    clocks.SetUtc(runtime::DateTime(2026, 6, 10, 16, 0, 0, runtime::DateTimeKind::Utc));
    EchoStrings({"UI_EVENT_PERIOD_TEXT"}, 2);
    EchoStrings({"EVENT_TAB_10", "EVENT_TAB_20", "EVENT_TITLE_20", "EVENT_DESC_20"}, 0);
    for (int day = 1; day <= 14; ++day) Echo("UI_EVENT_LOGINBONUS_DAY_" + std::to_string(day));
  }
  static void Echo(const std::string& key) {
    auto r = std::make_shared<tbl::cStringTable_Record>();
    r->STRKEY = key;
    r->KO_KR = r->EN_US = r->ID_ID = r->ZH_TW = r->JA_JP = key;
    TableManager::stringTable()->AddRecord(r);
  }
  void PushEvents(const std::vector<ListedEvent>& events) { PushEventList(net(), dm, events); }
  // The tests' days are read in UTC unless a test pins another zone.
  ZonePin utc_{"UTC"};

  UIPopup_EventMain* OpenEvents() { return Open<UIPopup_EventMain>(); }
  static std::vector<UISlot_ToggleTab*> Tabs(UIPopup_EventMain* w) {
    std::vector<UISlot_ToggleTab*> tabs;
    for (const auto& cell : w->_loopScrollTglTab->ViewItemList())
      if (auto* tab = dynamic_cast<UISlot_ToggleTab*>(cell.Get()); tab && Shown(tab)) tabs.push_back(tab);
    return tabs;
  }
  static UISlot_ToggleTab* TabOf(UIPopup_EventMain* w, int64_t eventIdx) {
    for (UISlot_ToggleTab* tab : Tabs(w))
      if (tab->EventIdx() == eventIdx) return tab;
    return nullptr;
  }
  static std::vector<int64_t> TabEvents(UIPopup_EventMain* w) {
    std::vector<int64_t> out;
    for (UISlot_ToggleTab* tab : Tabs(w)) out.push_back(tab->EventIdx());
    return out;
  }
  static void Tap(UISlot_ToggleTab* tab) {
    ASSERT_NE(tab, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(tab->_tglTab->gameObject());
    Tick(2);
  }
  static std::vector<eEventPage> ShownPages(UIPopup_EventMain* w) {
    std::vector<eEventPage> out;
    for (eEventPage p : {eEventPage::Board, eEventPage::Login7, eEventPage::Login14, eEventPage::Login28})
      if (Arvelin::UIEntry* page = w->Page(p); page && page->IsShow()) out.push_back(p);
    return out;
  }
};

// The tabs run by sequence, the first one chosen and its page shown: the
// 14-day login page with its title, period and day labels by key.
TEST_F(screens_event, TheTabsRunBySequenceAndTheFirstEventsPageShows) {
  PushEvents({{kLogin14, 0b1, 2}, {kLogin28}, {kLogin10}});
  auto* w = OpenEvents();
  ASSERT_NE(w, nullptr);
  EXPECT_THAT(TabEvents(w), ::testing::ElementsAre(kLogin14, kLogin28, kBoard, kBoard2, kLogin10, 12, 13, 15, 16));
  EXPECT_EQ(w->SelectedEventIdx(), kLogin14);
  EXPECT_THAT(ShownPages(w), ::testing::ElementsAre(eEventPage::Login14));
  UISlot_ToggleTab* first = TabOf(w, kLogin14);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->_tglTab->isOn());
  EXPECT_FALSE(TabOf(w, kLogin28)->_tglTab->isOn());
  EXPECT_EQ(Text(first->_txtTitle.Get()), "EVENT_TAB_20");
  EXPECT_TRUE(Shown(first->_imgRedDot.Get())) << "day 2 waits to be claimed";
  EXPECT_FALSE(Shown(TabOf(w, kBoard)->_imgRedDot.Get()));

  auto* page = w->_entryLogin14.Get();
  EXPECT_EQ(Text(page->_txtTitle.Get()), "EVENT_TITLE_20");
  EXPECT_EQ(Text(page->_txtDesc.Get()), "EVENT_DESC_20");
  EXPECT_EQ(Text(page->_txtPeriod.Get()), "UI_EVENT_PERIOD_TEXT[2026-06-01 00:00:00|2026-12-31 00:00:00]");
  ASSERT_EQ(page->_slotLoginItem.size(), 14u);
  for (int day = 1; day <= 14; ++day) {
    UISlot_EventItemSlot* slot = page->_slotLoginItem[day - 1].Get();
    EXPECT_EQ(Text(slot->_txtDay.Get()), "UI_EVENT_LOGINBONUS_DAY_" + std::to_string(day)) << day;
    EXPECT_EQ(slot->EventIdx(), kLogin14);
    EXPECT_EQ(slot->SubIdx(), day);
  }
  // Day 1 claimed, day 2 claimable, day 3 not yet.
  const auto marks = [&](int day) {
    UISlot_EventItemSlot* s = page->_slotLoginItem[day - 1].Get();
    return std::tuple(Shown(s->_imgRewardCheck.Get()), Shown(s->_imgRedDot.Get()), Shown(s->_fxReward.Get()));
  };
  EXPECT_EQ(marks(1), std::tuple(true, false, false));
  EXPECT_EQ(marks(2), std::tuple(false, true, true));
  EXPECT_EQ(marks(3), std::tuple(false, false, false));
}

// A tap on another tab moves the page and the marks; on the selected tab it
// changes nothing; an event whose login map tops at 10 days moves the
// selection but keeps the page.
TEST_F(screens_event, TabsMoveThePageAndTheMarks) {
  PushEvents({{kLogin14, 0, 1}, {kLogin28, 0, 1}, {kLogin10}});
  auto* w = OpenEvents();
  ASSERT_NE(w, nullptr);
  Tap(TabOf(w, kLogin28));
  EXPECT_EQ(w->SelectedEventIdx(), kLogin28);
  EXPECT_THAT(ShownPages(w), ::testing::ElementsAre(eEventPage::Login28));
  EXPECT_FALSE(TabOf(w, kLogin14)->_tglTab->isOn());
  EXPECT_TRUE(TabOf(w, kLogin28)->_tglTab->isOn());
  // 28 days: the labels are the day numbers.
  EXPECT_EQ(Text(w->_entryLogin28->_slotLoginItem[0]->_txtDay.Get()), "1");
  EXPECT_EQ(Text(w->_entryLogin28->_slotLoginItem[27]->_txtDay.Get()), "28");

  Tap(TabOf(w, kLogin28));
  EXPECT_TRUE(TabOf(w, kLogin28)->_tglTab->isOn()) << "the selected tab stays marked";
  EXPECT_EQ(w->CurEntry(), w->_entryLogin28.Get());

  Tap(TabOf(w, kBoard));
  EXPECT_THAT(ShownPages(w), ::testing::ElementsAre(eEventPage::Board));
  EXPECT_EQ(w->_entryBoard->assetName(), "SPR_Event_Board_10");

  Tap(TabOf(w, kLogin10));
  EXPECT_EQ(w->SelectedEventIdx(), kLogin10);
  EXPECT_THAT(ShownPages(w), ::testing::ElementsAre(eEventPage::Board)) << "no page for 10 days";
  EXPECT_TRUE(TabOf(w, kLogin10)->_tglTab->isOn());
  EXPECT_FALSE(TabOf(w, kBoard)->_tglTab->isOn());
}

// Local midnight of today against each event's end, in three zones: an end
// at or before it drops the event; the display end wins over the run end.
TEST_F(screens_event, EndedEventsDropAtLocalMidnight) {
  struct ZoneCase {
    const char* tz;
    std::vector<int64_t> boards;  // of 12 to 16, those listed
  };
  for (const ZoneCase& c : {ZoneCase{"UTC", {12, 13, 15, 16}}, ZoneCase{"Asia/Seoul", {15, 16}},
                            ZoneCase{"America/New_York", {12, 15, 16}}}) {
    ZonePin zone(c.tz);
    std::vector<int64_t> list{12, 13, 14, 15, 16};
    eventui::FilterEndEventList(list, eventui::TodayLocal());
    EXPECT_EQ(list, c.boards) << c.tz;
  }
  ZonePin seoul("Asia/Seoul");
  PushEvents({{kLogin14}});
  auto* w = OpenEvents();
  ASSERT_NE(w, nullptr);
  EXPECT_THAT(TabEvents(w), ::testing::ElementsAre(kLogin14, kBoard, kBoard2, 15, 16));
}

// 200 openings with a page change each leave as many scene objects as
// the first.
TEST_F(screens_event, ReopeningTheWindowLeavesTheObjectsFlat) {
  PushEvents({{kLogin14, 0b1, 2}, {kLogin28}});
  auto* w = OpenEvents();
  ASSERT_NE(w, nullptr);
  Tap(TabOf(w, kBoard));
  UIManager::CloseWindow<UIPopup_EventMain>(false);
  Tick(2);
  const size_t objects = engine::Object::FindObjectsOfType<engine::GameObject>(true).size();
  for (int cycle = 0; cycle < 200; ++cycle) {
    UIManager::OpenWindow<UIPopup_EventMain>();
    Tick(2);
    w->SetupOpenUI(cycle % 2 ? kBoard : kLogin28);
    UIManager::CloseWindow<UIPopup_EventMain>(false);
    Tick(2);
  }
  EXPECT_EQ(engine::Object::FindObjectsOfType<engine::GameObject>(true).size(), objects);
}

TEST(screens_event_rules, TheSortRunsBySequenceAndPagesFollowTheKind) {
  EXPECT_EQ(eventui::PageOf(eNetEventType::NONE, 0), eEventPage::Board);
  EXPECT_EQ(eventui::PageOf(eNetEventType::LOGINBONUS_DAILY_LOOP, 7), eEventPage::Login7);
  EXPECT_EQ(eventui::PageOf(eNetEventType::LOGINBONUS_LIMIT_TIME, 14), eEventPage::Login14);
  EXPECT_EQ(eventui::PageOf(eNetEventType::LOGINBONUS_LIMIT_TIME, 28), eEventPage::Login28);
  EXPECT_EQ(eventui::PageOf(eNetEventType::LOGINBONUS_LIMIT_TIME, 21), eEventPage::None);
  EXPECT_EQ(eventui::PageOf(eNetEventType::PAYMENT_FIRST, 0), eEventPage::FirstBuy);
  EXPECT_EQ(eventui::PageOf(eNetEventType::PAYMENT_REWARD, 0), eEventPage::Buy14);
  EXPECT_EQ(eventui::PageOf(eNetEventType::PAYMENT_REWARD_LIMIT, 0), eEventPage::Buy14);
  EXPECT_EQ(eventui::PageOf(eNetEventType::MISSION, 0), eEventPage::Mission);
  EXPECT_EQ(eventui::PageOf(eNetEventType::EXCHANGE, 0), eEventPage::ExChange);
  EXPECT_EQ(eventui::PageOf(eNetEventType::PAYMENT_DAILY_REFILL, 0), eEventPage::Refill);
  EXPECT_EQ(eventui::PageOf(eNetEventType::PAYMENT_ACCUMULATED, 0), eEventPage::None);
}

// A claimable day claims through the model and turns claimed on success;
// a claimed day opens the item's tooltip instead.
TEST_F(screens_event, ALoginDayClaimsOnceAndAClaimedDayShowsItsItem) {
  PushEvents({{kLogin14, 0b1, 2}});
  auto* w = OpenEvents();
  ASSERT_NE(w, nullptr);
  UISlot_EventItemSlot* day2 = w->_entryLogin14->_slotLoginItem[1].Get();
  UISlot_EventItemSlot* day3 = w->_entryLogin14->_slotLoginItem[2].Get();
  EXPECT_TRUE(Shown(day2->_imgRedDot.Get())) << "day 2 is open to claim";
  EXPECT_FALSE(Shown(day2->_imgRewardCheck.Get()));
  EXPECT_FALSE(Shown(day3->_imgRedDot.Get())) << "day 3 is not reached";
  EXPECT_FALSE(Shown(day3->_imgRewardCheck.Get()));
  EXPECT_FALSE(Shown(day3->_fxReward.Get()));
  Advance(kClickGap);
  engine::UITestDriver::Press(day2->_btnSelect->gameObject());
  Tick(2);
  const auto sent = net().Expect<sNetSend_EventRewardT>(static_cast<uint16_t>(eNetSendPID::EventReward));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->EventIdx, kLogin14);
  EXPECT_EQ(sent->Day, 2);
  EXPECT_EQ(sent->SubKeyIdx, 2);
  sNetRecv_EventRewardT reply;
  reply.Result = eNetResultType::SUCCESS;
  net().Reply(static_cast<uint16_t>(eNetRecvPID::EventReward), reply);
  ASSERT_TRUE(GameScript::PumpUntil([&] { return Shown(day2->_imgRewardCheck.Get()); }));
  EXPECT_FALSE(Shown(day2->_imgRedDot.Get()));
  EXPECT_FALSE(Shown(day2->_fxReward.Get()));
  Tick(2);
  EXPECT_FALSE(Shown(TabOf(w, kLogin14)->_imgRedDot.Get())) << "the tab heard the model's red-dot event";

  UISlot_EventItemSlot* day1 = w->_entryLogin14->_slotLoginItem[0].Get();
  Advance(kClickGap);
  engine::UITestDriver::Press(day1->_btnSelect->gameObject());
  Tick(3);
  net().ExpectNothingMore();
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>());
}

// A red-dot event for another event, or for 0, leaves a tab alone; the
// close button closes the window.
TEST_F(screens_event, ARedDotEventForAnotherEventLeavesTheTab) {
  PushEvents({{kLogin14, 0b1, 2}, {kLogin28}});
  auto* w = OpenEvents();
  ASSERT_NE(w, nullptr);
  UISlot_ToggleTab* tab = TabOf(w, kLogin14);
  ASSERT_TRUE(Shown(tab->_imgRedDot.Get()));
  // Hidden by hand, so that only a redraw shows it again.
  tab->_imgRedDot->gameObject()->SetActive(false);
  for (int64_t other : {int64_t{0}, kLogin28}) {
    EventManager::inst()->OnEventRedDotActive(other);
    Tick();
    EXPECT_FALSE(Shown(tab->_imgRedDot.Get())) << other;
  }
  EventManager::inst()->OnEventRedDotActive(kLogin14);
  Tick();
  EXPECT_TRUE(Shown(tab->_imgRedDot.Get()));
  Advance(kClickGap);
  engine::UITestDriver::Press(w->_btnClose->gameObject());
  Tick(3);
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_EventMain>());
}

// Reopening with the first event still selected keeps the page without a
// new set-up; switching boards swaps the picture, the same one loads once.
TEST_F(screens_event, ReopeningKeepsThePageAndTheBoardHoldsOnePicture) {
  PushEvents({{kLogin14}});
  auto* w = OpenEvents();
  ASSERT_NE(w, nullptr);
  Tap(TabOf(w, kBoard));
  EXPECT_EQ(w->_entryBoard->assetName(), "SPR_Event_Board_10");
  Tap(TabOf(w, kBoard2));
  EXPECT_EQ(w->_entryBoard->assetName(), "SPR_Event_Board_11");
  w->_entryBoard->Setup(engine::AnyList{engine::Any(kBoard2)});
  EXPECT_EQ(w->_entryBoard->assetName(), "SPR_Event_Board_11");
  UIManager::CloseWindow<UIPopup_EventMain>(false);
  Tick(2);
  // The first event again: its page is set up, the old one hidden.
  w = OpenEvents();
  EXPECT_EQ(w->SelectedEventIdx(), kLogin14);
  EXPECT_THAT(ShownPages(w), ::testing::ElementsAre(eEventPage::Login14));
  UIManager::CloseWindow<UIPopup_EventMain>(false);
  Tick(2);
  w->_entryLogin14->_txtTitle->SetText("kept");
  w = OpenEvents();
  EXPECT_EQ(Text(w->_entryLogin14->_txtTitle.Get()), "kept") << "no new set-up for the same selection";
}

// The mission, exchange and refill pages as the window selects their
// events, with the bag and buy counts the server sends.
class screens_event_pages : public ShopBed {
 protected:
  std::string Pack() const override { return "event"; }
  void SetUp() override {
    ShopBed::SetUp();
    clocks.SetUtc(runtime::DateTime(2026, 6, 10, 16, 0, 0, runtime::DateTimeKind::Utc));
    EchoStrings({"UI_EVENT_EXCHANGE_DAY_LIMIT_COUNT"}, 2);
  }
  ZonePin utc_{"UTC"};

  UIPopup_EventMain* OpenOn(int64_t eventIdx) {
    auto* w = Open<UIPopup_EventMain>();
    if (!w) return nullptr;
    w->SetupOpenUI(eventIdx);
    Tick(3);
    return w;
  }
  // Missions of event 40 (days 1, 1, 2, 2, 3 and the final one on day 7),
  // as the detail push gives their progress: 1 claimed, 2 claimable, 3
  // under way, 4 claimed, 5 claimable.
  void MissionsArrive() {
    PushEventList(net(), dm, {{40, 0, 3}});
    sNetRecv_NtfyEventDetailListT push;
    for (auto [sub, day, value, rewarded] : std::initializer_list<std::tuple<int32_t, int32_t, int32_t, bool>>{
             {1, 1, 10, true}, {2, 1, 10, false}, {3, 2, 4, false}, {4, 2, 10, true}, {5, 3, 10, false}}) {
      auto d = std::make_shared<sNetEventDetailInfoT>();
      d->EventIdx = 40;
      d->SubKeyIdx = sub;
      d->Day = day;
      d->Value = value;
      d->IsReward = rewarded;
      push.Data.Items().push_back(d);
    }
    net().Push(static_cast<uint16_t>(eNetRecvPID::NtfyEventDetailList), push);
    ASSERT_TRUE(GameScript::PumpUntil([&] {
      const auto* m = dm->EventData().MissionRewardDic().Find(40);
      const auto* e = m ? m->Find(5) : nullptr;
      return e && e->_isAbleAcceptReward;
    }));
  }
  static std::vector<UISlot_EventMission*> MissionCells(UIEntry_EventMission* page) {
    std::vector<UISlot_EventMission*> out;
    for (const auto& cell : page->_loopScroll->ViewItemList())
      if (auto* m = dynamic_cast<UISlot_EventMission*>(cell.Get()); m && Shown(m)) out.push_back(m);
    return out;
  }
};

// Seven days, today the third: 1 to 3 usable, 4 to 7 locked, the page on
// day 3; red dots where a reached day has a claimable mission; days with
// nothing left to claim (and days without missions) count as cleared.
TEST_F(screens_event_pages, TheMissionPageLocksDaysAheadAndCountsClearedDays) {
  MissionsArrive();
  auto* w = OpenOn(40);
  ASSERT_NE(w, nullptr);
  UIEntry_EventMission* page = w->_entryMission.Get();
  ASSERT_TRUE(page->IsShow());
  EXPECT_TRUE(page->IsReady());
  EXPECT_EQ(page->Day(), 3);
  for (int day = 1; day <= 7; ++day) {
    const size_t i = static_cast<size_t>(day - 1);
    EXPECT_TRUE(Shown(page->_tglDayGroup[i].Get())) << day;
    EXPECT_EQ(page->_tglDayGroup[i]->interactable(), day <= 3) << day;
    EXPECT_EQ(Shown(page->_imgLockDay[i].Get()), day > 3) << day;
    EXPECT_EQ(Shown(page->_imgRedDotGroup[i].Get()), day == 1 || day == 3) << day;
  }
  EXPECT_TRUE(page->_tglDayGroup[2]->isOn());
  EXPECT_EQ(Text(page->_txtRewardCount.Get()), "3 / 7") << "days 4 to 6 have no missions";
  const auto cells = MissionCells(page);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0]->RewardInfo()._subKeyIdx, 5);
  EXPECT_EQ(Text(cells[0]->_txtProgress.Get()), "10 / 10");

  // Day 2's tab shows its two missions, the claimed one covered.
  Advance(kClickGap);
  engine::UITestDriver::Press(page->_tglDayGroup[1]->gameObject());
  Tick(2);
  EXPECT_EQ(page->Day(), 2);
  const auto day2 = MissionCells(page);
  ASSERT_EQ(day2.size(), 2u);
  EXPECT_FALSE(Shown(day2[0]->_imgHide.Get()));
  EXPECT_EQ(Text(day2[0]->_txtProgress.Get()), "4 / 10");
  EXPECT_TRUE(Shown(day2[1]->_imgHide.Get()));
}

// Claiming day 3's last open mission: one request however often the button
// is pressed meanwhile; then the day's red dot goes and the cleared count
// rises by one, and stays there however often the clear is reported.
TEST_F(screens_event_pages, ClaimingTheLastMissionOfADayClearsItOnce) {
  MissionsArrive();
  auto* w = OpenOn(40);
  ASSERT_NE(w, nullptr);
  UIEntry_EventMission* page = w->_entryMission.Get();
  auto cells = MissionCells(page);
  ASSERT_EQ(cells.size(), 1u);
  for (int press = 0; press < 2; ++press) {
    Advance(kClickGap);
    engine::UITestDriver::Press(cells[0]->_btnReward->gameObject());
    Tick(2);
  }
  const auto sent = net().Expect<sNetSend_EventRewardT>(static_cast<uint16_t>(eNetSendPID::EventReward));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->EventIdx, 40);
  EXPECT_EQ(sent->Day, 3);
  EXPECT_EQ(sent->SubKeyIdx, 5);
  net().ExpectNothingMore();
  sNetRecv_EventRewardT reply;
  reply.Result = eNetResultType::SUCCESS;
  net().Reply(static_cast<uint16_t>(eNetRecvPID::EventReward), reply);
  ASSERT_TRUE(GameScript::PumpUntil([&] { return Shown(cells[0]->_imgHide.Get()); }));
  Tick(2);
  EXPECT_FALSE(Shown(page->_imgRedDotGroup[2].Get()));
  EXPECT_EQ(Text(page->_txtRewardCount.Get()), "4 / 7");
  page->MissionClearAct(3);
  page->MissionClearAct(3);
  EXPECT_EQ(page->ClearDayCount(), 4) << "recounted from the model, not added to";
}

// Price 30, 100 held, no once limit (the bag's 999), limit 5 with 4 bought:
// the count popup stops at 1; once bought, the limit reads 5 of 5. The
// account-limited product words its limit as plain numbers.
TEST_F(screens_event_pages, TheExchangeBuysWithinItsLimitsThroughTheCountPopup) {
  Bag({{1, 920, 100}});
  sNetRecv_NtfyShopUserBuyLimitInfoT limits;
  auto bought = std::make_shared<sNetShopBuyLimitInfoT>();
  bought->ProductIdx = 700;
  bought->BuyCount = 4;
  limits.List.push_back(bought);
  net().Push(static_cast<uint16_t>(eNetRecvPID::NtfyShopUserBuyLimitInfo), limits);
  PushEventList(net(), dm, {{50}});
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->ShopData().shopBuyLimitInfoDatas.ContainsKey(700); }));
  auto* w = OpenOn(50);
  ASSERT_NE(w, nullptr);
  UIEntry_EventExChange* page = w->_entryExChange.Get();
  ASSERT_TRUE(page->IsShow());
  EXPECT_EQ(page->CurHaveCostCount(), 100);
  EXPECT_EQ(Text(page->_txtCurCurrency.Get()), "100");
  std::vector<UISlot_EventExChange*> cells;
  for (const auto& cell : page->_scroll->ViewItemList())
    if (auto* c = dynamic_cast<UISlot_EventExChange*>(cell.Get()); c && Shown(c)) cells.push_back(c);
  ASSERT_EQ(cells.size(), 2u) << "the product without a shop row is not listed";
  EXPECT_EQ(Text(cells[0]->_txtLimit.Get()), "UI_EVENT_EXCHANGE_DAY_LIMIT_COUNT[4|5]");
  EXPECT_EQ(Text(cells[1]->_txtLimit.Get()), "0 / 3");
  EXPECT_EQ(Text(cells[0]->_txtCost.Get()), "30");
  for (UISlot_EventExChange* cell : cells) {
    EXPECT_FALSE(Shown(cell->_itemIcon->_imgRedDot.Get())) << "a product's icon carries no red dot";
    EXPECT_FALSE(Shown(cell->_itemIcon->_imgRewardCheck.Get()));
  }

  Advance(kClickGap);
  engine::UITestDriver::Press(cells[1]->_btnSelect->gameObject());
  Tick(2);
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_NpcShop_Trade>()) << "200 is more than is held";

  Advance(kClickGap);
  engine::UITestDriver::Press(cells[0]->_btnSelect->gameObject());
  Tick(3);
  auto* trade = UIManager::GetWindow<UIPopup_NpcShop_Trade>();
  ASSERT_TRUE(trade && trade->IsShow());
  trade->_countBG->OnClick_Max();
  EXPECT_EQ(trade->count(), 1);
  EXPECT_EQ(eventui::ExchangeBuyMax(30, 100, 0, 999, 5, 4), 1);
  EXPECT_EQ(eventui::ExchangeBuyMax(30, 100, 0, 999, 0, 0), 3);
  EXPECT_EQ(eventui::ExchangeBuyMax(0, 100, 2, 999, 0, 0), 0);
}

// Four tiers: three in the list and the fourth as the final reward, each
// locked until the player's tier reaches it.
TEST_F(screens_event_pages, TheRefillPageListsTiersWithTheLastAsTheFinalReward) {
  EnterField();
  PushEventList(net(), dm, {{kLogin14}});
  sNetRecv_NtfyPaymentRefillListT refill;
  auto info = std::make_shared<sNetPaymentRefillInfoT>();
  info->EventIdx = 60;
  info->Tier = 2;
  info->IsPayment = true;
  refill.List.push_back(info);
  net().Push(static_cast<uint16_t>(eNetRecvPID::NtfyPaymentRefillList), refill);
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->EventData().RefillPaymentItemDic().ContainsKey(60); }));
  auto* w = OpenOn(60);
  ASSERT_NE(w, nullptr);
  UIEntry_EventRefill* page = w->_entryRefill.Get();
  ASSERT_TRUE(page->IsShow());
  std::vector<UISlot_EventItemSlot*> cells;
  for (const auto& cell : page->_scroll->ViewItemList())
    if (auto* c = dynamic_cast<UISlot_EventItemSlot*>(cell.Get()); c && Shown(c)) cells.push_back(c);
  ASSERT_EQ(cells.size(), 3u);
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i]->SubIdx(), static_cast<int64_t>(i + 1));
    EXPECT_EQ(Shown(cells[i]->_imgLockItem.Get()), i + 1 > 2) << i;
  }
  EXPECT_EQ(page->_finalReward->SubIdx(), 4);
  EXPECT_TRUE(Shown(page->_finalReward->_imgLockItem.Get()));
  Advance(kClickGap);
  engine::UITestDriver::Press(page->_btnCashShop->gameObject());
  Tick(3);
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_EventMain>()) << "the cash-shop button leads home first";
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPanel_CashShopMain>());
}

// First purchase made, day 3 with days 1 and 2 claimed: labels 1 to 3 white
// and the rest grey, the claim button usable, the day's two items shown and
// what the claim sends.
TEST_F(screens_event_pages, TheFirstBuyPageShowsTheDayAndClaimsItsItems) {
  PushEventList(net(), dm, {{70, 0b11, 3, true}});
  auto* w = OpenOn(70);
  ASSERT_NE(w, nullptr);
  UIEntry_EventFirstBuy* page = w->_entryFirstBuy.Get();
  ASSERT_TRUE(page->IsShow());
  EXPECT_EQ(page->SubKeyIdx(), 3);
  EXPECT_FALSE(page->IsRewarded());
  EXPECT_TRUE(page->_tglRewards[2]->isOn());
  for (size_t i = 0; i < page->_txtTglDay.size(); ++i)
    EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGB(page->_txtTglDay[i]->color()), i < 3 ? "FFFFFF" : "5A5A5A") << i;
  EXPECT_TRUE(page->_btnReciveReward->interactable());
  EXPECT_TRUE(Shown(page->_itemIcons[0].Get()));
  EXPECT_TRUE(Shown(page->_itemIcons[1].Get()));
  EXPECT_FALSE(Shown(page->_itemIcons[2].Get())) << "no third item that day";
  ASSERT_EQ(page->RewardItemList().size(), 2u);
  EXPECT_EQ(page->RewardItemList()[1]->Index(), 920);

  // Day 1, claimed: the button is off and sends nothing.
  Advance(kClickGap);
  engine::UITestDriver::Press(page->_tglRewards[0]->gameObject());
  Tick(2);
  EXPECT_EQ(page->SubKeyIdx(), 1);
  EXPECT_TRUE(page->IsRewarded());
  EXPECT_TRUE(page->RewardItemList().empty());
  Advance(kClickGap);
  engine::UITestDriver::Press(page->_tglRewards[2]->gameObject());
  Tick(2);
  Advance(kClickGap);
  engine::UITestDriver::Press(page->_btnReciveReward->gameObject());
  Tick(2);
  const auto sent = net().Expect<sNetSend_EventRewardT>(static_cast<uint16_t>(eNetSendPID::EventReward));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->EventIdx, 70);
  EXPECT_EQ(sent->Day, 3);
  EXPECT_EQ(sent->SubKeyIdx, 3);
}

// Bought today: the page opens on day 1's toggle and only that one lit, also
// when it is opened again after the player looked at day 2.
TEST_F(screens_event_pages, TheFirstBuyPageOpensOnDayOneOnItsFirstDay) {
  PushEventList(net(), dm, {{70, 0, 1, true}});
  auto* w = OpenOn(70);
  ASSERT_NE(w, nullptr);
  UIEntry_EventFirstBuy* page = w->_entryFirstBuy.Get();
  ASSERT_TRUE(page->IsShow());
  Advance(kClickGap);
  engine::UITestDriver::Press(page->_tglRewards[1]->gameObject());
  Tick(2);
  EXPECT_EQ(page->SubKeyIdx(), 2);
  Advance(kClickGap);
  engine::UITestDriver::Press(w->_btnClose->gameObject());
  Tick(3);
  w = OpenOn(70);
  ASSERT_NE(w, nullptr);
  page = w->_entryFirstBuy.Get();
  EXPECT_EQ(page->SubKeyIdx(), 1);
  for (size_t i = 0; i < page->_tglRewards.size(); ++i) EXPECT_EQ(page->_tglRewards[i]->isOn(), i == 0) << i;
}

// A bought package: no buy button, the advance, final and daily rewards in
// their places, the list at its first claimable day (7: 0.48), two period
// lines for the limited kind.
TEST_F(screens_event_pages, ABoughtPackageShowsItsRewardsAtTheFirstOpenDay) {
  EchoStrings({"UI_EVENT_PERIOD_TEXT", "UI_EVENT_RECEIVE_PERIOD_TEXT"}, 2);
  PushEventList(net(), dm, {{80, 0b111111, 8, true}});
  auto* w = OpenOn(80);
  ASSERT_NE(w, nullptr);
  UIEntry_EventBuyTwoWeek* page = w->_entryBuy14.Get();
  ASSERT_TRUE(page->IsShow());
  EXPECT_FALSE(Shown(page->_btnPayment.Get()));
  EXPECT_EQ(page->_advancePaymentitemIcon->SubIdx(), 15);
  EXPECT_EQ(page->_finalReward->SubIdx(), 14);
  EXPECT_EQ(page->_scroll->ItemSetupArgList().size(), 13u);
  EXPECT_FLOAT_EQ(page->_scroll->horizontalNormalizedPosition(), 0.48f);
  EXPECT_EQ(Text(page->_txtPeriod.Get()),
            "UI_EVENT_PERIOD_TEXT[2026-06-01 00:00:00|2026-06-30 00:00:00]\n"
            "UI_EVENT_RECEIVE_PERIOD_TEXT[2026-06-01 00:00:00|2026-07-14 00:00:00]");
  EXPECT_EQ(Text(page->_txtPrice.Get()), "4900");
  EXPECT_TRUE(Shown(page->_txtLvCondition.Get()));
  // Each day's cell: a claimed day its check, a reached one its red dot.
  std::map<int64_t, std::tuple<bool, bool>> marks;
  for (const auto& cell : page->_scroll->ViewItemList())
    if (auto* s = dynamic_cast<UISlot_EventItemSlot*>(cell.Get()); s && s->gameObject()->activeSelf())
      marks[s->SubIdx()] = {Shown(s->_imgRewardCheck.Get()), Shown(s->_imgRedDot.Get())};
  using Marks = std::tuple<bool, bool>;
  EXPECT_EQ(marks[6], Marks(true, false));
  EXPECT_EQ(marks[7], Marks(false, true));
  EXPECT_EQ(marks[9], Marks(false, false)) << "not reached";
}

// Not bought, below the product's family level: the button shows greyed;
// the unlimited kind shows no period; the shop data not yet here answers
// "try again".
TEST_F(screens_event_pages, AnUnboughtPackageWaitsForTheLevelAndTheShopData) {
  PushEventList(net(), dm, {{81, 0, 1, false}});
  auto* w = OpenOn(81);
  ASSERT_NE(w, nullptr);
  UIEntry_EventBuyTwoWeek* page = w->_entryBuy14.Get();
  ASSERT_TRUE(Shown(page->_btnPayment.Get()));
  EXPECT_FALSE(page->_btnPayment->interactable());
  EXPECT_FALSE(Shown(page->_txtPeriod.Get()));
  page->OnClickPayment();
  Tick(2);
  EXPECT_EQ(Strip(), TableManager::GetLocalizeString("ERRMSG_TRY_AGAIN"));
  EXPECT_EQ(Dialog(), nullptr);
  ShopDataArrives();
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->IsRecvShopUserInfoData(); }));
  // The question's cancel buys nothing; its OK buys.
  for (const size_t answer : {size_t{0}, size_t{2}}) {
    page->OnClickPayment();
    Tick(2);
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(PressDialog(answer));
    EXPECT_EQ(Dialog(), nullptr);
    if (answer == 0) net().ExpectNothingMore();
  }
  const auto buy = net().Expect<sNetSend_ShopBuyT>(static_cast<uint16_t>(eNetSendPID::ShopBuy));
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->ProductIdx, 800);
  EXPECT_EQ(buy->Count, 1);
  for (const auto& [s, position] : std::initializer_list<std::pair<int32_t, float>>{{3, 0.0f}, {5, 0.16f}, {7, 0.48f}, {10, 0.96f}, {12, 1.0f}})
    EXPECT_FLOAT_EQ(eventui::PackageScrollPosition(s), position) << s;
}

}  // namespace
}  // namespace screentest
