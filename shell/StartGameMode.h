#pragma once
// The mode of the start scene: connectivity, the patch step, the settings and
// tables that come with the patch, then a step machine of Login, Title and
// Barrack over the start screen, and the hand-over to the field.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Routine.h"
#include "runtime/Dictionary.h"
#include "shell/GameMode.h"

namespace VORN {

class StartGameMode final : public GameMode {
  VORN_ENGINE_TYPE(StartGameMode, GameMode)

 public:
  enum class eStep : int32_t { NONE = 0, Login = 1, Title = 2, Barrack = 3 };

  // The only way to move between steps: stops the running step routine first.
  void StartStepSequence(eStep step);
  void GotoRunScene(std::function<void()> action = {});
  void OpenAndroidAppSetting() {}  // Android only

  engine::Routine OnPreSceneLoadingProc(engine::AnyArgs args_) override;
  engine::Routine OnPostSceneLoadingProc(engine::AnyArgs args_) override;

  engine::Routine ProcessPatchStep();
  engine::Routine ProcessLoginStep(bool force);
  engine::Routine ProcessTitleStep();
  engine::Routine ProcessBarrackStep();
  engine::Routine ProcessCreateFamily();
  void LoadFirstCharacterBasicTableRecords();
  engine::Routine LoadCharacters();

  eStep lastStep() const { return _lastStep; }
  bool IsStepRunning() const { return _stepRoutine.IsRunning(); }
  const runtime::Dictionary<int64_t, std::string>& basicCharacters() const { return _basicCharacters; }
  // The patch step's last download check.
  bool isNeedPatch() const { return _isNeedPatch; }

 protected:
  void Awake() override;
  void OnApplicationQuit() override;

 private:
  runtime::Dictionary<int64_t, std::string> _basicCharacters;
  engine::RoutineHandle _stepRoutine;
  eStep _lastStep = eStep::NONE;
  bool _isNeedPatch = false;
  int64_t _totalSize = 0;
  int32_t _totalCount = 0;
};

}  // namespace VORN
