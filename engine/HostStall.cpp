/*
 * A detached thread records when it means to wake and then when it did; the overshoot adds up in a
 * Watch and is read back as seconds without CPU. Until Start has run, both Seconds and
 * MemorySeconds read 0. A caller takes a Mark with Now and later hands it to Note, which subtracts
 * it from fresh readings.
 */
#include "engine/HostStall.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace engine::HostStall {

namespace {

constexpr auto kStep = std::chrono::milliseconds(100);

Watch g_watch;
std::once_flag g_started;
long long g_memoryAtStart = -1;

long long MemoryTotal() {
  std::ifstream in("/proc/pressure/memory");
  if (!in) return -1;
  std::ostringstream text;
  text << in.rdbuf();
  return PressureTotal(text.str());
}

}  // namespace

void Watch::Sleep(Clock::time_point due) {
  std::lock_guard lock(mutex_);
  due_ = due;
  asleep_ = true;
}

void Watch::Woke(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Past kSlack the whole delay counts, not just the excess: due at 100 ms, waking at 400 ms adds
  // 300 ms, while waking at 140 ms adds nothing.
  if (asleep_ && now - due_ > kSlack) late_ += now - due_;
  asleep_ = false;
}

double Watch::Seconds(Clock::time_point now) const {
  std::lock_guard lock(mutex_);
  Clock::duration late = late_;
  // Only the local copy grows here; Woke adds the same stretch to late_ later, so it is not
  // counted twice.
  if (asleep_ && now - due_ > kSlack) late += now - due_;
  return std::chrono::duration<double>(late).count();
}

long long PressureTotal(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("some ", 0) != 0) continue;
    const size_t at = line.find(" total=");
    if (at == std::string::npos) return -1;
    const char* digits = line.c_str() + at + 7;
    char* end = nullptr;
    const long long total = std::strtoll(digits, &end, 10);
    // strtoll leaves end at digits when it finds no number, which tells a missing figure from a
    // real 0.
    return end != digits && total >= 0 ? total : -1;
  }
  return -1;
}

void Start() {
  std::call_once(g_started, [] {
    g_memoryAtStart = MemoryTotal();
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

double MemorySeconds() {
  if (g_memoryAtStart < 0) return 0;
  const long long now = MemoryTotal();
  // The totals are microseconds. A failed reading is -1 and so also ends up as 0.
  return now > g_memoryAtStart ? static_cast<double>(now - g_memoryAtStart) / 1e6 : 0;
}

Mark Now() { return {Seconds(), MemorySeconds()}; }

std::string Note(Mark since) {
  const double cpu = Seconds() - since.cpu;
  const double memory = MemorySeconds() - since.memory;
  std::string note;
  char text[80];
  if (cpu >= 1.0) {
    std::snprintf(text, sizeof text, "; the host gave this process no CPU for %.0f s", cpu);
    note += text;
  }
  if (memory >= 1.0) {
    std::snprintf(text, sizeof text, "; the host was stalled on memory for %.0f s", memory);
    note += text;
  }
  return note;
}

}  // namespace engine::HostStall
