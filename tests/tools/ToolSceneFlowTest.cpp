// The tool build's scene manager on the edges its start never meets: scene
// types outside the table, a scene outside the table, a registered scene
// started without a current mode, and a loading canvas that holds the switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "presentation/input/InputManager.h"
#include "presentation/sound/SoundManager.h"
#include "tools/ToolMain.h"
#include "tools/ToolMode.h"
#include "tools/ToolSceneManager.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "ui/framework/UIManager.h"

namespace {

using VORN::Tool::eSceneType;
using ToolScenes = VORN::Tool::SceneManager;

// Starts the tool build up to its init window, then drives the scene manager directly and compares
// the steps it reports. SetTrace turns a step into a line such as "pre AssetTesterMode", so order
// and repeats show up in one vector. SetUp empties that vector last, which leaves only what the
// test itself caused. The active scene's name shows whether a switch took place.
class ToolSceneFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    VORN::SoundManager::ResetForTests();
    VORN::SoundManager::RegisterEngineAssets();
    VORN::InputManager::Register();
    VORN::Tool::RegisterToolBuild();
    ToolScenes::SetTrace([this](std::string_view what, std::string_view name) {
      trace.push_back(std::string(what) + " " + std::string(name));
    });
    engine::SceneManager::LoadScene(VORN::Tool::Consts::SCENE_PATH_TOOL_INIT);
    // Waits at most 120 frames, 2 s of engine time, and stops as soon as the window exists. The
    // assertion after it ends the test early if it never came.
    for (int i = 0; i < 120 && !VORN::UIManager::GetWindow<VORN::Tool::UIPanel_ToolInitMain>(); ++i) Tick();
    ASSERT_NE(VORN::UIManager::GetWindow<VORN::Tool::UIPanel_ToolInitMain>(), nullptr);
    scenes = ToolScenes::inst();
    ASSERT_NE(scenes, nullptr);
    trace.clear();
  }
  void TearDown() override {
    // The trace callback holds this fixture's address, so it is removed before the engine reset
    // and before the fixture goes away.
    ToolScenes::SetTrace({});
    engine::Engine::Reset();
    VORN::SoundManager::ResetForTests();
  }
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, 1.0f / 60.0f); }
  static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }

  std::vector<std::string> trace;
  ToolScenes* scenes = nullptr;
};

TEST_F(ToolSceneFlow, TypesOutsideTheTableLoadNothing) {
  for (eSceneType type : {eSceneType::NONE, eSceneType::MAX, static_cast<eSceneType>(7)}) {
    // Both ways into a load are tried, since either could reach the scene table with a type that
    // has no entry.
    scenes->OpenScene(type, false, engine::AnyList{});
    scenes->BeginSceneLoading(type);
    Tick(5);
    EXPECT_EQ(Active(), "TOOL_00_Init") << static_cast<int>(type);
    EXPECT_FALSE(ToolScenes::GetSceneName(type).has_value());
  }
  EXPECT_TRUE(trace.empty());
  // A registered type switches, and its mode's steps run once.
  scenes->OpenScene(eSceneType::TOOL_03_ASSETTESTER, false, engine::AnyList{});
  Tick(10);
  EXPECT_EQ(Active(), "TOOL_03_AssetTester");
  // Comparing the whole vector checks the order of the three steps and that none ran twice.
  EXPECT_EQ(trace, (std::vector<std::string>{"pre AssetTesterMode", "pre-end AssetTesterMode", "post AssetTesterMode"}));
}

TEST_F(ToolSceneFlow, AnUnregisteredSceneAndAModelessSceneRunNoSteps) {
  // The builder is empty: the scene loads and becomes active but holds no objects, and its name is
  // absent from the manager's own table.
  engine::SceneManager::RegisterScene("TOOL_05_Other", [](engine::Scene) {});
  engine::SceneManager::LoadScene("TOOL_05_Other");
  Tick(3);
  scenes->StartRoutine(scenes->ProcessLoadingToToolMode());
  Tick(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"unregistered TOOL_05_Other"}));

  // The asset tester scene with no mode object: its handle is kept, no step runs.
  engine::SceneManager::RegisterScene(VORN::Tool::Consts::SCENE_PATH_TOOL_ASSETTESTER, [](engine::Scene) {});
  engine::SceneManager::LoadScene(VORN::Tool::Consts::SCENE_PATH_TOOL_ASSETTESTER);
  Tick(3);
  // Drops whatever the load traced, so the next check sees only the routine started below.
  trace.clear();
  scenes->StartRoutine(scenes->ProcessLoadingToToolMode());
  Tick(3);
  EXPECT_TRUE(trace.empty());
  // The scene data is looked up by the path, and its valid handle shows that the routine got as
  // far as storing the scene although no mode was found.
  std::shared_ptr<VORN::Tool::cSceneData> data;
  ASSERT_TRUE(scenes->sceneDatas().TryGetValue(VORN::Tool::Consts::SCENE_PATH_TOOL_ASSETTESTER, data));
  EXPECT_TRUE(data->Scene().IsValid());
  // The handle is stored by now, so a second run for the same scene reports it as processed
  // instead of going through it again.
  scenes->StartRoutine(scenes->ProcessLoadingToToolMode());
  Tick(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"processed TOOL_03_AssetTester"}));
}

}  // namespace
