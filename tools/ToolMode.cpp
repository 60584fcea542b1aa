/*
 * Starts a tool mode by awaiting the base start and then the scene manager's processing, which
 * calls back into the mode's own load steps. InitToolMode makes itself the current mode on waking
 * and opens its panel in the post-load step.
 */
#include "tools/ToolMode.h"

#include "engine/Camera.h"
#include "shell/CameraManager.h"
#include "tools/ToolSceneManager.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "shell/Cameras.h"
#include "ui/framework/UIManager.h"

namespace VORN {

VORN_REGISTER_TYPE(InitToolMode)

engine::Routine ToolMode::Start() {
  co_await Base::Start();
  if (Tool::SceneManager* scenes = Tool::SceneManager::inst()) co_await scenes->ProcessLoadingToToolMode();
}

void InitToolMode::Awake() {
  // Done on waking, because the processing begun in Start looks for the current mode.
  SetMode<InitToolMode>(this);
  ToolMode::Awake();
}

engine::Routine InitToolMode::Start() {
  // The managers are made during this wait, so the UI camera is looked up only after it.
  co_await ToolMode::Start();
  // The tool's UI camera draws on its own, not over a world camera.
  if (UICamera* ui = CameraManager::camUIMain()) ui->SetURPRenderType(engine::CameraRenderType::Base);
}

engine::Routine InitToolMode::OnPreSceneLoadingProc(engine::AnyArgs args_) {
  co_await ToolMode::OnPreSceneLoadingProc(std::move(args_));
}

engine::Routine InitToolMode::OnPostSceneLoadingProc(engine::AnyArgs args_) {
  co_await ToolMode::OnPostSceneLoadingProc(std::move(args_));
  co_await UIManager::OpenWindowAsync<Tool::UIPanel_ToolInitMain>();
  co_await engine::NextFrame{};
}

}  // namespace VORN
