// The own party of three slots.
#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "runtime/Format.h"
#include "framework/MyDebug.h"
#include "pawns/core/BasePawn.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/factory/PawnFormation.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "state/cUserPawnData.h"
#include "state/models/cPartyData.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

// How long the party creation waits for the pawn pool to answer every rent.
constexpr float kRentWaitSeconds = 10.0f;

std::shared_ptr<cUserPawnData> SlotData(int32_t slot) {
  DataManager* dm = DataManager::inst();
  if (!dm || slot < 0 || slot >= 3) return nullptr;
  return dm->UserPawnDatas()[slot];
}

bool HasLivingHero(const std::shared_ptr<cUserPawnData>& data) {
  return data && !data->IsCharacterEmpty() && !data->IsDead();
}

// Falls back to slot 0 without a data manager. The value is not range-checked here; UserSlotPawn
// turns an index outside the party into null.
int32_t LeaderSlot() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->LeaderSlotIndex() : 0;
}

// A party slot's pawn as the client state reads it: whatever pawn the slot
// holds now (a slot refilled by a new pawn needs no new view).
class SlotPawnView final : public IStatePlayerPawn {
 public:
  // Keeps the address of the slot, not of the pawn, so the slot must outlive the view. While the
  // slot is empty the numeric getters answer zero.
  explicit SlotPawnView(const ZoneWorld::PawnRef& slot) : _slot(&slot) {}
  int64_t TableIndex() const override { return Pawn() ? Pawn()->GetTableIndex() : 0; }
  engine::Vector3 Position() const override { return WorldPosition(); }
  int32_t PawnId() const override { return Pawn() ? Pawn()->GetPawnID() : 0; }
  bool IsMoving() const override { return Pawn() && Pawn()->IsMoveState(); }
  bool IsDead() const override { return !Pawn() || Pawn()->IsDead(); }
  engine::Vector3 WorldPosition() const override { return Pawn() ? Pawn()->transform()->position() : engine::Vector3{}; }
  float RotationY() const override { return Pawn() ? Pawn()->transform()->eulerAngles().y : 0.0f; }
  // The yaw comes in radians and Euler takes degrees: 1.5708 * 57.29578 is about 90.
  void ResetPosition(const engine::Vector3& pos, float yawRadians) override {
    if (BasePawn* pawn = Pawn())
      ZonePawnOps::Get().ResetPosition(*pawn, pos, engine::Quaternion::Euler(0.0f, yawRadians * 57.29578f, 0.0f));
  }

 private:
  BasePawn* Pawn() const { return _slot->Get(); }
  const ZoneWorld::PawnRef* _slot;
};

}  // namespace

// The guarded access to a slot: null for an index outside the party as well as for an empty slot
// or a pawn that is gone.
BasePawn* ZoneWorld::UserSlotPawn(int32_t slot) const {
  return slot >= 0 && slot < kPartySlots ? _userPawns[slot].Get() : nullptr;
}

PlayerPawn* ZoneWorld::UserPawn(int32_t slot) { return dynamic_cast<PlayerPawn*>(UserSlotPawn(slot)); }

// Holds the id of the pawn that DisappearMyPawn(BasePawn*) took from the slot, and returns to 0
// once StoreUserPawn fills the slot again.
int32_t ZoneWorld::DeadUserPawnId(int32_t slot) const {
  return slot >= 0 && slot < kPartySlots ? _deadUserPawnIds[slot] : 0;
}

void ZoneWorld::StoreUserPawn(int32_t slot, BasePawn* pawn) {
  if (slot < 0 || slot >= kPartySlots) return;
  _userPawns[slot] = pawn;
  _deadUserPawnIds[slot] = 0;
}

// Requests a pawn for each living hero without waiting in between, then waits frame by frame until
// all have answered or kRentWaitSeconds has passed. Set-up follows for the pawns that came.
engine::Routine ZoneWorld::CreateMyPawn() {
  engine::Ref<ZoneWorld> self(this);
  // Shared between this routine and the callbacks, so a callback that answers after the routine
  // has ended still has a counter to decrease.
  auto pending = std::make_shared<int>(0);
  ZonePawnOps& ops = ZonePawnOps::Get();
  for (int32_t slot = 0; slot < kPartySlots; ++slot) {
    const auto data = SlotData(slot);
    if (!HasLivingHero(data)) continue;
    // Counted before the rent, so an answer given inside the call still balances.
    ++*pending;
    const int64_t table = data->GetTableIndex();
    const int64_t costume = data->GetClothesCostumeIndex();
    ops.RentPlayerPawn(table, costume, TmCharRoot_TeamPC(), [self, slot, pending, table, costume](BasePawn* pawn) {
      --*pending;
      if (!pawn) {
        MyDebug::Log(runtime::Format("!!! CreateMyPawn : RentPawn fail : tableIndex = {0}, costumeIndex = {1}",
                                     {table, costume}));
        return;
      }
      if (!self) return;
      self->StoreUserPawn(slot, pawn);
      if (DataManager* dm = DataManager::inst()) dm->HpDangerousEmergency(false);
    });
  }
  float waited = 0.0f;
  while (*pending > 0 && waited < kRentWaitSeconds) {
    co_await engine::NextFrame{};
    // The world may be destroyed between frames, so its members must not be touched after a resume
    // without this test.
    if (!self) co_return;
    waited += engine::Time::deltaTime();
  }
  if (*pending > 0) MyDebug::LogError("CreateMyPawn : the pawn pool left rents unanswered");
  InitPawnFormation();
  InitMyPawn();
  // The field camera sets its rig up over the party (the far clips are the
  // world's, none of them set yet).
  const cVirtualCamData defaultClips{};
  // Runs after InitMyPawn, which fetches the camera into _pawnCam.
  if (CMPawnCamera* cam = _pawnCam.Get()) co_await cam->Init(defaultClips);
}

void ZoneWorld::InitPawnFormation() {
  _pawnFormation = PawnFormation::CreatePawnFormation(this);
  // Under this world's party root even while another world is the current one.
  engine::Transform* root = TmCharRoot_TeamPC();
  if (PawnFormation* formation = _pawnFormation.Get(); formation && root && formation->transform()->parent() != root)
    formation->transform()->SetParent(root, false);
}

void ZoneWorld::InitMyPawn() {
  if (CameraManager::IsCamera(CameraManager::kWorldMain)) _pawnCam = CameraManager::camWorldMain();
  ZonePawnOps& ops = ZonePawnOps::Get();
  for (int32_t slot = 0; slot < kPartySlots; ++slot) {
    BasePawn* pawn = _userPawns[slot].Get();
    const auto data = SlotData(slot);
    // A slot is set up only with both a pawn and a hero; one whose rent failed is passed over and
    // the others go on.
    if (!pawn || !data || data->IsCharacterEmpty()) continue;
    ops.SetupUserPawn(*pawn, slot, data, *this);
  }
  RefreshGroupCameraTarget();
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (IStatePlayerPawn* leader = LeaderPawn())
    dm->AppearPetPawn(dm->FamilyUid(), dm->PetData().EquipPetIdx(), leader);
}

BasePawn* ZoneWorld::GetLeaderPawn() const { return UserSlotPawn(LeaderSlot()); }

bool ZoneWorld::TryGetLeaderPawn(BasePawn*& pawn) const {
  pawn = GetLeaderPawn();
  return true;
}

// Of the two slots without the leader, the left side takes the lower and GetRightPawn the higher:
// a leader in slot 1 gives slot 0 on the left and slot 2 on the right.
BasePawn* ZoneWorld::GetLeftPawn() const {
  switch (LeaderSlot()) {
    case 0: return UserSlotPawn(1);
    case 1:
    case 2: return UserSlotPawn(0);
    default: return nullptr;
  }
}

BasePawn* ZoneWorld::GetRightPawn() const {
  switch (LeaderSlot()) {
    case 0:
    case 1: return UserSlotPawn(2);
    case 2: return UserSlotPawn(1);
    default: return nullptr;
  }
}

// Calls back at once when the leader exists, otherwise from a routine once it does, so callers
// cannot rely on the callback having run on return.
void ZoneWorld::GetLeaderPawn(std::function<void(BasePawn*)> callback) {
  if (BasePawn* leader = GetLeaderPawn()) {
    if (callback) callback(leader);
    return;
  }
  StartRoutine(GetLeaderPawnAsync(std::move(callback)));
}

engine::Routine ZoneWorld::GetLeaderPawnAsync(std::function<void(BasePawn*)> callback) {
  engine::Ref<ZoneWorld> self(this);
  while (self && !self->GetLeaderPawn()) co_await engine::NextFrame{};
  // The callback is dropped if the world goes before a leader appears.
  if (self && callback) callback(self->GetLeaderPawn());
}

bool ZoneWorld::IsMyPawn(int32_t pawnId) const {
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* pawn = slot.Get(); pawn && pawn->GetPawnID() == pawnId) return true;
  return false;
}

bool ZoneWorld::IsEmptyMyPawn() const {
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* pawn = slot.Get(); pawn && pawn->GetPawnID() != 0) return false;
  return true;
}

// Looks at slot 0, not at the leader's slot. A dead or missing pawn gives way to the height in the
// slot data, and without data the answer is 0.
float ZoneWorld::GetMyPawnHeight() const {
  BasePawn* first = _userPawns[0].Get();
  if (first && !first->IsDead()) return first->transform()->position().y;
  const auto data = SlotData(0);
  return data ? data->Position().y : 0.0f;
}

// Holds until the event bus lets appearances through, then hands over to AppearMyPawn, which tests
// the same conditions again. Without a bus the wait ends at once; in an arena nothing appears.
engine::Routine ZoneWorld::AppearMyPawnAsync(std::shared_ptr<cUserPawnData> data, bool isRevive) {
  engine::Ref<ZoneWorld> self(this);
  DataManager* dm = DataManager::inst();
  if (dm && dm->IsCurArenaWorld()) co_return;
  while (self) {
    EventManager* bus = EventManager::inst();
    if (!bus || bus->IsAppearEventObservable()) break;
    co_await engine::NextFrame{};
  }
  if (self) self->AppearMyPawn(data, isRevive);
}

// Rents the pawn and finishes in the callback. Unlike AppearMyPawnAsync it does not wait: while
// appearances are held, the call is dropped.
void ZoneWorld::AppearMyPawn(const std::shared_ptr<cUserPawnData>& data, bool isRevive) {
  EventManager* bus = EventManager::inst();
  DataManager* dm = DataManager::inst();
  if (!data || (bus && !bus->IsAppearEventObservable()) || (dm && dm->IsCurArenaWorld())) return;
  // Read now, since the answer may come later, when the slot could hold another hero; the callback
  // compares against the table index kept here.
  const int32_t slot = data->Slot();
  const int64_t table = data->GetTableIndex();
  const int64_t costume = data->GetClothesCostumeIndex();
  const int32_t pawnId = data->PawnId();
  engine::Ref<ZoneWorld> self(this);
  ZonePawnOps::Get().RentPlayerPawn(table, costume, TmCharRoot_TeamPC(), [self, data, slot, table, costume, pawnId,
                                                                          isRevive](BasePawn* pawn) {
    if (!pawn) {
      MyDebug::LogErrorFormat("!!! AppearMyPawn : RentPawn fail : tableIndex = {0}, costumeIndex = {1}", {table, costume});
    } else if (self) {
      ZonePawnOps& ops = ZonePawnOps::Get();
      // The slot may have been given another hero while the rent was under way. The late pawn then
      // goes back to the pool and the rest, the event included, is skipped.
      const auto current = SlotData(slot);
      if (current && current->GetTableIndex() != table) {
        ops.ReturnPawn(pawn);
        return;
      }
      // The same pawn id on another object means the new pawn replaces it. The old one is returned
      // before the slot is overwritten, since the slot no longer leads to it afterwards.
      if (BasePawn* held = self->UserSlotPawn(slot); held && held->GetPawnID() == pawnId && held != pawn) ops.ReturnPawn(held);
      // Stored before RefreshGroupCameraTarget, which finds the leader through the slots.
      self->StoreUserPawn(slot, pawn);
      // From nothing, before its set-up: the set-up's start leaves it idle,
      // and a pawn left at nothing counts as dead.
      ops.SetState(*pawn, ePawnState::NONE);
      ops.SetPlayReviveAnim(*pawn, isRevive);
      ops.SetupUserPawn(*pawn, slot, data, *self);
      self->RefreshGroupCameraTarget();
      // A revived leader: the camera cuts to it and looks from behind.
      if (CMPawnCamera* cam = self->_pawnCam.Get(); cam && isRevive && data->IsLeader()) {
        cam->ForceCameraPosition(pawn->transform()->position(), pawn->transform()->rotation());
        cam->RefreshAngle(eCameraAngle::BackMiddle);
      }
      if (DataManager* d = DataManager::inst()) d->HpDangerousEmergency(false);
    }
    // Sent even when the rent failed or the world is gone, so listeners must not assume a new
    // pawn.
    if (EventManager* events = EventManager::inst()) events->OnCallEvent(eEventType::COMMON_CHARACTER_CHANGE);
  });
}

void ZoneWorld::AppearMyPawn(int32_t slot, BasePawn* pawn) {
  if (slot >= 0 && slot < kPartySlots) StoreUserPawn(slot, pawn);
}

// A hero raised while a map move holds the appearances is placed once they
// flow again, not dropped.
void ZoneWorld::AppearMyPawn(int32_t slot, bool isRevive) { StartRoutine(AppearMyPawnAsync(SlotData(slot), isRevive)); }

// Takes the pawn out by slot without noting a dead id. The data manager must still know its id as
// a user pawn, or nothing happens.
void ZoneWorld::DisappearMyPawn(int32_t slot) {
  BasePawn* pawn = UserSlotPawn(slot);
  DataManager* dm = DataManager::inst();
  if (!pawn || !dm || !dm->IsUserPawn(pawn->GetPawnID())) return;
  ZonePawnOps::Get().ReturnPawn(pawn);
  _userPawns[slot] = nullptr;
}

void ZoneWorld::DisappearMyPawn(BasePawn* pawn) {
  RefreshGroupCameraTarget();
  if (!pawn) return;
  for (int32_t slot = 0; slot < kPartySlots; ++slot) {
    if (_userPawns[slot].Get() != pawn) continue;
    // The id is noted before the pawn goes back to the pool, while it still belongs to this slot.
    _deadUserPawnIds[slot] = pawn->GetPawnID();
    _userPawns[slot] = nullptr;
  }
  ZonePawnOps::Get().ReturnPawn(pawn);
}

void ZoneWorld::RefreshGroupCameraTarget() {
  ZonePawnOps::Get().AttachCameraTarget(GetLeaderPawn(), *this);
}

// Followers gather when the leader is moving, by input or by state, and the whole team is
// selected. Quest auto-move counts in any selection mode; without a leader the answer is false.
bool ZoneWorld::IsUserFollowerGether() const {
  BasePawn* leader = GetLeaderPawn();
  if (!leader) return false;
  WorldManager* wm = WorldManager::inst();
  if (wm && wm->IsQuestAutoMove()) return true;
  if (ZonePawnOps::Get().IsInputMoving(*leader) || leader->IsMoveState()) {
    const eTeamSelectMode mode = TeamSelectModeValue();
    return mode == eTeamSelectMode::ALL_SELECT || mode == eTeamSelectMode::ALL_SELECT_HOLDING;
  }
  return false;
}

// The test is strict: a point exactly at the limit is still inside. The selection mode picks the
// limit, and a mode outside the four named ones has none.
bool ZoneWorld::LimitOver(const BasePawn* from, const engine::Vector3& position) const {
  if (!from) return false;
  float limit = 0.0f;
  switch (TeamSelectModeValue()) {
    case eTeamSelectMode::ALL_SELECT:
    case eTeamSelectMode::ALL_SELECT_HOLDING: limit = _teamAllSelectDistanceLimit; break;
    case eTeamSelectMode::SINGLE_SELECT:
    case eTeamSelectMode::SINGLE_SELECT_HOLDING: limit = _teamSingleSelectDistanceLimit; break;
    default: return false;
  }
  return limit < engine::Vector3::Distance(from->transform()->position(), position);
}

bool ZoneWorld::IsMyFollowPawnDistanceLimitOver(const engine::Vector3& position) {
  return LimitOver(GetLeaderPawn(), position);
}

// Measured from the leader the party data names, not from the own leader slot; if none is found,
// the answer is false.
bool ZoneWorld::IsPartyLeaderDistanceLimitOver(const engine::Vector3& position) {
  DataManager* dm = DataManager::inst();
  ModelPawnRef leader;
  if (!dm || !dm->PartyData().TryGetPartyLeaderPawn(leader)) return false;
  return LimitOver(leader.Get(), position);
}

void ZoneWorld::SetUserPawnState(ePawnState state) {
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* pawn = slot.Get()) ZonePawnOps::Get().SetState(*pawn, state);
}

void ZoneWorld::SetLayerTeamPlayerPawns(int layer) {
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* pawn = slot.Get()) ZonePawnOps::Get().SetupModelLayer(*pawn, layer);
}

void ZoneWorld::SetUserPawnsLODType(int32_t lodType) {
  for (int32_t slot = 0; slot < kPartySlots; ++slot) {
    const auto data = SlotData(slot);
    if (BasePawn* pawn = _userPawns[slot].Get(); pawn && data && !data->IsCharacterEmpty())
      ZonePawnOps::Get().SetLODType(*pawn, lodType);
  }
}

void ZoneWorld::SetUserPawnsShow() {
  for (int32_t slot = 0; slot < kPartySlots; ++slot) {
    const auto data = SlotData(slot);
    if (BasePawn* pawn = _userPawns[slot].Get(); pawn && data && !data->IsCharacterEmpty())
      ZonePawnOps::Get().ShowRenderer(*pawn);
  }
}

void ZoneWorld::SetUserPawnsIdle() {
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* pawn = slot.Get(); pawn && pawn->GetPawnID() > 0)
      ZonePawnOps::Get().SetState(*pawn, ePawnState::STATE_IDLE);
}

void ZoneWorld::SetUserPawnsTalk() {
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* pawn = slot.Get(); pawn && pawn->GetPawnID() > 0) ZonePawnOps::Get().StandToTalk(*pawn);
}

void ZoneWorld::ForceStandUserPawns() {
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* pawn = slot.Get()) ZonePawnOps::Get().ForceStand(*pawn);
}

void ZoneWorld::RefreshPawnData() {
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* pawn = slot.Get()) ZonePawnOps::Get().RefreshPawnData(*pawn);
}

// The leader is left alone; ResetTeamPosition moves it itself and calls this afterwards for the
// followers.
void ZoneWorld::ResetTeamFormationPosition(const engine::Quaternion& rotation) {
  const int32_t leader = LeaderSlot();
  for (int32_t slot = 0; slot < kPartySlots; ++slot)
    if (BasePawn* pawn = _userPawns[slot].Get(); pawn && slot != leader)
      ZonePawnOps::Get().ResetFormationPosition(*pawn, rotation);
}

void ZoneWorld::ResetTeamPosition(const engine::Vector3& position, float directionDeg) {
  const engine::Quaternion rotation = engine::Quaternion::AngleAxis(directionDeg, engine::Vector3::up());
  // Without a leader the raw position goes to the camera and the hunting range. With one, the
  // sampled point replaces it, so all of them agree.
  engine::Vector3 p = position;
  if (BasePawn* leader = GetLeaderPawn()) {
    p = Extensions::ToSamplePosition(position);
    ZonePawnOps::Get().ResetPosition(*leader, p, rotation);
  }
  // The camera cuts to the arrival point instead of drifting over.
  if (CMPawnCamera* cam = _pawnCam.Get()) cam->ForceCameraPosition(p, rotation);
  ResetTeamFormationPosition(rotation);
  DataManager* dm = DataManager::inst();
  // A running auto hunt gets its range start moved to the arrival point; otherwise it would stay
  // where the team came from.
  if (dm && dm->UserAutoHunting().Value()) {
    _autoHuntRangeStartPositon = p;
    if (EventManager* bus = EventManager::inst()) bus->OnMinimapAutoHuntRange(true, p);
  }
}

void ZoneWorld::CreateUserPawnFloating() {
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* pawn = slot.Get()) ZonePawnOps::Get().CreateFloating(*pawn);
}

// Prefers the pawn's own state interface, then the one ZonePawnOps offers, and last a SlotPawnView
// made once per slot. That view can be kept when the pawn changes because it reads the slot.
IStatePlayerPawn* ZoneWorld::UserSlotView(int32_t slot) {
  BasePawn* pawn = UserSlotPawn(slot);
  if (!pawn) return nullptr;
  if (auto* own = dynamic_cast<IStatePlayerPawn*>(pawn)) return own;
  if (auto* own = ZonePawnOps::Get().StateView(*pawn)) return own;
  if (!_userPawnViews[slot]) _userPawnViews[slot] = std::make_shared<SlotPawnView>(_userPawns[slot]);
  return _userPawnViews[slot].get();
}

// The span points into a member list that the next call clears and refills, so it must not be
// kept. Empty slots are left out: with only slot 1 empty, entry 1 is slot 2.
std::span<IStatePlayerPawn* const> ZoneWorld::UserPawns() {
  _userPawnViewList.clear();
  for (int32_t slot = 0; slot < kPartySlots; ++slot)
    if (IStatePlayerPawn* view = UserSlotView(slot)) _userPawnViewList.push_back(view);
  return _userPawnViewList;
}

IStatePlayerPawn* ZoneWorld::FindUserPawnFormCharUid(uint64_t charUid) {
  ZonePawnOps& ops = ZonePawnOps::Get();
  for (int32_t slot = 0; slot < kPartySlots; ++slot)
    if (BasePawn* pawn = UserSlotPawn(slot); pawn && ops.CharUid(*pawn) == charUid) return UserSlotView(slot);
  return nullptr;
}

void ZoneWorld::SetEquipBackCostume(uint64_t heroUid) {
  DataManager* dm = DataManager::inst();
  const auto hero = dm ? dm->GetHaveCharacterData(heroUid) : nullptr;
  if (!hero) return;  // not an own hero: no party pawn wears its items
  const auto back = hero->GetEquippedItem(eNetEquipType::BACK);
  for (IStatePlayerPawn* pawn : UserPawns()) {
    // Matching goes by table index, not by uid. A hero without a back item has its costume
    // cleared, so taking the item off takes effect too.
    if (!pawn || pawn->TableIndex() != hero->TableIndex()) continue;
    if (back)
      pawn->SetupBackCostume(back->Index());
    else
      pawn->ClearBackCostume(true);
  }
}

IStatePlayerPawn* ZoneWorld::LeaderPawn() { return UserSlotView(LeaderSlot()); }

void ZoneWorld::SetIsMyLeaderPawnMoving(bool moving) {
  if (_isMyLeaderPawnMoving) _isMyLeaderPawnMoving->SetValue(moving);
}

void ZoneWorld::SetIsMyLeaderMezState(bool mezzed) {
  if (_isMyLeaderMezState) _isMyLeaderMezState->SetValue(mezzed);
}

// Concerns GVG instances: true during WAIT, and afterwards while the leader's table index is in
// the invisible list. In any other area the answer is false.
bool ZoneWorld::IsNotMovePawns() {
  DataManager* dm = DataManager::inst();
  if (!dm || dm->curMapAreaType() != eNetAreaType::INSTANCE_GVG) return false;
  if (State() == eNetInstanceState::WAIT) return true;
  const auto leader = dm->GetUserPawnData(dm->LeaderUid());
  const auto& hidden = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  return leader && std::find(hidden.begin(), hidden.end(), leader->TableIndex()) != hidden.end();
}

}  // namespace VORN
