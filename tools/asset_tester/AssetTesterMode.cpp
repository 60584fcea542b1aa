/*
 * Starts the asset tester ahead of its scene: the patch tables are loaded first, then the
 * presenter is added and awaited, so the routine ends once the presenter is ready.
 */
#include "tools/asset_tester/AssetTesterMode.h"

#include "framework/MyDebug.h"
#include "tables/TableManager.h"
#include "tools/asset_tester/AssetTesterPresenter.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(AssetTesterMode)

void AssetTesterMode::Awake() {
  SetMode<AssetTesterMode>(this);
  ToolMode::Awake();
}

engine::Routine AssetTesterMode::OnPreSceneLoadingProc(engine::AnyArgs args_) {
  co_await ToolMode::OnPreSceneLoadingProc(std::move(args_));
  engine::Ref<AssetTesterMode> self(this);
  co_await TableManager::LoadPatchTables();
  // The mode may be destroyed during the wait for the tables, and then nothing more is added.
  if (!self) co_return;
  gameObject()->AddComponent<AssetTesterPresenter>();
  if (AssetTesterPresenter* presenter = AssetTesterPresenter::Live()) co_await presenter->Initialized();
  else MyDebug::LogError("the asset tester's presenter was not made");
}

engine::Routine AssetTesterMode::OnPostSceneLoadingProc(engine::AnyArgs args_) {
  co_await ToolMode::OnPostSceneLoadingProc(std::move(args_));
}

}  // namespace VORN::Tool
