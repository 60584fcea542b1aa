#include "shell/UpdateManager.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "runtime/Dictionary.h"
#include "runtime/NodePool.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"

namespace VORN {

namespace {

// A keyed delayed call: an instance id or a text key, and its action. Slots
// are reused (a text key keeps its buffer), found through an open-addressed
// index, and armed straight on the scheduler with a closure of the slot's
// number and generation, so the steady state allocates nothing.
//
// What a lookup, a start and a firing read sits in the slot's first line:
// the key's hash, id, flags and generation, and its text up to
// kInlineText bytes (a longer one keeps it on the heap).
struct alignas(64) DelaySlot {
  static constexpr size_t kInlineText = 44;  // the line's rest after the fields before it

  size_t hash = 0;
  uint32_t gen = 0;
  int id = 0;
  uint8_t inlineSize = 0;
  bool isText = false;
  bool live = false;
  bool longKey = false;
  char inlineText[kInlineText] = {};
  std::string longText;
  UpdateManager::DelayAction act;
  rx::Disposable timer;

  std::string_view Text() const {
    return longKey ? std::string_view(longText) : std::string_view(inlineText, inlineSize);
  }
  void SetText(std::string_view text) {
    longKey = text.size() > kInlineText;
    if (longKey) {
      longText.assign(text);
    } else {
      inlineSize = static_cast<uint8_t>(text.size());
      std::copy(text.begin(), text.end(), inlineText);
    }
  }
};

struct DelayKeyView {
  bool isText;
  int id;
  std::string_view text;
  size_t hash;
};

DelayKeyView IdKey(int id) { return {false, id, {}, std::hash<int>{}(id) * 0x9E3779B97F4A7C15ull}; }
DelayKeyView TextKey(std::string_view text) { return {true, 0, text, std::hash<std::string_view>{}(text)}; }

bool SameKey(const DelaySlot& slot, const DelayKeyView& k) {
  return slot.isText == k.isText && slot.hash == k.hash && (k.isText ? slot.Text() == k.text : slot.id == k.id);
}

// Cells hold slot numbers and the high half of their keys' hashes, so a
// probe past another key (and a miss) reads no slot; linear probing,
// tombstones swept on a rebuild.
class DelayIndex {
 public:
  static constexpr int32_t kEmpty = -1;
  static constexpr int32_t kGone = -2;

  int32_t Find(const std::vector<DelaySlot>& slots, const DelayKeyView& k) const {
    if (cells_.empty()) return kEmpty;
    const size_t mask = cells_.size() - 1;
    const uint32_t tag = Tag(k.hash);
    for (size_t i = k.hash & mask;; i = (i + 1) & mask) {
      const Cell c = cells_[i];
      if (c.slot == kEmpty) return kEmpty;
      if (c.slot >= 0 && c.tag == tag && SameKey(slots[static_cast<size_t>(c.slot)], k)) return c.slot;
    }
  }
  // `slot` is live already; a rebuild places it with the others.
  void Insert(const std::vector<DelaySlot>& slots, int32_t slot) {
    ++live_;
    if ((used_ + 1) * 2 > cells_.size()) {
      Rebuild(slots, live_);
    } else {
      Place(slots[static_cast<size_t>(slot)].hash, slot);
    }
  }
  void Erase(const std::vector<DelaySlot>& slots, int32_t slot) {
    const size_t mask = cells_.size() - 1;
    for (size_t i = slots[static_cast<size_t>(slot)].hash & mask;; i = (i + 1) & mask) {
      if (cells_[i].slot == kEmpty) return;
      if (cells_[i].slot == slot) {
        cells_[i].slot = kGone;
        --live_;
        return;
      }
    }
  }
  void Clear() {
    std::fill(cells_.begin(), cells_.end(), Cell{});
    used_ = live_ = 0;
  }

 private:
  struct Cell {
    int32_t slot = kEmpty;
    uint32_t tag = 0;
  };
  static uint32_t Tag(size_t hash) { return static_cast<uint32_t>(static_cast<uint64_t>(hash) >> 32); }
  void Place(size_t hash, int32_t slot) {
    const size_t mask = cells_.size() - 1;
    size_t i = hash & mask;
    while (cells_[i].slot >= 0) i = (i + 1) & mask;
    if (cells_[i].slot == kEmpty) ++used_;
    cells_[i] = {slot, Tag(hash)};
  }
  // Grows to keep the load under a half; at the same size it only sweeps
  // the tombstones, reusing the cells.
  void Rebuild(const std::vector<DelaySlot>& slots, size_t need) {
    size_t size = cells_.empty() ? 64 : cells_.size();
    while (need * 2 > size) size *= 2;
    cells_.assign(size, Cell{});
    used_ = 0;
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i].live) Place(slots[i].hash, static_cast<int32_t>(i));
  }
  std::vector<Cell> cells_;
  size_t used_ = 0;  // live cells and tombstones
  size_t live_ = 0;
};

struct UpdateState {
  engine::Ref<engine::GameObject> own;
  runtime::Dictionary<int, UpdateManager::cValueUpdate> valueUpdates;
  std::vector<DelaySlot> delaySlots;
  std::vector<uint32_t> freeSlots;
  DelayIndex delayIndex;
  size_t pendingDelays = 0;
  std::map<int64_t, rx::Disposable> petTimers;
  bool isDestroy = false;
  // The keys of one tween pass, kept between frames so a pass allocates nothing.
  std::vector<int> tweenKeys;

  // Lets the slot go and hands back its action, which the caller destroys
  // (or runs) once the slot is consistent again.
  UpdateManager::DelayAction Release(uint32_t slot) {
    DelaySlot& d = delaySlots[slot];
    delayIndex.Erase(delaySlots, static_cast<int32_t>(slot));
    d.live = false;
    ++d.gen;
    d.timer = {};
    --pendingDelays;
    freeSlots.push_back(slot);
    return std::move(d.act);
  }

  void Clear() {
    own.Reset();
    valueUpdates.Clear();
    // Timers still queued find their slot's generation moved on.
    std::vector<UpdateManager::DelayAction> acts;
    for (uint32_t i = 0; i < delaySlots.size(); ++i)
      if (delaySlots[i].live) acts.push_back(Release(i));
    delayIndex.Clear();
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

template <class Trigger>
rx::Disposable WhileRaised(rx::Subject<rx::Unit>* (Trigger::*subject)(), uint32_t slot, uint8_t bit,
                           std::function<void(const rx::Unit&)> onNext) {
  UpdateState& s = Updates();
  if (s.isDestroy) return {};
  Trigger* trigger = rx::GetOrAddTrigger<Trigger>(s.own.Get());
  rx::Subject<rx::Unit>* frames = trigger ? (trigger->*subject)() : nullptr;
  if (!frames) return {};
  return frames->Subscribe(rx::Observer<rx::Unit>{std::move(onNext), {}}, rx::Gate{&engine::wake::Marks(), slot, bit});
}

rx::Observable<float> CompletedAtOnce() {
  return rx::Observable<float>([](rx::Observer<float> o) {
    o.Completed();
    return rx::Disposable{};
  });
}

void CancelDelay(const DelayKeyView& key) {
  UpdateState& s = Updates();
  if (s.isDestroy) return;
  const int32_t slot = s.delayIndex.Find(s.delaySlots, key);
  if (slot < 0) return;
  rx::Disposable timer = std::move(s.delaySlots[static_cast<size_t>(slot)].timer);
  UpdateManager::DelayAction act = s.Release(static_cast<uint32_t>(slot));
  timer.Dispose();
}

void FireDelay(uint32_t slot, uint32_t gen) {
  UpdateState& s = Updates();
  if (slot >= s.delaySlots.size()) return;
  const DelaySlot& d = s.delaySlots[slot];
  if (!d.live || d.gen != gen) return;
  UpdateManager::DelayAction act = s.Release(slot);
  if (act) act();
}

// The handle an object's list holds for a call tied to its life.
class DelaySlotHandle final : public rx::IDisposable {
 public:
  DelaySlotHandle(uint32_t slot, uint32_t gen) : slot_(slot), gen_(gen) {}
  void Dispose() override {
    if (IsDisposed()) return;
    UpdateState& s = Updates();
    rx::Disposable timer = std::move(s.delaySlots[slot_].timer);
    UpdateManager::DelayAction act = s.Release(slot_);
    timer.Dispose();
  }
  bool IsDisposed() const override {
    const UpdateState& s = Updates();
    return s.isDestroy || slot_ >= s.delaySlots.size() || !s.delaySlots[slot_].live ||
           s.delaySlots[slot_].gen != gen_;
  }

 private:
  uint32_t slot_;
  uint32_t gen_;
};

// Starts a one-shot timer registered under `key`, replacing a pending one.
// The slot is let go when the call has run, so keys made per pawn do not
// pile up over a session.
void StartKeyed(const DelayKeyView& key, float sec, UpdateManager::DelayAction act, const engine::GameObject* tie) {
  UpdateState& s = Updates();
  CancelDelay(key);
  if (sec <= 0.0f) return;
  uint32_t slot;
  if (!s.freeSlots.empty()) {
    slot = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(s.delaySlots.size());
    s.delaySlots.emplace_back();
  }
  DelaySlot& d = s.delaySlots[slot];
  d.isText = key.isText;
  d.id = key.id;
  if (key.isText) d.SetText(key.text);
  d.hash = key.hash;
  d.live = true;
  d.act = std::move(act);
  const uint32_t gen = d.gen;
  ++s.pendingDelays;
  s.delayIndex.Insert(s.delaySlots, static_cast<int32_t>(slot));
  d.timer = rx::MainThreadScheduler::Instance().Schedule(sec, rx::TimeKind::Scaled,
                                                         [slot, gen] { FireDelay(slot, gen); });
  // Ending early (a cancel, or the subscriber's destruction) lets the slot go too.
  if (tie)
    rx::AddTo(rx::Disposable(std::allocate_shared<DelaySlotHandle>(runtime::NodeAllocator<DelaySlotHandle>(), slot, gen)),
              const_cast<engine::GameObject*>(tie));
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
rx::Observable<rx::Unit> UpdateManager::EveryUpdate() {
  UpdateState& s = Updates();
  if (s.isDestroy) return {};
  return rx::UpdateAsObservable(s.own.Get());
}
rx::Observable<rx::Unit> UpdateManager::EveryLateUpdate() {
  UpdateState& s = Updates();
  if (s.isDestroy) return {};
  return rx::LateUpdateAsObservable(s.own.Get());
}
rx::Disposable UpdateManager::EveryUpdateWhileRaised(uint32_t wakeSlot, uint8_t wakeBit,
                                                     std::function<void(const rx::Unit&)> onNext) {
  return WhileRaised(&rx::ObservableUpdateTrigger::UpdateSubject, wakeSlot, wakeBit, std::move(onNext));
}
rx::Disposable UpdateManager::EveryLateUpdateWhileRaised(uint32_t wakeSlot, uint8_t wakeBit,
                                                         std::function<void(const rx::Unit&)> onNext) {
  return WhileRaised(&rx::ObservableLateUpdateTrigger::LateUpdateSubject, wakeSlot, wakeBit, std::move(onNext));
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

void UpdateManager::OnDelayCall(const engine::GameObject* subscriber_, float sec_, DelayAction actAssign_) {
  if (Updates().isDestroy || !subscriber_) return;
  StartKeyed(IdKey(subscriber_->GetInstanceID()), sec_, std::move(actAssign_), subscriber_);
}
void UpdateManager::OnDelayCall(const engine::Component* subscriber_, float sec_, DelayAction actAssign_) {
  if (Updates().isDestroy || !subscriber_) return;
  const engine::GameObject* go = ObjectOf(subscriber_);
  StartKeyed(IdKey(subscriber_->GetInstanceID()), sec_, std::move(actAssign_), go);
}
void UpdateManager::OnDelayCall(const std::string& key_, float sec_, DelayAction actAssign_) {
  if (Updates().isDestroy) return;
  StartKeyed(TextKey(key_), sec_, std::move(actAssign_), nullptr);
}

void UpdateManager::CancelDelayCall(int instanceId_) { CancelDelay(IdKey(instanceId_)); }
void UpdateManager::CancelDelayCall(const engine::Object* subscriber_) {
  if (subscriber_) CancelDelay(IdKey(subscriber_->GetInstanceID()));
}
void UpdateManager::CancelDelayCall(const std::string& key_) { CancelDelay(TextKey(key_)); }

bool UpdateManager::HasDelayCall(std::string_view key_) {
  UpdateState& s = Updates();
  return !s.isDestroy && s.delayIndex.Find(s.delaySlots, TextKey(key_)) >= 0;
}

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
  std::vector<DelayAction> acts;
  for (uint32_t i = 0; i < s.delaySlots.size(); ++i) {
    if (!s.delaySlots[i].live) continue;
    rx::Disposable timer = std::move(s.delaySlots[i].timer);
    acts.push_back(s.Release(i));
    timer.Dispose();
  }
  auto pets = std::move(s.petTimers);
  s.petTimers.clear();
  for (auto& [key, handle] : pets) handle.Dispose();
  // Tweens end without completion.
  s.valueUpdates.Clear();
}

size_t UpdateManager::RunningTweenCount() { return static_cast<size_t>(Updates().valueUpdates.Count()); }
size_t UpdateManager::PendingDelayCallCount() { return Updates().pendingDelays; }
size_t UpdateManager::PetHatchingTimerCount() { return Updates().petTimers.size(); }
bool UpdateManager::IsManagerDestroyed() { return Updates().isDestroy; }

}  // namespace VORN
