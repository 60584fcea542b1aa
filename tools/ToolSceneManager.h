#pragma once
// The developer tool's scene manager: the registered tool scenes, and the
// processing that runs the current tool mode's pre-load and post-load steps
// once per load of a registered scene.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Any.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "framework/BaseSceneManager.h"
#include "framework/cData.h"
#include "runtime/Dictionary.h"

namespace VORN::Tool {

enum class eSceneType : int32_t {
  NONE = -1,
  TOOL_00_INIT = 0,
  TOOL_03_ASSETTESTER = 1,
  MAX = 2,
};

class cSceneData : public Arvelin::cBaseData {
 public:
  using Arvelin::cBaseData::Setup;
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  eSceneType Type() const { return _type; }
  void SetType(eSceneType type) { _type = type; }
  engine::Scene Scene() const { return _scene; }
  void Setup(engine::Scene scene) { _scene = scene; }

 private:
  std::string _name;
  eSceneType _type = eSceneType::NONE;
  engine::Scene _scene;
};

class SceneManager final : public Arvelin::BaseSceneManager {
  VORN_ENGINE_TYPE(SceneManager, Arvelin::BaseSceneManager)

 public:
  static const std::map<eSceneType, std::string> SCENE_NAMES;

  // The scene manager when it is the tool's; none otherwise.
  static SceneManager* inst();

  // Hears what a processing does, for the tool's own trace: "pre" and "post"
  // with the mode's class before its step runs, "pre-end" once the pre-load
  // step has ended, "processed" with a scene name
  // already processed since its load, "unregistered" with one outside the table.
  using Trace = std::function<void(std::string_view what, std::string_view name)>;
  static void SetTrace(Trace trace);

  engine::Routine Initialize() override;
  void Terminate() override {}

  engine::Routine ProcessLoadingToToolMode();
  engine::Routine RunSceneLoadingToToolMode(engine::Scene scene);
  static engine::Routine EndSceneLoadingToToolMode() { return {}; }

  void OpenScene(eSceneType nextSceneType, bool isShowLoadingScreen, engine::AnyArgs args);
  void BeginSceneLoading(eSceneType sceneType);
  void LoadScene(eSceneType sceneType, engine::LoadSceneMode loadSceneMode);
  static std::optional<std::string> GetSceneName(eSceneType sceneType);
  void CreateSceneData(eSceneType sceneType);
  bool IsReadyLoading() const { return !_goLoadingCanvas; }

  void OnSceneLoaded(engine::Scene, engine::LoadSceneMode) override {}

  float LoadingTime() const { return _loadingTime; }
  const std::string& prevSceneName() const { return _prevSceneName; }
  const std::string& curSceneName() const { return _curSceneName; }
  const runtime::Dictionary<std::string, std::shared_ptr<cSceneData>>& sceneDatas() const { return _sceneDatas; }

 private:
  std::string _prevSceneName;
  std::string _curSceneName;
  std::string _nextSceneName;
  eSceneType _prevSceneType = eSceneType::NONE;
  eSceneType _curSceneType = eSceneType::NONE;
  eSceneType _nextSceneType = eSceneType::NONE;
  runtime::Dictionary<std::string, std::shared_ptr<cSceneData>> _sceneDatas;
  engine::Ref<engine::GameObject> _goLoadingCanvas;
  engine::AnyArgs _curModeArgs;
  float _loadingTime = 0.0f;
};

}  // namespace VORN::Tool
