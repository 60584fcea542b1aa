#include "engine/HostStall.h"

#include <gtest/gtest.h>

namespace {

using engine::HostStall::Watch;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The watch's sums on a planted clock: what it wakes late by, what it is
// still asleep past when a limit reads it, and jitter that is no stall.
TEST(HostStall, TheWatchCountsLateWakesAndAStallStillGoingOn) {
  const Watch::Clock::time_point t0{};
  struct Case {
    const char* what;
    std::chrono::milliseconds wokeLate;  // after the due time; < 0: still asleep
    std::chrono::milliseconds readAfterDue;
    double seconds;
  } cases[] = {
      {"jitter within the slack", milliseconds(40), milliseconds(40), 0.0},
      {"a wake 5 s late", milliseconds(5000), milliseconds(5000), 5.0},
      {"asleep 7 s past its due time when read", milliseconds(-1), milliseconds(7000), 7.0},
      {"asleep past due by no more than the slack", milliseconds(-1), milliseconds(30), 0.0},
  };
  for (const Case& c : cases) {
    Watch watch;
    watch.Sleep(t0 + milliseconds(100));
    if (c.wokeLate >= milliseconds(0)) watch.Woke(t0 + milliseconds(100) + c.wokeLate);
    EXPECT_NEAR(watch.Seconds(t0 + milliseconds(100) + c.readAfterDue), c.seconds, 1e-3) << c.what;
  }

  // Several stalls add up; an awake watch adds nothing however late it is read.
  Watch watch;
  Watch::Clock::time_point now = t0;
  for (int i = 0; i < 3; ++i) {
    watch.Sleep(now + milliseconds(100));
    now += milliseconds(100) + seconds(2);
    watch.Woke(now);
  }
  EXPECT_NEAR(watch.Seconds(now + seconds(60)), 6.0, 1e-3);
}

// The kernel's pressure file: the "some" line's total, and nothing taken
// from a file without one.
TEST(HostStall, ThePressureTotalIsTheSomeLinesOwn) {
  const struct {
    const char* text;
    long long total;
  } cases[] = {
      {"some avg10=7.53 avg60=2.21 avg300=0.55 total=28770839\nfull avg10=1.00 avg60=0.10 avg300=0.00 total=51234\n",
       28770839},
      {"full avg10=0.00 avg60=0.00 avg300=0.00 total=9\nsome avg10=0.00 avg60=0.00 avg300=0.00 total=12\n", 12},
      {"", -1},
      {"some avg10=0.00 avg60=0.00 avg300=0.00\n", -1},
      {"some avg10=0.00 total=abc\n", -1},
      {"something total=5\n", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::HostStall::PressureTotal(c.text), c.total) << c.text;
}

}  // namespace
