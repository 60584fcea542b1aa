// The instance dungeon model: its records, the entry checks and the popup of
// each dungeon result code, the cleared dungeons and tower rounds, and a run
// from the instance info to the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/cUserPawnData.h"
#include "tables/gen/cDungeonResourceTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tests/state/models/PartyFixture.h"

namespace {

using namespace partytest;
using VORN::cInstanceDungeonData;
using VORN::eEventType;
using VORN::eNetInstanceState;
using VORN::eNetResultType;
using VORN::TableManager;
using D = VORN::eNetMapDifficulty;

// The fixture adds small instance, dungeon, resource and quest tables to the party fixture. Popups
// are recorded instead of shown, so a test drives the dungeon model by direct calls or pushes and
// then reads back the last dialog or panel text. The rows are uneven on purpose: several tests
// depend on a row that one table has and another lacks.
class InstanceDungeon : public PartyTest {
 public:
  void SetUp() override {
    PartyTest::SetUp();
    // 30001 has a NORMAL row here but no HARD one, although the dungeon table below has both; the
    // HARD entry check and the clear list rely on that gap. REQUIRE_FAMILY_MAX of 3, 1 and 2 gives
    // the full-party test a trio, a solo and a pair.
    Rows(TableManager::instanceBasicTable(), R"([
      {"INSTANCE_INDEX":30001,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"BOSS","TITLE_STRKEY":"T_BOSS","REQUIRE_FAMILY_MAX":3,"TRIGGER_INDEX":8},
      {"INSTANCE_INDEX":30002,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"BOSS","TITLE_STRKEY":"T_SOLO","REQUIRE_FAMILY_MAX":1},
      {"INSTANCE_INDEX":30003,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"BOSS","TITLE_STRKEY":"T_PAIR","REQUIRE_FAMILY_MAX":2},
      {"INSTANCE_INDEX":20002,"DIFFICULTY_TYPE":"HARD","INSTANCE_TYPE":"VEVIRURE","TITLE_STRKEY":"T_TOWER"},
      {"INSTANCE_INDEX":20003,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"VEVIRURE","TITLE_STRKEY":"T_TOWER"},
      {"INSTANCE_INDEX":20007,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"VEVIRURE","TITLE_STRKEY":"T_TOWER"},
      {"INSTANCE_INDEX":20015,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"VEVIRURE","TITLE_STRKEY":"T_TOWER"}])");
    // Row order matters: NORMAL comes before HARD for 30001, and both InitDungeon and a lookup
    // with difficulty NONE are expected to take the first row. 30002 asks for quest 4001 at level
    // 1, so its quest can be tested without the level getting in the way.
    Rows(TableManager::InstanceDungeonTable(), R"([
      {"INSTANCE_INDEX":30001,"DIFFICULTY_TYPE":"NORMAL","RESOURCE_INDEX":70,"REQUIRE_LEVEL_MIN":5,"REQUIRE_QUEST_INDEX_01":0},
      {"INSTANCE_INDEX":30001,"DIFFICULTY_TYPE":"HARD","RESOURCE_INDEX":70,"REQUIRE_LEVEL_MIN":30,"REQUIRE_QUEST_INDEX_01":0},
      {"INSTANCE_INDEX":30002,"DIFFICULTY_TYPE":"NORMAL","REQUIRE_LEVEL_MIN":1,"REQUIRE_QUEST_INDEX_01":4001},
      {"INSTANCE_INDEX":30003,"DIFFICULTY_TYPE":"NORMAL","REQUIRE_LEVEL_MIN":1,"REQUIRE_QUEST_INDEX_01":0}])");
    Rows(TableManager::dungeonResourceTable(), R"([{"RESOURCE_INDEX":70,"BOSS_NAME_STRKEY":"BOSS"}])");
    Rows(TableManager::questBasicTable(), R"([{"QUEST_INDEX":4001,"QUEST_TITLE":"Q_TITLE"}])");
    // Echoed strings show their arguments in brackets, so an expected text such as T_TOWER(15)
    // proves both the key and the value filled in. Keys not registered here, such as T_SOLO and
    // Q_TITLE, are expected back bare.
    EchoStrings({"UI_POPUP_PARTYDUNGEON_NOT_ENTER_EXPULSION_TEXT", "UI_POPUP_PARTYDUNGEON_NOT_CLEAR_EXPULSION_TEXT",
                 "UI_POPUP_DUNGEON_NOT_OPEN_TEXT", "T_TOWER", "ERRMSG_DUNGEON_NOT_DESTRUCTION"},
                1);
    // With no arguments the echo still adds brackets, which is why the boss title is expected as
    // T_BOSS().
    EchoStrings({"T_BOSS"}, 0);
  }
  // Returns an empty text when no dialog was opened, so "" in a case table means no dialog. It
  // reads the latest one, so a test that checks for none must clear the list first.
  std::string LastDialog() const { return popups->dialogs.empty() ? "" : popups->dialogs.back().second.contents; }
  std::string LastPanel() const { return popups->panels.empty() ? "" : popups->panels.back().text; }
};

// The index and difficulty are read back through the records found, so a failed lookup reads as 0
// and NONE instead of keeping the earlier values.
TEST_F(InstanceDungeon, InstanceDataFindsItsRecordsOrNone) {
  dungeon().SetInstanceData(30001, D::NORMAL);
  EXPECT_EQ(dungeon().InstanceIndex(), 30001);
  EXPECT_EQ(dungeon().Difficulty(), D::NORMAL);
  ASSERT_NE(dungeon().DungeonResourceTable(), nullptr);
  EXPECT_EQ(dungeon().DungeonResourceTable()->RESOURCE_INDEX, 70);
  dungeon().SetInstanceTrigger();  // no world: nothing to add to
  // Index 0 after a valid instance must drop the old records; otherwise a player who left would
  // still seem to be in 30001.
  dungeon().SetInstanceData(0, D::NORMAL);
  EXPECT_EQ(dungeon().InstanceTable(), nullptr);
  EXPECT_EQ(dungeon().InstanceIndex(), 0);
  EXPECT_EQ(dungeon().Difficulty(), D::NONE);
  // The index is known but the difficulty is not. The full-party check must then answer false
  // without a dungeon record to read.
  dungeon().SetInstanceData(30001, D::HELL_01);  // the tables lack it
  EXPECT_EQ(dungeon().DungeonTable(), nullptr);
  EXPECT_FALSE(dungeon().IsDungeonFullParty());

  dungeon().InitDungeon();
  ASSERT_NE(dungeon().FirstDungeonTable, nullptr);
  EXPECT_EQ(dungeon().FirstDungeonTable->DIFFICULTY_TYPE, D::NORMAL);  // load order, not key order
  EXPECT_EQ(dungeon().FirstOpenQuestTable, nullptr);                    // its quest index is 0
}

// The required count comes from the REQUIRE_FAMILY_MAX of the party's instance and is compared
// with the number of families, not heroes.
TEST_F(InstanceDungeon, AFullPartyNeedsTheRequiredCountOfAtLeastTwo) {
  const std::vector<MemberSpec> three = {{kOwnFamily, "me", 10, true, {1}}, {2, "a", 10, false, {2}},
                                         {3, "b", 10, false, {3}}};
  party().SetupPartyInfo(*Party(77, {three[0], three[1]}, VORN::eNetPartyType::INSTANCE, 30001, D::NORMAL));
  EXPECT_FALSE(dungeon().IsDungeonFullParty());
  // The third family arrives by the join push, so the answer has to follow the current members: 2
  // of 3 is not full, 3 of 3 is.
  party().RecvPkt_NtfyPartyMemberJoin(*Member(three[2]));
  EXPECT_TRUE(dungeon().IsDungeonFullParty());
  // Three families exceed the solo dungeon's count of 1, yet the answer stays false because a
  // required count below two never makes a full party.
  party().SetupPartyInfo(*Party(77, three, VORN::eNetPartyType::INSTANCE, 30002, D::NORMAL));
  EXPECT_FALSE(dungeon().IsDungeonFullParty());  // a solo dungeon is never full
  party().SetupPartyInfo(*Party(77, {three[0], three[1]}, VORN::eNetPartyType::INSTANCE, 30003, D::NORMAL));
  EXPECT_TRUE(dungeon().IsDungeonFullParty());  // two of the two a pair dungeon asks for
}

// Codes that concern a particular dungeon open a dialog with its title when the basic table has
// the row. For the unknown index 99999 there is no title, so the lack-of-level code falls back to
// a plain panel message, and the no-ticket code uses a different message from the one for 30001.
// Tower titles also carry the round: 20015 gives 15.
TEST_F(InstanceDungeon, EachResultCodeShowsItsPopupOrMessage) {
  using R = eNetResultType;
  const struct {
    int64_t index;
    D difficulty;
    R result;
    // With the quest code, kick decides the wording: false names the missing quest, true gives the
    // expulsion text with the dungeon title.
    bool kick;
    std::string dialog, panel;
    bool shown;
  } cases[] = {
      {30001, D::NORMAL, R::SUCCESS, false, "", "", false},
      {20015, D::NORMAL, R::INSTANCE_CHECK_LACK_LEVEL, false, "UI_POPUP_PARTYDUNGEON_NOT_ENTER_EXPULSION_TEXT(T_TOWER(15))",
       "", true},
      {30001, D::NORMAL, R::INSTANCE_CHECK_LACK_LEVEL, false,
       "UI_POPUP_PARTYDUNGEON_NOT_ENTER_EXPULSION_TEXT(T_BOSS())", "", true},
      {30002, D::NORMAL, R::INSTANCE_CHECK_IMCOMPLETE_QUEST, false, "UI_POPUP_DUNGEON_NOT_OPEN_TEXT(Q_TITLE)", "", true},
      {30002, D::NORMAL, R::INSTANCE_CHECK_IMCOMPLETE_QUEST, true, "UI_POPUP_PARTYDUNGEON_NOT_ENTER_EXPULSION_TEXT(T_SOLO)",
       "", true},
      {30001, D::NORMAL, R::INSTANCE_CHECK_NO_ITEM, false, "", "ERRMSG_INSTANCE_CHECK_NO_ITEM", true},
      {99999, D::NORMAL, R::INSTANCE_CHECK_NO_ITEM, false, "", "ERRMSG_DUNGEON_PARTYDUNGEON_NO_TICKET_SOLO", true},
      {30001, D::NORMAL, R::INSTANCE_CHECK_NOT_CLEAR_PREV, false,
       "UI_POPUP_PARTYDUNGEON_NOT_CLEAR_EXPULSION_TEXT(T_BOSS())", "", true},
      {99999, D::NORMAL, R::INSTANCE_CHECK_LACK_LEVEL, false, "", "ERRMSG_INSTANCE_CHECK_LACK_LEVEL", true},
      {0, D::NONE, R::NOT_ALL_READY_STATE, false, "UI_POPUP_DUNGEONPARTY_NOT_ALL_READY_TEXT", "", true},
      {0, D::NONE, R::NOT_PARTY_LEADER, false, "", "ERRMSG_DUNGEON_PARTYDUNGEON_NOT_PARTY_LEADER", true},
      {0, D::NONE, R::NOT_LEAVE_READY_STATE, false, "", "ERRMSG_DUNGEON_PARTYDUNGEON_READY_PARTY_MEMBER", true},
      {0, D::NONE, R::ALREADY_PLAYING_DUNGEON, false, "", "ERRMSG_DUNGEON_NOT_DESTRUCTION(10)", true},
      {0, D::NONE, R::INSTANCE_CHECK_NOT_ALIVE, false, "", "ERRMSG_INSTANCE_NOT_ALIVE", true},
      {0, D::NONE, R::FAIL, false, "", "ERRMSG_FAIL", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(static_cast<int>(c.result)));
    // Both lists are emptied for each case because the helpers read the last entry; a popup left
    // from the previous case would hide one that failed to open.
    popups->dialogs.clear();
    popups->panels.clear();
    // The return value tells whether anything was shown, and SUCCESS is the one case here that
    // returns false and leaves both lists empty.
    EXPECT_EQ(cInstanceDungeonData::OpenDungeonErrorPopup(c.index, c.difficulty, c.result, c.kick), c.shown);
    EXPECT_EQ(LastDialog(), c.dialog);
    EXPECT_EQ(LastPanel(), c.panel);
    if (!c.dialog.empty()) {
      EXPECT_EQ(popups->dialogs.back().second.title, "UI_POPUP_DUNGEON_NOTIFICATION_TOP");
      EXPECT_EQ(popups->dialogs.back().second.buttonTexts, (std::vector<std::string>{"UI_POPUP_DUNGEON_CHECK_BUTTON"}));
    }
  }
}

// The two conditions are tested apart. 30002 needs just level 1, so the unfinished quest stops it;
// 30001 has quest index 0, which asks for no quest, so the level decides: the family passes 5 and
// fails 30.
TEST_F(InstanceDungeon, TheEntryCheckWantsTheQuestThenTheLevel) {
  EXPECT_FALSE(cInstanceDungeonData::CheckOpenDungeonUI(30009, D::NONE));
  EXPECT_TRUE(logs.Contains("CheckOpenDungeonUI : Not find table : 30009, 0"));
  EXPECT_FALSE(cInstanceDungeonData::CheckOpenDungeonUI(30002, D::NORMAL));
  EXPECT_EQ(LastDialog(), "UI_POPUP_DUNGEON_NOT_OPEN_TEXT(Q_TITLE)");
  EXPECT_TRUE(cInstanceDungeonData::CheckOpenDungeonUI(30001, D::NONE));  // the first row: NORMAL, level 5
  EXPECT_FALSE(cInstanceDungeonData::CheckOpenDungeonUI(30001, D::HARD));
  EXPECT_EQ(LastPanel(), "ERRMSG_INSTANCE_CHECK_LACK_LEVEL");  // no HARD basic row: the message
}

// Tower clears and ordinary clears go to separate lists. A tower entry is kept under the tower's
// number, then by difficulty, with the round as value: 20007 on NORMAL becomes tower 2, round 7.
TEST_F(InstanceDungeon, TheClearListKeepsTheHighestTowerRoundPerDifficulty) {
  C2S::sNetRecv_NtfyInstanceClearListT pkt;
  const auto add = [&](int64_t index, D difficulty) {
    auto e = std::make_shared<NP::sNetInstanceClearInfoT>();
    e->InstanceIdx = index;
    e->Difficulty = difficulty;
    pkt.List.push_back(e);
  };
  // The higher round comes first, so a model that simply kept the last entry would end with 3
  // instead of 7.
  add(20007, D::NORMAL);
  add(20003, D::NORMAL);
  add(20002, D::HARD);
  add(30001, D::NORMAL);
  add(30001, D::HARD);  // no basic row: skipped
  add(55555, D::EASY);  // unknown: skipped
  // A null entry in the pushed list must be passed over like the unknown ones.
  pkt.List.push_back(nullptr);
  dungeon().ClearDungeonList.Set(1, D::EASY);  // replaced whole
  dungeon().RecvPkt_NtfyInstanceClearList(pkt);
  ASSERT_EQ(dungeon().ClearVevirureList.Count(), 1);
  const auto* tower = dungeon().ClearVevirureList.Find(2);
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(*tower->Find(D::NORMAL), 7);
  EXPECT_EQ(*tower->Find(D::HARD), 2);
  // One entry remains: the seeded index 1 is gone, and the HARD clear of 30001 neither adds an
  // entry nor overwrites the NORMAL one.
  EXPECT_EQ(dungeon().ClearDungeonList.Count(), 1);
  EXPECT_EQ(*dungeon().ClearDungeonList.Find(30001), D::NORMAL);
  // The lookup takes any index of the tower: 20001 has no row here, yet it leads to tower 2 and
  // its highest NORMAL round.
  EXPECT_EQ(dm->GetVevirureRound(20001, D::NORMAL), 7);
}

// The return value tells whether the request was accepted. There are two phases, from START and
// from DIED_BOSS, each allowing one skip.
TEST_F(InstanceDungeon, OneCutSceneSkipPerPhase) {
  EXPECT_FALSE(dungeon().SendPK_InstanceSkipCutscene());  // not started
  dungeon().RecvPkt_NtfyInstanceChangeState(eNetInstanceState::START, false);
  EXPECT_TRUE(dungeon().SendPK_InstanceSkipCutscene());
  EXPECT_FALSE(dungeon().SendPK_InstanceSkipCutscene());
  // Entering the boss fight does not renew the skip already used since START; the boss's death
  // does.
  dungeon().RecvPkt_NtfyInstanceChangeState(eNetInstanceState::START_BOSS, false);
  EXPECT_FALSE(dungeon().SendPK_InstanceSkipCutscene());
  dungeon().RecvPkt_NtfyInstanceChangeState(eNetInstanceState::DIED_BOSS, false);
  EXPECT_TRUE(dungeon().SendPK_InstanceSkipCutscene());
  EXPECT_FALSE(dungeon().SendPK_InstanceSkipCutscene());
  dungeon().RecvPkt_NtfyInstanceChangeState(eNetInstanceState::WAIT, false);
  EXPECT_FALSE(dungeon().SendPK_InstanceSkipCutscene());  // WAIT is below START
  // Going back through WAIT resets the phases, so a second START allows a skip again.
  dungeon().RecvPkt_NtfyInstanceChangeState(eNetInstanceState::START, false);
  EXPECT_TRUE(dungeon().SendPK_InstanceSkipCutscene());
}

// A full party of three gets ready, the leader's warning opens at +50 s, the
// boss falls and the result comes; a result after the end is ignored.
TEST_F(InstanceDungeon, ARunFromTheInstanceInfoToTheResult) {
  SystemValue("DUNGEON_PARTYDUNGEON_LEADER_EXPULSION_TIME", "INT32", runtime::NrbfValue::Int32(60));
  dm->SetUserPawnData(0, std::make_shared<VORN::cUserPawnData>(11, 1, 101, 300));
  party().SetupPartyInfo(*Party(77, {{kOwnFamily, "me", 10, true, {1}}, {2000, "a", 10, false, {21, 22}},
                                     {3000, "b", 10, false, {31}}},
                                VORN::eNetPartyType::INSTANCE, 30001, D::NORMAL));
  // Set beforehand so that the instance info push below has a ready flag to clear.
  member(2000)->SetReady(true);
  recorder.Record<VORN::cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE);
  recorder.Record({eEventType::INSTANCE_ENTER_READY, eEventType::TS_EVENT_INSTANCE_RESULT, eEventType::INSTANCE_RESULT});

  // The instance info push: its records, then the state with the info flag.
  dungeon().SetInstanceData(30001, D::NORMAL);
  // The info flag makes this a fresh entry: ready flags left from the party room are cleared, and
  // the flag is passed on in the state event, which is delivered second.
  dungeon().RecvPkt_NtfyInstanceChangeState(eNetInstanceState::WAIT, true);
  EXPECT_FALSE(member(2000)->_isReady);
  EXPECT_EQ(recorder.Types(), (std::vector<int>{195, 197}));
  EXPECT_TRUE(recorder.At<VORN::cInstanceChangeStateEvent>(1).isNtfyInstanceInfo);

  // With both other families ready, only the leader is left to act, and the expulsion countdown
  // runs from here.
  dungeon().RecvPkt_NtfyInstanceEnterReady(2000, true);
  dungeon().RecvPkt_NtfyInstanceEnterReady(3000, true);
  // The two steps bracket the moment: with a limit of 60 s the warning opens 10 s ahead, so it is
  // absent at 49.9 s and open at 50.1 s.
  clock->Advance(49.9);
  EXPECT_EQ(windows.Count("UISystem_LeaderExpulsion"), 0u);
  clock->Advance(0.2);
  EXPECT_EQ(windows.Count("UISystem_LeaderExpulsion"), 1u);

  dungeon().RecvPkt_NtfyInstanceChangeState(eNetInstanceState::START_BOSS, false);
  // Read before the clock moves again, so it equals the start time the model took on entering
  // START_BOSS.
  const float start = engine::Time::time();
  // Each tuple is pawn id, attack, damage taken and healing. The totals checked later are their
  // sums: 100+40+1+9 = 150, 10+5+2+0 = 17 and 0+7+3+30 = 40.
  for (auto [pawnId, atk, def, heal] : {std::tuple{1, 100, 10, 0}, std::tuple{21, 40, 5, 7}, std::tuple{22, 1, 2, 3},
                                        std::tuple{31, 9, 0, 30}}) {
    std::shared_ptr<VORN::cBasePawnData> pawn;
    ASSERT_TRUE(dm->TryGetPawnData(pawnId, pawn)) << pawnId;
    pawn->AddContributionValue(VORN::eContributionType::AttackDamage, atk);
    pawn->AddContributionValue(VORN::eContributionType::HitDamage, def);
    pawn->AddContributionValue(VORN::eContributionType::HealValue, heal);
  }
  clock->Advance(12);
  // CLEAR closes the measured time and builds the contribution list from the pawns' values, so
  // those have to be added before this state arrives.
  dungeon().RecvPkt_NtfyInstanceChangeState(eNetInstanceState::CLEAR, false);
  const auto& result = dungeon().ResultInstanceData;
  EXPECT_FLOAT_EQ(result.InGameStartTime, start);
  EXPECT_NEAR(result.InGameDuringTime(), 12.0f, 0.01f);
  // One entry per family, not per pawn, with the own family first and number equal to the
  // position. Family 2000 brought pawns 21 and 22, so its list holds two.
  ASSERT_EQ(result.contributionInfos.size(), 3u);
  EXPECT_EQ(result.contributionInfos[0].UserName, "me");
  EXPECT_EQ(result.contributionInfos[1].number, 1);
  EXPECT_EQ(result.contributionInfos[1].UserName, "a");
  ASSERT_EQ(result.contributionInfos[1].list.size(), 2u);
  EXPECT_EQ(result.contributionInfos[1].list[0].CharIndex, 5021);
  EXPECT_EQ(result.contributionInfos[2].number, 2);
  EXPECT_EQ(result.TotalAtk, 150);
  EXPECT_EQ(result.TotalDef, 17);
  EXPECT_EQ(result.TotalHeal, 40);

  C2S::sNetRecv_NtfyInstanceResultT pushed;
  pushed.Result = VORN::eNetInstanceResult::TIME_OVER;
  // The result push is still accepted after CLEAR; it is END that closes the run.
  dungeon().RecvPkt_NtfyInstanceResult(pushed);
  EXPECT_EQ(dungeon().InstanceResultType(), VORN::eNetInstanceResult::TIME_OVER);
  dungeon().RecvPkt_NtfyInstanceChangeState(eNetInstanceState::END, false);
  // Emptied here so that the final check covers just the late push and not the events of the run.
  recorder.Clear();
  pushed.Result = VORN::eNetInstanceResult::DEAD_ALL;
  dungeon().RecvPkt_NtfyInstanceResult(pushed);
  EXPECT_EQ(dungeon().InstanceResultType(), VORN::eNetInstanceResult::TIME_OVER);
  EXPECT_TRUE(recorder.delivered.empty());

  // The next login keeps the clears and the result but no current instance.
  dm->InitializeData();
  EXPECT_EQ(dungeon().InstanceState, eNetInstanceState::NONE);
  EXPECT_EQ(dungeon().InstanceTable(), nullptr);
  EXPECT_EQ(dungeon().ReflashPartyListCount, 30);
  EXPECT_EQ(dungeon().ResultInstanceData.contributionInfos.size(), 3u);
}

}  // namespace
