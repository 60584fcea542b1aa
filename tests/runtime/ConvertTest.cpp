// System.Convert over stored values, against what the original runtime gives
// for every kind of stored value and every target type.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Convert.h"
#include "tests/runtime/VectorSupport.h"
#include "tests/support/Fixtures.h"

using namespace runtime;
using vorn::test::ParseHex;

namespace {

std::string Hex(const std::string& s) {
  std::string out;
  char buf[4];
  // The bytes must be unsigned: a negative char would widen to an int and print as FFFFFFC3
  // instead of C3, which does not fit the buffer.
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

// Floats are compared by their exact bits, so rounding in decimal output cannot hide a difference
// and -0 stays apart from 0. 1.5f gives 3FC00000.
std::string Bits(float f) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", std::bit_cast<uint32_t>(f));
  return buf;
}
std::string Bits(double d) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(std::bit_cast<uint64_t>(d)));
  return buf;
}

// Turns the three refusals a conversion may end in into text that a vector can expect. Any other
// exception passes through and fails the test.
std::string Result(const std::function<std::string()>& f) {
  try {
    return f();
  } catch (const InvalidCastException&) {
    return "!InvalidCastException";
  } catch (const OverflowException&) {
    return "!OverflowException";
  } catch (const FormatException&) {
    return "!FormatException";
  }
}

// What each target gives for the value, in the vector file's form.
std::vector<std::pair<std::string, std::string>> Convert(const NrbfValue& v) {
  // The test reads the fields of a line in step with this list, so its order must be that of the
  // vector file. Each call has its own Result, so one refused target does not keep the others from
  // being checked.
  return {
      {"Boolean", Result([&] { return std::string(ToBoolean(v) ? "true" : "false"); })},
      {"SByte", Result([&] { return std::to_string(ToSByte(v)); })},
      {"Byte", Result([&] { return std::to_string(ToByte(v)); })},
      {"Int16", Result([&] { return std::to_string(ToInt16(v)); })},
      {"UInt16", Result([&] { return std::to_string(ToUInt16(v)); })},
      {"Int32", Result([&] { return std::to_string(ToInt32(v)); })},
      {"UInt32", Result([&] { return std::to_string(ToUInt32(v)); })},
      {"Int64", Result([&] { return std::to_string(ToInt64(v)); })},
      {"UInt64", Result([&] { return std::to_string(ToUInt64(v)); })},
      {"Single", Result([&] { return Bits(ToSingle(v)); })},
      {"Double", Result([&] { return Bits(ToDouble(v)); })},
      {"String", Result([&] {
         const std::string s = ToText(v);
         // Empty text is written as "-", which Hex never produces.
         return s.empty() ? std::string("-") : Hex(s);
       })},
  };
}

bool IsNaNBits(const std::string& bits) {
  // Booleans, exception names and negative numbers drop out here. A decimal integer of 8 or 16
  // digits gets through but is never taken for a NaN, whose second hex digit has to be F, as in
  // 7FC00000.
  if (bits.find_first_not_of("0123456789ABCDEF") != std::string::npos) return false;
  if (bits.size() == 8) return std::isnan(std::bit_cast<float>(static_cast<uint32_t>(std::stoul(bits, nullptr, 16))));
  if (bits.size() == 16) return std::isnan(std::bit_cast<double>(static_cast<uint64_t>(std::stoull(bits, nullptr, 16))));
  return false;
}

TEST(ConvertVectors, EveryKindToEveryTypeAsTheRuntime) {
  const auto lines = vorn::test::FixtureLines("reference/convert/vectors.txt");
  ASSERT_GT(lines.size(), 70u);
  for (const auto& line : lines) {
    // A line has three parts: a label, the stored value as hex bytes, and the results. The label
    // serves only the failure messages.
    const size_t a = line.find(" | ");
    const size_t b = line.find(" | ", a + 3);
    ASSERT_NE(b, std::string::npos) << line;
    const std::string hex = line.substr(a + 3, b - a - 3);
    // A null has no bytes to decode, so the word stands in their place.
    const NrbfValue v = hex == "null" ? NrbfValue::Null() : NrbfDecode(ParseHex(hex));
    std::istringstream want(line.substr(b + 3));
    for (const auto& [type, got] : Convert(v)) {
      std::string field;
      want >> field;
      // Stops at the first field whose name is out of step, rather than comparing one target's
      // result with another's.
      ASSERT_EQ(field.substr(0, type.size() + 1), type + "=") << line;
      std::string expected = field.substr(type.size() + 1);
      // For "String=31 2E 35" the first read gives only "31"; the loop appends the other two
      // bytes. "-" and exception names are single words and need no more reading.
      if (type == "String" && expected != "-" && expected[0] != '!') {
        // Text is hex bytes separated by blanks: read up to the next field.
        for (std::string more; want.peek() == ' ' && (want >> more);) {
          // This word belongs to a further field, so the stream steps back over it for the next
          // read.
          if (more.find('=') != std::string::npos) {
            want.seekg(-static_cast<std::streamoff>(more.size()), std::ios::cur);
            break;
          }
          expected += ' ' + more;
        }
      }
      // The runtime's NaN has the sign bit set; any NaN is the same value.
      if (IsNaNBits(expected) && IsNaNBits(got)) continue;
      EXPECT_EQ(got, expected) << line << " -> " << type;
    }
  }
}

// The floats read the point as the decimal separator whatever the process
// locale says; a comma stays a group separator.
TEST(ConvertParsing, FloatsIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string that the pointer
  // refers to.
  const std::string saved = previous ? previous : "C";
  // Leaves the first locale that really has a decimal comma in force; an installed name alone is
  // not enough.
  auto useComma = [] {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') return true;
    return false;
  };
  bool comma = useComma();
  if (!comma) {
    // A machine without such a locale: compile one into the build tree.
    const std::string dir = std::string(VORN_BINARY_DIR) + "/tests/locales";
    // A locale compiled by an earlier run is found by test -d and used again.
    const std::string command = "mkdir -p '" + dir + "' && (test -d '" + dir + "/de_DE.UTF-8' || localedef -i de_DE -f UTF-8 '" +
                                dir + "/de_DE.UTF-8' >/dev/null 2>&1)";
    if (std::system(command.c_str()) == 0) {
      // LOCPATH tells the C library where to look for locales. It is needed only while the locale
      // is loaded, so it is removed right after.
      setenv("LOCPATH", dir.c_str(), 1);
      comma = useComma();
      unsetenv("LOCPATH");
    }
  }
  ASSERT_TRUE(comma) << "no locale with decimal commas";
  EXPECT_EQ(ParseSingle("1.5"), 1.5f);
  EXPECT_EQ(ParseDouble("1,000.25"), 1000.25);
  // The comma is dropped as a group separator, giving 15; reading it by the locale would give 1.5.
  EXPECT_EQ(ToSingle(NrbfValue::String("1,5")), 15.0f);
  EXPECT_EQ(ToText(NrbfValue::Single(1.5f)), "1.5");
  // The locale belongs to the whole process, so later tests would otherwise run with the comma.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
