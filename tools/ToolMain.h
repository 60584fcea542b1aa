#pragma once
// The developer tool's main object "TOOL_MAIN": made once by the first tool
// scene's mode, it creates a reduced set of the game's managers, each
// initialised to its end before the next, and does no work per frame.
#include <functional>
#include <span>

#include "engine/Routine.h"
#include "framework/BaseToolMain.h"
#include "shell/ConfigTypes.h"

namespace VORN::Tool {

class Consts : public Arvelin::Tool::Consts {
 public:
  static constexpr const char* SCENE_PATH_TOOL_INIT = "TOOL_00_Init";
  static constexpr const char* SCENE_PATH_TOOL_ASSETTESTER = "TOOL_03_AssetTester";
};

class ToolMain final : public Arvelin::Tool::BaseToolMain<ToolMain> {
  using Base = Arvelin::Tool::BaseToolMain<ToolMain>;
  VORN_ENGINE_TYPE(ToolMain, Base)

 public:
  // Where a manager of the table lives once made.
  enum class eManagerPlace { MainObject, OwnObject, None };
  struct ManagerStep {
    int step;
    const char* name;
    eManagerPlace place;
    engine::Routine (*make)(ToolMain& main);
  };
  // The sixteen managers, in creation order.
  static std::span<const ManagerStep> ManagerSteps();
  // Hears each manager once its initialisation has ended (the tool's trace).
  static void SetManagerObserver(std::function<void(const ManagerStep&)> observer);

  engine::Routine Initialize() override;
  engine::Routine CreateManagers() override;
  void ApplyConfig() override;
  void ApplyOptionConfig(eConfigKeyType key);

 private:
  template <class TManager, class TBaseManager>
  static engine::Routine OnMainObject(ToolMain& main);
  template <class TManager, class TBaseManager>
  static engine::Routine OnOwnObject(ToolMain& main);
  static engine::Routine InitNetworkManager(ToolMain& main);
};

}  // namespace VORN::Tool
