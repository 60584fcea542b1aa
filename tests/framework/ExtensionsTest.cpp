/*
 * Checks the Arvelin::Extensions helpers in two ways. A tab-separated fixture of recorded results
 * is replayed line by line: each operation name goes through RunOp, which parses the text inputs,
 * calls one helper and turns the result or a caught exception back into text for a string
 * comparison. The other tests state their expectations in code and cover overloads, null inputs,
 * engine objects and limits. One test installs its own UTC clock, which is global state and has to
 * be reset before the test ends.
 */
#include "framework/Extensions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "engine/GameObject.h"
#include "runtime/Exceptions.h"
#include "tests/support/Fixtures.h"

using vorn::test::SplitTabs;

namespace ext = Arvelin::Extensions;
using runtime::DateTime;
using runtime::DateTimeKind;
using runtime::FormatArg;
using runtime::TimeSpan;

namespace {

// Joins ticks, kind and formatted text, so one string comparison covers the instant, its kind and
// its printed form. The clock part is last and has 16 characters, as in "17:30:00.0000000"; the
// vector test cuts its strings by that length, so a change of format here must be matched there.
std::string DateText(const DateTime& d) {
  return std::to_string(d.Ticks()) + " " + std::string(runtime::DateTimeKindName(d.Kind())) + " " +
         d.ToString("yyyy-MM-dd HH:mm:ss.fffffff");
}

// Reads a comma-separated list of integers, so "5,10" gives two arguments. The word "null" and an
// empty text both give no arguments. A field that is not a number makes std::stoi throw, which
// RunOp does not catch.
std::vector<FormatArg> Args(const std::string& list) {
  std::vector<FormatArg> args;
  if (list == "null" || list.empty()) return args;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    // For the last field comma is npos, so the length becomes a huge number and substr cuts it at
    // the end of the text.
    args.emplace_back(static_cast<int32_t>(std::stoi(list.substr(start, comma - start))));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return args;
}

// Parses straight to float, because going through double first could round twice and give a
// neighbouring value. Text that is no number gives 0 and no exception.
float ParseFloat(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

// Runs one operation the way the reference program does; errors as "!Kind".
std::string RunOp(const std::string& op, const std::vector<std::string>& a) {
  // Only the two exception kinds that the vectors name are turned into text. Anything else, such
  // as std::invalid_argument from std::stoll, leaves the function and fails the test.
  try {
    if (op == "money_long") return ext::ToStringMoney(static_cast<int64_t>(std::stoll(a[0])));
    if (op == "money_ulong") return ext::ToStringMoney(static_cast<uint64_t>(std::stoull(a[0])));
    if (op == "money_float") return ext::ToStringMoney(ParseFloat(a[0]));
    if (op == "money_double") return ext::ToStringMoney(std::strtod(a[0].c_str(), nullptr));
    if (op == "stat_long") return ext::ToStringStat(static_cast<int64_t>(std::stoll(a[0])));
    if (op == "stat_ulong") return ext::ToStringStat(static_cast<uint64_t>(std::stoull(a[0])));
    if (op == "stat_float") return ext::ToStringStat(ParseFloat(a[0]));
    if (op == "stat_double") return ext::ToStringStat(std::strtod(a[0].c_str(), nullptr));
    if (op == "round_float") return ext::ToStringRound(ParseFloat(a[0]));
    if (op == "floor_float") return ext::ToStringFloor(ParseFloat(a[0]));
    if (op == "format_count") return std::to_string(ext::FormatCount(a[0]));
    if (op == "try_format") {
      const auto args = Args(a[1]);
      // The output stays optional so that a missing text, shown as "(none)", can be told from an
      // empty one.
      std::optional<std::string> out;
      const bool ok = ext::TryFormat(a[0], out, args);
      // The tab between flag and text matches the way the vector test joins its two expected
      // fields.
      return std::string(ok ? "True" : "False") + "\t" + out.value_or("(none)");
    }
    if (op == "to_utc") return DateText(ext::ToDateTimeUtc(a[0]));
    if (op == "unix_to_utc") return DateText(ext::UnixTimeToDateTimeUtc(static_cast<int64_t>(std::stoll(a[0]))));
    if (op == "utc_to_unix") {
      // Any word other than "Utc" and "Local" selects Unspecified.
      const DateTimeKind kind = a[1] == "Utc" ? DateTimeKind::Utc : a[1] == "Local" ? DateTimeKind::Local : DateTimeKind::Unspecified;
      return std::to_string(ext::DateTimeToUnixTime(DateTime(std::stoll(a[0]), kind)));
    }
    if (op == "as_datetime") return DateText(ext::AsDateTime(a.empty() ? "" : a[0]));
    if (op == "to_log") return ext::ToLog(DateTime(std::stoll(a[0])));
    return "unknown";
  } catch (const runtime::FormatException&) {
    return "!FormatException";
  } catch (const runtime::ArgumentOutOfRangeException&) {
    return "!ArgumentOutOfRangeException";
  }
}

}  // namespace

// Each line holds an operation, its inputs and its recorded result. An operation that RunOp does
// not know returns "unknown" and so shows up as a mismatch rather than being skipped.
TEST(Extensions, MatchesTheRuntimeVectors) {
  int checked = 0;
  for (const std::string& line : vorn::test::FixtureLines("reference/framework/extensions_vectors.txt")) {
    auto parts = SplitTabs(line);
    const std::string op = parts[0];
    if (op == "version_text" || op == "version_code") continue;  // see UtilsTest
    // The inputs are all but the result (try_format's result has two fields).
    const size_t resultFields = op == "try_format" && parts.back().rfind('!', 0) != 0 ? 2 : 1;
    std::string expected = parts[parts.size() - resultFields];
    if (resultFields == 2) expected += "\t" + parts.back();
    // With the five fields try_format, "{0}", "5", "True", "5" the result takes two, which leaves
    // "{0}" and "5" as inputs.
    const std::vector<std::string> inputs(parts.begin() + 1, parts.end() - static_cast<long>(resultFields));
    std::string actual = RunOp(op, inputs);
    if (op == "as_datetime" && inputs[0] == "17:30") {
      // A time alone takes today's date: compare the clock part only.
      ASSERT_EQ(actual.rfind(' '), actual.size() - 17);
      expected = expected.substr(expected.size() - 16);
      actual = actual.substr(actual.size() - 16);
    }
    EXPECT_EQ(actual, expected) << line;
    ++checked;
  }
  // Without a lower bound, a fixture that had lost most of its lines would still pass.
  EXPECT_GT(checked, 200);
}

TEST(Extensions, ItemCountLevelAndRoundingTable) {
  EXPECT_EQ(ext::ToStringItemCount(99, 99), "99");
  // The cap is shown with a plus sign only when the count is above it; 99 of 99 stays plain.
  EXPECT_EQ(ext::ToStringItemCount(100, 99), "99+");
  EXPECT_EQ(ext::ToStringItemCount(5, 0), "0+");
  EXPECT_EQ(ext::ToStringItemCount(int64_t{-1}, int64_t{0}), "-1");
  // The two values differ only in the last digit, so a detour through double would lose the
  // difference.
  EXPECT_EQ(ext::ToStringItemCount(INT64_MAX, INT64_MAX - 1), "9223372036854775806+");
  EXPECT_EQ(ext::ToStringLevel(7), "LV.7");
  EXPECT_EQ(ext::ToStringLevel(12345), "LV.12345");
  EXPECT_EQ(ext::ToStringLevel(int16_t{-3}), "LV.-3");
  EXPECT_EQ(ext::ToStringLevel(int64_t{1200}), "LV.1200");
  // A tie goes to the even neighbour here, so 2.5 gives 2 and 3.5 gives 4, while ToStringStat
  // takes 2.5 up to 3.
  EXPECT_EQ(ext::ToStringRound(2.5f), "2");
  EXPECT_EQ(ext::ToStringStat(2.5f), "3");
  EXPECT_EQ(ext::ToStringRound(3.5f), "4");
  EXPECT_EQ(ext::ToStringRound(1234.6f), "1,235");
  EXPECT_EQ(ext::ToStringFloor(2.9f), "2");
  // The floor goes towards negative infinity; cutting off the fraction would give 0.
  EXPECT_EQ(ext::ToStringFloor(-0.5f), "-1");
  EXPECT_EQ(ext::ToStringMoney(int16_t{-1234}), "-1,234");
  EXPECT_EQ(ext::ToStringMoney(1234567), "1,234,567");
  // This value does not fit a signed 64-bit integer, so it needs an unsigned path of its own.
  EXPECT_EQ(ext::ToStringMoney(UINT64_MAX), "18,446,744,073,709,551,615");
  EXPECT_EQ(ext::ToStringMoney(0.5f), "1");
  EXPECT_EQ(ext::ToStringStat(uint16_t{65535}), "65,535");
  EXPECT_EQ(ext::ToStringStat(uint32_t{4000000000u}), "4,000,000,000");
}

TEST(Extensions, FloatTests) {
  const float inf = INFINITY, nan = NAN;
  EXPECT_TRUE(ext::IsInfinity(inf));
  EXPECT_TRUE(ext::IsInfinity(-inf));
  EXPECT_TRUE(ext::IsPositiveInfinity(inf));
  EXPECT_FALSE(ext::IsPositiveInfinity(-inf));
  EXPECT_TRUE(ext::IsNegativeInfinity(-inf));
  EXPECT_FALSE(ext::IsNegativeInfinity(nan));
  EXPECT_TRUE(ext::IsNaN(nan));
  EXPECT_FALSE(ext::IsNaN(1.0f));
  // Just below the largest finite float, which is about 3.4028e38.
  EXPECT_FALSE(ext::IsInfinity(3.4e38f));
}

TEST(Extensions, GuardedFormatting) {
  const std::vector<FormatArg> one{5}, two{5, 10}, none;
  // With too few arguments the pattern comes back unchanged instead of throwing.
  EXPECT_EQ(ext::FormatSafe("{0} of {1}", one), "{0} of {1}");
  EXPECT_EQ(ext::FormatSafe("{0} of {1}", two), "5 of 10");
  EXPECT_EQ(ext::FormatSafe("{0} of {1}", none), "{0} of {1}");
  EXPECT_EQ(ext::FormatSafe("{0} of {1}", 5, 10), "5 of 10");
  EXPECT_EQ(ext::FormatSafe("{0}"), "{0}");
  std::optional<std::string> out;
  // The two failures leave different outputs: with no arguments the pattern itself is handed back,
  // with some but too few the output is emptied.
  EXPECT_FALSE(ext::TryFormat("{0}", out, none));
  EXPECT_EQ(out, "{0}");
  EXPECT_FALSE(ext::TryFormat("{0}{1}", out, one));
  EXPECT_EQ(out, std::nullopt);
  EXPECT_TRUE(ext::IsValidFormat("{1}{0}", two));
  EXPECT_TRUE(ext::IsInvalidFormat("{1}{0}", one));
  EXPECT_TRUE(ext::IsValidFormat("{1}", none));  // the count does not see {1} alone
  // What the count does not see still reaches the formatter.
  EXPECT_THROW(ext::FormatSafe("{0}{2}", one), runtime::FormatException);
  EXPECT_EQ(ext::Format("{0}-{1}-{2}", 1, "b", 2.5), "1-b-2.5");
  // Format has no guard in front of it, so a missing argument surfaces as an exception.
  EXPECT_THROW(ext::Format("{1}", 1), runtime::FormatException);
}

TEST(Extensions, TextHelpers) {
  EXPECT_EQ(ext::Concat(std::nullopt, nullptr), "");
  EXPECT_EQ(ext::Concat("a", nullptr), "a");
  EXPECT_EQ(ext::Concat(std::nullopt, "b"), "b");
  EXPECT_EQ(ext::Concat("x=", 5), "x=5");
  EXPECT_EQ(ext::Concat("t:", true), "t:True");
  EXPECT_TRUE(ext::IsNullOrEmptyString(std::optional<std::string>()));
  EXPECT_TRUE(ext::IsNullOrEmptyString(""));
  // The cast picks the C string overload; a bare nullptr does not say which pointer type is meant.
  EXPECT_TRUE(ext::IsNullOrEmptyString(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(ext::IsNullOrEmptyString("  "));
  EXPECT_FALSE(ext::IsNullOrEmptyString(std::string(" ")));
  EXPECT_EQ(ext::RemoveCloneSuffix("Panel(Clone)(Clone)"), "Panel");
  EXPECT_EQ(ext::RemoveCloneSuffix("A(Clone)B"), "AB");
  EXPECT_EQ(ext::RemoveCloneSuffix("((Clone)Clone)"), "(Clone)");  // one pass
  // Both matches go, b-an-an-a, which leaves "ba".
  EXPECT_EQ(ext::Remove("banana", "an"), "ba");
  // Matches do not overlap: the first two letters are taken and the single one left over is no
  // match.
  EXPECT_EQ(ext::Remove("aaa", "aa"), "a");
  EXPECT_EQ(ext::Remove("abc", ""), "abc");
  EXPECT_EQ(ext::Remove("Abc", "a"), "Abc");

  std::string builder = "C";
  // The items go in as one block in their own order, not each in front of the last, which would
  // give "BAC". The builder itself is changed, and the next checks build on that.
  EXPECT_EQ(ext::InsertFront(builder, std::vector<std::string>{"A", "B"}), "ABC");
  EXPECT_EQ(ext::InsertFront(builder, std::vector<std::string>{}), "ABC");
  EXPECT_EQ(ext::AppendArray(builder, std::vector<std::string>{"D", "E"}), "ABCDE");
  // Caught by hand because the message is checked too: it has to name the parameter.
  try {
    ext::AppendArray(builder, nullptr);
    ADD_FAILURE();
  } catch (const runtime::ArgumentNullException& e) {
    EXPECT_NE(std::string(e.what()).find("values"), std::string::npos);
  }
  EXPECT_THROW(ext::InsertFront(builder, nullptr), runtime::ArgumentNullException);
  ext::Clear(builder);
  EXPECT_EQ(builder, "");
}

TEST(Extensions, UnixTimeRoundTripsAndNow) {
  // The last two values are the final second of year 9999 and the first second of year 1, the two
  // ends of the DateTime range.
  for (int64_t s : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{1700000000}, int64_t{253402300799}, int64_t{-62135596800}}) {
    EXPECT_EQ(ext::DateTimeToUnixTime(ext::UnixTimeToDateTimeUtc(s)), s) << s;
  }
  EXPECT_EQ(ext::UnixTimeToDateTimeUtc(uint64_t{0}).Kind(), DateTimeKind::Utc);
  // One second past the largest value that the loop above accepts.
  EXPECT_THROW(ext::UnixTimeToDateTimeUtc(uint64_t{253402300800}), runtime::ArgumentOutOfRangeException);
  // A fraction of a second is lost.
  EXPECT_EQ(ext::DateTimeToUnixTime(DateTime(1970, 1, 1, 0, 0, 5, 999, DateTimeKind::Utc)), 5);
  // No time-zone conversion: a local value gives its wall-clock seconds.
  EXPECT_EQ(ext::DateTimeToUnixTime(DateTime(1970, 1, 2, 0, 0, 0, DateTimeKind::Local)), 86400);

  // Fixes the current time so that the differences below are exact and do not depend on when the
  // test runs.
  runtime::SetUtcClock([] { return DateTime(2025, 6, 1, 12, 0, 0, DateTimeKind::Utc).Ticks(); });
  const int64_t now = ext::DateTimeToUnixTime(DateTime(2025, 6, 1, 12, 0, 0, DateTimeKind::Utc));
  // The result is the given time minus now, so a moment one hour ago is negative.
  EXPECT_EQ(ext::UnixTimeToSubtractNowUtc(now - 3600).Ticks(), -TimeSpan::TicksPerHour);
  EXPECT_EQ(ext::UnixTimeToSubtractNowUtc(now + 90).Ticks(), 90 * TimeSpan::TicksPerSecond);
  // The double overload keeps the fraction: 1.5 seconds, written as 15 / 10 to stay in whole
  // ticks.
  EXPECT_EQ(ext::UnixTimeToSubtractNowUtc(static_cast<double>(now) + 1.5).Ticks(), 15 * TimeSpan::TicksPerSecond / 10);
  EXPECT_THROW(ext::UnixTimeToSubtractNowUtc(int64_t{300000000000}), runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(ext::UnixTimeToSubtractNowUtc(-1e12), runtime::ArgumentOutOfRangeException);
  // The clock is shared by the whole program. The checks above are EXPECT, so a failed comparison
  // still reaches this line.
  runtime::ResetUtcClock();
}

TEST(Extensions, DateTexts) {
  EXPECT_EQ(ext::ToDateTimeUtc("2024-03-01").Hour(), 0);
  const DateTime t = ext::ToDateTimeUtc("2024-03-01 17:30:00");
  EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(t.Hour(), 17);
  // The hour needs two digits.
  EXPECT_THROW(ext::ToDateTimeUtc("2024-03-01 7:30:00"), runtime::FormatException);
  // The fraction has four digits, so 42 milliseconds print as 0420.
  EXPECT_EQ(ext::ToLog(DateTime(2024, 1, 5, 9, 5, 3, 42)), "09:05:03.0420");
  EXPECT_EQ(ext::ToFormat(DateTime(2024, 1, 5, 23, 5, 3)), "2024-01-05 23:05:03");
  // Text without a date gives the smallest value, where ToDateTimeUtc throws on text it cannot
  // read.
  EXPECT_EQ(ext::AsDateTime("no date here"), DateTime::MinValue());
  // A text marked as UTC with Z still comes back with the Local kind.
  EXPECT_EQ(ext::AsDateTime("2024-01-05 17:30:00Z").Kind(), DateTimeKind::Local);
}

TEST(Extensions, NullTestsAndEngineObjects) {
  engine::GameObject* go = engine::GameObject::Create("Panel(Clone)(Clone)");
  // Taken before the object is destroyed, so that the checks further down can look at a reference
  // whose target is gone.
  engine::Ref<engine::GameObject> ref(go);
  ext::RemoveCloneSuffix(go);
  EXPECT_EQ(go->name(), "Panel");
  EXPECT_FALSE(ext::IsNull(go));
  EXPECT_TRUE(ext::IsNotNull(ref));
  engine::Object::DestroyImmediate(go);
  // Destroyed: null by the engine's test, not by the plain reference test.
  EXPECT_TRUE(ext::IsNull(ref));
  EXPECT_TRUE(ext::IsNullEngineObject(ref));
  EXPECT_FALSE(ext::IsNullNativeObject(ref));
  EXPECT_TRUE(ext::IsNotNullNativeObject(ref));
  ext::RemoveCloneSuffix(static_cast<engine::Object*>(nullptr));

  int value = 1;
  const int* none = nullptr;
  EXPECT_TRUE(ext::IsNull(none));
  EXPECT_TRUE(ext::IsNotNull(&value));
  EXPECT_TRUE(ext::IsNull(std::shared_ptr<int>()));
  // A reference that never had a target is null by the plain test as well, unlike the destroyed
  // one above.
  EXPECT_TRUE(ext::IsNullNativeObject(engine::Ref<engine::GameObject>()));
}

TEST(Extensions, IsKindOfFollowsTheAncestorChain) {
  const engine::TypeInfo* go = &engine::GameObject::StaticType();
  const engine::TypeInfo* obj = &engine::Object::StaticType();
  // A type counts as a kind of itself. The relation runs from derived to base only, and a null on
  // either side gives false.
  EXPECT_TRUE(ext::IsKindOf(go, go));
  EXPECT_TRUE(ext::IsKindOf(go, obj));
  EXPECT_FALSE(ext::IsKindOf(obj, go));
  EXPECT_FALSE(ext::IsKindOf(nullptr, go));
  EXPECT_FALSE(ext::IsKindOf(go, nullptr));
}
