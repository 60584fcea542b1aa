#pragma once
// The game flavour of the main object: the entry point every game mode runs
// on its first frame, and the screen, frame and random settings applied once.
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/Screen.h"
#include "framework/Debug.h"
#include "framework/Main.h"
#include "framework/internal/Display.h"

namespace Arvelin {

template <class TMain>
class BaseGameMain : public BaseMain<TMain> {
  using Base = BaseMain<TMain>;
  VORN_ENGINE_TYPE_NAMED(BaseGameMain, Base, "BaseGameMain")

 public:
  static inline int originalScreenWidth = 0;
  static inline int originalScreenHeight = 0;
  static inline int curFrameRate = 60;
  static inline int screenSleepTimeout = -1;  // never dim

  // Creates and initialises the main object the first time only.
  static engine::Routine StartEntryPoint() {
    if (Base::isInitialize()) co_return;
    Debug::logger().SetLogEnabled(false);
    Debug::SetDeveloperConsoleEnabled(false);
    Debug::SetDeveloperConsoleVisible(false);
    TMain* main = Base::CreateInstance();
    engine::Ref<TMain> live(main);
    main->gameObject()->SetName("GAME_MAIN");
    co_await main->Initialize();
    (void)live;
    Base::SetInitialize();
  }

  // Screen size, sync, frame rate, sleep time-out and random seed, in one
  // frame; the concrete class runs this first and then creates its managers.
  engine::Routine Initialize() override {
    HookStatics();
    detail::DisplaySettings& display = detail::Display();
    originalScreenWidth = engine::Screen::width();
    originalScreenHeight = engine::Screen::height();
    display.vSyncCount = 0;
    engine::Engine::SetTargetFrameRate(curFrameRate);
    display.sleepTimeout = screenSleepTimeout;
    engine::Random::InitState(RandomSeed());
    ApplyConfig();
    return {};
  }
  virtual engine::Routine CreateManagers() { return {}; }
  virtual void DestroyManagers() {}
  virtual void ApplyConfig() {}

  // Second + millisecond + month of the local time: 1 to 1070.
  static int RandomSeed() {
    const engine::LocalTime now = engine::Time::LocalNow();
    return now.second + now.millisecond + now.month;
  }

 protected:
  BaseGameMain() = default;

 private:
  static void HookStatics() {
    detail::HookReset<BaseGameMain>([] {
      originalScreenWidth = 0;
      originalScreenHeight = 0;
      curFrameRate = 60;
      screenSleepTimeout = -1;
    });
  }
};

}  // namespace Arvelin
