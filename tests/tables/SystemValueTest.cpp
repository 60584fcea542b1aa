// The system value table's typed getters, their other names, the TYPE-driven
// GetValue and the network interval cache.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Log.h"
#include "runtime/Convert.h"
#include "runtime/Exceptions.h"
#include "tables/TableExceptions.h"
#include "tables/gen/cSystemValueTable.h"

using namespace VORN;
using runtime::NrbfValue;

namespace {

// Exercises one system value table through rows that hold a key, a TYPE word and a loosely typed
// value. The named getters convert the stored value to the type asked for, the TryGet forms turn a
// failed conversion into a log entry plus the default, and GetValue lets the row's TYPE word pick
// the result type. The fixture owns the table, and each test fills it through Put before reading.
// The network interval is cached apart from the rows and has to be refreshed by its own call after
// they change.
class SystemValues : public ::testing::Test {
 protected:
  // Each test starts from an empty store, so the keys a test uses come only from its own Put
  // calls.
  void SetUp() override { table.New(); }
  // TYPE and VALUE are stored independently: a row may say INT32 and hold the text "12", which is
  // what makes the getters convert.
  void Put(std::string key, std::string type, NrbfValue value) {
    auto r = std::make_shared<cSystemValueTable::Record>();
    r->SYSTEMVALUEKEY = std::move(key);
    r->TYPE = std::move(type);
    r->VALUE = std::move(value);
    table.AddRecord(r);
  }
  cSystemValueTable table{"SystemValueTable"};
};

// The default answers only for an absent key. A key that is present always goes through
// conversion, whatever its TYPE word says.
TEST_F(SystemValues, GettersConvertOrThrowAndMissingKeysGiveTheDefault) {
  Put("TEXT_12", "INT32", NrbfValue::String("12"));
  Put("TEXT_1_5", "SINGLE", NrbfValue::String("1.5"));
  Put("BIG", "INT32", NrbfValue::Int32(300));
  Put("HALF", "DOUBLE", NrbfValue::Double(2.5));
  Put("WORD", "STRING", NrbfValue::String("abc"));
  Put("NOTHING", "INT32", NrbfValue::Null());
  Put("ON", "BOOL", NrbfValue::String("True"));
  EXPECT_EQ(table.GetInt8("MISSION_RESET_MAX_COUNT", 15), 15);
  EXPECT_EQ(table.GetInt32("ABSENT", -7), -7);
  EXPECT_EQ(table.GetString("ABSENT", "dflt"), "dflt");
  EXPECT_EQ(table.GetInt32("TEXT_12", 0), 12);
  EXPECT_EQ(table.GetSingle("TEXT_1_5", 0), 1.5f);
  // Halves round to the even neighbour, so 2.5 gives 2; the INT32 case of GetValue below turns 3.5
  // into 4.
  EXPECT_EQ(table.GetInt32("HALF", 0), 2);
  EXPECT_EQ(table.GetInt16("BIG", 0), 300);
  EXPECT_EQ(table.GetString("HALF", ""), "2.5");
  // A null value under a present key converts to the type's zero or empty text, so the defaults 9
  // and "x" are not used.
  EXPECT_EQ(table.GetInt64("NOTHING", 9), 0);
  EXPECT_EQ(table.GetString("NOTHING", "x"), "");
  EXPECT_TRUE(table.GetBoolean("ON", false));
  // A failed conversion is an error, not the default.
  EXPECT_THROW(table.GetInt8("BIG", 15), runtime::OverflowException);
  // 300 is above the 255 limit of an unsigned byte, while the same row reads well as a 16-bit
  // value.
  EXPECT_THROW(table.GetUInt8("BIG", 1), runtime::OverflowException);
  EXPECT_THROW(table.GetInt32("WORD", 1), runtime::FormatException);
  EXPECT_THROW(table.GetFloat("WORD", 10), runtime::FormatException);
  // Text must spell a truth value to become a boolean; digits in a string do not count, unlike a
  // stored number.
  EXPECT_THROW(table.GetBoolean("TEXT_12", false), runtime::FormatException);
}

TEST_F(SystemValues, TryGetLogsAndFallsBack) {
  Put("BIG", "INT32", NrbfValue::Int32(300));
  Put("WORD", "STRING", NrbfValue::String("abc"));
  Put("GOOD", "SINGLE", NrbfValue::Single(0.25f));
  // The capture has to exist before the getters run, since the counts below come from what it
  // collected.
  engine::LogCapture log;
  EXPECT_EQ(table.TryGetInt8("BIG", 15), 15);
  EXPECT_EQ(table.TryGetSingle("WORD", 10.0f), 10.0f);
  EXPECT_EQ(table.TryGetSingle("GOOD", 10.0f), 0.25f);
  EXPECT_EQ(table.TryGetInt32("ABSENT", 4), 4);
  EXPECT_EQ(log.Count(engine::LogType::Error, "SystemValue BIG"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error, "SystemValue WORD"), 1u);
  // Two entries in total: neither the successful read nor the absent key logs anything.
  EXPECT_EQ(log.entries().size(), 2u);
}

TEST_F(SystemValues, EveryOtherNameIsTheSameGetter) {
  Put("V", "INT32", NrbfValue::Int32(100));
  Put("F", "SINGLE", NrbfValue::Single(0.5f));
  Put("B", "BOOL", NrbfValue::Boolean(true));
  const auto& t = table;
  // Every result is widened to double so that getters of different return types fit one array; 100
  // and 0.5 are exact in each type used.
  const std::pair<std::function<double()>, std::function<double()>> pairs[] = {
      {[&] { return t.GetBool("B", false); }, [&] { return t.GetBoolean("B", false); }},
      {[&] { return t.GetSByte("V", 0); }, [&] { return t.GetInt8("V", 0); }},
      {[&] { return t.GetByte("V", 0); }, [&] { return t.GetUInt8("V", 0); }},
      {[&] { return t.GetShort("V", 0); }, [&] { return t.GetInt16("V", 0); }},
      {[&] { return t.GetUShort("V", 0); }, [&] { return t.GetUInt16("V", 0); }},
      {[&] { return static_cast<double>(t.GetLong("V", 0)); }, [&] { return static_cast<double>(t.GetInt64("V", 0)); }},
      {[&] { return static_cast<double>(t.GetULong("V", 0)); }, [&] { return static_cast<double>(t.GetUInt64("V", 0)); }},
      {[&] { return t.GetFloat32("F", 0); }, [&] { return t.GetSingle("F", 0); }},
      {[&] { return t.GetFloat("F", 0); }, [&] { return t.GetSingle("F", 0); }},
      {[&] { return t.GetFloat64("F", 0); }, [&] { return t.GetDouble("F", 0); }},
      // and under the absent key, the default
      {[&] { return t.GetFloat("ABSENT", 10); }, [] { return 10.0; }},
      {[&] { return t.GetSByte("ABSENT", -3); }, [] { return -3.0; }},
  };
  for (size_t i = 0; i < std::size(pairs); ++i) EXPECT_EQ(pairs[i].first(), pairs[i].second()) << i;
}

TEST_F(SystemValues, GetValueFollowsTheTypeWord) {
  struct Case {
    const char* type;
    NrbfValue stored;
    NrbfValue want;
  };
  // Stored kinds differ from the wanted ones on purpose. 60000 fits only the unsigned 16-bit
  // range, and 0.1f widened to double keeps the float's rounding, so it is compared with the cast
  // and not with 0.1.
  const Case cases[] = {
      {"INT8", NrbfValue::Int32(-5), NrbfValue::SByte(-5)},
      {"BYTE", NrbfValue::String("200"), NrbfValue::Byte(200)},
      {"SHORT", NrbfValue::Int64(-300), NrbfValue::Int16(-300)},
      {"USHORT", NrbfValue::Int32(60000), NrbfValue::UInt16(60000)},
      {"INT32", NrbfValue::Double(3.5), NrbfValue::Int32(4)},
      {"UINT32", NrbfValue::Int32(7), NrbfValue::UInt32(7)},
      {"LONG", NrbfValue::String(" 3040101010 "), NrbfValue::Int64(3040101010)},
      {"ULONG", NrbfValue::Int32(1), NrbfValue::UInt64(1)},
      {"FLOAT", NrbfValue::Int32(2), NrbfValue::Single(2.0f)},
      {"FLOAT64", NrbfValue::Single(0.1f), NrbfValue::Double(static_cast<double>(0.1f))},
      {"BOOLEAN", NrbfValue::Int32(2), NrbfValue::Boolean(true)},
      // The words compare exactly: anything else is the text form.
      {"int32", NrbfValue::Int32(300), NrbfValue::String("300")},
      {"INT", NrbfValue::Int32(300), NrbfValue::String("300")},
      {"", NrbfValue::Single(1.5f), NrbfValue::String("1.5")},
      {"STRING", NrbfValue::Null(), NrbfValue::String("")},
  };
  for (const auto& c : cases) {
    // The key K is reused by each case, so the previous row must go first.
    table.New();
    Put("K", c.type, c.stored);
    EXPECT_EQ(table.GetValue("K"), c.want) << c.type;
  }
  // GetValue takes no default, so an absent key has to throw.
  EXPECT_THROW(table.GetValue("ABSENT"), runtime::KeyNotFoundException);
  table.New();
  Put("K", "INT8", NrbfValue::Int32(300));
  EXPECT_THROW(table.GetValue("K"), runtime::OverflowException);
}

TEST_F(SystemValues, NetworkIntervalCacheFollowsEachLoad) {
  EXPECT_EQ(table.NetworkIntervalSecCache(), 0.0f);
  Put("NETWORK_INTERVAL_SEC", "SINGLE", NrbfValue::String("2.5"));
  // Adding the row does not by itself give the new interval; this call reads it, converting the
  // text "2.5" to a float.
  table.SetNetworkIntervalSecCache();
  EXPECT_EQ(table.NetworkIntervalSecCache(), 2.5f);
  // A later load without the name sets it back to 0.
  table.New();
  table.SetNetworkIntervalSecCache();
  EXPECT_EQ(table.NetworkIntervalSecCache(), 0.0f);
}

}  // namespace
