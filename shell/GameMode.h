#pragma once
// The game's modes: one per scene, deciding what the scene does once it has
// loaded. Every mode's first frame runs the entry point (which makes the main
// object and its managers the first time) and then the scene manager's
// loading steps.
#include "engine/Any.h"
#include "engine/Routine.h"
#include "framework/BaseGameMode.h"
#include "shell/GameMain.h"

namespace VORN {

class InitGameMode;
class StartGameMode;
class LoadGameMode;
class RunGameMode;
class InstanceGameMode;

class GameMode : public Arvelin::BaseGameMode<GameMain> {
  using Base = Arvelin::BaseGameMode<GameMain>;
  VORN_ENGINE_TYPE(GameMode, Base)

 public:
  // While false the window manager ignores the back key.
  static bool IsCompleteLoad() { return _isCompleteLoad; }
  static void SetIsCompleteLoad(bool value) { _isCompleteLoad = value; }

  // The mode registered under each class, or none.
  static InitGameMode* initMode();
  static StartGameMode* startMode();
  static LoadGameMode* loadMode();
  static RunGameMode* runMode();
  static InstanceGameMode* instanceMode();

  static void ResetForTests() { _isCompleteLoad = false; }

 protected:
  GameMode() = default;
  engine::Routine Start() override;

 private:
  static inline bool _isCompleteLoad = false;
};

class InitGameMode final : public GameMode {
  VORN_ENGINE_TYPE(InitGameMode, GameMode)

 public:
  engine::Routine OnPreSceneLoadingProc(engine::AnyArgs args_) override;
  engine::Routine OnPostSceneLoadingProc(engine::AnyArgs args_) override;

 protected:
  void Awake() override;
  engine::Routine Start() override;
};

// The mode of "GAME_02_Load", which is loaded beside other scenes and never
// takes over.
class LoadGameMode final : public GameMode {
  VORN_ENGINE_TYPE(LoadGameMode, GameMode)
};

}  // namespace VORN
