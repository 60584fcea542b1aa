/*
 * Replays recorded operations on DateTime and TimeSpan and compares the results as text, then
 * checks by hand what the vectors leave out. A vector names an operation and its arguments;
 * RunCase carries it out and writes the result in the vector file's form, with exceptions turned
 * into text as well. The local time zone and the UTC clock are process-wide settings, so a test
 * that replaces one puts it back before the next test runs.
 */
#include "runtime/DateTime.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <sstream>

#include "tests/runtime/VectorSupport.h"
#include "tests/support/Fixtures.h"

namespace {

using runtime::DateTime;
using runtime::DateTimeKind;
using runtime::TimeSpan;
using vorn::test::ResultOrException;

// Any name other than "Utc" and "Local" gives Unspecified.
DateTimeKind KindOf(const std::string& name) {
  if (name == "Utc") return DateTimeKind::Utc;
  if (name == "Local") return DateTimeKind::Local;
  return DateTimeKind::Unspecified;
}

// Shows the kind next to the ticks because == on DateTime ignores it: a result with the right
// ticks and the wrong kind would otherwise pass.
std::string Show(const DateTime& d) {
  return std::to_string(d.Ticks()) + " " + std::string(runtime::DateTimeKindName(d.Kind()));
}

double D(const std::string& s) { return std::strtod(s.c_str(), nullptr); }
int64_t L(const std::string& s) { return std::stoll(s); }

// Doubles are compared by value, so that "1E-07" and our own digits agree.
std::string RunCase(const std::string& op, const std::vector<std::string>& a, const std::string& rest) {
  // A date takes two arguments, ticks and then kind, which is why the amount to add is a[2].
  auto at = [&](size_t i) { return DateTime(L(a[i]), KindOf(a[i + 1])); };
  if (op == "parse") {
    std::string text = rest;
    // The file writes a NUL character as "\0". The replacement needs an explicit length, since a
    // plain literal would end at the NUL and insert nothing. The text comes from rest, not from
    // the split arguments, to keep its blanks.
    for (size_t p; (p = text.find("\\0")) != std::string::npos;) text.replace(p, 2, std::string(1, '\0'));
    return Show(DateTime::ParseExact(text));
  }
  if (op == "ctor") {
    return Show(DateTime(std::stoi(a[0]), std::stoi(a[1]), std::stoi(a[2]), std::stoi(a[3]), std::stoi(a[4]),
                         std::stoi(a[5])));
  }
  if (op == "ticks") return Show(DateTime(L(a[0])));
  if (op == "fields") {
    const DateTime d(L(a[0]));
    std::ostringstream out;
    out << d.Year() << ' ' << d.Month() << ' ' << d.Day() << ' ' << d.Hour() << ' ' << d.Minute() << ' ' << d.Second()
        << ' ' << d.Millisecond() << ' ' << static_cast<int>(d.DayOfWeek()) << ' ' << d.DayOfYear();
    return out.str();
  }
  if (op == "addmonths") return Show(at(0).AddMonths(std::stoi(a[2])));
  if (op == "addyears") return Show(at(0).AddYears(std::stoi(a[2])));
  if (op == "addticks") return Show(at(0).AddTicks(L(a[2])));
  if (op == "addseconds") return Show(at(0).AddSeconds(D(a[2])));
  if (op == "adddays") return Show(at(0).AddDays(D(a[2])));
  if (op == "addms") return Show(at(0).AddMilliseconds(D(a[2])));
  if (op == "unix") return Show(DateTime::FromUnixSeconds(static_cast<int64_t>(L(a[0]))));
  // FromUnixSeconds is called with a signed and with an unsigned argument, and the cast chooses
  // which. stoull also reads values above the signed 64-bit maximum.
  if (op == "unixu") return Show(DateTime::FromUnixSeconds(static_cast<uint64_t>(std::stoull(a[0]))));
  if (op == "tounix") return std::to_string(at(0).ToUnixSeconds());
  // A format may hold blanks, so it is cut from rest just after the ticks and one blank: for "0
  // HH:mm dd" that is position 2.
  if (op == "fmt") return DateTime(L(a[0])).ToString(rest.substr(a[0].size() + 1));
  if (op == "tolocal") return Show(at(0).ToLocalTime());
  if (op == "toutc") return Show(at(0).ToUniversalTime());
  if (op == "ts_fromseconds") return std::to_string(TimeSpan::FromSeconds(D(a[0])).Ticks());
  if (op == "ts_fromms") return std::to_string(TimeSpan::FromMilliseconds(D(a[0])).Ticks());
  if (op == "ts_fromdays") return std::to_string(TimeSpan::FromDays(D(a[0])).Ticks());
  // The leading "=" tells the test that the bits of a double follow, so it converts the expected
  // decimal text the same way. A total of 1.5 becomes "=4609434218613702656".
  if (op == "ts_totalseconds") return "=" + std::to_string(std::bit_cast<uint64_t>(TimeSpan(L(a[0])).TotalSeconds()));
  if (op == "ts_totalms") return "=" + std::to_string(std::bit_cast<uint64_t>(TimeSpan(L(a[0])).TotalMilliseconds()));
  if (op == "ts_totaldays") return "=" + std::to_string(std::bit_cast<uint64_t>(TimeSpan(L(a[0])).TotalDays()));
  if (op == "ts_parts") {
    const TimeSpan t(L(a[0]));
    std::ostringstream out;
    out << t.Days() << ' ' << t.Hours() << ' ' << t.Minutes() << ' ' << t.Seconds() << ' ' << t.Milliseconds();
    return out.str();
  }
  if (op == "ts_c") return TimeSpan(L(a[0])).ToString();
  // This text matches no recorded result, so an operation that is not handled here fails its line
  // instead of being passed over.
  return "unknown op " + op;
}

// Pins the local zone to a fixed nine hours ahead of UTC, so that tolocal and toutc give the
// recorded results on any machine. TearDown also runs after a failed test, so the zone does not
// leak into later ones.
class DateTimeVectors : public ::testing::Test {
 protected:
  void SetUp() override { runtime::SetLocalTimeZone(runtime::FixedTimeZone(TimeSpan(9, 0, 0))); }
  void TearDown() override { runtime::ResetLocalTimeZone(); }
};

TEST_F(DateTimeVectors, MatchTheRuntime) {
  const auto lines = vorn::test::FixtureLines("reference/datetime/vectors.txt");
  ASSERT_GT(lines.size(), 150u);
  for (const auto& line : lines) {
    auto [input, expected] = vorn::test::SplitVector(line);
    const auto space = input.find(' ');
    const std::string op = input.substr(0, space);
    // Both forms are kept: args for operations with separate values, and rest for those whose text
    // may contain blanks.
    const std::string rest = space == std::string::npos ? "" : input.substr(space + 1);
    std::vector<std::string> args;
    std::istringstream in(rest);
    for (std::string t; in >> t;) args.push_back(t);
    const std::string got = ResultOrException([&] { return RunCase(op, args, rest); });
    // An expected exception is left as text, so a number where a refusal was due shows up as a
    // mismatch.
    if (got.size() > 1 && got[0] == '=' && expected[0] != '!') {
      const double want = D(expected);
      EXPECT_EQ(got, "=" + std::to_string(std::bit_cast<uint64_t>(want))) << input << " (expected " << expected << ")";
    } else {
      EXPECT_EQ(got, expected) << input;
    }
  }
}

TEST(DateTime, ComparisonsIgnoreTheKind) {
  const DateTime utc(1000, DateTimeKind::Utc);
  const DateTime local(1000, DateTimeKind::Local);
  EXPECT_EQ(utc, local);
  EXPECT_LT(DateTime(999, DateTimeKind::Local), utc);
  EXPECT_GT(DateTime::MaxValue(), utc);
  // The difference of two dates is a TimeSpan, counted in ticks.
  EXPECT_EQ((DateTime(5000) - DateTime(1000)).Ticks(), 4000);
}

TEST(DateTime, ClockIsReplaceable) {
  const int64_t fixed = DateTime(2024, 1, 19, 16, 25, 45, DateTimeKind::Utc).Ticks();
  // The replacement clock returns UTC ticks. Now() then applies the zone set below: 16:25:45 less
  // five hours is 11:25:45.
  runtime::SetUtcClock([fixed] { return fixed; });
  runtime::SetLocalTimeZone(runtime::FixedTimeZone(TimeSpan(-5, 0, 0)));
  EXPECT_EQ(DateTime::UtcNow().Ticks(), fixed);
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss"), "2024-01-19 11:25:45");
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  // Without these resets, later tests in the same process would still see the fixed time and zone.
  runtime::ResetUtcClock();
  runtime::ResetLocalTimeZone();
  // Back on the system clock: some time after this code was written.
  EXPECT_GT(DateTime::UtcNow().Year(), 2023);
}

TEST(DateTime, ProcessTimeZoneRoundTrips) {
  // Whatever the machine's zone, UTC -> local -> UTC comes back outside
  // transition hours; mid-January noon is far from any change.
  const DateTime utc(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc);
  // No fixed zone is set here, so the conversion uses the machine's own rules.
  const DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.ToUniversalTime().Ticks(), utc.Ticks());
}

TEST(DateTime, ParseExactRejectsOtherLayoutsClearly) {
  // Caught by hand because the message is checked too: it must quote the text that was refused.
  try {
    DateTime::ParseExact("2024-04-30T10:00:00");
    FAIL() << "no exception";
  } catch (const runtime::FormatException& e) {
    EXPECT_NE(std::string(e.what()).find("2024-04-30T10:00:00"), std::string::npos) << e.what();
  }
  // A layout that is not supported raises a different exception from a text that does not fit its
  // layout.
  EXPECT_THROW(DateTime::ParseExact("10:00", "HH:mm"), runtime::NotSupportedException);
  EXPECT_EQ(DateTime::ParseExact("30.04.2024", "dd.MM.yyyy").Ticks(), DateTime(2024, 4, 30).Ticks());
}

TEST(DateTime, UnixSecondsRoundTripAtTheEdges) {
  // The two large values are the first and last whole seconds of the years 1 to 9999, the ends of
  // DateTime's range. -1 is the second just before the epoch, where rounding of negative values
  // matters.
  for (int64_t s : {int64_t{0}, int64_t{-62135596800}, int64_t{253402300799}, int64_t{1705681545}, int64_t{-1}}) {
    EXPECT_EQ(DateTime::FromUnixSeconds(s).ToUnixSeconds(), s) << s;
  }
}

TEST(TimeSpan, ArithmeticOverflowIsAnError) {
  EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), runtime::OverflowException);
  EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), runtime::OverflowException);
  // The minimum has no positive counterpart in 64 bits: 2^63 is one more than the maximum.
  EXPECT_THROW(-TimeSpan::MinValue(), runtime::OverflowException);
  EXPECT_EQ((TimeSpan(1, 0, 0) - TimeSpan(0, 30, 0)).TotalMinutes(), 30.0);
  // Leaving the range of dates is reported as an argument out of range, unlike the overflow in
  // TimeSpan's own arithmetic.
  EXPECT_THROW(DateTime(100) - TimeSpan::MinValue(), runtime::ArgumentOutOfRangeException);
}

}  // namespace
