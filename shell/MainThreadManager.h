#pragma once
// Hands parameterless actions to the main thread from any thread. Two
// first-in first-out queues, each behind its own lock: the general queue and
// the timer queue (which a reactive switch can hold). Each queue runs at most
// one action per frame, the general queue first, so a burst is spread over
// consecutive frames. The queues exist before the manager does; destroying
// the manager drops what is pending.
#include <cstddef>
#include <functional>

#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "framework/Manager.h"

namespace VORN {

class BaseMainThreadManager;
using BaseMainThreadManagerParent = Arvelin::Manager<BaseMainThreadManager, Arvelin::ISingletonDontDestroyable>;
class BaseMainThreadManager : public BaseMainThreadManagerParent {
  VORN_ENGINE_TYPE(BaseMainThreadManager, BaseMainThreadManagerParent)
};

class MainThreadManager final : public BaseMainThreadManager {
  VORN_ENGINE_TYPE(MainThreadManager, BaseMainThreadManager)

 public:
  // Any thread.
  static void GetAction(std::function<void()> act_);
  static void GetTimerAction(std::function<void()> act_);
  // Main thread only: false holds the timer queue, true serves it again.
  static rx::ReactiveProperty<bool>& ActionTimerReactive();

  static size_t PendingActionCount();
  static size_t PendingTimerActionCount();

  engine::Routine Initialize() override;
  void Terminate() override {}

 protected:
  void OnDestroy() override;

 private:
  rx::Disposable SubscribeTimerServer();
  rx::Disposable _actionTimerDis;
};

}  // namespace VORN
