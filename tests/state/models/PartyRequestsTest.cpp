// The party requests over a loopback game server: the client-side guards,
// the replies' refusals, and a party's life from creation to deportation.
#include <gtest/gtest.h>

#include <vector>

#include "tables/gen/cPartyBonusTable.h"
#include "tables/gen/cPartyPenaltyTable.h"
#include "tests/state/models/PartyFixture.h"

namespace {

using namespace partytest;
using VORN::eEventType;
using VORN::eNetPartyType;
using VORN::eNetResultType;
using Pid = C2S::eNetSendPID;

using PartyRequests = PartyNetTest;

// Refused joins and leaves are raised with -1 in place of the server's result code, while a
// refused create passes FAIL on as it came.
constexpr auto kFailed = static_cast<eNetResultType>(-1);

// The pending list is what blocks a repeat: an id enters it on sending and leaves it when the
// reply arrives, even if that is a refusal.
TEST_F(PartyRequests, AJoinIsSentOncePerPartyUntilItsReplyAndAFullRecordClearsTheRest) {
  C2S::sNetRecv_PartyJoinT refused;
  refused.Result = eNetResultType::FAIL;
  Reply(Pid::PartyJoin, refused);
  party().SendPkt_PartyJoin(555);
  party().SendPkt_PartyJoin(555);
  party().SendPkt_PartyJoin(556);
  // Checked before any reply is handled: the second 555 added nothing, so three calls give two
  // entries and, further down, two packets.
  EXPECT_EQ(party().AlreadySendedPartyJoin(), (std::vector<uint64_t>{555, 556}));
  ASSERT_TRUE(Until([&] { return party().AlreadySendedPartyJoin().empty(); }));
  EXPECT_EQ(Sent(Pid::PartyJoin), 2u);
  // With the refusal in, 555 is no longer pending and may be asked for again. This new entry is
  // then removed by the full record of party 77, without waiting for a reply.
  party().SendPkt_PartyJoin(555);
  EXPECT_EQ(party().AlreadySendedPartyJoin(), (std::vector<uint64_t>{555}));
  party().SetupPartyInfo(*Party(77, {{kOwnFamily, "me", 10, true, {1}}}));
  EXPECT_TRUE(party().AlreadySendedPartyJoin().empty());
  party().SendPkt_PartyJoin(77);  // already in it
  EXPECT_TRUE(party().AlreadySendedPartyJoin().empty());
}

TEST_F(PartyRequests, EveryRefusedJoinIsShownAndRaisedAsAFailure) {
  dungeon().PartyList.push_back(std::make_shared<VORN::InstancePartyListInfo>());
  dungeon().PartyList.back()->PartyId = 600;
  const struct {
    eNetResultType result;
    // 178 is the join event and 202 the change of the dungeon party list; the refusal by a private
    // party raises the list change first.
    std::vector<int> events;
    std::vector<std::string> panel;
    size_t listLeft;
  } cases[] = {
      {eNetResultType::NOT_VALID_LEVEL_IN_PARTY, {178}, {"ERRMSG_NOT_VALID_LEVEL_IN_PARTY"}, 1},
      {eNetResultType::FAIL, {178}, {"ERRMSG_FAIL"}, 1},
      {eNetResultType::NOT_JOIN_PARTY_PRIVATE, {202, 178}, {"ERRMSG_NOT_JOIN_PARTY_PRIVATE"}, 0},
  };
  // The rounds share one dungeon list, so the private refusal has to come last: it removes party
  // 600, which the other rounds still expect to find.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    C2S::sNetRecv_PartyJoinT reply;
    reply.Result = c.result;
    Reply(Pid::PartyJoin, reply);
    popups->panels.clear();
    recorder.Clear();
    recorder.Record<VORN::cPartyJoinEvent>(eEventType::PARTY_JOIN);
    recorder.Record(eEventType::UPDATE_DUNGEON_PARTY_LIST);
    party().SendPkt_PartyJoin(600);
    ASSERT_TRUE(Until([&] { return party().AlreadySendedPartyJoin().empty(); }));
    EXPECT_EQ(recorder.Types(), c.events);
    const auto join = recorder.Of<VORN::cPartyJoinEvent>(eEventType::PARTY_JOIN).at(0);
    EXPECT_EQ(join->_resultType, kFailed);
    EXPECT_FALSE(join->_hasParty);
    EXPECT_EQ(popups->Texts(), c.panel);
    EXPECT_EQ(dungeon().PartyList.size(), c.listLeft);
    recorder.Stop();
  }
}

TEST_F(PartyRequests, AFailedLeaveKeepsThePartyAndSaysSo) {
  // The player is a plain member and 2000 leads, which the second half needs for its leader-only
  // guards.
  party().SetupPartyInfo(*Party(77, {{kOwnFamily, "me", 10, false, {1}}, {2000, "a", 10, true, {21}}}));
  C2S::sNetRecv_PartyLeaveT refused;
  refused.Result = eNetResultType::FAIL;
  Reply(Pid::PartyLeave, refused);
  recorder.Record<VORN::cPartyLeaveEvent>(eEventType::PARTY_LEAVE);
  party().SendPkt_PartyLeave();
  ASSERT_TRUE(Until([&] { return !recorder.delivered.empty(); }));
  const auto& leave = recorder.At<VORN::cPartyLeaveEvent>(0);
  EXPECT_EQ(leave._resultType, kFailed);
  EXPECT_TRUE(leave._hasParty);
  EXPECT_TRUE(party().HasParty());
  EXPECT_EQ(popups->Texts(), (std::vector<std::string>{"ERRMSG_FAIL"}));

  // Kick, leader change and privacy are the leader's: a member sends nothing.
  party().SendPkt_PartyKick(2000);
  party().SendPkt_PartyChangeLeader(2000);
  EXPECT_FALSE(party().SendPkt_PartyChangePrivate(true));
  EXPECT_EQ(popups->Texts().back(), "ERRMSG_NOT_PARTY_LEADER");
  // Gives a wrongly sent packet a few frames to reach the server; without them the check of the
  // packet list could pass too early.
  engine::Engine::RunFrames(3, 0.01f);
  EXPECT_EQ(Pids(), (std::vector<uint16_t>{static_cast<uint16_t>(Pid::PartyLeave)}));
}

TEST_F(PartyRequests, ACreateIsSkippedOnlyWhenThePartyAlreadyIsWhatWasAsked) {
  C2S::sNetRecv_PartyCreateT refused;
  refused.Result = eNetResultType::FAIL;
  Reply(Pid::PartyCreate, refused);
  const auto create = [&](eNetPartyType type) {
    party().SendPkt_PartyCreate(type, VORN::eNetPartyJoinType::AUTO, VORN::eNetPartyInviteType::EVERYONE, "", 0,
                                VORN::eNetMapDifficulty::NONE, false, 0, 0, 200);
  };
  party().SetupPartyInfo(*Party(77, {{kOwnFamily, "me", 10, false, {1}}, {2000, "a", 10, true, {21}}}));
  create(eNetPartyType::NORMAL);    // already a field party: skipped
  create(eNetPartyType::INSTANCE);  // a member asking for a dungeon party: sent
  party().RecvPkt_NtfyPartyChangeLeader(kOwnFamily);
  create(eNetPartyType::INSTANCE);  // the leader asking again: skipped
  recorder.Record<VORN::cPartyCreateEvent>(eEventType::PARTY_CREATE);
  ASSERT_TRUE(Until([&] { return !recorder.delivered.empty(); }));
  EXPECT_EQ(Sent(Pid::PartyCreate), 1u);
  EXPECT_EQ(recorder.At<VORN::cPartyCreateEvent>(0)._resultType, eNetResultType::FAIL);
}

// Create, a member joins at level 15 against the player's 10, the lead goes
// to him while the player follows in automatic hunting, then the player is
// deported.
TEST_F(PartyRequests, APartyFromCreationToDeportation) {
  // Levels 15 and 10 are 5 apart, which picks penalty row 5: 80 / 100 = 0.8 for EXP and 90 / 100 =
  // 0.9 for VIS. The bonus row's 120 and 110 must not enter the result, since 0.8 * 1.2 would give
  // 0.96.
  Rows(VORN::TableManager::partyPenaltyTable(), R"([{"PARTY_PENALTY_INDEX":5,"EXP_PENALTY":80,"VIS_PENALTY":90}])");
  Rows(VORN::TableManager::partyBonusTable(), R"([{"PARTY_BONUS_INDEX":2,"EXP_BONUS":120,"VIS_BONUS":110}])");
  C2S::sNetRecv_PartyCreateT created;
  created.PartyInfo = Party(77, {{kOwnFamily, "me", 10, true, {1}}});
  Reply(Pid::PartyCreate, created);
  C2S::sNetRecv_PartyChangeHuntT hunt;
  // Hero 21 belongs to member 2000, who takes the lead later; the reply to the hunt request names
  // the pawn to follow.
  hunt.LeaderId = 21;
  Reply(Pid::PartyChangeHunt, hunt);
  recorder.Record<VORN::cPartyAdvantageEvent>(eEventType::PARTY_ADVANTAGE);
  recorder.Record({eEventType::PARTY_CREATE, eEventType::PARTY_JOIN, eEventType::PARTY_CHANGE_LEADER,
                   eEventType::PARTY_LEAVE});

  party().SendPkt_PartyCreate(eNetPartyType::NORMAL, VORN::eNetPartyJoinType::AUTO,
                              VORN::eNetPartyInviteType::EVERYONE, "come along", 0, VORN::eNetMapDifficulty::NONE,
                              false, 0, 0, 200);
  ASSERT_TRUE(Until([&] { return party().HasParty(); }));
  EXPECT_TRUE(party().IsLeader());
  EXPECT_TRUE(logs.Contains("Enter Chat Type : PARTY"));

  party().RecvPkt_NtfyPartyMemberJoin(*Member({2000, "a", 15, false, {21}}));
  EXPECT_FLOAT_EQ(party().PartyInfo()->_advantageExp, 0.8f);
  EXPECT_FLOAT_EQ(party().PartyInfo()->_advantageVis, 0.9f);
  EXPECT_NE(dm->GetOtherPawnData(21, true), nullptr);

  // The new leader's hero is in sight and within the follow distance of
  // the own lead hero.
  SystemValue("SQUAD_BATTLE_DISTANCE", "SINGLE", runtime::NrbfValue::Single(10.0f));
  modelWorld.onMap.push_back(Pawn(21, 5021));
  modelWorld.leaderPawn = Pawn(1, 5001);
  // Set while the player still leads. Once the lead has gone to 2000, exactly one hunt request
  // must have been sent, and its reply supplies leader pawn 21.
  party().RefreshPartyHuntType(VORN::eNetPartyHuntType::LEADER_TARGET);
  party().RecvPkt_NtfyPartyChangeLeader(2000);
  EXPECT_FALSE(party().IsLeader());
  ASSERT_TRUE(Until([&] { return party().PartyLeaderPawnId() == 21; }));
  EXPECT_EQ(Sent(Pid::PartyChangeHunt), 1u);
  EXPECT_EQ(party().CurPartyHuntType(), VORN::eNetPartyHuntType::LEADER_TARGET);
  EXPECT_NE(party().PartyLeaderPawn().Get(), nullptr);

  C2S::sNetRecv_NtfyPartyLeaveT deported;
  deported.LeaveType = VORN::eNetLeaveType::DEPORT;
  // This one push has to undo all the party state checked below: the record, the chat mode, the
  // placeholder of hero 21 and the hunt type.
  party().RecvPkt_NtfyPartyLeave(deported);
  EXPECT_FALSE(party().HasParty());
  EXPECT_TRUE(logs.Contains("Exit Chat : PARTY"));
  EXPECT_EQ(popups->Texts().back(), "ERRMSG_PARTY_EXPULSION");
  EXPECT_EQ(dm->GetOtherPawnData(21, true), nullptr);
  EXPECT_EQ(party().CurPartyHuntType(), VORN::eNetPartyHuntType::NONE);

  // 183 is the advantage event. It comes before the create event (177) but after the join event
  // (178); 181 is the change of leader and 180 the leave.
  EXPECT_EQ(recorder.Types(), (std::vector<int>{183, 177, 178, 183, 181, 180}));
  const auto factors = recorder.Of<VORN::cPartyAdvantageEvent>(eEventType::PARTY_ADVANTAGE);
  EXPECT_FLOAT_EQ(factors[0]->_advantageExp, 1.0f);  // computed before the members were read
  EXPECT_FLOAT_EQ(factors[1]->_advantageVis, 0.9f);
}

TEST_F(PartyRequests, TheSummonAnswersWithTheChosenMoveUnlessAHeroCannotWarp) {
  // Stands in for the game world: mez decides whether a hero is held, and MoveWaypoint notes the
  // destination and reports arrival at once, so whatever follows the journey runs within the test.
  struct MezWorld final : VORN::IModelWorld {
    bool mez = true;
    std::vector<int64_t> waypoints;
    bool IsAnyMyPawnMezState() override { return mez; }
    void MoveWaypoint(int64_t w, std::function<void()> onArrival) override {
      waypoints.push_back(w);
      if (onArrival) onArrival();
    }
  } world;
  VORN::ModelServices::Set({&windows, &world, &pawns});
  Reply(Pid::PartySummonAnswer, C2S::sNetRecv_PartySummonAnswerT{});
  C2S::sNetRecv_NtfyPartySummonMemberT summon;
  summon.Location = std::make_shared<NP::sNetLocationT>();
  summon.Location->TerrainIdx = 4;
  party().RecvPkt_NtfyPartySummonMember(summon);
  // This press must send no answer; the single packet counted further down belongs to the second
  // press.
  popups->Press(VORN::eDialogButtonType::RightButton);  // a hero under crowd control
  EXPECT_EQ(popups->Texts().back(), "ERRMSG_SKILL_MEZ_WARP_CANNOT");
  world.mez = false;
  // Starting from a non-zero quest makes its clearing at the end visible.
  dm->QuestDatas().CurSelectedQuestIndex(4001);
  party().RecvPkt_NtfyPartySummonMember(summon);
  popups->Press(VORN::eDialogButtonType::RightButton);
  ASSERT_TRUE(Until([&] { return !world.waypoints.empty(); }));
  EXPECT_EQ(Sent(Pid::PartySummonAnswer), 1u);
  // The last frame the server received is the answer, decoded here to see which choice the right
  // button stands for.
  const auto request = NP::Decode<C2S::sNetSend_PartySummonAnswer>(server.Frames().back().payload);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->Answer, VORN::eNetPartySummonType::TELEPORT);
  EXPECT_EQ(dm->QuestDatas().CurSelectedQuestIndex(), 0);
}

}  // namespace

namespace {

using namespace partytest;

TEST_F(PartyRequests, TheLeftButtonOfTheMoveToTheLeaderStillAsksAndOnlyLetsTheQuestGo) {
  // Both ways of moving share one counter, so a zero at the end rules out either.
  struct MoveWorld final : VORN::IModelWorld {
    int moves = 0;
    void MoveWaypoint(int64_t, std::function<void()>) override { ++moves; }
    void SetupAutoMoveDestination(int64_t, const engine::Vector3&, int64_t, const engine::Vector3&, float) override {
      ++moves;
    }
  } world;
  VORN::ModelServices::Set({&windows, &world, &pawns});
  C2S::sNetRecv_PartyMoveLeaderT reply;
  reply.Location = std::make_shared<NP::sNetLocationT>();
  // The reply carries a destination, so the absence of a move is due to the button pressed and not
  // to the lack of a place to go.
  reply.Location->TerrainIdx = 4;
  Reply(C2S::eNetSendPID::PartyMoveLeader, reply);
  // The wait below ends when this index is 0, so it has to start from another value or the wait
  // would be over before the reply.
  dm->QuestDatas().CurSelectedQuestIndex(4001);
  party().SendPkt_PartyMoveLeader();
  ASSERT_FALSE(popups->dialogs.empty());
  // The left button is labelled as a cancel, yet pressing it still sends the request; what it
  // drops is the move.
  EXPECT_EQ(popups->dialogs.back().second.buttonTexts.front(), "UI_CANCEL_BUTTON");
  popups->Press(VORN::eDialogButtonType::LeftButton);
  ASSERT_TRUE(Until([&] { return dm->QuestDatas().CurSelectedQuestIndex() == 0; }));
  EXPECT_EQ(Sent(C2S::eNetSendPID::PartyMoveLeader), 1u);
  EXPECT_EQ(world.moves, 0);
}

}  // namespace
