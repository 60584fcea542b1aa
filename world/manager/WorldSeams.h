#pragma once
// The world layer as the layers below it ask for it: the game modes' worlds
// (IGameWorlds), the client state's and the content models' world, the
// network manager's portal completion and the photo-zone registry. The
// client's boot installs them (RegisterWorldLayer, then the Make* answers).
#include <memory>

#include "net/tcp/NetServices.h"
#include "pawns/core/PawnServices.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "presentation/input/InputServices.h"
#include "shell/AssetServices.h"
#include "shell/GameServices.h"
#include "state/StateServices.h"
#include "state/models/ModelServices.h"

namespace VORN {

// The world manager's step of the manager creation and the world classes.
void RegisterWorldLayer();

// The modes' worlds: opening, closing and the zone world's set-up are the
// world manager's; the barrack hall's operations go to the opened
// WORLD_BarrackHall_01.
class WorldGameWorlds final : public IGameWorlds {
 public:
  engine::Routine OpenWorldAsync(std::string worldName, std::string mapName) override;
  engine::Routine CloseWorldAsync() override;
  void StopDistanceCalculation() override;

  engine::Routine OpenBarrackHall() override;
  int32_t StartCharacterCount() override;
  engine::Routine MakeDressRoomCharacter(std::string assetName, std::string pawnName, std::string characterCode,
                                         int64_t characterIndex, int32_t position) override;
  void InitStartBarrackCharacterList() override;
  engine::Routine MakeBarrackHallTeamChar() override;

  bool HasZoneWorld() override;
  void SetZoneInstanceState(eNetInstanceState state) override;
  void InitFx() override;
  void ClearAttackingMonsters() override;
  engine::Routine InitPawn() override;
  engine::Routine CreateMyPawn() override;
  engine::Routine CreateNpcPawnAsync() override;
  void StartAppearNpcPawnAsync() override;
  void ClearInteractionPawns() override;
  engine::Routine SetupInstanceWorld(eInstanceIntroType introType) override;
  void StopInstanceIntroCutScene() override;
  void PlayInstanceOuttroCutScene() override;
  void StopInstanceOuttroCutScene() override;
  // The instance's reward: the zone world's final step.
  void Final() override;
  // The triggers live past the world: every one torn down.
  void ClearTriggers() override;
};

class WorldStateWorld final : public IStateWorld {
 public:
  IStateZoneWorld* curZoneWorld() override;
  void ClearAutoMoveDestination() override;
  void ClearPawnCameraTarget() override;
};

class WorldModelWorld final : public IModelWorld {
 public:
  bool HasZoneWorld() override;
  void ClearInteractionList() override;
  bool IsAnyMyPawnMezState() override;
  ModelPawnRef GetLeaderPawn() override;
  void MoveWaypoint(int64_t waypointIndex, std::function<void()> onArrival) override;
  // A party summon's walk and jump: a spot with no target, stopped 0.1 short.
  void SetupAutoMoveLastDestination(int64_t mapIndex, const engine::Vector3& pos, float stopDistance) override;
  void SetupAutoMoveDestination(int64_t fromMapIndex, const engine::Vector3& from, int64_t toMapIndex,
                                const engine::Vector3& to, float stopDistance) override;
  // The outlaw chase: a monster-targeting move.
  void TargetingMonsterMove(int64_t mapIndex) override;
  ModelPawnRef GetOtherPawn(int32_t pawnId) override;
  eNetInstanceState ZoneInstanceState() override;
  // The zone's finders: the nearest hostile pawn from the leader's side of a
  // quest's target, and a family's living pawns.
  ModelPawnRef FindNearbyTarget(const engine::Vector3& from, eQuestDoningTargetType type, int64_t index) override;
  std::vector<ModelPawnRef> FindOtherTeamPawns(uint64_t familyUid) override;
  void AddTrigger(int64_t triggerIndex) override;
};

// The pawns' and the cameras' way to the current zone world.
class WorldPawnWorld final : public IPawnWorld {
 public:
  IPawnZoneWorld* curZoneWorld() override;
  bool IsAutoMoveTrigger() override;
  void StopAutoMove() override;
  bool SetLastAutoMove() override;
  // The barrack hall's answers, when the hall is the registered world.
  FxFactory* barrackFxFactory() override;
  void CharacterRotationOffset(int64_t tableIndex) override;
  engine::Routine PlaySelectSound(int64_t characterIndex) override;
};

class WorldCameraZoneWorld final : public ICameraZoneWorld {
 public:
  bool HasWorldManager() override;
  AUTO_MOVE_TYPE IsAutoMoveTrigger() override;
  void SetUserPawnsLODType(int32_t type) override;
  void SetUserPawnsShow() override;
  void SetLayerTeamPlayerPawns(int32_t layer) override;
  void SetUserPawnsIdle() override;
  std::array<CharacterPawn*, 3> TeamPawns() override;
  int32_t LeaderSlot() override;
  void SetUserPawnsTalk() override;
  void RentNpcPawn(int64_t tableIndex, const engine::Vector3& position, float direction, engine::Transform* parent,
                   std::function<void(CharacterPawn*)> onRented) override;
  void ReturnNpcPawn(CharacterPawn* pawn) override;
};

// The input manager's look at the current zone world.
class WorldInputZoneWorld final : public IInputZoneWorld {
 public:
  std::optional<eNetInstanceState> InstanceState() override;
};

class WorldNetWorldManager final : public INetWorldManager {
 public:
  void RecvPkt_MovePortal(std::shared_ptr<NetPacket::C2S::sNetRecv_MovePortalT> pkt, eNetPortalType portalType,
                          int64_t a, int64_t b) override;
};

// WorldManager::PhotoZone: the first stage that registers is kept.
class WorldPhotoZones final : public AssetServices {
 public:
  engine::Component* PhotoZone() override;
  void SetPhotoZone(engine::Component* photoZone) override;
};

// What the draw cut scenes ask of the field world: its post-processing, its
// scene made active again and the scouting room. The headless engine draws
// no fog: that stays as it is.
class WorldCutSceneWorld final : public ICutSceneWorld {
 public:
  void SetFieldPostProcessing(bool on) override;
  void SetSceneFog(bool on) override;
  void SetFieldSceneActive() override;
  void OpenScoutWorld(int64_t characterIndex) override;
  void CloseScoutRoom() override;
};

// The process-wide answers (made once).
WorldStateWorld& StateWorld();
WorldModelWorld& ModelWorld();
WorldNetWorldManager& NetWorldManager();
WorldPawnWorld& PawnWorld();
WorldCameraZoneWorld& CameraZoneWorld();
WorldInputZoneWorld& InputZoneWorld();
WorldCutSceneWorld& CutSceneWorld();
// The pawn kinds and pools as the zone worlds reach them (ZonePawnOps).
void InstallZonePawnOps();
void UninstallZonePawnOps();

}  // namespace VORN
