// A running guild battle: the countdown, decks, pings, the kill line, the
// building notices, which buildings may be attacked, and the clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "messages/common/FieldRecords_records.h"
#include "runtime/Nrbf.h"
#include "shell/UISettings.h"
#include "tests/state/LoopbackGame.h"
#include "tests/state/models/GuildBattleFixture.h"

namespace gbtest {
namespace {

using DS = GB::DeckState;
using VORN::eNetDeckContentType;

// Records the timer event for each test, since TimerTexts reads it back from the recorder. Other
// event types are recorded by the tests that need them, just before the step they watch.
class GuildBattleInGame : public GuildBattleTest {
 public:
  void SetUp() override {
    GuildBattleTest::SetUp();
    recorder.Record<VORN::cGvgUpdateTimerEvent>(eEventType::GUILD_BATTLE_UPDATE_TIMER);
  }
  VORN::cGuildBattleData::cInGameInfo& Game() { return Model().InGameInfo(); }
  // The battle push with its end `seconds` from now, then `lag` seconds on.
  void EndsIn(int64_t seconds, double lag = 0) {
    // The end is fixed by the push before the clock moves, so the time left is seconds minus lag.
    // The recorder is emptied last, so a test counts only what its own steps raise.
    Target();
    BattleInfo({}, {}, false, clock->UnixNow() + seconds);
    if (lag > 0) clock->Advance(lag);
    recorder.Clear();
  }
  // A position of all zeros means removal of the slot's marker; any other position sets one.
  static C2S::sNetRecv_NtfyGuildBattlePingT Ping(int32_t slot, float x, float y, float z) {
    C2S::sNetRecv_NtfyGuildBattlePingT p;
    p.Idx = slot;
    p.Pos = std::make_shared<NP::sNetVector3T>();
    p.Pos->X = x;
    p.Pos->Y = y;
    p.Pos->Z = z;
    return p;
  }
  // A missing row fails the test but does not stop it, and the result is then null. Callers
  // dereference it, so pass only indices present in the fixture's rows.
  std::shared_ptr<VORN::tbl::cMonsterBasicTable_Record> Row(int64_t idx) {
    std::shared_ptr<VORN::tbl::cMonsterBasicTable_Record> r;
    EXPECT_TRUE(VORN::TableManager::monsterBasicTable()->TryGetRecord(idx, r));
    return r;
  }
};

// The time left is cut to whole seconds: 66 less 0.1 leaves 65.9, shown as 01:05. Minutes run past
// 59, so 7380 seconds read 123:00. In WAIT the system value is taken off first: 1000 less 600 is
// 400, or 06:40, while 5 less 600 is negative and starts nothing.
TEST_F(GuildBattleInGame, TheCountdownShowsMinutesAndSecondsLeft) {
  const struct {
    int64_t endIn;
    double lag;
    eNetInstanceState state;
    int64_t state02;
    std::vector<std::string> first;  // the initial text, or none
  } cases[] = {
      {66, 0.1, eNetInstanceState::START, 0, {"01:05*"}},
      {7380, 0, eNetInstanceState::START_BOSS, 0, {"123:00*"}},
      {1000, 0, eNetInstanceState::WAIT, 600, {"06:40*"}},
      {1000, 0.5, eNetInstanceState::WAIT, 600, {"06:39*"}},
      {5, 0, eNetInstanceState::WAIT, 600, {}},  // the waiting phase is over
      {3, 0, eNetInstanceState::END, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.endIn) + " state " + std::to_string(static_cast<int>(c.state)));
    // Stops the countdown of the previous case; otherwise HasCountdown could be true in a case
    // that starts none.
    Model().ClearGameResourceData();
    clock->Start(TestClockAt("2026-03-02 10:00:00"));
    SystemValue("GUILDBATTLE_BATTLE_STATE_02_VALUE", "INT32", runtime::NrbfValue::Int32(static_cast<int32_t>(c.state02)));
    EndsIn(c.endIn, c.lag);
    Game().StartTimer(c.state);
    EXPECT_EQ(TimerTexts(), c.first);
    EXPECT_EQ(Game().HasCountdown(), !c.first.empty());
    // Empties the system values so that the next case does not find this one's row beside its own.
    Rows(VORN::TableManager::systemValueTable(), "[]");
  }
}

TEST_F(GuildBattleInGame, TheCountdownShowsZeroUntilASecondPastTheEndThenStops) {
  // Half a second is left after the lag, which is cut to 00:00 already in the first text.
  EndsIn(1, 0.5);
  Game().StartTimer(eNetInstanceState::START);
  EXPECT_EQ(TimerTexts(), (std::vector<std::string>{"00:00*"}));
  clock->Advance(1.4);  // 0.9 s past the end
  EXPECT_TRUE(Game().HasCountdown());
  const size_t running = recorder.delivered.size();
  // At least seven events in 1.4 seconds: the text is raised several times a second, not once per
  // second.
  EXPECT_GE(running, 7u);
  // Now 1.2 seconds past the end, beyond the one second for which zero is still shown. The later
  // advance of 2 seconds must add no event.
  clock->Advance(0.3);
  EXPECT_FALSE(Game().HasCountdown());
  const size_t stopped = recorder.delivered.size();
  clock->Advance(2);
  EXPECT_EQ(recorder.delivered.size(), stopped);
  for (const auto& t : TimerTexts()) EXPECT_TRUE(t == "00:00" || t == "00:00*") << t;
  EXPECT_EQ(Game().CurBattleTime(), 0);

  // Recomputed from the end at each tick: a frame hitch skips seconds.
  clock->Start(TestClockAt("2026-03-02 10:00:00"));
  EndsIn(120);
  Game().StartTimer(eNetInstanceState::START);
  // Six frames of 5 seconds give one event each, which with the initial one makes seven. A counter
  // lowered by one per tick would show 01:54 here, but the end time gives 120 less 30, or 01:30.
  clock->Advance(30.0, 5.0f);
  ASSERT_EQ(TimerTexts().size(), 7u);
  EXPECT_EQ(TimerTexts().back(), "01:30");
  // A later state that counts nothing leaves it running.
  Game().StartTimer(eNetInstanceState::DIED_BOSS);
  EXPECT_TRUE(Game().HasCountdown());
  Model().ClearGameResourceData();
  EXPECT_FALSE(Game().HasCountdown());
  EXPECT_EQ(Game().CurBattleTime(), 90);  // held by the clear
}

// In the first case the counts are 2, 1 and 0, and only the deck at the highest count is locked.
// At 1, 1 and 1 all three share it, so all are locked and reported as used. In the last case deck
// 3 stays usable despite its one use, with an arena deck at 5 in the same list.
TEST_F(GuildBattleInGame, UsedDecksLockTheMostUsedUntilTheOthersCatchUp) {
  using E = eNetDeckContentType;
  const struct {
    std::vector<std::pair<E, int32_t>> used;
    DS d1, d2, d3;
    bool allUsed;
  } cases[] = {
      {{{E::GUILD_BATTLE_1, 2}, {E::GUILD_BATTLE_2, 1}}, DS::NOT_USEABLE, DS::USEABLE, DS::USEABLE, false},
      {{{E::GUILD_BATTLE_1, 1}, {E::GUILD_BATTLE_2, 1}, {E::GUILD_BATTLE_3, 1}},
       DS::NOT_USEABLE, DS::NOT_USEABLE, DS::NOT_USEABLE, true},
      {{}, DS::USEABLE, DS::USEABLE, DS::USEABLE, false},
      {{{E::ARENA_1, 5}, {E::GUILD_BATTLE_3, 1}}, DS::USEABLE, DS::USEABLE, DS::USEABLE, false},
  };
  for (const auto& c : cases) {
    C2S::sNetRecv_NtfyGuildBattleUsedDeckListT pkt;
    for (auto [deck, count] : c.used) {
      auto e = std::make_shared<NP::sNetGuildBattleDeckListT>();
      e->DeckType = deck;
      e->UsedCount = count;
      pkt.List.Items().push_back(e);
    }
    // Each push replaces the earlier counts: the empty list after the fully locked case must make
    // all three decks usable again.
    Model().NtfyGuildBattleUsedDeckList(pkt);
    DS s1, s2, s3;
    EXPECT_TRUE(Game().TryGetGuildBattleDeckState(E::GUILD_BATTLE_1, s1));
    Game().TryGetGuildBattleDeckState(E::GUILD_BATTLE_2, s2);
    Game().TryGetGuildBattleDeckState(E::GUILD_BATTLE_3, s3);
    EXPECT_EQ((std::vector<DS>{s1, s2, s3}), (std::vector<DS>{c.d1, c.d2, c.d3})) << c.used.size();
    EXPECT_EQ(Game().IsAllUseDeck(), c.allUsed);
  }
  EXPECT_TRUE(Model().IsReadyDeckState());
  // Left unset on purpose of the check: a lookup that fails must still write NONE to its out
  // parameter, so callers can read it without testing the result.
  DS none;
  EXPECT_FALSE(Game().TryGetGuildBattleDeckState(E::GUILD_BATTLE_MAX, none));
  EXPECT_EQ(none, DS::NONE);

  // Every character of the deck in use fell: only on the battle map.
  Game().SelectGuildBattleDeck(E::GUILD_BATTLE_2);
  Game().AllDeadDeckCharacter();
  EXPECT_EQ(Game().CurUsingDeckType(), E::GUILD_BATTLE_2);
  EnterBattleMap();
  Game().AllDeadDeckCharacter();
  EXPECT_EQ(Game().CurUsingDeckType(), E::NONE);
  DS after = DS::NONE;
  Game().TryGetGuildBattleDeckState(E::GUILD_BATTLE_2, after);
  EXPECT_EQ(after, DS::NOT_USEABLE);
  // A reset frees the deck that was locked by the fall of its characters.
  Game().ResetDeckState();
  Game().TryGetGuildBattleDeckState(E::GUILD_BATTLE_2, after);
  EXPECT_EQ(after, DS::USEABLE);
}

TEST_F(GuildBattleInGame, APingStartsItsSlotsCooldownUnlessItIsARemoval) {
  SystemValue("GUILDBATTLE_PING_AGAIN_TIME", "INT32", runtime::NrbfValue::Int32(5));
  EndsIn(600);
  recorder.Record<VORN::cGvGBattlePingEvent>(eEventType::GVG_EVENT_BATTLE_PING);
  // The removal still creates the slot's entry, hence a count of 1, but its cool-down reads 0.
  Model().NtfyGuildBattlePing(Ping(1, 0, 0, 0));
  EXPECT_EQ(Game().PingInfo().Count(), 1);
  EXPECT_EQ(Game().FindPingCoolTime(1), 0);
  // The removal is raised (an open map takes its marker off) with no cool-down.
  ASSERT_EQ(recorder.Of<VORN::cGvGBattlePingEvent>(eEventType::GVG_EVENT_BATTLE_PING).size(), 1u);
  EXPECT_EQ(recorder.Of<VORN::cGvGBattlePingEvent>(eEventType::GVG_EVENT_BATTLE_PING)[0]->_pos.sqrMagnitude(), 0.0f);

  Model().NtfyGuildBattlePing(Ping(2, 3, 0, 4));
  const auto pings = recorder.Of<VORN::cGvGBattlePingEvent>(eEventType::GVG_EVENT_BATTLE_PING);
  ASSERT_EQ(pings.size(), 2u);
  EXPECT_EQ(pings[1]->_pingIdx, 2);
  EXPECT_EQ(pings[1]->_pos.z, 4.0f);
  // The first value is read before the clock moves, then one after each second: 5, 4, 3, 2, 1, 0.
  // The seventh shows that the value stops at 0 and does not turn negative.
  std::vector<int32_t> left{Game().FindPingCoolTime(2)};
  for (int i = 0; i < 6; ++i) {
    clock->Advance(1.0);
    left.push_back(Game().FindPingCoolTime(2));
  }
  EXPECT_EQ(left, (std::vector<int32_t>{5, 4, 3, 2, 1, 0, 0}));

  // A slot the map does not have is logged and dropped.
  for (int32_t slot : {-1, 6, 1 << 30}) Model().NtfyGuildBattlePing(Ping(slot, 1, 1, 1));
  // One error for each of -1, 6 and the huge index. The count stays at 2, for slots 1 and 2, so a
  // bad slot neither adds an entry nor reaches past the valid ones.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "GuildBattle Ping : no slot"), 3u);
  EXPECT_EQ(Game().PingInfo().Count(), 2);
  // Asking for a slot without an entry gives 0, the same as a finished cool-down.
  EXPECT_EQ(Game().FindPingCoolTime(9), 0);
}

TEST_F(GuildBattleInGame, TheKillLineColoursBothSidesAndShowsNamesAsTyped) {
  statetest::LoopbackGame net;  // the chat log is reached through the network manager
  net.Start(dm);
  EchoStrings({"UI_CHATTING_DEAD_PLAYER"}, 2);
  Target(kRivalGuild, "Red<b>");
  Other(21, 2001, kOwnGuild, "ally");
  Other(31, 3001, kRivalGuild, "<color=red>foe");
  Other(32, 3002, kRivalGuild, "foe2");
  // 3003 is listed in the team but has no pawn, and 4444 is in neither, so both kinds of missing
  // victim are covered. The other three have both a team entry and a pawn to take the name from.
  BattleInfo({2001}, {3001, 3002, 3003});
  recorder.Record({eEventType::CHAT_LOG_UPDATE});
  const auto blue = engine::ColorUtility::ToHtmlStringRGB(VORN::UISettings::GVG_GUILD_NAME_COLOR_BLUE());
  const auto red = engine::ColorUtility::ToHtmlStringRGB(VORN::UISettings::GVG_GUILD_NAME_COLOR_RED());
  // Only the guild tag takes the side's colour; the name is white. When killer and victim are in
  // the same guild, as with 3002 and 3001, the tag is expected as FFFFFF with empty brackets.
  const auto label = [](const std::string& colour, const std::string& guild, const std::string& name) {
    return "<color=#" + colour + ">[" + guild + "]</color><color=white>" + name + "</color>";
  };
  const std::string foe = VORN::ChatEscapeMarkup("<color=red>foe");
  const std::string rival = VORN::ChatEscapeMarkup("Red<b>");
  // Guards the test itself: if escaping left the text alone, the expected lines would equal the
  // raw ones and prove nothing.
  ASSERT_NE(foe, "<color=red>foe");
  const struct {
    uint64_t killer, died;
    std::string line;  // empty: no line
  } cases[] = {
      {2001, 3001, "UI_CHATTING_DEAD_PLAYER(" + label(blue, "Blue", "ally") + "|" + label(red, rival, foe) + ")"},
      {3001, 2001, "UI_CHATTING_DEAD_PLAYER(" + label(red, rival, foe) + "|" + label(blue, "Blue", "ally") + ")"},
      {3002, 3001, "UI_CHATTING_DEAD_PLAYER(" + label("FFFFFF", "", "foe2") + "|" + label("FFFFFF", "", foe) + ")"},
      {0, 3001, ""},
      {2001, 3003, ""},  // not on the map
      {2001, 4444, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.killer) + " kills " + std::to_string(c.died));
    auto& log = dm->ChatTypeLog()[VORN::eChatType::SYSTEM];
    // The log grows from case to case, so each case compares with its own starting size.
    const size_t before = log.size();
    recorder.Clear();
    C2S::sNetRecv_NtfyGuildBattleKillUserT pkt;
    pkt.Killer = c.killer;
    pkt.Died = c.died;
    Model().NtfyGuildBattleKillUser(pkt);
    if (c.line.empty()) {
      EXPECT_EQ(log.size(), before);
      EXPECT_TRUE(recorder.delivered.empty());
      continue;
    }
    ASSERT_EQ(log.size(), before + 1);
    EXPECT_EQ(log.back()._message.value_or(""), c.line);
    // The line is filed under the own family name with user uid 0, although the own family is
    // neither killer nor victim.
    EXPECT_EQ(log.back()._name, "Me");
    EXPECT_EQ(log.back()._userUid, 0u);
    EXPECT_EQ(recorder.delivered.size(), 1u);
  }
  net.Stop();
}

TEST_F(GuildBattleInGame, TheLastEnemyTowerDownOpensTheEnemyNexus) {
  EchoStrings({"MSG_GUILDBATTLE_DEAD_MONSTER"}, 2);
  EchoStrings({"ELITE"}, 0);
  Target();
  Other(21, 2001, kOwnGuild, "ally");
  BattleInfo({2001}, {});
  EnterBattleMap();
  // Each building is entered twice: in the team's total list and as a pawn in sight. Team A gets a
  // single tower here, team B two and the assist tower, which decides the messages below.
  for (auto [pawn, idx, team] : {std::tuple{51, kTowerB1, eNetInfluenceType::TEAM_B},
                                 std::tuple{52, kTowerB2, eNetInfluenceType::TEAM_B},
                                 std::tuple{53, kAssistB, eNetInfluenceType::TEAM_B},
                                 std::tuple{41, kTowerA1, eNetInfluenceType::TEAM_A}}) {
    Game().AddTotalTowerList(team, Row(idx)->UNIT_TYPE, idx);
    Model().AddGuildBattlePawn(Building(pawn, idx, team));
  }
  const auto nexus = [&](int64_t idx) {
    const auto r = Row(idx);
    return Model().CheckGuildBattleAttackAbleMatePawn(*r);
  };
  // With team B's towers standing, its nexus and its guardian are closed, while a tower may be
  // attacked at once.
  EXPECT_FALSE(nexus(kNexusB));
  EXPECT_TRUE(nexus(kTowerB1));
  EXPECT_FALSE(nexus(kGuardianB));

  recorder.Record<VORN::cMinimapWorldIconChangeEvent>(eEventType::MINIMAP_WORLDICON_CHANGE);
  const auto destroy = [&](int64_t idx, uint64_t by = 0) {
    C2S::sNetRecv_NtfyGuildBattleDestroyedMessageT pkt;
    pkt.MonsterIdx = idx;
    pkt.KillUserUid = by;
    Model().NtfyGuildBattleDestroyedMessage(pkt);
  };
  destroy(kTowerB1);
  destroy(kAssistB);
  destroy(kTowerA1);
  // Tower B2 still stands. The fall of the assist tower does not open the nexus, and the fall of
  // A1 counts for the other team.
  EXPECT_FALSE(nexus(kNexusB));
  destroy(kTowerB2);
  destroy(kElite, 2001);
  destroy(kElite, 9999);  // no team holds the killer: no message
  destroy(kPlain);
  destroy(77777);  // no record: nothing at all
  // B1 falls while B2 stands, so its message lacks the _ALL ending. A1 is the only listed tower of
  // team A and gets _ALL at once; B2, the last of team B, gets it too. The elite's message names
  // the killer's guild, and the plain monster has none.
  EXPECT_EQ(popups->Texts(),
            (std::vector<std::string>{"MSG_GUILDBATTLE_TOWER_DEAD_ENEMY_TOWER_ASSIST",
                                      "MSG_GUILDBATTLE_TOWER_DEAD_ENEMY_TOWER_SUB",
                                      "MSG_GUILDBATTLE_TOWER_DEAD_ALLY_TOWER_ASSIST_ALL",
                                      "MSG_GUILDBATTLE_TOWER_DEAD_ENEMY_TOWER_ASSIST_ALL",
                                      "MSG_GUILDBATTLE_DEAD_MONSTER(Blue|ELITE())"}));
  EXPECT_TRUE(nexus(kNexusB));
  EXPECT_FALSE(nexus(kNexusA));  // the own nexus never
  // Seven of the eight pushes change the icons, including those that show no message. Only the
  // index without a record, 77777, raises nothing.
  EXPECT_EQ(recorder.Of<VORN::cMinimapWorldIconChangeEvent>(eEventType::MINIMAP_WORLDICON_CHANGE).size(), 7u);
  EXPECT_EQ(logs.Count(engine::LogType::Log, "NtfyGuildBattleDestroyedMessage Not Find Monster InfluenceType"), 1u);

  // The nexus that appears takes its pawn id and shows its status.
  recorder.Record<VORN::cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS);
  Model().AddGuildBattlePawn(Building(60, kNexusB, eNetInfluenceType::TEAM_B, 700));
  EXPECT_EQ(Model().BTeamInfo().NexusPawnID(), 60);
  EXPECT_EQ(Game().FindTeamTypeNyNexusPawnID(60), eNetInfluenceType::TEAM_B);
  const auto status = recorder.Of<VORN::cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0]->_hp, 700);
  // A tower whose influence is neither team has no list to go into and is reported as an error.
  // The guardian below belongs to team B but is refused for its unit type.
  Model().AddGuildBattlePawn(Building(61, kTowerB1, eNetInfluenceType::MONSTER));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "Tower Is Null , eNetInfluenceType Error"), 1u);
  Model().AddGuildBattlePawn(Building(62, kGuardianB, eNetInfluenceType::TEAM_B));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "GuildBattle AddTower_ MatePawn UnitType Is Error _ UnitType : 5"), 1u);
}

// The flag of the static check widens it by exactly one kind, the guardian. A boss is no battle
// building either way.
TEST_F(GuildBattleInGame, WithoutAnOwnTeamNoNexusIsAttackable) {
  const struct {
    eNetMonsterUnitType unit;
    bool mate, mateOrGuardian;
  } kinds[] = {
      {eNetMonsterUnitType::HOME, true, true},
      {eNetMonsterUnitType::TOWER, true, true},
      {eNetMonsterUnitType::HOME_TURRET, true, true},
      {eNetMonsterUnitType::GUARDIAN, false, true},
      {eNetMonsterUnitType::BOSS, false, false},
  };
  for (const auto& k : kinds) {
    EXPECT_EQ(GB::cInGameInfo::CheckGuildBattleMatePawn(k.unit, false), k.mate);
    EXPECT_EQ(GB::cInGameInfo::CheckGuildBattleMatePawn(k.unit, true), k.mateOrGuardian);
  }
  // No battle push was sent, so the own side is unknown and a nexus stays closed. A boss is not
  // held back by the building rule and passes even then.
  EXPECT_FALSE(Model().CheckGuildBattleAttackAbleMatePawn(eNetMonsterUnitType::HOME, eNetInfluenceType::TEAM_B));
  EXPECT_TRUE(Model().CheckGuildBattleAttackAbleMatePawn(eNetMonsterUnitType::BOSS, eNetInfluenceType::TEAM_B));
  // An assist tower counts as a tower, a nexus does not, and an index without a monster row gives
  // false instead of failing.
  EXPECT_TRUE(GB::cInGameInfo::CheckTower(kAssistA));
  EXPECT_FALSE(GB::cInGameInfo::CheckTower(kNexusA));
  EXPECT_FALSE(GB::cInGameInfo::CheckTower(int64_t{424242}));
}

TEST_F(GuildBattleInGame, NoticesNameTheBuildingUnderAttackOrTheBoss) {
  EchoStrings({"NEXUS_A", "TOWER_B1"}, 0);
  recorder.Record<VORN::cGvgNoticeMessageEvent>(eEventType::GUILD_BATTLE_NOTICE_MESSAGE);
  for (int64_t idx : {kNexusA, kTowerB1, kGuardianB, int64_t{424242}}) {
    C2S::sNetRecv_NtfyGuildBattleAttackedMessageT pkt;
    pkt.MonsterIdx = idx;
    Model().NtfyGuildBattleAttackedMessage(pkt);
  }
  Model().NtfyGuildBattleCreatedMessage({});
  const auto notices = recorder.Of<VORN::cGvgNoticeMessageEvent>(eEventType::GUILD_BATTLE_NOTICE_MESSAGE);
  // Five pushes give three notices: attacks on the guardian and on the unknown index raise none.
  // The summon notice comes from an empty packet and has no name.
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[0]->_NoticeType, GB::GuildBattleNoticeType::TAKE_ATTACK_NEXUS);
  EXPECT_EQ(notices[0]->_Name, "NEXUS_A()");
  EXPECT_EQ(notices[1]->_NoticeType, GB::GuildBattleNoticeType::TAKE_ATTACK_TOWER);
  EXPECT_EQ(notices[2]->_NoticeType, GB::GuildBattleNoticeType::SUMMON_BOSS);
  EXPECT_EQ(notices[2]->_Name, "");
}

TEST_F(GuildBattleInGame, TheStartNoticeGivesWayToTheTowerCountAfterTwoSeconds) {
  EchoStrings({"MSG_GUILDBATTLE_BATTLESTART_NOTICE"}, 1);
  Target();
  BattleInfo({}, {});
  // The second notice shows how many towers are listed, so these two entries are the 2 in its
  // text.
  Game().AddTotalTowerList(eNetInfluenceType::TEAM_A, eNetMonsterUnitType::TOWER, kTowerA1);
  Game().AddTotalTowerList(eNetInfluenceType::TEAM_A, eNetMonsterUnitType::TOWER, kTowerA2);
  Game().ShowGuildBattleStartMsg();
  ASSERT_EQ(popups->panels.size(), 1u);
  EXPECT_EQ(popups->panels[0].text, "UI_GUILDBATTLE_INGAME_BATTLE_START");
  // The start panel does not close by itself. The delayed step closes it before it shows the
  // count, which is why one panel close is expected after two seconds.
  EXPECT_EQ(popups->panels[0].isAutoClose, std::optional<bool>(false));
  clock->Advance(1.9);
  EXPECT_EQ(popups->panels.size(), 1u);
  clock->Advance(0.3);
  EXPECT_EQ(popups->panelCloses, 1);
  ASSERT_EQ(popups->panels.size(), 2u);
  EXPECT_EQ(popups->Texts().back(), "MSG_GUILDBATTLE_BATTLESTART_NOTICE(2)");
  // The delayed step runs once; five more seconds bring no third panel.
  clock->Advance(5);
  EXPECT_EQ(popups->panels.size(), 2u);

  // A clear cancels a pending notice.
  Game().ShowGuildBattleStartMsg();
  Model().ClearGameResourceData();
  clock->Advance(3);
  // The third panel is the second start notice. Three seconds exceed the two-second delay, so a
  // count notice that survived the clear would have made it four.
  EXPECT_EQ(popups->panels.size(), 3u);
}

TEST_F(GuildBattleInGame, PawnsAreTrackedOnlyOnAnOpenBattleMapWithBothTeamsKnown) {
  auto early = Other(21, 2001, kOwnGuild, "early");
  dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_GVG);
  // Called on the in-game part directly, so the unset teams themselves must turn the pawn away.
  // The calls through the model below also depend on the battle being open.
  Game().AddMember(early, true);  // no battle push yet: both teams unset
  EXPECT_EQ(Model().ATeamInfo().MemberInfos().Count(), 0);
  Target();
  BattleInfo({}, {});
  Model().AddMember(early, true);  // the battle is not open
  EXPECT_FALSE(Model().ATeamInfo().HasMember(2001));
  EnterBattleMap();
  Model().AddMember(early, true);
  // The push listed no members, so the entry comes from the pawn, whose guild 77 places it in team
  // A.
  EXPECT_TRUE(Model().ATeamInfo().HasMember(2001));
  auto stranger = Other(22, 2002, 4444, "stranger");
  Model().AddMember(stranger, true);
  EXPECT_EQ(Game().FindTeamInfoByFamilyUid(2002), nullptr);
  EXPECT_EQ(logs.Count(engine::LogType::Log, "GuildBattle AddMember : the pawn's guild is in neither team"), 1u);

  C2S::sNetRecv_NtfyGuildBattleUserLeaveT leave;
  leave.UserUid = 2001;
  Model().NtfyGuildBattleUserLeave(leave);
  // Leaving does not erase the member: the lookup with true no longer finds it, the one with false
  // still does. Code that needs members still present must pass true.
  EXPECT_EQ(Game().FindMember(2001, true), nullptr);
  EXPECT_NE(Game().FindMember(2001, false), nullptr);
  leave.UserUid = 2002;
  // 2002 was refused above for its guild, so its leave finds no team and is only logged.
  Model().NtfyGuildBattleUserLeave(leave);
  EXPECT_EQ(logs.Count(engine::LogType::Log, "GuildBattle UserLeave : no team holds the member"), 1u);
}

// The target tests of the client state ask the battle about its buildings.
TEST_F(GuildBattleInGame, TheEnemyNexusBecomesATargetOnceItsTowersFall) {
  Target();
  EnterBattleMap();
  // With the own guild as team B, nexus A is the enemy's. This catches code that takes team A for
  // the own side.
  BattleInfo({}, {}, true);  // the own guild is team B
  auto own = Own(0, 11);
  own->SetInfluenceType(eNetInfluenceType::TEAM_B);
  Game().AddTotalTowerList(eNetInfluenceType::TEAM_A, eNetMonsterUnitType::TOWER, kTowerA1);
  Model().AddGuildBattlePawn(Building(41, kTowerA1, eNetInfluenceType::TEAM_A));
  // Sends the building through the appear packet, as the targeting calls look pawns up in the data
  // manager. The assertion inside ends only this lambda, not the test.
  const auto appear = [&](int32_t id, int64_t idx, eNetInfluenceType influence) {
    NP::sNetActorInfoT a;
    a.ActorBaseInfo = std::make_shared<NP::sNetActorBaseInfoT>();
    a.ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
    a.ActorBaseInfo->ActorId = id;
    a.ActorBaseInfo->TableIdx = idx;
    a.ActorBaseInfo->Hp = 1000;
    a.ActorBaseInfo->MaxHp = 1000;
    a.ActorBaseInfo->InfluenceType = influence;
    a.ActorBaseInfo->Pos = std::make_shared<NP::sNetPositionT>();
    dm->RecvPkt_Appear(&a, nullptr, false);
    ASSERT_TRUE(dm->IsMatePawn(id));
  };
  // Seen from team B, team A is an enemy. The refusal of nexus 70 below therefore comes from the
  // standing tower and not from the influence table.
  Rows(VORN::TableManager::influenceConflictTable(), R"([
    {"MONSTER_INDEX":1,"TYPE_INFLUENCE":"TEAM_B","TEAM_A_INFLUENCE":"ENEMY","TEAM_B_INFLUENCE":"ALLY","MONSTER_INFLUENCE":"ALLY"}])");
  appear(70, kNexusA, eNetInfluenceType::TEAM_A);
  appear(71, kTowerA1, eNetInfluenceType::TEAM_A);
  appear(72, kTowerB1, eNetInfluenceType::TEAM_B);
  // The nexus is closed while tower A1 stands, the tower itself is open, and the own tower is no
  // target.
  EXPECT_FALSE(dm->IsTargetAttackPossible(70, false));
  EXPECT_TRUE(dm->IsTargetAttackPossible(71, false));
  EXPECT_FALSE(dm->IsTargetAttackPossible(72, false));
  EXPECT_FALSE(dm->IsTargetTeamSkillPossible(72, false));  // an own building takes no friendly skill either

  C2S::sNetRecv_NtfyGuildBattleDestroyedMessageT destroyed;
  // The push names the table index, not a pawn id. A1 is the only tower listed for team A, so its
  // fall alone opens the nexus.
  destroyed.MonsterIdx = kTowerA1;
  Model().NtfyGuildBattleDestroyedMessage(destroyed);
  EXPECT_TRUE(dm->IsTargetAttackPossible(70, false));
}

}  // namespace
}  // namespace gbtest
