/*
 * Keeps a table of the tool's scenes and runs the current mode's load steps for a newly loaded
 * one. A mode's start enters ProcessLoadingToToolMode, which looks up the active scene, records it
 * in its entry and awaits the pre-load and post-load steps. OpenScene leads to the next round: it
 * stores the arguments for those steps and has the base load the scene. Both paths depend on the
 * table that Initialize fills.
 */
#include "tools/ToolSceneManager.h"

#include "engine/SceneManager.h"
#include "framework/BaseSoundManager.h"
#include "framework/Mode.h"
#include "tools/ToolMain.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPanel_LoadingMain.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(SceneManager)

const std::map<eSceneType, std::string> SceneManager::SCENE_NAMES = {
    {eSceneType::TOOL_00_INIT, Consts::SCENE_PATH_TOOL_INIT},
    {eSceneType::TOOL_03_ASSETTESTER, Consts::SCENE_PATH_TOOL_ASSETTESTER},
};

namespace {
SceneManager::Trace& TheTrace() {
  static SceneManager::Trace trace;
  return trace;
}
void Note(std::string_view what, std::string_view name) {
  if (TheTrace()) TheTrace()(what, name);
}
}  // namespace

void SceneManager::SetTrace(Trace trace) { TheTrace() = std::move(trace); }

SceneManager* SceneManager::inst() { return dynamic_cast<SceneManager*>(Arvelin::BaseSceneManager::inst()); }

engine::Routine SceneManager::Initialize() {
  // Old entries would keep their recorded scenes, since CreateSceneData leaves a name it already
  // finds alone.
  _sceneDatas.Clear();
  CreateSceneData(eSceneType::TOOL_00_INIT);
  CreateSceneData(eSceneType::TOOL_03_ASSETTESTER);
  SubscribeSceneNotices();
  return {};
}

std::optional<std::string> SceneManager::GetSceneName(eSceneType sceneType) {
  auto it = SCENE_NAMES.find(sceneType);
  if (it == SCENE_NAMES.end()) return std::nullopt;
  return it->second;
}

void SceneManager::CreateSceneData(eSceneType sceneType) {
  std::optional<std::string> name = GetSceneName(sceneType);
  if (!name || _sceneDatas.ContainsKey(*name)) return;
  auto data = std::make_shared<cSceneData>();
  data->SetName(*name);
  data->SetType(sceneType);
  _sceneDatas.Add(*name, std::move(data));
}

engine::Routine SceneManager::ProcessLoadingToToolMode() {
  const engine::Scene active = engine::SceneManager::GetActiveScene();
  // The names shift on each call, even if the scene is then skipped; two calls in the same scene
  // leave both names equal.
  _prevSceneName = _curSceneName;
  _curSceneName = active.name();
  _nextSceneName.clear();
  std::shared_ptr<cSceneData> data;
  // Scenes outside the table (the simulators') start their modes their own way.
  if (!_sceneDatas.TryGetValue(_curSceneName, data) || !data) {
    Note("unregistered", _curSceneName);
    co_return;
  }
  if (data->Scene().IsValid()) {  // processed since its last load
    Note("processed", _curSceneName);
    co_return;
  }
  co_await RunSceneLoadingToToolMode(active);
  co_await EndSceneLoadingToToolMode();
}

engine::Routine SceneManager::RunSceneLoadingToToolMode(engine::Scene scene) {
  std::shared_ptr<cSceneData> data;
  // Recorded before the first wait, so a second call made meanwhile finds the scene processed and
  // does not run the steps again.
  if (_sceneDatas.TryGetValue(scene.name(), data) && data) data->Setup(scene);
  co_await engine::NextFrame{};
  using Modes = Arvelin::BaseMode<ToolMain>;
  engine::Ref<Modes> mode(Modes::current());
  if (!mode) co_return;
  Note("pre", mode->GetType().name);
  co_await mode->OnPreSceneLoadingProc(_curModeArgs);
  // The mode may be destroyed during any of these waits, so the reference is tested before each
  // further use.
  if (!mode) co_return;
  Note("pre-end", mode->GetType().name);
  co_await engine::NextFrame{};
  if (!mode) co_return;
  Note("post", mode->GetType().name);
  // Both steps get the same arguments, those of the last OpenScene that got past its loading
  // check, or empty ones if there was none.
  co_await mode->OnPostSceneLoadingProc(_curModeArgs);
}

void SceneManager::OpenScene(eSceneType nextSceneType, bool isShowLoadingScreen, engine::AnyArgs args) {
  Arvelin::BaseSoundManager::RestoreAudioListener();
  if (isShowLoadingScreen) UIManager::OpenWindow<UIPanel_LoadingMain>();
  if (!IsReadyLoading()) return;
  // Held here because the mode that will receive them only comes with the next scene.
  _curModeArgs = std::move(args);
  BeginSceneLoading(nextSceneType);
}

void SceneManager::BeginSceneLoading(eSceneType sceneType) {
  // Tested before the routines are stopped, so a type such as NONE or MAX leaves running work
  // alone.
  if (sceneType != eSceneType::TOOL_00_INIT && sceneType != eSceneType::TOOL_03_ASSETTESTER) return;
  StopAllRoutines();
  LoadScene(sceneType, engine::LoadSceneMode::Single);
}

void SceneManager::LoadScene(eSceneType sceneType, engine::LoadSceneMode loadSceneMode) {
  std::optional<std::string> name = GetSceneName(sceneType);
  // The scene needs both a name and a table entry, so nothing is loaded before Initialize has run.
  if (!name || !_sceneDatas.ContainsKey(*name)) return;
  Arvelin::BaseSceneManager::LoadScene(*name, loadSceneMode);
}

}  // namespace VORN::Tool
