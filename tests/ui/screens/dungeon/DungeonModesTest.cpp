// The dungeon modes: the limited-time and daily lobbies with their time
// windows, the tower ladder and its sweep against the scripted game server.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/Movement_records.h"
#include "state/DataManager.h"
#include "state/NonItems.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/models/cInstanceDungeonData.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/dungeon/DungeonModeRules.h"
#include "ui/screens/dungeon/UIEntry_DailyLobby.h"
#include "ui/screens/dungeon/UIEntry_DemonicLobby.h"
#include "ui/screens/dungeon/UIEntry_DungeonLobby.h"
#include "ui/screens/dungeon/UIEntry_VevirureLobby.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/character/team/UIPanel_TeamManage.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "world/manager/WorldManager.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
using runtime::DateTime;
using runtime::DateTimeKind;
using VORN::eNetMapDifficulty;
using VORN::eNetResultType;
using VORN::StageWindow;
using VORN::WeekdaySet;
using Mode = VORN::eBountyHuterModeType;
using Recv = C2S::eNetRecvPID;
using Send = C2S::eNetSendPID;

// 2026-12-28 is a Monday.
DateTime UtcAt(int day, int hour, int minute = 0) { return DateTime(2026, 12, day, hour, minute, 0, DateTimeKind::Utc); }
// Builds the flags from day numbers 0 to 6, Sunday first; the index is not checked, so other
// values must not be passed. The braces clear the set, so an empty list means no day at all.
WeekdaySet Days(std::initializer_list<int> days) {
  WeekdaySet s{};
  for (int d : days) s[static_cast<size_t>(d)] = true;
  return s;
}
// Numbered from Sunday as 0, the order of the flags and of the day toggles on a row. The popup's
// tabs start on Monday instead, so the two must not be mixed.
constexpr int kSun = 0, kMon = 1, kTue = 2, kFri = 5, kSat = 6;

// A window is a start hour in UTC and a length in hours; the day flag belongs to the start before
// the zone is added. 16 + 9 is 25, so a Monday flag opens at 01:00 on the service's Tuesday. The
// end is exclusive: 11 + 4 is open at 14:59 UTC and closed at 15:00.
TEST(screens_dungeon_mode_rules, WeekdayWindowsOpenInServiceTimeAcrossMidnightAndTheWeek) {
  const struct {
    // Printed with a failing row, since the row's number alone would not say which case broke.
    const char* what;
    WeekdaySet flags;
    StageWindow first, second;
    DateTime utc;
    bool open;
  } cases[] = {
      // Zone 9, 11 + 4: service 20:00-24:00 Monday, UTC 11:00-14:59.
      {"11+4 before", Days({kMon}), {11, 4}, {}, UtcAt(28, 10, 59), false},
      {"11+4 opens", Days({kMon}), {11, 4}, {}, UtcAt(28, 11), true},
      {"11+4 last minute", Days({kMon}), {11, 4}, {}, UtcAt(28, 14, 59), true},
      {"11+4 ends", Days({kMon}), {11, 4}, {}, UtcAt(28, 15), false},
      {"11+4 another day", Days({kMon}), {11, 4}, {}, UtcAt(29, 12), false},
      // 16 + 10: E1 25 starts on Tuesday 01:00 service, UTC Monday 16:00 to
      // Tuesday 01:59.
      {"E1 25 at service 01:00", Days({kMon}), {16, 10}, {}, UtcAt(28, 16), true},
      {"E1 25 at Now 9", Days({kMon}), {16, 10}, {}, UtcAt(29, 0), true},
      {"E1 25 at Now 10", Days({kMon}), {16, 10}, {}, UtcAt(29, 1, 59), true},
      {"E1 25 ends", Days({kMon}), {16, 10}, {}, UtcAt(29, 2), false},
      {"E1 25 before", Days({kMon}), {16, 10}, {}, UtcAt(28, 15, 59), false},
      // 12 + 6: service 21:00 Monday to 03:00 Tuesday, open on both sides of
      // service midnight.
      {"before service midnight", Days({kMon}), {12, 6}, {}, UtcAt(28, 13), true},
      {"after service midnight", Days({kMon}), {12, 6}, {}, UtcAt(28, 16), true},
      {"past the window", Days({kMon}), {12, 6}, {}, UtcAt(28, 18), false},
      // A Saturday window pushed past midnight opens on Sunday.
      {"Saturday to Sunday", Days({kSat}), {16, 2}, {}, UtcAt(26, 16, 30), true},
      {"the second window", Days({kTue}), {1, 1}, {5, 2}, UtcAt(29, 5, 30), true},
      {"a second window needs its hour", Days({kTue}), {1, 1}, {0, 23}, UtcAt(29, 5, 30), false},
      {"no day flagged", Days({}), {11, 4}, {}, UtcAt(28, 12), false},
  };
  // The two rows with a second window differ in its start. {5, 2} covers 05:30 and opens. {0, 23}
  // would cover 05:30 as well but stays closed, because a start hour of 0 stands for no second
  // window; the defaulted {} in the other rows relies on the same rule.
  for (const auto& c : cases) EXPECT_EQ(VORN::IsStageOpenAt(c.flags, 9, c.first, c.second, c.utc), c.open) << c.what;
}

// The hours are already shifted into the viewer's zone and may run past a day. Exactly 24 keeps
// the day and 25 moves it to the next, with Saturday wrapping to Sunday.
TEST(screens_dungeon_mode_rules, WeekdayMarksMoveToTheNextDayPastTwentyFour) {
  EXPECT_EQ(VORN::WeekdayMarks(Days({kMon}), 20, 0, false), Days({kMon}));
  EXPECT_EQ(VORN::WeekdayMarks(Days({kMon}), 24, 0, false), Days({kMon}));
  EXPECT_EQ(VORN::WeekdayMarks(Days({kMon}), 25, 0, false), Days({kTue}));
  EXPECT_EQ(VORN::WeekdayMarks(Days({kSat}), 25, 0, false), Days({kSun}));
  // Two windows merge their marks: hour 10 keeps Monday and Friday, hour 30 adds Tuesday and
  // Saturday. The last argument says whether the second hour counts; with false the same 30 adds
  // nothing.
  EXPECT_EQ(VORN::WeekdayMarks(Days({kMon, kFri}), 10, 30, true), Days({kMon, kTue, kFri, kSat}));
  EXPECT_EQ(VORN::WeekdayMarks(Days({kMon}), 10, 30, false), Days({kMon})) << "no second window";
}

// Offsets of half an hour go to the even hour, so 5.5 rises to 6 while 8.5 falls to 8. Negative
// ones follow the same rule: -4.5 and -3.5 both give -4. Other fractions go to the nearest hour,
// as 12.75 to 13.
TEST(screens_dungeon_mode_rules, TheDeviceOffsetRoundsHalvesToTheEvenHour) {
  const struct {
    double hours;
    int32_t whole;
  } cases[] = {{9, 9}, {5.5, 6}, {8.5, 8}, {-4.5, -4}, {-3.5, -4}, {0.25, 0}, {12.75, 13}};
  for (const auto& c : cases)
    EXPECT_EQ(VORN::DeviceOffsetHours(runtime::TimeSpan::FromHours(c.hours)), c.whole) << c.hours;
}

// The search runs from Monday to Saturday and returns 0 when it finds nothing. Sunday is that
// fallback, so a set with just the Sunday flag and an empty set give the same answer.
TEST(screens_dungeon_mode_rules, TheDailyOpenDayAndTodayTurnAtTheResetHour) {
  EXPECT_EQ(VORN::DailyOpenDay(Days({kMon})), 1);
  EXPECT_EQ(VORN::DailyOpenDay(Days({kFri, kTue})), 2) << "the first of Monday to Saturday";
  EXPECT_EQ(VORN::DailyOpenDay(Days({kSun})), 0);
  EXPECT_EQ(VORN::DailyOpenDay(Days({})), 0) << "the Sunday flag is not read";
  const struct {
    DateTime utc;
    int32_t today;
  } cases[] = {{UtcAt(27, 14, 59), 0}, {UtcAt(27, 15), 1}, {UtcAt(28, 14, 59), 1}, {UtcAt(28, 15), 2}, {UtcAt(26, 15), 0}};
  // With a reset at 15:00 UTC the day turns there: Sunday the 27th counts as Sunday at 14:59 and
  // as Monday a minute later. Saturday the 26th at 15:00 has to wrap round to 0, where a plain
  // increment would give 7.
  for (const auto& c : cases) EXPECT_EQ(VORN::DailyToday(c.utc, 15), c.today) << c.utc.Day() << " " << c.utc.Hour();
}

// Tabs run from Monday as 0 to Sunday as 6, one less than the day number except for Sunday.
// Friday, day 5, gives tab 4. The lowest tab wins, so Sunday with Tuesday gives 1, and no day at
// all falls back to the first tab.
TEST(screens_dungeon_mode_rules, ThePopupPicksItsFirstTabAndHundred) {
  EXPECT_EQ(VORN::DailyPopupFirstTab(Days({kFri})), 4);
  EXPECT_EQ(VORN::DailyPopupFirstTab(Days({kSun})), 6);
  EXPECT_EQ(VORN::DailyPopupFirstTab(Days({kSun, kTue})), 1);
  EXPECT_EQ(VORN::DailyPopupFirstTab(Days({})), 0);
  EXPECT_EQ(VORN::MapLimitHundred(305), 300);
  EXPECT_EQ(VORN::MapLimitHundred(99), 0);
  // The single-precision product truncated, as the group tables were made
  // for, gives the same hundred over every index they use; it first parts
  // from the integer one past 2^24.
  const auto singlePrecision = [](int64_t index) {
    // The volatile store forces the product down to single precision before it is truncated. A
    // compiler that kept more digits could cut a value just under a whole number to the hundred
    // below.
    volatile float product = static_cast<float>(index) * 0.01f;
    return static_cast<int64_t>(product) * 100;
  };
  // Compares the whole range of group indexes, not samples, since rounding trouble would sit at
  // single values near a multiple of 100. ASSERT stops at the first difference and spares the log
  // up to a hundred thousand failures.
  for (int64_t index = 0; index <= 100000; ++index)
    ASSERT_EQ(VORN::MapLimitHundred(index), singlePrecision(index)) << index;
  EXPECT_EQ(singlePrecision(16777298), VORN::MapLimitHundred(16777298));
  // Past 2^24 single precision holds just the even integers: 16,777,299 is stored as 16,777,300,
  // and the product truncates to 167,773, one hundred too high. The integer form gives 16,777,200.
  EXPECT_EQ(singlePrecision(16777299), 16777300);
  EXPECT_EQ(VORN::MapLimitHundred(16777299), 16777200);
}

// The start row is the number of cleared rounds, limited to the count less seven and never below
// 0. With 20 cleared of 20 it is 13, so rows 13 to 19 fill the view; with 5 rounds the limit would
// be -2 and becomes 0.
TEST(screens_dungeon_mode_rules, TheLadderStartsSevenRowsFromTheEndAndNeverBeforeTheFirst) {
  EXPECT_EQ(VORN::TowerStartRow(3, 20), 3);
  EXPECT_EQ(VORN::TowerStartRow(20, 20), 13);
  EXPECT_EQ(VORN::TowerStartRow(2, 5), 0) << "fewer than seven rounds";
  EXPECT_EQ(VORN::TowerStartRow(0, 0), 0);
  // Rows count from 0 and rounds from 1, so the number of cleared rounds is also the row of the
  // next open one. When everything is cleared that row doesn't exist, and the last one, 19 of 20,
  // is chosen.
  EXPECT_EQ(VORN::TowerSelectedRow(3, 20), 3);
  EXPECT_EQ(VORN::TowerSelectedRow(20, 20), 19);
  using M = VORN::eTowerRowMark;
  const struct {
    int32_t round, cleared;
    M mark;
  } cases[] = {{1, 0, M::Current}, {2, 0, M::Locked}, {3, 3, M::Cleared}, {4, 3, M::Current}, {5, 3, M::Locked}};
  // Up to the cleared count a round is Cleared, the one after it is Current, and later ones are
  // Locked. With nothing cleared, round 1 is the current one.
  for (const auto& c : cases) EXPECT_EQ(VORN::TowerRowMark(c.round, c.cleared), c.mark) << c.round;
}

// --- The screens -----------------------------------------------------------------------------------

class screens_dungeon_modes : public ScreenBed {
 protected:
  std::string Pack() const override { return "dungeonmodes"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // Monday 12:00 UTC lies inside the first stage's 11 + 4 window and before the second one's
    // start at 16. Tests that need another day move the clock themselves.
    clocks.SetUtc(UtcAt(28, 12));
    // The device starts in the same +9 zone as the service, so displayed days and opening days
    // agree until a test changes the offset.
    clocks.SetLocalOffset(std::chrono::hours(9));
    dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
    // Entering a stage goes through the world manager, so one has to exist before an enter button
    // is clicked. Without it ExpectPortalMove would have no move to wait for.
    world = engine::GameObject::Create("WorldMain")->AddComponent<VORN::WorldManager>();
    net();
  }

  // Opens the panel without a dungeon and then selects one, a different way in from passing the
  // index to Open as the tower tests do. The frames afterwards give the lists time to create the
  // cells that Cells() reads. A null result has already been recorded as a failure.
  VORN::UIPanel_Dungeon* Panel(Mode mode, int64_t index, eNetMapDifficulty difficulty = eNetMapDifficulty::NONE) {
    auto* p = Open<VORN::UIPanel_Dungeon>();
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    p->SelectedDungeonIndex(mode, index, difficulty);
    Tick(3);
    return p;
  }
  // The rows a list shows, as its cells of type T, in row order.
  template <class T>
  static std::vector<T*> Cells(VORN::UILoopScrollRect* list) {
    // Unlike the list's arguments, these are the rows in view, so a count from here is the full
    // number only when the whole list fits. Cells of another type are dropped, and a null list
    // gives an empty result that the caller's size check reports.
    std::vector<T*> out;
    if (!list) return out;
    for (const auto& cell : list->ViewItemList())
      if (auto* t = dynamic_cast<T*>(cell.Get())) out.push_back(t);
    return out;
  }
  // Writes the day toggles as a string of ones and zeros, Sunday first, so Monday alone reads
  // "0100000". A missing toggle counts as off.
  static std::string Toggles(const VORN::UISlot_DemonicItem& row) {
    std::string out;
    for (const auto& t : row._group_days->_ToggleControl) out += t && t->isOn() ? '1' : '0';
    return out;
  }
  // Answers the open question with its confirm button. The false for a missing or hidden button
  // lets a test assert on the call itself instead of crashing on a null dialog.
  static bool PressRight() {
    VORN::UIPopup_Common* d = Dialog();
    if (!d || !Shown(d->BtnConfirm())) return false;
    Advance(kClickGap);
    engine::UITestDriver::Press(d->BtnConfirm()->gameObject());
    Tick();
    return true;
  }
  static std::string DialogText() {
    VORN::UIPopup_Common* d = Dialog();
    // The marker stands apart from a dialog with empty text, so a failed comparison tells at once
    // that no question was raised.
    return d ? Text(d->_txtContents.Get()) : "<no dialog>";
  }
  // The time left in a group is the base and the charged part together, in milliseconds: 500 and
  // 400 make 900. The push changes the stored state; the tests select the row or the dungeon again
  // before they rely on it.
  void TimeInfo(int64_t group, int64_t baseMs, int64_t chargeMs) {
    C2S::sNetRecv_NtfyMapLimitTimeInfoT push;
    push.List = std::make_shared<VORN::NetPacket::sNetMapLimitTimeInfoT>();
    push.List->GroupIdx = group;
    push.List->BaseLimitTime = baseMs;
    push.List->ChargeLimitTime = chargeMs;
    net().Push(uint16_t(Recv::NtfyMapLimitTimeInfo), push);
  }
  // Pushes a clear list with a single entry. For a tower that is enough: an entry for 30003 makes
  // rounds 1 to 3 count as cleared, and one for 30020 the whole ladder.
  void Cleared(int64_t instance, eNetMapDifficulty difficulty) {
    C2S::sNetRecv_NtfyInstanceClearListT cleared;
    auto entry = std::make_shared<VORN::NetPacket::sNetInstanceClearInfoT>();
    entry->InstanceIdx = instance;
    entry->Difficulty = difficulty;
    cleared.List.push_back(entry);
    net().Push(uint16_t(Recv::NtfyInstanceClearList), cleared);
  }
  // Sets the count directly, as the server's update would leave it. The sweep tests use it both to
  // grant an admission and to take it away before the reply.
  void FreeAdmissions(int64_t item, int64_t count) { dm->inventoryData().GetNonInvenItem(item)->Apply(item, count, 0); }
  // The portal move the enter button asked the world manager for.
  void ExpectPortalMove(int64_t group, int64_t key) {
    // The world manager opens its loading cover first, on the frames that follow.
    GameScript::PumpUntil([&] { return !net().server().Frames().empty(); }, std::chrono::seconds(5));
    // The wait above is limited to five seconds, so the check here is what reports a move that
    // never came. Group and stage key together name the target: 81 and 1 is the first stage of
    // group 81.
    const auto move = net().Expect<C2S::sNetSend_MovePortalT>(uint16_t(Send::MovePortal));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->Type, VORN::eNetPortalType::MAP_LIMIT);
    EXPECT_EQ(move->TypeIdx, group);
    EXPECT_EQ(move->ValueIdx, key);
  }

  VORN::WorldManager* world = nullptr;
};

TEST_F(screens_dungeon_modes, TheWeekdayLobbyListsItsStagesWithDeviceDaysAndServiceOpening) {
  VORN::UIPanel_Dungeon* p = Panel(Mode::MAP_LIMIT, 80);
  ASSERT_TRUE(p);
  // Both groups come in under MAP_LIMIT but land in different lobbies: 80 in this one and 81 in
  // _demonicLobby. A test that looked at the wrong one would find it hidden.
  VORN::UIEntry_DemonicLobby& lobby = *p->_deadmanLobby;
  ASSERT_TRUE(Shown(&lobby));
  const auto rows = Cells<VORN::UISlot_DemonicItem>(lobby._scrollRect.Get());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->_table->MAP_LIMIT_KEY, 1) << "by key";
  EXPECT_EQ(rows[2]->_table->MAP_LIMIT_KEY, 3);
  EXPECT_TRUE(Shown(rows[0]->_selected.Get())) << "the first stage is selected";
  EXPECT_FALSE(Shown(rows[1]->_selected.Get()));
  // A device at +9: 20 and 25 hours, Sunday first.
  EXPECT_EQ(Toggles(*rows[0]), "0100000");
  // The hours are the UTC window moved by the device's offset: 11 + 9 is 20 and four hours on is
  // 24, which stays 24. The second stage starts at 16 + 9 = 25, shown as 1 on the next day, and
  // ends at 35, shown as 11.
  EXPECT_EQ(Text(rows[0]->_dayTime.Get()), "UI_TIME_SETTING|20|24");
  EXPECT_EQ(Toggles(*rows[1]), "0010000");
  EXPECT_EQ(Text(rows[1]->_dayTime.Get()), "UI_TIME_SETTING|1|11");
  EXPECT_FALSE(Shown(rows[2]->_group_days.Get())) << "a requirement hides the days";
  EXPECT_TRUE(Shown(rows[2]->_disabled.Get()));
  // The requirement takes the place of the schedule: the row shows the power needed where the
  // others show their days.
  EXPECT_EQ(Text(rows[2]->_disableDesc.Get()), "UI_MAP_REQUIRE_BATTLE_POWER\n999,999");
  // A boss marks its stage, but not on a limited field a party walks as usual.
  EXPECT_TRUE(Shown(rows[0]->_bossIcon.Get())) << "the boss of an instance";
  EXPECT_FALSE(Shown(rows[1]->_bossIcon.Get())) << "the boss of a limited field";

  // The pane of stage 1 at UTC Monday 12:00: open.
  VORN::UIDemonicLobbyInfo& info = *lobby._info;
  EXPECT_EQ(Text(info._title.Get()), "MAP_600");
  EXPECT_EQ(Text(info._costValue.Get()), "1,500");
  EXPECT_EQ(Text(info._userBattlePower.Get()), "UI_DUNGEON_PARTYDUNGEON_POWER_GAP_VERY_HARD_COLOR|0");
  // The pane keeps the days of the service zone, which decide the opening, while the rows show the
  // device's. Both are Monday here because the offsets are equal.
  EXPECT_EQ(info._isOnDayList, Days({kMon}));
  EXPECT_FALSE(info._enterBtn->IsDisabledState());
  // Drops: the spawn list's in order with the level drop after its own,
  // the boss's apart; the monster part and repeats left out of the icons.
  EXPECT_EQ(info._normalDropList, (std::vector<int64_t>{901, 902}));
  EXPECT_EQ(info._rareDropList, (std::vector<int64_t>{903}));
  EXPECT_TRUE(Shown(info._rewardItems[0].Get()));
  EXPECT_TRUE(Shown(info._rewardItems[1].Get()));
  EXPECT_FALSE(Shown(info._rewardItems[2].Get())) << "4001 and 4003; 4099 is a monster part";
  EXPECT_FALSE(Shown(info._parentRareReward.Get()));

  // Stage 2 (E1 25) is closed at Monday 12:00 and says so at the enter.
  ASSERT_TRUE(Click(rows[1]->_btn.Get()));
  EXPECT_EQ(lobby.currentKey->Value(), 2);
  EXPECT_TRUE(Shown(rows[1]->_selected.Get()));
  EXPECT_FALSE(Shown(rows[0]->_selected.Get()));
  EXPECT_EQ(info._isOnDayList, Days({kTue}));
  EXPECT_TRUE(info._enterBtn->IsDisabledState());
  // The disabled state changes the look but still takes the click, so the button can give its
  // reason. Nothing goes to the server.
  ASSERT_TRUE(Click(info._enterBtn.Get()));
  EXPECT_EQ(Strip(), "UI_DEADMAN_NOT_OPEN_TIME");
  net().ExpectNothingMore();
}

TEST_F(screens_dungeon_modes, ADeviceAtUtcShowsOtherDaysThanTheServiceZone) {
  // The offset changes before the panel opens, since the rows work out their days while they are
  // set up. At +0 the second stage's 16 stays below 24, and the mark remains on Monday where the
  // +9 device had Tuesday.
  clocks.SetLocalOffset(std::chrono::hours(0));
  VORN::UIPanel_Dungeon* p = Panel(Mode::MAP_LIMIT, 80);
  ASSERT_TRUE(p);
  const auto rows = Cells<VORN::UISlot_DemonicItem>(p->_deadmanLobby->_scrollRect.Get());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Toggles(*rows[1]), "0100000") << "16 hours stays on Monday";
  EXPECT_EQ(Text(rows[1]->_dayTime.Get()), "UI_TIME_SETTING|16|2");
  EXPECT_EQ(p->_deadmanLobby->_info->_isOnDayList, Days({kMon})) << "the pane keeps the service zone";
  // A device in a zone with daylight saving: its winter and summer hours.
  const char* saved = std::getenv("TZ");
  // getenv returns a pointer into the environment, and the setenv below may overwrite what it
  // points to. The value is copied first; afterwards saved serves just to tell whether TZ was set.
  const std::string before = saved ? saved : "";
  setenv("TZ", "America/New_York", 1);
  // Two caches have to follow the new TZ: tzset() refreshes the C library's, and the reset below
  // the runtime's. From then on the rows follow the named zone and not the fixed offset set above,
  // which would have shown 11 to 15.
  tzset();
  runtime::ResetLocalTimeZone();
  // Selects the dungeon again so the rows are worked out from the current clock and zone. It
  // returns a marker instead of asserting: a fatal check in this stretch would leave the test
  // before TZ is put back.
  const auto firstRowText = [&] {
    p->SelectedDungeonIndex(Mode::MAP_LIMIT, 80, eNetMapDifficulty::NONE);
    Tick(2);
    const auto again = Cells<VORN::UISlot_DemonicItem>(p->_deadmanLobby->_scrollRect.Get());
    return again.empty() ? std::string("<no rows>") : Text(again[0]->_dayTime.Get());
  };
  EXPECT_EQ(firstRowText(), "UI_TIME_SETTING|6|10") << "December, UTC-5";
  clocks.SetUtc(DateTime(2026, 7, 6, 12, 0, 0, DateTimeKind::Utc));
  // The same 11 + 4 window reads 6 to 10 in December and 7 to 11 in July, so the offset has to be
  // taken for the date at hand and not once for the device.
  EXPECT_EQ(firstRowText(), "UI_TIME_SETTING|7|11") << "July, UTC-4";
  // An unset TZ and an empty one mean different things to the C library, so a variable that did
  // not exist is removed again and not set to an empty string.
  if (saved)
    setenv("TZ", before.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(screens_dungeon_modes, TheEnterChecksCostAndTimeBeforeMovingWithThePowerWarning) {
  VORN::UIPanel_Dungeon* p = Panel(Mode::MAP_LIMIT, 81);
  ASSERT_TRUE(p);
  VORN::UIEntry_DemonicLobby& lobby = *p->_demonicLobby;
  ASSERT_TRUE(Shown(&lobby));
  VORN::UIDemonicLobbyInfo& info = *lobby._info;
  EXPECT_FALSE(info._enterBtn->IsDisabledState());
  // Neither money nor time has been granted yet, and the answer is about the money, so the cost is
  // judged first. The steps below lift one obstacle at a time and meet the next check.
  ASSERT_TRUE(Click(info._enterBtn.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_HAVE_NOT_VIS");
  dm->SetCurrencyCount(VORN::eNetCurrencyType::VIS, 1500);
  TimeInfo(81, 500, 400);
  // Selecting the stage again sets the pane up with the time just pushed, before the enter button
  // is tried. The same step is repeated after the second push.
  ASSERT_TRUE(Click(lobby._scrollRect->ViewItemList()[0].Get()->GetComponent<VORN::UISlot_DemonicItem>()->_btn.Get()));
  ASSERT_TRUE(Click(info._enterBtn.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_LIMIT_MAP_TIME_LACK") << "900 ms left";
  // One minute is enough to pass the time check. What is left is the power, which raises a
  // question and not a refusal; the move is sent after its right button is pressed.
  TimeInfo(81, 60000, 0);
  ASSERT_TRUE(Click(lobby._scrollRect->ViewItemList()[0].Get()->GetComponent<VORN::UISlot_DemonicItem>()->_btn.Get()));
  ASSERT_TRUE(Click(info._enterBtn.Get()));
  EXPECT_EQ(DialogText(), "UI_POPUP_DUNGEON_POWER_LACK_TEXT|5,000") << "a shortfall warns, never refuses";
  ASSERT_TRUE(PressRight());
  ExpectPortalMove(81, 1);
}

TEST_F(screens_dungeon_modes, AStageWhoseMonsterHasNoRecordEndsItsPaneAtTheDrops) {
  VORN::UIPanel_Dungeon* p = Panel(Mode::MAP_LIMIT, 81);
  ASSERT_TRUE(p);
  VORN::UIEntry_DemonicLobby& lobby = *p->_demonicLobby;
  const auto rows = Cells<VORN::UISlot_DemonicItem>(lobby._scrollRect.Get());
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_TRUE(Click(rows[1]->_btn.Get()));
  VORN::UIDemonicLobbyInfo& info = *lobby._info;
  // MAP_602 and STAGE_81_2 are the second stage's own texts, so the pane really moved on from the
  // first stage before the missing record stopped it.
  EXPECT_EQ(Text(info._title.Get()), "MAP_602") << "what came before the drops is shown";
  EXPECT_EQ(Text(info._content.Get()), "STAGE_81_2");
  EXPECT_TRUE(info._normalDropList.empty());
  EXPECT_TRUE(Shown(&lobby)) << "the lobby stays";
}

// --- The daily tab ---------------------------------------------------------------------------------

TEST_F(screens_dungeon_modes, TheDailyTabOpensOnItsDayFromTheResetHourAndChecksTheTeam) {
  // Hero 131 is on the stage's list of allowed heroes and 140 is not. The pair lets one team cause
  // the refusal, and dropping 140 later cures it without another change.
  state.Hero(11, 131).Hero(12, 140).Apply();
  state.FieldTeam({{11, 131}, {12, 140}});
  dm->SetCurrencyCount(VORN::eNetCurrencyType::VIS, 5000);
  // An hour of time and 5,000 against a price of 1,500 take cost and time out of the way, so the
  // refusals below can come just from the day and the team.
  TimeInfo(301, 3600000, 0);
  clocks.SetUtc(UtcAt(27, 14, 59));  // Sunday before the reset
  VORN::UIPanel_Dungeon* p = Panel(Mode::NONE, 301);
  ASSERT_TRUE(p);
  VORN::UIEntry_DailyLobby& daily = *p->_dailyLobby;
  ASSERT_TRUE(Shown(&daily));
  EXPECT_EQ(daily.LimitChars(), (std::vector<int64_t>{131, 231}));
  EXPECT_EQ(Text(daily._txtDungeonName.Get()), "MAP_600");
  EXPECT_EQ(Text(daily._txtRequireLv.Get()), "1,200");
  EXPECT_EQ(Text(daily._txtPrice.Get()), "1,500");
  EXPECT_EQ(daily.DropIdxs(), (std::vector<int64_t>{901, 902, 903}));
  // At 14:59 on the 27th the daily count still says Sunday, while group 301 belongs to Monday. One
  // minute later the same stage is today's.
  EXPECT_TRUE(daily._btnEnter->IsDisabledState()) << "Monday's stage on Sunday before 15:00";
  EXPECT_TRUE(Shown(daily._curTeamChars[0].Get()));
  EXPECT_TRUE(Shown(daily._curTeamChars[1].Get()));
  EXPECT_FALSE(Shown(daily._curTeamChars[2].Get()));
  // Closed: the day is told before the hero outside the list.
  ASSERT_TRUE(Click(daily._btnEnter.Get()));
  EXPECT_EQ(Strip(), "UI_DEADMAN_NOT_OPEN_TIME");

  clocks.SetUtc(UtcAt(27, 15));
  // Moving the clock alone doesn't reopen the button; the tab judges the day when the dungeon is
  // selected.
  p->SelectedDungeonIndex(Mode::NONE, 301, eNetMapDifficulty::NONE);
  Tick(2);
  EXPECT_FALSE(daily._btnEnter->IsDisabledState()) << "from Sunday 15:00 it is Monday's";
  ASSERT_TRUE(Click(daily._btnEnter.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_MAPLIMIT_TEAMSETTING_FAIL");
  // With the one allowed hero left in the team and the pawn data cleared, nothing remains to
  // refuse or to ask. The click leads straight to the move, without selecting the dungeon again.
  state.FieldTeam({{11, 131}});
  dm->SetUserPawnData(1, nullptr);
  ASSERT_TRUE(Click(daily._btnEnter.Get()));
  EXPECT_EQ(Dialog(), nullptr) << "no shortfall, no question";
  ExpectPortalMove(301, 1);
}

// The summoned pet as the game server's pet push leaves it, on both team
// views; a tap on the daily tab's pet opens the team panel.
TEST_F(screens_dungeon_modes, TheTeamViewsShowTheSummonedPetAndTheDailyOneOpensTheTeamPanel) {
  // The sprites have to be known before the icon looks them up by name. The check on the sprite's
  // name further down fails if the pet's picture is not found.
  Atlas("UIAtlas_Icon_Pet", {"SPR_Pet_503"});
  Atlas("UIAtlas_Icon_Item", {"SPR_Frame_GradeBG_03"});
  state.Hero(11, 131).Apply();
  state.FieldTeam({{11, 131}});
  TimeInfo(301, 3600000, 0);
  VORN::UIPanel_Dungeon* p = Panel(Mode::NONE, 301);
  ASSERT_TRUE(p);
  VORN::UIEntry_DailyLobby& daily = *p->_dailyLobby;
  ASSERT_TRUE(daily._curTeamPet);
  EXPECT_FALSE(Shown(daily._curTeamPet.Get())) << "no pet summoned";

  C2S::sNetRecv_NtfyPetInfoT pets;
  // EquipIdx names the summoned pet and PetList the owned ones. 503 is in both, so the icon shows
  // the summon mark and not the blind one for a pet the player lacks.
  pets.EquipIdx = 503;
  auto owned = std::make_shared<VORN::NetPacket::sNetPetInfoT>();
  owned->PetIdx = 503;
  owned->StackCount = 1;
  pets.PetList.push_back(owned);
  net().Push(uint16_t(Recv::NtfyPetInfo), pets);
  // The tab reads the pet when it is set up, so the dungeon is selected again after the push.
  p->SelectedDungeonIndex(Mode::NONE, 301, eNetMapDifficulty::NONE);
  Tick(3);
  VORN::UIEntry_PetIcon& pet = *daily._curTeamPet;
  ASSERT_TRUE(Shown(&pet));
  EXPECT_EQ(pet.Index(), 503);
  ASSERT_TRUE(pet._imgIcon->sprite());
  EXPECT_EQ(pet._imgIcon->sprite()->name(), "SPR_Pet_503");
  EXPECT_TRUE(Shown(pet._imgSummonMark.Get()));
  EXPECT_FALSE(Shown(pet._imgBlind.Get()));
  ASSERT_TRUE(Click(pet.BtnSelect()));
  Tick(3);
  EXPECT_TRUE(IsOpen<VORN::UIPanel_TeamManage>());

  // The tower's pane shows the team too, and it gets the same pet from the state already pushed.
  // With round 3 cleared the first row in view is round 4, and clicking it opens the pane.
  Cleared(30003, eNetMapDifficulty::NORMAL);
  VORN::UIPanel_Dungeon* tower = Open<VORN::UIPanel_Dungeon>(engine::AnyList{int64_t{30001}});
  ASSERT_TRUE(tower);
  const auto rows = Cells<VORN::UISlot_VevirureItem>(tower->_vevirureLobby->_scroll.Get());
  ASSERT_FALSE(rows.empty());
  ASSERT_TRUE(Click(rows.front()->_btn.Get()));
  VORN::UIEntry_VevirureInfo& info = *tower->_vevirureLobby->_info;
  ASSERT_TRUE(Shown(info._petItem.Get()));
  EXPECT_EQ(info._petItem->Index(), 503);
  EXPECT_TRUE(Shown(info._petItem->_imgSummonMark.Get()));
  // The round pane's pet button opens the pet panel by its class name.
  ASSERT_TRUE(Click(info._btnPetManage.Get()));
  Tick(4);
  EXPECT_TRUE(IsOpen<VORN::UIPanel_PetMain>());
}

TEST_F(screens_dungeon_modes, TheDailyTabWarnsOfAShortfallAndMovesOnlyOnTheRightButton) {
  state.Hero(11, 132).Apply();
  state.FieldTeam({{11, 132}});
  dm->SetCurrencyCount(VORN::eNetCurrencyType::VIS, 5000);
  TimeInfo(302, 3600000, 0);
  // 12:00 on the 29th is before the 15:00 reset, so the day is still Tuesday and group 302 is
  // open.
  clocks.SetUtc(UtcAt(29, 12));  // Tuesday
  VORN::UIPanel_Dungeon* p = Panel(Mode::NONE, 302);
  ASSERT_TRUE(p);
  VORN::UIEntry_DailyLobby& daily = *p->_dailyLobby;
  ASSERT_FALSE(daily._btnEnter->IsDisabledState());
  ASSERT_TRUE(Click(daily._btnEnter.Get()));
  EXPECT_EQ(DialogText(), "UI_POPUP_DUNGEON_POWER_LACK_TEXT|2,000");
  VORN::UIPopup_Common* d = Dialog();
  ASSERT_TRUE(d);
  Advance(kClickGap);
  // The first answer is the left button, which has to close the question and send nothing.
  // Checking the server before the second try ties the later move to the right button.
  engine::UITestDriver::Press(d->_btnAnswers[0]->gameObject());
  Tick(3);
  EXPECT_EQ(Dialog(), nullptr);
  net().ExpectNothingMore();
  // The question comes again on the next click: declining it once leaves no trace in the tab.
  ASSERT_TRUE(Click(daily._btnEnter.Get()));
  ASSERT_TRUE(PressRight());
  ExpectPortalMove(302, 1);
}

TEST_F(screens_dungeon_modes, TheWeekdayPopupShowsTheHundredsSevenGroupsMondayFirst) {
  // From the daily tab of group 305, whose stage is a Friday one.
  VORN::UIPanel_Dungeon* p = Panel(Mode::NONE, 305);
  ASSERT_TRUE(p);
  ASSERT_TRUE(Click(p->_dailyLobby->_btnAvailableChar.Get()));
  Tick(3);
  auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_DungeonDaily>();
  ASSERT_TRUE(popup && IsOpen<VORN::UIPopup_DungeonDaily>());
  // 305 is cut down to its hundred, 300, and the popup's seven tabs stand for 301 to 307. The tab
  // number plus one is added, so tab 4 is group 305 and tab 6 group 307.
  EXPECT_EQ(popup->MapLimitIdx(), 300);
  EXPECT_TRUE(popup->_tglDays[4]->isOn()) << "305's stage is a Friday one";
  // A function and not a value, because the list is filled anew on each tab change and has to be
  // read again after the click.
  const auto heroes = [&] {
    std::vector<int64_t> out;
    for (const auto& row : popup->_chars->ItemSetupArgList()) {
      std::shared_ptr<VORN::cCharacterData> hero;
      if (!row.empty() && row[0].TryGet(hero) && hero) out.push_back(hero->TableIndex());
    }
    return out;
  };
  EXPECT_EQ(heroes(), (std::vector<int64_t>{135, 235})) << "the run only, not the record after another run";
  ASSERT_TRUE(Click(popup->_tglDays[0].Get()));
  EXPECT_EQ(heroes(), (std::vector<int64_t>{131, 231})) << "Monday is group 301";
  ASSERT_TRUE(Click(popup->_tglDays[6].Get()));
  EXPECT_EQ(heroes(), (std::vector<int64_t>{137, 237})) << "Sunday is group 307";
}

// --- The tower -------------------------------------------------------------------------------------

TEST_F(screens_dungeon_modes, TheLadderMarksItsRoundsAndOpensTheNextOne) {
  state.Hero(11, 131).Apply();
  state.FieldTeam({{11, 131}});
  // The clears are pushed before the screen opens, since the ladder chooses its start row and its
  // selected round from them.
  Cleared(30003, eNetMapDifficulty::NORMAL);
  VORN::UIPanel_Dungeon* p = Open<VORN::UIPanel_Dungeon>(engine::AnyList{int64_t{30001}});
  ASSERT_TRUE(p);
  VORN::UIEntry_VevirureLobby& tower = *p->_vevirureLobby;
  ASSERT_TRUE(Shown(&tower));
  // The screen was opened with round 1, but the selection goes to the first round not yet cleared:
  // three cleared rounds lead to 30004.
  EXPECT_EQ(tower.SelectedTable()->INSTANCE_INDEX, 30004);
  const auto rows = Cells<VORN::UISlot_VevirureItem>(tower._scroll.Get());
  ASSERT_FALSE(rows.empty());
  // With 20 rounds the limit is row 13, so the three cleared rounds decide and the view starts at
  // row 3, which holds round 4.
  EXPECT_EQ(rows.front()->_table->INSTANCE_INDEX, 30004) << "the ladder starts at row 3";
  EXPECT_TRUE(Shown(rows.front()->_Open.Get()));
  EXPECT_FALSE(Shown(rows.front()->_Lock.Get()));
  ASSERT_GE(rows.size(), 2u);
  EXPECT_TRUE(Shown(rows[1]->_Lock.Get()));
  EXPECT_EQ(Text(rows[1]->_roundCount.Get()), "5");
  EXPECT_FALSE(Shown(tower._info.Get()));

  ASSERT_TRUE(Click(rows.front()->_btn.Get()));
  VORN::UIEntry_VevirureInfo& info = *tower._info;
  ASSERT_TRUE(Shown(&info));
  // The round is padded to two digits here, while the ladder's row shows a plain 5. The time is
  // cut down and not rounded: 599,999 ms is one short of ten minutes and shows 9.
  EXPECT_EQ(Text(info._txtTitle.Get()), "UI_POPUP_VEVIRURE_TOP|04");
  EXPECT_EQ(Text(info._txtTimer.Get()), "UI_VEVIRURE_TIME_LIMIT|9") << "599,999 ms in whole minutes";
  EXPECT_EQ(Text(info._txtBossName.Get()), "BOSS_1");
  EXPECT_TRUE(info.IsCanStart());
  EXPECT_FALSE(info._btnStart->IsDisabledState());
  int shown = 0;
  for (const auto& slot : info._rewardItems) shown += Shown(slot.Get()) ? 1 : 0;
  EXPECT_EQ(shown, 5) << "six items read, the monster part left out";
  EXPECT_FALSE(info._rewardItems[0]->_complete->activeSelf());
  EXPECT_TRUE(Shown(info._charItems[0].Get())) << "the team's hero";
  EXPECT_FALSE(Shown(info._charItems[1].Get()));

  // A cleared round: rewards marked complete, the start refused.
  ASSERT_TRUE(Click(info._btnPrev.Get()));
  EXPECT_EQ(p->TableIndex(), 30003);
  EXPECT_FALSE(info.IsCanStart());
  EXPECT_TRUE(info._rewardItems[0]->_complete->activeSelf());
  ASSERT_TRUE(Click(info._btnStart.Get()));
  EXPECT_EQ(Strip(), "MSG_VEVIRURE_ROUND_ERROR");

  // Back closes the pane first, then the lobby.
  ASSERT_TRUE(Click(p->_backBtn.Get()));
  EXPECT_FALSE(Shown(&info));
  EXPECT_TRUE(Shown(&tower));
  ASSERT_TRUE(Click(p->_backBtn.Get()));
  EXPECT_TRUE(Shown(p->_list.Get()));
}

TEST_F(screens_dungeon_modes, AFullyClearedTowerAndAShortOneStartWhereTheyCan) {
  Cleared(30020, eNetMapDifficulty::NORMAL);
  VORN::UIPanel_Dungeon* p = Open<VORN::UIPanel_Dungeon>(engine::AnyList{int64_t{30001}});
  ASSERT_TRUE(p);
  VORN::UIEntry_VevirureLobby& tower = *p->_vevirureLobby;
  // There is no round after 30020, so the last one stays selected. It is row 19, while the view
  // starts at 20 - 7 = 13, which is round 14.
  EXPECT_EQ(tower.SelectedTable()->INSTANCE_INDEX, 30020);
  auto rows = Cells<VORN::UISlot_VevirureItem>(tower._scroll.Get());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front()->_table->INSTANCE_INDEX, 30014) << "row 13";
  for (auto* row : rows) EXPECT_TRUE(Shown(row->_Reward.Get())) << row->_table->INSTANCE_INDEX;
  ASSERT_TRUE(Click(rows.back()->_btn.Get()));
  EXPECT_FALSE(Shown(tower._info->_btnNext.Get())) << "the last round";

  // Opens the same panel on another tower without closing it. The cells have to be collected again
  // afterwards, because the earlier pointers were taken for the other ladder.
  p->Open(engine::AnyList{int64_t{40001}});
  Tick(2);
  rows = Cells<VORN::UISlot_VevirureItem>(tower._scroll.Get());
  ASSERT_EQ(rows.size(), 5u);
  // Five rounds are fewer than the seven of a full view, so the start is held at 0 and all five
  // rows are there.
  EXPECT_EQ(rows.front()->_table->INSTANCE_INDEX, 40001) << "five rounds start at row 0";
  ASSERT_TRUE(Click(rows.front()->_btn.Get()));
  EXPECT_FALSE(Shown(tower._info->_btnPrev.Get())) << "round 1";
}

TEST_F(screens_dungeon_modes, AMissingRecordEndsTheStepWhereItStands) {
  // A daily stage without its waypoint: the tab keeps what it had, the enter
  // button stays closed.
  VORN::UIPanel_Dungeon* p = Panel(Mode::NONE, 390);
  ASSERT_TRUE(p);
  VORN::UIEntry_DailyLobby& daily = *p->_dailyLobby;
  ASSERT_TRUE(Shown(&daily));
  // The order of the set-up shows in what is filled: the allowed heroes don't need the waypoint
  // and are there, while the texts and drops come after it and stay empty.
  EXPECT_EQ(daily.LimitChars(), (std::vector<int64_t>{131, 231})) << "the set-up went on past the row";
  EXPECT_EQ(Text(daily._txtRequireLv.Get()), "") << "the stage's texts were not reached";
  EXPECT_TRUE(daily.DropIdxs().empty());
  // A tower round without its picture record: the pane's title and start are
  // set, its boss is not.
  p->Open(engine::AnyList{int64_t{50001}});
  Tick(2);
  VORN::UIEntry_VevirureLobby& tower = *p->_vevirureLobby;
  const auto rows = Cells<VORN::UISlot_VevirureItem>(tower._scroll.Get());
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_TRUE(Click(rows.front()->_btn.Get()));
  // Title and start state are set before the picture record is read, and the boss name and the
  // timer after it. Moving that lookup forward would empty the title as well.
  EXPECT_EQ(Text(tower._info->_txtTitle.Get()), "UI_POPUP_VEVIRURE_TOP|01");
  EXPECT_TRUE(tower._info->IsCanStart());
  EXPECT_EQ(Text(tower._info->_txtBossName.Get()), "");
  EXPECT_EQ(Text(tower._info->_txtTimer.Get()), "");
}

// The sweep: its confirmations, the request, the summed rewards and the
// strip, against the scripted server.
class screens_dungeon_sweep : public screens_dungeon_modes {
 protected:
  // The argument is the instance index of the highest cleared round, not a count; 0 matches no
  // round and stands for a tower without clears. It opens tower 30001 whichever value is given.
  VORN::UIPanel_Dungeon* Tower(int64_t cleared) {
    Cleared(cleared, eNetMapDifficulty::NORMAL);
    auto* p = Open<VORN::UIPanel_Dungeon>(engine::AnyList{int64_t{30001}});
    EXPECT_TRUE(p && Shown(p->_vevirureLobby.Get()));
    return p;
  }
  // Answers a request already sent, so the test takes the request first. The message carries the
  // last round but no tower, and the frames afterwards let the reward popup open.
  void Reply(int32_t lastRound, eNetResultType result = eNetResultType::SUCCESS) {
    C2S::sNetRecv_VevirureSweepT reply;
    reply.Result = result;
    reply.Difficulty = eNetMapDifficulty::NORMAL;
    reply.LastRound = lastRound;
    net().Reply(uint16_t(Recv::VevirureSweep), reply);
    Tick(3);
  }
  // Gives item index and summed count in slot order, so a comparison checks the order too. An
  // empty result means a closed popup as well as one without items.
  static std::vector<std::pair<int64_t, int64_t>> Rewards() {
    std::vector<std::pair<int64_t, int64_t>> out;
    auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_DungeonReward_Vevirure>();
    if (!popup || !IsOpen<VORN::UIPopup_DungeonReward_Vevirure>()) return out;
    for (const auto& slot : popup->_rewards)
      if (Shown(slot.Get()) && slot->ItemData()) out.emplace_back(slot->ItemData()->Index(), slot->ItemData()->StackCount());
    return out;
  }
};

TEST_F(screens_dungeon_sweep, NoClearedRoundRefusesWithoutAQuestion) {
  VORN::UIPanel_Dungeon* p = Tower(0);
  ASSERT_TRUE(p);
  // The cleared rounds are judged before the admission: this player has neither, and the message
  // is about the first round.
  ASSERT_TRUE(Click(p->_vevirureLobby->_btnAutoReward.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_VEVIRURE_CAN_SWEEP_FIRST_ROUND");
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(screens_dungeon_sweep, WithoutAdmissionItRefusesAndATicketAsksTwice) {
  VORN::UIPanel_Dungeon* p = Tower(30003);
  ASSERT_TRUE(p);
  ASSERT_TRUE(Click(p->_vevirureLobby->_btnAutoReward.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_INSTANCE_CHECK_NO_ITEM");
  EXPECT_EQ(Dialog(), nullptr);

  // The bag gets its capacity before the list with the ticket arrives. The ticket is item 5001 and
  // lies in the bag, unlike the free admission 9003, which is a plain count.
  dm->inventoryData().UpdateInvenMaxCapacity(300);
  C2S::sNetRecv_NtfyInventoryListT bag;
  bag.Sequence = 1;
  auto ticket = std::make_shared<VORN::NetPacket::sNetItemDetailInfoT>();
  ticket->ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
  ticket->ItemBaseInfo->Uid = 77;
  ticket->ItemBaseInfo->Idx = 5001;
  ticket->ItemBaseInfo->Stack = 2;
  bag.List.push_back(ticket);
  net().Push(uint16_t(Recv::NtfyInventoryList), bag);
  ASSERT_TRUE(Click(p->_vevirureLobby->_btnAutoReward.Get()));
  // Using up a ticket is asked for separately, before the question about the sweep itself, so the
  // request goes out after two confirmations.
  EXPECT_EQ(DialogText(), "UI_POPUP_VEVIRURE_USE_TICKET_CHECK_TEXT");
  ASSERT_TRUE(PressRight());
  EXPECT_EQ(DialogText(), "UI_POPUP_VEVIRURE_SWEEP_CHECK_TEXT");
  ASSERT_TRUE(PressRight());
  const auto sent = net().Expect<C2S::sNetSend_VevirureSweepT>(uint16_t(Send::VevirureSweep));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->Difficulty, eNetMapDifficulty::NORMAL);
  // The server's LastRound decides the rewards, not the client's own clears: three rounds are
  // cleared, but an answer of 1 pays round 1 alone, ten of 5101 and one of 5102.
  Reply(1);
  EXPECT_EQ(Rewards(), (std::vector<std::pair<int64_t, int64_t>>{{5101, 10}, {5102, 1}})) << "round 1 alone";
}

TEST_F(screens_dungeon_sweep, AFreeAdmissionAsksOnceAndTheRoundsSumInFirstInsertionOrder) {
  FreeAdmissions(9003, 1);
  VORN::UIPanel_Dungeon* p = Tower(30003);
  ASSERT_TRUE(p);
  ASSERT_TRUE(Click(p->_vevirureLobby->_btnAutoReward.Get()));
  // A free admission is taken without asking, so the first question is already the one about the
  // sweep.
  EXPECT_EQ(DialogText(), "UI_POPUP_VEVIRURE_SWEEP_CHECK_TEXT");
  ASSERT_TRUE(PressRight());
  const auto sent = net().Expect<C2S::sNetSend_VevirureSweepT>(uint16_t(Send::VevirureSweep));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->Difficulty, eNetMapDifficulty::NORMAL);
  // The admission is spent by the server before its answer; the strip reads
  // it again.
  const auto strip = [&] { return Text(p->_currencyCounts[0]->_text.Get()); };
  EXPECT_EQ(strip(), "UI_DUNGEON_PARTYDUNGEON_FREE_ADMISSION_02|1|1");
  // The count drops before the reply, as it would with a real server. If the strip did not read it
  // again on the answer, it would still show the one admission.
  FreeAdmissions(9003, 0);
  Reply(3);
  EXPECT_EQ(strip(), "0") << "the strip read the spent admission again";
  // Round 3 first, then rounds 1 and 2: the one item of every round summed,
  // seven kinds in all, five shown; the monster part and the unknown item left out.
  EXPECT_EQ(Rewards(), (std::vector<std::pair<int64_t, int64_t>>{
                           {5101, 30}, {5104, 1}, {5105, 1}, {5106, 1}, {5107, 1}}));
  net().ExpectNothingMore();
}

TEST_F(screens_dungeon_sweep, TheRewardsAreTheSentTowersWhenTheLobbyMovedOn) {
  FreeAdmissions(9003, 1);
  VORN::UIPanel_Dungeon* p = Tower(30003);
  ASSERT_TRUE(p);
  ASSERT_TRUE(Click(p->_vevirureLobby->_btnAutoReward.Get()));
  ASSERT_TRUE(PressRight());
  ASSERT_TRUE(net().Expect<C2S::sNetSend_VevirureSweepT>(uint16_t(Send::VevirureSweep)));
  // Another tower is picked before the answer comes.
  p->Open(engine::AnyList{int64_t{40001}});
  Tick(2);
  // The index divided by 10,000 is the tower, so 4 confirms that the lobby has left tower 3 before
  // the answer arrives.
  ASSERT_EQ(p->_vevirureLobby->SelectedTable()->INSTANCE_INDEX / 10000, 4);
  Reply(1);
  // These are round 1's rewards of tower 3. As the answer doesn't name a tower, the one that was
  // asked for has to be remembered from the request and not read from the lobby when the reply
  // comes.
  EXPECT_EQ(Rewards(), (std::vector<std::pair<int64_t, int64_t>>{{5101, 10}, {5102, 1}}));
}

TEST_F(screens_dungeon_sweep, ARefusedSweepShowsItsReasonAndNothingElse) {
  FreeAdmissions(9003, 1);
  VORN::UIPanel_Dungeon* p = Tower(30003);
  ASSERT_TRUE(p);
  ASSERT_TRUE(Click(p->_vevirureLobby->_btnAutoReward.Get()));
  ASSERT_TRUE(PressRight());
  ASSERT_TRUE(net().Expect<C2S::sNetSend_VevirureSweepT>(uint16_t(Send::VevirureSweep)));
  // The reply names round 3 along with the refusal. The round must be ignored when the result
  // isn't SUCCESS, otherwise the popup would list rewards that were not paid.
  Reply(3, eNetResultType::INSTANCE_CHECK_NO_ITEM);
  EXPECT_EQ(Strip(), "ERRMSG_INSTANCE_CHECK_NO_ITEM");
  EXPECT_TRUE(Rewards().empty());
}

TEST_F(screens_dungeon_sweep, ThePopupOpensByItsClassNameAndKeepsItsRecordOnAnEmptyOpen) {
  std::shared_ptr<VORN::tbl::cVevirureChallengeTable_Record> round2;
  // The popup takes the record of the last swept round and works out the rest from it. With round
  // 2 the sum covers rounds 1 and 2: 5101 comes to 20, and round 2's 5103 stands before round 1's
  // 5102.
  ASSERT_TRUE(VORN::TableManager::vevirureChallengeTable()->TryGetRecord(30002, eNetMapDifficulty::NORMAL, round2));
  VORN::UIManager::OpenWindow(
      VORN::UIManager::ResolveWindowType("UIPopup_DungeonReward_Vevirure", Arvelin::UIPopup::StaticType()),
      engine::AnyList{round2});
  Tick(3);
  const auto expected = std::vector<std::pair<int64_t, int64_t>>{{5101, 20}, {5103, 1}, {5102, 1}};
  EXPECT_EQ(Rewards(), expected);
  // An open without arguments keeps the earlier record and works out the sums once more. They have
  // to be cleared first, or 5101 would grow from 20 to 40.
  VORN::UIManager::GetWindow<VORN::UIPopup_DungeonReward_Vevirure>()->Open(engine::AnyList{});
  EXPECT_EQ(Rewards(), expected) << "the sums are rebuilt, not added again";
  auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_DungeonReward_Vevirure>();
  ASSERT_TRUE(Click(popup->_btnClose.Get()));
  Tick(3);
  EXPECT_FALSE(IsOpen<VORN::UIPopup_DungeonReward_Vevirure>());
}

}  // namespace
}  // namespace screentest
