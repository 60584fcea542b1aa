#pragma once
// The mode of the instance scene: dungeons, arena battles and guild battles.
// Its pre-loading step puts the instance map together; the instance's state,
// as the server announces it, drives music, cut scenes and the reward window.
#include <vector>

#include "engine/Routine.h"
#include "messages/common/InstanceRecords_generated.h"
#include "rx/Disposable.h"
#include "shell/GameMode.h"

namespace VORN {

class InstanceGameMode final : public GameMode {
  VORN_ENGINE_TYPE(InstanceGameMode, GameMode)

 public:
  void GVGChangeState(eNetInstanceState State_);
  void OnInstanceChangeState(eNetInstanceState state);

  engine::Routine OnPreSceneLoadingProc(engine::AnyArgs args_) override;
  engine::Routine OnPostSceneLoadingProc(engine::AnyArgs args_) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ApplyHeldInstanceState();

  std::vector<rx::Disposable> _subscriptions;
  // The last state this mode heard; NONE until its first.
  eNetInstanceState _heardState = eNetInstanceState::NONE;
};

}  // namespace VORN
