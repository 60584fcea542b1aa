// Record rules that ask the client state, pawns, the clock or other tables,
// over a recording fake of the table services.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Nrbf.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGuildBattleScheduleTable.h"
#include "tables/gen/cGuildBattleSeasonTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cMapLimitKeyTable.h"
#include "tables/gen/cMissionBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterDropEventTable.h"
#include "tables/gen/cPioneerReinTable.h"
#include "tables/gen/cPioneerTable.h"
#include "tables/gen/cPlayListTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/tables/RecordFill.h"

using tabletest::Add;

using namespace VORN;

namespace {

// Stands in for the client state: a test sets the plain fields, runs a record's rule and reads
// back the messages or the question count. Nothing here resets itself between cases, so a loop
// that compares messages has to clear them first.
struct FakeServices : TableServices {
  std::set<int64_t> clearedQuests;
  int16_t familyLevel = 0;
  int32_t battlePower = 0;
  int32_t guildLevel = 0;
  bool reviewServer = false;
  runtime::DateTime now = runtime::DateTime(2026, 1, 1, 0, 0, 0, runtime::DateTimeKind::Utc);
  // Counts calls to the three family questions alone; GuildLevel, IsTestReviewServer and UtcNow
  // leave it unchanged. It lets a test prove that a rule did not ask at all, which the returned
  // value could not show.
  mutable int familyQuestions = 0;
  std::vector<std::pair<std::string, std::vector<std::string>>> messages;

  // The comma operator raises the counter first and then yields the right-hand side as the return
  // value.
  bool IsHasClearQuest(int64_t q) override { return ++familyQuestions, clearedQuests.count(q) > 0; }
  int16_t FamilyLevel() override { return ++familyQuestions, familyLevel; }
  int32_t FamilyBattlePower() override { return ++familyQuestions, battlePower; }
  int32_t GuildLevel() override { return guildLevel; }
  bool IsTestReviewServer() override { return reviewServer; }
  // Keeps the key and its arguments in call order, so a comparison also catches a message opened
  // twice or in the wrong order.
  void OpenMsg(const std::string& key, const std::vector<std::string>& args) override { messages.emplace_back(key, args); }
  runtime::DateTime UtcNow() override { return now; }
};

// By default a player who is the leader, with index 0 and influence 0; a case changes just what
// its rule looks at.
struct FakePawn : TableCharacterPawn {
  int64_t index = 0;
  eNetInfluenceType influence{};
  bool player = true;
  bool leader = true;
  int64_t TableIndex() const override { return index; }
  eNetInfluenceType InfluenceType() const override { return influence; }
  bool IsPlayer() const override { return player; }
  bool IsLeader() const override { return leader; }
};

class RecordRules : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the services are set, so the fake is in place whatever the reset
    // clears.
    TableManager::ResetForTests();
    TableManager::SetServices(services);
  }
  // gtest runs this even when an ASSERT has left the test body early, so rows added by one test do
  // not reach the next.
  void TearDown() override { TableManager::ResetForTests(); }
  std::shared_ptr<FakeServices> services = std::make_shared<FakeServices>();
};

// Each kind of content is asked twice: IsOpenContents answers 1, 0 or -1 for a missing row, while
// CheckOpenContents answers yes or no and may open a message.
TEST_F(RecordRules, ContentUnlockMatrix) {
  auto& table = *TableManager::contentsOpenTable();
  table.New();
  TableManager::questBasicTable()->New();
  // Left without rows on purpose: the CRAFT case then expects the title key Q_TITLE_500 itself as
  // the message argument.
  TableManager::stringTable()->New();
  Add(*TableManager::questBasicTable(), [](auto& q) { q.QUEST_INDEX = 500, q.QUEST_TITLE = "Q_TITLE_500"; });
  auto row = [&](eContentsType type, eViewType view, eContentsOpenType lock, int64_t value) {
    Add(table, [&](auto& r) {
      r.CONTENTS_INDEX = static_cast<int64_t>(type), r.VIEW_TYPE = view, r.CONDITION_TYPE_01 = lock,
      r.CONDITION_VALUE_01 = value;
    });
  };
  using C = eContentsType;
  using L = eContentsOpenType;
  row(C::GUILD, eViewType::NONE, L::FAMILY_LEVEL, 10);
  // Family level 10 would satisfy this lock of 1, so the closed answer can come only from the
  // UPDATE view type.
  row(C::PET, eViewType::UPDATE, L::FAMILY_LEVEL, 1);
  // For this lock the value is a switch: 0 keeps the content closed, without a message, and 1
  // opens it.
  row(C::ARENA, eViewType::NONE, L::SERVER_INTEGRATION, 0);
  row(C::EXPEDITION, eViewType::NONE, L::SERVER_INTEGRATION, 1);
  row(C::CRAFT, eViewType::NONE, L::QUEST, 500);
  row(C::MISSION, eViewType::NONE, L::QUEST, 999);  // a quest the table lacks
  // The guild is level 2, one short of 3. The content stays closed without a message, unlike the
  // family level and quest locks, which name what is lacking.
  row(C::AUCTION, eViewType::NONE, L::GUILD_LEVEL, 3);
  row(C::CASH_SHOP, eViewType::NONE, L::FAMILY_LEVEL, 99);
  // Fails on the level as well, but the expected message is the one for UPDATE and the only one,
  // so the view type is decided before the lock.
  row(C::MAIL, eViewType::UPDATE, L::FAMILY_LEVEL, 99);
  row(C::JUKEBOX, eViewType::NONE, static_cast<L>(7), 0);
  services->familyLevel = 10;
  services->guildLevel = 2;
  // Stays on for the whole test. It opens CASH_SHOP despite its level of 99, but the quest and
  // guild locks below stay shut with it.
  services->reviewServer = true;
  using Msg = std::pair<std::string, std::vector<std::string>>;
  struct Case {
    C type;
    int32_t open;
    bool enter;
    std::vector<Msg> shown;
  };
  const Case cases[] = {
      {C::GUILD, 1, true, {}},  // level exactly the lock's
      {C::PET, 0, false, {{"ERRMSG_DUNGEON_NOT_OPEN_MENU", {}}}},
      {C::ARENA, 0, false, {}},
      {C::EXPEDITION, 1, true, {}},
      {C::CRAFT, 0, false, {{"ERRMSG_CONTENTS_LOCK_QUEST", {"Q_TITLE_500"}}}},
      {C::MISSION, 0, false, {}},
      {C::AUCTION, 0, false, {}},
      {C::CASH_SHOP, 1, true, {}},  // review server
      {C::MAIL, 0, false, {{"ERRMSG_DUNGEON_NOT_OPEN_MENU", {}}}},
      {C::JUKEBOX, 1, true, {}},  // an unknown lock kind
      {C::SCOUT, -1, false, {}},  // no row
  };
  for (const auto& c : cases) {
    // The expected list covers both calls that follow, so it must start empty for each case.
    services->messages.clear();
    EXPECT_EQ(table.IsOpenContents(c.type), c.open) << static_cast<int>(c.type);
    EXPECT_EQ(table.CheckOpenContents(c.type), c.enter) << static_cast<int>(c.type);
    EXPECT_EQ(services->messages, c.shown) << static_cast<int>(c.type);
  }
  // The row's own property ignores VIEW_TYPE; one level short is locked.
  EXPECT_TRUE(table.Item(static_cast<int64_t>(C::PET))->IsOpenContents());
  // The review flag is still set, yet GUILD is locked at 9 against 10: the flag that opens
  // CASH_SHOP does not lift each family level lock.
  services->familyLevel = 9;
  services->messages.clear();
  EXPECT_FALSE(table.CheckOpenContents(C::GUILD));
  // The argument is the level the lock demands, 10, and not the family's own 9.
  EXPECT_EQ(services->messages, (std::vector<Msg>{{"ERRMSG_CONTENTS_LOCK_FAMILY_LEVEL", {"10"}}}));
  // The same row, closed in the matrix, now answers open: the quest state is asked on each call
  // and not remembered.
  services->clearedQuests.insert(500);
  EXPECT_EQ(table.IsOpenContents(C::CRAFT), 1);
}

TEST_F(RecordRules, GadgetTargetsAndRequirements) {
  using R = eGadgetRequireType;
  // The two results differ on purpose: a pawn can be a valid target and still fail the
  // requirement, as in the last case, where level 9 misses 10.
  struct Case {
    const char* what;
    std::vector<std::pair<R, int64_t>> slots;
    FakePawn pawn;
    int16_t familyLevel;
    bool target, require;
  };
  auto pawn = [](int64_t index, int32_t influence, bool player, bool leader) {
    FakePawn p;
    p.index = index, p.influence = static_cast<eNetInfluenceType>(influence), p.player = player, p.leader = leader;
    return p;
  };
  // Slots are searched in order and the first of a type decides, even when its value is 0. With
  // actor 0 before actor 7, the answer is therefore "no restriction" and pawn 5 passes. In the
  // influence case with a high bit, (1 << 32) | 3 is 4294967299; cut to 32 bits it is 3, which
  // matches the pawn.
  const Case cases[] = {
      {"no slots: the leader", {}, pawn(1, 0, true, true), 0, true, true},
      {"no slots: not another player", {}, pawn(1, 0, true, false), 0, false, false},
      {"no slots: not a monster", {}, pawn(1, 0, false, true), 0, false, false},
      {"actor 0 sets no restriction", {{R::ACTOR_INDEX, 0}}, pawn(5, 0, true, true), 0, true, true},
      {"actor 0 hides a later actor slot", {{R::ACTOR_INDEX, 0}, {R::ACTOR_INDEX, 7}}, pawn(5, 0, true, true), 0, true,
       true},
      {"another actor", {{R::ACTOR_INDEX, 7}}, pawn(5, 0, true, true), 0, false, false},
      {"the actor, then the leader test", {{R::ACTOR_INDEX, 7}}, pawn(7, 0, true, false), 0, false, false},
      {"influence 0 falls to the leader test", {{R::INFLUENCE_TYPE, 0}}, pawn(1, 3, true, false), 0, false, false},
      {"an influence takes any of its pawns", {{R::INFLUENCE_TYPE, 3}}, pawn(1, 3, false, false), 0, true, true},
      {"and no other", {{R::INFLUENCE_TYPE, 3}}, pawn(1, 2, true, true), 0, false, false},
      {"the low 32 bits of the influence", {{R::INFLUENCE_TYPE, (int64_t{1} << 32) | 3}}, pawn(1, 3, false, false), 0,
       true, true},
      {"family level equal is met", {{R::FAMILY_LEVEL, 10}}, pawn(1, 0, true, true), 10, true, true},
      {"family level below is not", {{R::FAMILY_LEVEL, 10}}, pawn(1, 0, true, true), 9, true, false},
  };
  for (const auto& c : cases) {
    cGadgetBasicTable::Record g;
    // Pointers into this case's own record let the loop fill the numbered columns by position. A
    // case may hold at most four slots; the unfilled ones keep the record's defaults.
    std::pair<R*, int64_t*> slots[] = {{&g.GADGET_REQUIRE_TYPE_01, &g.GADGET_REQUIRE_VALUE_01},
                                       {&g.GADGET_REQUIRE_TYPE_02, &g.GADGET_REQUIRE_VALUE_02},
                                       {&g.GADGET_REQUIRE_TYPE_03, &g.GADGET_REQUIRE_VALUE_03},
                                       {&g.GADGET_REQUIRE_TYPE_04, &g.GADGET_REQUIRE_VALUE_04}};
    for (size_t i = 0; i < c.slots.size(); ++i) *slots[i].first = c.slots[i].first, *slots[i].second = c.slots[i].second;
    services->familyLevel = c.familyLevel;
    EXPECT_EQ(g.IsTarget(c.pawn), c.target) << c.what;
    EXPECT_EQ(g.CheckRequire(c.pawn), c.require) << c.what;
  }
  cGadgetBasicTable::Record g;
  // The search passes over the empty first slot and stops at the second, so the answer is 42 and
  // not 43. A type found in no slot gives 0, as the actor check shows.
  g.GADGET_REQUIRE_TYPE_02 = R::QUEST, g.GADGET_REQUIRE_VALUE_02 = 42;
  g.GADGET_REQUIRE_TYPE_03 = R::QUEST, g.GADGET_REQUIRE_VALUE_03 = 43;
  EXPECT_EQ(g.CHECK_QUEST_INDEX(), 42);
  EXPECT_EQ(g.ACTOR_INDEX(), 0);
}

// IsRequire returns the requirement that is not met, and NONE when nothing stands in the way.
TEST_F(RecordRules, MapLimitRequirementsAskTheFamilyOnlyWhenNeeded) {
  using T = eNetMapLimitKeyRequireType;
  cMapLimitKeyTable::Record r;
  r.REQUIRE_TYPE = T::NONE;
  EXPECT_EQ(r.IsRequire(), T::NONE);
  // A record without a requirement must answer without a single family question.
  EXPECT_EQ(services->familyQuestions, 0);
  r.REQUIRE_TYPE = T::BATTLE_POWER, r.REQUIRE_VALUE = 5000;
  services->battlePower = 5000;
  EXPECT_EQ(r.IsRequire(), T::NONE);
  services->battlePower = 4999;
  EXPECT_EQ(r.IsRequire(), T::BATTLE_POWER);
  r.REQUIRE_TYPE = T::FAMILY_LEVEL, r.REQUIRE_VALUE = 3;
  // Read as unsigned, -1 would become 65535 and pass the demand for 3; with its sign kept it
  // fails.
  services->familyLevel = -1;  // widened with its sign
  EXPECT_EQ(r.IsRequire(), T::FAMILY_LEVEL);
  r.REQUIRE_TYPE = T::QUEST, r.REQUIRE_VALUE = 8;
  EXPECT_EQ(r.IsRequire(), T::QUEST);
  services->clearedQuests.insert(8);
  EXPECT_EQ(r.IsRequire(), T::NONE);
}

TEST_F(RecordRules, ConditionSlotsAndGrades) {
  cInstanceBasicTable::Record i;
  // Slot 01 is of another type and must be skipped. Of the two TIME slots the first wins, so the
  // result is 60000 and not 90000, and the second value of that slot, 1, plays no part.
  i.CLEAR_CONDITION_01 = eClearConditionType::MONSTER_KILL, i.CLEAR_VALUE_01_01 = 11;
  i.CLEAR_CONDITION_02 = eClearConditionType::TIME, i.CLEAR_VALUE_02_01 = 60000, i.CLEAR_VALUE_02_02 = 1;
  i.CLEAR_CONDITION_03 = eClearConditionType::TIME, i.CLEAR_VALUE_03_01 = 90000;
  i.FAIL_CONDITION_03 = eFailConditionType::MONSTER_KILL, i.FAIL_VALUE_03_01 = 77;
  EXPECT_EQ(i.ClearTime(), 60000);
  // No fail slot is of type TIME, which gives 0.
  EXPECT_EQ(i.FailTime(), 0);
  EXPECT_EQ(i.FailKill_MonsterIndex(), 77);

  struct Grade {
    int8_t held;
    bool boss;
  };
  // Grades 0 to 2 are the ones that are not bosses. Since -1 counts as a boss too, a signed test
  // for "3 or more" would break this case.
  for (const Grade g : {Grade{0, false}, {1, false}, {2, false}, {3, true}, {4, true}, {5, true}, {-1, true}}) {
    cMonsterBasicTable::Record m;
    m.GRADE_TYPE = static_cast<eNetMonsterGradeType>(g.held);
    EXPECT_EQ(m.IsBossType(), g.boss) << int{g.held};
  }

  // Types 1 and 2 have their own icon; 0 shares the icon of 3, so that icon is also the fallback.
  for (auto [type, icon] : {std::pair{1, "SPR_Icon_Mission_Class_01"}, {2, "SPR_Icon_Mission_Class_02"},
                            {3, "SPR_Icon_Mission_Class_03"}, {0, "SPR_Icon_Mission_Class_03"}}) {
    cMissionBasicTable::Record m;
    m.DIFFICULTY_TYPE = static_cast<eMissionDifficultyType>(type);
    EXPECT_STREQ(m.GetDifficultyTypeIcon(), icon);
  }
}

TEST_F(RecordRules, LookupsThroughTheRegisteredTables) {
  auto& steps = *TableManager::pioneerReinTable();
  steps.New();
  // Sixteen rows, steps 0 to 15: MaxLevel must give the highest step, 15, and not the row count. A
  // pioneer without rows gives -1, which cannot be mistaken for step 0.
  for (int32_t step = 0; step <= 15; ++step) Add(steps, [&](auto& r) { r.PIONEER_INDEX = 1, r.REIN_STEP = step; });
  Add(steps, [](auto& r) { r.PIONEER_INDEX = 1, r.REIN_STEP = 3; });  // a duplicate key: dropped
  cPioneerTable::Record p;
  p.PIONEER_INDEX = 1;
  EXPECT_EQ(p.MaxLevel(), 15);
  p.PIONEER_INDEX = 2;
  EXPECT_EQ(p.MaxLevel(), -1);

  auto& plays = *TableManager::playListTable();
  plays.New();
  // The group comes back in the order of adding, 3, 1, 2, and is not sorted by ORDER_KEY.
  for (int64_t order : {3, 1, 2}) Add(plays, [&](auto& r) { r.PLAYLIST_INDEX = 9, r.ORDER_KEY = order; });
  Add(plays, [](auto& r) { r.PLAYLIST_INDEX = 9, r.ORDER_KEY = 1, r.BGM_INDEX_01 = 5; });  // dropped
  Add(plays, [](auto& r) { r.PLAYLIST_INDEX = 8, r.ORDER_KEY = 1; });
  std::vector<cPlayListTable::RecordPtr> list;
  // A fatal check, because list[1] is read further down.
  ASSERT_TRUE(cPlayListTable::TryGetGroups(9, list));
  std::vector<int64_t> orders;
  for (const auto& r : list) orders.push_back(r->ORDER_KEY);
  EXPECT_EQ(orders, (std::vector<int64_t>{3, 1, 2}));
  // The first row with a key stays: its BGM_INDEX_01 is still 0, not the 5 of the dropped one.
  EXPECT_EQ(list[1]->BGM_INDEX_01, 0);
  // The list still holds three records here; a failed look-up must empty it, not leave the old
  // group behind.
  EXPECT_FALSE(cPlayListTable::TryGetGroups(7, list));
  EXPECT_TRUE(list.empty());
}

TEST_F(RecordRules, DropEventDatesOnTheGameClock) {
  auto& values = *TableManager::systemValueTable();
  values.New();
  cMonsterDropEventTable::Record e;
  e.DATE_EVENT_START = "2026-01-01";
  e.DATE_EVENT_END = "2026-01-02 12:00:00";
  using runtime::DateTime;
  using runtime::DateTimeKind;
  // Without a SERVICE_TIME_ZONE row the offset is zero. Once the row exists, the same record
  // answers nine hours later, so the offset is read on each call.
  EXPECT_EQ(e.StartLocalTime(), DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  Add(values, [](auto& r) { r.SYSTEMVALUEKEY = "SERVICE_TIME_ZONE", r.VALUE = runtime::NrbfValue::Int32(9); });
  EXPECT_EQ(e.StartLocalTime(), DateTime(2026, 1, 1, 9, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(e.EndLocalTime(), DateTime(2026, 1, 2, 21, 0, 0, DateTimeKind::Utc));
  // One second before the end in UTC, which leaves 1000 milliseconds. The local end, 21:00, has no
  // part in this comparison.
  services->now = DateTime(2026, 1, 2, 11, 59, 59, DateTimeKind::Utc);
  EXPECT_TRUE(e.IsOpened());
  EXPECT_EQ(e.RemainTime(), 1000);
  services->now = DateTime(2026, 1, 2, 12, 0, 1, DateTimeKind::Utc);
  EXPECT_FALSE(e.IsOpened());
  // Past the end the remaining time stops at 0 and does not turn negative.
  EXPECT_EQ(e.RemainTime(), 0);
  cMonsterDropEventTable::Record later;
  later.DATE_EVENT_START = "2026-01-02 12:00:00";
  later.DATE_EVENT_END = "2026-01-03";
  EXPECT_TRUE(e.IsOverlapTime(later));  // touching ends overlap
  later.DATE_EVENT_START = "2026-01-02 12:00:01";
  EXPECT_FALSE(e.IsOverlapTime(later));
  // Unlike the battle columns of the guild schedule, "0" here is not read as "no date" but throws.
  e.DATE_EVENT_START = "0";
  EXPECT_THROW(e.StartTime(), runtime::FormatException);
}

TEST_F(RecordRules, GuildBattleSeasonsAndSchedules) {
  using runtime::DateTime;
  // Counts days from 1 March 2026, so day(1) is the first, day(31) the last of March and day(17,
  // 20) is the 17th at 20:00.
  auto day = [](int d, int h = 0) { return DateTime(2026, 3, 1, h, 0, 0, runtime::DateTimeKind::Utc).AddDays(d - 1); };
  auto& seasons = *TableManager::guildBattleSeasonTable();
  seasons.New();
  EXPECT_EQ(seasons.GetTable(day(1)), nullptr);
  Add(seasons, [](auto& r) { r.GVG_SEASON_INDEX = 1, r.SEASON_START_DATE = "2026-03-01", r.SEASON_END_DATE = "2026-03-31"; });
  Add(seasons, [](auto& r) {
    r.GVG_SEASON_INDEX = 2, r.SEASON_START_DATE = "2026-03-20", r.SEASON_END_DATE = "2026-04-30 12:00:00";
  });
  EXPECT_EQ(seasons.GetTable(day(1))->GVG_SEASON_INDEX, 1);    // the start itself
  // Day 25 lies in season 1 (1 to 31 March) and in season 2 (from 20 March).
  EXPECT_EQ(seasons.GetTable(day(25))->GVG_SEASON_INDEX, 2);   // overlapping: the higher index
  EXPECT_EQ(seasons.GetTable(day(31))->GVG_SEASON_INDEX, 2);
  // The end of a season belongs to it, to the second.
  EXPECT_EQ(seasons.GetTable(DateTime(2026, 4, 30, 12, 0, 0, runtime::DateTimeKind::Utc))->GVG_SEASON_INDEX, 2);
  EXPECT_EQ(seasons.GetTable(day(1).AddSeconds(-1)), nullptr);

  auto& schedule = *TableManager::guildBattleScheduleTable();
  schedule.New();
  // Entries 3, 1, 2 stored out of order; registrations open on days 1, 8, 15.
  struct Row {
    int64_t index;
    const char* regStart;
    const char* regEnd;
    const char* end1;
    const char* end2;
  };
  for (const Row& r : {Row{3, "2026-03-15", "2026-03-16", "2026-03-17 20:00:00", "0"},
                       Row{1, "2026-03-01", "2026-03-02", "2026-03-03 20:00:00", "2026-03-04 20:00:00"},
                       Row{2, "2026-03-08", "2026-03-09", "0", "0"},
                       Row{4, "2026-03-22", "2026-03-31", "2026-03-31 20:00:00", "0"}})  // ends with the season
    Add(schedule, [&](auto& x) {
      x.SCHEDULE_INDEX = r.index, x.REGIST_START_DATE = r.regStart, x.REGIST_END_DATE = r.regEnd;
      // Start and end of a battle get the same text, since the look-ups below are told apart by
      // the ends; "0" marks a battle that does not take place.
      x.BATTLE_START_01 = x.BATTLE_END_01 = r.end1, x.BATTLE_START_02 = x.BATTLE_END_02 = r.end2;
    });
  const DateTime s = day(1), e = day(31);
  // No entry has index 0, so 0 can stand for "none found".
  auto reg = [&](DateTime t) {
    auto r = schedule.GetTable(s, e, t);
    return r ? r->SCHEDULE_INDEX : 0;
  };
  EXPECT_EQ(reg(day(1).AddSeconds(-1)), 0);
  EXPECT_EQ(reg(day(1)), 1);
  // Registration for entry 2 closed on day 9, yet it is still the answer: the latest registration
  // to have opened counts, whether or not it has closed.
  EXPECT_EQ(reg(day(10)), 2);
  EXPECT_EQ(reg(day(20)), 3);
  EXPECT_EQ(reg(day(25)), 3);  // entry 4 ends with the season: not of it
  // Looks forward instead: the first entry of the season, by index, whose last battle end is still
  // ahead of the given time.
  auto cur = [&](DateTime t) {
    auto r = schedule.GetCurScheduleTable(s, e, t);
    return r ? r->SCHEDULE_INDEX : 0;
  };
  EXPECT_EQ(cur(day(1)), 1);
  EXPECT_EQ(cur(day(4, 20)), 3);  // at entry 1's last end; entry 2 has no battles
  EXPECT_EQ(cur(day(17, 19)), 3);
  // An end reached exactly is already over. Entry 4 still has a battle on day 31 but is left out
  // of the season here too, so nothing remains.
  EXPECT_EQ(cur(day(17, 20)), 0);
  // Battle properties of a "0" column are empty; the others in local time.
  auto two = schedule.Item(2), three = schedule.Item(3);
  EXPECT_FALSE(two->BattleEndDate01().has_value());
  EXPECT_FALSE(three->BattleStartLocalDate02().has_value());
  EXPECT_EQ(three->BattleEndLocalDate01(), day(17, 20));
  auto& values = *TableManager::systemValueTable();
  values.New();
  Add(values, [](auto& r) { r.SYSTEMVALUEKEY = "SERVICE_TIME_ZONE", r.VALUE = runtime::NrbfValue::Int32(9); });
  // 20:00 on the 17th plus nine hours is 05:00 on the 18th. The record was fetched before the
  // offset row was added, so the conversion happens when the property is asked.
  EXPECT_EQ(three->BattleEndLocalDate01(), day(18, 5));
  EXPECT_EQ(three->RegistStartLocalDate(), day(15, 9));
  EXPECT_EQ(seasons.Item(1)->SeasonEndLocalDate(), day(31, 9));
  // A registration text that is no date fails the look-up.
  Add(schedule, [](auto& x) { x.SCHEDULE_INDEX = 9, x.REGIST_START_DATE = "0", x.REGIST_END_DATE = "0"; });
  // Day 25 gave entry 3 a moment ago; one unreadable row makes the whole look-up throw even though
  // a match exists.
  EXPECT_THROW(schedule.GetTable(s, e, day(25)), runtime::FormatException);
}

}  // namespace
