#include "engine/HostStall.h"

#include <cstdio>
#include <thread>

namespace engine::HostStall {

namespace {

constexpr auto kStep = std::chrono::milliseconds(100);

Watch g_watch;
std::once_flag g_started;

}  // namespace

void Watch::Sleep(Clock::time_point due) {
  std::lock_guard lock(mutex_);
  due_ = due;
  asleep_ = true;
}

void Watch::Woke(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (asleep_ && now - due_ > kSlack) late_ += now - due_;
  asleep_ = false;
}

double Watch::Seconds(Clock::time_point now) const {
  std::lock_guard lock(mutex_);
  Clock::duration late = late_;
  if (asleep_ && now - due_ > kSlack) late += now - due_;
  return std::chrono::duration<double>(late).count();
}

void Start() {
  std::call_once(g_started, [] {
    // Detached: it owns nothing, and the process's exit ends it.
    std::thread([] {
      for (;;) {
        g_watch.Sleep(Watch::Clock::now() + kStep);
        std::this_thread::sleep_for(kStep);
        g_watch.Woke(Watch::Clock::now());
      }
    }).detach();
  });
}

double Seconds() { return g_watch.Seconds(Watch::Clock::now()); }

std::string Note(double since) {
  const double s = Seconds() - since;
  if (s < 1.0) return {};
  char text[80];
  std::snprintf(text, sizeof text, "; the host gave this process no CPU for %.0f s", s);
  return text;
}

}  // namespace engine::HostStall
