#pragma once
// What the cameras ask of the layers built above them: the world manager
// and the current zone world (auto-move, the own pawns) and the window
// layer's canvas fade. Those layers register one answer of each at start-up
// (CameraServices::Set); until then nothing auto-moves, there are no own
// pawns and the canvas does not fade.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/math/Vector3.h"
#include "shell/Cameras.h"
#include "state/models/AutoMoveType.h"

namespace engine {
class Transform;
}

namespace VORN {

class CharacterPawn;

// WorldManager and its current ZoneWorld, as the cameras see them.
class ICameraZoneWorld {
 public:
  // WorldManager::AUTO_MOVE_TYPE.
  using AUTO_MOVE_TYPE = automove::AUTO_MOVE_TYPE;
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
  // The own team's pawns by slot (none where a slot is empty) and the
  // leader's slot (-1: none).
  virtual std::array<CharacterPawn*, 3> TeamPawns() { return {}; }
  virtual int32_t LeaderSlot() { return -1; }
  // Every own pawn with a pawn id above 0 leaves fight mode, drops its
  // reserved and running skill and its targets, stands and goes to STATE_TALK.
  virtual void SetUserPawnsTalk() {}
  // Rents an NPC pawn of the table index (its data made with spawn id -1 at
  // the position and direction, in the data's clothes) from the zone's pawn
  // factory under `parent`; `onRented` gets it initialised with its data, or
  // none when renting fails. The neutral stand-in fails at once.
  virtual void RentNpcPawn(int64_t /*tableIndex*/, const engine::Vector3& /*position*/, float /*direction*/,
                           engine::Transform* /*parent*/, std::function<void(CharacterPawn*)> onRented) {
    if (onRented) onRented(nullptr);
  }
  // Back to the zone's pawn factory.
  virtual void ReturnNpcPawn(CharacterPawn* /*pawn*/) {}
};

// UIManager's root canvas.
class ICameraWindows {
 public:
  virtual ~ICameraWindows() = default;
  virtual void FadeCanvas(eUICanvasFadeType /*fadeType*/, float /*seconds*/) {}
  virtual void HideCanvas() {}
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
