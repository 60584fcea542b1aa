// The two sides of a guild battle: their guild, nexus, towers and members,
// and each member's pawns in view and kill chain.
#include <algorithm>

#include "framework/MyDebug.h"
#include "messages/common/GuildBattleRecords_records.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateHelpers.h"
#include "state/cBasePawnData.h"
#include "state/cMonsterPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

using statedetail::Bus;
using Team = cGuildBattleData::cTeamInfo;
using Member = cGuildBattleData::cMemberInfo;

namespace {

// A missing table and a missing key both give 0, so callers can't tell either from a configured
// zero. With a chain time of 0, any measurable gap between two kills already exceeds the limit.
int32_t TeamsSystemInt(std::string_view key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}

// One update never runs the chain more often than this: a count that jumps
// further is taken, its notices are not all shown.
constexpr int64_t kMaxChainKillsPerUpdate = 64;

}  // namespace

// --- Member ----------------------------------------------------------------------------

Member::cMemberInfo(uint64_t familyUid, int32_t killCount, bool isInGvgMap, std::string name,
                    eNetInfluenceType teamType)
    : _FamilyUid(familyUid),
      _FamilyName(std::move(name)),
      _TeamType(teamType),
      _KillCount(killCount),
      _IsInGvgMap(isInGvgMap),
      _KillLimitTime(TeamsSystemInt("GUILDBATTLE_CHAIN_KILL_TIME")) {}

// The record supplies only the uid and the kill count; name and map presence come from the caller.
// The count is stored directly, not through SetKillCount, so kills made before the record existed
// trigger no chain notices.
Member::cMemberInfo(const NetPacket::sNetGuildBattleMemberStateT& state, std::string name, bool isInGvgMap,
                    eNetInfluenceType teamType)
    : cMemberInfo(state.UserUid, state.KillCount, isInGvgMap, std::move(name), teamType) {}

// Null entries are skipped, and a member without pawns yields true. Callers looking for living
// members therefore test PawnsCount() as well.
bool Member::IsAllPawnDead() const {
  for (const auto& [id, pawn] : _Pawns)
    if (pawn && !pawn->IsDead()) return false;
  return true;
}

// Pawns are keyed by their own id. A known id with a different object swaps the pointer, so the
// member follows the current pawn object, and leaves the name alone.
void Member::AddPawn(const PawnRef& pawn, bool isOwnPawn) {
  if (!pawn) return;
  const int32_t id = pawn->PawnId();
  if (auto* held = _Pawns.Find(id)) {
    if (held->get() != pawn.get()) *held = pawn;
    return;
  }
  // For other players the pawn is the source of the displayed name. The player's own pawns keep
  // the family name given at construction.
  if (!isOwnPawn) _FamilyName = pawn->GetName();
  _Pawns.Add(id, pawn);
}

void Member::AddMemberPawnData(const PawnRef& pawn) {
  _IsInGvgMap = true;
  AddPawn(pawn, false);
}

// The integer argument is ignored; the key is the pawn's own id. Unlike AddPawn this changes
// neither the name nor anything else on the member.
void Member::AddMemberPawn(int32_t, const PawnRef& pawn) {
  if (pawn) _Pawns.Set(pawn->PawnId(), pawn);
}

// Dropping the kill time makes the next kill open a new chain. The kill count and the map flag
// survive.
void Member::Clear() {
  _KillTime.reset();
  _Pawns.Clear();
}

// The incoming count is a total, so the difference tells how many kills are new: going from 5 to 8
// runs the chain three times. An equal or lower total is stored and runs nothing. The subtraction
// is done in 64 bits so that it can't overflow.
void Member::SetKillCount(int32_t killCount) {
  const int64_t kills = static_cast<int64_t>(killCount) - _KillCount;
  _KillCount = killCount;
  if (kills > kMaxChainKillsPerUpdate)
    MyDebug::LogErrorFormat("GuildBattle KillCount jumped by {0}", {kills});
  for (int64_t i = 0; i < std::min(kills, kMaxChainKillsPerUpdate); ++i) CountChainKill();
}

// Runs once per new kill. Example with NO_1 = 3 and NO_2 = 5: the third kill shows the first
// notice and moves the goal to 5, the fifth shows the second notice and moves it to 5 + 3 = 8, and
// from there the second notice repeats every 3 kills.
void Member::CountChainKill() {
  // The gap is measured on the UTC clock: a local one would break or stretch
  // a chain when the zone changes its offset.
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  if (!_KillTime) {
    _KillTime = now;
    _MultiKillStepIdx = MultiKillStep::STEP_1;
    _MultiKillCount = 1;
    _DstMultiKillCount = TeamsSystemInt("GUILDBATTLE_CHAIN_KILL_NO_1");
    return;
  }
  // A gap exactly as long as the limit still continues the chain; only a longer one ends it.
  if ((now - *_KillTime).TotalSeconds() > _KillLimitTime) {
    _MultiKillCount = 1;
    _KillTime.reset();
    return;
  }
  // The time moves forward with each kill, so the limit applies between neighbouring kills and not
  // to the chain as a whole.
  _KillTime = now;
  ++_MultiKillCount;
  if (_MultiKillCount < _DstMultiKillCount) return;
  const MultiKillStep old = _MultiKillStepIdx;
  _MultiKillStepIdx = static_cast<MultiKillStep>(
      std::min(static_cast<int32_t>(old) + 1, static_cast<int32_t>(MultiKillStep::STEP_MAX)));
  // The notice depends on the step held before the advance above, which is why the old value was
  // saved.
  const char* key = nullptr;
  if (old == MultiKillStep::STEP_1) {
    _DstMultiKillCount = TeamsSystemInt("GUILDBATTLE_CHAIN_KILL_NO_2");
    key = "MSG_GUILDBATTLE_CHAIN_KILL_NO_1_NOTI";
  } else {
    // Wraps as the server's int would; a table value that large is not sane.
    _DstMultiKillCount = static_cast<int32_t>(static_cast<uint32_t>(_DstMultiKillCount) +
                                              static_cast<uint32_t>(TeamsSystemInt("GUILDBATTLE_CHAIN_KILL_NO_1")));
    key = "MSG_GUILDBATTLE_CHAIN_KILL_NO_2_NOTI";
  }
  Utils::OpenMsg(key, {_FamilyName, _MultiKillCount});
}

// --- Team: queries ---------------------------------------------------------------------

std::vector<int64_t> Team::DestroyTowerTableIdx() const {
  // A tower counts as destroyed when it is in the total list but not in the live one, so a listed
  // tower that was never reported live is included. The result follows the order of the total
  // list.
  std::vector<int64_t> out;
  for (const int64_t idx : _TotalTowerList)
    if (!_LiveTowerTableList.Contains(idx)) out.push_back(idx);
  return out;
}

std::vector<cGuildBattleData::MemberPtr> Team::MemberList() const {
  std::vector<MemberPtr> out;
  out.reserve(static_cast<size_t>(_MemberInfos.Count()));
  for (const auto& [uid, m] : _MemberInfos) out.push_back(m);
  return out;
}

std::vector<cGuildBattleData::MemberPtr> Team::LiveMemberList() const {
  std::vector<MemberPtr> out;
  LiveMemberList(out);
  return out;
}

// Refills the caller's vector, discarding its old content. The player's own family is left out;
// others need to be on the map with at least one pawn that isn't dead.
void Team::LiveMemberList(std::vector<MemberPtr>& out) const {
  out.clear();
  const auto* dm = DataManager::inst();
  const uint64_t own = dm ? dm->FamilyUid() : 0;
  for (const auto& [uid, m] : _MemberInfos)
    if (m && uid != own && m->IsInGvgMap() && m->PawnsCount() > 0 && !m->IsAllPawnDead()) out.push_back(m);
}

// Uses the same test as LiveMemberList but stops at the first match. Change both together, or they
// will disagree.
bool Team::IsExistLiveMember() const {
  const auto* dm = DataManager::inst();
  const uint64_t own = dm ? dm->FamilyUid() : 0;
  for (const auto& [uid, m] : _MemberInfos)
    if (m && uid != own && m->IsInGvgMap() && m->PawnsCount() > 0 && !m->IsAllPawnDead()) return true;
  return false;
}

// Members who are off the map count too. The sum is unsigned because signed overflow is undefined
// in C++.
int32_t Team::TotalKillCount() const {
  uint32_t sum = 0;  // wraps as the original's int sum
  for (const auto& [uid, m] : _MemberInfos)
    if (m) sum += static_cast<uint32_t>(m->KillCount());
  return static_cast<int32_t>(sum);
}

// The output is reset first, so a failed lookup can't leave an earlier member in the caller's
// variable.
bool Team::TryGetMember(uint64_t familyUid, bool onlyOnMap, MemberPtr& member) const {
  member.reset();
  const auto* found = _MemberInfos.Find(familyUid);
  if (!found || !*found || (onlyOnMap && !(*found)->IsInGvgMap())) return false;
  member = *found;
  return true;
}

// The name is always written: from the first matching pawn, or the localized unknown-user text
// when none matches. The return value says whether any pawn of that family is present, which Set
// uses as the map flag.
bool Team::FindLeaveOtherPawns(const std::vector<PawnRef>& otherPawns, uint64_t familyUid, std::string& name,
                               std::vector<PawnRef>& found) {
  found.clear();
  for (const auto& p : otherPawns)
    if (p && p->FamilyUid() == familyUid) found.push_back(p);
  name = found.empty() ? TableManager::GetLocalizeString("UI_GUILDBATTLE_UNKNOWN_USER") : found.front()->GetName();
  return !found.empty();
}

// --- Team: filling ---------------------------------------------------------------------

bool Team::AddMemberRecord(MemberPtr member) {
  // A full team still accepts a record for a family it already holds, since that replaces an entry
  // and doesn't grow the map. The member must not be null.
  if (_MemberInfos.Count() >= cGuildBattleData::kMaxTeamMembers && !_MemberInfos.ContainsKey(member->FamilyUid())) {
    MyDebug::LogErrorFormat("GuildBattle team is full : {0} families", {_MemberInfos.Count()});
    return false;
  }
  _MemberInfos.Set(member->FamilyUid(), std::move(member));
  return true;
}

// Rebuilds the side from a server record: guild identity first, then the members, then the
// player's own pawns. The tower lists are not touched here.
void Team::Set(const NetPacket::sNetGuildBattleTeamInfoT& info, int64_t nexusTableIdx,
               const std::vector<PawnRef>& otherPawns, eNetInfluenceType teamType) {
  auto* dm = DataManager::inst();
  const uint64_t ownGuild = dm ? dm->GuildData().Uid() : 0;
  const auto& target = _owner ? _owner->TargetGuildInfo() : nullptr;
  if (dm && info.GuildUid == ownGuild) {
    _GuildUid = ownGuild;
    _GuildName = dm->GuildData().Name();
    Mark = dm->GuildData()._GuildMarkIdx();
  } else if (target && info.GuildUid == target->_GuildUid) {
    _GuildUid = target->_GuildUid;
    _GuildName = target->_GuildName;
    Mark = target->_GuildMark;
  }
  if (Mark == 0) Mark = cGuildData::kDefaultMark;

  _NexusTableIdx = nexusTableIdx;
  _MemberInfos.Clear();
  _TeamType = teamType;

  const uint64_t ownFamily = dm ? dm->FamilyUid() : 0;
  std::vector<PawnRef> found;
  std::string name;
  for (const auto& state : info.MemberList.Items()) {
    if (!state) continue;
    if (dm && state->UserUid == ownFamily) {
      AddMemberRecord(std::make_shared<cMemberInfo>(*state, dm->FamilyName(), true, teamType));
      continue;
    }
    const bool onMap = FindLeaveOtherPawns(otherPawns, state->UserUid, name, found);
    // When the team refuses the record, its pawns are skipped as well; otherwise AddMemberData
    // would try to create the same family again.
    if (!AddMemberRecord(std::make_shared<cMemberInfo>(*state, name, onMap, teamType))) continue;
    // Found pawns imply the new record is already flagged as on the map, so this only adds them
    // and raises no member state event.
    for (const auto& p : found) AddMemberData(p, state->UserUid, teamType);
  }

  // The zero check keeps a player without a guild from matching a side whose uid is unset. If the
  // server's list lacks the player, a record with 0 kills is added, and the lookup is repeated
  // because a full team may have refused it.
  if (dm && _GuildUid != 0 && _GuildUid == ownGuild) {
    if (!_MemberInfos.ContainsKey(ownFamily))
      AddMemberRecord(std::make_shared<cMemberInfo>(ownFamily, 0, true, dm->FamilyName(), teamType));
    if (const auto* own = _MemberInfos.Find(ownFamily); own && *own) AddUserPawnData(**own);
  }
}

void Team::Clear() {
  _GuildUid = 0;
  _GuildName.clear();
  Mark = 0;
  // Members are handed out as shared pointers, so each is cleared before the map lets go of it;
  // other holders then see no stale pawns.
  for (const auto& [uid, m] : _MemberInfos)
    if (m) m->Clear();
  _MemberInfos.Clear();
  _LiveTowerTableList.Clear();
  _TotalTowerList.Clear();
  _LiveSubTowerDatas.Clear();
  _LiveAssistTowerDatas.Clear();
  _TotalSubTowerCnt = 0;
  _NexusPawnId = 0;
  _NexusTableIdx = 0;
}

void Team::AddMembers(const PawnRef& pawn, eNetInfluenceType teamType) {
  if (pawn) AddMemberData(pawn, pawn->FamilyUid(), teamType);
}

// A member already on the map gains the pawn silently. One known but off the map is brought back,
// and an unknown family gets a new record with 0 kills; both of these raise the state event,
// unless the team is full.
void Team::AddMemberData(const PawnRef& pawn, uint64_t familyUid, eNetInfluenceType teamType) {
  if (!pawn) return;
  if (auto* held = _MemberInfos.Find(familyUid); held && *held) {
    if ((*held)->IsInGvgMap()) {
      (*held)->AddPawn(pawn, false);
      return;
    }
    (*held)->AddMemberPawnData(pawn);
  } else {
    auto member = std::make_shared<cMemberInfo>(familyUid, 0, true, pawn->GetName(), teamType);
    member->AddPawn(pawn, false);
    if (!AddMemberRecord(std::move(member))) return;
  }
  if (auto* bus = Bus()) bus->OnUpdateGvgMemberState(pawn->GuildUid());
}

// Fills the member from the player's own character slots, skipping empty ones. The event goes out
// for each filled slot, even if the member already held that pawn.
void Team::AddUserPawnData(cMemberInfo& member) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  for (const auto& slot : dm->UserPawnDatas()) {
    if (!slot || slot->IsCharacterEmpty()) continue;
    member.AddPawn(slot, true);
    if (auto* bus = Bus()) bus->OnGvgUpdateAddPawnEvent(_GuildUid, dm->FamilyUid(), slot->PawnId());
  }
}

// Clears before adding so that characters no longer in a slot disappear. If the player's family
// isn't on this side, nothing happens.
void Team::RefreshUserPawnData() {
  const auto* dm = DataManager::inst();
  if (!dm) return;
  const auto* own = _MemberInfos.Find(dm->FamilyUid());
  if (!own || !*own) return;
  (*own)->ClearMemberPawnData();
  AddUserPawnData(**own);
}

void Team::RemoveMemberPawn(const PawnRef& pawn) {
  if (pawn) RemoveMemberPawnData(pawn, pawn->FamilyUid());
}

// Only the pawn goes; the member's record and kill count stay in the team.
void Team::RemoveMemberPawnData(const PawnRef& pawn, uint64_t familyUid) {
  if (!pawn) return;
  if (auto* held = _MemberInfos.Find(familyUid); held && *held) (*held)->RemoveMemberPawnData(pawn->PawnId());
}

// The record stays in the map after leaving, and an unknown family raises no event.
void Team::LeaveMember(uint64_t familyUid) {
  auto* held = _MemberInfos.Find(familyUid);
  if (!held || !*held) return;
  (*held)->LeaveMember();
  if (auto* bus = Bus()) bus->OnUpdateGvgMemberState(_GuildUid);
}

// An unknown family gives false and no record is created for it.
bool Team::UpdateMemberInfo(const NetPacket::sNetGuildBattleMemberStateT& state) {
  auto* held = _MemberInfos.Find(state.UserUid);
  if (!held || !*held) return false;
  (*held)->SetKillCount(state.KillCount);
  return true;
}

// --- Team: towers ----------------------------------------------------------------------

void Team::AddTotalTowerList(int64_t tableIdx, eNetMonsterUnitType unitType) {
  // Testing for duplicates before counting keeps a repeated tower from raising the sub-tower count
  // twice.
  if (_TotalTowerList.Contains(tableIdx)) return;
  if (unitType == eNetMonsterUnitType::TOWER) ++_TotalSubTowerCnt;
  _TotalTowerList.Add(tableIdx);
}

void Team::AddLiveTower(const cMonsterPawnData& tower) {
  const int64_t idx = tower.GetTableIndex();
  if (_LiveTowerTableList.Contains(idx)) return;
  _LiveTowerTableList.Add(idx);
  const auto& record = tower.monsterBasicTableRecord();
  // Without a table record the type is NONE: the tower still joins the live list and raises the
  // event, but no hit-point entry is kept for it.
  const eNetMonsterUnitType unit = record ? record->UNIT_TYPE : eNetMonsterUnitType::NONE;
  if (unit == eNetMonsterUnitType::HOME_TURRET && !_LiveAssistTowerDatas.ContainsKey(idx))
    _LiveAssistTowerDatas.Add(idx, TowerData(idx, tower.Hp(), tower.HpMax()));
  else if (unit == eNetMonsterUnitType::TOWER && !_LiveSubTowerDatas.ContainsKey(idx))
    _LiveSubTowerDatas.Add(idx, TowerData(idx, tower.Hp(), tower.HpMax()));
  if (auto* bus = Bus()) bus->OnGvGUpdateTowerStateEvent(_GuildUid, idx, LiveTowerCnt(), tower.Hp(), tower.HpMax(), true);
}

// A tower that isn't live is ignored, so repeated reports raise one event. The type must match the
// one seen in AddLiveTower, or the hit-point entry stays behind.
void Team::SetDestroyedTower(int64_t tableIdx, eNetMonsterUnitType unitType) {
  if (!_LiveTowerTableList.Contains(tableIdx)) return;
  _LiveTowerTableList.Remove(tableIdx);
  if (unitType == eNetMonsterUnitType::HOME_TURRET)
    _LiveAssistTowerDatas.Remove(tableIdx);
  else if (unitType == eNetMonsterUnitType::TOWER)
    _LiveSubTowerDatas.Remove(tableIdx);
  if (auto* bus = Bus()) bus->OnGvGUpdateTowerStateEvent(_GuildUid, tableIdx, LiveTowerCnt(), 0, 0, false);
}

}  // namespace VORN
