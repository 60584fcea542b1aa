/*
 * Keeps a snapshot of the catalogue's keys, a table of counted asset handles and the last scene
 * made active, all in one static State reached through S(). Initialize takes the snapshot and only
 * then raises the flag; until a snapshot exists no key counts as listed, so key loads call back
 * with null. The LoadAsset template in the header fills the handle table, and the release and
 * handle checks here keep it consistent while loads are still running. Scene loads bypass the
 * snapshot and ask the scene registry instead.
 */
#include "framework/BaseAssetManager.h"

#include "engine/GameObject.h"
#include "framework/internal/ResetHooks.h"

namespace Arvelin {

namespace {
// Name look-ups by view: the sound requests test every name they play.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
}  // namespace

struct BaseAssetManager::State {
  // Kept beside the set because suffix search needs the order, which a hash set loses.
  std::vector<std::string> addressablesResourceLocators;  // snapshot of the listed keys, catalogue order
  std::unordered_set<std::string, KeyHash, std::equal_to<>> locatorSet;
  // Suffix look-ups already answered for this snapshot (window templates are
  // found by class name on every creation).
  std::unordered_map<std::string, std::string> suffixCache;
  SceneInstance sceneInstance;
  bool isInitialize = false;
  // An entry's Count stays at 1 or more; the release that would bring it to 0 erases the entry.
  std::unordered_map<std::string, HandleInfo> handles;
};

BaseAssetManager::State& BaseAssetManager::S() {
  static State state;
  // Assigns over the same object, so references from S() stay valid, but iterators and references
  // into its containers do not.
  detail::HookReset<State>([] { state = State{}; });
  return state;
}

std::unordered_map<std::string, BaseAssetManager::HandleInfo>& BaseAssetManager::handles() { return S().handles; }

bool BaseAssetManager::isInitialize() { return S().isInitialize; }

bool BaseAssetManager::ContainsAssetKey(std::string_view key_) {
  if (key_.empty()) return false;
  const State& s = S();
  return s.locatorSet.find(key_) != s.locatorSet.end();
}

// With "UI/ShopWindow" and "UI/BagWindow" listed in that order, "Window" gives "UI/ShopWindow". An
// empty query matches the first listed key. A miss is cached too, as the query itself.
std::string BaseAssetManager::FindAddressableResourceLocatorKeyInResources(std::string_view key_) {
  State& s = S();
  std::string query(key_);
  if (auto it = s.suffixCache.find(query); it != s.suffixCache.end()) return it->second;
  std::string found = query;
  for (const std::string& key : s.addressablesResourceLocators) {
    // The size test must come first: the subtraction is unsigned and would wrap for a key shorter
    // than the query, making substr throw.
    if (key.size() >= key_.size() && std::string_view(key).substr(key.size() - key_.size()) == key_) {
      found = key;
      break;
    }
  }
  s.suffixCache.emplace(std::move(query), found);
  return found;
}

void BaseAssetManager::UpdateAddressableResourceLocators() {
  State& s = S();
  s.addressablesResourceLocators = engine::AssetCatalogue::Keys();
  s.locatorSet = decltype(s.locatorSet)(s.addressablesResourceLocators.begin(), s.addressablesResourceLocators.end());
  // Old answers, misses included, may be wrong for the new key list.
  s.suffixCache.clear();
}

// Compares operations, not just keys: a key can be released and requested again while its first
// load still runs, and that older load must not pass for the new one.
bool BaseAssetManager::IsCurrentHandle(const std::string& key, const engine::AssetHandle& handle) {
  auto it = handles().find(key);
  return it != handles().end() && it->second.Handle.operation() == handle.operation();
}

void BaseAssetManager::ForgetHandle(const std::string& key, const engine::AssetHandle& handle) {
  engine::AssetCatalogue::Release(handle);
  // A late failure of an older load must leave a newer entry under the same key alone.
  if (IsCurrentHandle(key, handle)) handles().erase(key);
}

void BaseAssetManager::ReleaseAsset(std::string_view key_, bool immediate_) {
  auto it = handles().find(std::string(key_));
  if (it == handles().end()) return;
  // With Count 3, a plain release leaves 2 and returns; at 1 it reaches 0 and goes on. An
  // immediate release skips the count and drops the entry whatever uses remain.
  if (!immediate_ && --it->second.Count > 0) return;
  // Copied first, since erasing the entry destroys the handle it holds.
  engine::AssetHandle handle = it->second.Handle;
  handles().erase(it);
  engine::AssetCatalogue::Release(handle);
}

int BaseAssetManager::HandleCount(std::string_view key_) {
  auto it = handles().find(std::string(key_));
  return it == handles().end() ? 0 : it->second.Count;
}

engine::Routine BaseAssetManager::LoadSceneAsync(std::string sceneName_, engine::LoadSceneMode loadSceneMode_,
                                                 bool isSetActiveScene_, bool /*isTetrahedralize_*/,
                                                 std::function<void(SceneInstance)> callback_) {
  // An empty name ends without any callback, while an unregistered scene or a load that does not
  // start calls back with a default instance.
  if (sceneName_.empty()) co_return;
  if (!engine::SceneManager::IsSceneRegistered(sceneName_)) {
    if (callback_) callback_(SceneInstance{});
    co_return;
  }
  auto op = engine::SceneManager::LoadSceneAsync(sceneName_, loadSceneMode_);
  if (!op) {
    if (callback_) callback_(SceneInstance{});
    co_return;
  }
  co_await op;
  SceneInstance instance{op->scene(), op};
  if (isSetActiveScene_ && instance.IsValid()) {
    // Only a scene loaded with the active flag is remembered for the UnloadSceneAsync without
    // arguments; others must be unloaded by their instance.
    S().sceneInstance = instance;
    engine::SceneManager::SetActiveScene(instance.Scene);
  }
  // Light probes need no rebuilding in the headless engine.
  if (callback_) callback_(instance);
}

engine::Routine BaseAssetManager::LoadAtlasSpriteAsync(std::string spriteAtlasName_, std::string spriteName_,
                                                       std::function<void(engine::Sprite*)> callback_) {
  engine::Ref<engine::SpriteAtlas> atlas;
  // Capturing the local by reference works because this routine stays suspended, its frame alive,
  // until the load has called back.
  co_await LoadAssetAsync<engine::SpriteAtlas>(std::move(spriteAtlasName_),
                                               [&atlas](engine::SpriteAtlas* a) { atlas = a; });
  if (callback_) callback_(atlas ? atlas->GetSprite(spriteName_) : nullptr);
}

engine::Routine BaseAssetManager::LoadSubSpriteAsync(std::string mainSpriteName_, std::string subSpriteName_,
                                                     std::function<void(engine::Sprite*)> callback_) {
  // A multi-sprite asset is listed as an atlas of its sprites.
  engine::Ref<engine::SpriteAtlas> sheet;
  co_await LoadAssetAsync<engine::SpriteAtlas>(std::move(mainSpriteName_),
                                               [&sheet](engine::SpriteAtlas* a) { sheet = a; });
  engine::Sprite* found = sheet ? sheet->GetSprite(subSpriteName_) : nullptr;
  if (found && found->name() != subSpriteName_) found = nullptr;
  if (callback_) callback_(found);
}

// Taken by value, so the routine's own copy outlasts later changes to the remembered scene.
engine::Routine BaseAssetManager::UnloadSceneAsync(SceneInstance sceneInstance_) {
  if (!sceneInstance_.IsValid()) co_return;
  auto op = engine::SceneManager::UnloadSceneAsync(sceneInstance_.Scene);
  if (op) co_await op;
}

engine::Routine BaseAssetManager::UnloadSceneAsync() { return UnloadSceneAsync(S().sceneInstance); }

const SceneInstance& BaseAssetManager::sceneInstance() { return S().sceneInstance; }

engine::GameObject* BaseAssetManager::Instantiate(const engine::GameObject* obj_, engine::Transform* tmParent_,
                                                  bool instantiateInWorldSpace_) {
  return obj_ ? engine::GameObject::Instantiate(obj_, tmParent_, instantiateInWorldSpace_) : nullptr;
}

engine::Routine BaseAssetManager::Initialize() {
  // The engine's web requests always validate certificates, and its catalogue
  // needs no start-up of its own: the snapshot can be taken at once.
  UpdateAddressableResourceLocators();
  // Set after the snapshot, because routines waiting on this flag go straight on to look up their
  // key.
  S().isInitialize = true;
  return {};
}

}  // namespace Arvelin
