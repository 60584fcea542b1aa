#pragma once
// The asset catalogue: address keys mapped to assets. Kinds: object
// templates (trees built in code by a builder), text and binary assets (in
// memory, or files under the content folder) and assets made by a factory
// (documents). Keys are looked up, never turned into paths.
//
// Loads are asynchronous: a load of a listed key ends in the Completions
// phase of the frame `latency` frames after the request (1 by default); an
// unlisted key ends at once, failed, so a completion callback added to it runs
// at once with no result. Loaded assets are shared per key with a use count;
// Release gives one use back and the asset is destroyed at zero.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

enum class AsyncOperationStatus { None, Succeeded, Failed };

class AssetOperation : public AsyncOperation {
 public:
  AsyncOperationStatus status() const { return status_; }
  const std::string& key() const { return key_; }
  const std::string& error() const { return error_; }
  // The loaded asset or the new instance; nullptr unless succeeded (or once destroyed).
  Object* result() const { return result_.Get(); }

 private:
  friend struct AssetAccess;
  AsyncOperationStatus status_ = AsyncOperationStatus::None;
  std::string key_;
  std::string error_;
  Ref<Object> result_;
  bool released_ = false;
  bool isInstance_ = false;
};

class AssetHandle {
 public:
  AssetHandle() = default;
  explicit AssetHandle(std::shared_ptr<AssetOperation> op) : op_(std::move(op)) {}

  bool IsValid() const { return static_cast<bool>(op_); }
  bool IsDone() const { return !op_ || op_->isDone(); }
  AsyncOperationStatus Status() const { return op_ ? op_->status() : AsyncOperationStatus::None; }
  Object* Result() const { return op_ ? op_->result() : nullptr; }
  // The result as a T; for a template or instance and a component type T,
  // the T component of its root.
  template <class T>
  T* ResultAs() const {
    Object* obj = Result();
    if (!obj) return nullptr;
    if (T* t = dynamic_cast<T*>(obj)) return t;
    if constexpr (std::is_base_of_v<Component, T>) {
      if (auto* go = dynamic_cast<GameObject*>(obj)) return go->GetComponent<T>();
    }
    return nullptr;
  }
  // Runs on the main thread when the operation ends (at once when it has).
  void OnCompleted(std::function<void(const AssetHandle&)> callback) const;
  const std::shared_ptr<AssetOperation>& operation() const { return op_; }

  AsyncOperationAwaiter operator co_await() const { return AsyncOperationAwaiter{op_}; }

 private:
  std::shared_ptr<AssetOperation> op_;
};

class AssetCatalogue {
 public:
  // Builds a template's tree under `root` (already named); objects created
  // inside belong to the template.
  using TemplateBuilder = std::function<void(GameObject& root)>;
  using AssetFactory = std::function<std::unique_ptr<Object>()>;

  // `name` defaults to the key's last path segment without extension.
  static void RegisterTemplate(std::string key, TemplateBuilder builder, std::string name = {});
  static void RegisterText(std::string key, std::string text);
  static void RegisterBytes(std::string key, std::vector<uint8_t> bytes);
  // A file under the content folder; a path that is absolute or climbs out
  // of the folder is refused (returns false).
  static bool RegisterFile(std::string key, std::string relativePath);
  static void RegisterAsset(std::string key, AssetFactory factory);
  // Forgets a key that is no template (a pending load of it ends failed);
  // false for an unknown key or a template.
  static bool Unregister(std::string_view key);
  static void SetContentFolder(std::string folder);
  static const std::string& contentFolder();

  static bool ContainsKey(std::string_view key);
  // Whether the key is an object template (a tree built by its builder).
  static bool IsTemplate(std::string_view key);
  // Every key in registration order.
  static std::vector<std::string> Keys();

  static AssetHandle LoadAssetAsync(std::string_view key);
  // Gives back one use of a load; the handle's result is gone once the
  // asset's last use is given back.
  static void Release(const AssetHandle& handle);
  // Uses not given back, per key (0 when not loaded).
  static int UseCount(std::string_view key);
  // Loads at once, taking a use as a completed load does; nullptr for an
  // unlisted key or a failed load.
  static Object* LoadAsset(std::string_view key);
  // Gives back one use taken by LoadAsset; the asset is destroyed at its
  // last. False when the key holds no use.
  static bool ReleaseAsset(std::string_view key);
  // Unloads a loaded asset whatever its uses (a later load makes it anew);
  // false when it is no loaded asset of the catalogue.
  static bool UnloadAsset(const Object* asset);
  // Unloads every loaded asset that no use holds any more and forgets the
  // copies destroyed without ReleaseInstance; returns how many.
  static int UnloadUnusedAssets();

  // A copy of the template under `parent` (nullptr: a root of the active
  // scene); with `instantiateInWorldSpace` the template's placement is taken
  // as world placement, otherwise as local placement under the parent.
  static AssetHandle InstantiateAsync(std::string_view key, Transform* parent = nullptr,
                                      bool instantiateInWorldSpace = false);
  // A copy placed at a world position and rotation under `parent`.
  static AssetHandle InstantiateAsync(std::string_view key, const Vector3& position, const Quaternion& rotation,
                                      Transform* parent = nullptr);
  // The placement of copies made "underground", out of sight until placed.
  static constexpr Vector3 UndergroundPosition() { return {-1000.0f, -1000.0f, -1000.0f}; }
  // Destroys an instance made by InstantiateAsync (end of frame) and returns
  // true; false for any other object.
  static bool ReleaseInstance(GameObject* instance);

  // Frames from a request to its end (at least 1).
  static void SetCompletionLatencyFrames(int frames);
  // Loads and instantiations of `key` end failed with `error`.
  static void InjectFailure(std::string key, std::string error = "injected failure");
  static void ClearFailures();
  // Loads and instantiations of `key` stay pending until ReleaseHeld(key):
  // a test then lets them end in the order it chooses.
  static void Hold(std::string key);
  static void ReleaseHeld(std::string_view key);
  // Requests of `key` still waiting for their end.
  static int PendingCount(std::string_view key);
};

}  // namespace engine
