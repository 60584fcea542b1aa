// The party model, the party lists of a map and the instanced dungeons
// behind the party seam.
#include <memory>
#include <string>

#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Party_records.h"
#include "messages/c2s/Reward_records.h"
#include "messages/common/PartyRecords_records.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/NetPushModels.h"
#include "state/NetPushModelsGuard.h"
#include "state/models/ModelServices.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "state/models/cRewardChoiceData.h"

namespace VORN {

namespace C2S = NetPacket::C2S;
using netpush::Guarded;

// ---- The player's party.

void NetPushParty::OnNtfyPartyCreate(const C2S::sNetRecv_NtfyPartyCreateT& pkt) {
  // The pattern of most handlers here: the literal is the name printed if the push is dropped, so
  // it has to match the method. Capturing pkt by reference is fine because Guarded runs the body
  // before it returns and does not store it.
  Guarded("OnNtfyPartyCreate", [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartyCreate(pkt); });
}
void NetPushParty::OnNtfyPartyJoin(const C2S::sNetRecv_NtfyPartyJoinT& pkt) {
  Guarded("OnNtfyPartyJoin", [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartyJoin(pkt); });
}
void NetPushParty::OnNtfyPartyMemberJoin(const C2S::sNetRecv_NtfyPartyMemberJoinT& pkt) {
  Guarded("OnNtfyPartyMemberJoin", [&](DataManager& dm) {
    // MemberInfo is an optional part of the record and is dereferenced on the next line. Without
    // this check a push lacking it would read through a null pointer, which the catch blocks in
    // Guarded cannot be relied on to stop. The return leaves only the lambda, and the drop is
    // logged under the push's name.
    if (!pkt.MemberInfo) return netpush::Drop("OnNtfyPartyMemberJoin", "no MemberInfo");
    dm.PartyData().RecvPkt_NtfyPartyMemberJoin(*pkt.MemberInfo);
  });
}
void NetPushParty::OnNtfyPartyLeave(const C2S::sNetRecv_NtfyPartyLeaveT& pkt) {
  Guarded("OnNtfyPartyLeave", [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartyLeave(pkt); });
}
// Unpacks the record, so the model sees only the uid of the member who left and the kind of leave.
// A further field in the packet needs a change to this call as well.
void NetPushParty::OnNtfyPartyMemberLeave(const C2S::sNetRecv_NtfyPartyMemberLeaveT& pkt) {
  Guarded("OnNtfyPartyMemberLeave",
          [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartyMemberLeave(pkt.RemoveUserUid, pkt.LeaveType); });
}
void NetPushParty::OnNtfyPartyChangeLeader(const C2S::sNetRecv_NtfyPartyChangeLeaderT& pkt) {
  Guarded("OnNtfyPartyChangeLeader",
          [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartyChangeLeader(pkt.LeaderUserUid); });
}
void NetPushParty::OnNtfyPartyDeportByInstance(const C2S::sNetRecv_NtfyPartyDeportByInstanceT& pkt) {
  // The DataManager parameter has no name because the popup call is static. The handler still goes
  // through Guarded, so no popup opens before the client state exists, and an exception from it is
  // logged like the others.
  Guarded("OnNtfyPartyDeportByInstance", [&](DataManager&) {
    cInstanceDungeonData::OpenDungeonErrorPopup(pkt.InstanceIdx, pkt.Difficulty, pkt.Reason, true);
  });
}
void NetPushParty::OnNtfyPartyChangePrivate(const C2S::sNetRecv_NtfyPartyChangePrivateT& pkt) {
  Guarded("OnNtfyPartyChangePrivate",
          [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartyChangePrivate(pkt.IsPrivate); });
}
void NetPushParty::OnNtfyPartyChangeInstance(const C2S::sNetRecv_NtfyPartyChangeInstanceT& pkt) {
  Guarded("OnNtfyPartyChangeInstance",
          [&](DataManager& dm) { dm.InstanceDungeonData().RecvPkt_NtfyPartyChangeInstance(pkt); });
}
void NetPushParty::OnNtfyPartyChangeSetting(const C2S::sNetRecv_NtfyPartyChangeSettingT& pkt) {
  Guarded("OnNtfyPartyChangeSetting", [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartyChangeSetting(pkt); });
}
void NetPushParty::OnNtfyPartyMemberCharacter(const C2S::sNetRecv_NtfyPartyMemberCharacterT& pkt) {
  Guarded("OnNtfyPartyMemberCharacter",
          [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartyMemberCharacter(pkt); });
}
void NetPushParty::OnNtfyPartyMemberUpdateCharacter(const C2S::sNetRecv_NtfyPartyMemberUpdateCharacterT& pkt) {
  Guarded("OnNtfyPartyMemberUpdateCharacter",
          [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartyMemberUpdateCharacter(pkt); });
}
void NetPushParty::OnNtfyPartyMemberUpdateFamilyLevel(const C2S::sNetRecv_NtfyPartyMemberUpdateFamilyLevelT& pkt) {
  Guarded("OnNtfyPartyMemberUpdateFamilyLevel",
          [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartyMemberUpdateFamilyLevel(pkt); });
}
void NetPushParty::OnNtfyPartyMemberUpdateBattlePower(const C2S::sNetRecv_NtfyPartyMemberUpdateBattlePowerT& pkt) {
  Guarded("OnNtfyPartyMemberUpdateBattlePower",
          [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartyMemberUpdateBattePower(pkt); });
}
void NetPushParty::OnNtfyPartyMemberUpdateTerrain(const C2S::sNetRecv_NtfyPartyMemberUpdateTerrainT& pkt) {
  Guarded("OnNtfyPartyMemberUpdateTerrain",
          [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartyMemberUpdateTerrain(pkt); });
}
void NetPushParty::OnNtfyPartyJoinReq(const C2S::sNetRecv_NtfyPartyJoinReqT& pkt) {
  Guarded("OnNtfyPartyJoinReq", [&](DataManager&) {
    // A missing event manager ends the handler quietly: nothing is logged, unlike a missing
    // DataManager. The family name is optional in the packet and becomes an empty string, so
    // listeners get a plain string in each case.
    if (auto* bus = EventManager::inst())
      bus->OnPartyJoinReqEvent(pkt.PartyId, pkt.UserUid, pkt.FamilyName.value_or(std::string()), pkt.FamilyLevel);
  });
}
void NetPushParty::OnNtfyPartySummonMember(const C2S::sNetRecv_NtfyPartySummonMemberT& pkt) {
  Guarded("OnNtfyPartySummonMember", [&](DataManager& dm) { dm.PartyData().RecvPkt_NtfyPartySummonMember(pkt); });
}

// ---- The party lists of a map.

void NetPushParty::OnNtfyPartyListUpdate(const C2S::sNetRecv_NtfyPartyListUpdateT& pkt) {
  Guarded("OnNtfyPartyListUpdate", [&](DataManager& dm) {
    // Nobody looks at the list (closed, or hidden under another window):
    // the server stops sending it.
    if (!ModelServices::Windows().IsWindowShown("UIPopup_PartyList")) {
      // The terrain comes from the push itself and not from the current map, so the list being
      // turned off is the one the server just sent. Nothing here remembers that the request went
      // out: if three updates arrive while the window is hidden, three requests are sent.
      dm.PartyData().SendPkt_PartyListEnter(pkt.TerrainIdx, false);
      // Leaves before the copy below is made, so a hidden list costs no record copy and raises no
      // event.
      return;
    }
    // The event carries a shared copy of the whole record. The packet is only borrowed from the
    // caller, so a listener that keeps the list must hold the copy and not a reference to pkt.
    if (auto* bus = EventManager::inst())
      bus->OnPartyUpdateListInfoEvent(std::make_shared<C2S::sNetRecv_NtfyPartyListUpdateT>(pkt));
  });
}
void NetPushParty::OnNtfyPartyListCreate(const C2S::sNetRecv_NtfyPartyListCreateT& pkt) {
  Guarded("OnNtfyPartyListCreate", [&](DataManager&) {
    // The terrain index goes first in all four of these events, which lets a listener ignore a
    // change to the list of another map.
    if (auto* bus = EventManager::inst()) bus->OnPartyNtfyCreate(pkt.TerrainIdx, pkt.PartyInfo);
  });
}
void NetPushParty::OnNtfyPartyListDestroy(const C2S::sNetRecv_NtfyPartyListDestroyT& pkt) {
  Guarded("OnNtfyPartyListDestroy", [&](DataManager&) {
    if (auto* bus = EventManager::inst()) bus->OnPartyNtfyDestory(pkt.TerrainIdx, pkt.PartyId);
  });
}
void NetPushParty::OnNtfyPartyListJoin(const C2S::sNetRecv_NtfyPartyListJoinT& pkt) {
  Guarded("OnNtfyPartyListJoin", [&](DataManager&) {
    if (auto* bus = EventManager::inst()) bus->OnPartyNtfyJoin(pkt.TerrainIdx, pkt.PartyId, pkt.MemberInfo);
  });
}
void NetPushParty::OnNtfyPartyListLeave(const C2S::sNetRecv_NtfyPartyListLeaveT& pkt) {
  Guarded("OnNtfyPartyListLeave", [&](DataManager&) {
    // Passes only the user's uid, where the join event passes the full member record: removing an
    // entry needs the key alone.
    if (auto* bus = EventManager::inst()) bus->OnPartyNtfyLeave(pkt.TerrainIdx, pkt.PartyId, pkt.UserUid);
  });
}

// ---- Instanced dungeons.

void NetPushParty::OnNtfyInstanceEnterReady(const C2S::sNetRecv_NtfyInstanceEnterReadyT& pkt) {
  // One call for each user, since the packet names a single UserUid with its Ready flag. Any tally
  // over the party has to be kept by the model.
  Guarded("OnNtfyInstanceEnterReady",
          [&](DataManager& dm) { dm.InstanceDungeonData().RecvPkt_NtfyInstanceEnterReady(pkt.UserUid, pkt.Ready); });
}
void NetPushParty::OnNtfyInstanceSkipCutScene(const C2S::sNetRecv_NtfyInstanceSkipCutSceneT& pkt) {
  Guarded("OnNtfyInstanceSkipCutScene", [&](DataManager&) {
    // Passes both numbers as received. With a SkipCount of 2 and a MaxCount of 4 listeners get 2
    // and 4, and comparing them is left to them.
    if (auto* bus = EventManager::inst()) bus->OnInstanceSkipCutScene(pkt.SkipCount, pkt.MaxCount);
  });
}
void NetPushParty::OnNtfyInstanceClearList(const C2S::sNetRecv_NtfyInstanceClearListT& pkt) {
  Guarded("OnNtfyInstanceClearList",
          [&](DataManager& dm) { dm.InstanceDungeonData().RecvPkt_NtfyInstanceClearList(pkt); });
}
void NetPushParty::OnNtfyInstanceInfo(const C2S::sNetRecv_NtfyInstanceInfoT& pkt) {
  Guarded("OnNtfyInstanceInfo", [&](DataManager& dm) {
    // The dungeon is known before its state change is announced.
    auto& dungeon = dm.InstanceDungeonData();
    // Both calls share one Guarded body, so if this one throws, the state change below is skipped
    // too and no state is announced for a dungeon that was not set.
    dungeon.SetInstanceData(pkt.Idx, pkt.Difficulty);
    // The flag tells the model that the state came with the dungeon's full info.
    // OnNtfyInstanceChangeState calls the same method with false, so the model can tell the two
    // sources apart and both paths have to be kept in mind when it changes.
    dungeon.RecvPkt_NtfyInstanceChangeState(pkt.State, true);
  });
}
void NetPushParty::OnNtfyInstanceChangeState(const C2S::sNetRecv_NtfyInstanceChangeStateT& pkt) {
  Guarded("OnNtfyInstanceChangeState",
          [&](DataManager& dm) { dm.InstanceDungeonData().RecvPkt_NtfyInstanceChangeState(pkt.State, false); });
}
void NetPushParty::OnNtfyInstanceRewardInfo(const C2S::sNetRecv_NtfyInstanceRewardInfoT& pkt) {
  Guarded("OnNtfyInstanceRewardInfo",
          [&](DataManager& dm) { dm.InstanceDungeonData().RecvPkt_NtfyInstanceRewardInfo(pkt); });
}
void NetPushParty::OnNtfyInstanceSpawnStepStart(const C2S::sNetRecv_NtfyInstanceSpawnStepStartT& pkt) {
  Guarded("OnNtfyInstanceSpawnStepStart", [&](DataManager&) {
    // Wave starts are published as an event and not recorded in the dungeon model, so a listener
    // that registers later cannot ask this seam for the current step.
    if (auto* bus = EventManager::inst()) bus->OnTSEventSpawnStartEvent(pkt.InstanceSpawnIdx, pkt.Step);
  });
}
void NetPushParty::OnNtfyInstanceResult(const C2S::sNetRecv_NtfyInstanceResultT& pkt) {
  Guarded("OnNtfyInstanceResult", [&](DataManager& dm) { dm.InstanceDungeonData().RecvPkt_NtfyInstanceResult(pkt); });
}
void NetPushParty::OnNtfyInstanceClearCondtionMobKillInfo(
    const C2S::sNetRecv_NtfyInstanceClearCondtionMobKillInfoT& pkt) {
  Guarded("OnNtfyInstanceClearCondtionMobKillInfo",
          [&](DataManager& dm) { dm.InstanceDungeonData().RecvPkt_NtfyInstanceClearCondtionMobKillInfo(pkt); });
}
void NetPushParty::OnNtfyRewardChoiceStart(const C2S::sNetRecv_NtfyRewardChoiceStartT& pkt) {
  // The start, choice and finish pushes reach the model in the order they arrive. Nothing here
  // checks that a start came before a choice, so that rule has to be kept by the model.
  Guarded("OnNtfyRewardChoiceStart", [&](DataManager& dm) { dm.RewardChoiceData().RecvPkt_NtfyRewardChoiceStart(pkt); });
}
void NetPushParty::OnNtfyRewardChoice(const C2S::sNetRecv_NtfyRewardChoiceT& pkt) {
  Guarded("OnNtfyRewardChoice", [&](DataManager& dm) { dm.RewardChoiceData().RecvPkt_NtfyRewardChoice(pkt); });
}
void NetPushParty::OnNtfyRewardChoiceFinish(const C2S::sNetRecv_NtfyRewardChoiceFinishT& pkt) {
  Guarded("OnNtfyRewardChoiceFinish",
          [&](DataManager& dm) { dm.RewardChoiceData().RecvPkt_NtfyRewardChoiceFinish(pkt); });
}

}  // namespace VORN
