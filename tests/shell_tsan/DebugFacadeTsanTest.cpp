#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/Debug.h"

namespace {

// Workers make the facade's first call together; one of them sets the
// console on after its own first use, which no late set-up may undo.
TEST(DebugFacadeTsan, FirstUseFromManyThreadsRunsTheSetUpOnce) {
  for (int round = 0; round < 50; ++round) {
    Debug::ResetForTests();
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
      workers.emplace_back([&go, t] {
        while (!go.load()) std::this_thread::yield();
        if (t == 0) {
          Debug::SetDeveloperConsoleVisible(true);
        } else {
          Debug::Log("x");
          (void)Debug::developerConsoleEnabled();
        }
      });
    }
    go = true;
    for (auto& w : workers) w.join();
    EXPECT_TRUE(Debug::developerConsoleVisible()) << round;
    EXPECT_FALSE(Debug::developerConsoleEnabled()) << round;
  }
  Debug::ResetForTests();
}

}  // namespace
