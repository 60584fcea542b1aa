#pragma once
// The one hub for time-driven work: per-frame streams filtered on a
// subscriber's own active flag, linear value tweens, one-shot delayed calls
// (by handle, by scene object or by text key) and repeating pet-hatching
// timers. Every operation is class-level. Once the manager has been destroyed
// every operation does nothing and streams come back empty (they never
// signal) and handles come back already disposed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "rx/Disposable.h"
#include "rx/Observable.h"
#include "rx/Subject.h"
#include "rx/Unit.h"
#include "framework/Manager.h"
#include "runtime/InlineAction.h"

namespace VORN {

class BaseUpdateManager;
using BaseUpdateManagerParent = Arvelin::Manager<BaseUpdateManager, Arvelin::ISingletonDontDestroyable>;
class BaseUpdateManager : public BaseUpdateManagerParent {
  VORN_ENGINE_TYPE(BaseUpdateManager, BaseUpdateManagerParent)
};

class UpdateManager final : public BaseUpdateManager {
  VORN_ENGINE_TYPE(UpdateManager, BaseUpdateManager)

 public:
  // One running tween.
  class cValueUpdate {
   public:
    float _curValue = 0.0f;
    float _startValue = 0.0f;
    float _endValue = 0.0f;
    float _sec = 0.0f;
    std::shared_ptr<rx::Subject<float>> _subject;
  };

  static rx::Observable<rx::Unit> UpdateAsObservable(const engine::Component* subscriber_);
  static rx::Observable<rx::Unit> UpdateAsObservable(const engine::GameObject* subscriber_);
  static rx::Observable<rx::Unit> LateUpdateAsObservable(const engine::Component* subscriber_);
  static rx::Observable<rx::Unit> LateUpdateAsObservable(const engine::GameObject* subscriber_);
  static rx::Observable<rx::Unit> FixedUpdateAsObservable(const engine::Component* subscriber_);
  // The same frames with no filter: for a subscriber that tests its own
  // object's activity in its callback, as a crowd's pawns do every frame
  // (a filtering stage less to walk through). Empty once destroyed.
  static rx::Observable<rx::Unit> EveryUpdate();
  static rx::Observable<rx::Unit> EveryLateUpdate();
  // The same again, passing the subscriber by while `wakeBit` of its object
  // slot `wakeSlot` is settled (engine::wake), without reaching its closure:
  // for a step that returns at once then. In the order of all the frame's
  // subscribers; nothing once destroyed.
  static rx::Disposable EveryUpdateWhileRaised(uint32_t wakeSlot, uint8_t wakeBit,
                                               std::function<void(const rx::Unit&)> onNext);
  static rx::Disposable EveryLateUpdateWhileRaised(uint32_t wakeSlot, uint8_t wakeBit,
                                                   std::function<void(const rx::Unit&)> onNext);
  static rx::Observable<rx::Unit> FixedUpdateAsObservable(const engine::GameObject* subscriber_);

  // A linear tween from from_ to to_ over sec_ seconds of game time,
  // replacing the subscriber's running one (which then ends without
  // completion). from_ == to_ or sec_ == 0 completes at once with no value
  // and leaves a running tween alone.
  static rx::Observable<float> OnValueUpdate(const engine::Component* subscriber_, float from_, float to_, float sec_);
  static rx::Observable<float> OnValueUpdate(const engine::GameObject* subscriber_, float from_, float to_,
                                             float sec_);
  static void CancelValueUpdate(int instanceId_);
  static void CancelValueUpdate(const engine::Object* subscriber_);

  // The keyed forms' actions: a closure of up to 96 bytes is kept in the
  // call's slot, so pending, cancelled and fired calls take nothing from
  // the heap once the slots are warm.
  using DelayAction = runtime::InlineAction<96>;

  // Handle form: a delay of 0 or less runs the action before returning.
  static rx::Disposable OnDelayCall(float sec_, std::function<void()> actAssign_);
  // Object form: kept under the subscriber's instance id and tied to its life.
  static void OnDelayCall(const engine::Component* subscriber_, float sec_, DelayAction actAssign_);
  static void OnDelayCall(const engine::GameObject* subscriber_, float sec_, DelayAction actAssign_);
  // Key form.
  static void OnDelayCall(const std::string& key_, float sec_, DelayAction actAssign_);
  static void CancelDelayCall(int instanceId_);
  static void CancelDelayCall(const engine::Object* subscriber_);
  static void CancelDelayCall(const std::string& key_);
  // Whether a call is pending under the key.
  static bool HasDelayCall(std::string_view key_);

  // Repeats every sec_ seconds (not started below 1 s or for an index <= 0).
  static void OnPetHatchingTimer(int64_t incubationIdx_, float sec_, std::function<void(int64_t)> actAssign_);
  static void CancelPetHatchingTimer(int64_t incubationIdx_);

  engine::Routine Initialize() override;
  void Terminate() override {}

  // Introspection for tests and diagnostics.
  static size_t RunningTweenCount();
  static size_t PendingDelayCallCount();
  static size_t PetHatchingTimerCount();
  static bool IsManagerDestroyed();

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  static void TweenStep();
};

}  // namespace VORN
