#pragma once
// The game flavour of the mode object: its first frame runs the entry point
// to its end.
#include "framework/BaseGameMain.h"
#include "framework/Mode.h"

namespace Arvelin {

template <class TMain>
class BaseGameMode : public BaseMode<TMain> {
  using Base = BaseMode<TMain>;
  VORN_ENGINE_TYPE_NAMED(BaseGameMode, Base, "BaseGameMode")

 public:
  engine::Routine OnPreSceneLoadingProc(engine::AnyArgs) override { return {}; }
  engine::Routine OnPostSceneLoadingProc(engine::AnyArgs) override { return {}; }

 protected:
  BaseGameMode() = default;

  engine::Routine Start() override {
    co_await BaseGameMain<TMain>::StartEntryPoint();
    co_await Base::Start();
  }
};

}  // namespace Arvelin
