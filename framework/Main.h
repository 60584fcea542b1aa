#pragma once
// The main object: one per process, made the first time a mode runs and
// kept across scene loads. `TMain` is always the concrete main class, so
// every static here exists once per concrete main class.
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "framework/BaseSingleton.h"
#include "framework/internal/ResetHooks.h"

namespace Arvelin {

class Main : public engine::Behaviour {
  VORN_ENGINE_TYPE(Main, engine::Behaviour)

 protected:
  Main() = default;
};

template <class TMain>
class BaseMain : public Main {
  VORN_ENGINE_TYPE_NAMED(BaseMain, Main, "BaseMain")

 public:
  // True once the entry point has finished the main object's initialisation.
  static bool isInitialize() { return IsInitializeSlot(); }

  virtual engine::Routine Initialize() = 0;

 protected:
  BaseMain() = default;

  void Awake() override {}
  engine::Routine Start() override { return {}; }
  void Update() override {}
  void OnDestroy() override {}

  static void SetInitialize() {
    detail::HookReset<BaseMain>([] { IsInitializeSlot() = false; });
    IsInitializeSlot() = true;
  }

  // The live TMain of the loaded scenes, taken as it is; otherwise a new
  // object named after TMain with a TMain, kept across scene loads.
  static TMain* CreateInstance() {
    if (TMain* found = engine::Object::FindObjectOfType<TMain>()) return found;
    engine::GameObject* go = engine::GameObject::Create(TMain::StaticType().name);
    TMain* made = go->AddComponent<TMain>();
    engine::Object::DontDestroyOnLoad(go);
    return made;
  }

  // Creates (or finds) one manager and runs its Initialize to its end.
  // Without a parent the manager is added to `goThis_`; with one, the
  // manager's own object must already be in a loaded scene, and it is moved
  // under the parent once initialised.
  template <class TManager, class TBaseManager>
  static engine::Routine InitializeManager(engine::GameObject* goThis_, engine::Transform* tmParent_) {
    engine::Ref<engine::GameObject> goThis(goThis_);
    engine::Ref<engine::Transform> tmParent(tmParent_);
    // A manager is never initialised twice.
    if (goThis && goThis->template GetComponent<TManager>()) co_return;
    if (tmParent_ == nullptr && goThis) goThis->template AddComponent<TManager>();
    TBaseManager* manager = BaseSingleton<TBaseManager, ISingletonDontDestroyable>::inst();
    if (!manager) {
      engine::Log::Error(std::string("InitializeManager: no ") + TManager::StaticType().name);
      co_return;
    }
    engine::Ref<TBaseManager> live(manager);
    co_await manager->Initialize();
    if (tmParent && live) live->transform()->SetParent(tmParent.Get());
  }

  template <class TManager, class TBaseManager>
  static void TerminateManager(engine::GameObject* goThis_) {
    TBaseManager* manager = BaseSingleton<TBaseManager, ISingletonDontDestroyable>::inst();
    if (manager) manager->Terminate();
    if (goThis_) {
      engine::Object::Destroy(goThis_);
    } else if (manager) {
      engine::Object::Destroy(manager);
    }
  }

 private:
  static bool& IsInitializeSlot() {
    static bool value = false;
    return value;
  }
};

}  // namespace Arvelin
