#include "shell/UpdateManager.h"

#include <map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "runtime/Dictionary.h"

namespace VORN {

namespace {

using DelayKey = std::variant<int, std::string>;

struct DelayEntry {
  rx::Disposable handle;
  uint64_t serial = 0;
};

struct UpdateState {
  engine::Ref<engine::GameObject> own;
  runtime::Dictionary<int, UpdateManager::cValueUpdate> valueUpdates;
  std::map<DelayKey, DelayEntry> delayCalls;
  std::map<int64_t, rx::Disposable> petTimers;
  uint64_t nextSerial = 1;
  bool isDestroy = false;
  // The keys of one tween pass, kept between frames so a pass allocates nothing.
  std::vector<int> tweenKeys;

  void Clear() {
    own.Reset();
    valueUpdates.Clear();
    delayCalls.clear();
    petTimers.clear();
    isDestroy = false;
  }
};

UpdateState& Updates() {
  static UpdateState* state = [] {
    auto* s = new UpdateState();
    engine::Engine::AddResetHook([s] { s->Clear(); });
    return s;
  }();
  return *state;
}

const engine::GameObject* ObjectOf(const engine::Component* c) {
  return c && !c->IsDestroyed() ? c->gameObject() : nullptr;
}

// Passes signals only while the subscriber is alive and active by itself.
template <class T>
rx::Observable<T> WhileActive(const rx::Observable<T>& source, const engine::GameObject* subscriber) {
  engine::Ref<const engine::GameObject> ref(subscriber);
  return source.Where([ref](const T&) {
    const engine::GameObject* go = ref.Get();
    return go && go->activeSelf();
  });
}

rx::Observable<float> CompletedAtOnce() {
  return rx::Observable<float>([](rx::Observer<float> o) {
    o.Completed();
    return rx::Disposable{};
  });
}

void CancelDelay(const DelayKey& key) {
  UpdateState& s = Updates();
  if (s.isDestroy) return;
  auto it = s.delayCalls.find(key);
  if (it == s.delayCalls.end()) return;
  rx::Disposable handle = it->second.handle;
  s.delayCalls.erase(it);
  handle.Dispose();
}

// Starts a one-shot timer registered under `key`. The entry is dropped when
// the call has run, so keys made per pawn do not pile up over a session.
void StartKeyed(const DelayKey& key, float sec, std::function<void()> act, const engine::GameObject* tie) {
  UpdateState& s = Updates();
  CancelDelay(key);
  if (sec <= 0.0f) return;
  const uint64_t serial = s.nextSerial++;
  auto forget = [key, serial] {
    UpdateState& st = Updates();
    auto it = st.delayCalls.find(key);
    if (it != st.delayCalls.end() && it->second.serial == serial) st.delayCalls.erase(it);
  };
  // The fired call disposes its own handle so that its object's list of
  // handles can let go of it.
  auto self = std::make_shared<rx::Disposable>();
  rx::Disposable timer = rx::Timer(sec).Subscribe([forget, act, self](const int64_t&) {
    forget();
    const rx::Disposable handle = std::exchange(*self, {});
    handle.Dispose();
    if (act) act();
  });
  // Ending early (a cancel, or the subscriber's destruction) forgets the entry too.
  rx::Disposable handle = rx::Disposable::Create([timer, forget] {
    timer.Dispose();
    forget();
  });
  *self = handle;
  if (timer.IsDisposed()) handle.Dispose();
  if (tie) rx::AddTo(handle, const_cast<engine::GameObject*>(tie));
  if (handle.IsDisposed()) return;  // ran already, or its object is gone
  s.delayCalls[key] = DelayEntry{handle, serial};
}

rx::Observable<float> StartTween(int key, const engine::GameObject* subscriber, float from, float to, float sec) {
  UpdateState& s = Updates();
  if (s.isDestroy) return {};
  if (from == to || sec == 0.0f) return CompletedAtOnce();
  UpdateManager::CancelValueUpdate(key);
  UpdateManager::cValueUpdate tween;
  tween._curValue = tween._startValue = from;
  tween._endValue = to;
  tween._sec = sec;
  tween._subject = std::make_shared<rx::Subject<float>>();
  auto stream = tween._subject->AsObservable();
  s.valueUpdates.Set(key, std::move(tween));
  return WhileActive(stream, subscriber);
}

}  // namespace

rx::Observable<rx::Unit> UpdateManager::UpdateAsObservable(const engine::GameObject* subscriber_) {
  UpdateState& s = Updates();
  if (s.isDestroy) return {};
  return WhileActive(rx::UpdateAsObservable(s.own.Get()), subscriber_);
}
rx::Observable<rx::Unit> UpdateManager::UpdateAsObservable(const engine::Component* subscriber_) {
  return UpdateAsObservable(ObjectOf(subscriber_));
}
rx::Observable<rx::Unit> UpdateManager::LateUpdateAsObservable(const engine::GameObject* subscriber_) {
  UpdateState& s = Updates();
  if (s.isDestroy) return {};
  return WhileActive(rx::LateUpdateAsObservable(s.own.Get()), subscriber_);
}
rx::Observable<rx::Unit> UpdateManager::LateUpdateAsObservable(const engine::Component* subscriber_) {
  return LateUpdateAsObservable(ObjectOf(subscriber_));
}
rx::Observable<rx::Unit> UpdateManager::FixedUpdateAsObservable(const engine::GameObject* subscriber_) {
  UpdateState& s = Updates();
  if (s.isDestroy) return {};
  return WhileActive(rx::FixedUpdateAsObservable(s.own.Get()), subscriber_);
}
rx::Observable<rx::Unit> UpdateManager::FixedUpdateAsObservable(const engine::Component* subscriber_) {
  return FixedUpdateAsObservable(ObjectOf(subscriber_));
}

rx::Observable<float> UpdateManager::OnValueUpdate(const engine::Component* subscriber_, float from_, float to_,
                                                   float sec_) {
  if (!subscriber_) return {};
  return StartTween(subscriber_->GetInstanceID(), ObjectOf(subscriber_), from_, to_, sec_);
}
rx::Observable<float> UpdateManager::OnValueUpdate(const engine::GameObject* subscriber_, float from_, float to_,
                                                   float sec_) {
  if (!subscriber_) return {};
  return StartTween(subscriber_->GetInstanceID(), subscriber_, from_, to_, sec_);
}

void UpdateManager::CancelValueUpdate(int instanceId_) {
  UpdateState& s = Updates();
  if (s.isDestroy) return;
  // Dropping the subject ends its stream without a completion signal.
  s.valueUpdates.Remove(instanceId_);
}
void UpdateManager::CancelValueUpdate(const engine::Object* subscriber_) {
  if (subscriber_) CancelValueUpdate(subscriber_->GetInstanceID());
}

void UpdateManager::TweenStep() {
  UpdateState& s = Updates();
  // Taken out for the pass: a handler that starts a tween cannot disturb it.
  std::vector<int> keys = std::move(s.tweenKeys);
  keys.clear();
  keys.reserve(static_cast<size_t>(s.valueUpdates.Count()));
  for (const auto& entry : s.valueUpdates) keys.push_back(entry.key);
  const float dt = engine::Time::deltaTime();
  for (int key : keys) {
    if (s.isDestroy) return;
    cValueUpdate* v = s.valueUpdates.Find(key);
    if (!v) continue;  // cancelled by a handler earlier in this pass
    const bool rising = v->_startValue < v->_endValue;
    if (rising) {
      v->_curValue += dt * (v->_endValue - v->_startValue) / v->_sec;
    } else {
      v->_curValue -= dt * (v->_startValue - v->_endValue) / v->_sec;
    }
    auto subject = v->_subject;  // handlers may replace or cancel this entry
    if (rising ? v->_curValue < v->_endValue : v->_curValue > v->_endValue) {
      subject->OnNext(v->_curValue);
    } else {
      const float end = v->_endValue;
      s.valueUpdates.Remove(key);
      subject->OnNext(end);
      subject->OnCompleted();
    }
  }
  if (!s.isDestroy) s.tweenKeys = std::move(keys);
}

rx::Disposable UpdateManager::OnDelayCall(float sec_, std::function<void()> actAssign_) {
  UpdateState& s = Updates();
  if (s.isDestroy) return {};
  if (sec_ <= 0.0f) {
    if (actAssign_) actAssign_();
    return {};
  }
  rx::Disposable handle = rx::Timer(sec_).Subscribe([act = std::move(actAssign_)](const int64_t&) {
    if (act) act();
  });
  if (engine::GameObject* own = s.own.Get()) rx::AddTo(handle, own);
  return handle;
}

void UpdateManager::OnDelayCall(const engine::GameObject* subscriber_, float sec_, std::function<void()> actAssign_) {
  if (Updates().isDestroy || !subscriber_) return;
  StartKeyed(DelayKey(subscriber_->GetInstanceID()), sec_, std::move(actAssign_), subscriber_);
}
void UpdateManager::OnDelayCall(const engine::Component* subscriber_, float sec_, std::function<void()> actAssign_) {
  if (Updates().isDestroy || !subscriber_) return;
  const engine::GameObject* go = ObjectOf(subscriber_);
  StartKeyed(DelayKey(subscriber_->GetInstanceID()), sec_, std::move(actAssign_), go);
}
void UpdateManager::OnDelayCall(const std::string& key_, float sec_, std::function<void()> actAssign_) {
  if (Updates().isDestroy) return;
  StartKeyed(DelayKey(key_), sec_, std::move(actAssign_), nullptr);
}

void UpdateManager::CancelDelayCall(int instanceId_) { CancelDelay(DelayKey(instanceId_)); }
void UpdateManager::CancelDelayCall(const engine::Object* subscriber_) {
  if (subscriber_) CancelDelay(DelayKey(subscriber_->GetInstanceID()));
}
void UpdateManager::CancelDelayCall(const std::string& key_) { CancelDelay(DelayKey(key_)); }

void UpdateManager::OnPetHatchingTimer(int64_t incubationIdx_, float sec_, std::function<void(int64_t)> actAssign_) {
  UpdateState& s = Updates();
  if (s.isDestroy || sec_ < 1.0f || incubationIdx_ <= 0) return;
  // A second timer for one index would run unseen for ever; the new one
  // replaces the old.
  CancelPetHatchingTimer(incubationIdx_);
  rx::Disposable handle =
      rx::Interval(sec_).Subscribe([incubationIdx_, act = std::move(actAssign_)](const int64_t&) {
        if (act) act(incubationIdx_);
      });
  if (engine::GameObject* own = s.own.Get()) rx::AddTo(handle, own);
  if (!handle.IsDisposed()) s.petTimers[incubationIdx_] = handle;
}

void UpdateManager::CancelPetHatchingTimer(int64_t incubationIdx_) {
  UpdateState& s = Updates();
  if (s.isDestroy) return;
  auto it = s.petTimers.find(incubationIdx_);
  if (it == s.petTimers.end()) return;
  rx::Disposable handle = it->second;
  s.petTimers.erase(it);
  handle.Dispose();
}

engine::Routine UpdateManager::Initialize() {
  UpdateState& s = Updates();
  s.own = gameObject();
  co_return;
}

engine::Routine UpdateManager::Start() {
  // The tween step is one of the update-phase subscribers of the manager's object.
  UpdateState& s = Updates();
  if (!s.own) s.own = gameObject();
  rx::AddTo(rx::UpdateAsObservable(gameObject())
                .Where([](const rx::Unit&) { return Updates().valueUpdates.Count() > 0; })
                .Subscribe([](const rx::Unit&) { TweenStep(); }),
            gameObject());
  co_return;
}

void UpdateManager::OnDestroy() {
  UpdateState& s = Updates();
  s.isDestroy = true;
  BaseUpdateManager::OnDestroy();
  auto delays = std::move(s.delayCalls);
  s.delayCalls.clear();
  for (auto& [key, entry] : delays) entry.handle.Dispose();
  auto pets = std::move(s.petTimers);
  s.petTimers.clear();
  for (auto& [key, handle] : pets) handle.Dispose();
  // Tweens end without completion.
  s.valueUpdates.Clear();
}

size_t UpdateManager::RunningTweenCount() { return static_cast<size_t>(Updates().valueUpdates.Count()); }
size_t UpdateManager::PendingDelayCallCount() { return Updates().delayCalls.size(); }
size_t UpdateManager::PetHatchingTimerCount() { return Updates().petTimers.size(); }
bool UpdateManager::IsManagerDestroyed() { return Updates().isDestroy; }

}  // namespace VORN
