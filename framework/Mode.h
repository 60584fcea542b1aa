#pragma once
// Mode objects: one per scene. The mode of a newly loaded scene registers
// itself as current from its creation hook and supplies the steps the
// scene manager runs around a scene load.
#include <unordered_map>

#include "engine/Any.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TypeInfo.h"
#include "framework/internal/ResetHooks.h"

namespace Arvelin {

class Mode : public engine::Behaviour {
  VORN_ENGINE_TYPE(Mode, engine::Behaviour)

 protected:
  Mode() = default;
};

template <class TMain>
class BaseMode : public Mode {
  VORN_ENGINE_TYPE_NAMED(BaseMode, Mode, "BaseMode")

 public:
  // The current mode; none once its object is destroyed.
  static BaseMode* current() { return Current().Get(); }

  // Registers `mode_` under TMode (replacing an earlier one) and makes it current.
  template <class TMode>
  static void SetMode(TMode* mode_) {
    detail::HookReset<BaseMode>([] {
      Modes().clear();
      Current() = nullptr;
    });
    Modes()[&TMode::StaticType()] = engine::Ref<BaseMode>(mode_);
    Current() = engine::Ref<BaseMode>(mode_);
  }
  // The mode registered under TMode; none when it never registered or its
  // object is gone.
  template <class TMode>
  static BaseMode* GetMode() {
    auto it = Modes().find(&TMode::StaticType());
    return it == Modes().end() ? nullptr : it->second.Get();
  }
  template <class TMode>
  static bool IsCurrentMode() {
    auto it = Modes().find(&TMode::StaticType());
    return it != Modes().end() && it->second && it->second == Current();
  }

  // Started by the scene manager on behalf of the start screen: one frame each.
  virtual engine::Routine PatchCheck() { co_await engine::NextFrame{}; }
  virtual engine::Routine PatchDownload() { co_await engine::NextFrame{}; }
  // Run by the scene manager for the current mode after a scene has loaded,
  // with the arguments of the request that opened the scene.
  virtual engine::Routine OnPreSceneLoadingProc(engine::AnyArgs args_) = 0;
  virtual engine::Routine OnPostSceneLoadingProc(engine::AnyArgs args_) = 0;

 protected:
  BaseMode() = default;

  void Awake() override {}
  engine::Routine Start() override { return {}; }

 private:
  static std::unordered_map<const engine::TypeInfo*, engine::Ref<BaseMode>>& Modes() {
    static std::unordered_map<const engine::TypeInfo*, engine::Ref<BaseMode>> modes;
    return modes;
  }
  static engine::Ref<BaseMode>& Current() {
    static engine::Ref<BaseMode> mode;
    return mode;
  }
};

}  // namespace Arvelin
