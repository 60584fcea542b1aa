/*
 * Answers what the state, model, pawn, camera, input, net and cut scene code asks of the world, by
 * looking up the live WorldManager, its current zone or the opened barrack hall at the time of the
 * call. The methods here store no world pointer, so they follow a zone change by themselves. Where
 * a lookup finds nothing, a command does nothing and a query gives a neutral answer such as null,
 * 0, false or an empty routine. The accessors near the end hand out one shared instance per
 * adapter, while RegisterWorldLayer and InstallZonePawnOps put the makers and pawn operations in
 * place.
 */
#include "world/manager/WorldSeams.h"

#include "engine/RenderSettings.h"
#include "pawns/core/BasePawn.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/kinds/PawnKinds.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CameraManager.h"
#include "shell/GameMain.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnFactoryOps.h"
#include "world/triggers/TriggerSystem.h"
#include "world/worlds/BarrackHallWorld.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

// GameMain gets its makers under string names, so this has to run before the managers are made by
// those names. A misspelt name would still compile.
void RegisterWorldLayer() {
  RegisterWorldClasses();
  RegisterContentScenes();
  GameMain::SetManagerMaker("WorldManager",
                            {{}, &GameMain::MakeManager<WorldManager, Arvelin::BaseWorldManager>});
  GameMain::SetManagerMaker("TriggerSystemManager",
                            {{}, &GameMain::MakeManager<TriggerSystemManager, BaseTriggerSystemManager>});
}

engine::Routine WorldGameWorlds::OpenWorldAsync(std::string worldName, std::string mapName) {
  return WorldManager::OpenWorldAsync(std::move(worldName), std::move(mapName));
}
engine::Routine WorldGameWorlds::CloseWorldAsync() { return WorldManager::CloseWorldAsync(); }
void WorldGameWorlds::StopDistanceCalculation() {
  if (WorldManager* wm = WorldManager::inst()) wm->StopCalculateDistance();
}

namespace {
// Null while the hall is not open, so callers test the result before use.
WORLD_BarrackHall_01* OpenedBarrackHall() { return Arvelin::BaseWorldManager::GetWorld<WORLD_BarrackHall_01>(); }
}  // namespace

// The world name is read from the class itself, but the map name is a literal that has to be kept
// in step by hand.
engine::Routine WorldGameWorlds::OpenBarrackHall() {
  return WorldManager::OpenWorldAsync(std::string(WORLD_BarrackHall_01::StaticType().name), "MAP_BarrackHall_01");
}
// 0 means either that the hall is not open or that its list is empty; a caller cannot tell the two
// apart.
int32_t WorldGameWorlds::StartCharacterCount() {
  WORLD_BarrackHall_01* hall = OpenedBarrackHall();
  return hall ? static_cast<int32_t>(hall->StartBarrackCharacterList().size()) : 0;
}
engine::Routine WorldGameWorlds::MakeDressRoomCharacter(std::string assetName, std::string pawnName,
                                                        std::string characterCode, int64_t characterIndex,
                                                        int32_t position) {
  WORLD_BarrackHall_01* hall = OpenedBarrackHall();
  // With no hall the request is dropped, and the caller still gets a Routine, though an empty one.
  if (!hall) return {};
  return hall->MakeDressRoomCharacter(std::move(assetName), std::move(pawnName), std::move(characterCode),
                                      characterIndex, position);
}
void WorldGameWorlds::InitStartBarrackCharacterList() {
  if (WORLD_BarrackHall_01* hall = OpenedBarrackHall()) hall->InitStartBarrackCharacterList();
}
engine::Routine WorldGameWorlds::MakeBarrackHallTeamChar() {
  WORLD_BarrackHall_01* hall = OpenedBarrackHall();
  return hall ? hall->MakeBarrackHallTeamChar() : engine::Routine{};
}

// A true answer holds for the moment of the call; the methods below look the zone up again and do
// not rely on it.
bool WorldGameWorlds::HasZoneWorld() { return WorldManager::curZoneWorld() != nullptr; }
void WorldGameWorlds::SetZoneInstanceState(eNetInstanceState state) {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->SetInstanceState(state);
}
void WorldGameWorlds::InitFx() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->InitFx();
}
void WorldGameWorlds::ClearAttackingMonsters() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->AttackMeMonsterIdList().clear();
}
engine::Routine WorldGameWorlds::InitPawn() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  // Both cases yield a Routine, so the caller needs no zone check of its own. The other zone
  // routines here follow the same pattern.
  return zone ? zone->InitPawn() : engine::Routine{};
}
engine::Routine WorldGameWorlds::CreateMyPawn() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  return zone ? zone->CreateMyPawn() : engine::Routine{};
}
engine::Routine WorldGameWorlds::CreateNpcPawnAsync() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  return zone ? zone->CreateNpcPawnAsync() : engine::Routine{};
}
void WorldGameWorlds::StartAppearNpcPawnAsync() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->StartAppearNpcPawnAsync();
}
void WorldGameWorlds::ClearInteractionPawns() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->ClearInteractionList();
}
engine::Routine WorldGameWorlds::SetupInstanceWorld(eInstanceIntroType introType) {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  return zone ? zone->SetupInstanceWorld(introType) : engine::Routine{};
}
void WorldGameWorlds::StopInstanceIntroCutScene() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->StopInstanceIntroCutScene();
}
void WorldGameWorlds::PlayInstanceOuttroCutScene() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->PlayInstanceOuttroCutScene();
}
void WorldGameWorlds::StopInstanceOuttroCutScene() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->StopInstanceOuttroCutScene();
}

void WorldGameWorlds::Final() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->Final({});
}

// Needs no open zone, unlike the zone calls above: it goes straight to the trigger system.
void WorldGameWorlds::ClearTriggers() { TriggerSystemManager::Clear(0); }

// The conversion to the interface needs the full ZoneWorld type, which is why its header is
// included here. A null zone stays null.
IStateZoneWorld* WorldStateWorld::curZoneWorld() { return WorldManager::curZoneWorld(); }
void WorldStateWorld::ClearAutoMoveDestination() {
  if (WorldManager* wm = WorldManager::inst()) wm->ClearAutoMoveDestinationData();
}
void WorldStateWorld::ClearPawnCameraTarget() {
  // The target belongs to the main world camera, so this works without a WorldManager or a zone.
  if (CMPawnCamera* camera = CameraManager::camWorldMain()) camera->ClearTarget();
}

bool WorldModelWorld::HasZoneWorld() { return WorldManager::curZoneWorld() != nullptr; }
void WorldModelWorld::ClearInteractionList() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->ClearInteractionList();
}
// Empty slots and dead pawns are passed over, so a pawn that died while in STATE_MEZ does not
// count. With one empty slot, one dead pawn in STATE_MEZ and one living pawn in another state, the
// answer is false.
bool WorldModelWorld::IsAnyMyPawnMezState() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (!zone) return false;
  for (const auto& slot : zone->UserPawnSlots())
    if (BasePawn* pawn = slot.Get(); pawn && !pawn->IsDead() && pawn->CurState() == ePawnState::STATE_MEZ) return true;
  return false;
}
ModelPawnRef WorldModelWorld::GetLeaderPawn() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  // dynamic_cast of null gives null, so a missing leader and a leader that is not a CharacterPawn
  // both end as a reference made from null.
  return ModelPawnRef(zone ? dynamic_cast<CharacterPawn*>(zone->GetLeaderPawn()) : nullptr);
}
// With no WorldManager, onArrival is dropped without being called, so a caller must not count on
// it as its sole way forward.
void WorldModelWorld::MoveWaypoint(int64_t waypointIndex, std::function<void()> onArrival) {
  if (WorldManager* wm = WorldManager::inst()) wm->MoveWaypoint(waypointIndex, std::move(onArrival));
}
// NoneTarget is a kind of auto move and differs from None: WorldPawnWorld::IsAutoMoveTrigger
// answers true when the manager reports NoneTarget.
void WorldModelWorld::SetupAutoMoveLastDestination(int64_t mapIndex, const engine::Vector3& pos, float stopDistance) {
  if (WorldManager* wm = WorldManager::inst())
    wm->SetupAutoMoveLastDestination(mapIndex, pos, WorldManager::AUTO_MOVE_TYPE::NoneTarget, stopDistance);
}
void WorldModelWorld::SetupAutoMoveDestination(int64_t fromMapIndex, const engine::Vector3& from, int64_t toMapIndex,
                                               const engine::Vector3& to, float stopDistance) {
  if (WorldManager* wm = WorldManager::inst())
    wm->SetupAutoMoveDestination(fromMapIndex, from, toMapIndex, to, WorldManager::AUTO_MOVE_TYPE::NoneTarget,
                                 stopDistance, false);
}
// Takes a map and no position, and is the one auto move started here with MonsterTargeting instead
// of NoneTarget.
void WorldModelWorld::TargetingMonsterMove(int64_t mapIndex) {
  if (WorldManager* wm = WorldManager::inst()) wm->TargetingMove(WorldManager::AUTO_MOVE_TYPE::MonsterTargeting, mapIndex);
}
ModelPawnRef WorldModelWorld::GetOtherPawn(int32_t pawnId) {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  return ModelPawnRef(zone ? dynamic_cast<CharacterPawn*>(zone->GetOtherPawn(pawnId)) : nullptr);
}
ModelPawnRef WorldModelWorld::FindNearbyTarget(const engine::Vector3& from, eQuestDoningTargetType type, int64_t index) {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (!zone) return {};
  // The caller chooses the point, the target type and the index. The distance argument, the order
  // condition and the aggressive type are fixed here, and the leader is handed in as the pawn the
  // search is for.
  BasePawn* found = zone->FindNearbyTarget(from, zone->GetLeaderPawn(), ZoneWorld::kUnreachable, nullptr, type, index,
                                           sTargetOrderCondition{}, eMonsterAggressiveType::NONE);
  return ModelPawnRef(dynamic_cast<CharacterPawn*>(found));
}
// Pawns that are not CharacterPawns are left out, so the list can be shorter than the zone's own:
// three found with one of another kind gives two. No zone gives an empty list.
std::vector<ModelPawnRef> WorldModelWorld::FindOtherTeamPawns(uint64_t familyUid) {
  std::vector<ModelPawnRef> pawns;
  if (ZoneWorld* zone = WorldManager::curZoneWorld())
    for (BasePawn* pawn : zone->FindOtherTeamPawns(familyUid))
      if (auto* character = dynamic_cast<CharacterPawn*>(pawn)) pawns.emplace_back(character);
  return pawns;
}
// NONE also stands for no open zone. Where that difference matters,
// WorldInputZoneWorld::InstanceState keeps the two apart.
eNetInstanceState WorldModelWorld::ZoneInstanceState() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  return zone ? zone->State() : eNetInstanceState::NONE;
}

void WorldModelWorld::AddTrigger(int64_t triggerIndex) { TriggerSystemManager::Add(triggerIndex); }

void WorldNetWorldManager::RecvPkt_MovePortal(std::shared_ptr<NetPacket::C2S::sNetRecv_MovePortalT> pkt,
                                              eNetPortalType portalType, int64_t a, int64_t b) {
  // A reply that comes in after the manager is gone is dropped here.
  if (WorldManager* wm = WorldManager::inst()) wm->RecvPkt_MovePortal(pkt, portalType, a, b);
}

IPawnZoneWorld* WorldPawnWorld::curZoneWorld() { return WorldManager::curZoneWorld(); }
bool WorldPawnWorld::IsAutoMoveTrigger() {
  WorldManager* wm = WorldManager::inst();
  // Turns the manager's kind of move into yes or no: any kind other than None counts, and no
  // manager counts as not moving.
  return wm && wm->IsAutoMoveTrigger() != WorldManager::AUTO_MOVE_TYPE::None;
}

void WorldPawnWorld::StopAutoMove() {
  if (WorldManager* wm = WorldManager::inst()) wm->StopAutoMove();
}
// False covers both a missing manager and the manager's own false.
bool WorldPawnWorld::SetLastAutoMove() {
  WorldManager* wm = WorldManager::inst();
  return wm && wm->SetLastAutoMove();
}

FxFactory* WorldPawnWorld::barrackFxFactory() {
  auto* hall = Arvelin::BaseWorldManager::GetWorld<WORLD_BarrackHall_01>();
  return hall ? hall->BarrackFxFactory() : nullptr;
}
void WorldPawnWorld::CharacterRotationOffset(int64_t tableIndex) {
  if (auto* hall = Arvelin::BaseWorldManager::GetWorld<WORLD_BarrackHall_01>()) hall->CharacterRotationOffset(tableIndex);
}
engine::Routine WorldPawnWorld::PlaySelectSound(int64_t characterIndex) {
  auto* hall = Arvelin::BaseWorldManager::GetWorld<WORLD_BarrackHall_01>();
  return hall ? hall->PlaySelectSound(characterIndex) : engine::Routine{};
}

// Asks about the manager, not the zone: a true answer does not promise that the zone calls below
// will find one.
bool WorldCameraZoneWorld::HasWorldManager() { return WorldManager::inst() != nullptr; }
ICameraZoneWorld::AUTO_MOVE_TYPE WorldCameraZoneWorld::IsAutoMoveTrigger() {
  WorldManager* wm = WorldManager::inst();
  // The cast goes by number, so both enums must give the same value to the same kind of move.
  // Inserting an enumerator in one of them alone would still compile, but the camera would read
  // the wrong kind.
  return wm ? static_cast<AUTO_MOVE_TYPE>(wm->IsAutoMoveTrigger()) : AUTO_MOVE_TYPE::None;
}
void WorldCameraZoneWorld::SetUserPawnsLODType(int32_t type) {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->SetUserPawnsLODType(type);
}
void WorldCameraZoneWorld::SetUserPawnsShow() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->SetUserPawnsShow();
}
void WorldCameraZoneWorld::SetLayerTeamPlayerPawns(int32_t layer) {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->SetLayerTeamPlayerPawns(layer);
}
void WorldCameraZoneWorld::SetUserPawnsIdle() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->SetUserPawnsIdle();
}

// The index is the party slot, and gaps are kept: pawns in slots 0 and 2 give {pawn, null, pawn}.
// A slot whose pawn is not a CharacterPawn is null too. kPartySlots must not exceed the array's 3
// entries.
std::array<CharacterPawn*, 3> WorldCameraZoneWorld::TeamPawns() {
  std::array<CharacterPawn*, 3> team{};
  if (ZoneWorld* zone = WorldManager::curZoneWorld())
    for (int32_t slot = 0; slot < ZoneWorld::kPartySlots; ++slot)
      team[static_cast<size_t>(slot)] = dynamic_cast<CharacterPawn*>(zone->UserSlotPawn(slot));
  return team;
}
// Gives -1 for no DataManager, no zone or a slot out of range: 0 passes through, while kPartySlots
// itself becomes -1. Callers must test for it before indexing TeamPawns with the result.
int32_t WorldCameraZoneWorld::LeaderSlot() {
  DataManager* dm = DataManager::inst();
  if (!dm || !WorldManager::curZoneWorld()) return -1;
  const int32_t slot = dm->LeaderSlotIndex();
  return slot >= 0 && slot < ZoneWorld::kPartySlots ? slot : -1;
}
void WorldCameraZoneWorld::SetUserPawnsTalk() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->SetUserPawnsTalk();
}
void WorldCameraZoneWorld::RentNpcPawn(int64_t tableIndex, const engine::Vector3& position, float direction,
                                       engine::Transform* parent, std::function<void(CharacterPawn*)> onRented) {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  PawnFactory* factory = zone ? zone->pawnFactory() : nullptr;
  if (!factory) {
    // The failure is reported too, and before RentNpcPawn returns, so the caller must be ready for
    // its callback to run inside the call.
    if (onRented) onRented(nullptr);
    return;
  }
  // Shared because the callback needs the data when the pawn is handed over, which may be after
  // this function has returned; the lambda's copy keeps it alive.
  auto data = std::make_shared<cNonPlayerPawnData>(-1, tableIndex, position, direction);
  factory->RentPawn<NonPlayerPawn>(
      tableIndex, data->ClothesCostumeIndex(), parent,
      [data, onRented = std::move(onRented)](NonPlayerPawn* pawn) {
        // The pawn is set up before onRented sees it, so the receiver gets one that already has
        // its data. A null pawn skips the setup but is still reported.
        if (pawn) pawn->InitPawn(data, nullptr);
        if (onRented) onRented(pawn);
      },
      -1);
}
// The factory is that of the zone open now, so a pawn should be given back before its zone is
// changed. With no zone or factory the call does nothing.
void WorldCameraZoneWorld::ReturnNpcPawn(CharacterPawn* pawn) {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  PawnFactory* factory = zone ? zone->pawnFactory() : nullptr;
  if (pawn && factory) factory->ReturnPawn(pawn);
}

// Empty means no zone is open, which leaves NONE free to be a real state of an open zone.
std::optional<eNetInstanceState> WorldInputZoneWorld::InstanceState() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (!zone) return std::nullopt;
  return zone->State();
}

// The photo zone is kept by the WorldManager, so it can be read and set with no zone open. Null
// means that none is set or that there is no manager.
engine::Component* WorldPhotoZones::PhotoZone() {
  WorldManager* wm = WorldManager::inst();
  return wm ? wm->PhotoZone() : nullptr;
}
void WorldPhotoZones::SetPhotoZone(engine::Component* photoZone) {
  if (WorldManager* wm = WorldManager::inst()) wm->SetPhotoZone(photoZone);
}

// Made at the first call and then the same object for the rest of the run, so the reference may be
// kept across zone changes. The accessors below work alike.
WorldStateWorld& StateWorld() {
  static WorldStateWorld world;
  return world;
}
WorldModelWorld& ModelWorld() {
  static WorldModelWorld world;
  return world;
}
WorldNetWorldManager& NetWorldManager() {
  static WorldNetWorldManager world;
  return world;
}
WorldPawnWorld& PawnWorld() {
  static WorldPawnWorld world;
  return world;
}
WorldCameraZoneWorld& CameraZoneWorld() {
  static WorldCameraZoneWorld world;
  return world;
}
WorldInputZoneWorld& InputZoneWorld() {
  static WorldInputZoneWorld world;
  return world;
}

WorldCutSceneWorld& CutSceneWorld() {
  static WorldCutSceneWorld world;
  return world;
}
// The effect belongs to the zone, so with none open the wish is lost and is not applied to a zone
// opened later.
void WorldCutSceneWorld::SetFieldPostProcessing(bool on) {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (!zone) return;
  if (on) zone->EnablePostProcessing();
  else zone->DisablePostProcessing();
}
// Fog is a global render setting and not the zone's: it changes even with no zone open, and
// nothing here puts the old value back.
void WorldCutSceneWorld::SetSceneFog(bool on) { engine::RenderSettings::fog = on; }
void WorldCutSceneWorld::OpenScoutWorld(int64_t characterIndex) {
  if (WorldManager* wm = WorldManager::inst()) wm->OpenScoutWorld(characterIndex, nullptr);
}

void WorldCutSceneWorld::CloseScoutRoom() {
  if (WorldManager* wm = WorldManager::inst()) wm->CloseScoutRoom(true, true);
}

void WorldCutSceneWorld::SetFieldSceneActive() {
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->SetActiveScene();
}

// Until this has run, the zone's pawn operations made here are not available through ZonePawnOps.
// Running it again replaces them with a new object.
void InstallZonePawnOps() { ZonePawnOps::Set(std::make_shared<FactoryZonePawnOps>()); }
// Takes the operations out again by setting null; they are back once InstallZonePawnOps is called.
void UninstallZonePawnOps() { ZonePawnOps::Set(nullptr); }

}  // namespace VORN
