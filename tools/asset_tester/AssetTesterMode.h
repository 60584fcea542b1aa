#pragma once
// The tool mode of "TOOL_03_AssetTester": loads the patch tables, then
// builds the tester (presenter, catalogue, test world, screen).
#include "tools/ToolMode.h"

namespace VORN::Tool {

class AssetTesterMode final : public ToolMode {
  VORN_ENGINE_TYPE(AssetTesterMode, ToolMode)

 public:
  engine::Routine OnPreSceneLoadingProc(engine::AnyArgs args_) override;
  engine::Routine OnPostSceneLoadingProc(engine::AnyArgs args_) override;

 protected:
  void Awake() override;
};

}  // namespace VORN::Tool
