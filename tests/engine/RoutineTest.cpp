/*
 * Runs routines on a frame clock moved by hand and checks in which frame, and in what order within
 * it, they resume, end or are destroyed. A test starts routines on a Host, moves time with Tick
 * and compares the recorded lines with the expected list. TakeEvents hands those lines over and
 * empties the record, so a later check sees just what came after it. The number behind an @ is the
 * frame count at the moment of recording, 0 before the first Tick. Line order is asserted too, so
 * moving a Tick, a TakeEvents or a start call changes the expected text.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/AsyncOperation.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/StepRoutine.h"
#include "engine/Time.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::NextFrame;
using engine::Ref;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;

class Host : public engine::Behaviour {};

std::string At(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

class RoutineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go = GameObject::Create("H");
    host = go->AddComponent<Host>();
  }
  Ref<GameObject> go;
  Ref<Host> host;
};

// Waits resume on the first frame at or after their deadline (dt = 0.25 s,
// started during frame 1 at t = 0.25).
struct WaitCase {
  const char* name;
  // A factory and not a finished Routine: the table is built before the test body runs, and the
  // body calls this after its first Tick to get a new routine.
  std::function<Routine()> routine;
  int resumeFrame;
};


Routine WaitSeconds(float s) {
  co_await WaitForSeconds{s};
  Record(At("resumed"));
}
Routine WaitRealtime(float s) {
  co_await WaitForSecondsRealtime{s};
  Record(At("resumed"));
}
Routine WaitNext() {
  co_await NextFrame{};
  Record(At("resumed"));
}
// With n = 3, started in frame 1, the loop resumes in frames 2, 3 and 4 and records in frame 4.
// With n = 0 it ends without waiting.
Routine WaitFrames(int n) {
  for (int i = 0; i < n; ++i) co_await NextFrame{};
  Record(At("resumed"));
}

class WaitTable : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// The eight further ticks reach frame 9, well past the latest expected frame, 5. The whole event
// list is compared, so an extra line fails as surely as a missing one.
TEST_P(WaitTable, ResumesOnTheRightFrame) {
  Tick();  // frame 1
  host->StartRoutine(GetParam().routine());
  for (int i = 0; i < 8; ++i) Tick();
  EXPECT_EQ(TakeEvents(), Strings{"resumed@" + std::to_string(GetParam().resumeFrame)}) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTable,
    ::testing::Values(WaitCase{"next frame", [] { return WaitNext(); }, 2},
                      WaitCase{"three frames", [] { return WaitFrames(3); }, 4},
                      WaitCase{"zero seconds takes one frame", [] { return WaitSeconds(0.0f); }, 2},
                      WaitCase{"0.25 s", [] { return WaitSeconds(0.25f); }, 2},
                      WaitCase{"0.5 s", [] { return WaitSeconds(0.5f); }, 3},
                      WaitCase{"0.6 s rounds up to the next frame", [] { return WaitSeconds(0.6f); }, 4},
                      WaitCase{"1.0 s", [] { return WaitSeconds(1.0f); }, 5},
                      WaitCase{"real time 0.5 s", [] { return WaitRealtime(0.5f); }, 3},
                      WaitCase{"NaN seconds take one frame", [] { return WaitSeconds(std::nanf("")); }, 2},
                      WaitCase{"real time NaN takes one frame", [] { return WaitRealtime(std::nanf("")); }, 2},
                      WaitCase{"minus infinity takes one frame",
                               [] { return WaitSeconds(-std::numeric_limits<float>::infinity()); }, 2}),
    [](const ::testing::TestParamInfo<WaitCase>& info) {
      // GoogleTest wants these names unique and made of letters, digits and underscores, so "0.5
      // s" becomes 0_5_s. Two case names that differ just in punctuation would collide. The cast
      // is needed because isalnum is undefined for a negative char.
      std::string n = info.param.name;
      for (char& c : n) {
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return n;
    });

TEST_F(RoutineTest, AnInfiniteWaitNeverResumesAndIsSaidOnce) {
  std::vector<std::string> warnings;
  // The sink refers to the local vector, so the Log::Reset at the end has to come before the
  // vector goes out of scope. One warning is expected for the two waits together.
  engine::Log::SetSink([&](engine::LogType type, std::string_view line) {
    if (type == engine::LogType::Warning) warnings.emplace_back(line);
  });
  host->StartRoutine(WaitSeconds(std::numeric_limits<float>::infinity()));
  host->StartRoutine(WaitRealtime(std::numeric_limits<float>::infinity()));
  for (int i = 0; i < 20; ++i) Tick();
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& w) { return w.find("infinite") != std::string::npos; }),
            1);
  engine::Log::Reset();
}

// StartRoutine runs the body up to its first suspension before it returns, so the first event is
// there without a Tick.
TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
  auto routine = []() -> Routine {
    Record("first step");
    co_await NextFrame{};
    Record("second step");
  };
  RoutineHandle h = host->StartRoutine(routine());
  EXPECT_EQ(TakeEvents(), Strings{"first step"});
  EXPECT_TRUE(h.IsRunning());
  Tick();
  EXPECT_EQ(TakeEvents(), Strings{"second step"});
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ARoutineWithoutWaitsEndsInsideTheStartCall) {
  auto routine = []() -> Routine {
    Record("all");
    co_return;
  };
  RoutineHandle h = host->StartRoutine(routine());
  EXPECT_EQ(TakeEvents(), Strings{"all"});
  EXPECT_FALSE(h.IsRunning());
}

// At scale 0 scaled time stands still, so of two 0.5 s waits begun in frame 0 the real-time one
// ends in frame 2 and the scaled one stays open. With the scale back at 1 after frame 4, the
// scaled wait still needs its two frames, 5 and 6.
TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleRealTimeWaitsDoNot) {
  Time::SetTimeScale(0.0f);
  host->StartRoutine(WaitSeconds(0.5f));
  host->StartRoutine(WaitRealtime(0.5f));
  Tick(4);
  EXPECT_EQ(TakeEvents(), Strings{"resumed@2"});
  Time::SetTimeScale(1.0f);
  Tick(2);
  EXPECT_EQ(TakeEvents(), Strings{"resumed@6"});
}

TEST_F(RoutineTest, RealTimeWaitsFollowTheInjectedClock) {
  double now = 100.0;
  // With a source set, ticks alone no longer move real time: three frames pass at 100.0 against a
  // deadline of 101.0. The lambda refers to the local variable, so the source has to be taken out
  // again before the test returns.
  Time::SetRealtimeSource([&] { return now; });
  host->StartRoutine(WaitRealtime(1.0f));
  Tick(3);
  EXPECT_TRUE(TakeEvents().empty());
  now += 1.0;
  Tick();
  EXPECT_EQ(TakeEvents(), Strings{"resumed@4"});
  Time::SetRealtimeSource(nullptr);
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrameFromTheNextFrame) {
  int tests = 0;
  bool ready = false;
  // A coroutine lambda keeps its captures in the closure object, not in the coroutine frame. The
  // closure is therefore a named local that outlives the routine; with a temporary, the resumed
  // body would read dangling captures.
  auto routine = [&]() -> Routine {
    WaitUntil until{[&] {
      ++tests;
      return ready;
    }};
    co_await until;
    Record(At("until"));
  };
  host->StartRoutine(routine());
  EXPECT_EQ(tests, 0);
  Tick(3);
  // Starting does not ask the predicate. Frames 1 to 3 ask once each, and the fourth call, in
  // frame 4, finds it true and resumes the routine in that frame.
  EXPECT_EQ(tests, 3);
  ready = true;
  Tick();
  EXPECT_EQ(tests, 4);
  EXPECT_EQ(TakeEvents(), Strings{"until@4"});
}

// A late update that records itself, to place the end-of-frame resumption.
class LateRecorder : public engine::Behaviour {
 public:
  std::function<void()> onLate;

 protected:
  void LateUpdate() override {
    // Calling an empty std::function throws, so a recorder with no callback yet is passed over.
    if (onLate) onLate();
  }
};

// In frame 1 the routine resumes, then the late update runs, then the end-of-frame waiters. The
// second end-of-frame wait begins inside that last pass and is served at the end of frame 2; if
// the same pass took it, a routine looping on this wait would keep the pass from ending.
TEST_F(RoutineTest, AnEndOfFrameWaitResumesAfterTheLateUpdatesOfTheSameFrame) {
  auto* late = go->AddComponent<LateRecorder>();
  late->onLate = [] { Record(At("late")); };
  auto routine = [&]() -> Routine {
    co_await NextFrame{};
    Record(At("routine"));
    co_await engine::WaitForEndOfFrame{};
    Record(At("end"));
    co_await engine::WaitForEndOfFrame{};
    Record(At("end again"));
  };
  host->StartRoutine(routine());
  Tick(3);
  EXPECT_EQ(TakeEvents(), (Strings{"routine@1", "late@1", "end@1", "late@2", "end again@2", "late@3"}));
}

// The end-of-frame pass is left out when nobody waits: a waiter stopped while it waits must not leave the one
// waiting beside it, nor a later one in its slot, unresumed.
TEST_F(RoutineTest, EndOfFrameWaitersResumeAfterAnotherWaiterWasStopped) {
  auto waiter = [](std::string name) -> Routine {
    co_await NextFrame{};
    co_await engine::WaitForEndOfFrame{};
    Record(At(name));
  };
  RoutineHandle a = host->StartRoutine(waiter("a"));
  host->StartRoutine(waiter("b"));
  auto* late = go->AddComponent<LateRecorder>();
  // This stops a in the late update of frame 1, when both waiters already wait for the end of that
  // frame, just before the pass that would have resumed them.
  late->onLate = [&] {
    if (a.IsRunning()) host->StopRoutine(a);
  };
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"b@1"}));
  host->StartRoutine(waiter("c"));
  Tick(2);
  EXPECT_EQ(TakeEvents(), (Strings{"c@2"}));
}

// As a local in a routine, this turns the destruction of the coroutine frame into an event,
// whether the body ended or was stopped while suspended. Nothing is recorded if the body never
// reached the declaration.
struct Guard {
  std::string name;
  ~Guard() { Record(name + " destroyed"); }
};

Routine Forever(std::string name) {
  Guard guard{name};
  for (;;) {
    co_await NextFrame{};
    Record(name + " tick");
  }
}

// Disabling leaves the routine ticking, while deactivating the object destroys its frame within
// the call, with no Tick between. Activating the object again does not bring the routine back.
TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
  host->StartRoutine(Forever("r"));
  Tick();
  EXPECT_EQ(TakeEvents(), Strings{"r tick"});
  host->SetEnabled(false);
  Tick();
  EXPECT_EQ(TakeEvents(), Strings{"r tick"});
  host->SetEnabled(true);
  go->SetActive(false);
  EXPECT_EQ(TakeEvents(), Strings{"r destroyed"});
  go->SetActive(true);
  Tick();
  EXPECT_TRUE(TakeEvents().empty());
}

// Destroy takes effect late in the frame: both routines still tick in frame 1, and their frames go
// after that, in start order.
TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndRunsTheirLocalsDestructors) {
  host->StartRoutine(Forever("a"));
  host->StartRoutine(Forever("b"));
  engine::Object::Destroy(go.Get());
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"a tick", "b tick", "a destroyed", "b destroyed"}));
}

struct OnEnd {
  std::function<void()> run;
  ~OnEnd() { run(); }
};

// Stopping one owner's routines walks only its own, in start order, and
// copes with the destructors of their locals ending or starting others.
TEST_F(RoutineTest, StopAllEndsTheOwnersRoutinesOnlyEvenWhenTheirEndsStartAndStopOthers) {
  Ref<GameObject> otherGo = GameObject::Create("O");
  Ref<Host> other = otherGo->AddComponent<Host>();
  RoutineHandle c;
  // The handle c is captured by reference because it is assigned after this routine has started;
  // the destructor runs later and sees the assigned value.
  auto ending = [&]() -> Routine {
    OnEnd end{[&] {
      Record("b destroyed");
      host->StopRoutine(c);
      host->StartRoutine(Forever("d"));
    }};
    for (;;) co_await NextFrame{};
  };
  host->StartRoutine(Forever("a"));
  other->StartRoutine(Forever("x"));
  host->StartRoutine(ending());
  c = host->StartRoutine(Forever("c"));
  RoutineHandle e = host->StartRoutine(Forever("e"));
  Tick();
  TakeEvents();
  host->StopAllRoutines();
  // The walk ends a, then b, whose destructor stops c and starts d. It goes on with e and then
  // ends d as well, so a routine started during the walk does not survive it.
  EXPECT_EQ(TakeEvents(), (Strings{"a destroyed", "b destroyed", "c destroyed", "e destroyed", "d destroyed"}));
  EXPECT_FALSE(e.IsRunning());
  Tick();
  EXPECT_EQ(TakeEvents(), Strings{"x tick"});
  host->StartRoutine(Forever("f"));  // the emptied list takes new ones
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"x tick", "f tick"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFails) {
  engine::LogCapture capture;
  go->SetActive(false);
  RoutineHandle h = host->StartRoutine(Forever("x"));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(capture.Count(engine::LogType::Error, "inactive"), 1u);
  EXPECT_TRUE(TakeEvents().empty());  // never ran: its frame is discarded unstarted
}

// The body is still executing when it asks for the stop, so its frame cannot be destroyed on the
// spot. It goes at the co_await, still inside StartRoutine, which therefore returns a handle that
// is no longer running.
TEST_F(RoutineTest, StopFromInsideTakesEffectAtTheNextSuspension) {
  auto routine = [&]() -> Routine {
    Guard guard{"inner"};
    Record("before stop");
    host->StopAllRoutines();
    Record("after stop");  // still runs: the stop waits for the suspension
    co_await NextFrame{};
    Record("never");
  };
  RoutineHandle h = host->StartRoutine(routine());
  EXPECT_EQ(TakeEvents(), (Strings{"before stop", "after stop", "inner destroyed"}));
  EXPECT_FALSE(h.IsRunning());
  Tick();
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(RoutineTest, StopRoutineByHandleLeavesTheOthers) {
  RoutineHandle a = host->StartRoutine(Forever("a"));
  RoutineHandle b = host->StartRoutine(Forever("b"));
  host->StopRoutine(a);
  EXPECT_EQ(TakeEvents(), Strings{"a destroyed"});
  Tick();
  EXPECT_EQ(TakeEvents(), Strings{"b tick"});
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  host->StopRoutine(a);  // again: nothing
}

// A task's slot is reused by the next routine started, and a routine's
// waits follow one another in it: each wait is judged on its own.
TEST_F(RoutineTest, EachWaitIsItsOwnWhetherTheSlotOrTheRoutineIsTheSame) {
  // Leaves a 100 s wait behind in the slot that the next start takes over; judged by that
  // deadline, WaitNext would not resume in frame 2.
  RoutineHandle stopped = host->StartRoutine(WaitSeconds(100.0f));
  host->StopRoutine(stopped);
  Tick();  // frame 1
  host->StartRoutine(WaitNext());
  int asked = 0;
  auto secondsThenUntil = [&asked]() -> Routine {
    co_await WaitForSeconds{0.25f};
    Record(At("seconds"));
    // The wait for seconds ends in frame 2, so the predicate is first asked in frame 3 and gives
    // true on its second call, in frame 4.
    WaitUntil until{[&asked] { return ++asked == 2; }};
    co_await until;
    Record(At("until"));
  };
  host->StartRoutine(secondsThenUntil());
  Tick(4);
  EXPECT_EQ(TakeEvents(), (Strings{"resumed@2", "seconds@2", "until@4"}));
  EXPECT_EQ(asked, 2);
}

Routine Inner() {
  Record(At("inner start"));
  co_await NextFrame{};
  co_await NextFrame{};
  Record(At("inner end"));
}

// Inner's two waits end in frame 2, and the outer body continues there; neither entering nor
// leaving the nested routine costs a frame.
TEST_F(RoutineTest, ANestedRoutineRunsToItsEndAndTheCallerGoesOnInTheSameFrame) {
  auto outer = []() -> Routine {
    Record(At("outer start"));
    co_await Inner();
    Record(At("outer after"));
  };
  host->StartRoutine(outer());
  Tick(3);
  EXPECT_EQ(TakeEvents(), (Strings{"outer start@0", "inner start@0", "inner end@2", "outer after@2"}));
}

TEST_F(RoutineTest, StoppingTheOuterRoutineDestroysTheNestedOne) {
  auto outer = []() -> Routine {
    Guard g{"outer"};
    co_await Forever("nested");
  };
  RoutineHandle h = host->StartRoutine(outer());
  Tick();
  host->StopRoutine(h);
  EXPECT_EQ(TakeEvents(), (Strings{"nested tick", "nested destroyed", "outer destroyed"}));
}

// What is awaited here is a handle, not a Routine, so the waiter just watches work that another
// host owns. Stopping the waiter leaves that work running, unlike a nested routine, which ends
// with its caller.
TEST_F(RoutineTest, AwaitingAnotherOwnersRoutineDoesNotTieTheirLives) {
  GameObject* other = GameObject::Create("O");
  Host* otherHost = other->AddComponent<Host>();
  RoutineHandle work = otherHost->StartRoutine(WaitFrames(2));
  auto waiter = [work]() -> Routine {
    co_await work;
    Record(At("waiter"));
  };
  RoutineHandle w = host->StartRoutine(waiter());
  host->StopRoutine(w);
  Tick(3);
  EXPECT_EQ(TakeEvents(), Strings{"resumed@2"});  // the awaited one went on

  RoutineHandle work2 = otherHost->StartRoutine(WaitFrames(1));
  auto waiter2 = [work2]() -> Routine {
    co_await work2;
    Record(At("waiter"));
  };
  host->StartRoutine(waiter2());
  Tick(2);
  EXPECT_EQ(TakeEvents(), (Strings{"resumed@4", "waiter@4"}));
}

TEST_F(RoutineTest, AwaitingAnAsyncOperation) {
  auto op = std::make_shared<engine::AsyncOperation>();
  auto routine = [op]() -> Routine {
    co_await op;
    Record(At("op done"));
  };
  host->StartRoutine(routine());
  Tick(2);
  EXPECT_TRUE(TakeEvents().empty());
  op->Complete();
  // Complete does not resume the waiter by itself: it is called in frame 2, and the routine goes
  // on in the Tick for frame 3.
  Tick();
  EXPECT_EQ(TakeEvents(), Strings{"op done@3"});
  // An operation that has already ended does not suspend.
  host->StartRoutine(routine());
  EXPECT_EQ(TakeEvents(), Strings{"op done@3"});
}

// The throw ends the nested routine in frame 1 and is logged once. It is not rethrown at the
// co_await, so the outer body goes on in the same frame.
TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndTheCallerGoesOn) {
  engine::LogCapture capture;
  auto failing = []() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("bad verify document");
  };
  auto outer = [&]() -> Routine {
    co_await failing();
    Record(At("outer goes on"));
  };
  host->StartRoutine(outer());
  Tick(2);
  EXPECT_EQ(TakeEvents(), Strings{"outer goes on@1"});
  EXPECT_EQ(capture.Count(engine::LogType::Exception, "bad verify document"), 1u);
}

// A step-routine object as the table loader writes it: step 0 hands the
// driver a nested step routine, step 1 ends.
class CountdownSteps : public engine::IStepRoutine {
 public:
  explicit CountdownSteps(std::string name, int steps, std::shared_ptr<engine::IStepRoutine> nested = nullptr)
      : name_(std::move(name)), left_(steps), nested_(std::move(nested)) {}
  // The call that does the last step already returns false. With two steps, the first call records
  // step 2 and returns true, the second records step 1 and returns false; further calls do
  // nothing.
  bool MoveNext() override {
    if (left_ <= 0) return false;
    Record(At(name_ + " step " + std::to_string(left_)));
    --left_;
    if (nested_) {
      // The nested routine is handed out once, on the first step. Later steps yield null, which
      // makes the driver wait one frame.
      current_ = std::move(nested_);
      nested_ = nullptr;
    } else {
      current_ = nullptr;
    }
    return left_ > 0;
  }
  const engine::StepValue& Current() const override { return current_; }
  void Reset() override { throw runtime::NotSupportedException("Reset"); }
  void Dispose() override { Record(name_ + " disposed"); }

 private:
  std::string name_;
  int left_;
  std::shared_ptr<engine::IStepRoutine> nested_;
  engine::StepValue current_;
};

TEST_F(RoutineTest, TheDriverRunsANestedStepRoutineToItsEndBeforeAdvancing) {
  auto inner = std::make_shared<CountdownSteps>("inner", 2);
  auto outer = std::make_shared<CountdownSteps>("outer", 2, inner);
  host->StartRoutine(outer);
  Tick(4);
  EXPECT_EQ(TakeEvents(), (Strings{"outer step 2@0", "inner step 2@0", "inner step 1@1", "inner disposed",
                                   "outer step 1@1", "outer disposed"}));
}

// From frame 0, the 0.5 s end in frame 2. The routine yielded there takes two frames more, and the
// driver calls MoveNext again in frame 4, the frame in which it ended.
TEST_F(RoutineTest, StepValuesWaitLikeRoutines) {
  class Steps : public engine::IStepRoutine {
   public:
    bool MoveNext() override {
      switch (step_++) {
        case 0: current_ = engine::WaitForSeconds{0.5f}; return true;
        case 1: Record(At("after seconds")); current_ = WaitFrames(2); return true;
        case 2: Record(At("after routine")); return false;
        default: return false;
      }
    }
    const engine::StepValue& Current() const override { return current_; }
    void Reset() override {}
    void Dispose() override {}

   private:
    int step_ = 0;
    engine::StepValue current_;
  };
  host->StartRoutine(std::make_shared<Steps>());
  Tick(6);
  EXPECT_EQ(TakeEvents(), (Strings{"after seconds@2", "resumed@4", "after routine@4"}));
}

class RoutineStart : public engine::Behaviour {
 protected:
  Routine Start() override {
    Record(At("start begins"));
    co_await NextFrame{};
    co_await NextFrame{};
    Record(At("start ends"));
  }
  void Update() override { Record(At("update")); }
};

// A suspended Start does not hold Update back. In frame 3 Update comes before the resumed Start,
// because routines resume after the updates of a frame.
TEST_F(EngineTest, StartMayBeARoutineAndUpdatesRunMeanwhile) {
  GameObject::Create("S")->AddComponent<RoutineStart>();
  Tick(3);
  EXPECT_EQ(TakeEvents(), (Strings{"start begins@1", "update@1", "update@2", "update@3", "start ends@3"}));
}

// The deadline belongs to the waiter, not to the shared object: begun in frames 0 and 1, the two
// waits end in frames 2 and 3. Static storage keeps the object alive across the suspensions and
// lets the lambda use it without a capture.
TEST_F(RoutineTest, ASharedWaitObjectTimesEachWaiterSeparately) {
  static const WaitForSeconds kHalf{0.5f};
  auto routine = [](std::string name) -> Routine {
    co_await kHalf;
    Record(At(name));
  };
  host->StartRoutine(routine("first"));
  Tick();
  host->StartRoutine(routine("second"));
  Tick(4);
  EXPECT_EQ(TakeEvents(), (Strings{"first@2", "second@3"}));
}

}  // namespace
}  // namespace enginetest
