/*
 * Keeps the clock state in one struct that the static functions read and change. BeginFrame
 * advances it by one frame: dt feeds unscaled time, and dt times the time scale feeds scaled time.
 * Real time is a stored base plus, with a source installed, that source's progress since its
 * origin. Wall-clock instants are separate and become calendar fields in ToLocal.
 */
#include "engine/Time.h"

#include <ctime>

namespace engine {
namespace {

struct Clocks {
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double realtime = 0.0;
  double realtimeOrigin = 0.0;
  bool realtimeOriginSet = false;
  int frameCount = 0;
  float timeScale = 1.0f;
  float fixedDelta = 0.02f;
  std::function<Time::SystemTime()> wallClock;
  std::optional<std::chrono::seconds> localOffset;
  std::function<double()> realtimeSource;
};

Clocks& TheClocks() {
  static Clocks clocks;
  return clocks;
}

}  // namespace

float Time::deltaTime() { return TheClocks().delta; }
float Time::unscaledDeltaTime() { return TheClocks().unscaledDelta; }
float Time::time() { return static_cast<float>(TheClocks().time); }
double Time::timeAsDouble() { return TheClocks().time; }
float Time::unscaledTime() { return static_cast<float>(TheClocks().unscaledTime); }
double Time::unscaledTimeAsDouble() { return TheClocks().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
  Clocks& c = TheClocks();
  if (c.realtimeSource) {
    // The origin is taken on the first read after a source is installed. If it was 1000 and the
    // source now says 1002.5, the result is the base plus 2.5.
    if (!c.realtimeOriginSet) {
      c.realtimeOrigin = c.realtimeSource();
      c.realtimeOriginSet = true;
    }
    return c.realtimeSource() - c.realtimeOrigin + c.realtime;
  }
  return c.realtime;
}
int Time::frameCount() { return TheClocks().frameCount; }
float Time::timeScale() { return TheClocks().timeScale; }
void Time::SetTimeScale(float scale) { TheClocks().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::fixedDeltaTime() { return TheClocks().fixedDelta; }
void Time::SetFixedDeltaTime(float seconds) {
  // Zero, negative and NaN steps are ignored, and the previous step stays.
  if (seconds > 0.0f) TheClocks().fixedDelta = seconds;
}

Time::SystemTime Time::UtcNow() {
  Clocks& c = TheClocks();
  return c.wallClock ? c.wallClock() : std::chrono::system_clock::now();
}

LocalTime Time::LocalNow() { return ToLocal(UtcNow()); }

LocalTime Time::ToLocal(SystemTime now) {
  using namespace std::chrono;
  const int64_t unixMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
  // Rounds down, so that milliseconds stay within 0 to 999: -1 ms gives second -1 and millisecond
  // 999, where plain division would give 0 and -1.
  int64_t unixSec = unixMs >= 0 ? unixMs / 1000 : (unixMs - 999) / 1000;
  int64_t offset = 0;
  if (TheClocks().localOffset) {
    offset = TheClocks().localOffset->count();
  } else {
    std::time_t t = static_cast<std::time_t>(unixSec);
    // The system offset is the one in force at the given instant, so it can differ between summer
    // and winter dates; a fixed offset applies to both.
    std::tm local{};
    localtime_r(&t, &local);
    offset = local.tm_gmtoff;
  }
  const int64_t localSec = unixSec + offset;
  // Rounds down again: a localSec of -1 gives day -1 and secOfDay 86399, which is 23:59:59.
  int64_t days = localSec >= 0 ? localSec / 86400 : (localSec - 86399) / 86400;
  const int64_t secOfDay = localSec - days * 86400;
  LocalTime lt;
  lt.utcOffsetSeconds = offset;
  lt.millisecond = static_cast<int>(unixMs - unixSec * 1000);
  lt.hour = static_cast<int>(secOfDay / 3600);
  lt.minute = static_cast<int>(secOfDay / 60 % 60);
  lt.second = static_cast<int>(secOfDay % 60);
  // The remainder lies in -6 to 6, so adding 11 keeps the sum positive: day 0 gives 4, and day -1
  // gives 10 % 7 = 3, a Wednesday.
  lt.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  // Civil date from days since the epoch (proleptic Gregorian).
  days += 719468;
  // Days now count from 1 March of year 0, which puts the leap day at the end of a counted year.
  // An era is 400 years. 1970-01-01 is day 719468: era 4, doe 135080, yoe 369, doy 306.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0. A doy of 306 gives mp 10, so day 1 and month 1; January and
  // February belong to the next calendar year, so 1969 becomes 1970.
  const int64_t mp = (5 * doy + 2) / 153;
  lt.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  lt.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  lt.year = static_cast<int>(yoe + era * 400 + (lt.month <= 2 ? 1 : 0));
  return lt;
}

void Time::SetWallClock(std::function<SystemTime()> clock) { TheClocks().wallClock = std::move(clock); }
void Time::SetLocalUtcOffset(std::optional<std::chrono::seconds> offset) { TheClocks().localOffset = offset; }

void Time::SetRealtimeSource(std::function<double()> source) {
  Clocks& c = TheClocks();
  // Stores the real time reached under the old source before replacing it, so the reading goes on
  // from there instead of jumping.
  c.realtime = realtimeSinceStartupAsDouble();
  c.realtimeSource = std::move(source);
  c.realtimeOriginSet = false;
}

void Time::AdvanceRealtime(double seconds) {
  if (seconds > 0.0) TheClocks().realtime += seconds;
}

void Time::BeginFrame(float dt) {
  Clocks& c = TheClocks();
  if (!(dt >= 0.0f)) dt = 0.0f;  // also NaN
  ++c.frameCount;
  c.unscaledDelta = dt;
  c.delta = dt * c.timeScale;
  c.unscaledTime += dt;
  c.time += c.delta;
  // With a source installed the time already comes from it, and adding dt would count it twice.
  if (!c.realtimeSource) c.realtime += dt;
}

void Time::Reset() {
  Clocks& c = TheClocks();
  // This also removes an installed wall clock, local offset and real-time source.
  c = Clocks{};
}

}  // namespace engine
