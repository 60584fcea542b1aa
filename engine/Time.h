#pragma once
// The engine's clocks. Engine::Tick(dt) advances them once per frame, so a
// test that ticks with a fixed dt sees fully deterministic time. Real time
// follows the unscaled frame time unless a real-time source is installed
// (the application installs the steady clock); the wall clock reads the
// system clock unless a test installs its own.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

// A local calendar time with milliseconds.
struct LocalTime {
  int year = 1;
  int month = 1;   // 1-12
  int day = 1;     // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 0;  // Sunday = 0
  int64_t utcOffsetSeconds = 0;
};

class Time {
 public:
  using SystemTime = std::chrono::system_clock::time_point;

  // Scaled seconds of this frame (frame dt times the time scale).
  static float deltaTime();
  static float unscaledDeltaTime();
  // Scaled seconds since start-up, as of the start of this frame.
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  // Frames begun so far: 0 before the first Tick, 1 during the first.
  static int frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  // Step of the fixed-update phase (default 0.02 s, scaled by the time scale).
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);

  // Wall clock.
  static SystemTime UtcNow();
  static LocalTime LocalNow();
  // A wall-clock instant as local calendar time (the same time zone as LocalNow).
  static LocalTime ToLocal(SystemTime instant);
  static void SetWallClock(std::function<SystemTime()> clock);  // empty: system clock
  // Fixes the local offset from UTC; nullopt: the system's time zone.
  static void SetLocalUtcOffset(std::optional<std::chrono::seconds> offset);

  // Real-time source in seconds since an arbitrary origin; empty: real time
  // advances with the unscaled frame time.
  static void SetRealtimeSource(std::function<double()> source);
  // Lets real time pass without a frame (tests of real-time waits).
  static void AdvanceRealtime(double seconds);

 private:
  friend class Engine;
  static void BeginFrame(float dt);
  static void Reset();
};

}  // namespace engine
