// The reachability watch: a value kept current by a thread of its own, read
// with an atomic load. The watch is driven through a scripted interface read;
// the public function through the real one and the tests' override.
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/platform/Reachability.h"

namespace {

using engine::NetworkReachability;
using engine::ReachabilityWatch;
using namespace std::chrono_literals;

// What the scripted interfaces answer next; kFailing throws, as a read whose
// system call fails would if it threw.
constexpr int kFailing = -1;

struct ScriptedInterfaces {
  std::atomic<int> answer{static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork)};
  std::atomic<int> reads{0};

  void Answer(NetworkReachability r) { answer.store(static_cast<int>(r)); }
  void Fail() { answer.store(kFailing); }
};

// Holds the script by a shared pointer: a watch that fails to join is left
// running with it.
ReachabilityWatch::Read ScriptedRead(std::shared_ptr<ScriptedInterfaces> script) {
  return [script] {
    script->reads.fetch_add(1);
    const int a = script->answer.load();
    if (a == kFailing) throw std::runtime_error("interfaces unreadable");
    return static_cast<NetworkReachability>(a);
  };
}

template <class Pred>
bool ReachEventually(Pred pred) {
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Both ways of waiting: the period alone, and the period with the kernel's
// change notices (the real netlink socket; where it will not open the watch
// falls back to the period, which the first case covers).
class ReachabilityWatchTest : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Waits, ReachabilityWatchTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithChangeNotices" : "PeriodAlone"; });

TEST_P(ReachabilityWatchTest, FirstAnswerIsTrueAndEachChangeIsFollowed) {
  auto script = std::make_shared<ScriptedInterfaces>();
  ReachabilityWatch watch(ScriptedRead(script), 2ms, GetParam());
  // No wait: the first reading is the constructor's.
  EXPECT_EQ(watch.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
  for (NetworkReachability next :
       {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
        NetworkReachability::ReachableViaLocalAreaNetwork, NetworkReachability::NotReachable}) {
    script->Answer(next);
    EXPECT_TRUE(ReachEventually([&] { return watch.Current() == next; })) << static_cast<int>(next);
  }
}

TEST_P(ReachabilityWatchTest, AFailingReadIsNotReachableAndTheWatchGoesOn) {
  auto script = std::make_shared<ScriptedInterfaces>();
  script->Fail();
  ReachabilityWatch watch(ScriptedRead(script), 2ms, GetParam());
  EXPECT_EQ(watch.Current(), NetworkReachability::NotReachable);
  script->Answer(NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(ReachEventually([&] { return watch.Current() == NetworkReachability::ReachableViaLocalAreaNetwork; }));
  // A failure on the watch's own thread, after a good answer.
  script->Fail();
  EXPECT_TRUE(ReachEventually([&] { return watch.Current() == NetworkReachability::NotReachable; }));
  script->Answer(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(ReachEventually([&] { return watch.Current() == NetworkReachability::ReachableViaLocalAreaNetwork; }));
}

TEST_P(ReachabilityWatchTest, DestroyingItMidPeriodJoinsAtOnce) {
  auto script = std::make_shared<ScriptedInterfaces>();
  auto watch = std::make_unique<ReachabilityWatch>(ScriptedRead(script), 24h, GetParam());
  std::this_thread::sleep_for(20ms);  // the thread is well into its day-long wait
  auto joined = std::make_shared<std::promise<void>>();
  std::future<void> done = joined->get_future();
  std::thread destroyer([w = std::move(watch), joined]() mutable {
    w.reset();
    joined->set_value();
  });
  if (done.wait_for(60s) != std::future_status::ready) {
    destroyer.detach();  // it holds all it uses; the process ends before the day does
    FAIL() << "the watch was still joining its thread";
  }
  destroyer.join();
  // The constructor's, and none on the way out. Only without notices: a real
  // interface change in the window would add a read of its own.
  if (!GetParam()) {
    EXPECT_EQ(script->reads.load(), 1);
  }
}

// A forked child that ends its copy must leave the parent's watch as it was:
// its wake-up and lock are shared with, or held by, a thread that stayed in
// the parent.
TEST_P(ReachabilityWatchTest, AForkedChildThatEndsItsCopyLeavesTheParentsWatchAsleep) {
  auto script = std::make_shared<ScriptedInterfaces>();
  auto watch = std::make_unique<ReachabilityWatch>(ScriptedRead(script), 24h, GetParam());
  std::this_thread::sleep_for(20ms);  // the thread is well into its day-long wait
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    watch.reset();
    ::_exit(0);
  }
  int status = 0;
  pid_t ended = 0;
  const auto until = std::chrono::steady_clock::now() + 30s;
  while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(1ms);
  }
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the child never finished ending its copy";
  }
  ASSERT_EQ(ended, child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::this_thread::sleep_for(200ms);
  // A real interface change may wake it once or twice in the window; a stop
  // the child left behind wakes it without end.
  EXPECT_LT(script->reads.load(), 10) << "the parent's watch woke and kept reading";
}

TEST_P(ReachabilityWatchTest, ReadersOnManyThreadsWhileItWrites) {
  auto script = std::make_shared<ScriptedInterfaces>();
  ReachabilityWatch watch(ScriptedRead(script), 1ms, GetParam());
  std::atomic<bool> stop{false};
  std::atomic<long> seen{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 6; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const NetworkReachability r = watch.Current();
        if (r == NetworkReachability::NotReachable || r == NetworkReachability::ReachableViaLocalAreaNetwork) {
          seen.fetch_add(1);
        }
      }
    });
  }
  for (int flip = 0; flip < 20; ++flip) {
    const NetworkReachability next =
        flip % 2 ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    script->Answer(next);
    EXPECT_TRUE(ReachEventually([&] { return watch.Current() == next; })) << flip;
  }
  stop.store(true);
  for (auto& t : readers) t.join();
  EXPECT_GT(seen.load(), 0);
}

// Sets the loopback interface of the calling thread's network namespace up.
std::string BringLoopbackUp() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::string("socket: ") + std::strerror(errno);
  ifreq req{};
  std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
  std::string error;
  if (::ioctl(fd, SIOCGIFFLAGS, &req) != 0) {
    error = std::string("SIOCGIFFLAGS: ") + std::strerror(errno);
  } else {
    req.ifr_flags = static_cast<short>(req.ifr_flags | IFF_UP);
    if (::ioctl(fd, SIOCSIFFLAGS, &req) != 0) error = std::string("SIOCSIFFLAGS: ") + std::strerror(errno);
  }
  ::close(fd);
  return error;
}

// A kernel notice wakes the watch mid-period. It runs in a network namespace
// of its own, which only its thread (and the watch's thread it starts) enters,
// so the change is the test's alone and nothing else in the process moves.
TEST(ReachabilityWatchNoticeTest, ALinkChangeWakesTheWatchMidPeriod) {
  struct Outcome {
    bool unshared = false;
    std::string error;  // empty when the second read came
  };
  auto outcome = std::make_shared<std::promise<Outcome>>();
  std::future<Outcome> result = outcome->get_future();
  std::thread inNamespace([outcome] {
    Outcome o;
    if (::unshare(CLONE_NEWNET) != 0) {
      o.error = std::strerror(errno);
      outcome->set_value(o);
      return;
    }
    o.unshared = true;
    auto script = std::make_shared<ScriptedInterfaces>();
    {
      ReachabilityWatch watch(ScriptedRead(script), 24h, true);
      std::this_thread::sleep_for(20ms);  // the thread is well into its day-long wait
      o.error = BringLoopbackUp();
      if (o.error.empty() && !ReachEventually([&] { return script->reads.load() >= 2; })) {
        o.error = "no read followed the link change";
      }
    }
    outcome->set_value(o);
  });
  if (result.wait_for(90s) != std::future_status::ready) {
    inNamespace.detach();  // it holds all it uses
    FAIL() << "the namespace's thread never finished";
  }
  inNamespace.join();
  const Outcome o = result.get();
  if (!o.unshared) GTEST_SKIP() << "no network namespace to be had: " << o.error;
  EXPECT_EQ(o.error, "");
}

// Clears the override however a test ends.
struct OverrideCleared {
  OverrideCleared() { engine::SetInternetReachabilityOverride(nullptr); }
  ~OverrideCleared() { engine::SetInternetReachabilityOverride(nullptr); }
};

TEST(InternetReachabilityTest, AnOverrideIsAskedOnEveryCallThenTheWatchAnswersAgain) {
  OverrideCleared cleared;
  int calls = 0;
  engine::SetInternetReachabilityOverride([&calls] {
    return ++calls % 2 ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
  });
  EXPECT_EQ(engine::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(engine::InternetReachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(engine::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(calls, 3);
  engine::SetInternetReachabilityOverride(nullptr);
  // The real interfaces never say carrier data; they may change meanwhile.
  EXPECT_TRUE(ReachEventually([] { return engine::InternetReachability() == engine::ReadNetworkInterfaces(); }));
  EXPECT_EQ(calls, 3);
}

// The first calls race to start the shared watch; then they read it while
// its thread writes (one period and a half).
TEST(InternetReachabilityTest, AskedFromManyThreadsAtOnce) {
  OverrideCleared cleared;
  constexpr int kThreads = 8;
  std::latch start(kThreads);
  std::atomic<long> unknown{0};
  std::vector<std::thread> askers;
  for (int i = 0; i < kThreads; ++i) {
    askers.emplace_back([&] {
      start.arrive_and_wait();
      const auto until = std::chrono::steady_clock::now() + 1500ms;
      while (std::chrono::steady_clock::now() < until) {
        const NetworkReachability r = engine::InternetReachability();
        if (r != NetworkReachability::NotReachable && r != NetworkReachability::ReachableViaLocalAreaNetwork) {
          unknown.fetch_add(1);
        }
        std::this_thread::yield();
      }
    });
  }
  for (auto& t : askers) t.join();
  EXPECT_EQ(unknown.load(), 0);
  EXPECT_TRUE(ReachEventually([] { return engine::InternetReachability() == engine::ReadNetworkInterfaces(); }));
}

}  // namespace
