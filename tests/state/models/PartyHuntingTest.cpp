// Following the party leader in automatic hunting: a mode is held while the
// leader's hero is within reach, set aside while it is away and taken up
// again when it comes back; and the one question whether to back the leader
// against a player who is no outlaw.
#include <gtest/gtest.h>

#include <vector>

#include "messages/c2s/Outlaw_records.h"
#include "state/DataManager.h"
#include "state/cOtherPawnData.h"
#include "state/models/cBaronData.h"
#include "tests/state/models/PartyFixture.h"

namespace {

using namespace partytest;
using VORN::eDialogButtonType;
using VORN::eEventType;
using VORN::eNetPartyHuntType;
using HuntPid = C2S::eNetSendPID;

constexpr uint64_t kHuntLeader = 2000;
constexpr int32_t kLeaderHero = 21;

class PartyHunting : public PartyNetTest {
 public:
  void SetUp() override {
    PartyNetTest::SetUp();
    SystemValue("SQUAD_BATTLE_DISTANCE", "SINGLE", runtime::NrbfValue::Single(10.0f));
    // The leader's hero is registered at (1.5, 2.5, 3.5).
    party().SetupPartyInfo(
        *Party(77, {{kHuntLeader, "boss", 20, true, {kLeaderHero}}, {kOwnFamily, "me", 10, false, {1}}}));
    C2S::sNetRecv_PartyChangeHuntT ok;
    ok.LeaderId = kLeaderHero;
    Reply(HuntPid::PartyChangeHunt, ok);
  }
  void Far() { modelWorld.leaderPosition = engine::Vector3(100, 0, 0); }
  void Near() { modelWorld.leaderPosition = engine::Vector3(0, 0, 0); }
  VORN::CharacterPawn* LeaderInSight() {
    auto* pawn = Pawn(kLeaderHero, 5021);
    modelWorld.onMap.push_back(pawn);
    return pawn;
  }
  void Request(eNetPartyHuntType type) {
    party().SendPkt_PartyChangeHunt(type, true);
    ASSERT_TRUE(Until([&] { return !party().IsSendChangeHuntTypePacket(); }));
  }
};

TEST_F(PartyHunting, FollowingSuspendsWhileTheLeaderIsAwayAndResumesWhenHeReturns) {
  Far();
  LeaderInSight();
  party().SendPkt_PartyChangeHunt(eNetPartyHuntType::LEADER_TARGET, true);
  party().SendPkt_PartyChangeHunt(eNetPartyHuntType::LEADER_AROUND, true);  // one at a time
  ASSERT_TRUE(Until([&] { return !party().IsSendChangeHuntTypePacket(); }));
  EXPECT_EQ(Sent(HuntPid::PartyChangeHunt), 1u);
  EXPECT_TRUE(dm->UserAutoHunting().Value());
  EXPECT_EQ(party().CurPartyHuntType(), eNetPartyHuntType::NONE);
  EXPECT_EQ(party().SavePartyHuntType(), eNetPartyHuntType::LEADER_TARGET);
  Request(eNetPartyHuntType::LEADER_TARGET);
  EXPECT_EQ(popups->Texts(), std::vector<std::string>{"ERRMSG_PARTY_OVER_DISTANCE"});  // said once
  EXPECT_FALSE(party().IsNotDefaultAutoHuntType());

  // The leader walks up.
  Near();
  EXPECT_FALSE(party().PartyLeaderPawnAppear(99));  // no member's
  EXPECT_TRUE(party().PartyLeaderPawnAppear(kLeaderHero));
  EXPECT_EQ(party().CurPartyHuntType(), eNetPartyHuntType::LEADER_TARGET);
  EXPECT_EQ(party().SavePartyHuntType(), eNetPartyHuntType::NONE);
  EXPECT_TRUE(party().IsNotDefaultAutoHuntType());
  EXPECT_TRUE(party().IsPartyLeaderTargetAutoHunt());
  EXPECT_FALSE(party().IsPartyLeaderAreaAutoHunt());

  // The leader's hero hits a living monster.
  auto* leader = static_cast<VORN::CharacterPawn*>(party().PartyLeaderPawn().Get());
  ASSERT_NE(leader, nullptr);
  auto monster = VORN::cOtherPawnData::New();
  monster->SetPawnId(500);
  monster->SetHp(10);
  dm->AddOtherDummyData(monster);
  leader->interactionTargetId = 500;
  EXPECT_FALSE(party().EqulasPartyLeaderTarget(500));  // not fighting yet
  leader->fighting = true;
  EXPECT_TRUE(party().EqulasPartyLeaderTarget(500));
  EXPECT_FALSE(party().EqulasPartyLeaderTarget(501));

  // Out of sight: the mode waits; asking for the pawn then ends it.
  recorder.Record<VORN::cPartyUpdateLeaderTargetEvent>(eEventType::PARTY_UPDATE_LEADER_TARGET);
  party().PartyLeaderPawnDisappear(kLeaderHero);
  EXPECT_EQ(recorder.Types(), std::vector<int>{188});
  EXPECT_EQ(party().PartyLeaderPawnId(), 0);
  EXPECT_EQ(party().SavePartyHuntType(), eNetPartyHuntType::LEADER_TARGET);
  VORN::ModelPawnRef none;
  EXPECT_FALSE(party().TryGetPartyLeaderPawn(none));
  EXPECT_EQ(party().CurPartyHuntType(), eNetPartyHuntType::NONE);
  EXPECT_EQ(popups->Texts().size(), 2u);

  // Back in sight with no leader id known: the kept mode is asked for anew.
  EXPECT_TRUE(party().PartyLeaderPawnAppear(kLeaderHero));
  ASSERT_TRUE(Until([&] { return Sent(HuntPid::PartyChangeHunt) == 3; }));
  ASSERT_TRUE(Until([&] { return party().CurPartyHuntType() == eNetPartyHuntType::LEADER_TARGET; }));
  EXPECT_EQ(party().SavePartyHuntType(), eNetPartyHuntType::NONE);
}

TEST_F(PartyHunting, TheLeaderHimselfNeverFollowsAndAFailedRequestKeepsTheModes) {
  Near();
  LeaderInSight();
  Request(eNetPartyHuntType::LEADER_AROUND);
  EXPECT_TRUE(party().IsPartyLeaderAreaAutoHunt());
  party().RecvPkt_NtfyPartyChangeLeader(kOwnFamily);
  for (auto mode : {eNetPartyHuntType::LEADER_AROUND, eNetPartyHuntType::LEADER_TARGET}) {
    party().RefreshPartyHuntType(mode);
    EXPECT_FALSE(party().IsNotDefaultAutoHuntType());
    EXPECT_FALSE(party().IsPartyLeaderAreaAutoHunt());
    EXPECT_FALSE(party().IsPartyLeaderTargetAutoHunt());
  }

  // A new leader while a mode is set asks for that mode again; its answer
  // comes before the refusal below is set up.
  party().RecvPkt_NtfyPartyChangeLeader(kHuntLeader);
  ASSERT_TRUE(Until([&] { return !party().IsSendChangeHuntTypePacket(); }));
  party().RefreshPartyHuntType(eNetPartyHuntType::LEADER_AROUND);
  popups->panels.clear();
  C2S::sNetRecv_PartyChangeHuntT away;
  away.Result = VORN::eNetResultType::PARTY_LEADER_NOT_IN_MAP;
  Reply(HuntPid::PartyChangeHunt, away);
  Request(eNetPartyHuntType::LEADER_TARGET);
  EXPECT_EQ(popups->Texts(), std::vector<std::string>{"ERRMSG_PARTY_OVER_DISTANCE"});
  EXPECT_EQ(party().CurPartyHuntType(), eNetPartyHuntType::LEADER_AROUND);
}

class PartyBaronSupport : public PartyHunting {
 public:
  void SetUp() override {
    PartyHunting::SetUp();
    EchoStrings({"UI_BARON_PK_SUPPORT"}, 1);
    target = VORN::cOtherPawnData::New();
    target->SetPawnId(700);
    target->SetFamilyUid(3000);
    target->SetFamilyName("victim");
    target->SetLevel(12);
    target->SetHp(100);
    dm->AddOtherDummyData(target);
    party().RefreshPartyHuntType(eNetPartyHuntType::LEADER_TARGET);
  }
  void AcceptOutlawWait() {
    C2S::sNetRecv_ChangeBaronStateWaitT ok;
    ok.BaronStateType = VORN::eNetBaronStateType::WAIT;
    ok.RemainingTick = 30'000;
    Reply(HuntPid::ChangeBaronStateWait, ok);
  }
  std::shared_ptr<VORN::cOtherPawnData> target;
};

TEST_F(PartyBaronSupport, AnUnansweredQuestionShutsAfterFiveSecondsAndIsNotAskedAgainInThisParty) {
  EXPECT_FALSE(party().ConfirmBaronReactoin(target));
  ASSERT_EQ(popups->dialogs.size(), 1u);
  EXPECT_EQ(popups->dialogs[0].second.contents, "UI_BARON_PK_SUPPORT(victim(Lv.12 ))");
  clock->Advance(4.8);
  EXPECT_TRUE(popups->dialogCloses.empty());
  clock->Advance(0.4);
  EXPECT_EQ(popups->dialogCloses.size(), 1u);
  EXPECT_FALSE(party().ConfirmBaronReactoin(target));
  EXPECT_EQ(popups->dialogs.size(), 1u);
  EXPECT_EQ(Sent(HuntPid::ChangeBaronStateWait), 0u);

  party().RefreshPartyHuntType(eNetPartyHuntType::LEADER_AROUND);
  EXPECT_FALSE(party().ConfirmBaronReactoin(target));
  EXPECT_FALSE(party().ConfirmBaronReactoin(nullptr));

  // A new party asks again.
  party().ClearPartyInfo();
  party().RefreshPartyHuntType(eNetPartyHuntType::LEADER_TARGET);
  EXPECT_FALSE(party().ConfirmBaronReactoin(target));
  EXPECT_EQ(popups->dialogs.size(), 2u);
}

TEST_F(PartyBaronSupport, AnAcceptedQuestionLastsWhileTheOutlawStateLastsAndIsAskedAgainAfter) {
  AcceptOutlawWait();
  EXPECT_FALSE(party().ConfirmBaronReactoin(target));
  popups->Press(eDialogButtonType::RightButton);
  ASSERT_TRUE(Until([&] { return party().BaronReactionType() == VORN::ePartyBaronReactionType::YES; }));
  EXPECT_EQ(dm->BaronData().CurBaronState(), VORN::eNetBaronStateType::WAIT);
  clock->Advance(6);  // the accepted popup's timer is gone: nothing else closes
  EXPECT_EQ(popups->dialogCloses.size(), 1u);
  EXPECT_TRUE(party().ConfirmBaronReactoin(target));
  EXPECT_EQ(Sent(HuntPid::ChangeBaronStateWait), 1u);

  C2S::sNetRecv_NtfyUpdateBaronStateT ended;
  ended.BaronStateType = VORN::eNetBaronStateType::NONE;
  dm->BaronData().UpdateBaronState(ended);
  EXPECT_FALSE(party().ConfirmBaronReactoin(target));
  EXPECT_EQ(popups->dialogs.size(), 2u);  // asked, not sent unasked
  clock->Advance(0.3);
  EXPECT_EQ(Sent(HuntPid::ChangeBaronStateWait), 1u);
}

}  // namespace
