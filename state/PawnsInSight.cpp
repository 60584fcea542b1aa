// The registries of the actors in sight: look-ups, the appear, move and
// disappear notices with the crowd limit, the delayed appear requests, the
// store of actors that left sight alive, and the own heroes' movement batch.
#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "shell/EventManager.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cPetData.h"
#include "state/models/cBaronData.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"

namespace VORN {

using NetPacket::sNetActorInfoT;
using Casting = std::shared_ptr<NetPacket::sNetCastingSkillInfoT>;

namespace {

// A missing position turns into a default vector, so notices without one can be handled without a
// null test at each use.
engine::Vector3 PosOf(const std::shared_ptr<NetPacket::sNetPositionT>& p) {
  return p ? engine::Vector3(p->X, p->Y, p->Z) : engine::Vector3();
}
float DirOf(const std::shared_ptr<NetPacket::sNetPositionT>& p) { return p ? p->Direction : 0.0f; }

// The entry of `store` that came in first.
template <class Map>
int32_t OldestIn(const Map& store) {
  // Scans the whole store for the smallest storedSequence, the number stamped when an entry is put
  // in. Empty entries are skipped. An empty store returns 0, so callers ask only when the store is
  // full.
  int32_t oldest = 0;
  uint64_t seq = UINT64_MAX;
  for (const auto& [id, data] : store)
    if (data && data->storedSequence < seq) {
      seq = data->storedSequence;
      oldest = id;
    }
  return oldest;
}

}  // namespace

// Gives null while there is no world or no current zone; callers have to test it each time.
IStateZoneWorld* DataManager::CurZoneWorld() const { return _services.world ? _services.world->curZoneWorld() : nullptr; }

// --- Look-ups --------------------------------------------------------------------

std::shared_ptr<cBasePawnData> DataManager::GetPawnData(int32_t pawnId) const {
  // The arena's own pawns come first, but a miss there falls through to the registries. After that
  // the order is own heroes, other players, monsters, mates. Waiting and disappeared pawns are not
  // searched, and the move notice relies on that to tell them from pawns in sight.
  if (IsCurArenaWorld())
    if (IStateZoneWorld* zone = CurZoneWorld())
      if (auto arena = zone->ArenaPawnData(pawnId)) return arena;
  for (const auto& slot : userPawnDatas)
    if (slot->PawnId() == pawnId) return slot;
  if (const auto* p = _otherPawnDatas.Find(pawnId)) return *p;
  if (const auto* p = _monsterPawnDatas.Find(pawnId)) return *p;
  if (const auto* p = _matePawnDatas.Find(pawnId)) return *p;
  return nullptr;
}

// The output is overwritten on failure too, with null.
bool DataManager::TryGetPawnData(int32_t pawnId, std::shared_ptr<cBasePawnData>& out) const {
  out = GetPawnData(pawnId);
  return out != nullptr;
}

bool DataManager::HasPawnData(int32_t pawnId) const { return GetPawnData(pawnId) != nullptr; }

bool DataManager::HasPawnData(uint64_t familyUid) const {
  for (const auto& slot : userPawnDatas)
    if (slot->CharUid() == familyUid) return true;
  for (const auto& [id, other] : _otherPawnDatas)
    if (other->FamilyUid() == familyUid) return true;
  return false;
}

// A slot whose pawn id is 0 would match a search for 0, which is why IsUserPawn, IsLeaderPawn and
// IsFollowPawn turn 0 away first.
std::shared_ptr<cUserPawnData> DataManager::GetUserPawnData(int32_t pawnId) const {
  for (const auto& slot : userPawnDatas)
    if (slot->PawnId() == pawnId) return slot;
  return nullptr;
}

bool DataManager::TryGetUserPawnData(int32_t pawnId, std::shared_ptr<cUserPawnData>& out) const {
  out = GetUserPawnData(pawnId);
  return out != nullptr;
}

// The waiting store is consulted only on request, since players in it are known but not shown.
std::shared_ptr<cOtherPawnData> DataManager::GetOtherPawnData(int32_t pawnId, bool includeWaiting) const {
  if (const auto* p = _otherPawnDatas.Find(pawnId)) return *p;
  if (includeWaiting)
    if (const auto* p = _waitAppearOtherPawnDatas.Find(pawnId)) return *p;
  return nullptr;
}

// Searches by table index, not pawn id. Several monsters of one kind may be in sight; the first
// one the iteration meets is returned.
bool DataManager::TryGetMonsterPawnData(int64_t tableIndex, std::shared_ptr<cMonsterPawnData>& out) const {
  out = nullptr;
  for (const auto& [id, m] : _monsterPawnDatas)
    if (m->GetTableIndex() == tableIndex) {
      out = m;
      return true;
    }
  return false;
}

bool DataManager::TryGetMatePawnData(int64_t tableIndex, std::shared_ptr<cMatePawnData>& out) const {
  out = nullptr;
  for (const auto& [id, m] : _matePawnDatas)
    if (m->GetTableIndex() == tableIndex) {
      out = m;
      return true;
    }
  return false;
}

// The result has three entries in slot order, including those of slots without a pawn, so the
// position in the list equals the slot index.
std::vector<uint64_t> DataManager::GetUserPawnCharUids() const {
  return {userPawnDatas[0]->CharUid(), userPawnDatas[1]->CharUid(), userPawnDatas[2]->CharUid()};
}

// Returns 0 when no owned hero has the table index, so 0 must be read as not found.
uint64_t DataManager::FindUserCharacterUid(int64_t tableIndex) const {
  for (const auto& [uid, hero] : _haveCharacterDatas)
    if (hero && hero->TableIndex() == tableIndex) return uid;
  return 0;
}

// On failure the output keeps what the caller had in it, unlike the pawn look-ups above, which
// reset theirs.
bool DataManager::TryGetCharacterData(int64_t tableIndex, std::shared_ptr<cCharacterData>& out) const {
  for (const auto& [uid, hero] : _haveCharacterDatas) {
    if (hero && hero->TableIndex() == tableIndex) {
      out = hero;
      return true;
    }
  }
  return false;
}

bool DataManager::IsUserPawnDataFromIdx(int64_t tableIndex) const {
  for (const auto& slot : userPawnDatas)
    if (slot->TableIndex() == tableIndex) return true;
  return false;
}

bool DataManager::IsUserPawn(int32_t pawnId) const {
  if (pawnId == 0 || _curMapAreaType == eNetAreaType::INSTANCE_PVP) return false;
  return GetUserPawnData(pawnId) != nullptr;
}

// Goes by slot: leaderSlotIndex is used as an array index unchecked and must stay within the three
// slots. IsFollowPawn goes by _leaderUid instead, so both values must be changed together.
bool DataManager::IsLeaderPawn(int32_t pawnId) const {
  return pawnId != 0 && userPawnDatas[static_cast<size_t>(leaderSlotIndex)]->PawnId() == pawnId;
}

bool DataManager::IsFollowPawn(int32_t pawnId) const {
  if (pawnId == 0) return false;
  const auto slot = GetUserPawnData(pawnId);
  return slot && slot->CharUid() != _leaderUid;
}

// An id that belongs to no own hero gives false, so false does not prove that the pawn lives.
bool DataManager::IsUserPawnDead(int32_t pawnId) const {
  const auto slot = GetUserPawnData(pawnId);
  return slot && slot->Hp() < 1;
}

bool DataManager::HasUserSummon(int32_t pawnId) const {
  for (const auto& [id, mate] : _matePawnDatas)
    if (mate->SummonerPawnId() == pawnId) return true;
  return false;
}

// Waiting players are included, so a name can be found for someone the crowd limit keeps hidden.
// An unknown id gives an empty string.
std::string DataManager::GetFamilyName(int32_t pawnId) const {
  if (IsUserPawn(pawnId)) return _familyData->name;
  if (const auto other = GetOtherPawnData(pawnId, true)) return other->FamilyName();
  return {};
}

std::string DataManager::GetFamilyName(uint64_t familyUid) const {
  if (familyUid == _familyData->userUid) return _familyData->name;
  for (const auto* store : {&_otherPawnDatas, &_waitAppearOtherPawnDatas})
    for (const auto& [id, other] : *store)
      if (other->FamilyUid() == familyUid) return other->FamilyName();
  return {};
}

std::vector<int64_t> DataManager::GetUserBuffAbilityIdxs(int32_t pawnId) const {
  std::vector<int64_t> out;
  if (const auto slot = GetUserPawnData(pawnId))
    for (const auto& [id, buff] : slot->BuffDataDic()) out.push_back(buff._abilityIdx);
  return out;
}

// True as soon as one own hero is farther away than the distance, not when all are. Heroes at 5,
// 10 and 40 from the place with a distance of 30 give true. Slots without a pawn are left out.
bool DataManager::IsUserPawnDistanceOver(const engine::Vector3& pos, float distance) const {
  for (const auto& slot : userPawnDatas)
    if (slot->PawnId() != 0 && engine::Vector3::Distance(slot->Position(), pos) > distance) return true;
  return false;
}

// The first entry under a spawn id stays; a repeated call changes nothing, not even the position.
void DataManager::AddNpcPawn(int32_t spawnId, int64_t tableIndex, const engine::Vector3& pos, float dir) {
  if (!_npcPawnDatas.ContainsKey(spawnId))
    _npcPawnDatas.Add(spawnId, std::make_shared<cNonPlayerPawnData>(spawnId, tableIndex, pos, dir));
}

void DataManager::ClearNpcPawnDatas() {
  MyDebug::Log([&] { return runtime::Format("!!! ClearNpcPawnDatas : _npcPawnDatas.Count = {0}", {_npcPawnDatas.Count()}); });
  // The pawns go back to the zone before the registry is emptied, because their ids are read from
  // it.
  if (auto* zone = CurZoneWorld())
    for (const auto& [id, npc] : _npcPawnDatas) zone->ReturnPawn(npc->PawnId());
  _npcPawnDatas.Clear();
}

void DataManager::AppearPetPawn(uint64_t familyUid, int64_t petIndex, const IStatePlayerPawn* summoner) {
  if (petIndex == 0 || !summoner) return;
  // The same pet again is left where it is, while a different pet of the family replaces the old
  // one.
  if (const auto* held = _worldPetPawnDatas.Find(familyUid)) {
    if ((*held)->Index() == petIndex) return;
    _worldPetPawnDatas.Remove(familyUid);
  }
  // Turns degrees into radians, then places the pet 4 units behind the summoner. At a yaw of 90
  // forward is (1, 0, 0), so the pet stands 4 less in x.
  const float yaw = summoner->RotationY() * 0.017453292f;
  const engine::Vector3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
  const engine::Vector3 at = summoner->WorldPosition() - forward * 4.0f;
  _worldPetPawnDatas.Set(familyUid, cPetPawnData::AppearOnMap(familyUid, petIndex, at));
}

// A pet stays while its family still has a pawn in sight, unless it is dismissed outright. For
// that reason the disappear notice calls this only after taking the hero out of the registry.
void DataManager::DisappearPetPawn(uint64_t familyUid, bool isDismissed) {
  if (!_worldPetPawnDatas.ContainsKey(familyUid) || (!isDismissed && HasPawnData(familyUid))) return;
  _worldPetPawnDatas.Remove(familyUid);
  if (auto* bus = EventManager::inst()) bus->OnPetDisappearEvent(familyUid);
}

// Drops the data only if no pawn stands in the zone for it; having no zone counts as having no
// pawn.
void DataManager::RemoveEmptyPawnOtherData(int32_t pawnId) {
  auto* zone = CurZoneWorld();
  if (!zone || !zone->HasPawn(pawnId)) _otherPawnDatas.Remove(pawnId);
}

// Empties everything tied to the surroundings: shown, waiting and stored actors, pets, pending
// requests and the once-only log marks. NPCs go only when the world changes.
void DataManager::ClearOtherDatas(bool isChangeWorld) {
  MyDebug::Log("ClearOtherDatas");
  for (const auto& slot : userPawnDatas) slot->ClearContribution();
  _waitAppearOtherPawnDatas.Clear();
  _otherPawnDatas.Clear();
  _disappearOtherPawnDatas.Clear();
  _monsterPawnDatas.Clear();
  _disappearMonsterPawnDatas.Clear();
  _matePawnDatas.Clear();
  _worldPetPawnDatas.Clear();
  _appearReqPawnId.clear();
  _waitingFullLogged = false;
  // The handle must be reset as well as disposed: SendDelayAppearRequest takes a set handle for a
  // running timer and would schedule no more.
  _disposableAppearPacketDelay.Dispose();
  _disposableAppearPacketDelay = {};
  _foreignOwnIdLogged = {};
  if (isChangeWorld) _npcPawnDatas.Clear();
}

// Gives the slot index, or -1 when the id is no own hero's. It backs the checks that keep foreign
// records away from own heroes.
int32_t DataManager::OwnSlotOfPawnId(int32_t pawnId) const {
  // The arena's pawns are its own world's.
  if (pawnId == 0 || _curMapAreaType == eNetAreaType::INSTANCE_PVP) return -1;
  for (int32_t i = 0; i < 3; ++i) {
    const auto& slot = userPawnDatas[static_cast<size_t>(i)];
    if (slot && slot->PawnId() == pawnId) return i;
  }
  return -1;
}

// A zero uid or table index means the record does not say, and cannot make it foreign. With both
// at zero the record passes as the hero's own; with a uid that fails to match, the table index no
// longer matters.
bool DataManager::IsAnotherHerosRecord(int32_t slot, uint64_t charUid, int64_t tableIdx) const {
  const auto& own = userPawnDatas[static_cast<size_t>(slot)];
  if (charUid != 0 && !own->IsMatchCharUid(charUid)) return true;
  return tableIdx != 0 && own->TableIndex() != 0 && own->TableIndex() != tableIdx;
}

// Keeps one bit per kind of record for each slot, so a repeated refusal is logged once until
// ClearOtherDatas resets the marks. It only logs and marks; the caller must itself return without
// applying the record.
bool DataManager::RefuseForeignOwnId(int32_t slot, int32_t pawnId, eForeignOwnIdKind kind, std::string_view record) {
  uint8_t& logged = _foreignOwnIdLogged[static_cast<size_t>(slot)];
  const auto bit = static_cast<uint8_t>(kind);
  if (logged & bit) return true;
  logged = static_cast<uint8_t>(logged | bit);
  MyDebug::LogError(runtime::Format("{0} names own hero {1}'s pawn id {2}: refused, the hero keeps its data",
                                    {std::string(record), slot, pawnId}));
  return true;
}

// Common last step once another player's data is in the registry, for a fresh appear, a promotion
// from waiting and a reload alike. The pawn must be registered before this is called.
void DataManager::OtherPawnInSight(int32_t pawnId, const std::shared_ptr<cOtherPawnData>& data) {
  _guildBattleData->AddMember(data, true);
  if (_partyData->HasParty()) _partyData->PartyLeaderPawnAppear(pawnId);
}

// Guild war instances are exempt from the crowd limit whatever the setting says.
bool DataManager::UseLimitOtherPawn() const {
  return _curMapAreaType != eNetAreaType::INSTANCE_GVG && SystemSettingDocument::USE_LIMIT_OTHER_PAWN();
}

// The shown count is over the limit (so the registry reaches the limit + 1).
bool DataManager::IsCrowdLimited() const {
  // With a limit of 20 the 21st player is still let in, as 20 > 20 is false; the 22nd has to wait.
  return UseLimitOtherPawn() && _otherPawnDatas.Count() > SystemSettingDocument::LIMIT_OTHER_PAWN_COUNT();
}

DataManager::sInSightBounds DataManager::InSightBounds() const {
  // Bounds that are not set, meaning zero or less, are derived from the crowd limit: a limit of 20
  // gives 80 entries. The floor of 8 keeps 32 entries even when the limit is very low.
  const int32_t base = std::max(SystemSettingDocument::LIMIT_OTHER_PAWN_COUNT(), 8) * 4;
  sInSightBounds b = _inSightBounds;
  if (b.waitingMax <= 0) b.waitingMax = base;
  if (b.disappearedMax <= 0) b.disappearedMax = base;
  if (b.pendingAppearMax <= 0) b.pendingAppearMax = base;
  if (b.appearRequestRounds <= 0) b.appearRequestRounds = 3;
  return b;
}

std::vector<int32_t> DataManager::AppearReqPawnIds() const {
  std::vector<int32_t> out;
  out.reserve(_appearReqPawnId.size());
  for (const auto& r : _appearReqPawnId) out.push_back(r.pawnId);
  return out;
}

// --- Bounded stores ---------------------------------------------------------------

void DataManager::AddWaiting(int32_t pawnId, const std::shared_ptr<cOtherPawnData>& data) {
  // Puts a player into the waiting store and forgets the longest waiting one when it is full. An
  // id already present takes no new room, so nobody is evicted for it.
  const int32_t waitingMax = InSightBounds().waitingMax;
  if (!_waitAppearOtherPawnDatas.ContainsKey(pawnId) && _waitAppearOtherPawnDatas.Count() >= waitingMax) {
    _waitAppearOtherPawnDatas.Remove(OldestIn(_waitAppearOtherPawnDatas));
    // A crowded server can push thousands at once: one line a map.
    if (!_waitingFullLogged)
      MyDebug::LogErrorFormat("DataManager : {0} other players wait for room to be shown; older ones beyond that are forgotten",
                              {waitingMax});
    _waitingFullLogged = true;
  }
  // The rising sequence number is the entry's age for OldestIn; storing an entry again makes it
  // the newest.
  data->storedSequence = ++_storeSequence;
  _waitAppearOtherPawnDatas.Set(pawnId, data);
}

// Keeps a living player who left sight for a later reload. Eviction goes through
// RemoveDiappearPawnData, so the zone's link effects of the evicted pawn go too.
void DataManager::StoreDisappeared(int32_t pawnId, const std::shared_ptr<cOtherPawnData>& data) {
  if (!_disappearOtherPawnDatas.ContainsKey(pawnId) &&
      _disappearOtherPawnDatas.Count() >= InSightBounds().disappearedMax)
    RemoveDiappearPawnData(OldestIn(_disappearOtherPawnDatas));
  data->storedSequence = ++_storeSequence;
  _disappearOtherPawnDatas.Set(pawnId, data);
}

void DataManager::StoreDisappeared(int32_t pawnId, const std::shared_ptr<cMonsterPawnData>& data) {
  if (!_disappearMonsterPawnDatas.ContainsKey(pawnId) &&
      _disappearMonsterPawnDatas.Count() >= InSightBounds().disappearedMax) {
    // The oldest is taken straight from the monster store. RemoveDiappearPawnData tries the store
    // of players first and would drop the wrong entry if both held the id.
    const int32_t oldest = OldestIn(_disappearMonsterPawnDatas);
    _disappearMonsterPawnDatas.Remove(oldest);
    if (auto* zone = CurZoneWorld()) zone->RemoveLinkFxPawn(oldest);
  }
  data->storedSequence = ++_storeSequence;
  _disappearMonsterPawnDatas.Set(pawnId, data);
}

void DataManager::AppendAppearRequest(int32_t pawnId) {
  // When the list is full the request at the front, the oldest, gives way. A new request starts
  // with 0 rounds. Duplicates are not looked for here; the move notice checks before it appends.
  if (static_cast<int32_t>(_appearReqPawnId.size()) >= InSightBounds().pendingAppearMax)
    _appearReqPawnId.erase(_appearReqPawnId.begin());
  _appearReqPawnId.push_back({pawnId, 0});
}

// --- Appear ------------------------------------------------------------------------

void DataManager::RemoveDiappearPawnData(int32_t pawnId) {
  // The monster store is touched only if no player was stored under the id. The link effects are
  // removed in either case, even when nothing was stored.
  if (!_disappearOtherPawnDatas.Remove(pawnId)) _disappearMonsterPawnDatas.Remove(pawnId);
  if (auto* zone = CurZoneWorld()) zone->RemoveLinkFxPawn(pawnId);
}

// Brings one actor into the registries, whether it came as a notice or in the reply to an appear
// request. Checks come first, then leftovers under the id are cleared, then the type decides the
// registry.
void DataManager::RecvPkt_Appear(const sNetActorInfoT* actor, const Casting& casting, bool /*isPreferredAppear*/) {
  if (!actor) {
    MyDebug::LogError("SetupNtfyPkt_Appear // ActorInfo is Null");
    return;
  }
  const auto& base = actor->ActorBaseInfo;
  if (!base) {
    MyDebug::LogError("SetupNtfyPkt_Appear : Have Not ActorBaseInfo.HasValue");
    return;
  }
  const int32_t id = base->ActorId;
  // Another family's hero, a monster or an area under an own hero's id would
  // stand beside the own pawn, and the camera or the hunt follow it.
  if (const int32_t slot = OwnSlotOfPawnId(id); slot >= 0 && base->Type != eNetActorType::NPC) {
    const bool ownFamily =
        base->Type == eNetActorType::CHAR && actor->FamilyInfo && actor->FamilyInfo->Uid == _familyData->userUid;
    if (!ownFamily) {
      const uint64_t family = actor->FamilyInfo ? actor->FamilyInfo->Uid : 0;
      RefuseForeignOwnId(slot, id, eForeignOwnIdKind::APPEAR,
                         runtime::Format("RecvPkt_Appear : the appear of type {0}, family {1}", {static_cast<int32_t>(base->Type), family}));
      return;
    }
  }
  // The actor has arrived, so a pending request for it would only ask the server again.
  std::erase_if(_appearReqPawnId, [id](const sAppearRequest& r) { return r.pawnId == id; });
  auto* zone = CurZoneWorld();
  if (zone) zone->RemoveTargetData(id);
  // The record carries the actor's current state, so the copy kept from its last time in sight is
  // outdated and must not be reloaded later.
  RemoveDiappearPawnData(id);

  switch (base->Type) {
    case eNetActorType::CHAR: {
      const auto& family = actor->FamilyInfo;
      if (!family) {
        MyDebug::LogErrorFormat("RecvPkt_Appear ActorId = {0} : CHAR : has not FamilyInfo", {id});
        return;
      }
      if (family->Uid == _familyData->userUid) {
        // Own hero: the slot with that pawn takes the record.
        for (int32_t i = 0; i < 3; ++i) {
          // If no slot holds the id the record is dropped; an own hero is never entered among the
          // other players here.
          const auto& slot = userPawnDatas[static_cast<size_t>(i)];
          if (slot->PawnId() != id) continue;
          slot->SetSlot(i);
          slot->SetPeerage(family->Peerage);
          slot->Apply(*actor, nullptr, true, false);
          if (_partyData->HasParty()) _partyData->PartyLeaderPawnAppear(id);
          break;
        }
        return;
      }
      if (const auto* shown = _otherPawnDatas.Find(id)) {
        // The copy of the shared pointer keeps the data alive and valid even if the calls below
        // change the registry.
        const auto data = *shown;
        data->Apply(*actor, nullptr, true, false);
        data->SetPawnPosition(eNetMoveType::NONE, PosOf(base->Pos), DirOf(base->Pos), data->TotalMoveSpeed(), nullptr);
        if (_partyData->HasParty()) _partyData->PartyLeaderPawnAppear(id);
        return;
      }
      // An older entry of the same family and hero is that player's previous pawn.
      int32_t olderId = 0;
      // The search only remembers the match and the removal follows after the loop, so the
      // registry is not altered while it is walked.
      std::shared_ptr<cOtherPawnData> older;
      for (const auto& [otherId, other] : _otherPawnDatas)
        if (other->FamilyUid() == family->Uid && other->GetTableIndex() == base->TableIdx) {
          olderId = otherId;
          older = other;
        }
      if (older) {
        if (zone) zone->DisappearOtherPawn(olderId, casting);
        _otherPawnDatas.Remove(olderId);
        _guildBattleData->RemoveMemberPawn(older, true);
      }
      // A party member's hero passes the crowd limit: the leader followed in
      // automatic hunting must be on the map.
      if (!IsCrowdLimited() || _partyData->IsPartyMember(family->Uid)) {
        // A dead hero is not created anew, though an older pawn of that player has already been
        // removed above.
        if (base->Hp < 1) return;
        auto data = cOtherPawnData::New();
        // Registered before Apply, so look-ups made while it runs find the hero. The check
        // afterwards skips the guild and party steps if the entry was removed or replaced in the
        // meantime.
        _otherPawnDatas.Set(id, data);
        data->Apply(*actor, nullptr, true, false);
        if (const auto* kept = _otherPawnDatas.Find(id); kept && *kept == data) OtherPawnInSight(id, data);
        return;
      }
      // Over the limit the record is kept out of sight: a waiting entry is created or refreshed,
      // and PromoteWaiting raises its appear event later.
      std::shared_ptr<cOtherPawnData> waiting;
      if (const auto* held = _waitAppearOtherPawnDatas.Find(id)) waiting = *held;
      else {
        waiting = cOtherPawnData::New();
        AddWaiting(id, waiting);
      }
      waiting->Apply(*actor, casting, false, false);
      return;
    }
    case eNetActorType::MONSTER: {
      const auto row = detail::Row(TableManager::monsterBasicTable(), base->TableIdx);
      // All of these must hold for a report: not in the arena, hostile as a monster, worth
      // experience and absent from the map's spawn list. The report does not stop the monster from
      // being created below.
      if (row && _curMapAreaType != eNetAreaType::INSTANCE_PVP && base->InfluenceType == eNetInfluenceType::MONSTER &&
          row->EXP != 0 && !TableManager::Monster::IsMapSpawnMonster(CurMapIndex(), base->TableIdx)) {
        // A monster this map does not spawn: told to the login server once a run.
        const std::string text = runtime::Format("Uid: {0} | CurMapIndex: {1} | CreateMonterIndex: {2} | MonsterActorId: {3}",
                                                 {_familyData->userUid, CurMapIndex(), base->TableIdx, id});
        MyDebug::LogError(text);
        NetworkManager::inst().HttpLogin().SendLogClientOnce("MonsterErr", text, std::nullopt);
      }
      if (!row) return;
      // Types above MONSTER_OBJECT go to the registry of mates, the others to that of monsters; an
      // id is looked for only in the registry its type selects.
      if (row->MONSTER_TYPE > eMonsterType::MONSTER_OBJECT) {
        if (const auto* held = _matePawnDatas.Find(id)) {
          const auto mate = *held;
          // A living mate of the same kind is refreshed in place. If it is dead or of another
          // kind, the old pawn leaves the zone and the registry and a new one follows.
          if (mate->Hp() > 0 && mate->GetTableIndex() == base->TableIdx) {
            mate->ApplyData(*actor);
            mate->SetPawnPosition(eNetMoveType::NONE, PosOf(base->Pos), DirOf(base->Pos), mate->TotalMoveSpeed(),
                                  nullptr);
            return;
          }
          if (zone) zone->DisappearMonsterPawn(id, casting);
          _matePawnDatas.Remove(id);
        }
        // Tested after the old mate was removed, so a record with no hp still clears an outdated
        // one.
        if (base->Hp < 1) {
          MyDebug::LogError("Actor Hp == 0 TableIdx = " + std::to_string(base->TableIdx));
          return;
        }
        auto mate = std::make_shared<cMatePawnData>();
        _matePawnDatas.Set(id, mate);
        mate->Apply(*actor, nullptr, true, false);
        _guildBattleData->AddGuildBattlePawn(mate);
        return;
      }
      if (const auto* held = _monsterPawnDatas.Find(id)) {
        const auto monster = *held;
        // For a living monster only the position is taken over, while a mate also has its data
        // applied. One without hp is replaced instead.
        if (monster->Hp() > 0) {
          monster->SetPawnPosition(eNetMoveType::NONE, PosOf(base->Pos), DirOf(base->Pos), monster->TotalMoveSpeed(),
                                   nullptr);
          return;
        }
        if (zone) zone->DisappearMonsterPawn(id, casting);
        _monsterPawnDatas.Remove(id);
      }
      if (base->Hp < 1) return;
      auto monster = cMonsterPawnData::New();
      _monsterPawnDatas.Set(id, monster);
      monster->Apply(*actor, nullptr, true, false);
      return;
    }
    case eNetActorType::NPC: return;
    case eNetActorType::AREA: {
      // An area enters no registry; it exists as an event alone, with 0 as summoner if none is
      // named. The disappear notice counts on this and treats an unregistered id as a skill.
      const int32_t summoner = actor->SummonInfo ? actor->SummonInfo->SummonerId : 0;
      if (auto* bus = EventManager::inst())
        bus->OnSkillAppearEvent(id, summoner, base->TableIdx, base->Level, PosOf(base->Pos));
      return;
    }
    default:
      MyDebug::LogErrorFormat("RecvPkt_Appear 알 수 없는 폰 타입: Type: {0} | ActorId: {1} | TableIdx: {2}",
                              {static_cast<uint32_t>(base->Type), id, base->TableIdx});
      return;
  }
}

void DataManager::RecvPkt_NtfyOtherDeckExchange(const NetPacket::C2S::sNetRecv_NtfyOtherDeckExchangeT& pkt) {
  // Those leaving are handled before those arriving. In the other order, an id in both lists would
  // lose the new hero.
  for (const int32_t id : pkt.DisappearActorId.Items()) SetupNtfyPkt_Disappear(id, nullptr, false);
  for (const auto& actor : pkt.CharInfos.Items()) {
    if (!actor || !actor->ActorBaseInfo) continue;
    // A hero still held under the id gives way to the new one.
    auto data = cOtherPawnData::New();
    // The crowd limit is not consulted on this path, so an exchange can take the shown count past
    // it.
    _otherPawnDatas.Set(actor->ActorBaseInfo->ActorId, data);
    data->Apply(*actor, nullptr, true, false);
  }
}

// --- Move notices ------------------------------------------------------------------

void DataManager::SetupNtfyPkt_Move(std::span<const uint8_t> payload) {
  NetPacket::C2S::MoveValues m;
  // Anything but a complete read drops the notice, so half-filled values do not reach the
  // registries.
  const auto outcome = NetPacket::C2S::ReadNtfyMove(payload, m);
  if (outcome != NetPacket::C2S::ReadOutcome::Read) return;
  SetupNtfyPkt_Move(m.ActorId, m.CharUid, m.TableIdx, m.MoveType, engine::Vector3(m.X, m.Y, m.Z), m.Direction,
                    m.Speed, m.CastingSkillInfo);
}

// The caller takes the player out of the waiting store first, so the id is not in both.
// Registration comes before the event, so listeners can find the pawn by its id.
void DataManager::PromoteWaiting(int32_t pawnId, const std::shared_ptr<cOtherPawnData>& data) {
  _otherPawnDatas.Set(pawnId, data);
  data->CallAppearEvent(true);
  OtherPawnInSight(pawnId, data);
}

void DataManager::SetupNtfyPkt_Move(int32_t pawnId, uint64_t charUid, int64_t tableIdx, eNetMoveType moveType,
                                    const engine::Vector3& pos, float dir, float speed, const Casting& casting) {
  if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z)) {
    // No place at all: the pawn and its record keep the last one, and what
    // hunts it goes on from there.
    MyDebug::LogErrorFormat("SetupNtfyPkt_Move : pawn {0} moved to ({1}, {2}, {3}), not a place; refused",
                            {pawnId, pos.x, pos.y, pos.z});
    return;
  }
  // A move may name an own hero's pawn id only if its uid and table index do not contradict that
  // hero. The check precedes every change, so a refused move alters no position.
  if (const int32_t slot = OwnSlotOfPawnId(pawnId); slot >= 0 && IsAnotherHerosRecord(slot, charUid, tableIdx)) {
    RefuseForeignOwnId(slot, pawnId, eForeignOwnIdKind::MOVE,
                       runtime::Format("SetupNtfyPkt_Move : the move of hero {0}, table {1}", {charUid, tableIdx}));
    return;
  }
  // The usual case: the pawn is in sight, own or not, and takes the new position. Only other
  // players also take over the uid from the notice.
  if (const auto data = GetPawnData(pawnId)) {
    if (const auto* other = _otherPawnDatas.Find(pawnId)) (*other)->TakeCharUid(charUid);
    data->SetPawnPosition(moveType, pos, dir, speed, casting);
    // Only the leader's heroes: while the leader is away every member's move
    // would ask the server for the kept mode again.
    if (_partyData->IsPartyLeaderMemberPawn(pawnId)) _partyData->PartyLeaderPawnAppear(pawnId);
    return;
  }
  if (const auto* held = _waitAppearOtherPawnDatas.Find(pawnId)) {
    const auto waiting = *held;
    // Hidden players follow their moves, so they are up to date when shown. It is the player's own
    // move that promotes it once there is room; party members pass at once.
    waiting->TakeCharUid(charUid);
    waiting->SetPawnPosition(moveType, pos, dir, speed, casting);
    if (IsCrowdLimited() && !_partyData->IsPartyMember(waiting->FamilyUid())) return;
    _waitAppearOtherPawnDatas.Remove(pawnId);
    PromoteWaiting(pawnId, waiting);
    return;
  }
  // The id is already being asked for; a second entry would use up room in the list and in the
  // packets.
  for (const auto& r : _appearReqPawnId)
    if (r.pawnId == pawnId) return;
  // The stored copy gets the new position before the reload is tried, so a pawn that comes back
  // appears at its present place and not where it left sight.
  if (const auto* stored = _disappearOtherPawnDatas.Find(pawnId)) (*stored)->SetPawnPosition(moveType, pos, dir, speed, casting);
  else if (const auto* stored = _disappearMonsterPawnDatas.Find(pawnId))
    (*stored)->SetPawnPosition(moveType, pos, dir, speed, casting);
  // A matching stored copy spares the request to the server. A false result leads on to the
  // request, also when a copy was found but belonged to another actor.
  if (TryDisappearPawnDataReload(pawnId, charUid, tableIdx)) return;
  auto* zone = CurZoneWorld();
  // Asked for only when it is within sight range of all own heroes. Without a zone the range is 0,
  // so a pawn at any distance from a hero is not asked for.
  if (IsUserPawnDistanceOver(pos, zone ? zone->pcSightRange() : 0.0f)) return;
  AppendAppearRequest(pawnId);
  SendDelayAppearRequest();
}

// Pawn ids can be given to another actor, so a stored copy must prove itself: players by uid,
// monsters by table index. A copy that fails is deleted, and the caller has to fetch the actor
// afresh.
bool DataManager::TryDisappearPawnDataReload(int32_t pawnId, uint64_t charUid, int64_t tableIdx) {
  auto* zone = CurZoneWorld();
  if (const auto* held = _disappearOtherPawnDatas.Find(pawnId)) {
    const auto stored = *held;
    if (stored->CharUid() != charUid) {
      _disappearOtherPawnDatas.Remove(pawnId);
      return false;
    }
    // A live entry under the id leaves the zone first, so the returning pawn does not stand beside
    // it.
    if (_otherPawnDatas.ContainsKey(pawnId)) {
      if (zone) zone->DisappearOtherPawn(pawnId, nullptr);
      _otherPawnDatas.Remove(pawnId);
    }
    // The local pointer shares ownership, so the data outlives its removal from the store.
    // Registration has to come before the appear event for listeners to find the pawn.
    _otherPawnDatas.Set(pawnId, stored);
    stored->CallAppearEvent(true);
    _disappearOtherPawnDatas.Remove(pawnId);
    OtherPawnInSight(pawnId, stored);
    return true;
  }
  if (const auto* held = _disappearMonsterPawnDatas.Find(pawnId)) {
    const auto stored = *held;
    if (stored->GetTableIndex() != tableIdx) {
      _disappearMonsterPawnDatas.Remove(pawnId);
      return false;
    }
    if (_monsterPawnDatas.ContainsKey(pawnId)) {
      if (zone) zone->DisappearMonsterPawn(pawnId, nullptr);
      _monsterPawnDatas.Remove(pawnId);
    }
    _monsterPawnDatas.Set(pawnId, stored);
    stored->CallAppearEvent(true);
    _disappearMonsterPawnDatas.Remove(pawnId);
    return true;
  }
  return false;
}

// --- Delayed appear requests ---------------------------------------------------------

void DataManager::SendDelayAppearRequest() {
  // One timer runs at a time. Requests that come in while it runs are gathered and go out together
  // when it fires.
  if (_appearReqPawnId.empty() || _disposableAppearPacketDelay) return;
  _disposableAppearPacketDelay = rx::MainThreadScheduler::Instance().Schedule(
      _appearPacketDelayTime, rx::TimeKind::Scaled, [] {
        // The manager is looked up when the timer fires and not captured, so a timer that outlives
        // it does nothing.
        if (auto* self = DataManager::inst()) self->OnAppearRequestTimer();
      });
}

void DataManager::OnAppearRequestTimer() {
  // Cleared first, because a set handle would keep SendDelayAppearRequest from scheduling the next
  // round.
  _disposableAppearPacketDelay = {};
  // An id the server never answers would be asked for again for ever.
  const int32_t rounds = InSightBounds().appearRequestRounds;
  // With 3 rounds an id is sent on the first three timers, its count going from 0 to 3, and is
  // dropped on the fourth.
  std::erase_if(_appearReqPawnId, [rounds](const sAppearRequest& r) {
    if (r.rounds < rounds) return false;
    MyDebug::LogError(runtime::Format("AppearRequest : ActorId {0} unanswered {1} times; dropped", {r.pawnId, r.rounds}));
    return true;
  });
  if (_appearReqPawnId.empty()) return;
  // A cap of zero or less means no cap. With 50 pending and a cap of 20 the first 20 go out; the
  // rest move up as answered or dropped ids leave the front.
  const int32_t maxAmount = SystemSettingDocument::AppearPacketMaxAmount();
  const size_t count = maxAmount > 0 && _appearReqPawnId.size() > static_cast<size_t>(maxAmount)
                           ? static_cast<size_t>(maxAmount)
                           : _appearReqPawnId.size();
  NetPacket::NetList<int32_t> ids;
  ids.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    ids.push_back(_appearReqPawnId[i].pawnId);
    // Counted on sending, so a request whose reply is lost still uses up a round.
    ++_appearReqPawnId[i].rounds;
  }
  // The next round is started by the reply, or by the move of another pawn that has to be asked
  // for.
  NetworkManager::inst().SendAppearRequest(std::move(ids),
                                           [](std::shared_ptr<NetPacket::C2S::sNetRecv_AppearRequestT> reply) {
                                             if (auto* self = DataManager::inst(); self && reply)
                                               self->RecvPkt_AppearRequest(*reply);
                                           });
}

// Each actor delivered passes through RecvPkt_Appear, which removes its pending id. The ids listed
// separately come off the list whether or not an actor came with them, so they are not asked for
// again.
void DataManager::RecvPkt_AppearRequest(const NetPacket::C2S::sNetRecv_AppearRequestT& reply) {
  for (const auto& actor : reply.ActorInfo)
    if (actor) RecvPkt_Appear(actor.get(), nullptr, false);
  for (const int32_t id : reply.ActorId)
    std::erase_if(_appearReqPawnId, [id](const sAppearRequest& r) { return r.pawnId == id; });
  // Sets up a further round if ids are still pending; with none left it does nothing.
  SendDelayAppearRequest();
}

// --- Disappear ---------------------------------------------------------------------

void DataManager::SetupNtfyPkt_Disappear(int32_t pawnId, const Casting& casting, bool isRemoveOnly) {
  // With isRemoveOnly the data goes, but no disappear event is raised and no pawn is handed back
  // to the zone. Without a zone the whole notice is ignored and the registries stay as they are.
  auto* zone = CurZoneWorld();
  if (!zone) return;
  // In the arena the zone may deal with the pawn itself; if it reports so, the registries are left
  // alone.
  if (_curMapAreaType == eNetAreaType::INSTANCE_PVP && !isRemoveOnly && zone->ArenaBattleDisappear(pawnId)) return;
  zone->RemoveTargetData(pawnId);
  _waitAppearOtherPawnDatas.Remove(pawnId);
  auto* bus = EventManager::inst();
  if (const auto* held = _otherPawnDatas.Find(pawnId)) {
    // This copy keeps the data alive after its removal from the registry, as the guild and pet
    // steps still read it.
    const auto other = *held;
    if (_partyData->IsPartyMember(other->FamilyUid())) {
      // A member's hero stays registered, so the party slots go on showing
      // it; the leader followed may be the one that left.
      _partyData->PartyLeaderPawnDisappear(pawnId);
    } else {
      // Only the living are kept for a reload when they move into sight again; a dead hero must
      // come back through a fresh appear.
      if (other->Hp() > 0) StoreDisappeared(pawnId, other);
      _otherPawnDatas.Remove(pawnId);
    }
    _baronData->RemoveTarget(pawnId);
    _guildBattleData->RemoveMemberPawn(other, true);
    // Works only after the removal above, since a pet stays as long as its family is registered. A
    // party member's hero remains registered and so keeps its pet.
    if (isRemoveOnly) DisappearPetPawn(other->FamilyUid());
    if (!isRemoveOnly) {
      // The event goes out before the pawn is returned, so listeners can still reach it in the
      // zone.
      if (bus) bus->OnOtherCharacterDisappearEvent(pawnId, casting);
      zone->ReturnPawn(pawnId);
    }
    zone->RemoveLinkFxPawn(pawnId);
    return;
  }
  bool monsterKind = false;
  if (const auto* held = _monsterPawnDatas.Find(pawnId)) {
    const auto monster = *held;
    // Living monsters are stored like players. Mates are removed without a copy, so one that
    // returns needs a new appear record.
    if (monster->Hp() > 0) StoreDisappeared(pawnId, monster);
    _monsterPawnDatas.Remove(pawnId);
    monsterKind = true;
  } else if (_matePawnDatas.Remove(pawnId)) {
    monsterKind = true;
  }
  if (monsterKind) {
    if (!isRemoveOnly) {
      if (bus) bus->OnMonsterDisappearEvent(pawnId, casting);
      zone->ReturnPawn(pawnId);
    }
    zone->RemoveLinkFxPawn(pawnId);
    return;
  }
  // An id in no registry is taken for a skill area, as those are announced by event and not
  // registered.
  if (!isRemoveOnly) {
    if (bus) bus->OnSkillDisappearEvent(pawnId);
    zone->ReturnPawn(pawnId);
  }
  zone->RemoveLinkFxPawn(pawnId);
}

void DataManager::AddMonsterData(const std::shared_ptr<cMonsterPawnData>& data) {
  if (!data) return;
  // A kept copy of an earlier monster of the id would come back on a reload.
  _disappearMonsterPawnDatas.Remove(data->PawnId());
  _monsterPawnDatas.Set(data->PawnId(), data);
}

// Asks for the pawn standing in the zone, which is not the same as data in a registry: a party
// member out of sight has data but may have no pawn.
bool DataManager::IsPawnInZone(int32_t pawnId) const {
  IStateZoneWorld* zone = CurZoneWorld();
  return zone && zone->HasPawn(pawnId);
}

void DataManager::SetupNtfy_SummonSuicide(const NetPacket::sNetSummonSuicideInfoT& info) {
  const int32_t id = info.ActorId;
  // No own hero is a summoned monster: the pool would take the hero's pawn.
  if (const int32_t slot = OwnSlotOfPawnId(id); slot >= 0) {
    RefuseForeignOwnId(slot, id, eForeignOwnIdKind::SUMMON_END, "SetupNtfy_SummonSuicide : the end of a summoned monster");
    return;
  }
  // The mates are tried only if no monster had the id. The event is raised only for a registered
  // one, while the zone is cleaned up in either case. No copy is stored, so the summon cannot be
  // reloaded by a later move.
  if (_monsterPawnDatas.Remove(id) || _matePawnDatas.Remove(id))
    if (auto* bus = EventManager::inst()) bus->OnMonsterDisappearEvent(id, nullptr);
  if (auto* zone = CurZoneWorld()) {
    zone->ReturnPawn(id);
    zone->RemoveLinkFxPawn(id);
  }
}

void DataManager::RecvPkt_NtfyInfluenceChange(const NetPacket::C2S::sNetRecv_NtfyInfluenceChangeT& pkt) {
  // A change for an actor that is not in sight is dropped, including one in the waiting store.
  if (const auto data = GetPawnData(pkt.ActorId)) data->SetInfluenceType(pkt.InfluenceType);
}

void DataManager::SendPkt_GetAround() {
  // Starts the surroundings over: the data is cleared, then the zone's pawns, and only then is the
  // server asked, so nothing from before mixes with what follows. NPC data stays because the world
  // is the same.
  ClearOtherDatas(false);
  if (auto* zone = CurZoneWorld()) zone->ForceDisappearAllPawn(false);
  NetworkManager::inst().SendGetAround([](std::shared_ptr<NetPacket::C2S::sNetRecv_GetAroundT>) {
    MyDebug::LogNet("RecvPkt_GetAround");
  });
}

// --- Own movement ------------------------------------------------------------------

void DataManager::SendPkt_Move() {
  // Runs on real time, so slowing or pausing the game time does not change the sending rate. With
  // a limit of 0.2 a call at 10.0 blocks further ones until 10.2.
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  if (now < _preSendTime) return;
  // The interval starts even if no hero turns out to have moved, so it limits the checks as well
  // as the packets.
  _preSendTime = now + _sendLimitTime;
  _movePacketDatas.clear();
  auto* zone = CurZoneWorld();
  if (!zone) return;
  for (IStatePlayerPawn* pawn : zone->UserPawns()) {
    if (!pawn || !pawn->IsMoving() || pawn->IsDead()) continue;
    // The flag is cleared as the position is collected, so a hero that stands still is not sent
    // again. A call stopped by the time limit leaves the flag set, so that movement goes out with
    // a later call.
    pawn->SetMoving(false);
    _movePacketDatas.push_back({pawn->PawnId(), pawn->WorldPosition(), pawn->RotationY(), pawn->TotalMoveSpeed()});
  }
  if (_movePacketDatas.empty()) return;
  // Four parallel lists: the same index in each belongs to the same hero, so they must be filled
  // together and in one order. They are members, so their memory is reused from one call to the
  // next.
  _movePawnIds.clear();
  _movePositions.clear();
  _moveDirections.clear();
  _moveSpeeds.clear();
  for (const auto& m : _movePacketDatas) {
    _movePawnIds.push_back(m._pawnId);
    _movePositions.push_back(m._pos);
    _moveDirections.push_back(m._dir);
    _moveSpeeds.push_back(m._speed);
  }
  NetworkManager::inst().SendMove(
      _movePawnIds, _movePositions, _moveDirections, _moveSpeeds,
      [logged = false](const NetPacket::C2S::MoveCorrection& c) mutable {
        // Manager and zone are looked up when the correction arrives, since either may be gone by
        // then. The hero is found by its pawn id and put back to the server's place, with the
        // direction turned from degrees into radians.
        auto* self = DataManager::inst();
        auto* zone = self ? self->CurZoneWorld() : nullptr;
        if (zone)
          for (IStatePlayerPawn* pawn : zone->UserPawns())
            if (pawn && pawn->PawnId() == c.ActorId)
              pawn->ResetPosition(engine::Vector3(c.X, c.Y, c.Z), c.Direction * 0.017453292f);
        // Only a reply that corrected a hero is a failed move.
        if (!logged) {
          // The flag lives in the callback, so one request logs a single failure however many
          // heroes it corrects, while each correction is still applied.
          logged = true;
          MyDebug::LogError("RecvPkt_Move (FAILED)");
        }
      });
}

}  // namespace VORN
