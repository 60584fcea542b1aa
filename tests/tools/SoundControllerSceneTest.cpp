// The developer scene of the sound settings sets its own managers up in
// order and loads the settings, without the main object.
#include <gtest/gtest.h>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "framework/BaseAssetManager.h"
#include "presentation/sound/SoundManager.h"
#include "tools/SoundController_Scene.h"

namespace {

// Loads the sound settings scene by itself and checks what its start-up leaves behind: an
// initialised asset manager, a mixer and a sound controller holding the registered unit.
// SoundManager keeps static state, so it is reset along with the engine on both sides of the test.
class SoundControllerSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    VORN::SoundManager::ResetForTests();
  }
  void TearDown() override {
    engine::Engine::Reset();
    VORN::SoundManager::ResetForTests();
  }
};

TEST_F(SoundControllerSceneTest, TheSceneInitialisesItsManagersAndLoadsTheSettings) {
  // The clip, the settings text and the scene are registered before the load, because the scene's
  // start-up looks them up by name.
  engine::AudioClip::Register("SE_Try", 1.0f);
  engine::AssetCatalogue::RegisterText(
      "SoundController", R"({"_soundControlUnitDatas":[{"_soundName":"SE_Try","_valueData":{"_fixVolumeValue":0.5}}]})");
  VORN::SoundController_Scene::RegisterScene();
  engine::SceneManager::LoadScene(VORN::SoundController_Scene::kSceneName);
  // Start-up is spread over frames; ten of them must be enough for it to finish.
  engine::Engine::RunFrames(10, 1.0f / 60.0f);
  auto* mode = engine::Object::FindObjectOfType<VORN::SoundController_Scene>();
  ASSERT_NE(mode, nullptr);
  EXPECT_TRUE(mode->isToolStarted());
  EXPECT_TRUE(Arvelin::BaseAssetManager::isInitialize());
  EXPECT_TRUE(Arvelin::BaseAssetManager::ContainsAssetKey("SE_Try"));
  ASSERT_NE(VORN::SoundManager::inst(), nullptr);
  EXPECT_NE(VORN::SoundManager::inst()->audioMixer(), nullptr);
  ASSERT_NE(VORN::SoundManager::soundController(), nullptr);
  EXPECT_NE(VORN::SoundManager::soundController()->FindUnit("SE_Try"), nullptr);
  // Exactly one load: a second would mean that two start-up steps both fetched the settings.
  EXPECT_EQ(VORN::SoundManager::SoundControllerLoadCount(), 1);
}

}  // namespace
