#pragma once
// The framework's front to the asset catalogue: loads by key, each a step
// routine with a callback; a key that the catalogue snapshot does not list
// calls back with none. Only LoadAsset<T> keeps a shared handle per key with
// a use count that ReleaseAsset gives back. Scenes are listed by the
// engine's scene registry and loaded and unloaded by instance.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Sprite.h"
#include "engine/Transform.h"
#include "engine/SceneManager.h"
#include "framework/BaseSceneManager.h"
#include "framework/Manager.h"

namespace Arvelin {

// A scene loaded through the asset manager: the scene and its load.
struct SceneInstance {
  engine::Scene Scene;
  std::shared_ptr<engine::SceneOperation> Operation;
  bool IsValid() const { return Scene.IsValid(); }
};

class BaseAssetManager : public Manager<BaseAssetManager, ISingletonDontDestroyable> {
  using Base = Manager<BaseAssetManager, ISingletonDontDestroyable>;
  VORN_ENGINE_TYPE(BaseAssetManager, Base)

 public:
  struct HandleInfo {
    int Count = 1;
    engine::AssetHandle Handle;
  };

  static bool isInitialize();
  // Completes once isInitialize is set.
  static engine::WaitUntil waitUntil_IsInitialize() {
    return engine::WaitUntil{[] { return isInitialize(); }};
  }

  static bool ContainsAssetKey(std::string_view key_);
  // The first listed key that ends with `key_` (snapshot order); `key_` when none does.
  static std::string FindAddressableResourceLocatorKeyInResources(std::string_view key_);
  static void UpdateAddressableResourceLocators();

  // Shared, counted load: one handle per key; every request for a listed key
  // takes one use, given back by ReleaseAsset.
  template <class T>
  static engine::Routine LoadAsset(std::string key_, std::function<void(T*, const std::string&)> callback_);
  template <class T>
  static engine::Routine LoadAsset(std::string key_, std::function<void(T*)> callback_) {
    return LoadAsset<T>(std::move(key_), std::function<void(T*, const std::string&)>(
                                             [cb = std::move(callback_)](T* asset, const std::string&) {
                                               if (cb) cb(asset);
                                             }));
  }
  static void ReleaseAsset(std::string_view key_, bool immediate_ = false);
  // Uses not given back (0 when the key has no entry).
  static int HandleCount(std::string_view key_);

  // Uncounted load, never released.
  template <class T>
  static engine::Routine LoadAssetAsync(std::string key_, std::function<void(T*)> callback_);

  static engine::Routine LoadAudioClipAsync(std::string audioClipName_, std::function<void(engine::AudioClip*)> callback_) {
    return LoadAssetAsync<engine::AudioClip>(std::move(audioClipName_), std::move(callback_));
  }

  static engine::Routine LoadSingleSpriteAsync(std::string spriteName_, std::function<void(engine::Sprite*)> callback_) {
    return LoadAssetAsync<engine::Sprite>(std::move(spriteName_), std::move(callback_));
  }
  // The atlas's sprite of that name; none for an unlisted atlas.
  static engine::Routine LoadAtlasSpriteAsync(std::string spriteAtlasName_, std::string spriteName_,
                                              std::function<void(engine::Sprite*)> callback_);
  // The first sprite of a multi-sprite asset whose name equals `subSpriteName_` exactly, or none.
  static engine::Routine LoadSubSpriteAsync(std::string mainSpriteName_, std::string subSpriteName_,
                                            std::function<void(engine::Sprite*)> callback_);

  // A copy of a catalogued template; "underground" copies start at
  // (-1000, -1000, -1000) out of sight.
  template <class T>
  static engine::Routine InstantiateAssetAsync(std::string key_, std::function<void(T*)> callback_,
                                               engine::Transform* tmParent_ = nullptr,
                                               bool instantiateInWorldSpace_ = false,
                                               bool isUndergroundCreate_ = false);
  template <class T>
  static engine::Routine CreateAssetAsync(std::string key_, std::function<void(T*)> callback_,
                                          engine::Transform* tmParent_ = nullptr,
                                          bool instantiateInWorldSpace_ = false, bool isUndergroundCreate_ = false) {
    return InstantiateAssetAsync<T>(std::move(key_), std::move(callback_), tmParent_, instantiateInWorldSpace_,
                                    isUndergroundCreate_);
  }

  static engine::Routine LoadSceneAsync(std::string sceneName_, engine::LoadSceneMode loadSceneMode_,
                                        bool isSetActiveScene_, bool isTetrahedralize_,
                                        std::function<void(SceneInstance)> callback_);
  // The scene's first root component T and the instance; no callback when
  // the scene is invalid or no root carries a T.
  template <class T>
  static engine::Routine LoadSceneAsync(std::string sceneName_, engine::LoadSceneMode loadSceneMode_,
                                        bool isSetActiveScene_, bool isTetrahedralize_,
                                        std::function<void(T*, SceneInstance)> callback_);
  static engine::Routine UnloadSceneAsync(SceneInstance sceneInstance_);
  static engine::Routine UnloadSceneAsync();
  static const SceneInstance& sceneInstance();

  // Built-in resources by path. The headless build ships them in the asset
  // catalogue under their paths; they are loaded uncounted.
  // At once: the resource as T (a template's T component for a component
  // kind), or none when it is missing or of another kind.
  template <class T>
  static T* LoadResource(std::string_view path_) {
    engine::Object* asset = engine::AssetCatalogue::LoadAsset(path_);
    if (T* t = dynamic_cast<T*>(asset)) return t;
    if constexpr (std::is_base_of_v<engine::Component, T>) {
      if (auto* go = dynamic_cast<engine::GameObject*>(asset)) return go->GetComponent<T>();
    }
    return nullptr;
  }
  // Unloads a built-in resource from memory; its next load makes it anew.
  static void ReleaseResource(engine::Object* assetToUnload_) {
    if (auto* c = dynamic_cast<engine::Component*>(assetToUnload_)) assetToUnload_ = c->gameObject();
    engine::AssetCatalogue::UnloadAsset(assetToUnload_);
  }
  template <class T>
  static engine::Routine LoadResourceAsync(std::string path_, std::function<void(T*)> callback_) {
    engine::AssetHandle handle = engine::AssetCatalogue::LoadAssetAsync(path_);
    co_await handle;
    if (callback_) callback_(handle.template ResultAs<T>());
  }
  // Loads the resource, then copies it under the parent; none when missing.
  template <class T>
  static engine::Routine InstantiateResourceAsync(std::string path_, std::function<void(T*)> callback_,
                                                  engine::Transform* tmParent_ = nullptr,
                                                  bool instantiateInWorldSpace_ = false) {
    engine::Ref<engine::Transform> parent(tmParent_);
    engine::Ref<engine::GameObject> loaded;
    co_await LoadResourceAsync<engine::GameObject>(std::move(path_), [&loaded](engine::GameObject* go) { loaded = go; });
    T* result = nullptr;
    if (loaded) {
      engine::GameObject* copy = Instantiate(loaded.Get(), parent.Get(), instantiateInWorldSpace_);
      if constexpr (std::is_same_v<T, engine::GameObject>) {
        result = copy;
      } else {
        result = copy ? copy->GetComponent<T>() : nullptr;
      }
    }
    if (callback_) callback_(result);
  }
  template <class T>
  static engine::Routine CreateResourceAsync(std::string key_, std::function<void(T*)> callback_,
                                             engine::Transform* tmParent_ = nullptr,
                                             bool instantiateInWorldSpace_ = false) {
    return InstantiateResourceAsync<T>(std::move(key_), std::move(callback_), tmParent_, instantiateInWorldSpace_);
  }

  static engine::GameObject* Instantiate(const engine::GameObject* obj_, engine::Transform* tmParent_ = nullptr,
                                         bool instantiateInWorldSpace_ = false);
  static void Destroy(engine::Object* obj_, float deley_ = 0.0f) { engine::Object::Destroy(obj_, deley_); }
  static void DontDestroyOnLoad(engine::Object* obj_) { engine::Object::DontDestroyOnLoad(obj_); }

  engine::Routine Initialize() override;
  void Terminate() override {}

 protected:
  BaseAssetManager() = default;

 private:
  struct State;
  static State& S();
  static std::unordered_map<std::string, HandleInfo>& handles();
  // Whether `handle` is still the one the key's entry holds.
  static bool IsCurrentHandle(const std::string& key, const engine::AssetHandle& handle);
  static void ForgetHandle(const std::string& key, const engine::AssetHandle& handle);
};

template <class T>
engine::Routine BaseAssetManager::LoadAsset(std::string key_, std::function<void(T*, const std::string&)> callback_) {
  if (!ContainsAssetKey(key_)) {
    if (callback_) callback_(nullptr, key_);
    co_return;
  }
  auto& table = handles();
  auto it = table.find(key_);
  if (it == table.end()) {
    engine::AssetHandle handle = engine::AssetCatalogue::LoadAssetAsync(key_);
    table.emplace(key_, HandleInfo{1, handle});
    handle.OnCompleted([key = key_, cb = std::move(callback_)](const engine::AssetHandle& done) {
      if (done.Status() != engine::AsyncOperationStatus::Succeeded) {
        // Given back and forgotten, so the next request tries again; nobody is called.
        ForgetHandle(key, done);
        return;
      }
      // A key released while its load ran calls nobody back.
      if (!IsCurrentHandle(key, done)) return;
      if (cb) cb(done.template ResultAs<T>(), key);
    });
    co_return;
  }
  ++it->second.Count;
  engine::AssetHandle handle = it->second.Handle;
  if (!handle.IsDone()) co_await handle;
  if (handle.Status() != engine::AsyncOperationStatus::Succeeded || !IsCurrentHandle(key_, handle)) co_return;
  if (callback_) callback_(handle.template ResultAs<T>(), key_);
}

template <class T>
engine::Routine BaseAssetManager::LoadAssetAsync(std::string key_, std::function<void(T*)> callback_) {
  if (!ContainsAssetKey(key_)) {
    if (callback_) callback_(nullptr);
    co_return;
  }
  engine::AssetHandle handle = engine::AssetCatalogue::LoadAssetAsync(key_);
  co_await handle;
  if (callback_) callback_(handle.template ResultAs<T>());
}

template <class T>
engine::Routine BaseAssetManager::InstantiateAssetAsync(std::string key_, std::function<void(T*)> callback_,
                                                        engine::Transform* tmParent_, bool instantiateInWorldSpace_,
                                                        bool isUndergroundCreate_) {
  engine::Ref<engine::Transform> parent(tmParent_);
  if (!isInitialize()) co_await waitUntil_IsInitialize();
  if (!ContainsAssetKey(key_)) {
    if (callback_) callback_(nullptr);
    co_return;
  }
  engine::Transform* parentNow = parent.Get();
  engine::AssetHandle handle =
      isUndergroundCreate_
          ? engine::AssetCatalogue::InstantiateAsync(key_, engine::AssetCatalogue::UndergroundPosition(),
                                                     engine::Quaternion::identity(), parentNow)
          : engine::AssetCatalogue::InstantiateAsync(key_, parentNow, instantiateInWorldSpace_);
  co_await handle;
  if (callback_) callback_(handle.template ResultAs<T>());
}

template <class T>
engine::Routine BaseAssetManager::LoadSceneAsync(std::string sceneName_, engine::LoadSceneMode loadSceneMode_,
                                                 bool isSetActiveScene_, bool isTetrahedralize_,
                                                 std::function<void(T*, SceneInstance)> callback_) {
  if (sceneName_.empty()) co_return;
  SceneInstance loaded;
  co_await LoadSceneAsync(std::move(sceneName_), loadSceneMode_, isSetActiveScene_, isTetrahedralize_,
                          [&loaded](SceneInstance instance) { loaded = std::move(instance); });
  if (!loaded.IsValid()) co_return;
  T* root = BaseSceneManager::GetComponentInRootObject<T>(loaded.Scene);
  if (root && callback_) callback_(root, loaded);
}

}  // namespace Arvelin
