#pragma once
// Switches the client between its five scenes and runs the current mode's two
// loading steps once a scene has loaded. OpenScene is the one way to change
// scenes; every mode runs ProcessLoading on its first frame.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Any.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "framework/BaseSceneManager.h"
#include "framework/cData.h"
#include "runtime/Dictionary.h"

namespace VORN {

enum class eSceneType : int32_t {
  NONE = -1,
  GAME_00_INIT = 0,
  GAME_01_START = 1,
  GAME_02_LOAD = 2,
  GAME_03_RUN = 3,
  GAME_04_INSTANCE = 4,
  MAX = 5,
};

class cSceneData : public Arvelin::cBaseData {
 public:
  cSceneData(std::string name, eSceneType type) : _name(std::move(name)), _type(type) {}
  using Arvelin::cBaseData::Setup;
  const std::string& Name() const { return _name; }
  eSceneType Type() const { return _type; }
  engine::Scene Scene() const { return _scene; }
  void Setup(engine::Scene scene) { _scene = scene; }

 private:
  std::string _name;
  eSceneType _type;
  engine::Scene _scene;
};

class SceneManager final : public Arvelin::BaseSceneManager {
  VORN_ENGINE_TYPE(SceneManager, Arvelin::BaseSceneManager)

 public:
  static const std::array<std::string_view, 5> SCENE_NAMES;

  static SceneManager* inst();

  engine::Routine Initialize() override;
  void Terminate() override {}

  // None for a type outside the table.
  static std::optional<std::string> GetSceneName(eSceneType sceneType);
  void CreateSceneData(eSceneType sceneType);

  // Returns at once; the change goes on over the next frames.
  void OpenScene(eSceneType nextSceneType, bool isShowLoadingScreen, engine::AnyArgs args = engine::AnyList{});
  engine::Routine ProcessLoading();
  void StartPatchCheck();
  void StartPatchDownload();

  void LoadScene(eSceneType sceneType, engine::LoadSceneMode loadSceneMode);
  void BeginSceneLoading(eSceneType nextSceneType);
  engine::Routine RunSceneLoading(engine::Scene scene);
  static engine::Routine EndSceneLoading();

  void OnSceneLoaded(engine::Scene scene_, engine::LoadSceneMode mode_) override;
  void OnSceneUnloaded(engine::Scene scene_) override;
  void OnActiveSceneChanged(engine::Scene previous_, engine::Scene next_) override;

  const engine::AnyArgs& curModeArgs() const { return _curModeArgs; }
  const runtime::Dictionary<std::string, std::shared_ptr<cSceneData>>& sceneDatas() const { return _sceneDatas; }

 private:
  engine::Routine OpenSceneRoutine(eSceneType nextSceneType, bool isShowLoadingScreen, engine::AnyArgs args);

  runtime::Dictionary<std::string, std::shared_ptr<cSceneData>> _sceneDatas;
  engine::AnyArgs _curModeArgs;
};

}  // namespace VORN
