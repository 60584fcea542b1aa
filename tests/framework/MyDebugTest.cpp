// Log line formats with a fixed clock, the visible flag and lazy formatting.
#include <chrono>

#include "FrameworkTestSupport.h"
#include "framework/MyDebug.h"

namespace frameworktest {
namespace {

using VORN::MyDebug;

// Each test starts with the clock fixed at 09:05:03 plus 1234567 ticks, so a stamped line always
// carries "[09:05:03.1234]" unless the test sets another time. Tests that expect Log or LogNet
// output switch the visible flag on themselves; the hidden-line test relies on starting with it
// off.
class MyDebugTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    SetClock(9, 5, 3, 1234567);
  }
  // A local (UTC+0) wall clock fixed at h:m:s plus `ticks` of 100 ns; every
  // read is counted.
  void SetClock(int h, int m, int s, int64_t ticks) {
    using namespace std::chrono;
    // A zero offset makes local time equal UTC, so h, m and s come out as passed in. Since this
    // resets the offset on every call, a test that wants another offset must set it after
    // SetClock.
    engine::Time::SetLocalUtcOffset(seconds(0));
    // Ticks of 100 ns become nanoseconds here: 1234567 ticks are 123456700 ns, or .1234567 s.
    const auto at = sys_days{year{2026} / 12 / 27} + hours(h) + minutes(m) + seconds(s) + nanoseconds(ticks * 100);
    // The lambda copies the instant but holds the fixture by pointer for counting, so it may be
    // called only while the fixture is alive.
    engine::Time::SetWallClock([this, at] {
      ++clockReads;
      return time_point_cast<system_clock::duration>(at);
    });
  }
  int clockReads = 0;
};

TEST_F(MyDebugTest, LineFormatsWithAFixedClock) {
  MyDebug::SetVisible(true);
  engine::LogCapture capture;
  MyDebug::Log("x");
  MyDebug::Log("y", "#FFFF00FF");
  MyDebug::LogNet("net");
  MyDebug::LogError("bad");
  // The cast selects the C string overload. Null text logs as an empty message, with colour and
  // time stamp still present.
  MyDebug::Log(static_cast<const char*>(nullptr));
  // Unlike LogError, this call adds no time stamp, so the whole expected line is "3 of four".
  MyDebug::LogErrorFormat("{0} of {1}", {3, "four"});
  const auto entries = capture.entries();
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0].message, "<color=#FF00FFFF>[09:05:03.1234] x</color>");
  EXPECT_EQ(entries[0].type, engine::LogType::Log);
  EXPECT_EQ(entries[1].message, "<color=#FFFF00FF>[09:05:03.1234] y</color>");
  EXPECT_EQ(entries[2].message, "<color=#00FFFFFF>[09:05:03.1234] net</color>");
  EXPECT_EQ(entries[2].type, engine::LogType::Log);
  EXPECT_EQ(entries[3].message, "[09:05:03.1234] bad");
  EXPECT_EQ(entries[3].type, engine::LogType::Error);
  EXPECT_EQ(entries[4].message, "<color=#FF00FFFF>[09:05:03.1234] </color>");
  EXPECT_EQ(entries[5].message, "3 of four");
  EXPECT_EQ(entries[5].type, engine::LogType::Error);
}

// Digits past the fourth are cut, not rounded. 9999999 ticks stay at 23:59:59.9999 instead of
// rolling over to midnight, and 999 ticks (99.9 microseconds) print as .0000, while 1000 ticks are
// the first to show .0001.
TEST_F(MyDebugTest, TimeHasFourTruncatedFractionalDigits) {
  struct Case {
    int h, m, s;
    int64_t ticks;
    const char* text;
  };
  const Case cases[] = {
      {23, 59, 59, 9999999, "23:59:59.9999"},
      {0, 0, 0, 0, "00:00:00.0000"},
      {12, 30, 7, 999, "12:30:07.0000"},
      {12, 30, 7, 1000, "12:30:07.0001"},
      {9, 5, 3, 1234567, "09:05:03.1234"},
  };
  MyDebug::SetVisible(true);
  for (const Case& c : cases) {
    SetClock(c.h, c.m, c.s, c.ticks);
    // A new capture for each case keeps the count at one and the line at index 0.
    engine::LogCapture capture;
    MyDebug::LogError("m");
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].message, std::string("[") + c.text + "] m");
  }
}

// 23:30 plus nine hours passes midnight and wraps to 08:30; 5000 ticks are half a millisecond,
// hence .0005.
TEST_F(MyDebugTest, LocalOffsetAppliesToTheTimeStamp) {
  using namespace std::chrono;
  SetClock(23, 30, 0, 5000);
  engine::Time::SetLocalUtcOffset(hours(9));
  engine::LogCapture capture;
  MyDebug::LogError("m");
  EXPECT_EQ(capture.entries().at(0).message, "[08:30:00.0005] m");
}

TEST_F(MyDebugTest, HiddenLinesReadNoClockAndBuildNothing) {
  engine::LogCapture capture;
  int built = 0;
  // Passing a callable defers building the text. The counter shows whether the logger ran it,
  // which it must not do while lines are hidden.
  auto make = [&built] {
    ++built;
    return std::string("expensive");
  };
  MyDebug::Log("x");
  MyDebug::LogNet("x");
  MyDebug::Log(make);
  MyDebug::LogNet(make);
  EXPECT_EQ(clockReads, 0);
  EXPECT_EQ(built, 0);
  EXPECT_TRUE(capture.entries().empty());

  MyDebug::SetVisible(true);
  MyDebug::Log(make);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(clockReads, 1);
  EXPECT_EQ(capture.entries().at(0).message, "<color=#FF00FFFF>[09:05:03.1234] expensive</color>");
}

TEST_F(MyDebugTest, ErrorsIgnoreTheVisibleFlag) {
  engine::LogCapture capture;
  MyDebug::LogError("e");
  EXPECT_EQ(capture.Count(engine::LogType::Error, "[09:05:03.1234] e"), 1u);
  EXPECT_EQ(clockReads, 1);
}

// The logger is switched back on before the calls, so the empty capture shows that the Debug calls
// themselves emit nothing, not that a disabled logger swallowed them.
TEST_F(FrameworkTest, DebugFacadeIsSilentEvenWithTheLoggerOn) {
  Debug::logger();  // first use switches the logger off
  EXPECT_FALSE(engine::Log::IsEnabled());
  Debug::logger().SetLogEnabled(true);
  engine::LogCapture capture;
  Debug::Log("a");
  Debug::LogError("b", nullptr);
  Debug::LogFormat("{0}", 1);
  Debug::Assert(false, "c");
  Debug::LogWarningFormat("{0}", 2);
  EXPECT_TRUE(capture.entries().empty());
  EXPECT_TRUE(engine::Log::IsEnabled());
}

}  // namespace
}  // namespace frameworktest
