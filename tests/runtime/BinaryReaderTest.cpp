#include "runtime/BinaryReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

#include "runtime/BinaryWriter.h"
#include "runtime/Utf8.h"
#include "tests/runtime/VectorSupport.h"
#include "tests/support/Fixtures.h"

namespace {

using runtime::BinaryReader;
using runtime::BinaryWriter;
using vorn::test::ParseHex;
using vorn::test::ResultOrException;
using vorn::test::ToHex;
using vorn::test::Utf16Hex;

std::string ReadPrimitive(const std::string& type, BinaryReader& r) {
  std::ostringstream out;
  if (type == "Boolean") return r.ReadBoolean() ? "True" : "False";
  if (type == "Byte") return std::to_string(r.ReadByte());
  if (type == "SByte") return std::to_string(r.ReadSByte());
  if (type == "Int16") return std::to_string(r.ReadInt16());
  if (type == "UInt16") return std::to_string(r.ReadUInt16());
  if (type == "Int32") return std::to_string(r.ReadInt32());
  if (type == "UInt32") return std::to_string(r.ReadUInt32());
  if (type == "Int64") return std::to_string(r.ReadInt64());
  if (type == "UInt64") return std::to_string(r.ReadUInt64());
  if (type == "Single") return "=" + std::to_string(std::bit_cast<uint32_t>(r.ReadSingle()));
  if (type == "Double") return "=" + std::to_string(std::bit_cast<uint64_t>(r.ReadDouble()));
  return "unknown type " + type;
}

void WritePrimitive(const std::string& type, const std::string& v, BinaryWriter& w) {
  if (type == "Boolean") w.WriteBoolean(v == "true");
  else if (type == "Byte") w.WriteByte(static_cast<uint8_t>(std::stoi(v)));
  else if (type == "SByte") w.WriteSByte(static_cast<int8_t>(std::stoi(v)));
  else if (type == "Int16") w.WriteInt16(static_cast<int16_t>(std::stoi(v)));
  else if (type == "UInt16") w.WriteUInt16(static_cast<uint16_t>(std::stoi(v)));
  else if (type == "Int32") w.WriteInt32(std::stoi(v));
  else if (type == "UInt32") w.WriteUInt32(static_cast<uint32_t>(std::stoul(v)));
  else if (type == "Int64") w.WriteInt64(std::stoll(v));
  else if (type == "UInt64") w.WriteUInt64(std::stoull(v));
  else if (type == "Single") w.WriteSingle(std::strtof(v.c_str(), nullptr));
  else if (type == "Double") w.WriteDouble(std::strtod(v.c_str(), nullptr));
}

// The one deliberate difference: the runtime drops the high bits of a fifth
// byte up to 0x7F (and then refuses the negative lengths that gives); a
// fifth byte above 0x07 is refused here outright.
bool FifthByteAboveSeven(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 5 && (bytes[0] & bytes[1] & bytes[2] & bytes[3] & 0x80) && bytes[4] > 0x07 &&
         bytes[4] < 0x80;
}

TEST(BinaryVectors, MatchTheRuntime) {
  const auto lines = vorn::test::FixtureLines("reference/binary/vectors.txt");
  ASSERT_GT(lines.size(), 80u);
  for (const auto& line : lines) {
    auto [input, expected] = vorn::test::SplitVector(line);
    const auto space = input.find(' ');
    const std::string op = input.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : input.substr(space + 1);
    std::string got;
    if (op == "len") {
      BinaryWriter w;
      w.Write7BitEncodedInt(std::stoi(rest));
      got = ToHex(w.Bytes());
      // And the string itself round-trips through the reader.
      const size_t n = std::stoul(rest);
      if (n <= (1u << 22)) {
        BinaryWriter sw;
        sw.WriteString(std::string(n, 'a'));
        BinaryReader r(sw.Bytes());
        EXPECT_EQ(r.ReadString().size(), n) << input;
        EXPECT_EQ(r.Remaining(), 0u) << input;
      }
    } else if (op == "int7") {
      const auto bytes = ParseHex(rest);
      got = ResultOrException([&] {
        BinaryReader r(bytes);
        const int32_t v = r.Read7BitEncodedInt();
        return std::to_string(v) + " " + std::to_string(r.Position());
      });
      if (FifthByteAboveSeven(bytes)) expected = "!FormatException";
    } else if (op == "strings") {
      const auto bytes = ParseHex(rest);
      BinaryReader r(bytes);
      while (true) {
        const std::string one = ResultOrException([&] { return "[" + Utf16Hex(r.ReadString()) + "]"; });
        if (one[0] == '!') {
          got += " " + one;
          break;
        }
        got += one;
      }
      if (FifthByteAboveSeven(bytes)) expected = " !FormatException";
    } else if (op == "write") {
      std::istringstream in(rest);
      std::string type, value;
      in >> type >> value;
      BinaryWriter w;
      if (type == "String") {
        const auto utf8 = ParseHex(rest.substr(type.size() + 1));
        w.WriteString(std::string(utf8.begin(), utf8.end()));
      } else {
        WritePrimitive(type, value, w);
      }
      got = ToHex(w.Bytes());
    } else if (op == "read") {
      const std::string type = rest.substr(0, rest.find(' '));
      const auto bytes = ParseHex(rest.substr(type.size()));
      got = ResultOrException([&] {
        BinaryReader r(bytes);
        return ReadPrimitive(type, r);
      });
      if (got[0] == '=') {
        // Floats compare by bits; the runtime printed them with "R".
        if (type == "Single") {
          expected = "=" + std::to_string(std::bit_cast<uint32_t>(std::strtof(expected.c_str(), nullptr)));
        } else {
          expected = "=" + std::to_string(std::bit_cast<uint64_t>(std::strtod(expected.c_str(), nullptr)));
        }
      }
    }
    EXPECT_EQ(got, expected) << input;
  }
}

TEST(Utf8Vectors, ReplacementMatchesTheRuntime) {
  const auto lines = vorn::test::FixtureLines("reference/binary/utf8.txt");
  ASSERT_GT(lines.size(), 6000u);
  int failures = 0;
  for (const auto& line : lines) {
    const auto at = line.find(" ; ");
    ASSERT_NE(at, std::string::npos) << line;
    const auto bytes = ParseHex(line.substr(0, at));
    const std::string got = Utf16Hex(runtime::DecodeUtf8Lossy(bytes));
    if (got != line.substr(at + 3) && ++failures <= 20) ADD_FAILURE() << line << " got " << got;
  }
  EXPECT_EQ(failures, 0);
}

// The decoder takes ASCII eight bytes at a time and valid runs whole: each
// vector between ASCII runs of lengths around a word decodes as it does
// followed by one ASCII byte (so a cut-off tail is judged the same way).
TEST(Utf8Vectors, ReplacementIsTheSameInsideLongerText) {
  const auto lines = vorn::test::FixtureLines("reference/binary/utf8.txt");
  int failures = 0;
  for (const auto& line : lines) {
    const auto at = line.find(" ; ");
    const auto bytes = ParseHex(line.substr(0, at));
    for (size_t pad : {1u, 7u, 8u, 9u, 15u, 16u}) {
      const std::string ascii(pad, 'a');
      std::vector<uint8_t> text(ascii.begin(), ascii.end());
      text.insert(text.end(), bytes.begin(), bytes.end());
      text.insert(text.end(), ascii.begin(), ascii.end());
      const std::string got = runtime::DecodeUtf8Lossy(text);
      // A sequence cut off at the vector's end is no longer at the text's end:
      // only vectors that decode the same when followed by ASCII compare.
      std::vector<uint8_t> tail(bytes.begin(), bytes.end());
      tail.push_back('a');
      const std::string expect = ascii + runtime::DecodeUtf8Lossy(tail) + ascii.substr(1);
      if (got != expect && ++failures <= 20) ADD_FAILURE() << line << " pad " << pad;
    }
  }
  EXPECT_EQ(failures, 0);
}

// Both string reads (with their inline path for short ASCII) must decode
// every vector as the decoder does, also when a cut-off sequence is carried
// from one string into the next (then into plain ASCII, too); and a text is
// valid exactly when decoding leaves its bytes as they are.
TEST(Utf8Vectors, StringReadsDecodeAsTheDecoderDoes) {
  const auto lines = vorn::test::FixtureLines("reference/binary/utf8.txt");
  BinaryWriter w;
  std::vector<std::string> expected;
  runtime::Utf8Decoder reference;
  int failures = 0;
  for (const auto& line : lines) {
    const auto bytes = ParseHex(line.substr(0, line.find(" ; ")));
    const std::string decoded = runtime::DecodeUtf8Lossy(bytes);
    const bool unchanged = decoded == std::string(bytes.begin(), bytes.end());
    if (runtime::IsValidUtf8(bytes) != unchanged && ++failures <= 20) ADD_FAILURE() << line;
    for (const auto& text : {bytes, ParseHex("61 62")}) {
      w.Write7BitEncodedInt(static_cast<int32_t>(text.size()));
      w.WriteBytes(text);
      expected.emplace_back();
      reference.DecodeLossy(text, expected.back());
    }
  }
  BinaryReader strings(w.Bytes());
  BinaryReader views(w.Bytes());
  std::string scratch;
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::string got = strings.ReadString();
    const std::string_view view = views.ReadStringView(scratch);
    if ((got != expected[i] || view != expected[i] || views.Position() != strings.Position()) && ++failures <= 20)
      ADD_FAILURE() << lines[i / 2];
  }
  EXPECT_EQ(strings.Remaining(), 0u);
  EXPECT_EQ(failures, 0);

  // A valid text is the reader's own bytes, not a copy.
  const auto valid = ParseHex("03 41 C3 A9");
  BinaryReader r(valid);
  EXPECT_EQ(r.ReadStringView(scratch).data(), reinterpret_cast<const char*>(valid.data() + 1));
}

// The whole-text check takes sixteen bytes at a time: every vector, after
// ASCII or a run of multi-byte sequences that puts it at each place of a
// block, and followed by nothing, ASCII or more multi-byte text, is valid
// exactly when decoding leaves its bytes as they are.
TEST(Utf8Vectors, ValidityIsTheSameAtEveryPlaceOfABlock) {
  const auto lines = vorn::test::FixtureLines("reference/binary/utf8.txt");
  const std::vector<uint8_t> hangul = ParseHex("ED 85 8D");
  std::vector<std::vector<uint8_t>> prefixes;
  for (size_t n = 0; n <= 17; ++n) prefixes.emplace_back(n, 'a');
  for (size_t k = 1; k <= 6; ++k) {
    std::vector<uint8_t> run;
    for (size_t i = 0; i < k; ++i) run.insert(run.end(), hangul.begin(), hangul.end());
    prefixes.push_back(run);
  }
  std::vector<uint8_t> hanguls;
  for (size_t i = 0; i < 6; ++i) hanguls.insert(hanguls.end(), hangul.begin(), hangul.end());
  const std::vector<std::vector<uint8_t>> suffixes = {{}, {'a'}, hanguls};
  int failures = 0;
  for (const auto& line : lines) {
    const auto bytes = ParseHex(line.substr(0, line.find(" ; ")));
    for (const auto& prefix : prefixes) {
      for (const auto& suffix : suffixes) {
        std::vector<uint8_t> text(prefix);
        text.insert(text.end(), bytes.begin(), bytes.end());
        text.insert(text.end(), suffix.begin(), suffix.end());
        const bool unchanged = runtime::DecodeUtf8Lossy(text) == std::string(text.begin(), text.end());
        if (runtime::IsValidUtf8(text) != unchanged && ++failures <= 20)
          ADD_FAILURE() << line << " after " << prefix.size() << " bytes, " << suffix.size() << " after it";
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// Seeded texts of whole sequences of every length (the edges of each range
// among them) up to a few blocks long, some with a byte changed or cut off:
// valid exactly when decoding leaves them as they are.
TEST(Utf8Decoder, ValidityOfMutatedTextsMatchesDecoding) {
  const std::vector<std::vector<uint8_t>> pieces = {
      ParseHex("41"),          ParseHex("7F"),          ParseHex("C2 80"),       ParseHex("DF BF"),
      ParseHex("E0 A0 80"),    ParseHex("EC 8A A4"),    ParseHex("ED 9F BF"),    ParseHex("EE 80 80"),
      ParseHex("EF BF BF"),    ParseHex("F0 90 80 80"), ParseHex("F3 BF BF BF"), ParseHex("F4 8F BF BF"),
  };
  std::mt19937 rng(2024);
  int failures = 0;
  int valid = 0;
  for (int round = 0; round < 40000; ++round) {
    std::vector<uint8_t> text;
    const size_t target = rng() % 70;
    while (text.size() < target) {
      const auto& piece = pieces[rng() % pieces.size()];
      text.insert(text.end(), piece.begin(), piece.end());
    }
    const unsigned change = rng() % 4;
    if (change == 1 && !text.empty()) text[rng() % text.size()] = static_cast<uint8_t>(rng());
    if (change == 2 && !text.empty()) text.pop_back();
    const bool unchanged = runtime::DecodeUtf8Lossy(text) == std::string(text.begin(), text.end());
    valid += unchanged;
    if (runtime::IsValidUtf8(text) != unchanged && ++failures <= 20) ADD_FAILURE() << ToHex(text);
  }
  EXPECT_EQ(failures, 0);
  // Both answers come up often.
  EXPECT_GT(valid, 10000);
  EXPECT_LT(valid, 35000);
}

TEST(Utf8Decoder, EqualKeysExactlyWhenTheRuntimeHasThem) {
  // Different invalid bytes that the runtime turns into the same text.
  EXPECT_EQ(runtime::DecodeUtf8Lossy(ParseHex("C0 80")), runtime::DecodeUtf8Lossy(ParseHex("FF FE")));
  EXPECT_EQ(runtime::DecodeUtf8Lossy(ParseHex("E0 80 80")), runtime::DecodeUtf8Lossy(ParseHex("80 80")));
  // ... and ones it keeps apart.
  EXPECT_NE(runtime::DecodeUtf8Lossy(ParseHex("E0 80 80")), runtime::DecodeUtf8Lossy(ParseHex("80 80 80")));
}

TEST(Utf8Decoder, StrictRefusesWhatLossyReplaces) {
  runtime::Utf8Decoder d;
  std::string out;
  EXPECT_TRUE(d.DecodeStrict(ParseHex("68 C3"), out));
  EXPECT_TRUE(d.HasPending());
  EXPECT_TRUE(d.DecodeStrict(ParseHex("A9"), out));
  EXPECT_EQ(out, "h\xC3\xA9");
  EXPECT_FALSE(d.DecodeStrict(ParseHex("ED A0 80"), out));
  EXPECT_FALSE(d.DecodeStrict(ParseHex("E2 82"), out, /*flush=*/true));

  char32_t unit = 0;
  EXPECT_EQ(d.DecodeOneStrict(ParseHex("E4 B8 AD 41"), unit), 3);
  EXPECT_EQ(unit, U'\u4E2D');
  EXPECT_EQ(d.DecodeOneStrict(ParseHex("F0 9F 98 80"), unit), -1);  // needs two UTF-16 units
  EXPECT_EQ(d.DecodeOneStrict(ParseHex("E4 B8"), unit), 0);
  EXPECT_EQ(d.DecodeOneStrict(ParseHex("FF"), unit), -1);
}

// The inline path for short ASCII looks at a text a word (or half word) at
// a time: a byte above 0x7F anywhere in a text of any short length, and a
// lead byte cut off at the text's end, must send it to the decoder.
TEST(Utf8Vectors, AHighByteAtAnyPlaceOfAShortTextIsDecoded) {
  const std::vector<std::vector<uint8_t>> highs = {{0xC3, 0xA9}, {0x80}, {0xE2, 0x82}, {0xFF}};
  BinaryWriter w;
  std::vector<std::string> expected;
  // Stateful, as the readers are: a sequence cut off at a text's end is
  // carried into the next text.
  runtime::Utf8Decoder reference;
  for (size_t length = 0; length <= 40; ++length) {
    for (const auto& high : highs) {
      for (size_t at = 0; at + high.size() <= length; ++at) {
        std::vector<uint8_t> text(length, 'a');
        std::copy(high.begin(), high.end(), text.begin() + static_cast<std::ptrdiff_t>(at));
        w.Write7BitEncodedInt(static_cast<int32_t>(text.size()));
        w.WriteBytes(text);
        expected.emplace_back();
        reference.DecodeLossy(text, expected.back());
      }
    }
    // The same length in plain ASCII (after a carried sequence, too).
    w.Write7BitEncodedInt(static_cast<int32_t>(length));
    const std::vector<uint8_t> plain(length, 'b');
    w.WriteBytes(plain);
    expected.emplace_back();
    reference.DecodeLossy(plain, expected.back());
  }
  BinaryReader strings(w.Bytes());
  BinaryReader views(w.Bytes());
  std::string scratch;
  int failures = 0;
  for (const auto& want : expected) {
    const std::string got = strings.ReadString();
    const std::string_view view = views.ReadStringView(scratch);
    if ((got != want || view != want || views.Position() != strings.Position()) && ++failures <= 20)
      ADD_FAILURE() << ToHex(std::vector<uint8_t>(want.begin(), want.end()));
  }
  EXPECT_EQ(views.Remaining(), 0u);
  EXPECT_EQ(failures, 0);
}

TEST(BinaryReader, TruncatedReadsFailCleanlyAndKeepThePosition) {
  const auto bytes = ParseHex("01 02 03");
  BinaryReader r(bytes);
  EXPECT_EQ(r.ReadByte(), 1);
  try {
    r.ReadInt32();
    FAIL() << "no exception";
  } catch (const runtime::EndOfStreamException& e) {
    EXPECT_NE(std::string(e.what()).find("Int32"), std::string::npos) << e.what();
  }
  EXPECT_EQ(r.Position(), 1u);
  EXPECT_EQ(r.ReadUInt16(), 0x0302);
  EXPECT_THROW(r.ReadBoolean(), runtime::EndOfStreamException);
}

TEST(BinaryReader, AStringLongerThanTheDataFailsBeforeReading) {
  BinaryWriter w;
  w.Write7BitEncodedInt(0x7FFFFFFF);
  w.WriteBytes(ParseHex("41 42"));
  BinaryReader r(w.Bytes());
  EXPECT_THROW(r.ReadString(), runtime::EndOfStreamException);
  EXPECT_EQ(r.Position(), 0u);
}

TEST(BinaryReader, ReadBytesIsShortAtTheEndAndExactBytesIsNot) {
  const auto bytes = ParseHex("0A 0B 0C");
  BinaryReader r(bytes);
  EXPECT_EQ(r.ReadBytes(2).size(), 2u);
  EXPECT_EQ(r.ReadBytes(10).size(), 1u);
  EXPECT_EQ(r.ReadBytes(10).size(), 0u);
  BinaryReader e(bytes);
  EXPECT_THROW(e.ReadExactBytes(4), runtime::EndOfStreamException);
  EXPECT_EQ(e.ReadExactBytes(3)[2], 0x0C);
}

TEST(BinaryReader, ArrayCountsAreCheckedBeforeAllocation) {
  BinaryWriter w;
  w.WriteInt32(-1);
  w.WriteInt32(1'000'000);
  w.WriteInt64(7);
  BinaryReader r(w.Bytes());
  EXPECT_THROW(r.ReadArrayCount(8), runtime::OverflowException);
  r.ReadInt32();
  EXPECT_THROW(r.ReadArrayCount(8), runtime::EndOfStreamException);
  BinaryWriter ok;
  ok.WriteInt32(1);
  ok.WriteInt64(7);
  BinaryReader rok(ok.Bytes());
  EXPECT_EQ(rok.ReadArrayCount(8), 1);
  EXPECT_EQ(rok.ReadInt64(), 7);
}

TEST(BinaryReader, TableStylePrimitivesRoundTrip) {
  BinaryWriter w;
  w.WriteInt64(-5);
  w.WriteInt32(261);
  w.WriteInt16(-300);
  w.WriteUInt16(60000);
  w.WriteSByte(-1);
  w.WriteByte(255);
  w.WriteSingle(-0.0f);
  w.WriteByte(2);  // any non-zero byte is true
  w.WriteString(std::string(200, 'x'));
  w.WriteString("");
  BinaryReader r(w.Bytes());
  EXPECT_EQ(r.ReadInt64(), -5);
  EXPECT_EQ(static_cast<uint8_t>(r.ReadInt32()), 5);
  EXPECT_EQ(r.ReadInt16(), -300);
  EXPECT_EQ(r.ReadUInt16(), 60000);
  EXPECT_EQ(r.ReadSByte(), -1);
  EXPECT_EQ(r.ReadByte(), 255);
  EXPECT_TRUE(std::signbit(r.ReadSingle()));
  EXPECT_TRUE(r.ReadBoolean());
  const size_t before = r.Position();
  EXPECT_EQ(r.ReadString(), std::string(200, 'x'));
  EXPECT_EQ(r.Position() - before, 202u);  // 200 is C8 01
  EXPECT_EQ(r.ReadString(), "");
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinaryWriter, NegativeSevenBitIntsTakeFiveBytes) {
  BinaryWriter w;
  w.Write7BitEncodedInt(-1);
  EXPECT_EQ(ToHex(w.Bytes()), "FF FF FF FF 0F");
}

}  // namespace
