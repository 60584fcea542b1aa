/*
 * Keeps the player's party in step with the server. Replies to requests and server pushes end in
 * the same few routines, which build, edit or clear the party record and its member list; the
 * event bus then tells the screens. Reply handlers that touch this state look it up again through
 * DataManager instead of holding a pointer. Beside the party runs the hunt that follows the
 * leader: one mode is active, another may be kept aside until his pawn is found, and the leader's
 * pawn id ties them together. The leader's uid, his member flag and his slot index must change
 * together.
 */
#include "state/models/cPartyData.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "framework/MyDebug.h"
#include "messages/common/ChatRecords_generated.h"
#include "messages/common/Records_records.h"
#include "net/chat/ChatLog.h"
#include "net/tcp/NetworkManager.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/cBasePawnData.h"
#include "state/cCharacterData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cBaronData.h"
#include "state/models/ModelServices.h"
#include "state/models/cInstanceDungeonData.h"
#include "tables/TableQueries.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cPartyBonusTable.h"
#include "tables/gen/cPartyPenaltyTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

using namespace statedetail;
namespace C2S = NetPacket::C2S;

namespace {

// What the party events carry for a failure the server gave no code for.
const eNetResultType kPartyFailed = static_cast<eNetResultType>(-1);

// Null while there is no DataManager. Reply handlers call this instead of capturing the object, so
// a reply that arrives when the state is gone is dropped.
cPartyData* Party() {
  auto* dm = DataManager::inst();
  return dm ? &dm->PartyData() : nullptr;
}

cInstanceDungeonData* Dungeon() {
  auto* dm = DataManager::inst();
  return dm ? &dm->InstanceDungeonData() : nullptr;
}

// The fallback also answers when the system value table is not there.
int32_t PartySystemInt(const char* key, int32_t fallback) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, fallback) : fallback;
}

void LogPartyFailure(const char* operation, eNetResultType result) {
  MyDebug::LogErrorFormat("{0} : {1}", {std::string(operation), EnumNameeNetResultType(result)});
}

void OpenMessagePanel(std::string_view key) { Utils::OpenMsg(key); }

// Shuts the outlaw-support question when the player leaves it unanswered.
constexpr std::string_view kBaronReactionDelayKey = "PARTY_DATA_BARON_REACTION_CHECK";

void CloseStateWindow(std::string_view className) { ModelServices::Windows().CloseWindow(className, false); }

}  // namespace

// --- Lifecycle -------------------------------------------------------------------

cPartyData::cPartyData()
    : _curPartyHuntType(std::make_unique<rx::ReactiveProperty<eNetPartyHuntType>>(eNetPartyHuntType::NONE)) {}

// The subscriptions and the expulsion timer hold callbacks that capture this object, so they are
// ended before its fields go.
cPartyData::~cPartyData() {
  _leaderExpulsionSubscriber.Dispose();
  for (auto& s : _subscriptions) s.Dispose();
}

// Can be run again: the former subscriptions are disposed first, so no event is handled twice. A
// null object returns before that and leaves the existing subscriptions in place.
void cPartyData::Initialize(engine::GameObject* main) {
  if (!main) return;
  for (auto& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
  _subscriptions.push_back(rx::AddTo(
      EventManager::OnEventAsObservable<cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS)
          .Subscribe([this](const std::shared_ptr<cPawnUpdateStatusEvent>& e) {
            // Status events are not limited to the party, so the pawn is matched to it before the
            // member records are searched. The player's own heroes pass this test as well.
            if (e && HasParty() && IsPartyMemberPawn(e->_pawnId)) OnPawnUpdateStatus(e->_pawnId, e->_hp, e->_hpMax);
          }),
      main));
  _subscriptions.push_back(rx::AddTo(EventManager::OnEventAsObservable(eEventType::INSTANCE_ENTER_READY)
                                         .Subscribe([this](const EventManager::Record&) { CheckLeaderExpulsion(); }),
                                     main));
  if (auto* dm = DataManager::inst())
    _subscriptions.push_back(rx::AddTo(dm->UserAutoHunting().Subscribe([this](const bool& on) {
      // Switching auto hunting off ends following the leader too, including a mode that was only
      // kept aside. Switching it on changes nothing here.
      if (HasParty() && !on) ClearPartyAutoHuntData();
    }),
                                       main));
}

// Resets the state for a new session without the farewells of ClearPartyInfo: no chat channel is
// left and no party or minimap event is raised. The subscriptions made by Initialize stay.
void cPartyData::Init() {
  _partyInfo.reset();
  _partyMemberInfos.clear();
  _partyLeaderSlotIndex = 0;
  ClearPartyAutoHuntData();
  _baronReactionType = ePartyBaronReactionType::NONE;
  // A join reply lost with the last session would block that party for good,
  // and the last session's warning must not open in this one.
  _alreadySendedPartyJoin.clear();
  _leaderExpulsionSubscriber.Dispose();
  _leaderExpulsionSubscriber = {};
}

// --- Properties ------------------------------------------------------------------

bool cPartyData::IsLeader() const {
  auto* dm = DataManager::inst();
  // Decided by the uid in the party record, not by the flag on the member entry. Code that changes
  // the leader therefore has to write both.
  return _partyInfo && dm && _partyInfo->_leaderUid == dm->FamilyUid();
}

void cPartyData::SetPromotionText(std::string text) {
  if (_partyInfo) _partyInfo->_promotionText = std::move(text);
}

bool cPartyData::IsReady() const {
  auto* dm = DataManager::inst();
  if (!_partyInfo || !dm) return false;
  // A player who is not in the member list yet counts as not ready.
  const auto* own = FindMember(dm->FamilyUid());
  return own && own->_isReady;
}

// The leader is passed over, since he has no need to mark himself ready. A party with nobody but
// the leader therefore answers true.
bool cPartyData::IsAllReady() const {
  if (!_partyInfo) return false;
  for (const auto& m : _partyMemberInfos)
    if (m->_familyUid != _partyInfo->_leaderUid && !m->_isReady) return false;
  return true;
}

// --- Party building ----------------------------------------------------------------

void cPartyData::SetupPartyInfo(const NetPacket::sNetPartyInfoT& info) {
  // The player has a party now, so the remembered join requests are forgotten and those parties
  // can be asked again later.
  _alreadySendedPartyJoin.clear();
  auto* dm = DataManager::inst();
  auto* dungeon = Dungeon();
  if (!_partyInfo) {
    _partyInfo = std::make_unique<cPartyInfo>(info);
  } else {
    // The player went from one party straight into another, so his name is taken out of the old
    // party's entry. This must come before Set, which puts the new party's record in place of the
    // old id.
    if (_partyInfo->_partyId != info.PartyId && dungeon && dm)
      dungeon->RemoveDungeonPartyMember(_partyInfo->_partyId, dm->FamilyName());
    _partyInfo->Set(info);
  }
  if (dungeon) {
    // A party without an option resets the selection to 0 and NONE, or the dungeon of the former
    // party would stay selected.
    if (info.Option)
      dungeon->SetInstanceData(info.Option->InstanceIdx, info.Option->Difficulty);
    else
      dungeon->SetInstanceData(0, eNetMapDifficulty::NONE);
  }
  RefreshAdvantage();
  NetworkManager::inst().EnterChatType(eNetChatType::PARTY, 0, _partyInfo->_partyId);
  // The list is rebuilt, not merged, so members missing from the new record disappear. The slot
  // index starts at 0 again and AddMemberInfo moves it once the leader's entry comes by.
  _partyMemberInfos.clear();
  _partyLeaderSlotIndex = 0;
  for (const auto& member : info.MemberInfos) {
    if (!member) continue;
    AddMemberInfo(*member);
    if (auto* bus = Bus()) bus->OnMinimapPawnIconChange(member->UserUid);
  }
  // Handed over last, when the members and the leader's uid are in place.
  if (dungeon) dungeon->SetMyDungeonParty(_partyInfo.get());
}

void cPartyData::AddMemberInfo(const NetPacket::sNetPartyMemberInfoT& info) {
  _partyMemberInfos.push_back(std::make_shared<cPartyMemberInfo>(info));
  if (!info.IsLeader) return;
  // The entry was just appended, so its index is the size minus one: a leader who comes third gets
  // slot 2. The leader flag on a member also overrides the uid that the party record brought.
  _partyLeaderSlotIndex = static_cast<int32_t>(_partyMemberInfos.size() - 1);
  if (_partyInfo) _partyInfo->_leaderUid = info.UserUid;
}

void cPartyData::ClearPartyInfo() {
  if (!_partyInfo) return;
  // The uids are copied before the list is cleared, because the icon events go out afterwards,
  // when a listener that asks already finds no party.
  std::vector<uint64_t> uids;
  auto* dm = DataManager::inst();
  for (const auto& m : _partyMemberInfos) {
    uids.push_back(m->_familyUid);
    if (dm)
      for (const auto& hero : m->_partyCharacterInfo) dm->RemoveEmptyPawnOtherData(hero->ActorId);
  }
  NetworkManager::inst().ExitChatType(eNetChatType::PARTY);
  // Needs the party id, so it has to run before the record is reset.
  if (auto* dungeon = Dungeon()) dungeon->RemoveDungeonPartyList(_partyInfo->_partyId);
  _partyInfo.reset();
  _partyMemberInfos.clear();
  _partyLeaderSlotIndex = 0;
  ClearPartyAutoHuntData();
  if (auto* bus = Bus())
    for (uint64_t uid : uids) bus->OnMinimapPawnIconChange(uid);
  _baronReactionType = ePartyBaronReactionType::NONE;
  // Pawn id 0 means that the leader has no target.
  if (auto* bus = Bus()) bus->OnPartyUpdateLeaderTargetEvent(0);
}

// An unknown uid changes nothing, so a second leave message for the same member has no effect on
// the list.
void cPartyData::RemoveMemberInfo(uint64_t familyUid) {
  const auto it = std::find_if(_partyMemberInfos.begin(), _partyMemberInfos.end(),
                               [&](const MemberPtr& m) { return m->_familyUid == familyUid; });
  if (it == _partyMemberInfos.end()) return;
  if (auto* dm = DataManager::inst())
    for (const auto& hero : (*it)->_partyCharacterInfo) dm->RemoveEmptyPawnOtherData(hero->ActorId);
  _partyMemberInfos.erase(it);
  // The slot index must follow the leader's entry, or a later leader change
  // would take the flag from whoever moved into the old slot.
  _partyLeaderSlotIndex = 0;
  // With the leader in slot 1, removing the member in slot 0 moves him to slot 0, and the search
  // finds him there. If the leader himself was removed, no entry carries the flag and the index
  // rests at 0 until a new leader is named.
  for (size_t i = 0; i < _partyMemberInfos.size(); ++i)
    if (_partyMemberInfos[i]->_isLeader) {
      _partyLeaderSlotIndex = static_cast<int32_t>(i);
      break;
    }
}

// --- Requests ----------------------------------------------------------------------

void cPartyData::SendPkt_PartyCreate(eNetPartyType type, eNetPartyJoinType joinType, eNetPartyInviteType inviteType,
                                     std::string noticeText, int64_t instanceIndex, eNetMapDifficulty difficulty,
                                     bool isPrivate, int64_t mapIndex, uint16_t levelMin, uint16_t levelMax) {
  // Inside a party the request is still allowed in some cases. A dungeon party is refused just to
  // a leader, whatever his present party is; for the other types a party of the same type is what
  // blocks the request. The rest is left to the server.
  if (_partyInfo) {
    if (type == eNetPartyType::INSTANCE && IsLeader()) return;
    if (type != eNetPartyType::INSTANCE && type == _partyInfo->_partyType) return;
  }
  SendOrRefuse<C2S::sNetRecv_PartyCreateT>(
      [&](NetworkManager& nm, auto cb) {
        nm.SendPartyCreate(type, joinType, inviteType, std::move(noticeText), instanceIndex, difficulty, isPrivate,
                           mapIndex, levelMin, levelMax, std::move(cb));
      },
      [instanceIndex, difficulty](std::shared_ptr<C2S::sNetRecv_PartyCreateT> reply) {
        auto* self = Party();
        if (!self) return;
        if (reply->Result != eNetResultType::SUCCESS) {
          LogPartyFailure("SendPkt_PartyCreate", reply->Result);
          // The popup gets the dungeon that was asked for, kept in the capture, because a failed
          // creation leaves no party to read it from.
          cInstanceDungeonData::OpenDungeonErrorPopup(instanceIndex, difficulty, reply->Result, false);
          if (auto* bus = Bus()) bus->OnPartyCreateEvent(reply->Result);
          return;
        }
        // The party is set up before the event, so listeners that ask for it find it.
        if (reply->PartyInfo) self->SetupPartyInfo(*reply->PartyInfo);
        if (auto* bus = Bus()) bus->OnPartyCreateEvent(eNetResultType::SUCCESS);
      });
}

void cPartyData::SendPkt_PartyInvite(const std::string& familyName) {
  if (!_partyInfo) return;
  // The invitation is sent without a reply handler, so the message does not wait for a result.
  OpenMessagePanel("MSG_PARTY_INVITE_TEXT");
  NetworkManager::inst().SendNtfyPartyInvite(familyName);
}

void cPartyData::SendPkt_PartyInviteAnswer(eNetPartyInviteAnswerType answer, uint64_t partyId) {
  SendOrRefuse<C2S::sNetRecv_PartyInviteAnswerT>(
      [&](NetworkManager& nm, auto cb) { nm.SendPartyInviteAnswer(answer, partyId, std::move(cb)); },
      [](std::shared_ptr<C2S::sNetRecv_PartyInviteAnswerT> reply) {
        auto* self = Party();
        if (!self) return;
        // Two refusals show the player a message and the others are just logged. Unlike
        // SendPkt_PartyJoin, a refused answer raises no join event.
        switch (reply->Result) {
          case eNetResultType::SUCCESS:
            if (reply->PartyInfo) self->SetupPartyInfo(*reply->PartyInfo);
            if (auto* bus = Bus()) bus->OnPartyJoinEvent(eNetResultType::SUCCESS, self->HasParty());
            CloseStateWindow("UIPopup_PartyList");
            return;
          case eNetResultType::INSTANCE_CHECK_NOT_CLEAR_PREV:
            LogPartyFailure("SendPkt_PartyInviteAnswer", reply->Result);
            Utils::OpenMsg("UI_POPUP_DUNGEON_PARTYDUNGEON_NOT_CLEAR_BEFORESTAGE_PARTY_TEXT");
            return;
          case eNetResultType::ALREADY_HAVE_ANOTHER_PARTY:
            LogPartyFailure("SendPkt_PartyInviteAnswer", reply->Result);
            Utils::OpenErrorMsg(reply->Result);
            return;
          default: LogPartyFailure("SendPkt_PartyInviteAnswer", reply->Result); return;
        }
      });
}

void cPartyData::SendPkt_PartyJoinRes(uint64_t partyId, uint64_t userUid, bool accept) {
  NetworkManager::inst().SendNtfyPartyJoinRes(partyId, userUid, accept);
}

void cPartyData::SendPkt_PartyJoin(uint64_t partyId) {
  // Asking for the party one is already in does nothing. The record is checked as well, because
  // the id alone proves nothing without a party.
  if (PartyId() == partyId && _partyInfo) return;
  // A party is asked once at a time: pressing join twice on the same entry sends one request. The
  // id stays in the list until the reply, a party setup or Init removes it.
  if (std::find(_alreadySendedPartyJoin.begin(), _alreadySendedPartyJoin.end(), partyId) !=
      _alreadySendedPartyJoin.end())
    return;
  _alreadySendedPartyJoin.push_back(partyId);
  SendOrRefuse<C2S::sNetRecv_PartyJoinT>(
      [&](NetworkManager& nm, auto cb) { nm.SendPartyJoin(partyId, std::move(cb)); },
      [partyId](std::shared_ptr<C2S::sNetRecv_PartyJoinT> reply) {
        auto* self = Party();
        if (!self) return;
        auto& pending = self->_alreadySendedPartyJoin;
        // Released before the result is looked at, so a player who was refused can try the same
        // party again.
        pending.erase(std::remove(pending.begin(), pending.end(), partyId), pending.end());
        auto* bus = Bus();
        switch (reply->Result) {
          case eNetResultType::SUCCESS:
            if (reply->PartyInfo) self->SetupPartyInfo(*reply->PartyInfo);
            CloseStateWindow("UIPopup_PartyList");
            if (bus) bus->OnPartyJoinEvent(eNetResultType::SUCCESS, self->HasParty());
            return;
          case eNetResultType::NOT_VALID_LEVEL_IN_PARTY:
            // Shown and raised like any refusal: a join screen waits on the event.
            LogPartyFailure("SendPkt_PartyJoin", reply->Result);
            Utils::OpenErrorMsg(reply->Result);
            if (bus) bus->OnPartyJoinEvent(kPartyFailed, self->HasParty());
            return;
          case eNetResultType::NOT_JOIN_PARTY_PRIVATE:
            LogPartyFailure("SendPkt_PartyJoin", reply->Result);
            Utils::OpenErrorMsg(reply->Result);
            // The party has gone private since it was listed. Its entry is removed first, so that
            // the list event after it shows the list without it.
            if (auto* dungeon = Dungeon()) dungeon->RemoveDungeonPartyList(partyId);
            if (bus) bus->OnCallEvent(eEventType::UPDATE_DUNGEON_PARTY_LIST);
            if (bus) bus->OnPartyJoinEvent(kPartyFailed, self->HasParty());
            return;
          default: {
            LogPartyFailure("SendPkt_PartyJoin", reply->Result);
            auto* dungeon = Dungeon();
            // The reply names no dungeon, so the popup takes the one now selected, or 0 and NONE
            // without dungeon data.
            cInstanceDungeonData::OpenDungeonErrorPopup(dungeon ? dungeon->InstanceIndex() : 0,
                                                        dungeon ? dungeon->Difficulty() : eNetMapDifficulty::NONE,
                                                        reply->Result, false);
            if (bus) bus->OnPartyJoinEvent(kPartyFailed, self->HasParty());
            return;
          }
        }
      });
}

void cPartyData::SendPkt_PartyLeave() {
  if (!_partyInfo) return;
  SendOrRefuse<C2S::sNetRecv_PartyLeaveT>(
      [&](NetworkManager& nm, auto cb) { nm.SendPartyLeave(std::move(cb)); },
      [](std::shared_ptr<C2S::sNetRecv_PartyLeaveT> reply) {
        auto* self = Party();
        if (!self) return;
        if (reply->Result == eNetResultType::SUCCESS) {
          // RecvPkt_NtfyPartyLeave clears the party too. Whichever comes second finds no party,
          // and ClearPartyInfo returns at once.
          self->ClearPartyInfo();
          if (auto* bus = Bus()) bus->OnPartyLeaveEvent(eNetResultType::SUCCESS, false);
          OpenMessagePanel("ERRMSG_PARTY_EXIT");
          return;
        }
        LogPartyFailure("SendPkt_PartyLeave", reply->Result);
        // The party stays, and the screens must not think otherwise.
        if (auto* bus = Bus()) bus->OnPartyLeaveEvent(kPartyFailed, self->HasParty());
        if (self->IsDungeonParty())
          cInstanceDungeonData::OpenDungeonErrorMsg(reply->Result);
        else
          Utils::OpenErrorMsg(reply->Result);
      });
}

void cPartyData::SendPkt_PartyKick(uint64_t familyUid) {
  if (!IsLeader()) return;
  SendOrRefuse<C2S::sNetRecv_PartyDeportT>(
      [&](NetworkManager& nm, auto cb) { nm.SendPartyDeport(familyUid, std::move(cb)); },
      [](std::shared_ptr<C2S::sNetRecv_PartyDeportT> reply) {
        // Success changes nothing here: the member is taken out of the list when
        // RecvPkt_NtfyPartyMemberLeave arrives.
        if (reply->Result == eNetResultType::SUCCESS) return;
        LogPartyFailure("SendPkt_PartyKick", reply->Result);
        Utils::OpenErrorMsg(reply->Result);
      });
}

void cPartyData::SendPkt_PartyChangeLeader(uint64_t familyUid) {
  if (!IsLeader()) return;
  SendOrRefuse<C2S::sNetRecv_PartyChangeLeaderT>(
      [&](NetworkManager& nm, auto cb) { nm.SendPartyChangeLeader(familyUid, std::move(cb)); },
      [](std::shared_ptr<C2S::sNetRecv_PartyChangeLeaderT> reply) {
        // As with a kick, the change itself is made by a push, RecvPkt_NtfyPartyChangeLeader, so a
        // success needs no work here.
        if (reply->Result == eNetResultType::SUCCESS) return;
        LogPartyFailure("SendPkt_PartyChangeLeader", reply->Result);
        Utils::OpenErrorMsg(reply->Result);
      });
}

// The return value tells whether the request was sent, not whether the server agreed. The party
// record is updated in RecvPkt_NtfyPartyChangePrivate.
bool cPartyData::SendPkt_PartyChangePrivate(bool isPrivate) {
  if (!IsLeader()) {
    Utils::OpenErrorMsg(eNetResultType::NOT_PARTY_LEADER);
    return false;
  }
  NetworkManager::inst().SendNtfyPartyChangePrivate(isPrivate);
  return true;
}

void cPartyData::SendPkt_PartyListEnter(int64_t mapIndex, bool isEnter) {
  SendOrRefuse<C2S::sNetRecv_PartyListEnterOutT>(
      [&](NetworkManager& nm, auto cb) { nm.SendPartyListEnterOut(mapIndex, isEnter, std::move(cb)); },
      [](std::shared_ptr<C2S::sNetRecv_PartyListEnterOutT> reply) {
        // A failure is logged but not shown to the player.
        if (reply->Result != eNetResultType::SUCCESS) LogPartyFailure("SendPkt_PartyListEnter", reply->Result);
      });
}

void cPartyData::SendPkt_PartyChangeHunt(eNetPartyHuntType type, bool enableAutoHunt) {
  // One request at a time. Several callers ask again on their own, when a pawn appears or a map
  // changes, and without this flag they would send the same request repeatedly.
  if (_isSendChangeHuntTypePacket) return;
  _isSendChangeHuntTypePacket = true;
  SendOrRefuse<C2S::sNetRecv_PartyChangeHuntT>(
      [&](NetworkManager& nm, auto cb) { nm.SendPartyChangeHunt(type, std::move(cb)); },
      [type, enableAutoHunt](std::shared_ptr<C2S::sNetRecv_PartyChangeHuntT> reply) {
        auto* self = Party();
        if (!self) return;
        // Dropped before the result is checked, so a refusal does not block the next request.
        self->_isSendChangeHuntTypePacket = false;
        if (reply->Result == eNetResultType::SUCCESS) {
          if (enableAutoHunt)
            if (auto* dm = DataManager::inst()) dm->UserAutoHunting().SetValue(true);
          // Must be stored before the check below, because FindPartyLeaderPawn searches by this
          // id. It also stays set when the leader is out of reach, which lets
          // PartyLeaderPawnAppear resume without a new request.
          self->_partyLeaderPawnId = reply->LeaderId;
          if (type != eNetPartyHuntType::NONE && !self->FindPartyLeaderPawn()) {
            // The leader is out of reach: keep the mode aside until his pawn
            // comes into sight, and say so only the first time.
            if (self->_savePartyHuntType == eNetPartyHuntType::NONE) {
              OpenMessagePanel("ERRMSG_PARTY_OVER_DISTANCE");
              self->_savePartyHuntType = type;
            }
            // Nothing is followed for now: the kept mode alone remembers what the player chose.
            self->_curPartyHuntType->SetValue(eNetPartyHuntType::NONE);
            return;
          }
          // The leader was found, or the player chose NONE. Either way no mode is left waiting.
          self->_savePartyHuntType = eNetPartyHuntType::NONE;
          self->_curPartyHuntType->SetValue(type);
          return;
        }
        LogPartyFailure("SendPkt_PartyChangeHunt", reply->Result);
        // These two refusals tell that the leader is elsewhere, so the player gets the distance
        // message. Other refusals are logged, and in both cases the active and the kept mode stay
        // as they were.
        if (reply->Result == eNetResultType::PARTY_LEADER_NOT_IN_SERVER ||
            reply->Result == eNetResultType::PARTY_LEADER_NOT_IN_MAP)
          OpenMessagePanel("ERRMSG_PARTY_OVER_DISTANCE");
      });
}

// Ends the hunt locally, without asking the server. The mode is changed last, so its subscribers
// find the other fields already cleared.
void cPartyData::ClearPartyAutoHuntData() {
  _partyLeaderPawnId = 0;
  _partyLeaderPawn = {};
  _isSendChangeHuntTypePacket = false;
  _savePartyHuntType = eNetPartyHuntType::NONE;
  _curPartyHuntType->SetValue(eNetPartyHuntType::NONE);
}

namespace {

// Where the popup sends the player: the kept map and position.
struct PartyMoveTarget {
  int64_t mapIndex = 0;
  engine::Vector3 pos;
};

// After an accepted summon or move: the quest tracker lets go of its quest.
void MoveToPartyTarget(eNetPartySummonType kind, const PartyMoveTarget& target) {
  if (auto* dm = DataManager::inst()) dm->QuestDatas().CurSelectedQuestIndex(0);
  auto& world = ModelServices::World();
  // NONE matches neither branch: the quest is released, but nobody moves.
  if (kind == eNetPartySummonType::TELEPORT) {
    // A warp takes two steps: first to a waypoint near the target, then on foot for the rest. The
    // walk is set up in the callback, because it has to start from the waypoint and not from the
    // old place.
    const int64_t waypoint = TableManager::Waypoint::FindNearbyWaypoint(target.mapIndex, target.pos);
    world.MoveWaypoint(waypoint, [target] {
      ModelServices::World().SetupAutoMoveLastDestination(target.mapIndex, target.pos, 0.1f);
    });
  } else if (kind == eNetPartySummonType::WALK) {
    // The walk starts at the lead hero; without one on the map there is no
    // start to walk from.
    const auto leader = world.GetLeaderPawn();
    if (!leader) {
      MyDebug::LogError("MoveToPartyTarget : no leader pawn to walk from");
      return;
    }
    auto* dm = DataManager::inst();
    world.SetupAutoMoveDestination(dm ? dm->curMapIndex() : 0, ModelServices::Pawns().WorldPosition(leader),
                                   target.mapIndex, target.pos, 0.1f);
  }
}

// The three-button popup of a summon or a move to the leader; `answer` gets
// the chosen move, or nothing when the player may not warp now.
void OpenPartyMovePopup(std::string_view text, std::string_view leftButton,
                        std::function<void(eNetPartySummonType)> answer) {
  DialogSetup setup;
  setup.title = TableManager::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  setup.contents = TableManager::GetLocalizeString(text);
  setup.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::MiddleButton | eDialogButtonType::RightButton;
  // The texts stand in button order: left, middle, right. The left one is the caller's, since a
  // summon is refused and a move is cancelled.
  setup.buttonTexts = {TableManager::GetLocalizeString(leftButton),
                       TableManager::GetLocalizeString("UI_PARTY_RECALL_PARTY_MEMBER_MOVE"),
                       TableManager::GetLocalizeString("UI_PARTY_RECALL_PARTY_MEMBER_WARP")};
  setup.onClickAction = [answer = std::move(answer)](eDialogButtonType button) {
    // Closed before the checks, so the dialog also goes away when the warp is turned down.
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    // Stays NONE for the left button, which is still passed on to the caller.
    auto kind = eNetPartySummonType::NONE;
    if (button == eDialogButtonType::MiddleButton) kind = eNetPartySummonType::WALK;
    if (button == eDialogButtonType::RightButton) {
      if (ModelServices::World().IsAnyMyPawnMezState()) {
        OpenMessagePanel("ERRMSG_SKILL_MEZ_WARP_CANNOT");
        // Returns without calling the answer, so neither caller sends a request.
        return;
      }
      kind = eNetPartySummonType::TELEPORT;
    }
    answer(kind);
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(setup));
}

}  // namespace

void cPartyData::RecvPkt_NtfyPartySummonMember(const C2S::sNetRecv_NtfyPartySummonMemberT& pkt) {
  if (!pkt.Location) return;
  PartyMoveTarget target{pkt.Location->TerrainIdx, {}};
  // A location without a position keeps the map and the default position.
  if (const auto& pos = pkt.Location->Pos) target.pos = {pos->X, pos->Y, pos->Z};
  // The target is captured by value: the popup is answered long after the packet this method was
  // given by reference.
  OpenPartyMovePopup("UI_PARTY_RECALL_PARTY_MEMBER_TEXT", "UI_REFUSING_BUTTON", [target](eNetPartySummonType kind) {
    SendOrRefuse<C2S::sNetRecv_PartySummonAnswerT>(
        [&](NetworkManager& nm, auto cb) { nm.SendPartySummonAnswer(kind, std::move(cb)); },
        [kind, target](std::shared_ptr<C2S::sNetRecv_PartySummonAnswerT> reply) {
          if (reply->Result != eNetResultType::SUCCESS) {
            LogPartyFailure("SendPartySummonAnswer", reply->Result);
            Utils::OpenErrorMsg(reply->Result);
            return;
          }
          // The move waits for the server's consent, so a refused summon leaves the player where
          // he is.
          MoveToPartyTarget(kind, target);
        });
  });
}

void cPartyData::SendPkt_PartyMoveLeader() {
  OpenPartyMovePopup("UI_PARTY_MOVE_LEADER_TEXT", "UI_CANCEL_BUTTON", [](eNetPartySummonType kind) {
    // The request carries no kind: the left button asks all the same.
    SendOrRefuse<C2S::sNetRecv_PartyMoveLeaderT>(
        [&](NetworkManager& nm, auto cb) { nm.SendPartyMoveLeader(std::move(cb)); },
        [kind](std::shared_ptr<C2S::sNetRecv_PartyMoveLeaderT> reply) {
          if (reply->Result != eNetResultType::SUCCESS) {
            LogPartyFailure("SendPkt_PartyMoveLeader", reply->Result);
            Utils::OpenErrorMsg(reply->Result);
            return;
          }
          if (!reply->Location) return;
          // Unlike a summon, the place comes with the reply: the player chooses how to move before
          // the leader's position is known here.
          PartyMoveTarget target{reply->Location->TerrainIdx, {}};
          if (const auto& pos = reply->Location->Pos) target.pos = {pos->X, pos->Y, pos->Z};
          MoveToPartyTarget(kind, target);
        });
  });
}

// --- Pushes ------------------------------------------------------------------------

void cPartyData::RecvPkt_NtfyPartyCreate(const C2S::sNetRecv_NtfyPartyCreateT& pkt) {
  // A failure leaves the present party untouched, but the event still goes out with the server's
  // code.
  if (pkt.Result != eNetResultType::SUCCESS) {
    LogPartyFailure("RecvPkt_NtfyPartyCreate", pkt.Result);
    Utils::OpenErrorMsg(pkt.Result);
    if (auto* bus = Bus()) bus->OnPartyCreateEvent(pkt.Result);
    return;
  }
  if (pkt.PartyInfo) SetupPartyInfo(*pkt.PartyInfo);
  if (auto* bus = Bus()) bus->OnPartyCreateEvent(eNetResultType::SUCCESS);
}

void cPartyData::RecvPkt_NtfyPartyJoin(const C2S::sNetRecv_NtfyPartyJoinT& pkt) {
  auto* bus = Bus();
  if (pkt.Result != eNetResultType::SUCCESS) {
    LogPartyFailure("RecvPkt_NtfyPartyJoin", pkt.Result);
    auto* dungeon = Dungeon();
    cInstanceDungeonData::OpenDungeonErrorPopup(dungeon ? dungeon->InstanceIndex() : 0,
                                                dungeon ? dungeon->Difficulty() : eNetMapDifficulty::NONE, pkt.Result,
                                                false);
    // The event carries the general failure value, as in SendPkt_PartyJoin; the server's own code
    // goes to the log and the popup.
    if (bus) bus->OnPartyJoinEvent(kPartyFailed, HasParty());
  } else {
    if (pkt.PartyInfo) SetupPartyInfo(*pkt.PartyInfo);
    if (bus) bus->OnPartyJoinEvent(eNetResultType::SUCCESS, HasParty());
    if (pkt.PartyInfo && bus)
      for (const auto& m : pkt.PartyInfo->MemberInfos)
        if (m) bus->OnMinimapPawnIconChange(m->UserUid);
  }
  // The refresh inside SetupPartyInfo runs before the member list is rebuilt, so the rates are
  // worked out again with the new members.
  RefreshAdvantage();
}

void cPartyData::RecvPkt_NtfyPartyMemberJoin(const NetPacket::sNetPartyMemberInfoT& member) {
  // There is no party to add him to, so the message is logged and dropped.
  if (!_partyInfo) {
    MyDebug::LogErrorFormat("RecvPkt_NtfyPartyMemberJoin : no party, member {0}", {member.UserUid});
    return;
  }
  AddMemberInfo(member);
  // The dungeon data is handed the party again after each change of members, leader or privacy,
  // before the events go out.
  if (auto* dungeon = Dungeon()) dungeon->SetMyDungeonParty(_partyInfo.get());
  auto* bus = Bus();
  if (bus) bus->OnPartyJoinEvent(eNetResultType::SUCCESS, HasParty());
  RefreshAdvantage();
  if (bus) bus->OnMinimapPawnIconChange(member.UserUid);
  if (bus) bus->OnMinimapIconUpdate(0);
  NetworkManager::inst().SystemChatParty(eSystemChatType::MSG_PARTY_ACCEPT, member.UserUid, eNetLeaveType::NONE);
}

void cPartyData::RecvPkt_NtfyPartyLeave(const C2S::sNetRecv_NtfyPartyLeaveT& pkt) {
  // The party is cleared first, so a listener of the leave event already finds none.
  ClearPartyInfo();
  auto* bus = Bus();
  if (bus) bus->OnPartyLeaveEvent(eNetResultType::SUCCESS, false);
  if (bus) bus->OnMinimapIconUpdate(0);
  // Being removed, by deportation or by the instance, gets a different message from an ordinary
  // leave.
  const bool expelled = pkt.LeaveType == eNetLeaveType::DEPORT || pkt.LeaveType == eNetLeaveType::INSTANCE;
  OpenMessagePanel(expelled ? "ERRMSG_PARTY_EXPULSION" : "ERRMSG_PARTY_EXIT");
  RefreshAdvantage();
}

void cPartyData::RecvPkt_NtfyPartyMemberLeave(uint64_t familyUid, eNetLeaveType leaveType) {
  // Just logged: the steps below still run, and RemoveMemberInfo ignores a uid it does not find.
  if (!FindMember(familyUid)) MyDebug::LogErrorFormat("RecvPkt_NtfyPartyMemberLeave : not a member {0}", {familyUid});
  // Sent while the member is still listed. After the removal, PartyMemberName has no name for this
  // uid.
  NetworkManager::inst().SystemChatParty(eSystemChatType::MSG_PARTY_LEAVE, familyUid, leaveType);
  RemoveMemberInfo(familyUid);
  if (auto* dungeon = Dungeon()) dungeon->SetMyDungeonParty(_partyInfo.get());
  auto* bus = Bus();
  // Another member left, not the player, so the event carries whether the player still has a
  // party, unlike the fixed false in RecvPkt_NtfyPartyLeave.
  if (bus) bus->OnPartyLeaveEvent(eNetResultType::SUCCESS, HasParty());
  if (bus) bus->OnMinimapPawnIconChange(familyUid);
  if (bus) bus->OnMinimapIconUpdate(0);
  RefreshAdvantage();
}

void cPartyData::RecvPkt_NtfyPartyChangeLeader(uint64_t familyUid) {
  if (!_partyInfo) return;
  _partyInfo->_leaderUid = familyUid;
  // Every entry still flagged loses the flag, wherever it stands now.
  for (const auto& m : _partyMemberInfos) m->_isLeader = false;
  const auto it = std::find_if(_partyMemberInfos.begin(), _partyMemberInfos.end(),
                               [&](const MemberPtr& m) { return m->_familyUid == familyUid; });
  if (it != _partyMemberInfos.end()) {
    // The index is the distance from the start of the list, so the second entry gives 1. The new
    // leader also loses his ready mark, which IsAllReady no longer looks at.
    _partyLeaderSlotIndex = static_cast<int32_t>(it - _partyMemberInfos.begin());
    (*it)->_isReady = false;
    (*it)->_isLeader = true;
  } else {
    MyDebug::LogErrorFormat("RecvPkt_NtfyPartyChangeLeader : not a member {0}", {familyUid});
  }
  // Relies on the uid written above. A player who became leader has nobody to follow, so his hunt
  // ends. Otherwise an active mode is requested again, because the reply brings the pawn id of the
  // new leader.
  if (IsLeader())
    ClearPartyAutoHuntData();
  else if (CurPartyHuntType() != eNetPartyHuntType::NONE)
    SendPkt_PartyChangeHunt(CurPartyHuntType(), true);
  if (auto* dungeon = Dungeon()) dungeon->SetMyDungeonParty(_partyInfo.get());
  if (auto* bus = Bus()) {
    bus->OnPartyChangeLeaderEvent(familyUid);
    bus->OnPartyUpdateLeaderTargetEvent(0);
  }
  NetworkManager::inst().SystemChatParty(eSystemChatType::MSG_PARTY_LEADER_CHANGE, familyUid, eNetLeaveType::NONE);
}

void cPartyData::RecvPkt_NtfyPartyChangePrivate(bool isPrivate) {
  if (!_partyInfo) return;
  _partyInfo->SetPrivate(isPrivate);
  if (auto* dungeon = Dungeon()) dungeon->SetMyDungeonParty(_partyInfo.get());
  if (auto* bus = Bus()) bus->OnPartyChangePrivateEvent(isPrivate);
}

void cPartyData::RecvPkt_NtfyPartyChangeSetting(const C2S::sNetRecv_NtfyPartyChangeSettingT& pkt) {
  if (!_partyInfo) return;
  // A push without a notice text empties the stored one.
  _partyInfo->_promotionText = pkt.NoticeText.value_or(std::string());
  _partyInfo->_partyJoinType = pkt.JoinType;
  _partyInfo->_partyInviteType = pkt.InviteType;
  if (auto* bus = Bus()) bus->OnPartyChangeSettingEvent();
}

void cPartyData::RecvPkt_NtfyPartyMemberUpdateFamilyLevel(const C2S::sNetRecv_NtfyPartyMemberUpdateFamilyLevelT& pkt) {
  if (auto* m = FindMember(pkt.UserUid))
    m->_familyLevel = pkt.FamilyLevel;
  else
    MyDebug::LogErrorFormat("RecvPkt_NtfyPartyMemberUpdateFamilyLevel : not a member {0}", {pkt.UserUid});
  RaiseSlotRefresh();
  // The gap between the highest and the lowest family level picks the penalty row, so a new level
  // can change the rates.
  RefreshAdvantage();
}

void cPartyData::RecvPkt_NtfyPartyMemberUpdateBattePower(const C2S::sNetRecv_NtfyPartyMemberUpdateBattlePowerT& pkt) {
  if (auto* m = FindMember(pkt.UserUid))
    m->_battlePower = pkt.BattlePower;
  else
    MyDebug::LogErrorFormat("RecvPkt_NtfyPartyMemberUpdateBattePower : not a member {0}", {pkt.UserUid});
  RaiseSlotRefresh();
  RefreshAdvantage();
}

void cPartyData::RecvPkt_NtfyPartyMemberUpdateTerrain(const C2S::sNetRecv_NtfyPartyMemberUpdateTerrainT& pkt) {
  auto* dm = DataManager::inst();
  if (auto* m = FindMember(pkt.UserUid); m && dm) {
    m->_terrainIdx = pkt.TerrainIdx;
    m->_serverId = pkt.ServerId;
    const bool sameMap = pkt.TerrainIdx == dm->curMapIndex();
    const bool isPlayer = m->_familyUid == dm->FamilyUid();
    // A leader who is on the player's map may be followed again: a kept mode without a pawn id is
    // requested anew, and the reply brings the id. A leader on another map has no pawn here, so
    // the reference and the id are dropped.
    if (m->_isLeader) {
      if (sameMap) {
        if (_partyLeaderPawnId == 0 && _savePartyHuntType != eNetPartyHuntType::NONE)
          SendPkt_PartyChangeHunt(_savePartyHuntType, true);
      } else {
        if (!isPlayer)
          for (const auto& hero : m->_partyCharacterInfo) hero->CurHP = 0;
        _partyLeaderPawn = {};
        _partyLeaderPawnId = 0;
      }
    } else if (!sameMap && !isPlayer) {
      // Heroes on another map count as having no health, so HasAlivePartyMember and the health
      // checks pass over them. The player's own records are left alone, since his state is known
      // directly.
      for (const auto& hero : m->_partyCharacterInfo) hero->CurHP = 0;
    }
  } else if (!m) {
    MyDebug::LogErrorFormat("RecvPkt_NtfyPartyMemberUpdateTerrain : not a member {0}", {pkt.UserUid});
  }
  if (auto* bus = Bus()) bus->OnMinimapIconUpdate(0);
  RaiseSlotRefresh();
  // RefreshAdvantage counts the members on the player's map and server, so a change of place can
  // change the rates.
  RefreshAdvantage();
}

void cPartyData::RecvPkt_NtfyPartyMemberUpdateCharacter(const C2S::sNetRecv_NtfyPartyMemberUpdateCharacterT& pkt) {
  if (!pkt.CharacterInfo) {
    MyDebug::LogError("RecvPkt_NtfyPartyMemberUpdateCharacter : no character info");
    return;
  }
  if (auto* m = FindMember(pkt.CharacterInfo->UserUid))
    m->SetPartyMember(*pkt.CharacterInfo);
  else
    MyDebug::LogErrorFormat("RecvPkt_NtfyPartyMemberUpdateCharacter : not a member {0}", {pkt.CharacterInfo->UserUid});
  if (auto* bus = Bus()) bus->OnMinimapIconUpdate(0);
  RaiseSlotRefresh();
}

void cPartyData::RecvPkt_NtfyPartyMemberCharacter(const C2S::sNetRecv_NtfyPartyMemberCharacterT& pkt) {
  auto* dm = DataManager::inst();
  const uint64_t own = dm ? dm->FamilyUid() : 0;
  for (const auto& m : _partyMemberInfos) {
    // The push is matched against the members, not the other way round. A member it leaves out,
    // except the player, has his heroes set to zero health: with members 1, 2 and 3 and a push for
    // 1 and 2, the heroes of 3 go to 0.
    const auto it = std::find_if(pkt.CharacterInfos.begin(), pkt.CharacterInfos.end(),
                                 [&](const auto& info) { return info && info->UserUid == m->_familyUid; });
    if (it != pkt.CharacterInfos.end())
      m->SetPartyMember(**it);
    else if (m->_familyUid != own)
      for (const auto& hero : m->_partyCharacterInfo) hero->CurHP = 0;
  }
  RaiseSlotRefresh();
}

// --- Updates from the state and the screens ---------------------------------------------

void cPartyData::RefreshFamilyLv(uint64_t familyUid, int16_t level) {
  if (!_partyInfo) return;
  for (const auto& m : _partyMemberInfos)
    if (m->_familyUid == familyUid) m->_familyLevel = level;
  RaiseSlotRefresh();
}

void cPartyData::RefreshMembers(uint64_t familyUid, const std::vector<std::shared_ptr<cBasePawnData>>& pawns) {
  if (!_partyInfo) return;
  for (const auto& m : _partyMemberInfos) {
    if (m->_familyUid != familyUid) continue;
    // The hero records are built anew from the pawn data, so a hero who is no longer in the group
    // drops out. Null pawns are skipped.
    m->_partyCharacterInfo.clear();
    for (const auto& p : pawns) {
      if (!p) continue;
      auto hero = std::make_shared<NetPacket::sNetPartyCharacterInfoT>();
      hero->ActorId = p->PawnId();
      hero->CharIdx = p->GetTableIndex();
      hero->CurHP = p->Hp();
      hero->MaxHP = p->HpMax();
      m->_partyCharacterInfo.push_back(std::move(hero));
    }
  }
  RaiseSlotRefresh();
}

void cPartyData::RefreshUserBattlePower() {
  auto* dm = DataManager::inst();
  if (!_partyInfo || !dm) return;
  // The player's own figure is summed here from his filled slots: 1,200, an empty slot and 800
  // give 2,000. The figures of other members come by push.
  int32_t total = 0;
  for (const auto& slot : dm->UserPawnDatas()) {
    if (!slot || slot->IsCharacterEmpty()) continue;
    if (const auto hero = slot->CharacterData()) total = runtime::WrapAdd(total, hero->GetBattlePower(0));
  }
  if (auto* own = FindMember(dm->FamilyUid())) own->_battlePower = total;
  RaiseSlotRefresh();
}

void cPartyData::AllReadyCancel() {
  if (!_partyInfo) return;
  // The marks are cleared before the event, because the handler set up in Initialize answers it
  // with CheckLeaderExpulsion, which reads them.
  for (const auto& m : _partyMemberInfos) m->_isReady = false;
  if (auto* bus = Bus()) bus->OnCallEvent(eEventType::INSTANCE_ENTER_READY);
}

// Works out the experience and vis rates of the party. Members on the player's map and server with
// a hero in play are counted; their number picks a bonus row and their level gap a penalty row.
// Needs a fresh call whenever members, levels or places change.
void cPartyData::RefreshAdvantage() {
  auto* dm = DataManager::inst();
  if (!_partyInfo || !dm) return;
  const int64_t map = dm->curMapIndex();
  const int64_t server = dm->ServerId();
  // Starting values that the first counted member replaces. If nobody counts they stay unequal,
  // and the gap, -1 minus 2,147,483,647, still just fits an int32_t.
  int32_t highest = -1;
  int32_t lowest = INT32_MAX;
  int64_t counted = 0;
  for (const auto& m : _partyMemberInfos) {
    if (m->_terrainIdx != map || m->_serverId != server) continue;
    // A hero without an actor id is not in play. One hero in play is enough for the member to
    // count.
    const bool inPlay = std::any_of(m->_partyCharacterInfo.begin(), m->_partyCharacterInfo.end(),
                                    [](const auto& hero) { return hero->ActorId > 0; });
    if (!inPlay) continue;
    ++counted;
    highest = std::max<int32_t>(highest, m->_familyLevel);
    lowest = std::min<int32_t>(lowest, m->_familyLevel);
  }
  // 1.0 leaves the gain unchanged and stands when neither table has a fitting row.
  float exp = 1.0f;
  float vis = 1.0f;
  // Looked up by the members counted, not by the size of the party: of four members with one on
  // another map, row 3 is used. Levels 50 and 42 ask for penalty row 8, and equal levels ask for
  // none.
  const auto bonus = detail::Row(TableManager::partyBonusTable(), counted);
  const auto penalty = highest != lowest ? detail::Row(TableManager::partyPenaltyTable(), int64_t{highest - lowest})
                                         : nullptr;
  if (penalty) {
    // A penalty row of 100/100 is no penalty, and the size bonus applies.
    if (penalty->EXP_PENALTY == 100.0f && penalty->VIS_PENALTY == 100.0f && bonus) {
      // The tables hold percentages, so 110 becomes 1.1.
      exp = bonus->EXP_BONUS * 0.01f;
      vis = bonus->VIS_BONUS * 0.01f;
    } else {
      // A penalty replaces the bonus and is not multiplied with it: 80 in the penalty row gives
      // 0.8, even where the bonus row has 110.
      exp = penalty->EXP_PENALTY * 0.01f;
      vis = penalty->VIS_PENALTY * 0.01f;
    }
  } else if (bonus) {
    exp = bonus->EXP_BONUS * 0.01f;
    vis = bonus->VIS_BONUS * 0.01f;
  }
  _partyInfo->_advantageExp = exp;
  _partyInfo->_advantageVis = vis;
  if (auto* bus = Bus()) bus->OnPartyAdvantage(exp, vis);
}

void cPartyData::CheckLeaderExpulsion() {
  // The timer runs for the leader alone. A dungeon party that is not full stops it, and a full one
  // with everybody ready starts it; a full party still waiting for someone takes neither branch.
  if (!IsLeader()) return;
  auto* dungeon = Dungeon();
  if (!dungeon || !dungeon->IsDungeonFullParty())
    SetLeaderExpulsion(false);
  else if (IsAllReady())
    SetLeaderExpulsion(true);
}

void cPartyData::SetLeaderExpulsion(bool start) {
  // A pending timer is dropped in both cases, so starting again begins the full wait anew and two
  // timers never run together.
  _leaderExpulsionSubscriber.Dispose();
  _leaderExpulsionSubscriber = {};
  if (!start) {
    CloseStateWindow("UISystem_LeaderExpulsion");
    return;
  }
  // The window counts the last 10 seconds down itself.
  const int32_t seconds = PartySystemInt("DUNGEON_PARTYDUNGEON_LEADER_EXPULSION_TIME", 0) - 10;
  // A setting of 60 opens the window after 50 seconds. A setting of 5 would give -5, which is
  // raised to 0, so the window opens without a wait.
  _leaderExpulsionSubscriber = rx::MainThreadScheduler::Instance().Schedule(
      static_cast<float>(std::max(seconds, 0)), rx::TimeKind::Unscaled, [this] {
        // The timer has run, so its handle is emptied before the window opens.
        _leaderExpulsionSubscriber = {};
        ModelServices::Windows().OpenWindow("UISystem_LeaderExpulsion", {});
      });
}

// --- Queries -----------------------------------------------------------------------

cPartyMemberInfo* cPartyData::FindMember(uint64_t familyUid) const {
  // The pointer belongs to the list entry. Do not keep it across RemoveMemberInfo, SetupPartyInfo
  // or ClearPartyInfo, which drop entries.
  for (const auto& m : _partyMemberInfos)
    if (m->_familyUid == familyUid) return m.get();
  return nullptr;
}

// No value means that the uid is not a member, which keeps that case apart from a member with an
// empty name.
std::optional<std::string> cPartyData::PartyMemberName(uint64_t familyUid) const {
  if (const auto* m = FindMember(familyUid)) return m->_familyName;
  return std::nullopt;
}

bool cPartyData::IsPartyMember(uint64_t familyUid) const { return _partyInfo && FindMember(familyUid); }

bool cPartyData::IsPartyMemberPawn(int32_t pawnId) const {
  auto* dm = DataManager::inst();
  if (!_partyInfo || !dm) return false;
  // The player's own heroes belong to the party without a look at the list. Another pawn has to
  // have pawn data here, since its family uid is what is matched; an unknown pawn gives false.
  if (dm->IsUserPawn(pawnId)) return true;
  std::shared_ptr<cBasePawnData> pawn;
  return dm->TryGetPawnData(pawnId, pawn) && pawn && FindMember(pawn->FamilyUid());
}

bool cPartyData::IsPartyLeaderMemberPawn(int32_t pawnId) const {
  auto* dm = DataManager::inst();
  if (!_partyInfo || !dm) return false;
  // The player's own heroes are the leader's exactly when the player leads. Other pawns are
  // matched below against the entry with the leader flag.
  if (dm->IsUserPawn(pawnId)) return IsLeader();
  std::shared_ptr<cBasePawnData> pawn;
  if (!dm->TryGetPawnData(pawnId, pawn) || !pawn) return false;
  for (const auto& m : _partyMemberInfos)
    if (m->_isLeader && m->_familyUid == pawn->FamilyUid()) return true;
  return false;
}

// Counts the player's own heroes too, unlike IsObservePossible, which asks about the other
// members.
bool cPartyData::HasAlivePartyMember() const {
  if (!_partyInfo) return false;
  for (const auto& m : _partyMemberInfos)
    for (const auto& hero : m->_partyCharacterInfo)
      if (hero->CurHP > 0) return true;
  return false;
}

namespace {
// Each hero record of the members other than the player, until `f` says
// stop; nothing without a party or in a party of one.
template <class F>
bool AnyOtherMemberHero(const cPartyData& party, F&& f) {
  auto* dm = DataManager::inst();
  if (!dm || !party.HasParty() || party.PartyMemberInfos().size() <= 1) return false;
  for (const auto& m : party.PartyMemberInfos())
    if (m && m->_familyUid != dm->FamilyUid())
      for (const auto& hero : m->_partyCharacterInfo)
        if (hero && f(m->_familyUid, *hero)) return true;
  return false;
}

// The pawn data of a member's hero, none for a record without a hero uid:
// the first other player in sight with that hero uid, else the record's own
// pawn when it is the member's (other players' pawn data carries no hero
// uid outside the arena).
std::shared_ptr<cOtherPawnData> MemberHeroInSight(uint64_t familyUid, const NetPacket::sNetPartyCharacterInfoT& hero) {
  auto* dm = DataManager::inst();
  if (!dm || hero.CharUid <= 0) return nullptr;
  for (const auto& [id, other] : dm->OtherPawnDatas())
    if (other && other->CharUid() == static_cast<uint64_t>(hero.CharUid)) return other;
  auto own = dm->GetOtherPawnData(hero.ActorId, false);
  return own && own->FamilyUid() == familyUid ? own : nullptr;
}
}  // namespace

bool cPartyData::IsAnyNotFullHpPawn() const {
  return AnyOtherMemberHero(*this, [](uint64_t, const NetPacket::sNetPartyCharacterInfoT& h) {
    // Dead heroes do not count: 300 of 500 answers yes, 0 of 500 and 500 of 500 answer no.
    return h.CurHP > 0 && h.CurHP < h.MaxHP;
  });
}

bool cPartyData::IsAnyTargetPerUnderHpPawn(float ratio) const {
  return AnyOtherMemberHero(*this, [&](uint64_t, const NetPacket::sNetPartyCharacterInfoT& h) {
    // The limit itself is not under it: with a ratio of 0.5, 249 of 500 passes and 250 does not.
    // The check of the maximum keeps the division away from zero.
    return h.CurHP > 0 && h.MaxHP > 0 && static_cast<float>(h.CurHP) / static_cast<float>(h.MaxHP) < ratio;
  });
}

bool cPartyData::IsAnyMezStatePawn(eNetAbilityType type) const {
  return AnyOtherMemberHero(*this, [&](uint64_t family, const NetPacket::sNetPartyCharacterInfoT& h) {
    const auto pawn = MemberHeroInSight(family, h);
    // Buffs are read from pawn data, so a hero without any here counts as not affected.
    return pawn && pawn->IsContainsBuffType(type);
  });
}

bool cPartyData::IsAnyMezStatePawn(eNetBuffType type) const {
  return AnyOtherMemberHero(*this, [&](uint64_t family, const NetPacket::sNetPartyCharacterInfoT& h) {
    const auto pawn = MemberHeroInSight(family, h);
    if (!pawn) return false;
    // A buff stores the index of its ability, and the type comes from the ability's table row. A
    // buff without a row is passed over.
    for (const auto& [id, buff] : pawn->BuffDataDic())
      if (const auto ability = detail::Row(TableManager::skillAbilityTable(), buff._abilityIdx);
          ability && ability->ABILITY_BUFF_TYPE == type)
        return true;
    return false;
  });
}

// --- Following the leader ----------------------------------------------------------

bool cPartyData::FindPartyLeaderPawn() {
  // True when the leader's pawn id is known, his data is present, he stands within the hunt
  // distance of the player's lead hero and his pawn can be fetched. On success the reference is
  // kept for the other hunt methods.
  if (_partyLeaderPawnId == 0) return false;
  auto* dm = DataManager::inst();
  const auto leader = dm ? dm->GetOtherPawnData(_partyLeaderPawnId, false) : nullptr;
  if (!leader) return false;
  // Read at first use and then kept. 0 stands for not read yet, so a failed read is tried again at
  // the next call.
  if (_partyHuntLimitDistance == 0) {
    const auto* values = TableManager::systemValueTable();
    _partyHuntLimitDistance = values ? values->TryGetSingle("SQUAD_BATTLE_DISTANCE", 0.0f) : 0.0f;
  }
  auto& world = ModelServices::World();
  // Without the own lead hero on the map the leader counts as out of reach.
  const auto own = world.GetLeaderPawn();
  if (!own ||
      engine::Vector3::Distance(ModelServices::Pawns().WorldPosition(own), leader->Position()) > _partyHuntLimitDistance)
    return false;
  // The kept reference is reused just while it still carries the leader's id; after a change of
  // leader it may point to the former one, and a new one is fetched.
  if (_partyLeaderPawn && ModelServices::Pawns().PawnId(_partyLeaderPawn) == _partyLeaderPawnId) return true;
  _partyLeaderPawn = world.GetOtherPawn(_partyLeaderPawnId);
  return static_cast<bool>(_partyLeaderPawn);
}

bool cPartyData::PartyLeaderPawnAppear(int32_t pawnId) {
  // The return value tells whether the pawn belongs to the party, not whether the hunt was
  // resumed.
  if (!IsPartyMemberPawn(pawnId)) return false;
  if (_savePartyHuntType != eNetPartyHuntType::NONE && !_partyLeaderPawn && _partyLeaderPawnId != 0 &&
      FindPartyLeaderPawn()) {
    // The pawn id is known, so the kept mode resumes without asking the server. It is cleared
    // before the active mode is set, so subscribers do not see the same mode both waiting and
    // active.
    const auto resumed = _savePartyHuntType;
    _savePartyHuntType = eNetPartyHuntType::NONE;
    _curPartyHuntType->SetValue(resumed);
  } else if (_partyLeaderPawnId == 0 && _savePartyHuntType != eNetPartyHuntType::NONE) {
    // The id was lost when the leader went out of sight or changed map, so the request is sent
    // again to learn it.
    SendPkt_PartyChangeHunt(_savePartyHuntType, true);
  }
  return true;
}

void cPartyData::PartyLeaderPawnDisappear(int32_t pawnId) {
  // Other pawns vanish too; this is about the followed leader, and 0 means that none is followed.
  if (_partyLeaderPawnId == 0 || pawnId != _partyLeaderPawnId) return;
  _partyLeaderPawn = {};
  _partyLeaderPawnId = 0;
  // The running mode is kept, so that PartyLeaderPawnAppear or RescanPartyLeaderPawn can request
  // it again. The active mode is not changed here.
  _savePartyHuntType = CurPartyHuntType();
  if (auto* bus = Bus()) bus->OnPartyUpdateLeaderTargetEvent(0);
}

// Tries the same request as PartyLeaderPawnAppear without waiting for a pawn to appear. Nothing is
// sent unless a mode is kept and the leader's id is unknown.
void cPartyData::RescanPartyLeaderPawn() {
  if (_partyLeaderPawnId == 0 && _savePartyHuntType != eNetPartyHuntType::NONE)
    SendPkt_PartyChangeHunt(_savePartyHuntType, true);
}

ModelPawnRef cPartyData::GetGetPartyLeaderPawn() {
  if (CurPartyHuntType() == eNetPartyHuntType::NONE) return {};
  if (_partyLeaderPawn) return _partyLeaderPawn;
  // More than a getter: with a mode active but no pawn to follow, it tells the player and ends the
  // mode. The next call then returns at the first check, so the message is not repeated.
  OpenMessagePanel("ERRMSG_PARTY_OVER_DISTANCE");
  _curPartyHuntType->SetValue(eNetPartyHuntType::NONE);
  return {};
}

bool cPartyData::TryGetPartyLeaderPawn(ModelPawnRef& pawn) {
  // Brings the same side effects along: a false answer may have ended the hunt mode.
  pawn = GetGetPartyLeaderPawn();
  return static_cast<bool>(pawn);
}

bool cPartyData::IsNotDefaultAutoHuntType() const {
  // Looks at the reference directly, so asking neither shows a message nor ends the mode. The two
  // checks below it do not need the leader's pawn to be present.
  return HasParty() && CurPartyHuntType() != eNetPartyHuntType::NONE && _partyLeaderPawn && !IsLeader();
}

bool cPartyData::IsPartyLeaderAreaAutoHunt() const {
  return HasParty() && CurPartyHuntType() == eNetPartyHuntType::LEADER_AROUND && !IsLeader();
}

bool cPartyData::IsPartyLeaderTargetAutoHunt() const {
  return HasParty() && CurPartyHuntType() == eNetPartyHuntType::LEADER_TARGET && !IsLeader();
}

// True when the pawn is what the leader is fighting right now and it is still alive. A leader who
// merely has it selected is not enough.
bool cPartyData::EqulasPartyLeaderTarget(int32_t pawnId) {
  if (!HasParty()) return false;
  ModelPawnRef leader;
  // May end the hunt mode when the leader's pawn is gone, so this is not a pure query either.
  if (!TryGetPartyLeaderPawn(leader)) return false;
  auto& pawns = ModelServices::Pawns();
  const int32_t target = pawns.InteractionTargetPawnId(leader);
  if (target == 0 || target != pawnId || !pawns.IsFighting(leader)) return false;
  auto* dm = DataManager::inst();
  const auto targetData = dm ? dm->GetPawnData(target) : nullptr;
  return targetData && !targetData->IsDead();
}

bool cPartyData::ConfirmBaronReactoin(const std::shared_ptr<cOtherPawnData>& target) {
  // The question arises just while the player shares the leader's target. True comes back solely
  // when he has agreed and his baron state is still running; the other paths give false, also
  // while a popup or a request is open.
  if (!target || CurPartyHuntType() != eNetPartyHuntType::LEADER_TARGET) return false;
  auto* dm = DataManager::inst();
  if (!dm) return false;
  const int32_t pawnId = target->PawnId();
  auto onWait = [](std::shared_ptr<NetPacket::C2S::sNetRecv_ChangeBaronStateWaitT> reply) {
    if (reply->Result != eNetResultType::SUCCESS) return;
    auto* d = DataManager::inst();
    if (!d) return;
    d->BaronData().ChangeBaronState(*reply);
    // The yes is recorded when the server grants the state, not when the button is pressed.
    d->PartyData()._baronReactionType = ePartyBaronReactionType::YES;
  };
  // Shared by the popup's right button and the silent renewal. The pawn id is captured by value
  // because the popup may be answered after this call has returned.
  auto sendWait = [pawnId, onWait] {
    statedetail::SendOrRefuse<NetPacket::C2S::sNetRecv_ChangeBaronStateWaitT>(
        [&](NetworkManager& nm, auto cb) { nm.SendChangeBaronStateWait(pawnId, std::move(cb)); }, onWait);
  };
  if (_baronReactionType == ePartyBaronReactionType::YES) {
    if (dm->BaronData().CurBaronState() != eNetBaronStateType::NONE) return true;
    // His word holds for the party: the ended state is renewed unasked, and
    // he holds back until the server grants it.
    sendWait();
  } else if (_baronReactionType == ePartyBaronReactionType::NONE) {
    const auto hero = detail::Row(TableManager::characterBasicTable(), target->GetTableIndex());
    // Gives a text such as Foe(Lv.55 Knight); without a table row the last part is empty.
    const std::string label = runtime::Format(
        "{0}(Lv.{1} {2})", {target->GetName(), target->GetLevel(),
                            hero ? TableManager::GetLocalizeString(hero->CHARACTER_NAME_STRKEY) : std::string()});
    // A delay left from an earlier question is cancelled, or it could close the new popup too
    // soon.
    UpdateManager::CancelDelayCall(std::string(kBaronReactionDelayKey));
    UpdateManager::OnDelayCall(std::string(kBaronReactionDelayKey), 5.0f,
                               [] { Utils::Popups().CloseDialog(eDialogWindow::Common); });
    DialogSetup setup;
    setup.title = TableManager::GetLocalizeString("UI_OPTION_NOTIFICATION_TITLE");
    setup.contents = TableManager::GetLocalizeString("UI_BARON_PK_SUPPORT", {label});
    setup.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
    setup.buttonTexts = {TableManager::GetLocalizeString("UI_BTN_STRING_CANCEL"),
                         TableManager::GetLocalizeString("UI_BTN_STRING_OK")};
    setup.onClickAction = [sendWait](eDialogButtonType button) {
      // The left button sends nothing, and the reaction stays at NO.
      if (button == eDialogButtonType::RightButton) sendWait();
      // Without this the delay would still fire after an answer and close whatever common dialog
      // is open by then.
      UpdateManager::CancelDelayCall(std::string(kBaronReactionDelayKey));
      Utils::Popups().CloseDialog(eDialogWindow::Common);
    };
    Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(setup));
  }
  // Set before any answer is in, so repeated calls do not open a second popup or send a second
  // request. A granted request turns it into YES. After a refusal or silence it stays NO, and the
  // question returns once Init or ClearPartyInfo sets it back to NONE.
  _baronReactionType = ePartyBaronReactionType::NO;
  return false;
}

bool cPartyData::IsObservePossible() const {
  // Members on other maps have their records set to zero health, so they do not count as someone
  // to observe.
  return AnyOtherMemberHero(*this, [](uint64_t, const NetPacket::sNetPartyCharacterInfoT& h) { return h.CurHP > 0; });
}

// --- Private -----------------------------------------------------------------------

void cPartyData::OnPawnUpdateStatus(int32_t pawnId, int32_t hp, int32_t hpMax) {
  for (const auto& m : _partyMemberInfos)
    if (m->HasMatchPawn(pawnId)) {
      m->RefreshCharacterHp(pawnId, hp, hpMax);
      // The first member with this pawn takes the update and the search ends.
      return;
    }
}

void cPartyData::RaiseSlotRefresh() const {
  if (auto* bus = Bus()) bus->OnCallEvent(eEventType::PARTY_REFRESH_SLOT);
}

}  // namespace VORN
