#pragma once
// The base of the tool build's scene modes. Its start step runs the tool
// entry (the main object and its managers, once per process) and then the
// tool scene manager's processing of the active scene, which runs the
// current mode's pre-load and post-load steps.
#include "engine/Routine.h"
#include "framework/BaseToolMode.h"
#include "tools/ToolMain.h"

namespace VORN {

class ToolMode : public Arvelin::Tool::BaseToolMode<Tool::ToolMain> {
  using Base = Arvelin::Tool::BaseToolMode<Tool::ToolMain>;
  VORN_ENGINE_TYPE(ToolMode, Base)

 protected:
  ToolMode() = default;
  engine::Routine Start() override;
};

// The mode of "TOOL_00_Init": opens the tool start panel.
class InitToolMode final : public ToolMode {
  VORN_ENGINE_TYPE(InitToolMode, ToolMode)

 public:
  engine::Routine OnPreSceneLoadingProc(engine::AnyArgs args_) override;
  engine::Routine OnPostSceneLoadingProc(engine::AnyArgs args_) override;

 protected:
  void Awake() override;
  engine::Routine Start() override;
};

}  // namespace VORN
