#pragma once
// What the cameras ask of the layers built above them: the world manager
// and the current zone world (auto-move, the own pawns) and the window
// layer's canvas fade. Those layers register one answer of each at start-up
// (CameraServices::Set); until then nothing auto-moves, there are no own
// pawns and the canvas does not fade.
#include <cstdint>

#include "shell/Cameras.h"

namespace engine {
class Transform;
}

namespace VORN {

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

// UIManager's root canvas.
class ICameraWindows {
 public:
  virtual ~ICameraWindows() = default;
  virtual void FadeCanvas(eUICanvasFadeType /*fadeType*/, float /*seconds*/) {}
};

class CameraServices {
 public:
  ICameraZoneWorld* zoneWorld = nullptr;
  ICameraWindows* windows = nullptr;

  // A member left null keeps the neutral stand-in.
  static void Set(const CameraServices& services);
  static void Reset();
  static const CameraServices& Registered();
  static ICameraZoneWorld& ZoneWorld();
  static ICameraWindows& Windows();
};

}  // namespace VORN
