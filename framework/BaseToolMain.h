#pragma once
// The developer tool's flavour of the main object: its entry point leaves
// the developer console alone, names the main object "TOOL_MAIN" and applies
// no screen, frame or random settings.
#include "framework/Debug.h"
#include "framework/Main.h"

namespace Arvelin::Tool {

class Consts {};

template <class TMain>
class BaseToolMain : public BaseMain<TMain> {
  using Base = BaseMain<TMain>;
  VORN_ENGINE_TYPE_NAMED(BaseToolMain, Base, "BaseToolMain")

 public:
  static inline int origianlScreenWidth = 0;
  static inline int originalScreenHeight = 0;
  static inline int curFrameRate = 60;
  static inline int screenSleepTimeout = -1;

  static engine::Routine StartEntryPoint() {
    if (Base::isInitialize()) co_return;
    Debug::logger().SetLogEnabled(false);
    TMain* main = Base::CreateInstance();
    main->gameObject()->SetName("TOOL_MAIN");
    co_await main->Initialize();
    Base::SetInitialize();
  }

  engine::Routine Initialize() override { return {}; }
  virtual engine::Routine CreateManagers() { return {}; }
  virtual void DestroyManagers() {}
  virtual void ApplyConfig() {}

 protected:
  BaseToolMain() = default;
};

}  // namespace Arvelin::Tool
