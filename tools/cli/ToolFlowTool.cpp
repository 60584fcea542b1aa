/*
 * Drives the tool build from its init scene to the asset tester scene by stepping engine frames by
 * hand, and prints the steps with their frame numbers. Observers on ToolMain and SceneManager
 * report what happens during a frame, while RunUntil ticks until an awaited window or scene is
 * there or a limit passes. The order matters: the start panel must be open before its buttons are
 * pressed, and the asset tester scene processed before the processing is started again. The
 * graphics options come last, on the ToolMain the flow has created.
 */
#include "tools/cli/ToolFlowTool.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "presentation/input/InputManager.h"
#include "presentation/sound/SoundManager.h"
#include "shell/ConfigManager.h"
#include "tools/ToolMain.h"
#include "tools/ToolSceneManager.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "tools/asset_tester/UIPanel_AssetTesterMain.h"
#include "tools/cli/ToolCli.h"
#include "ui/framework/UIManager.h"

namespace VORN::Tool {

const char* const kToolFlowToolUsage =
    "  tool-flow [--data-dir DIR] [--dt SECONDS] [--frames N]\n"
    "      starts the tool build headless: the init scene, the main object and its sixteen managers,\n"
    "      the start panel and its two buttons, the asset tester scene and its screen, a second processing of it,\n"
    "      one line per step with its frame; then the graphics options table of the main object.\n";

namespace {

int ToolFlowFail(const ToolFailure& f) { return ToolFail("tool-flow", f); }

const char* PlaceName(ToolMain::eManagerPlace p) {
  switch (p) {
    case ToolMain::eManagerPlace::MainObject: return "on TOOL_MAIN";
    case ToolMain::eManagerPlace::OwnObject: return "own object under TOOL_MAIN";
    case ToolMain::eManagerPlace::None: return "no component";
  }
  // For a value outside the enumerators. The switch has no default, so a compiler can warn when a
  // new place gets no text.
  return "";
}

int Frame() { return engine::Time::frameCount(); }

// Steps frames until `done` holds or `limit` frames have passed.
bool RunUntil(const std::function<bool()>& done, float dt, int64_t limit) {
  // The condition is tested before each frame, so one that already holds costs no frame, and the
  // last line tests once more after the final tick: a limit of 3 means up to 3 ticks and 4 tests.
  // With a condition that never holds this is a plain wait of `limit` frames, as several callers
  // use it.
  for (int64_t i = 0; i < limit; ++i) {
    if (done()) return true;
    engine::Engine::Tick(dt);
  }
  return done();
}

// Root objects of that name in the loaded scenes and among those kept across loads.
size_t CountNamed(const char* name) {
  size_t n = 0;
  const auto count = [&](engine::Scene scene) {
    if (!scene.IsValid()) return;
    for (engine::GameObject* go : scene.GetRootGameObjects())
      if (go->name() == name) ++n;
  };
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) count(engine::SceneManager::GetSceneAt(i));
  count(engine::SceneManager::GetPersistentScene());
  return n;
}

// The options table: each stored step and what it applies.
void PrintApplyConfig() {
  using K = eConfigKeyType;
  constexpr auto kOption = eConfigCategoryType::OPTION;
  // Without a ToolMain nothing is printed here, and the run still ends as a success.
  ToolMain* main = engine::Object::FindObjectOfType<ToolMain>();
  if (!main) return;
  // A store opened from --data-dir may hold these steps already, so both are deleted to make the
  // first ApplyConfig start from unset keys. A -1 in its line means that the key is still unset
  // afterwards.
  ConfigManager::DeleteKey(kOption, K::OPTION_GRAPHIC_FRAMERATE_STEP);
  ConfigManager::DeleteKey(kOption, K::OPTION_GRAPHIC_RESOLUTION_STEP);
  engine::Screen::SetResolution(1280, 720, true);
  main->ApplyConfig();
  std::printf("apply-config empty store: framerate step=%d resolution step=%d target=%d fps screen=%dx%d\n",
              ConfigManager::GetInt(kOption, K::OPTION_GRAPHIC_FRAMERATE_STEP, -1),
              ConfigManager::GetInt(kOption, K::OPTION_GRAPHIC_RESOLUTION_STEP, -1), engine::Engine::targetFrameRate(),
              engine::Screen::width(), engine::Screen::height());
  // The store is written first and ApplyOptionConfig called second, because the call is given only
  // the key, not the step.
  for (int step : {0, 1, 2, 3, 7}) {
    ConfigManager::SetInt(kOption, K::OPTION_GRAPHIC_FRAMERATE_STEP, step);
    main->ApplyOptionConfig(K::OPTION_GRAPHIC_FRAMERATE_STEP);
    std::printf("apply-config framerate step=%d target=%d fps\n", step, engine::Engine::targetFrameRate());
  }
  // Each of the four steps runs with both stored sizes, 0x0 and 1280x720, which makes eight lines.
  for (const auto& [w, h] : {std::pair{0, 0}, std::pair{1280, 720}}) {
    ToolMain::origianlScreenWidth = w;
    ToolMain::originalScreenHeight = h;
    for (int step : {0, 1, 2, 3}) {
      // Back to the same screen before each step, so that a line shows the effect of its own step
      // and not of the one before.
      engine::Screen::SetResolution(1280, 720, true);
      ConfigManager::SetInt(kOption, K::OPTION_GRAPHIC_RESOLUTION_STEP, step);
      main->ApplyOptionConfig(K::OPTION_GRAPHIC_RESOLUTION_STEP);
      std::printf("apply-config resolution step=%d stored=%dx%d screen=%dx%d%s\n", step, w, h, engine::Screen::width(),
                  engine::Screen::height(), engine::Screen::fullScreen() ? " full-screen" : " windowed");
    }
  }
  // These are static members and would otherwise keep 1280x720 after this function returns.
  ToolMain::origianlScreenWidth = 0;
  ToolMain::originalScreenHeight = 0;
}

}  // namespace

int RunToolFlowTool(const std::vector<std::string>& args) {
  ToolCommonOptions common;
  bool help = false;
  if (auto f = ReadToolOptions(args, common, {}, help)) return ToolFlowFail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kToolFlowToolUsage);
    return 0;
  }
  // The shared reader accepts --content for any subcommand, so a tool that loads no tables has to
  // refuse it itself.
  if (!common.content.empty()) return ToolFlowFail({eToolExit::BadInput, "tool-flow reads no --content"});
  if (common.dt > 1.0f) return ToolFlowFail({eToolExit::BadInput, "--dt must be at most 1"});
  if (!common.dataDir.empty() && !IsToolFolder(common.dataDir))
    return ToolFlowFail({eToolExit::BadInput, "--data-dir " + common.dataDir + " is not a folder"});
  // The limit holds for each wait on its own, not for the whole run. Without --frames it is 600,
  // which is 10 seconds at the default 1/60.
  const int64_t limit = common.frames > 0 ? common.frames : 600;

  // Engine and preferences are reset before anything is registered, and the store is opened before
  // the first scene loads, so the start code already finds its values. Without --data-dir no store
  // file is opened.
  engine::Engine::Reset();
  engine::PlayerPrefs::ResetForTests();
  if (!common.dataDir.empty())
    engine::PlayerPrefs::Open(std::filesystem::path(common.dataDir) / engine::PlayerPrefs::kFileName);
  SoundManager::RegisterEngineAssets();
  InputManager::Register();
  RegisterToolBuild();

  size_t managers = 0;
  // The callback holds `managers` by reference and must not outlive it; `untrace` below sees to
  // that.
  ToolMain::SetManagerObserver([&managers](const ToolMain::ManagerStep& row) {
    ++managers;
    std::printf("frame %d manager %d %s %s\n", Frame(), row.step, row.name, PlaceName(row.place));
  });
  SceneManager::SetTrace([](std::string_view what, std::string_view name) {
    // A string_view need not end in a null character: `what` is copied into a string, and `name`
    // is printed with its length.
    std::printf("frame %d %s %.*s\n", Frame(), std::string(what).c_str(), static_cast<int>(name.size()), name.data());
  });
  // Clears both callbacks on every return, the early failures included. Declared after `managers`,
  // it is destroyed before it.
  struct Untrace {
    ~Untrace() {
      ToolMain::SetManagerObserver({});
      SceneManager::SetTrace({});
    }
  } untrace;

  const float dt = common.dt;
  std::printf("frame %d load %s\n", Frame(), Consts::SCENE_PATH_TOOL_INIT);
  engine::SceneManager::LoadScene(Consts::SCENE_PATH_TOOL_INIT);
  if (!RunUntil([] { return UIManager::GetWindow<UIPanel_ToolInitMain>() != nullptr; }, dt, limit))
    return ToolFlowFail({eToolExit::BadInput, "the start panel did not open within " + std::to_string(limit) + " frames"});
  // The result is of no use here, since the condition never holds; the call only steps one more
  // frame.
  RunUntil([] { return false; }, dt, 1);
  std::printf("frame %d window UIPanel_ToolInitMain\n", Frame());
  std::printf("main objects named TOOL_MAIN: %zu; UI root TOOL_UI: %zu, GAME_UI: %zu\n", CountNamed("TOOL_MAIN"),
              CountNamed("TOOL_UI"), CountNamed("GAME_UI"));

  // The same pointer serves both presses, so the panel has to stay alive through the first press
  // and the five frames after it.
  auto* panel = UIManager::GetWindow<UIPanel_ToolInitMain>();
  panel->_btnBattleSimulator->onClick().Invoke();
  RunUntil([] { return false; }, dt, 5);
  std::printf("frame %d pressed _btnBattleSimulator: active scene %s\n", Frame(),
              engine::SceneManager::GetActiveScene().name().c_str());

  panel->_btnAssetTester->onClick().Invoke();
  std::printf("frame %d pressed _btnAssetTester\n", Frame());
  SceneManager* scenes = SceneManager::inst();
  // The active scene's name alone is not enough: its data must also be recorded in the scene
  // manager and refer to a valid scene. With no scene manager the condition never holds and the
  // wait runs out.
  const auto processed = [scenes] {
    if (!scenes) return false;
    std::shared_ptr<cSceneData> data;
    return scenes->sceneDatas().TryGetValue(Consts::SCENE_PATH_TOOL_ASSETTESTER, data) && data &&
           data->Scene().IsValid() && engine::SceneManager::GetActiveScene().name() == Consts::SCENE_PATH_TOOL_ASSETTESTER;
  };
  if (!RunUntil(processed, dt, limit))
    return ToolFlowFail({eToolExit::BadInput, "the asset tester scene was not processed within " + std::to_string(limit) + " frames"});
  RunUntil([] { return false; }, dt, 3);
  std::printf("frame %d active scene %s\n", Frame(), engine::SceneManager::GetActiveScene().name().c_str());
  if (!RunUntil([] { return UIManager::GetWindow<UIPanel_AssetTesterMain>() != nullptr; }, dt, limit))
    return ToolFlowFail({eToolExit::BadInput, "the asset tester's screen did not open within " + std::to_string(limit) + " frames"});
  std::printf("frame %d window UIPanel_AssetTesterMain\n", Frame());

  // Another mode's start runs the processing again: the scene is not processed twice.
  if (scenes) scenes->StartRoutine(scenes->ProcessLoadingToToolMode());
  RunUntil([] { return false; }, dt, 2);
  // `managers` has counted each observer call since the start, so a second set made by the
  // repeated processing would show as a higher number.
  std::printf("main objects named TOOL_MAIN: %zu; managers made: %zu\n", CountNamed("TOOL_MAIN"), managers);

  PrintApplyConfig();
  engine::Engine::Reset();
  return 0;
}

}  // namespace VORN::Tool
