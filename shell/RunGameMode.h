#pragma once
// The mode of the run scene: fields and towns. Its pre-loading step puts the
// map together (world and map scenes, pawns, NPCs, the field screen); while
// its scene stays loaded it moves the player between field maps in place.
#include <cstdint>
#include <functional>

#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "shell/GameMode.h"

namespace VORN {

class RunGameMode final : public GameMode {
  VORN_ENGINE_TYPE(RunGameMode, GameMode)

 public:
  void MoveWorldToWorld(int64_t destMapIndex_, engine::Vector3 destPosition_, float direction_);
  engine::Routine MoveWorldToWorldAsync(int64_t destMapIndex_, engine::Vector3 destPosition_, float direction_);
  engine::Routine MoveBarrackToWorld();
  engine::Routine MoveInstanceToWorld(int64_t mapIndex_, std::function<void()> actAssign_);
  engine::Routine MoveWorldScene(int64_t destMapIndex_, engine::Vector3 destPosition_, float destDirection_);
  void InitPlayerPosition(engine::Vector3 pos_, float dir_);

  engine::Routine OnPreSceneLoadingProc(engine::AnyArgs args_) override;
  engine::Routine OnPostSceneLoadingProc(engine::AnyArgs args_) override;

 protected:
  void Awake() override;
};

}  // namespace VORN
