// The events window as the field's menu opens it: the boot's template, the
// events model fed by the game server's event-list push through the real
// network manager, and the claims it sends back.
#include "tests/ui/screens/support/ScreenBed.h"

#include <gmock/gmock.h>

#include "messages/c2s/Event_records.h"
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
  struct Listed {
    int64_t eventIdx;
    int64_t dayBits = 0;
    int32_t todayLast = 0;
  };
  // The event-list push as the game server sends it after sign-in.
  void PushEvents(const std::vector<Listed>& events) {
    sNetRecv_NtfyEventListT push;
    for (const Listed& e : events) {
      auto info = std::make_shared<sNetEventInfoT>();
      info->EventIdx = e.eventIdx;
      info->DayBitValue = e.dayBits;
      info->TodayLastKey = e.todayLast;
      push.Data.Items().push_back(info);
    }
    net().Push(static_cast<uint16_t>(eNetRecvPID::NtfyEventList), push);
    ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->EventData().CurPlayingEventList().Contains(events.front().eventIdx); }));
  }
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

}  // namespace
}  // namespace screentest
