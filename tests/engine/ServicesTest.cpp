/*
 * Drives the engine's frame loop, clocks, main-thread queue, job pool and log, and checks the
 * order and number of what runs. Frame tests register pumps or post work, call Tick, and compare
 * the recorded events or counters. Job tests hold the workers busy with JobPoolBlockers, so that
 * queued, refused and overflowing records can be observed without depending on timing.
 * JobPoolProbe then shows how often a job ran and on which thread. Work that captures local
 * variables has to finish, or be reset, before those variables go away.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/JobPool.h"
#include "engine/MainThread.h"
#include "engine/Time.h"

namespace enginetest {
namespace {

using engine::Engine;
using engine::FramePhase;
using engine::Time;

class PhaseProbe : public engine::Behaviour {
 protected:
  // A coroutine: it records "Start" when first run, then "Routine" each time a later frame resumes
  // it. That places coroutine resumption among the other phases.
  engine::Routine Start() override {
    Record("Start");
    for (;;) {
      co_await engine::NextFrame{};
      Record("Routine");
    }
  }
  void FixedUpdate() override { Record("FixedUpdate"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
};

TEST_F(EngineTest, PhasesRunInTheDocumentedOrder) {
  // Registered from last phase to first, so the expected order can come only from the phase and
  // not from the order of registration.
  for (FramePhase phase : {FramePhase::Handoff, FramePhase::EndOfFrame, FramePhase::Draw, FramePhase::Camera, FramePhase::LateUpdate, FramePhase::Animation,
                           FramePhase::BehaviourTrees, FramePhase::Completions, FramePhase::Update,
                           FramePhase::Physics, FramePhase::FixedUpdate, FramePhase::EarlyUpdate}) {
    // Indexed by the number of the phase, so the names must stay in the order of the enum. Being
    // static, the table needs no capture and is still there when the pumps run later.
    static const char* names[] = {"early pump", "fixed pump",     "physics pump",   "update pump", "completions pump",
                                  "tree pump",  "animation pump", "late pump",      "camera pump", "draw pump", "end pump",
                                  "handoff pump"};
    Engine::AddFramePump(phase, [phase] { Record(names[static_cast<int>(phase)]); });
  }
  engine::MainThread::Post([] { Record("posted"); });
  engine::GameObject::Create("P")->AddComponent<PhaseProbe>();
  // Equal to the 0.25 seconds a tick advances, so each frame has exactly one fixed step.
  Time::SetFixedDeltaTime(0.25f);
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"posted", "early pump", "Start", "FixedUpdate", "fixed pump", "physics pump",
                                   "Update", "update pump", "completions pump", "tree pump", "animation pump",
                                   "LateUpdate", "late pump", "camera pump", "draw pump", "end pump", "handoff pump"}));
  // The second frame has no "posted" or "Start", since both happen once. "Routine" appears for the
  // first time, after the completions pump and before the tree pump.
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"early pump", "FixedUpdate", "fixed pump", "physics pump", "Update", "update pump",
                                   "completions pump", "Routine", "tree pump", "animation pump", "LateUpdate",
                                   "late pump", "camera pump", "draw pump", "end pump", "handoff pump"}));
}

TEST_F(EngineTest, PumpsCanBeRemovedAndTheirExceptionsAreContained) {
  engine::LogCapture capture;
  int a = 0, b = 0;
  const int idA = Engine::AddFramePump(FramePhase::Update, [&] { ++a; });
  // Throws on every tick and stays registered, hence two logged exceptions after two ticks. The
  // pump added after it still runs.
  Engine::AddFramePump(FramePhase::Update, [] { throw std::runtime_error("pump failed"); });
  // Declared before the pump because the lambda captures it by reference, and the id is known only
  // once AddFramePump has returned.
  int idSelf = 0;
  idSelf = Engine::AddFramePump(FramePhase::Update, [&] {
    ++b;
    Engine::RemoveFramePump(idSelf);  // from inside itself
  });
  Tick(2);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(capture.Count(engine::LogType::Exception, "pump failed"), 2u);
  Engine::RemoveFramePump(idA);
  Tick();
  EXPECT_EQ(a, 2);
}

TEST_F(EngineTest, ClocksFollowTheTickedFrames) {
  EXPECT_EQ(Time::frameCount(), 0);
  Tick(4);
  EXPECT_EQ(Time::frameCount(), 4);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
  // Scales game time only: the next tick adds 0.25 * 0.5 = 0.125 to time, giving 1.125, while
  // unscaled time gains the full 0.25 and reaches 1.25.
  Time::SetTimeScale(0.5f);
  Tick();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(Time::time(), 1.125f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.25f);
  // Moves the real-time clock without a frame: 1.25 + 2.0 = 3.25.
  Time::AdvanceRealtime(2.0);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 3.25f);
}

TEST_F(EngineTest, WallClockIsInjectable) {
  using namespace std::chrono;
  // 2024-03-05 23:59:58.750 UTC, a Tuesday.
  const auto instant = system_clock::time_point(milliseconds(1709683198750LL));
  Time::SetWallClock([instant] { return instant; });
  // Nine hours carry the instant past midnight to 08:59:58 on Wednesday 6 March, so the day and
  // the weekday must both change. A dayOfWeek of 3 for Wednesday means that Sunday counts as 0.
  Time::SetLocalUtcOffset(hours(9));
  EXPECT_EQ(Time::UtcNow(), instant);
  const engine::LocalTime local = Time::LocalNow();
  EXPECT_EQ(local.year, 2024);
  EXPECT_EQ(local.month, 3);
  EXPECT_EQ(local.day, 6);
  EXPECT_EQ(local.hour, 8);
  EXPECT_EQ(local.minute, 59);
  EXPECT_EQ(local.second, 58);
  EXPECT_EQ(local.millisecond, 750);
  EXPECT_EQ(local.dayOfWeek, 3);
  EXPECT_EQ(local.utcOffsetSeconds, 9 * 3600);
}

TEST_F(EngineTest, MainThreadPostingFromManyThreadsLosesNothing) {
  std::atomic<int> ran{0};
  // One slot for each message, at t * 1000 + i, so message 42 of thread 3 lands in slot 3042.
  // Checking that each slot is exactly 1 also finds a lost message that a repeated one would hide
  // in the total.
  std::vector<int> seen(8 * 1000, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &seen, &ran] {
      for (int i = 0; i < 1000; ++i) {
        engine::MainThread::Post([t, i, &seen, &ran] {
          ++seen[static_cast<size_t>(t * 1000 + i)];
          ran.fetch_add(1);
        });
      }
    });
  }
  // Joined before the tick, so all 8000 messages are queued by the time the frame drains them.
  for (auto& th : threads) th.join();
  EXPECT_EQ(ran.load(), 0);  // nothing runs before the frame
  Tick();
  EXPECT_EQ(ran.load(), 8000);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 8000);
  EXPECT_EQ(engine::MainThread::PendingCount(), 0u);
}

TEST_F(EngineTest, JobsRunInTheBackgroundAndCanBeCompleted) {
  // Keeps the job spinning, so the check that it is not yet completed cannot race with its end. It
  // must be set before Complete, which would otherwise wait for ever.
  std::atomic<bool> release{false};
  std::atomic<int> value{0};
  engine::JobHandle slow = engine::JobPool::Schedule([&] {
    while (!release.load()) std::this_thread::yield();
    value = 1;
  });
  EXPECT_FALSE(slow.IsCompleted());
  release = true;
  slow.Complete();
  EXPECT_TRUE(slow.IsCompleted());
  EXPECT_EQ(value.load(), 1);
  engine::LogCapture capture;
  engine::JobHandle failing = engine::JobPool::Schedule([] { throw std::runtime_error("job broke"); });
  // An exception inside a job does not reach the caller here: it is logged once and the job still
  // counts as completed.
  failing.Complete();
  EXPECT_TRUE(failing.IsCompleted());
  EXPECT_EQ(capture.Count(engine::LogType::Exception, "job broke"), 1u);
  EXPECT_TRUE(engine::JobHandle().IsCompleted());
}

// Occupies every worker until released, so later jobs stay queued.
class JobPoolBlockers {
 public:
  // Schedules one job for each worker and waits until all of them are running at once. The wait
  // gives up after 5 seconds, so callers must check ok() before relying on a blocked pool.
  JobPoolBlockers() {
    const int n = engine::JobPool::WorkerCount();
    for (int i = 0; i < n; ++i)
      handles_.push_back(engine::JobPool::Schedule([this] {
        ++running_;
        // Each job ends by itself after 10 seconds, so a pool that is never released cannot hang
        // the run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!release_.load() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
      }));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (running_.load() < n && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    ok_ = running_.load() == n;
  }
  // The jobs use this object's members through this, so they must have finished before it is
  // destroyed.
  ~JobPoolBlockers() { Release(); }
  bool ok() const { return ok_; }
  // Can be called more than once: one test releases early and the destructor then does so again.
  void Release() {
    release_ = true;
    for (const auto& h : handles_) h.Complete();
  }

 private:
  std::vector<engine::JobHandle> handles_;
  std::atomic<int> running_{0};
  std::atomic<bool> release_{false};
  bool ok_ = false;
};

struct JobPoolProbe {
  std::atomic<int> runs{0};
  // A plain value, written before the atomic counter goes up. The tests read it only after the job
  // has completed.
  std::thread::id lastThread;
  static void Run(void* self) {
    auto* probe = static_cast<JobPoolProbe*>(self);
    probe->lastThread = std::this_thread::get_id();
    ++probe->runs;
  }
};

TEST_F(EngineTest, AJobRecordIsScheduledAgainAndAgainAndRefusedWhileInFlight) {
  JobPoolProbe probe;
  engine::JobRecord record(&JobPoolProbe::Run, &probe);
  EXPECT_TRUE(record.IsCompleted());
  for (int i = 0; i < 1000; ++i) {
    // The same record is used for every round, and it has to be completed before it can be
    // scheduled again.
    ASSERT_TRUE(engine::JobPool::Schedule(record));
    record.Complete();
  }
  EXPECT_EQ(probe.runs.load(), 1000);
  {
    JobPoolBlockers blockers;
    ASSERT_TRUE(blockers.ok());
    ASSERT_TRUE(engine::JobPool::Schedule(record));
    EXPECT_FALSE(record.IsCompleted());
    EXPECT_FALSE(engine::JobPool::Schedule(record));  // still queued
    // Not picked up yet: it runs here, and the worker later skips its place.
    record.Complete();
    EXPECT_TRUE(record.IsCompleted());
    // With all workers held, the record can run only inside Complete, on the calling thread. The
    // count of 1001 shows that it ran once more and not twice.
    EXPECT_EQ(probe.lastThread, std::this_thread::get_id());
    EXPECT_EQ(probe.runs.load(), 1001);
  }
  // Has no function to run, so scheduling it is refused.
  engine::JobRecord empty;
  EXPECT_FALSE(engine::JobPool::Schedule(empty));
}

TEST_F(EngineTest, AFullQueueRunsTheJobWhereItIsScheduledAndAQueuedRecordCanBeDestroyed) {
  JobPoolProbe probe, extra;
  auto records = std::make_unique<engine::JobRecord[]>(engine::JobPool::kQueueCapacity);
  // The counter carries over from earlier use of the pool, so the test compares the difference
  // instead of an absolute value.
  const size_t overflowsBefore = engine::JobPool::OverflowCount();
  {
    JobPoolBlockers blockers;
    ASSERT_TRUE(blockers.ok());
    for (size_t i = 0; i < engine::JobPool::kQueueCapacity; ++i) {
      records[i].Set(&JobPoolProbe::Run, &probe);
      ASSERT_TRUE(engine::JobPool::Schedule(records[i]));
    }
    EXPECT_EQ(probe.runs.load(), 0);
    // Uses its own probe, so its run on this thread is kept apart from the queued records, none of
    // which has run yet.
    engine::JobRecord overflowing(&JobPoolProbe::Run, &extra);
    ASSERT_TRUE(engine::JobPool::Schedule(overflowing));
    EXPECT_TRUE(overflowing.IsCompleted());
    EXPECT_EQ(extra.lastThread, std::this_thread::get_id());
    EXPECT_EQ(engine::JobPool::OverflowCount(), overflowsBefore + 1);
    // Destroying queued records completes them first.
    records.reset();
    EXPECT_EQ(probe.runs.load(), static_cast<int>(engine::JobPool::kQueueCapacity));
    blockers.Release();
  }
  // The holes they left are skipped and the pool keeps working.
  JobPoolProbe after;
  engine::JobRecord next(&JobPoolProbe::Run, &after);
  ASSERT_TRUE(engine::JobPool::Schedule(next));
  next.Complete();
  EXPECT_EQ(after.runs.load(), 1);
}

TEST(LogTest, CaptureSeesMessagesAndTheSwitchSilencesTheSink) {
  std::vector<std::string> sunk;
  // The sink refers to a local vector, so the Reset at the end has to remove it before the test
  // returns.
  engine::Log::SetSink([&](engine::LogType, std::string_view m) { sunk.emplace_back(m); });
  {
    engine::LogCapture capture;
    engine::Log::Info("one");
    // Silences only the sink: the capture still sees "two" and ends with three entries, while the
    // sink receives "one" and "three".
    engine::Log::SetEnabled(false);
    EXPECT_FALSE(engine::Log::IsEnabled());
    engine::Log::Warning("two");
    engine::Log::SetEnabled(true);
    engine::Log::Error("three");
    EXPECT_EQ(capture.entries().size(), 3u);
    EXPECT_EQ(capture.Count(engine::LogType::Warning, "two"), 1u);
  }
  engine::Log::Info("after");
  EXPECT_EQ(sunk, (Strings{"one", "three", "after"}));
  engine::Log::Reset();
}

}  // namespace
}  // namespace enginetest
