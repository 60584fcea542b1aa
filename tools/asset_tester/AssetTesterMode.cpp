#include "tools/asset_tester/AssetTesterMode.h"

#include "tables/TableManager.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(AssetTesterMode)

void AssetTesterMode::Awake() {
  SetMode<AssetTesterMode>(this);
  ToolMode::Awake();
}

engine::Routine AssetTesterMode::OnPreSceneLoadingProc(engine::AnyArgs args_) {
  co_await ToolMode::OnPreSceneLoadingProc(std::move(args_));
  co_await TableManager::LoadPatchTables();
  // A least form until the presenter is built, which the scene's screen drives: AssetTesterPresenter
}

engine::Routine AssetTesterMode::OnPostSceneLoadingProc(engine::AnyArgs args_) {
  co_await ToolMode::OnPostSceneLoadingProc(std::move(args_));
}

}  // namespace VORN::Tool
