/*
 * Takes in the server's content pushes through six final classes, each implementing one seam
 * interface from PushServices.h. None of them has a field, so one instance of each is enough and
 * whatever must last lives in the models. A push comes in as a const record, and a handler passes
 * on the record, some of its fields or a copy. In the party handlers each call runs inside
 * netpush::Guarded, which supplies the DataManager and catches what the body throws.
 * RegisterNetPushState calls SetNetPushModels on its copy of the services before storing that copy
 * back in NetworkManager.
 */
#pragma once
// The content models behind the network layer's push seams: each seam hands
// its pushes to the model of DataManager that owns them. A push whose model
// rejects it is logged and dropped; no failure leaves a handler.
#include "net/handlers/PushServices.h"

namespace VORN {

// The override on each method ties it to INetPushArena: if a record type or name changes in the
// interface, the build fails here instead of leaving a method that is never called. The same holds
// for the other classes below.
class NetPushArena final : public INetPushArena {
 public:
  void OnNtfyExpeditionInfo(const NetPacket::C2S::sNetRecv_NtfyExpeditionInfoT& pkt) override;
  void OnNtfyArenaLobbyEnter(const NetPacket::C2S::sNetRecv_NtfyArenaLobbyEnterT& pkt) override;
  void OnNtfyArenaBattleResult(const NetPacket::C2S::sNetRecv_NtfyArenaBattleResultT& pkt) override;
};

// Only part of the baron traffic comes this way. The baron state, level, history list and zone
// entry pushes are handled by NetPushState, so a change to baron data has to be checked in both
// places.
class NetPushBaron final : public INetPushBaron {
 public:
  void OnNtfyBaronInfoUpdate(const NetPacket::C2S::sNetRecv_NtfyBaronInfoUpdateT& pkt) override;
  // Takes a different record from OnNtfyBaronHistoryList, which NetPushState passes to
  // DataManager.
  void OnNtfyBaronHistoryInfo(const NetPacket::C2S::sNetRecv_NtfyBaronHistoryInfoT& pkt) override;
  void OnNtfyBaronSeasonInfo(const NetPacket::C2S::sNetRecv_NtfyBaronSeasonInfoT& pkt) override;
};

// The guild's own pushes; the guild-battle ones belong to the battle model.
class NetPushGuild final : public INetPushGuild {
 public:
  void OnNtfyGuildMyInfo(const NetPacket::C2S::sNetRecv_NtfyGuildMyInfoT& pkt) override;
  void OnNtfyGuildJoinRes(const NetPacket::C2S::sNetRecv_NtfyGuildJoinResT& pkt) override;
  void OnNtfyGuildMemberJoin(const NetPacket::C2S::sNetRecv_NtfyGuildMemberJoinT& pkt) override;
  void OnNtfyGuildLeave(const NetPacket::C2S::sNetRecv_NtfyGuildLeaveT& pkt) override;
  void OnNtfyGuildMemberLeave(const NetPacket::C2S::sNetRecv_NtfyGuildMemberLeaveT& pkt) override;
  void OnNtfyGuildChangePosition(const NetPacket::C2S::sNetRecv_NtfyGuildChangePositionT& pkt) override;
  void OnNtfyGuildLevel(const NetPacket::C2S::sNetRecv_NtfyGuildLevelT& pkt) override;
  void OnNtfyGuildChangeName(const NetPacket::C2S::sNetRecv_NtfyGuildChangeNameT& pkt) override;
  void OnNtfyGuildChangeJoinType(const NetPacket::C2S::sNetRecv_NtfyGuildChangeJoinTypeT& pkt) override;
  void OnNtfyGuildChangeMark(const NetPacket::C2S::sNetRecv_NtfyGuildChangeMarkT& pkt) override;
  void OnNtfyGuildChangeDiplomacy(const NetPacket::C2S::sNetRecv_NtfyGuildChangeDiplomacyT& pkt) override;
  void OnNtfyGuildDiplomacyList(const NetPacket::C2S::sNetRecv_NtfyGuildDiplomacyListT& pkt) override;
};

// The list push and the single push have separate record types and separate overrides, so a change
// to one leaves the other as it was.
class NetPushMaplimit final : public INetPushMaplimit {
 public:
  void OnNtfyMapLimitTimeInfoList(const NetPacket::C2S::sNetRecv_NtfyMapLimitTimeInfoListT& pkt) override;
  void OnNtfyMapLimitTimeInfo(const NetPacket::C2S::sNetRecv_NtfyMapLimitTimeInfoT& pkt) override;
};

// Parties, the party lists of a map and instanced dungeons.
class NetPushParty final : public INetPushParty {
 public:
  void OnNtfyPartyCreate(const NetPacket::C2S::sNetRecv_NtfyPartyCreateT& pkt) override;
  void OnNtfyPartyJoin(const NetPacket::C2S::sNetRecv_NtfyPartyJoinT& pkt) override;
  void OnNtfyPartyMemberJoin(const NetPacket::C2S::sNetRecv_NtfyPartyMemberJoinT& pkt) override;
  void OnNtfyPartyLeave(const NetPacket::C2S::sNetRecv_NtfyPartyLeaveT& pkt) override;
  void OnNtfyPartyMemberLeave(const NetPacket::C2S::sNetRecv_NtfyPartyMemberLeaveT& pkt) override;
  void OnNtfyPartyChangeLeader(const NetPacket::C2S::sNetRecv_NtfyPartyChangeLeaderT& pkt) override;
  // Ends in a popup and touches neither the party model nor the dungeon model's instance.
  void OnNtfyPartyDeportByInstance(const NetPacket::C2S::sNetRecv_NtfyPartyDeportByInstanceT& pkt) override;
  void OnNtfyPartyChangePrivate(const NetPacket::C2S::sNetRecv_NtfyPartyChangePrivateT& pkt) override;
  // Handled by the instance dungeon model, not by the party model that takes its neighbours.
  void OnNtfyPartyChangeInstance(const NetPacket::C2S::sNetRecv_NtfyPartyChangeInstanceT& pkt) override;
  void OnNtfyPartyChangeSetting(const NetPacket::C2S::sNetRecv_NtfyPartyChangeSettingT& pkt) override;
  void OnNtfyPartyMemberCharacter(const NetPacket::C2S::sNetRecv_NtfyPartyMemberCharacterT& pkt) override;
  void OnNtfyPartyMemberUpdateCharacter(const NetPacket::C2S::sNetRecv_NtfyPartyMemberUpdateCharacterT& pkt) override;
  void OnNtfyPartyMemberUpdateFamilyLevel(
      const NetPacket::C2S::sNetRecv_NtfyPartyMemberUpdateFamilyLevelT& pkt) override;
  void OnNtfyPartyMemberUpdateBattlePower(
      const NetPacket::C2S::sNetRecv_NtfyPartyMemberUpdateBattlePowerT& pkt) override;
  void OnNtfyPartyMemberUpdateTerrain(const NetPacket::C2S::sNetRecv_NtfyPartyMemberUpdateTerrainT& pkt) override;
  // Stores nothing: the request goes out as an event, so a listener has to be present when it
  // arrives.
  void OnNtfyPartyJoinReq(const NetPacket::C2S::sNetRecv_NtfyPartyJoinReqT& pkt) override;
  void OnNtfyPartySummonMember(const NetPacket::C2S::sNetRecv_NtfyPartySummonMemberT& pkt) override;
  void OnNtfyPartyListUpdate(const NetPacket::C2S::sNetRecv_NtfyPartyListUpdateT& pkt) override;
  // The four incremental list pushes, from here to OnNtfyPartyListLeave, go straight to the event
  // bus. They do not make the window check that OnNtfyPartyListUpdate makes, and they send nothing
  // to the server.
  void OnNtfyPartyListCreate(const NetPacket::C2S::sNetRecv_NtfyPartyListCreateT& pkt) override;
  void OnNtfyPartyListDestroy(const NetPacket::C2S::sNetRecv_NtfyPartyListDestroyT& pkt) override;
  void OnNtfyPartyListJoin(const NetPacket::C2S::sNetRecv_NtfyPartyListJoinT& pkt) override;
  void OnNtfyPartyListLeave(const NetPacket::C2S::sNetRecv_NtfyPartyListLeaveT& pkt) override;
  void OnNtfyInstanceEnterReady(const NetPacket::C2S::sNetRecv_NtfyInstanceEnterReadyT& pkt) override;
  void OnNtfyInstanceSkipCutScene(const NetPacket::C2S::sNetRecv_NtfyInstanceSkipCutSceneT& pkt) override;
  void OnNtfyInstanceClearList(const NetPacket::C2S::sNetRecv_NtfyInstanceClearListT& pkt) override;
  // Carries the dungeon index and difficulty along with the state, while OnNtfyInstanceChangeState
  // carries a state without saying which dungeon it is for.
  void OnNtfyInstanceInfo(const NetPacket::C2S::sNetRecv_NtfyInstanceInfoT& pkt) override;
  void OnNtfyInstanceChangeState(const NetPacket::C2S::sNetRecv_NtfyInstanceChangeStateT& pkt) override;
  void OnNtfyInstanceRewardInfo(const NetPacket::C2S::sNetRecv_NtfyInstanceRewardInfoT& pkt) override;
  void OnNtfyInstanceSpawnStepStart(const NetPacket::C2S::sNetRecv_NtfyInstanceSpawnStepStartT& pkt) override;
  void OnNtfyInstanceResult(const NetPacket::C2S::sNetRecv_NtfyInstanceResultT& pkt) override;
  void OnNtfyInstanceClearCondtionMobKillInfo(
      const NetPacket::C2S::sNetRecv_NtfyInstanceClearCondtionMobKillInfoT& pkt) override;
  // The three reward choice pushes go to the reward choice model, apart from both the party and
  // the dungeon model.
  void OnNtfyRewardChoiceStart(const NetPacket::C2S::sNetRecv_NtfyRewardChoiceStartT& pkt) override;
  void OnNtfyRewardChoice(const NetPacket::C2S::sNetRecv_NtfyRewardChoiceT& pkt) override;
  void OnNtfyRewardChoiceFinish(const NetPacket::C2S::sNetRecv_NtfyRewardChoiceFinishT& pkt) override;
};

// Missions share this seam with quests, so a new push of either kind is declared in INetPushQuest
// first and then here.
class NetPushQuest final : public INetPushQuest {
 public:
  void OnNtfyQuestPlayInfo(const NetPacket::C2S::sNetRecv_NtfyQuestPlayInfoT& pkt) override;
  void OnNtfyQuestPlayList(const NetPacket::C2S::sNetRecv_NtfyQuestPlayListT& pkt) override;
  void OnNtfyQuestClearList(const NetPacket::C2S::sNetRecv_NtfyQuestClearListT& pkt) override;
  void OnNtfyMissionInfo(const NetPacket::C2S::sNetRecv_NtfyMissionInfoT& pkt) override;
  void OnNtfyAddMissionList(const NetPacket::C2S::sNetRecv_NtfyAddMissionListT& pkt) override;
};

// Sets the six seams above in the services handed to NetworkManager.
void SetNetPushModels(NetPushSeams& seams);

}  // namespace VORN
