// Streams tied to scene objects, and timers driven by the real frame loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "rx/Subject.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Object;

// Resets the engine around each test, so objects, timers and the frame count do not carry over.
// The default step of 0.25 s is exact in binary, which lets the tests name exact frames.
class ObjectStreamsTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  static void Tick(int frames = 1) { Engine::RunFrames(frames, 0.25f); }
};

class Plain : public engine::Behaviour {
  VORN_ENGINE_TYPE(Plain, engine::Behaviour)
};

TEST_F(ObjectStreamsTest, AddToDisposesWhenTheObjectIsDestroyedAtTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("Owner");
  rx::Subject<int> subject;
  std::vector<int> got;
  rx::AddTo(subject.Subscribe([&](const int& v) { got.push_back(v); }), go);
  subject.OnNext(1);
  Object::Destroy(go);
  subject.OnNext(2);  // destruction is deferred to the frame's end
  Tick();
  subject.OnNext(3);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
  // The subscription has been removed from the subject, not just muted.
  EXPECT_FALSE(subject.HasObservers());
}

TEST_F(ObjectStreamsTest, AddToAComponentTiesToItsObject) {
  GameObject* go = GameObject::Create("Owner");
  auto* c = go->AddComponent<Plain>();
  // The action is empty because only the returned handle's state matters here.
  rx::Disposable d = rx::AddTo(rx::Disposable::Create([] {}), c);
  Object::DestroyImmediate(c);
  EXPECT_FALSE(d.IsDisposed()) << "the original library ties it to the object, not the component";
  Object::DestroyImmediate(go);
  EXPECT_TRUE(d.IsDisposed());
}

TEST_F(ObjectStreamsTest, AddToAGoneObjectDisposesAtOnce) {
  GameObject* go = GameObject::Create("Owner");
  Object::DestroyImmediate(go);
  // A null object and a destroyed one are treated alike: with no later destruction to wait for,
  // the disposal has to happen within AddTo.
  EXPECT_TRUE(rx::AddTo(rx::Disposable::Create([] {}), static_cast<GameObject*>(nullptr)).IsDisposed());
  EXPECT_TRUE(rx::AddTo(rx::Disposable::Create([] {}), go).IsDisposed());  // memory kept to the frame's end
}

TEST_F(ObjectStreamsTest, AddToAnObjectThatNeverWasActiveStillDisposes) {
  GameObject* go = GameObject::Create("Owner");
  // Switched off before its first frame, so the disposal cannot depend on the object ever having
  // been active.
  go->SetActive(false);
  int disposed = 0;
  rx::AddTo(rx::Disposable::Create([&] { ++disposed; }), go);
  rx::AddTo(rx::Disposable::Create([&] { ++disposed; }), go);
  Object::DestroyImmediate(go);
  Tick();  // noticed at the frame's end
  EXPECT_EQ(disposed, 2);
  // Deferred destruction of one that was never active: disposed in that frame.
  GameObject* other = GameObject::Create("Other");
  other->SetActive(false);
  rx::AddTo(rx::Disposable::Create([&] { ++disposed; }), other);
  // Lets a whole frame pass with the object inactive before it is destroyed, unlike the first
  // case, where no frame had run.
  Tick();
  Object::Destroy(other);
  Tick();
  EXPECT_EQ(disposed, 3);
}

TEST_F(ObjectStreamsTest, UpdateStreamsSignalOnlyWhileTheObjectIsActive) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* go = GameObject::Create("Child");
  go->transform()->SetParent(parent->transform());
  std::vector<std::string> log;
  rx::UpdateAsObservable(go).Subscribe([&](const rx::Unit&) { log.push_back("update" + std::to_string(engine::Time::frameCount())); });
  rx::LateUpdateAsObservable(go).Subscribe([&](const rx::Unit&) { log.push_back("late" + std::to_string(engine::Time::frameCount())); });
  Tick();  // frame 1: the triggers start, then update
  // Only the parent is switched off; the child goes quiet because activity depends on its
  // ancestors too. The frame count still advances, hence the jump from 1 to 3 in the log.
  parent->SetActive(false);
  Tick();  // frame 2: nothing
  parent->SetActive(true);
  Tick();  // frame 3
  EXPECT_EQ(log, (std::vector<std::string>{"update1", "late1", "update3", "late3"}));
}

TEST_F(ObjectStreamsTest, FixedUpdateStreamSignalsEachFixedStep) {
  GameObject* go = GameObject::Create("Owner");
  int steps = 0;
  rx::FixedUpdateAsObservable(go).Subscribe([&](const rx::Unit&) { ++steps; });
  // 0.25 / 0.0625 is exactly 4 in binary, so no rounding can add or lose a step.
  engine::Time::SetFixedDeltaTime(0.0625f);
  Tick();  // 0.25 s: four fixed steps
  EXPECT_EQ(steps, 4);
  go->SetActive(false);
  Tick();
  EXPECT_EQ(steps, 4);
}

TEST_F(ObjectStreamsTest, StreamsCompleteWhenTheObjectIsDestroyed) {
  GameObject* go = GameObject::Create("Owner");
  std::vector<std::string> log;
  rx::UpdateAsObservable(go).Subscribe([](const rx::Unit&) {}, [&] { log.push_back("update done"); });
  rx::OnDestroyAsObservable(go).Subscribe([&](const rx::Unit&) { log.push_back("destroyed"); },
                                          [&] { log.push_back("destroy done"); });
  Object::DestroyImmediate(go);
  // The order is part of the check: the frame stream completes first, then the destroy stream
  // signals, and only then completes itself.
  EXPECT_EQ(log, (std::vector<std::string>{"update done", "destroyed", "destroy done"}));
  log.clear();
  // A stream asked for after destruction: none for frames, an immediate signal for destroy.
  rx::UpdateAsObservable(static_cast<GameObject*>(nullptr)).Subscribe([&](const rx::Unit&) { log.push_back("x"); });
  rx::OnDestroyAsObservable(static_cast<GameObject*>(nullptr)).Subscribe([&](const rx::Unit&) { log.push_back("now"); });
  EXPECT_EQ(log, (std::vector<std::string>{"now"}));
}

TEST_F(ObjectStreamsTest, SubscriptionDisposedWithItsOwnerStopsFrameSignals) {
  GameObject* source = GameObject::Create("Source");
  GameObject* owner = GameObject::Create("Owner");
  int frames = 0;
  rx::AddTo(rx::UpdateAsObservable(source).Subscribe([&](const rx::Unit&) { ++frames; }), owner);
  Tick(2);
  Object::Destroy(owner);
  Tick(3);  // the frame of the destroy still signals
  // Two frames before the destroy and the one in which it takes effect; the last two are silent
  // although the source is still alive.
  EXPECT_EQ(frames, 3);
}

// A trigger as the event bus builds them: a subject of its own, completed
// and dropped when the component goes.
class EventTrigger final : public rx::ObservableTriggerBase {
  VORN_ENGINE_TYPE(EventTrigger, rx::ObservableTriggerBase)

 public:
  // Has to be called from this destructor: once the base destructor runs, a virtual call no longer
  // reaches this class's RaiseOnCompletedOnDestroy, and subject_ is already gone.
  ~EventTrigger() override { HandleDestroy(); }
  rx::Observable<int> OnEventAsObservable() {
    // Made on first request, so a trigger nobody listens to holds no subject and OnEvent does
    // nothing.
    if (!subject_) subject_ = std::make_unique<rx::Subject<int>>();
    return subject_->AsObservable();
  }
  void OnEvent(int v) {
    if (subject_) subject_->OnNext(v);
  }

 protected:
  void RaiseOnCompletedOnDestroy() override {
    // Observers are told before the subject is dropped. A second call finds no subject and does
    // nothing, so completion is reported once.
    if (subject_) subject_->OnCompleted();
    subject_.reset();
  }

 private:
  std::unique_ptr<rx::Subject<int>> subject_;
};

TEST_F(ObjectStreamsTest, TriggerCompletesItsStreamWhenTheComponentAloneIsDestroyed) {
  GameObject* observer = GameObject::Create("Observer");
  auto* trigger = observer->AddComponent<EventTrigger>();
  std::vector<std::string> log;
  trigger->OnEventAsObservable().Subscribe([&](const int& v) { log.push_back(std::to_string(v)); },
                                           [&] { log.push_back("done"); });
  trigger->OnEvent(7);
  // Destroys the component alone; its object must survive, which is checked below.
  Object::Destroy(trigger);
  Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"7", "done"}));
  EXPECT_FALSE(observer->IsDestroyed());
  // Inactive from the start: completed with its object all the same.
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  auto* quiet = hidden->AddComponent<EventTrigger>();
  bool done = false;
  quiet->OnEventAsObservable().Subscribe([](const int&) {}, [&] { done = true; });
  // Completion must come within this call, since no frame runs before the check.
  Object::DestroyImmediate(quiet);
  EXPECT_TRUE(done);
}

TEST_F(ObjectStreamsTest, TimersRunOnTheFrameLoopWithScaledAndRealTime) {
  std::vector<std::string> log;
  auto frame = [] { return std::to_string(engine::Time::frameCount()); };
  rx::Timer(1.0f).Subscribe([&](const int64_t&) { log.push_back("timer@" + frame()); },
                            [&] { log.push_back("timer done@" + frame()); });
  rx::Disposable interval = rx::Interval(0.5f).Subscribe(
      [&](const int64_t& n) { log.push_back("tick" + std::to_string(n) + "@" + frame()); });
  // Set before any frame runs, so each frame adds 0.125 s scaled and 0.25 s real. The 0.5 s
  // interval and the 1 s real timer are both due on frame 4, the 1 s scaled timer on frame 8.
  engine::Time::SetTimeScale(0.5f);
  rx::Timer(1.0f, rx::TimeKind::Unscaled).Subscribe([&](const int64_t&) { log.push_back("real@" + frame()); });
  Tick(8);  // 2 s real, 1 s scaled
  interval.Dispose();
  // The interval was disposed on frame 8, so these frames must add nothing to the log.
  Tick(8);
  // Timers due in the same frame run in the order they were made.
  EXPECT_EQ(log, (std::vector<std::string>{"tick0@4", "real@4", "timer@8", "timer done@8", "tick1@8"}));
}

TEST_F(ObjectStreamsTest, ResetDropsPendingTimers) {
  int fired = 0;
  rx::Timer(0.25f).Subscribe([&](const int64_t&) { ++fired; });
  // No frame has run since the timer was armed, so it is still pending when the reset drops it.
  Engine::Reset();
  Tick(4);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(rx::MainThreadScheduler::Instance().PendingCount(), 0u);
}

}  // namespace
