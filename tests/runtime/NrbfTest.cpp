/*
 * Holds the binary encoder and decoder to recorded vectors and to byte streams written out by
 * hand. An encode line is built into a value by Make, encoded and compared as hex, and the
 * expected bytes are then decoded back; every other line is decoded and compared as the text Show
 * gives. Floating-point values travel through Show as bit patterns, so the expected text is
 * rewritten to bits before the comparison. The smaller tests pin null, exact float bits, refused
 * records, refused values and decimal text.
 */
#include "runtime/Nrbf.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tests/runtime/VectorSupport.h"
#include "tests/support/Fixtures.h"

namespace {

using runtime::NrbfDecimal;
using runtime::NrbfType;
using runtime::NrbfValue;
using vorn::test::ParseHex;
using vorn::test::ResultOrException;
using vorn::test::ToHex;

// "-1.000" -> sign, 96-bit digits and scale, as the runtime's parse keeps them.
NrbfDecimal ParseDecimal(const std::string& text) {
  // 96 bits of digits do not fit a 64-bit integer, so they gather in 128. "-1.000" gives magnitude
  // 1000 and scale 3; the '-' matches neither branch and is read again below.
  unsigned __int128 magnitude = 0;
  int scale = 0;
  bool fraction = false;
  for (char c : text) {
    if (c == '.') fraction = true;
    else if (c >= '0' && c <= '9') magnitude = magnitude * 10 + static_cast<unsigned>(c - '0'), scale += fraction;
  }
  NrbfDecimal d;
  // The sign is the top bit and the scale starts at bit 16, so "-1.000" gives 0x80030000.
  d.flags = static_cast<int32_t>((text[0] == '-' ? 0x80000000u : 0u) | static_cast<uint32_t>(scale) << 16);
  // The magnitude is split into 32-bit words, lowest first. 79228162514264337593543950335 is 2^96
  // - 1 and sets every bit of all three.
  d.lo = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
  d.mid = static_cast<int32_t>(static_cast<uint32_t>(magnitude >> 32));
  d.hi = static_cast<int32_t>(static_cast<uint32_t>(magnitude >> 64));
  return d;
}

double RuntimeDouble(const std::string& text) {
  // The runtime's NaN is the negative quiet NaN.
  if (text == "NaN") return std::bit_cast<double>(uint64_t{0xFFF8000000000000});
  // strtod also reads "Infinity" and "-Infinity", so NaN alone needs its own branch, to fix its
  // sign bit.
  return std::strtod(text.c_str(), nullptr);
}

// Type names come without the "System." prefix here. The small integers are parsed as int and then
// narrowed, so the vector text has to be in range already.
NrbfValue Make(const std::string& type, const std::string& v) {
  if (type == "Boolean") return NrbfValue::Boolean(v == "true");
  if (type == "Byte") return NrbfValue::Byte(static_cast<uint8_t>(std::stoi(v)));
  // A character is given as its UTF-16 code unit in hex: "0041" is 'A'.
  if (type == "Char") return NrbfValue::Char(static_cast<char16_t>(std::stoi(v, nullptr, 16)));
  if (type == "Decimal") return NrbfValue::Decimal(ParseDecimal(v));
  if (type == "Double") return NrbfValue::Double(RuntimeDouble(v));
  if (type == "Int16") return NrbfValue::Int16(static_cast<int16_t>(std::stoi(v)));
  if (type == "Int32") return NrbfValue::Int32(std::stoi(v));
  if (type == "Int64") return NrbfValue::Int64(std::stoll(v));
  if (type == "SByte") return NrbfValue::SByte(static_cast<int8_t>(std::stoi(v)));
  if (type == "Single") return NrbfValue::Single(std::strtof(v.c_str(), nullptr));
  if (type == "UInt16") return NrbfValue::UInt16(static_cast<uint16_t>(std::stoi(v)));
  if (type == "UInt32") return NrbfValue::UInt32(static_cast<uint32_t>(std::stoul(v)));
  if (type == "UInt64") return NrbfValue::UInt64(std::stoull(v));
  // Any type name not matched above ends here as a string, whose text is the hex of its UTF-8
  // bytes.
  const auto utf8 = ParseHex(v);
  return NrbfValue::String(std::string(utf8.begin(), utf8.end()));
}

// The value as the generator prints it; floats as bits, compared separately.
std::string Show(const NrbfValue& v) {
  std::ostringstream out;
  out << v.TypeName();
  const auto& raw = v.Raw();
  switch (v.Type()) {
    case NrbfType::Null: return "null";
    case NrbfType::String: out << " [" << vorn::test::Utf16Hex(v.AsString()) << "]"; break;
    case NrbfType::Boolean: out << (v.Get<bool>() ? " True" : " False"); break;
    case NrbfType::Char: {
      char buf[8];
      std::snprintf(buf, sizeof buf, " %04X", static_cast<unsigned>(v.Get<char16_t>()));
      out << buf;
      break;
    }
    // The words follow in the order flags, hi, lo, mid, which the vectors share; changing it
    // breaks each decimal line.
    case NrbfType::Decimal: {
      const auto& d = v.Get<NrbfDecimal>();
      out << ' ' << d.ToString() << ' ' << d.flags << ' ' << d.hi << ' ' << d.lo << ' ' << d.mid;
      break;
    }
    // " =" marks a value printed as bits; the vector test searches for it to know that the
    // expected decimal text must be turned into bits too.
    case NrbfType::Double: out << " =" << std::bit_cast<uint64_t>(v.Get<double>()); break;
    case NrbfType::Single: out << " =" << std::bit_cast<uint32_t>(v.Get<float>()); break;
    default:
      std::visit(
          [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // Widening makes 8-bit integers print as numbers, not as characters. The lambda is
            // compiled for each alternative of the variant, so if constexpr must drop the types
            // that cannot be cast.
            if constexpr (std::is_integral_v<T>) out << ' ' << static_cast<int64_t>(x);
            // The signed cast above would print 18446744073709551615 as -1, so the text is emptied
            // and built again from the unsigned value.
            if constexpr (std::is_same_v<T, uint64_t>) out.str(""), out << v.TypeName() << ' ' << x;
          },
          raw);
  }
  return out.str();
}

TEST(NrbfVectors, EncodeAndDecodeMatchTheRuntime) {
  const auto lines = vorn::test::FixtureLines("reference/nrbf/vectors.txt");
  // A missing or shortened fixture would otherwise let the loop pass with little or nothing
  // compared.
  ASSERT_GT(lines.size(), 70u);
  int encoded = 0;
  for (const auto& line : lines) {
    auto [input, expected] = vorn::test::SplitVector(line);
    if (input.rfind("encode ", 0) == 0) {
      std::istringstream in(input.substr(7));
      std::string type, value;
      in >> type;
      std::getline(in, value);
      // getline keeps the blank after the type name. Just that one is removed, and an empty value
      // stays empty.
      if (!value.empty() && value[0] == ' ') value.erase(0, 1);
      const NrbfValue v = Make(type, value);
      EXPECT_EQ(ResultOrException([&] { return ToHex(runtime::NrbfEncode(v)); }), expected) << input;
      // An expected text starting with '!' names an exception, so there are no bytes to decode
      // back.
      if (expected[0] != '!') {
        // The runtime's bytes decode to the same value.
        EXPECT_EQ(runtime::NrbfDecode(ParseHex(expected)), v) << input;
        ++encoded;
      }
      continue;
    }
    // A line that is not an encode line has its bytes after the first six characters.
    const auto bytes = ParseHex(input.substr(6));
    std::string got = ResultOrException([&] { return Show(runtime::NrbfDecode(bytes)); });
    if (expected[0] == '!') {
      // Every failure is a SerializationException here, whatever the
      // runtime's own exception type.
      expected = "!SerializationException";
    }
    if (expected == "System.Int32[] System.Int32[]") expected = "!SerializationException";  // arrays refused
    // The header takes 17 bytes, so bytes[17] is the kind of the first record, and 19 bytes are
    // the least that hold header, null record and end record. The size is tested first to keep the
    // index in bounds.
    if (expected == "!SerializationException" && got == "null" && bytes.size() >= 19 && bytes[17] == 0x0A) {
      // ObjectNull at the root reads as null; the runtime's own reader fails
      // on it with an internal error.
      continue;
    }
    const auto space = expected.find(' ');
    // "System.Double 1.5" becomes "System.Double =4609434218613702656". If the decoder gave a
    // float where another type was expected, neither name matches and the comparison below fails
    // as it should.
    if (got.find(" =") != std::string::npos && space != std::string::npos) {
      const std::string name = expected.substr(0, space);
      const std::string text = expected.substr(space + 1);
      if (name == "System.Double") expected = name + " =" + std::to_string(std::bit_cast<uint64_t>(RuntimeDouble(text)));
      if (name == "System.Single") {
        const float f = text == "NaN" ? std::bit_cast<float>(uint32_t{0xFFC00000}) : std::strtof(text.c_str(), nullptr);
        expected = name + " =" + std::to_string(std::bit_cast<uint32_t>(f));
      }
    }
    EXPECT_EQ(got, expected) << input;
  }
  // Counts just the lines that encoded without an exception, so the round trip is known to have
  // run.
  EXPECT_GE(encoded, 38);
}

TEST(Nrbf, NullIsAnObjectNullRecord) {
  const auto bytes = runtime::NrbfEncode(NrbfValue::Null());
  // 17 header bytes, then 0A for the null object and 0B for the end of the message.
  EXPECT_EQ(ToHex(bytes), "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 0A 0B");
  EXPECT_TRUE(runtime::NrbfDecode(bytes).IsNull());
}

TEST(Nrbf, NegativeZeroAndNaNKeepTheirBits) {
  // The NaN carries a payload bit and a clear sign, so a decoder that put a standard NaN in its
  // place would be noticed. Bits are compared because NaN never equals itself and -0.0 equals 0.0.
  for (double d : {-0.0, std::bit_cast<double>(uint64_t{0x7FF8000000000001})}) {
    const NrbfValue v = NrbfValue::Double(d);
    const NrbfValue back = runtime::NrbfDecode(runtime::NrbfEncode(v));
    EXPECT_EQ(std::bit_cast<uint64_t>(back.Get<double>()), std::bit_cast<uint64_t>(d));
  }
  // Equality of values goes by bits and by type, not by numeric value; the round-trip check on the
  // vectors leans on this.
  EXPECT_NE(NrbfValue::Double(0.0), NrbfValue::Double(-0.0));
  EXPECT_NE(NrbfValue::Int32(1), NrbfValue::Int64(1));
}

TEST(Nrbf, RefusalsNameTheRecord) {
  const std::string header = "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 ";
  // Each hex text follows the shared header. The length FF FF FF FF 0F holds seven bits per byte
  // and comes to 0xFFFFFFFF, which is -1 as a signed 32-bit number. The class named System.Int32
  // declares its member as primitive type 6, so a known class name alone is not enough to be
  // accepted.
  struct Case {
    const char* hex;
    const char* mentions;
  } cases[] = {
      {"0C 02 00 00 00 06 4D 79 4C 69 62 0B", "BinaryLibrary"},
      {"05 01 00 00 00 05 4D 79 4F 62 6A 00 00 00 00 02 00 00 00 0B", "ClassWithMembersAndTypes"},
      {"09 01 00 00 00 0B", "MemberReference"},
      {"0F 01 00 00 00 01 00 00 00 08 05 00 00 00 0B", "ArraySinglePrimitive"},
      {"06 01 00 00 00 02 68 69 06 02 00 00 00 02 68 69 0B", "more than one object"},
      {"06 01 00 00 00 02 68 69", "End of Stream"},
      {"06 01 00 00 00 FF FF FF FF 0F 68 0B", "7-bit"},
      {"04 01 00 00 00 0C 53 79 73 74 65 6D 2E 49 6E 74 33 32 01 00 00 00 07 6D 5F 76 61 6C 75 65 00 06 00 00 00 00 "
       "00 00 04 40 0B",
       "primitive type 6"},
      {"04 01 00 00 00 0B 53 79 73 74 65 6D 2E 56 6F 69 64 01 00 00 00 07 6D 5F 76 61 6C 75 65 00 08 00 00 00 00 0B",
       "System.Void"},
  };
  for (const auto& c : cases) {
    try {
      runtime::NrbfDecode(ParseHex(header + c.hex));
      // Reached when nothing was thrown; an exception of another type leaves the try block and
      // fails the test as well.
      ADD_FAILURE() << "accepted " << c.hex;
    } catch (const runtime::SerializationException& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.hex << ": " << e.what();
    }
  }
}

TEST(Nrbf, WriterRefusesWhatTheRuntimeCannotWrite) {
  // A byte that is never valid UTF-8, a low surrogate on its own, and a scale one above the
  // largest allowed, 28.
  EXPECT_THROW(runtime::NrbfEncode(NrbfValue::String("\xFF")), runtime::ArgumentException);
  EXPECT_THROW(runtime::NrbfEncode(NrbfValue::Char(u'\xDC00')), runtime::ArgumentException);
  NrbfDecimal bad;
  bad.flags = 29 << 16;
  EXPECT_THROW(runtime::NrbfEncode(NrbfValue::Decimal(bad)), runtime::ArgumentException);
}

// Trailing zeros count: 1.000 is kept as 1000 with scale 3. A zero loses its sign in the text but
// keeps its scale, so "-0.0" reads "0.0" although its sign bit is set.
TEST(NrbfDecimal, TextKeepsTheScale) {
  EXPECT_EQ(ParseDecimal("-1.000").ToString(), "-1.000");
  EXPECT_EQ(ParseDecimal("0.0000000000000000000000000001").ToString(), "0.0000000000000000000000000001");
  EXPECT_EQ(ParseDecimal("-0.0").ToString(), "0.0");
  EXPECT_EQ(ParseDecimal("79228162514264337593543950335").ToString(), "79228162514264337593543950335");
  EXPECT_EQ(ParseDecimal("12.5").ToDouble(), 12.5);
}

}  // namespace
