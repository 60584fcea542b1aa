// The dungeon lobby's party list: the throttled list request, the player's
// own dungeon party kept in it, the leader's switch between field party and
// dungeon party, and the ready push.
#include <algorithm>
#include <utility>

#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

using namespace statedetail;
namespace C2S = NetPacket::C2S;

// --- InstancePartyListInfo ---------------------------------------------------------

InstancePartyListInfo::InstancePartyListInfo(const NetPacket::sNetPartyListInfoT& info) {
  PartyId = info.PartyId;
  InstanceIdx = info.InstanceIdx;
  Difficulty = info.Difficulty;
  IsPrivate = info.IsPrivate;
  MemberInfos = info.MemberInfos;
  instanceTable = detail::Row(TableManager::instanceBasicTable(), InstanceIdx, Difficulty);
  dungeonTable = detail::Row(TableManager::InstanceDungeonTable(), InstanceIdx, Difficulty);
  SortLeaderFirst();
}

// Rebuilds the entry from the player's own party. The dungeon is taken from cInstanceDungeonData,
// not from the party, so that data must be set before this runs. Without a DataManager the entry
// has index 0, difficulty NONE, null tables and no members.
void InstancePartyListInfo::SetInfo(const cPartyInfo& party) {
  auto* dm = DataManager::inst();
  const cInstanceDungeonData* dungeon = dm ? &dm->InstanceDungeonData() : nullptr;
  PartyId = party._partyId;
  InstanceIdx = dungeon ? dungeon->InstanceIndex() : 0;
  Difficulty = dungeon ? dungeon->Difficulty() : eNetMapDifficulty::NONE;
  IsPrivate = party._isPrivate;
  instanceTable = dungeon ? dungeon->InstanceTable() : nullptr;
  dungeonTable = dungeon ? dungeon->DungeonTable() : nullptr;
  // An entry already in the list is refilled through here, so the old rows must go first or each
  // update would add the members again.
  MemberInfos.AssignEmpty();
  if (dm)
    for (const auto& m : dm->PartyData().PartyMemberInfos()) {
      // The members come from PartyData and not from the argument, so the party passed in has to
      // be the player's own for the id and the rows to match.
      auto row = std::make_shared<NetPacket::sNetPartyListMemberInfoT>();
      row->FamilyName = m->_familyName;
      row->FamilyLevel = m->_familyLevel;
      row->LeaderCharacterIdx = m->_leaderCharIdx;
      row->IsLeader = m->_isLeader;
      row->IsInstanceReady = m->_isReady;
      MemberInfos.push_back(std::move(row));
    }
  SortLeaderFirst();
}

// Moves leader rows to the front and keeps the order of the rest: A, B (leader), C becomes B, A,
// C. A null row counts as a non-leader.
void InstancePartyListInfo::SortLeaderFirst() {
  auto& rows = MemberInfos.Items();
  std::stable_partition(rows.begin(), rows.end(), [](const auto& row) { return row && row->IsLeader; });
}

// --- The list ----------------------------------------------------------------------

void cInstanceDungeonData::SendPK_InstancePartyList(int64_t dungeonIndex, eNetMapDifficulty difficulty,
                                                    std::function<void()> action) {
  // The next allowed time is kept per dungeon index; difficulty plays no part in it. A dungeon not
  // asked for yet counts as 0. With a wait of 10, a request at 100 stores 110: one at 110 still
  // just runs the action, one at 110.5 is sent.
  const float* stored = ReflashPartyListInfoTimeDic.Find(dungeonIndex);
  ReflashPartyListInfoTime = stored ? *stored : 0.0f;
  const float now = engine::Time::time();
  if (!(ReflashPartyListInfoTime < now)) {
    // Asked again too soon: the lobby shows what it has.
    if (action) action();
    return;
  }
  const auto* values = TableManager::systemValueTable();
  const int32_t wait = values ? values->TryGetInt32("DUNGEON_PARTYDUNGEON_REFRESH_TIME", 0) : 0;
  // The old time is kept for the refusal branch. The new one is stored before sending, so a second
  // request made while the reply is pending is already held back.
  const float before = ReflashPartyListInfoTime;
  ReflashPartyListInfoTimeDic.Set(dungeonIndex, now + static_cast<float>(wait));
  SendOrRefuse<C2S::sNetRecv_InstancePartyListT>(
      [&](NetworkManager& nm, auto cb) { nm.SendInstancePartyList(dungeonIndex, difficulty, 0, std::move(cb)); },
      [action = std::move(action), dungeonIndex, before](std::shared_ptr<C2S::sNetRecv_InstancePartyListT> reply) {
        // The handler captures no this and looks the manager up again; if there is none, the reply
        // is dropped and the action does not run.
        auto* dm = DataManager::inst();
        if (!dm) return;
        auto& self = dm->InstanceDungeonData();
        if (IsRefusal()) {
          // No list came, whoever refused: the lobby keeps the list it
          // shows, and the refresh may be asked again at once.
          self.ReflashPartyListInfoTimeDic.Set(dungeonIndex, before);
          if (action) action();
          return;
        }
        // The reply replaces the whole list, which also drops the entry built locally for the
        // player's party. SetMyDungeonParty therefore has to follow the fill, and the action comes
        // last so that it sees the finished list.
        self.PartyList.clear();
        for (const auto& info : reply->List)
          if (info) self.PartyList.push_back(std::make_shared<InstancePartyListInfo>(*info));
        self.SetMyDungeonParty(dm->PartyData().PartyInfo());
        if (action) action();
      });
}

// Brings the list in line with the player's party. Null changes nothing, and a party of a type
// other than INSTANCE loses its entry.
void cInstanceDungeonData::SetMyDungeonParty(const cPartyInfo* party) {
  if (!party) return;
  if (party->_partyType != eNetPartyType::INSTANCE) {
    RemoveDungeonPartyList(party->_partyId);
    return;
  }
  for (const auto& entry : PartyList)
    if (entry->PartyId == party->_partyId) {
      // Updated in place, so the entry keeps its position and whoever shares the pointer sees the
      // new values.
      entry->SetInfo(*party);
      return;
    }
  auto entry = std::make_shared<InstancePartyListInfo>();
  entry->SetInfo(*party);
  PartyList.insert(PartyList.begin(), std::move(entry));
}

void cInstanceDungeonData::RemoveDungeonPartyList(uint64_t partyId) {
  const auto it = std::find_if(PartyList.begin(), PartyList.end(), [&](const auto& e) { return e->PartyId == partyId; });
  if (it != PartyList.end()) PartyList.erase(it);
}

// Takes one member out by family name. An unknown party or name removes no row. With two rows
// left, the first removal keeps the party listed and the second drops it.
void cInstanceDungeonData::RemoveDungeonPartyMember(uint64_t partyId, const std::string& familyName) {
  const auto it = std::find_if(PartyList.begin(), PartyList.end(), [&](const auto& e) { return e->PartyId == partyId; });
  if (it == PartyList.end()) return;
  auto& rows = (*it)->MemberInfos.Items();
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r && r->FamilyName == familyName; });
  if (row != rows.end()) rows.erase(row);
  // Erasing a row touched the entry's own member list, not PartyList, so the iterator is still
  // valid here.
  if (rows.empty()) PartyList.erase(it);
}

// Anyone but the party leader returns here without a request or a message.
void cInstanceDungeonData::SendPkt_PartyChangeInstance(eNetPartyType type, int64_t instanceIndex,
                                                       eNetMapDifficulty difficulty) {
  auto* dm = DataManager::inst();
  if (!dm || !dm->PartyData().IsLeader()) return;
  SendOrRefuse<C2S::sNetRecv_PartyChangeInstanceT>(
      [&](NetworkManager& nm, auto cb) { nm.SendPartyChangeInstance(type, instanceIndex, difficulty, std::move(cb)); },
      [instanceIndex, difficulty](std::shared_ptr<C2S::sNetRecv_PartyChangeInstanceT> reply) {
        // Success changes no state here: the party type and dungeon are set in
        // RecvPkt_NtfyPartyChangeInstance. Any other result is logged and shown in the error
        // popup.
        if (reply->Result == eNetResultType::SUCCESS) return;
        MyDebug::LogErrorFormat("SendPkt_PartyChangeInstance : {0}", {EnumNameeNetResultType(reply->Result)});
        OpenDungeonErrorPopup(instanceIndex, difficulty, reply->Result, false);
      });
}

void cInstanceDungeonData::RecvPkt_NtfyPartyChangeInstance(const C2S::sNetRecv_NtfyPartyChangeInstanceT& pkt) {
  auto* dm = DataManager::inst();
  cPartyInfo* party = dm ? dm->PartyData().PartyInfo() : nullptr;
  // The party's dungeon without a party: a party event now would mislead
  // every listener.
  if (!party) {
    MyDebug::LogErrorFormat("RecvPkt_NtfyPartyChangeInstance : no party, instance {0} ignored", {pkt.InstanceIdx});
    return;
  }
  // The order matters: SetMyDungeonParty branches on the party type, and SetInfo beneath it reads
  // the dungeon stored by SetInstanceData. The event goes last so that listeners find all three
  // updated.
  party->Set(pkt.PartyType);
  SetInstanceData(pkt.InstanceIdx, pkt.Difficulty);
  SetMyDungeonParty(party);
  if (auto* bus = Bus()) bus->OnPartyChangeInstanceEvent(pkt.PartyType);
}

void cInstanceDungeonData::RecvPkt_NtfyInstanceEnterReady(uint64_t familyUid, bool isReady) {
  auto* dm = DataManager::inst();
  if (auto* member = dm ? dm->PartyData().FindMember(familyUid) : nullptr)
    member->SetReady(isReady);
  else
    MyDebug::LogErrorFormat("RecvPkt_NtfyInstanceEnterReady : not a member {0}", {familyUid});
  // Raised even when the family was not found, so a listener cannot take it as proof that a ready
  // flag changed.
  if (auto* bus = Bus()) bus->OnCallEvent(eEventType::INSTANCE_ENTER_READY);
}

}  // namespace VORN
