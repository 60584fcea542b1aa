#include "engine/HostStall.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace engine::HostStall {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStep = std::chrono::milliseconds(100);
constexpr auto kSlack = std::chrono::milliseconds(50);

std::atomic<int64_t> g_lateMicros{0};
std::once_flag g_started;

}  // namespace

void Start() {
  std::call_once(g_started, [] {
    // Detached: it owns nothing, and the process's exit ends it.
    std::thread([] {
      for (;;) {
        const auto before = Clock::now();
        std::this_thread::sleep_for(kStep);
        const auto late = Clock::now() - before - kStep;
        if (late > kSlack)
          g_lateMicros.fetch_add(std::chrono::duration_cast<std::chrono::microseconds>(late).count());
      }
    }).detach();
  });
}

double Seconds() { return static_cast<double>(g_lateMicros.load()) / 1e6; }

std::string Note() {
  const double s = Seconds();
  if (s < 1.0) return {};
  char text[80];
  std::snprintf(text, sizeof text, "; the host gave this process no CPU for %.0f s", s);
  return text;
}

}  // namespace engine::HostStall
