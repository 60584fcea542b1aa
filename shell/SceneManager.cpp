/*
 * Turns scene types into engine scene names, queues the loads and hands the arguments of a change
 * to the mode of the scene that opens. OpenScene stores the arguments and asks for the load;
 * ProcessLoading later finds the active scene's record, runs the mode's two steps with those
 * arguments and collects garbage. Initialize has to run first, since both loading and processing
 * pass over a name that has no record.
 */
#include "shell/SceneManager.h"

#include "engine/SceneManager.h"
#include "framework/BaseSoundManager.h"
#include "framework/Mode.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "shell/GameServices.h"

namespace VORN {

class GameMain;

// Indexed by the value of eSceneType, so the order must match the enum: GAME_03_RUN is 3 and gives
// "GAME_03_Run".
const std::array<std::string_view, 5> SceneManager::SCENE_NAMES = {
    "GAME_00_Init", "GAME_01_Start", "GAME_02_Load", "GAME_03_Run", "GAME_04_Instance"};

// Null when there is no base instance or when it is of another type.
SceneManager* SceneManager::inst() { return dynamic_cast<SceneManager*>(Arvelin::BaseSceneManager::inst()); }

engine::Routine SceneManager::Initialize() {
  _sceneDatas.Clear();
  for (eSceneType type : {eSceneType::GAME_00_INIT, eSceneType::GAME_01_START, eSceneType::GAME_02_LOAD,
                          eSceneType::GAME_03_RUN, eSceneType::GAME_04_INSTANCE}) {
    CreateSceneData(type);
  }
  SubscribeSceneNotices();
  return {};
}

std::optional<std::string> SceneManager::GetSceneName(eSceneType sceneType) {
  const auto i = static_cast<int32_t>(sceneType);
  // NONE (-1) and MAX (5) both end here.
  if (i < 0 || i >= static_cast<int32_t>(SCENE_NAMES.size())) return std::nullopt;
  return std::string(SCENE_NAMES[static_cast<size_t>(i)]);
}

void SceneManager::CreateSceneData(eSceneType sceneType) {
  std::optional<std::string> name = GetSceneName(sceneType);
  // An existing record is kept, together with the scene handle it holds.
  if (!name || _sceneDatas.ContainsKey(*name)) return;
  _sceneDatas.Add(*name, std::make_shared<cSceneData>(*name, sceneType));
}

void SceneManager::OpenScene(eSceneType nextSceneType, bool isShowLoadingScreen, engine::AnyArgs args) {
  Arvelin::BaseSoundManager::RestoreAudioListener();
  StartRoutine(OpenSceneRoutine(nextSceneType, isShowLoadingScreen, std::move(args)));
}

engine::Routine SceneManager::OpenSceneRoutine(eSceneType nextSceneType, bool isShowLoadingScreen,
                                               engine::AnyArgs args) {
  if (isShowLoadingScreen) co_await GameServices::Windows().OpenWindowAsync("UIPanel_LoadingMain");
  // Stored before the load is queued, because the next scene's mode is given its arguments from
  // this field. They stay until the next OpenScene replaces them.
  _curModeArgs = std::move(args);
  GameServices::Windows().ClearSprites();
  BeginSceneLoading(nextSceneType);
}

void SceneManager::BeginSceneLoading(eSceneType nextSceneType) {
  const auto i = static_cast<int32_t>(nextSceneType);
  // The load scene is added on top of the current one and running routines go on. A type outside 0
  // to 4, such as MAX, takes this way as well.
  if (nextSceneType == eSceneType::GAME_02_LOAD || i < 0 || i > 4) {
    LoadScene(eSceneType::GAME_02_LOAD, engine::LoadSceneMode::Additive);
    return;
  }
  // Among them the routine asking for this load; it ends at its next wait,
  // after the load below has been queued.
  StopAllRoutines();
  LoadScene(nextSceneType, engine::LoadSceneMode::Single);
}

void SceneManager::LoadScene(eSceneType sceneType, engine::LoadSceneMode loadSceneMode) {
  std::optional<std::string> name = GetSceneName(sceneType);
  if (!name || !_sceneDatas.ContainsKey(*name)) return;
  Arvelin::BaseSceneManager::LoadScene(*name, loadSceneMode);
}

engine::Routine SceneManager::ProcessLoading() {
  engine::Scene active = GetActiveScene();
  std::shared_ptr<cSceneData> data;
  if (!_sceneDatas.TryGetValue(active.name(), data)) co_return;
  // This scene instance has had its steps already.
  if (data->Scene().IsValid()) co_return;
  co_await RunSceneLoading(active);
  co_await EndSceneLoading();
}

engine::Routine SceneManager::RunSceneLoading(engine::Scene scene) {
  std::shared_ptr<cSceneData> data;
  if (!_sceneDatas.TryGetValue(scene.name(), data)) co_return;
  // Marks this scene instance as handled: ProcessLoading ends at once while the stored handle is
  // valid. It is set before the first wait, so a second call during the steps does not run them
  // again.
  data->Setup(scene);
  GameServices::Progress().OnSceneReached(data->Name());
  co_await engine::NextFrame{};
  using Mode = Arvelin::BaseMode<GameMain>;
  if (Mode::current() == nullptr) {
    MyDebug::LogError("RunSceneLoading : null == GameMode.current");
    co_return;
  }
  co_await Mode::current()->OnPreSceneLoadingProc(_curModeArgs);
  co_await engine::NextFrame{};
  // The mode is read again because it may have changed or gone while the first step was waiting.
  if (Mode* mode = Mode::current()) co_await mode->OnPostSceneLoadingProc(_curModeArgs);
}

engine::Routine SceneManager::EndSceneLoading() { co_await Arvelin::Utils::CollectGC(); }

void SceneManager::StartPatchCheck() {
  if (auto* mode = Arvelin::BaseMode<GameMain>::current()) StartRoutine(mode->PatchCheck());
}

void SceneManager::StartPatchDownload() {
  if (auto* mode = Arvelin::BaseMode<GameMain>::current()) StartRoutine(mode->PatchDownload());
}

// The game has nothing to do on these.
void SceneManager::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) {}
void SceneManager::OnSceneUnloaded(engine::Scene) {}
void SceneManager::OnActiveSceneChanged(engine::Scene, engine::Scene) {}

}  // namespace VORN
