// The party model on its own: building the party from records and pushes,
// the experience and vis factors, the leader's slot, the reset before login
// and the dungeon leader's expulsion warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rx/MainThreadScheduler.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tables/gen/cPartyBonusTable.h"
#include "tables/gen/cPartyPenaltyTable.h"
#include "tests/state/models/PartyFixture.h"

namespace {

using namespace partytest;
using VORN::eEventType;
using VORN::eNetLeaveType;
using VORN::TableManager;

// Adds the party and the table rows that several tests share. The player leads from slot 0, so a
// test that needs another leader or order builds its own record.
class PartyModel : public PartyTest {
 public:
  // The player (level 10) leads; 2000 "a" at 15 and 3000 "b" at 10 follow.
  void ThreeOnOneMap() {
    party().SetupPartyInfo(*Party(77, {{kOwnFamily, "me", 10, true, {1}},
                                       {2000, "a", 15, false, {21}},
                                       {3000, "b", 10, false, {31}}}));
  }
  // Loads both tables anew, so rows from an earlier case do not remain; "[]" leaves a table with
  // no rows.
  static void Advantage(std::string_view penalty, std::string_view bonus) {
    Rows(TableManager::partyPenaltyTable(), penalty);
    Rows(TableManager::partyBonusTable(), bonus);
  }
};

// A penalty row for the level gap decides first: levels 10 and 15 give gap 5, and EXP_PENALTY 80
// becomes 0.8. If that row is 100/100 or there is none, the bonus row for the number of members
// counted applies, so three members with EXP_BONUS 130 give 1.3. With neither row both factors are
// 1. When 2000 goes away, levels 10 and 10 remain, the gap row no longer matches and the bonus row
// for two gives 1.1.
TEST_F(PartyModel, FactorsComeFromTheLevelGapOrTheCountOfMembersInPlayHere) {
  const struct {
    const char* what;
    std::string_view penalty, bonus;
    bool bMoves;  // 3000 goes to another map, which leaves 10 and 15 counted
    bool aMoves;  // 2000 goes, which leaves two at level 10
    float exp, vis;
    bool otherServer = false;  // the one who goes stays on this map, on another server
  } cases[] = {
      {"gap 5 with 80/90", R"([{"PARTY_PENALTY_INDEX":5,"EXP_PENALTY":80,"VIS_PENALTY":90}])",
       R"([{"PARTY_BONUS_INDEX":3,"EXP_BONUS":130,"VIS_BONUS":120}])", false, false, 0.8f, 0.9f},
      {"a 100/100 penalty lets the size bonus apply", R"([{"PARTY_PENALTY_INDEX":5,"EXP_PENALTY":100,"VIS_PENALTY":100}])",
       R"([{"PARTY_BONUS_INDEX":3,"EXP_BONUS":130,"VIS_BONUS":120}])", false, false, 1.3f, 1.2f},
      {"no penalty row: the bonus", "[]", R"([{"PARTY_BONUS_INDEX":3,"EXP_BONUS":130,"VIS_BONUS":120}])", false,
       false, 1.3f, 1.2f},
      {"equal levels: bonus by count", R"([{"PARTY_PENALTY_INDEX":5,"EXP_PENALTY":80,"VIS_PENALTY":90}])",
       R"([{"PARTY_BONUS_INDEX":2,"EXP_BONUS":110,"VIS_BONUS":105}])", false, true, 1.1f, 1.05f},
      {"a member away is not counted", R"([{"PARTY_PENALTY_INDEX":5,"EXP_PENALTY":80,"VIS_PENALTY":90}])",
       R"([{"PARTY_BONUS_INDEX":2,"EXP_BONUS":110,"VIS_BONUS":105}])", true, false, 0.8f, 0.9f},
      {"a member on another server of this map is not counted",
       R"([{"PARTY_PENALTY_INDEX":5,"EXP_PENALTY":80,"VIS_PENALTY":90}])",
       R"([{"PARTY_BONUS_INDEX":2,"EXP_BONUS":110,"VIS_BONUS":105}])", false, true, 1.1f, 1.05f, true},
      {"no rows at all", "[]", "[]", false, false, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Advantage(c.penalty, c.bonus);
    // Each case starts without a party, so the map or server a member moved to in the case before
    // cannot carry over.
    party().Init();
    ThreeOnOneMap();
    // Recording starts after the party is built, so events from the set-up are not among those
    // checked.
    recorder.Clear();
    recorder.Record<VORN::cPartyAdvantageEvent>(eEventType::PARTY_ADVANTAGE);
    C2S::sNetRecv_NtfyPartyMemberUpdateTerrainT move;
    // By default the move differs from the player's place by map alone, with the same server.
    move.TerrainIdx = 42;
    move.ServerId = static_cast<int32_t>(dm->ServerId());
    if (c.otherServer) {
      // Here the map is the player's own and just the server differs, so this case fails if
      // members are compared by map only.
      move.TerrainIdx = dm->curMapIndex();
      move.ServerId = static_cast<int32_t>(dm->ServerId()) + 1;
    }
    if (c.bMoves) move.UserUid = 3000;
    if (c.aMoves) move.UserUid = 2000;
    // A move must bring the new factors by itself; RefreshAdvantage is called directly just where
    // nobody moves.
    if (c.aMoves || c.bMoves)
      party().RecvPkt_NtfyPartyMemberUpdateTerrain(move);
    else
      party().RefreshAdvantage();
    const auto events = recorder.Of<VORN::cPartyAdvantageEvent>(eEventType::PARTY_ADVANTAGE);
    ASSERT_FALSE(events.empty());
    // One push may raise the event more than once; the last one carries the final factors.
    EXPECT_FLOAT_EQ(events.back()->_advantageExp, c.exp);
    EXPECT_FLOAT_EQ(events.back()->_advantageVis, c.vis);
    EXPECT_FLOAT_EQ(party().PartyInfo()->_advantageExp, c.exp);
    // Stops before the next pass builds its party and records the same event type again.
    recorder.Stop();
  }
  // Without a party nothing is computed or raised.
  party().Init();
  recorder.Clear();
  recorder.Record(eEventType::PARTY_ADVANTAGE);
  party().RefreshAdvantage();
  EXPECT_TRUE(recorder.delivered.empty());
}

TEST_F(PartyModel, ALeaderChangeAfterAMemberLeftMovesTheFlagFromTheRealLeader) {
  // Leader in slot 1; the member in slot 0 leaves, the leader now stands in slot 0.
  party().SetupPartyInfo(*Party(77, {{2000, "a", 10, false, {21}},
                                     {3000, "b", 10, true, {31}},
                                     {kOwnFamily, "me", 10, false, {1}},
                                     {4000, "c", 10, false, {41}}}));
  // The slot is a position in the member list, not a member's id, so it must be worked out again
  // when someone in front leaves.
  EXPECT_EQ(party().PartyLeaderSlotIndex(), 1);
  party().RecvPkt_NtfyPartyMemberLeave(2000, eNetLeaveType::SELF);
  EXPECT_EQ(party().PartyLeaderSlotIndex(), 0);
  // Set beforehand so that the check below can show that becoming leader clears the ready flag.
  member(4000)->SetReady(true);
  // After the leave the slots are 3000, the player, 4000. Had the leader's slot stayed at 1, this
  // push would take the flag from the player and leave 3000 as a second leader.
  party().RecvPkt_NtfyPartyChangeLeader(4000);
  EXPECT_FALSE(member(3000)->_isLeader);
  EXPECT_FALSE(member(kOwnFamily)->_isLeader);
  EXPECT_TRUE(member(4000)->_isLeader);
  EXPECT_FALSE(member(4000)->_isReady);
  EXPECT_EQ(party().PartyLeaderSlotIndex(), 2);
  EXPECT_EQ(party().PartyInfo()->_leaderUid, 4000u);
  EXPECT_FALSE(party().IsLeader());
}

TEST_F(PartyModel, AFullRecordOfAnotherPartyLeavesTheOldDungeonEntryAndRebuildsTheMembers) {
  Rows(TableManager::instanceBasicTable(), R"([{"INSTANCE_INDEX":30001,"DIFFICULTY_TYPE":"NORMAL","REQUIRE_FAMILY_MAX":2}])");
  Rows(TableManager::InstanceDungeonTable(), R"([{"INSTANCE_INDEX":30001,"DIFFICULTY_TYPE":"NORMAL"}])");
  recorder.Record<VORN::cMinimapPawnIconChangeEvent>(eEventType::MINIMAP_PAWNICON_CHANGE);
  party().SetupPartyInfo(*Party(77, {{kOwnFamily, "me", 10, true, {1}}, {2000, "a", 15, false, {21}}},
                                VORN::eNetPartyType::INSTANCE, 30001, VORN::eNetMapDifficulty::NORMAL));
  ASSERT_EQ(dungeon().PartyList.size(), 1u);
  EXPECT_EQ(dungeon().InstanceIndex(), 30001);
  EXPECT_EQ(recorder.Types(), (std::vector<int>{219, 219}));
  // The server moved the player into party 88 (a field party) without a leave:
  // the old entry loses the player and keeps its other member.
  party().SetupPartyInfo(*Party(88, {{5000, "x", 10, true, {51}}, {kOwnFamily, "me", 10, false, {1}}}));
  ASSERT_EQ(dungeon().PartyList.size(), 1u);
  EXPECT_EQ(dungeon().PartyList[0]->PartyId, 77u);
  ASSERT_EQ(dungeon().PartyList[0]->MemberInfos.size(), 1u);
  EXPECT_EQ(dungeon().PartyList[0]->MemberInfos[0]->FamilyName, "a");
  // The party itself holds the new record in its own order: 5000 in slot 0 as leader, then the
  // player, with 2000 gone.
  EXPECT_EQ(party().PartyId(), 88u);
  ASSERT_EQ(party().PartyMemberInfos().size(), 2u);
  EXPECT_EQ(party().PartyMemberInfos()[0]->_familyUid, 5000u);
  EXPECT_EQ(party().PartyLeaderSlotIndex(), 0);
  // The index follows the player's current party. Party 88 was built with instance 0, so it drops
  // back to 0 although the entry of party 77 is still listed.
  EXPECT_EQ(dungeon().InstanceIndex(), 0);
}

TEST_F(PartyModel, MembersOutOfSightAreHeldAsPlaceholdersUntilTheyLeave) {
  ThreeOnOneMap();
  // No hero was put in sight in this test, so an entry for actor 21 can come from the party record
  // alone.
  EXPECT_NE(dm->GetOtherPawnData(21, true), nullptr);
  EXPECT_TRUE(party().IsPartyMemberPawn(21));
  EXPECT_TRUE(party().IsPartyMemberPawn(31));
  EXPECT_FALSE(party().IsPartyMemberPawn(99));
  EXPECT_TRUE(party().IsPartyLeaderMemberPawn(1));
  EXPECT_FALSE(party().IsPartyLeaderMemberPawn(21));
  // A leaving member takes just his own placeholder along: 21 goes, 31 stays.
  party().RecvPkt_NtfyPartyMemberLeave(2000, eNetLeaveType::DEPORT);
  EXPECT_EQ(dm->GetOtherPawnData(21, true), nullptr);
  EXPECT_NE(dm->GetOtherPawnData(31, true), nullptr);
  // When the player himself leaves, the party ends and the placeholders of those who stayed behind
  // go too.
  party().RecvPkt_NtfyPartyLeave([] {
    C2S::sNetRecv_NtfyPartyLeaveT leave;
    leave.LeaveType = eNetLeaveType::SELF;
    return leave;
  }());
  EXPECT_EQ(dm->GetOtherPawnData(31, true), nullptr);
  EXPECT_FALSE(party().HasParty());
}

TEST_F(PartyModel, AHeroListReportedForSomeMembersZeroesTheOthersButNeverThePlayer) {
  party().SetupPartyInfo(*Party(77, {{kOwnFamily, "me", 10, true, {1}},
                                     {2000, "a", 10, false, {21}},
                                     {3000, "b", 10, false, {31}},
                                     {4000, "c", 10, false, {41}}}));
  C2S::sNetRecv_NtfyPartyMemberCharacterT pkt;
  auto a = std::make_shared<NP::sNetPartyActiveCharacterInfoT>();
  a->UserUid = 2000;
  // Hero 22 takes the place of hero 21 instead of being added behind it, so it is found at index
  // 0.
  a->CharacterInfo.push_back(Hero(22, 5022, 60));
  pkt.CharacterInfos.push_back(a);
  party().RecvPkt_NtfyPartyMemberCharacter(pkt);
  EXPECT_EQ(member(2000)->_partyCharacterInfo.at(0)->ActorId, 22);
  // 3000 and 4000 are not in the packet, so their heroes fall from 100 HP to 0. The player is not
  // in it either, but keeps 100.
  EXPECT_EQ(member(3000)->_partyCharacterInfo.at(0)->CurHP, 0);
  EXPECT_EQ(member(4000)->_partyCharacterInfo.at(0)->CurHP, 0);
  EXPECT_EQ(member(kOwnFamily)->_partyCharacterInfo.at(0)->CurHP, 100);
}

TEST_F(PartyModel, PushesNamingNoMemberChangeNothingButStillRaiseTheirEvents) {
  ThreeOnOneMap();
  recorder.Record({eEventType::PARTY_REFRESH_SLOT, eEventType::PARTY_LEAVE, eEventType::INSTANCE_ENTER_READY});
  C2S::sNetRecv_NtfyPartyMemberUpdateFamilyLevelT level;
  level.UserUid = 9999;
  level.FamilyLevel = 80;
  party().RecvPkt_NtfyPartyMemberUpdateFamilyLevel(level);
  C2S::sNetRecv_NtfyPartyMemberUpdateCharacterT hero;  // no character record at all
  party().RecvPkt_NtfyPartyMemberUpdateCharacter(hero);
  party().RecvPkt_NtfyPartyMemberLeave(9999, eNetLeaveType::SELF);
  dungeon().RecvPkt_NtfyInstanceEnterReady(9999, true);
  party().RecvPkt_NtfyPartyChangeLeader(9999);
  EXPECT_EQ(party().PartyMemberInfos().size(), 3u);
  for (const auto& m : party().PartyMemberInfos()) EXPECT_NE(m->_familyLevel, 80);
  // Five pushes went in and three events of the recorded types came out, so an unknown uid neither
  // stops the events that are due nor adds others.
  EXPECT_EQ(recorder.Types(), (std::vector<int>{186, 180, 195}));
  EXPECT_TRUE(logs.Contains("not a member 9999"));
  EXPECT_TRUE(logs.Contains("no character info"));
}

TEST_F(PartyModel, TheLeavePushTellsAnExpulsionFromALeave) {
  const struct {
    eNetLeaveType type;
    const char* text;
  } cases[] = {{eNetLeaveType::SELF, "ERRMSG_PARTY_EXIT"},
               {eNetLeaveType::SYSTEM, "ERRMSG_PARTY_EXIT"},
               {eNetLeaveType::DEPORT, "ERRMSG_PARTY_EXPULSION"},
               {eNetLeaveType::INSTANCE, "ERRMSG_PARTY_EXPULSION"}};
  for (const auto& c : cases) {
    // The push at the end of each pass ends the party, so it is built again for the next leave
    // type.
    ThreeOnOneMap();
    // The comparison expects exactly one text, so the panels of the pass before must go first.
    popups->panels.clear();
    C2S::sNetRecv_NtfyPartyLeaveT leave;
    leave.LeaveType = c.type;
    party().RecvPkt_NtfyPartyLeave(leave);
    EXPECT_EQ(popups->Texts(), (std::vector<std::string>{c.text})) << static_cast<int>(c.type);
  }
}

TEST_F(PartyModel, TheExpulsionWarningOpensTenSecondsBeforeTheAllowanceEnds) {
  Rows(TableManager::instanceBasicTable(), R"([{"INSTANCE_INDEX":30001,"DIFFICULTY_TYPE":"NORMAL","REQUIRE_FAMILY_MAX":3}])");
  Rows(TableManager::InstanceDungeonTable(), R"([{"INSTANCE_INDEX":30001,"DIFFICULTY_TYPE":"NORMAL"}])");
  // An allowance of 60 s puts the warning at 60 - 10 = 50 s after the last member is ready.
  SystemValue("DUNGEON_PARTYDUNGEON_LEADER_EXPULSION_TIME", "INT32", runtime::NrbfValue::Int32(60));
  party().SetupPartyInfo(*Party(77, {{kOwnFamily, "me", 10, true, {1}}, {2000, "a", 10, false, {21}},
                                     {3000, "b", 10, false, {31}}},
                                VORN::eNetPartyType::INSTANCE, 30001, VORN::eNetMapDifficulty::NORMAL));
  dungeon().RecvPkt_NtfyInstanceEnterReady(2000, true);
  // These 5 s pass before everyone is ready and do not count towards the 50.
  clock->Advance(5);
  dungeon().RecvPkt_NtfyInstanceEnterReady(3000, true);  // the last one: the timer starts
  EXPECT_TRUE(party().HasLeaderExpulsionTimer());
  clock->Advance(20);
  dungeon().RecvPkt_NtfyInstanceEnterReady(3000, false);  // unready does not stop it
  // 20 + 29.8 = 49.8 s since the start, just short of 50; the next step reaches 50.2 and opens the
  // window.
  clock->Advance(29.8);
  EXPECT_EQ(windows.Count("UISystem_LeaderExpulsion"), 0u);
  clock->Advance(0.4);
  EXPECT_EQ(windows.Count("UISystem_LeaderExpulsion"), 1u);
  // The timer is gone once it has fired, so a later ready push can start a new one.
  EXPECT_FALSE(party().HasLeaderExpulsionTimer());

  // Ready again, then the party drops below full: the next check stops it.
  dungeon().RecvPkt_NtfyInstanceEnterReady(3000, true);
  EXPECT_TRUE(party().HasLeaderExpulsionTimer());
  // The leave alone does not stop the timer. The next ready push does: it finds two members where
  // REQUIRE_FAMILY_MAX asks for three, and the window is closed as well.
  party().RecvPkt_NtfyPartyMemberLeave(3000, eNetLeaveType::SELF);
  EXPECT_TRUE(party().HasLeaderExpulsionTimer());
  dungeon().RecvPkt_NtfyInstanceEnterReady(2000, true);
  EXPECT_FALSE(party().HasLeaderExpulsionTimer());
  EXPECT_EQ(windows.calls.back(), "close UISystem_LeaderExpulsion");
  // 60 s is beyond the 50 s mark, so a timer still running would raise the count to 2.
  clock->Advance(60);
  EXPECT_EQ(windows.Count("UISystem_LeaderExpulsion"), 1u);
}

TEST_F(PartyModel, ANewLoginForgetsTheLastSessionsJoinsAndWarning) {
  SystemValue("DUNGEON_PARTYDUNGEON_LEADER_EXPULSION_TIME", "INT32", runtime::NrbfValue::Int32(60));
  ThreeOnOneMap();
  // Starts the timer directly, without a dungeon or ready members.
  party().SetLeaderExpulsion(true);
  party().SendPkt_PartyJoin(555);  // no connection: outstanding until refused on a later frame
  EXPECT_FALSE(party().AlreadySendedPartyJoin().empty());
  party().RefreshPartyHuntType(VORN::eNetPartyHuntType::LEADER_AROUND);
  // The reset goes through the data manager, as a whole, and must reach each piece of party state
  // set above.
  dm->InitializeData();
  EXPECT_TRUE(party().AlreadySendedPartyJoin().empty());
  EXPECT_FALSE(party().HasParty());
  EXPECT_FALSE(party().HasLeaderExpulsionTimer());
  EXPECT_EQ(party().CurPartyHuntType(), VORN::eNetPartyHuntType::NONE);
  EXPECT_EQ(party().PartyLeaderSlotIndex(), 0);
  // Runs past the 50 s at which the old session's timer would have opened its window.
  clock->Advance(60);
  EXPECT_EQ(windows.Count("UISystem_LeaderExpulsion"), 0u);
}

TEST_F(PartyModel, StatusUpdatesReachTheMembersHeroAndTheLevelAndPowerRefreshes) {
  ThreeOnOneMap();
  // The member is found by the hero's actor id: 21 belongs to 2000, whose hero then has 40 of 90
  // HP.
  bus->OnPawnUpdateStatusEvent(21, 40, 90, 0, 0, 100, 0);
  bus->OnPawnUpdateStatusEvent(99, 1, 1, 0, 0, 1, 0);  // nobody's
  EXPECT_EQ(member(2000)->_partyCharacterInfo[0]->CurHP, 40);
  EXPECT_EQ(member(2000)->_partyCharacterInfo[0]->MaxHP, 90);
  EXPECT_EQ(member(3000)->_partyCharacterInfo[0]->CurHP, 100);
  EXPECT_TRUE(party().HasAlivePartyMember());

  party().RefreshFamilyLv(kOwnFamily, 11);
  EXPECT_EQ(member(kOwnFamily)->_familyLevel, 11);
  // Just the two followers are marked ready; IsAllReady does not wait for the leader's own flag.
  member(2000)->SetReady(true);
  member(3000)->SetReady(true);
  EXPECT_TRUE(party().IsAllReady());
  party().AllReadyCancel();
  EXPECT_FALSE(party().IsAllReady());
}

}  // namespace
