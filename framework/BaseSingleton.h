#pragma once
// Scene-object singletons: one live instance of a class, found among the
// loaded scenes or made on demand. `TInst` is the class the instance is
// looked up under; `TDestroy` says whether an instance this look-up makes
// itself survives scene loads.
#include <type_traits>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "framework/internal/ResetHooks.h"

namespace Arvelin {

// Markers used only as the TDestroy argument.
struct ISingletonDestroyType {};
struct ISingletonDontDestroyable : ISingletonDestroyType {};
struct ISingletonDestroyable : ISingletonDestroyType {};

// Root of the scene-object singletons.
class Singleton : public engine::Behaviour {
  VORN_ENGINE_TYPE(Singleton, engine::Behaviour)

 protected:
  Singleton() = default;
};

template <class TInst, class TDestroy>
class BaseSingleton : public Singleton {
  static_assert(std::is_base_of_v<ISingletonDestroyType, TDestroy>, "TDestroy must be a singleton destroy marker");
  VORN_ENGINE_TYPE_NAMED(BaseSingleton, Singleton, "BaseSingleton")

 public:
  // The cached live instance; otherwise the first live, active TInst of the
  // loaded scenes; otherwise a new object named after TInst carrying a new
  // TInst (kept across scene loads for ISingletonDontDestroyable). A
  // framework base (abstract, or without a public constructor) cannot be
  // made: the result is then none.
  static TInst* inst() {
    if (TInst* cached = cachedInst().Get()) return cached;
    detail::HookReset<BaseSingleton>([] { cachedInst() = nullptr; });
    cachedInst() = engine::Object::FindObjectOfType<TInst>();
    if (!cachedInst()) {
      if constexpr (std::is_abstract_v<TInst> || !std::is_default_constructible_v<TInst>) {
        engine::Log::Error(std::string("no live ") + TInst::StaticType().name +
                           " in the loaded scenes, and the class cannot be made");
      } else {
        engine::GameObject* go = engine::GameObject::Create(TInst::StaticType().name);
        TInst* made = go->AddComponent<TInst>();
        if (std::is_same_v<TDestroy, ISingletonDontDestroyable>) engine::Object::DontDestroyOnLoad(go);
        // The creation hook of a class that finds itself may already have cached it.
        cachedInst() = made;
      }
    }
    return cachedInst().Get();
  }
  // True when no live instance is cached.
  static bool IsDestroy() { return !cachedInst(); }
  // Destroys the cached instance's scene object (at the end of the frame)
  // and forgets it.
  static void DestroyThis() {
    TInst* cached = cachedInst().Get();
    if (!cached) return;
    engine::Object::Destroy(cached->gameObject());
    cachedInst() = nullptr;
  }

 protected:
  BaseSingleton() = default;

  void Awake() override {}
  engine::Routine Start() override { return {}; }
  void Update() override {}
  // Any instance going away clears the cache, so the next look-up searches again.
  void OnDestroy() override { cachedInst() = nullptr; }

 private:
  static engine::Ref<TInst>& cachedInst() {
    static engine::Ref<TInst> cached;
    return cached;
  }
};

}  // namespace Arvelin
