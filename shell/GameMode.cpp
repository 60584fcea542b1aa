/*
 * Gives typed access to the registered modes and runs the first steps of a scene. The shared Start
 * finishes the framework's part, then waits for the scene manager's loading; the init mode builds
 * on it to set up the UI camera, open its window, load the client tables and start the logo.
 */
#include "shell/GameMode.h"

#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/GameServices.h"
#include "shell/InstanceGameMode.h"
#include "shell/RunGameMode.h"
#include "shell/SceneManager.h"
#include "shell/StartGameMode.h"
#include "tables/TableManager.h"

namespace VORN {

namespace {
// The cast needs T's full definition, hence the mode headers above; a null result stays null.
template <class T>
T* Registered() {
  return static_cast<T*>(Arvelin::BaseMode<GameMain>::GetMode<T>());
}
}  // namespace

InitGameMode* GameMode::initMode() { return Registered<InitGameMode>(); }
StartGameMode* GameMode::startMode() { return Registered<StartGameMode>(); }
LoadGameMode* GameMode::loadMode() { return Registered<LoadGameMode>(); }
RunGameMode* GameMode::runMode() { return Registered<RunGameMode>(); }
InstanceGameMode* GameMode::instanceMode() { return Registered<InstanceGameMode>(); }

engine::Routine GameMode::Start() {
  co_await Base::Start();
  if (SceneManager* scenes = SceneManager::inst()) co_await scenes->ProcessLoading();
}

void InitGameMode::Awake() {
  SetMode<InitGameMode>(this);
  GameMode::Awake();
}

engine::Routine InitGameMode::Start() {
  co_await GameMode::Start();
  if (UICamera* camera = CameraManager::camUIMain()) camera->SetURPRenderType(engine::CameraRenderType::Base);
}

engine::Routine InitGameMode::OnPreSceneLoadingProc(engine::AnyArgs args_) {
  co_await GameMode::OnPreSceneLoadingProc(std::move(args_));
}

engine::Routine InitGameMode::OnPostSceneLoadingProc(engine::AnyArgs args_) {
  co_await GameMode::OnPostSceneLoadingProc(std::move(args_));
  // Order matters: the window is opened and given a frame before table loading, and the logo
  // starts only after the tables.
  co_await GameServices::Windows().OpenWindowAsync("UIPanel_InitMain");
  co_await engine::NextFrame{};
  co_await TableManager::LoadClientTables();
  GameServices::Startup().StartLogo();
}

}  // namespace VORN
