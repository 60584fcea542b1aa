// Following the party leader in automatic hunting: a mode is held while the
// leader's hero is within reach, set aside while it is away and taken up
// again when it comes back; and the one question whether to back the leader
// against a player who is no outlaw.
#include <gtest/gtest.h>

#include <vector>

#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/common/FieldRecords_records.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/cOtherPawnData.h"
#include "state/models/cBaronData.h"
#include "tables/gen/cSkillAbilityTable.h"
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
  // The player's lead hero, at 100 or at 0 on the x axis.
  void Far() { OwnLead()->position = engine::Vector3(100, 0, 0); }
  void Near() { OwnLead()->position = engine::Vector3(0, 0, 0); }
  VORN::CharacterPawn* OwnLead() {
    if (!ownLead_) {
      ownLead_ = Pawn(1, 5001);
      modelWorld.leaderPawn = ownLead_;
    }
    return ownLead_;
  }
  VORN::CharacterPawn* LeaderInSight() {
    auto* pawn = Pawn(kLeaderHero, 5021);
    modelWorld.onMap.push_back(pawn);
    return pawn;
  }
  void Request(eNetPartyHuntType type) {
    party().SendPkt_PartyChangeHunt(type, true);
    ASSERT_TRUE(Until([&] { return !party().IsSendChangeHuntTypePacket(); }));
  }

 private:
  VORN::CharacterPawn* ownLead_ = nullptr;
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

// The leader moves to another map: the hero followed there is no longer
// the leader's, so neither its id nor the pawn is kept.
TEST_F(PartyHunting, TheLeaderMovingToAnotherMapDropsThePawnFollowed) {
  Near();
  LeaderInSight();
  Request(eNetPartyHuntType::LEADER_TARGET);
  ASSERT_NE(party().PartyLeaderPawn().Get(), nullptr);
  ASSERT_TRUE(party().IsNotDefaultAutoHuntType());

  C2S::sNetRecv_NtfyPartyMemberUpdateTerrainT move;
  move.UserUid = kHuntLeader;
  move.TerrainIdx = dm->curMapIndex() + 1;
  move.ServerId = 4;
  party().RecvPkt_NtfyPartyMemberUpdateTerrain(move);
  EXPECT_EQ(party().PartyLeaderPawnId(), 0);
  EXPECT_TRUE(party().PartyLeaderPawn().Get() == nullptr);
  EXPECT_FALSE(party().IsNotDefaultAutoHuntType());
}

TEST_F(PartyHunting, WithoutTheOwnLeadHeroOnTheMapTheLeaderIsOutOfReach) {
  LeaderInSight();
  modelWorld.leaderPawn = {};
  Request(eNetPartyHuntType::LEADER_AROUND);
  EXPECT_EQ(party().CurPartyHuntType(), eNetPartyHuntType::NONE);
  EXPECT_EQ(party().SavePartyHuntType(), eNetPartyHuntType::LEADER_AROUND);
  EXPECT_EQ(popups->Texts(), std::vector<std::string>{"ERRMSG_PARTY_OVER_DISTANCE"});
}

// The walk to a summoning leader starts at the own lead hero; without one on
// the map there is nothing to walk from.
TEST_F(PartyHunting, TheWalkToASummonStartsAtTheOwnLeadHero) {
  struct WalkWorld final : VORN::IModelWorld {
    VORN::ModelPawnRef lead;
    std::vector<engine::Vector3> starts;
    VORN::ModelPawnRef GetLeaderPawn() override { return lead; }
    void SetupAutoMoveDestination(int64_t, const engine::Vector3& from, int64_t, const engine::Vector3&,
                                  float) override {
      starts.push_back(from);
    }
  } world;
  VORN::ModelServices::Set({&windows, &world, &pawns});
  Reply(HuntPid::PartySummonAnswer, C2S::sNetRecv_PartySummonAnswerT{});
  C2S::sNetRecv_NtfyPartySummonMemberT summon;
  summon.Location = std::make_shared<NP::sNetLocationT>();
  summon.Location->TerrainIdx = 4;
  OwnLead()->position = engine::Vector3(7, 0, 0);
  for (const bool withLead : {false, true}) {
    world.lead = withLead ? VORN::ModelPawnRef(OwnLead()) : VORN::ModelPawnRef{};
    dm->QuestDatas().CurSelectedQuestIndex(4001);
    party().RecvPkt_NtfyPartySummonMember(summon);
    popups->Press(eDialogButtonType::MiddleButton);
    ASSERT_TRUE(Until([&] { return dm->QuestDatas().CurSelectedQuestIndex() == 0; }));
  }
  ASSERT_EQ(world.starts.size(), 1u);
  EXPECT_EQ(world.starts[0].x, 7.0f);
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

// The skill-target questions read the other members' hero records; the
// crowd-control ones the buffs of those heroes in sight.
TEST_F(PartyHunting, MemberQueriesReadTheOtherMembersHeroRecords) {
  auto& leaderHero = *member(kHuntLeader)->_partyCharacterInfo[0];
  auto& ownHero = *member(kOwnFamily)->_partyCharacterInfo[0];
  const struct {
    int32_t leaderHp, ownHp;
    bool observe, notFull, under50, under40;
  } cases[] = {
      {40, 100, true, true, true, false},    // 40 % is not below 40 %
      {0, 100, false, false, false, false},  // a fallen hero counts for nothing
      {100, 10, true, false, false, false},  // the own heroes are not the party's
  };
  for (const auto& c : cases) {
    leaderHero.CurHP = c.leaderHp;
    ownHero.CurHP = c.ownHp;
    EXPECT_EQ(party().IsObservePossible(), c.observe) << c.leaderHp << "/" << c.ownHp;
    EXPECT_EQ(party().IsAnyNotFullHpPawn(), c.notFull) << c.leaderHp << "/" << c.ownHp;
    EXPECT_EQ(party().IsAnyTargetPerUnderHpPawn(0.5f), c.under50) << c.leaderHp << "/" << c.ownHp;
    EXPECT_EQ(party().IsAnyTargetPerUnderHpPawn(0.4f), c.under40) << c.leaderHp << "/" << c.ownHp;
  }

  // A stun on the leader's hero in sight, by ability type and by buff type.
  Rows(VORN::TableManager::skillAbilityTable(), R"([{"SKILL_ABILITY_INDEX":77,"ABILITY_BUFF_TYPE":"DEBUFF"}])");
  VORN::sBuffData stun;
  stun._buffId = 1;
  stun._abilityIdx = 77;
  stun._remainTime = 10'000;
  stun._skillAbilityType = VORN::eNetAbilityType::STUN;
  dm->GetOtherPawnData(kLeaderHero, false)->AddBuff(stun, false, 0);
  EXPECT_TRUE(party().IsAnyMezStatePawn(VORN::eNetAbilityType::STUN));
  EXPECT_FALSE(party().IsAnyMezStatePawn(VORN::eNetAbilityType::MHP_DE));
  EXPECT_TRUE(party().IsAnyMezStatePawn(VORN::eNetBuffType::DEBUFF));
  EXPECT_FALSE(party().IsAnyMezStatePawn(VORN::eNetBuffType::BUFF));
  leaderHero.CharUid = 0;  // a record without a hero is skipped
  EXPECT_FALSE(party().IsAnyMezStatePawn(VORN::eNetAbilityType::STUN));

  // Alone in the party, hurt or not, nobody else needs anything.
  leaderHero.CurHP = 40;
  party().RecvPkt_NtfyPartyMemberLeave(kHuntLeader, VORN::eNetLeaveType::SELF);
  ownHero.CurHP = 10;
  EXPECT_FALSE(party().IsObservePossible());
  EXPECT_FALSE(party().IsAnyNotFullHpPawn());
  EXPECT_FALSE(party().IsAnyTargetPerUnderHpPawn(0.5f));
}

// The pawns in sight as the game server pushes them: the client state hands
// each appear, move and disappear of a hero to the party model.
class PartyHuntingInSight : public PartyHunting {
 public:
  struct Zone final : VORN::IStateZoneWorld {
    std::span<VORN::IStatePlayerPawn* const> UserPawns() override { return {}; }
    void SetEquipBackCostume(uint64_t) override {}
  };
  struct World final : VORN::IStateWorld {
    Zone* zone = nullptr;
    VORN::IStateZoneWorld* curZoneWorld() override { return zone; }
    void ClearAutoMoveDestination() override {}
  };
  void SetUp() override {
    PartyHunting::SetUp();
    world.zone = &zone;
    dm->SetServices({&world});
    recorder.Record<VORN::cPartyUpdateLeaderTargetEvent>(eEventType::PARTY_UPDATE_LEADER_TARGET);
  }
  void TearDown() override {
    dm->SetServices({});
    VORN::SystemSettingDocument::ResetForTests();
    PartyHunting::TearDown();
  }
  static std::shared_ptr<NP::sNetAppearInfoT> HeroOf(int32_t id, uint64_t family, int64_t tableIdx, float x) {
    auto e = std::make_shared<NP::sNetAppearInfoT>();
    e->ActorInfo = std::make_shared<NP::sNetActorInfoT>();
    auto& base = e->ActorInfo->ActorBaseInfo = std::make_shared<NP::sNetActorBaseInfoT>();
    base->Type = VORN::eNetActorType::CHAR;
    base->ActorId = id;
    base->TableIdx = tableIdx;
    base->Hp = base->MaxHp = 100;
    base->Pos = std::make_shared<NP::sNetPositionT>();
    base->Pos->X = x;
    e->ActorInfo->FamilyInfo = std::make_shared<NP::sNetFamilyBaseInfoT>();
    e->ActorInfo->FamilyInfo->Uid = family;
    return e;
  }
  void PushAppear(std::vector<std::shared_ptr<NP::sNetAppearInfoT>> heroes) {
    C2S::sNetRecv_NtfyAppearListT pkt;
    pkt.AppearList = std::move(heroes);
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyAppearList), NP::EncodeToVector(pkt)));
  }
  void PushMove(int32_t id, float x) {
    C2S::sNetRecv_NtfyMoveT pkt;
    pkt.ActorId = id;
    pkt.Pos = std::make_shared<NP::sNetPositionT>();
    pkt.Pos->X = x;
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyMove), NP::EncodeToVector(pkt)));
  }
  void PushDisappear(int32_t id) {
    C2S::sNetRecv_NtfyDisappearT pkt;
    pkt.ActorId = id;
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyDisappear), NP::EncodeToVector(pkt)));
  }
  Zone zone;
  World world;
};

TEST_F(PartyHuntingInSight, TheLeadersHeroLeavingAndComingBackSuspendsAndResumesTheFollowing) {
  Far();
  LeaderInSight();
  Request(eNetPartyHuntType::LEADER_TARGET);
  ASSERT_EQ(party().SavePartyHuntType(), eNetPartyHuntType::LEADER_TARGET);

  // The leader walks up to the player: his move resumes the mode.
  Near();
  PushMove(kLeaderHero, 2.0f);
  ASSERT_TRUE(Until([&] { return party().CurPartyHuntType() == eNetPartyHuntType::LEADER_TARGET; }));
  EXPECT_EQ(party().SavePartyHuntType(), eNetPartyHuntType::NONE);

  // His hero leaves sight: the mode is set aside and the member's hero stays
  // registered for the party slots; a stranger's hero leaves the registry.
  PushAppear({HeroOf(90, 3000, 100, 1.0f)});
  ASSERT_TRUE(Until([&] { return dm->GetOtherPawnData(90, false) != nullptr; }));
  PushDisappear(90);
  PushDisappear(kLeaderHero);
  ASSERT_TRUE(Until([&] { return party().PartyLeaderPawnId() == 0; }));
  EXPECT_EQ(party().SavePartyHuntType(), eNetPartyHuntType::LEADER_TARGET);
  EXPECT_TRUE(party().PartyLeaderPawn().Get() == nullptr);
  EXPECT_EQ(recorder.Types(), std::vector<int>{188});
  EXPECT_NE(dm->GetOtherPawnData(kLeaderHero, false), nullptr);
  EXPECT_EQ(dm->GetOtherPawnData(90, false), nullptr);
  EXPECT_TRUE(dm->DisappearOtherPawnDatas().ContainsKey(90));

  // It comes back into sight: no leader id is known, so the kept mode is
  // asked for again and taken up.
  const size_t asked = Sent(HuntPid::PartyChangeHunt);
  PushAppear({HeroOf(kLeaderHero, kHuntLeader, 5021, 2.0f)});
  ASSERT_TRUE(Until([&] { return party().PartyLeaderPawnId() == kLeaderHero; }));
  EXPECT_EQ(Sent(HuntPid::PartyChangeHunt), asked + 1);
  EXPECT_EQ(party().CurPartyHuntType(), eNetPartyHuntType::LEADER_TARGET);
  EXPECT_EQ(party().SavePartyHuntType(), eNetPartyHuntType::NONE);
  EXPECT_NE(party().PartyLeaderPawn().Get(), nullptr);
}

// While the leader is away and the server refuses the mode, the other
// members' moves do not ask again; the leader's hero coming into sight does.
TEST_F(PartyHuntingInSight, OtherMembersMovesDoNotAskForTheKeptModeAgain) {
  Near();
  LeaderInSight();
  Request(eNetPartyHuntType::LEADER_TARGET);
  party().RecvPkt_NtfyPartyMemberJoin(*Member({3000, "other", 5, false, {90}}));
  PushDisappear(kLeaderHero);
  ASSERT_TRUE(Until([&] { return party().PartyLeaderPawnId() == 0; }));
  ASSERT_EQ(party().SavePartyHuntType(), eNetPartyHuntType::LEADER_TARGET);
  C2S::sNetRecv_PartyChangeHuntT away;
  away.Result = VORN::eNetResultType::PARTY_LEADER_NOT_IN_MAP;
  Reply(HuntPid::PartyChangeHunt, away);

  const size_t asked = Sent(HuntPid::PartyChangeHunt);
  for (float x : {1.0f, 2.0f, 3.0f}) PushMove(90, x);
  ASSERT_TRUE(Until([&] { return dm->GetOtherPawnData(90, false)->Position().x == 3.0f; }));
  PushAppear({HeroOf(kLeaderHero, kHuntLeader, 5021, 2.0f)});
  ASSERT_TRUE(Until([&] { return Sent(HuntPid::PartyChangeHunt) == asked + 1; }));
  ASSERT_TRUE(Until([&] { return !party().IsSendChangeHuntTypePacket(); }));
  EXPECT_EQ(Sent(HuntPid::PartyChangeHunt), asked + 1);
}

TEST_F(PartyHuntingInSight, AMembersHeroPassesTheCrowdLimitThatHoldsAStrangerBack) {
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(
      R"({"_useLimitOtherPawn":true,"_limitOtherPawnCount":0,"_appearPacketDelayTime":1,"_appearPacketMaxAmount":3})"));
  ASSERT_GE(dm->OtherPawnDatas().Count(), 1);  // the members' registered heroes: the crowd is full
  PushAppear({HeroOf(90, 3000, 100, 1.0f), HeroOf(91, 3100, 100, 1.0f), HeroOf(22, kHuntLeader, 5022, 1.0f)});
  const int32_t registered = dm->OtherPawnDatas().Count();
  ASSERT_TRUE(Until([&] {
    return dm->WaitAppearOtherPawnDatas().Count() + dm->OtherPawnDatas().Count() == registered + 3;
  }));
  EXPECT_NE(dm->GetOtherPawnData(22, false), nullptr);
  EXPECT_TRUE(dm->WaitAppearOtherPawnDatas().ContainsKey(90));
  EXPECT_TRUE(dm->WaitAppearOtherPawnDatas().ContainsKey(91));

  // 90's family joins the party: its waiting hero is let in by its move,
  // the stranger's stays waiting.
  party().RecvPkt_NtfyPartyMemberJoin(*Member({3000, "joiner", 5, false, {}}));
  PushMove(91, 2.0f);
  PushMove(90, 2.0f);
  ASSERT_TRUE(Until([&] { return dm->GetOtherPawnData(90, false) != nullptr; }));
  EXPECT_TRUE(dm->WaitAppearOtherPawnDatas().ContainsKey(91));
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

TEST_F(PartyBaronSupport, AnAcceptedQuestionLastsForThePartyAndRenewsTheOutlawStateUnasked) {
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
  // The state has ended: the request goes again without a question, and
  // the member holds back until the server answers it.
  EXPECT_FALSE(party().ConfirmBaronReactoin(target));
  EXPECT_EQ(popups->dialogs.size(), 1u);
  ASSERT_TRUE(Until([&] { return Sent(HuntPid::ChangeBaronStateWait) == 2u; }));
  ASSERT_TRUE(Until([&] { return dm->BaronData().CurBaronState() == VORN::eNetBaronStateType::WAIT; }));
  EXPECT_TRUE(party().ConfirmBaronReactoin(target));
  EXPECT_EQ(popups->dialogs.size(), 1u);

  // A refused renewal leaves the answer no for the rest of the party.
  dm->BaronData().UpdateBaronState(ended);
  C2S::sNetRecv_ChangeBaronStateWaitT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  Reply(HuntPid::ChangeBaronStateWait, refused);
  EXPECT_FALSE(party().ConfirmBaronReactoin(target));
  ASSERT_TRUE(Until([&] { return Sent(HuntPid::ChangeBaronStateWait) == 3u; }));
  clock->Advance(0.3);
  EXPECT_EQ(party().BaronReactionType(), VORN::ePartyBaronReactionType::NO);
  EXPECT_FALSE(party().ConfirmBaronReactoin(target));
  EXPECT_EQ(Sent(HuntPid::ChangeBaronStateWait), 3u);
  EXPECT_EQ(popups->dialogs.size(), 1u);
}

}  // namespace
