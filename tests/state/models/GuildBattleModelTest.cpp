// The guild battle lobby: the info reply (matching state, dates, previous
// battle, season results), the schedule checks, rank tables, the world block
// list, the target guild and the two clears.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "messages/common/Records_records.h"
#include "runtime/Nrbf.h"
#include "shell/GameServices.h"
#include "state/StateRegistration.h"
#include "state/models/cInstanceDungeonData.h"
#include "tests/state/models/GuildBattleFixture.h"

namespace gbtest {
namespace {

using runtime::DateTime;
using MS = GB::MATCHING_STATE;

// The reply's BattleTime doubles as a code: -2, -1 and 0 each select a state without a date, and
// the other values tried are taken as Unix seconds. That includes -3, which is negative yet still
// a start, three seconds before the 1970 epoch, so a plain "negative means failed" test would
// break this case.
TEST_F(GuildBattleTest, BattleTimeDecidesTheMatchingStateAndTheBattleDates) {
  // The two state lengths add up to the battle's duration: 1200 + 300 = 1500 seconds, the distance
  // from start to end expected below.
  SystemValue("GUILDBATTLE_BATTLE_STATE_01_VALUE", "INT32", runtime::NrbfValue::Int32(1200));
  SystemValue("GUILDBATTLE_BATTLE_STATE_02_VALUE", "INT32", runtime::NrbfValue::Int32(300));
  const struct {
    int64_t battleTime;
    MS state;
    bool dated;
  } cases[] = {
      {-2, MS::MATCH_FAILD_TARGET_GUILD_DISSOLUTION, false},
      {-1, MS::MATCH_FAILD, false},
      {0, MS::MATCH_WAIT, false},
      {-3, MS::MATCH_SUCCEEDED, true},
      {1, MS::MATCH_SUCCEEDED, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.battleTime);
    Model().Clear();
    Model().RecvHttp_GuildBattleInfo(Info(1'900'000'000));  // a date from before, to see it replaced
    // Recording starts after the first reply, because that one is dated too and its button event
    // would otherwise be counted for the case.
    recorder.Clear();
    recorder.Record({eEventType::GUILD_BATTLE_UPDATE_BUTTON_STATE});
    Model().RecvHttp_GuildBattleInfo(Info(c.battleTime));
    recorder.Stop();
    EXPECT_EQ(Model().MatchingState(), c.state);
    if (c.dated) {
      EXPECT_EQ(Model().CurBattleStartDate(), DateTime::FromUnixSeconds(c.battleTime));
      EXPECT_EQ(Model().CurBattleEndDate(), DateTime::FromUnixSeconds(c.battleTime + 1500));
      EXPECT_EQ(recorder.delivered.size(), 1u);
    } else {
      // The earlier reply had set real dates, so MinValue here shows that an undated reply wipes
      // them and does not merely leave them unset.
      EXPECT_EQ(Model().CurBattleStartDate(), DateTime::MinValue());
      EXPECT_EQ(Model().CurBattleEndDate(), DateTime::MinValue());
      EXPECT_TRUE(recorder.delivered.empty());
    }
  }
}

// A start the calendar cannot hold is refused with a log line, not thrown.
TEST_F(GuildBattleTest, ABattleTimeOutOfTheCalendarKeepsTheLastOutcome) {
  Model().RecvHttp_GuildBattleInfo(Info(1'800'000'000));
  // The largest int64 is far past the last second a DateTime can hold, so the conversion has to be
  // refused before any field is written.
  Model().RecvHttp_GuildBattleInfo(Info(std::numeric_limits<int64_t>::max()));
  EXPECT_EQ(Model().MatchingState(), MS::MATCH_SUCCEEDED);
  // Both replies carry a positive time, so the state alone would not tell them apart; the start
  // date shows that the first one was kept.
  EXPECT_EQ(Model().CurBattleStartDate(), DateTime::FromUnixSeconds(int64_t{1'800'000'000}));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "GuildBattle BattleTime out of range"), 1u);
}

// The reply is read only when the season's instance and the reply's record
// are both there: otherwise nothing of it is kept, and it is due again.
TEST_F(GuildBattleTest, AnInfoReplyThatCannotBeReadLeavesTheModelAsItWas) {
  // The first reply sets values that differ from what the second would bring, so that a partial
  // read of the second one would show.
  auto first = Info(0);
  first->Info->IsRegist = true;
  Model().RecvHttp_GuildBattleInfo(first);
  // The later checks compare against this baseline, hence ASSERT: without a stored instance they
  // would prove nothing.
  ASSERT_EQ(Model().InstanceTableIdx(), 9001);
  ASSERT_FALSE(Model().IsNeedUpdate());

  // Season 2 replaces season 1 and points at instance 9999, which has no record. The season itself
  // can be found, so the failure comes one lookup later, and by then nothing may have been stored
  // yet.
  Rows(VORN::TableManager::guildBattleSeasonTable(), R"([
    {"GVG_SEASON_INDEX":2,"SEASON_START_DATE":"2026-03-01 00:00:00","SEASON_END_DATE":"2026-03-31 00:00:00","INSTANCE_INDEX":9999}])");
  // Had this reply been read, -1 would have turned the state into MATCH_FAILD; it must stay at the
  // MATCH_WAIT of the first reply.
  auto second = Info(-1);
  Model().RecvHttp_GuildBattleInfo(second);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "NotFind GuildBattleInstanceTable InstanceIndex = 9999"), 1u);
  EXPECT_EQ(Model().InstanceTableIdx(), 9001);
  EXPECT_EQ(Model().CurSeasonTable()->GVG_SEASON_INDEX, 1);
  EXPECT_EQ(Model().MatchingState(), MS::MATCH_WAIT);
  EXPECT_TRUE(Model().IsParticipationRegist());
  EXPECT_TRUE(Model().IsNeedUpdate());  // the stored season is no longer the current one

  Tables();
  // The season and instance of the first reply have to go first, otherwise the null checks below
  // could not show that the empty reply stored nothing.
  Model().Clear();
  // The reply object exists but its Info record is null, which is a different failure from the
  // missing instance and has its own log line.
  auto empty = std::make_shared<C2WB::sNetRecv_GuildBattleInfoT>();
  Model().RecvHttp_GuildBattleInfo(empty);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "!!! sNetRecv_GuildBattleInfoT : Info  == null"), 1u);
  EXPECT_EQ(Model().CurSeasonTable(), nullptr);
  EXPECT_EQ(Model().InstanceTable(), nullptr);
  EXPECT_TRUE(Model().IsNeedUpdate());
}

// One reply has to resolve a chain of records: the current season, the schedule within it, the
// instance the season names, and the guild battle record of that instance. The getters below check
// each link, then the fields copied from the reply itself.
TEST_F(GuildBattleTest, ARepliedSeasonFindsItsScheduleAndInstanceRecords) {
  auto r = Info(0);
  r->Info->IsLeave = false;
  r->Info->Ranking = 12;
  r->Info->Score = 900;
  Model().RecvHttp_GuildBattleInfo(r);
  EXPECT_EQ(Model().CurScheduleTable()->SCHEDULE_INDEX, 1);
  EXPECT_EQ(Model().Difficulty(), VORN::eNetMapDifficulty::NORMAL);
  ASSERT_NE(Model().InstanceTable(), nullptr);
  ASSERT_NE(Model().InstanceGuildBattleTable(), nullptr);
  EXPECT_EQ(Model().InstanceGuildBattleTable()->MAP_GOAL_STRKEY, "GOAL");
  EXPECT_EQ(Model().CurrentGvgInstanceUid(), 555u);
  EXPECT_TRUE(Model().IsOpenBattle());
  EXPECT_FALSE(Model().IsGuildBattleLeave());
  EXPECT_EQ(Model().MyRankInfo().RankNo(), 12);
  EXPECT_EQ(Model().MyRankInfo().RankPoint(), 0);  // the score is not kept

  // A week on, the second schedule applies: the info is due again.
  EXPECT_FALSE(Model().IsNeedUpdate());
  // Only the clock moves here, no reply arrives. IsNeedUpdate therefore has to compare the stored
  // schedule with the one that applies now, and does not just remember that a reply came.
  clock->Start(TestClockAt("2026-03-08 12:00:00"));
  EXPECT_TRUE(Model().IsNeedUpdate());
}

TEST_F(GuildBattleTest, OnlyAReadablePastTextReplacesThePreviousBattle) {
  // The members are listed in the reverse of the expected order, so an unsorted list fails. "idle"
  // has the most kills (9) but the fewest points (1) and must still come last, since points count
  // before kills.
  const std::string past =
      R"({"win":true,"name":"Red","list":[)"
      R"({"FamilyName":"idle","position":0,"join":false,"kill":9,"point":1},)"
      R"({"FamilyName":"five","position":99,"join":true,"kill":1,"point":5},)"
      R"({"FamilyName":"seven","position":1,"join":true,"kill":1,"point":7}]})";
  Model().RecvHttp_GuildBattleInfo(Info(0, past));
  // The pointer is held so that later checks can compare identity: even a newly parsed result with
  // equal contents would count as a replacement.
  const auto kept = Model().PreGameResult();
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->win);
  EXPECT_EQ(kept->name, "Red");
  std::vector<std::string> order;
  for (const auto& m : kept->list) order.push_back(m.FamilyName);
  EXPECT_EQ(order, (std::vector<std::string>{"seven", "five", "idle"}));
  // Position 99 in the text comes out as LEADER instead of making the whole text unreadable.
  EXPECT_EQ(kept->list[1].position, VORN::eNetGuildMemberPosition::LEADER);
  // Being in the list is not enough: the member must have join set, which "idle" lacks, and the
  // name is compared with its case, so "FIVE" is not "five".
  EXPECT_TRUE(Model().IsParticipationPreGame("five"));
  EXPECT_FALSE(Model().IsParticipationPreGame("idle"));
  EXPECT_FALSE(Model().IsParticipationPreGame("FIVE"));

  // Five ways to bring no usable result: an empty object, no text at all, JSON cut off in the
  // middle, an array where an object is expected, and a field of the wrong type. Each must leave
  // the earlier result in place, without an exception getting out.
  for (const std::optional<std::string>& text :
       {std::optional<std::string>("{}"), std::optional<std::string>(), std::optional<std::string>("{\"win\":"),
        std::optional<std::string>("[1,2]"), std::optional<std::string>(R"({"list":[{"kill":"many"}]})")}) {
    Model().RecvHttp_GuildBattleInfo(Info(0, text));
    EXPECT_EQ(Model().PreGameResult(), kept) << text.value_or("(absent)");
  }

  // An empty member list is still a valid result, unlike the bare "{}" above, so this one does
  // replace the old battle.
  Model().RecvHttp_GuildBattleInfo(Info(0, R"({"win":false,"name":"Green","list":[]})"));
  ASSERT_NE(Model().PreGameResult(), kept);
  EXPECT_EQ(Model().PreGameResult()->name, "Green");
}

// Both keys sort downwards. Members 4 and 2 share 30 points and are split by 2 kills against 1;
// members 3 and 1 share 10 points and are split by 5 against 0, which gives 4, 2, 3, 1.
TEST_F(GuildBattleTest, SeasonResultsAreOrderedByPointsThenKills) {
  auto r = Info(0);
  const struct {
    uint64_t uid;
    int64_t point;
    int32_t kill;
  } members[] = {{1, 10, 0}, {2, 30, 1}, {3, 10, 5}, {4, 30, 2}};
  for (const auto& m : members) {
    auto s = std::make_shared<NP::sNetApiGuildBattleMemberStateT>();
    s->UserUid = m.uid;
    s->Point = m.point;
    s->Kill = m.kill;
    s->FamilyName = "f" + std::to_string(m.uid);
    r->Info->SeasonMemberList.Items().push_back(s);
  }
  Model().RecvHttp_GuildBattleInfo(r);
  std::vector<uint64_t> order;
  for (const auto& m : Model().SeasonMemberResultList()) order.push_back(m._UserUid);
  EXPECT_EQ(order, (std::vector<uint64_t>{4, 2, 3, 1}));
  // The list belongs to the latest reply: one without members empties it, and nothing is merged
  // with the earlier results.
  Model().RecvHttp_GuildBattleInfo(Info(0));
  EXPECT_TRUE(Model().SeasonMemberResultList().empty());
}

// The window is half open, from 12:00:00 on 1 March up to but not including 12:00:00 on 2 March.
// The cases stand one second before and exactly on each edge. No reply is sent in this test; only
// the clock changes between the cases.
TEST_F(GuildBattleTest, RegistrationTimeIncludesItsStartAndExcludesItsEnd) {
  const struct {
    const char* at;
    bool open;
  } cases[] = {
      {"2026-03-01 11:59:59", false},
      {"2026-03-01 12:00:00", true},
      {"2026-03-02 11:59:59", true},
      {"2026-03-02 12:00:00", false},
      {"2026-04-02 12:00:00", false},  // no season
  };
  for (const auto& c : cases) {
    clock->Start(TestClockAt(c.at));
    EXPECT_EQ(Model().IsRegistTime(), c.open) << c.at;
  }
}

// A RANKING reward matches when the ranking lies within its bounds, a TIER reward when the points
// fall into its tier. With 1500 points and rank 2 both reward 1 and reward 2 match, and the lower
// key wins; at rank 9 only the tier is left, so reward 2 applies. 5000 points lie above the last
// tier (1999) and rank 9 is outside 1 to 3, so there is no reward.
TEST_F(GuildBattleTest, RankTablesTakeTheFirstMatchingRewardInKeyOrder) {
  Rows(VORN::TableManager::guildBattleTierTable(), R"([
    {"TIER_INDEX":1,"SCORE_MIN":0,"SCORE_MAX":999},
    {"TIER_INDEX":2,"SCORE_MIN":1000,"SCORE_MAX":1999}])");
  Rows(VORN::TableManager::guildBattleSeasonRewardTable(), R"([
    {"REWARD_INDEX":1,"REWARD_TYPE":"RANKING","CONDITION_RANKING_MIN":1,"CONDITION_RANKING_MAX":3,"TIER_NAME_STRKEY":"TOP3"},
    {"REWARD_INDEX":2,"REWARD_TYPE":"TIER","CONDITION_TIER_TYPE":2,"TIER_NAME_STRKEY":"SILVER"},
    {"REWARD_INDEX":3,"REWARD_TYPE":"TIER","CONDITION_TIER_TYPE":1,"TIER_NAME_STRKEY":"BRONZE"}])");
  const struct {
    int64_t points;
    int32_t ranking;
    int64_t reward;  // 0: none
  } cases[] = {{1500, 2, 1}, {1500, 9, 2}, {10, 9, 3}, {5000, 9, 0}};
  for (const auto& c : cases) {
    const auto r = GB::GetRankTable(c.points, c.ranking);
    EXPECT_EQ(r ? r->REWARD_INDEX : 0, c.reward) << c.points << "/" << c.ranking;
  }
  // The model's overload takes the points alone. No reply has given the model a ranking, so the
  // TOP3 row cannot match and 1500 points lead to the tier reward.
  EXPECT_EQ(Model().GetRankTable(1500)->REWARD_INDEX, 2);
  EXPECT_EQ(Model().GetRankTable(5000), nullptr);
  EchoStrings({"BRONZE", "RANK_NAME_01"}, 0);
  EXPECT_EQ(Model().GetMyRankString(), "BRONZE()");  // rank 0, 0 points: the lowest tier
  // Without any reward rows there is no tier name to show, and the text falls back to the
  // RANK_NAME_01 string.
  Rows(VORN::TableManager::guildBattleSeasonRewardTable(), "[]");
  EXPECT_EQ(Model().GetMyRankString(), "RANK_NAME_01()");
}

// A world is closed only if three things hold together: a channel server is connected, the block
// list has a record with entries, and the server's world id is among them. A missing, blank or
// empty list, or no connection, leaves the battle open.
TEST_F(GuildBattleTest, TheBlockListBlocksOnlyListedWorldsOnAChannelServer) {
  const struct {
    const char* value;  // nullptr: no record
    int32_t world;
    bool connected;
    bool open;
  } cases[] = {
      {"[ 3 , , 7 ]", 3, true, false},
      {"[ 3 , , 7 ]", 7, true, false},
      {"[ 3 , , 7 ]", 5, true, true},
      {"[ 3 , , 7 ]", 3, false, true},
      {"[]", 3, true, true},
      {"   ", 3, true, true},
      {nullptr, 3, true, true},
      {"[3, x7, 7, 99999999999]", 7, true, false},  // the bad entries are skipped
      {"[3, x7, 7, 99999999999]", 5, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value ? c.value : "(none)") + " world " + std::to_string(c.world));
    // The table is emptied for each case, so that the nullptr case really has no record and not
    // the one left by the case before.
    Rows(VORN::TableManager::systemValueTable(), "[]");
    if (c.value) SystemValue("GUILDBATTLE_BLOCK_SERVER", "STRING", runtime::NrbfValue::String(c.value));
    if (c.connected) {
      auto server = std::make_shared<NP::sNetServerInfoT>();
      server->WorldId = c.world;
      dm->SetConnetedChannelServerInfo(server);
    } else {
      dm->SetConnetedChannelServerInfo(nullptr);
    }
    EXPECT_EQ(Model().IsGuildBattleOpenWorld(), c.open);
  }
  // Entries are judged one by one: "x7" is not a number and 99999999999 exceeds the int32 maximum
  // of 2147483647, yet the 3 and 7 around them are still read.
  EXPECT_EQ(GB::ParseBlockServerList("[3, x7, 7, 99999999999]"), (std::vector<int32_t>{3, 7}));
  // Three lines, because the list with "x7" is parsed three times: in the last two cases and in
  // the direct call just above.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "GUILDBATTLE_BLOCK_SERVER : not a world id : x7"), 3u);
}

// A mark of 0 stands for "no mark" and is replaced when the target is stored, so readers of
// TargetGuildInfo need no check of their own; any other mark, such as 4242, passes unchanged.
TEST_F(GuildBattleTest, ATargetWithoutAMarkGetsTheDefaultMark) {
  Target(kRivalGuild, "Red", 0);
  ASSERT_TRUE(Model().HasTargetGuildData());
  EXPECT_EQ(Model().TargetGuildInfo()->_GuildMark, VORN::cGuildData::kDefaultMark);
  Target(kRivalGuild, "Red", 4242);
  EXPECT_EQ(Model().TargetGuildInfo()->_GuildMark, 4242);
  Model().ClearTargetGuildInfo();
  EXPECT_FALSE(Model().HasTargetGuildData());
}

// ClearGameResourceData is the battle clear and Clear the login clear. The model is first filled
// with data of every kind, then the narrower clear runs before the wider one; in the other order
// nothing would be left to show what the battle clear keeps.
TEST_F(GuildBattleTest, TheLoginClearKeepsTheTournamentAndTheBattleClearKeepsTheSchedule) {
  auto tournament = std::make_shared<C2WB::sNetRecv_GuildBattleTournamentListT>();
  Model().RecvPkt_GuildBattleTournament(tournament);
  Model().RecvHttp_GuildBattleInfo(Info(1'800'000'000, R"({"win":true,"name":"Red","list":[]})"));
  Target();
  Model().NtfyGuildBattleResult(std::make_shared<C2S::sNetRecv_NtfyGuildBattleResultT>());
  Model().NtfyGuildBattleUsedDeckList({});
  ASSERT_TRUE(Model().IsReadyDeckState());

  // What belongs to the battle being played goes: the target guild, the result and the deck
  // states, and the leave flag turns true. What came with the info reply stays, so the lobby can
  // still show its schedule and previous battle.
  Model().ClearGameResourceData();
  EXPECT_EQ(Model().MatchingState(), MS::MATCH_SUCCEEDED);
  EXPECT_EQ(Model().CurBattleStartDate(), DateTime::FromUnixSeconds(int64_t{1'800'000'000}));
  EXPECT_EQ(Model().CurrentGvgInstanceUid(), 555u);
  EXPECT_NE(Model().PreGameResult(), nullptr);
  EXPECT_FALSE(Model().HasTargetGuildData());
  EXPECT_EQ(Model().GuildBattleResultData(), nullptr);
  EXPECT_FALSE(Model().IsReadyDeckState());
  EXPECT_TRUE(Model().IsGuildBattleLeave());

  // Now the info reply's data goes as well, back to the state in which an update is due. The
  // tournament list survives as the very same object.
  Model().Clear();
  EXPECT_EQ(Model().GuildBattleTournamentList(), tournament);
  EXPECT_EQ(Model().MatchingState(), MS::MATCH_WAIT);
  EXPECT_EQ(Model().CurBattleStartDate(), DateTime::MinValue());
  EXPECT_EQ(Model().PreGameResult(), nullptr);
  EXPECT_EQ(Model().CurrentGvgInstanceUid(), 0u);
  EXPECT_EQ(Model().InstanceTableIdx(), 0);
  EXPECT_EQ(Model().Difficulty(), VORN::eNetMapDifficulty::NONE);
  EXPECT_TRUE(Model().IsNeedUpdate());
}

// The shown dates move by SERVICE_TIME_ZONE only, whatever the machine's zone.
TEST_F(GuildBattleTest, LocalBattleDatesFollowTheServiceZoneInEveryZone) {
  // The expected texts follow from 00:30 plus 9 hours = 09:30, and an end 3600 seconds later at
  // 10:30.
  SystemValue("SERVICE_TIME_ZONE", "INT32", runtime::NrbfValue::Int32(9));
  SystemValue("GUILDBATTLE_BATTLE_STATE_01_VALUE", "INT32", runtime::NrbfValue::Int32(3600));
  const int64_t start = TestClockAt("2026-03-29 00:30:00");  // the night Berlin moves to summer time
  Model().RecvHttp_GuildBattleInfo(Info(start));
  EXPECT_EQ(Model().CurBattleStartLocalDate().ToString("yyyy-MM-dd HH:mm:ss"), "2026-03-29 09:30:00");
  EXPECT_EQ(Model().CurBattleEndLocalDate().ToString("yyyy-MM-dd HH:mm:ss"), "2026-03-29 10:30:00");
  Model().Clear();
  // The zone is added even to the empty date, so an unset local start reads 09:00 and not
  // midnight. Test the unshifted date against MinValue to find out whether a battle is set.
  EXPECT_EQ(Model().CurBattleStartLocalDate().ToString("yyyy-MM-dd HH:mm:ss"), "0001-01-01 09:00:00");
}

// The battle is already open after the info reply, so START has to leave it open; WAIT is what
// readies the decks, and DIED_BOSS closes the battle and logs the state's name.
TEST_F(GuildBattleTest, InstanceStatesCloseTheBattleOrReadyTheDecks) {
  Model().RecvHttp_GuildBattleInfo(Info(0));
  Model().ChangeGvgGameState(eNetInstanceState::WAIT);
  EXPECT_TRUE(Model().IsReadyDeckState());
  Model().ChangeGvgGameState(eNetInstanceState::START);
  EXPECT_TRUE(Model().IsOpenBattle());
  Model().ChangeGvgGameState(eNetInstanceState::DIED_BOSS);
  EXPECT_FALSE(Model().IsOpenBattle());
  EXPECT_EQ(logs.Count(engine::LogType::Log, "GuildBattle State : DIED_BOSS"), 1u);
}

// The instance game mode's calls, as the shell makes them.
TEST_F(GuildBattleTest, TheInstanceModeReachesTheModelThroughTheClientState) {
  const auto client = VORN::MakeClientStateService();
  Model().RecvHttp_GuildBattleInfo(Info(0));
  Target();
  // The end lies 90 seconds after the test clock's present, which is where the 01:30 in the timer
  // text comes from.
  BattleInfo({}, {}, false, clock->UnixNow() + 90);
  recorder.Record<VORN::cGvgUpdateTimerEvent>(eEventType::GUILD_BATTLE_UPDATE_TIMER);
  client->ShowGuildBattleStartMessage();
  client->ChangeGvgGameState(eNetInstanceState::START);
  client->StartGvgTimer(eNetInstanceState::START);
  EXPECT_EQ(popups->Texts(), (std::vector<std::string>{"UI_GUILDBATTLE_INGAME_BATTLE_START"}));
  EXPECT_EQ(TimerTexts(), (std::vector<std::string>{"01:30*"}));
  client->ChangeGvgGameState(eNetInstanceState::DIED_BOSS);
  EXPECT_FALSE(Model().IsOpenBattle());
}

// The intro type the instance mode hands the world: the record of the map's
// own kind of instance, NONE without one.
TEST_F(GuildBattleTest, TheInstanceIntroTypeComesFromTheRecordOfTheMapsKindOfInstance) {
  using Intro = VORN::eInstanceIntroType;
  // The intro types are spread so that the battle's instance 9001 and the dungeon's instance can
  // disagree.
  Rows(VORN::TableManager::instanceBasicTable(), R"([
      {"INSTANCE_INDEX":9001,"DIFFICULTY_TYPE":"NORMAL","INTRO_TYPE":"TRIGGER"},
      {"INSTANCE_INDEX":9002,"DIFFICULTY_TYPE":"NORMAL","INTRO_TYPE":"TRIGGER"},
      {"INSTANCE_INDEX":9003,"DIFFICULTY_TYPE":"NORMAL","INTRO_TYPE":"NONE"}])");
  // In the cases where the wrong source could mislead, it would give the opposite answer: "battle"
  // has a dungeon record with NONE beside it, "battle unknown" one with TRIGGER that must not be
  // used as a fallback, and "dungeon without intro" has the battle's TRIGGER at hand.
  const struct {
    const char* name;
    VORN::eNetAreaType area;
    bool battleInfo;        // the season's instance 9001 known
    int64_t dungeon;        // the dungeon model's instance, 0 for none
    Intro expected;
  } cases[] = {
      {"battle", VORN::eNetAreaType::INSTANCE_GVG, true, 9003, Intro::TRIGGER},
      {"battle unknown", VORN::eNetAreaType::INSTANCE_GVG, false, 9002, Intro::NONE},
      {"dungeon", VORN::eNetAreaType::INSTANCE_PVE, true, 9002, Intro::TRIGGER},
      {"dungeon without intro", VORN::eNetAreaType::INSTANCE_PVE, true, 9003, Intro::NONE},
      {"no dungeon", VORN::eNetAreaType::INSTANCE_PVE, true, 0, Intro::NONE},
  };
  const auto client = VORN::MakeClientStateService();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the instance known from the previous case, which "battle unknown" depends on.
    Model().Clear();
    if (c.battleInfo) Model().RecvHttp_GuildBattleInfo(Info(0));
    dm->InstanceDungeonData().SetInstanceData(c.dungeon, VORN::eNetMapDifficulty::NORMAL);
    dm->SetCurMapAreaType(c.area);
    EXPECT_EQ(client->InstanceIntroType(), c.expected);
  }
}

// The ready deck state serves as the marker: leaving would clear it. Either button closes the
// dialog, so the count of closes goes up by one each time while the marker stays.
TEST_F(GuildBattleTest, TheLeavePopupLeavesTheInstanceOnlyOnOk) {
  Model().NtfyGuildBattleUsedDeckList({});
  Model().OpenPopupLeaveGuildBattle();
  ASSERT_EQ(popups->dialogs.size(), 1u);
  popups->Press(VORN::eDialogButtonType::LeftButton);
  EXPECT_EQ(popups->dialogCloses.size(), 1u);
  EXPECT_TRUE(Model().IsReadyDeckState());
  // OK sends the leave; with no connection it is refused and nothing clears.
  Model().OpenPopupLeaveGuildBattle();
  popups->Press(VORN::eDialogButtonType::RightButton);
  EXPECT_EQ(popups->dialogCloses.size(), 2u);
  EXPECT_TRUE(Model().IsReadyDeckState());
}

}  // namespace
}  // namespace gbtest
