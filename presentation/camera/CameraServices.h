#pragma once
// What the cameras ask of the layers built above them and of the pawns: the
// world manager and the current zone world (auto-move, the own pawns), the
// window layer's canvas fade, and what a pawn offers a camera. Those layers
// register one answer of each at start-up (CameraServices::Set); until then
// nothing auto-moves, there are no own pawns, the canvas does not fade and
// a pawn offers no camera target.
#include <cstdint>

#include "shell/Cameras.h"

namespace engine {
class Transform;
}

namespace VORN {

class BasePawn;

// WorldManager and its current ZoneWorld, as the cameras see them.
class ICameraZoneWorld {
 public:
  // WorldManager::AUTO_MOVE_TYPE.
  enum class AUTO_MOVE_TYPE : int32_t {
    None = 0,
    QUEST_TALK = 1,
    QUEST_HUNT = 2,
    QUEST_GATHER = 3,
    Shop = 4,
    NoneTarget = 5,
    NormalPvP = 6,
    MonsterTargeting = 7,
  };
  virtual ~ICameraZoneWorld() = default;
  // A world manager exists.
  virtual bool HasWorldManager() { return false; }
  // WorldManager::IsAutoMoveTrigger.
  virtual AUTO_MOVE_TYPE IsAutoMoveTrigger() { return AUTO_MOVE_TYPE::None; }
  // On the current zone world's own pawns (each slot that holds a
  // character): level-of-detail type, renderers shown, model layer, and
  // every own pawn with a pawn id above 0 to its idle state.
  virtual void SetUserPawnsLODType(int32_t /*type*/) {}
  virtual void SetUserPawnsShow() {}
  virtual void SetLayerTeamPlayerPawns(int32_t /*layer*/) {}
  virtual void SetUserPawnsIdle() {}
};

// What a pawn offers a camera beyond its own node and state.
class ICameraPawnReader {
 public:
  virtual ~ICameraPawnReader() = default;
  // The pawn model's camera target (PawnModel::_tmCameraTarget); none
  // without a model.
  virtual engine::Transform* CameraTarget(BasePawn& /*pawn*/) { return nullptr; }
  // The pawn has its pawn data and the data is not dead (here: the pawn's
  // own state is not dead).
  virtual bool HasLivingData(BasePawn& pawn);
};

// UIManager's root canvas.
class ICameraWindows {
 public:
  virtual ~ICameraWindows() = default;
  virtual void FadeCanvas(eUICanvasFadeType /*fadeType*/, float /*seconds*/) {}
};

class CameraServices {
 public:
  ICameraZoneWorld* zoneWorld = nullptr;
  ICameraPawnReader* pawns = nullptr;
  ICameraWindows* windows = nullptr;

  // A member left null keeps the neutral stand-in.
  static void Set(const CameraServices& services);
  static void Reset();
  static const CameraServices& Registered();
  static ICameraZoneWorld& ZoneWorld();
  static ICameraPawnReader& Pawns();
  static ICameraWindows& Windows();
};

}  // namespace VORN
