/*
 * Sets up a scene that holds its own asset and sound managers and brings them up in a fixed order.
 * The registered callback makes the objects, and the mode's start then finds the managers by type
 * and awaits them one at a time.
 */
#include "tools/SoundController_Scene.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "presentation/sound/SoundManager.h"
#include "shell/AssetManager.h"

namespace VORN {

void SoundController_Scene::RegisterScene() {
  SoundManager::RegisterEngineAssets();
  engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene) {
    engine::GameObject::Create("AssetManager")->AddComponent<AssetManager>();
    engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    engine::GameObject::Create(kSceneName)->AddComponent<SoundController_Scene>();
  });
}

engine::Routine SoundController_Scene::Start() {
  co_await InitSceneManagers();
  // Also reached when InitSceneManagers gave up early, so the flag tells of the end, not of
  // success.
  _isToolStarted = true;
}

engine::Routine SoundController_Scene::InitSceneManagers() {
  engine::Ref<AssetManager> assets(engine::Object::FindObjectOfType<AssetManager>());
  engine::Ref<SoundManager> sound(engine::Object::FindObjectOfType<SoundManager>());
  if (!assets || !sound) {
    engine::Log::Error("SoundController_Scene: the scene lacks its asset manager or its sound manager");
    co_return;
  }
  co_await assets->Initialize();
  // The sound manager may have been destroyed during the wait above, so its reference is tested
  // again.
  if (!sound) co_return;
  co_await sound->Initialize();
  co_await SoundManager::LoadSoundController();
}

}  // namespace VORN
