/*
 * Replays recorded vectors against the Base64 and URL-unescape functions, then pins a few fixed
 * cases by hand. A vector line is split into an input and an expected text; the input is run and
 * its result, as text, is compared with the expected one. Decoding vectors also turn an exception
 * into text, so a refusal can be an expected result like any other.
 */
#include <gtest/gtest.h>

#include "runtime/Base64.h"
#include "runtime/Url.h"
#include "tests/runtime/VectorSupport.h"
#include "tests/support/Fixtures.h"

namespace {

using vorn::test::ParseHex;
using vorn::test::ResultOrException;
using vorn::test::ToHex;

// The escapes the vector files use for characters that a line cannot hold.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it stands.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 's') out += ' ';
    else if (c == 't') out += '\t';
    else if (c == 'r') out += '\r';
    else if (c == 'n') out += '\n';
    else if (c == 'x') out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)), i += 2;
    else if (c == 'u') {
      const unsigned cp = static_cast<unsigned>(std::stoi(text.substr(i + 1, 4), nullptr, 16));
      i += 4;
      if (cp < 0x80) out += static_cast<char>(cp);
      else if (cp < 0x800) out += static_cast<char>(0xC0 | cp >> 6), out += static_cast<char>(0x80 | (cp & 63));
      else {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | ((cp >> 6) & 63));
        out += static_cast<char>(0x80 | (cp & 63));
      }
    } else out += '\\', out += c;
  }
  return out;
}

TEST(Base64Vectors, MatchTheRuntime) {
  const auto lines = vorn::test::FixtureLines("reference/base64/vectors.txt");
  // Without a lower bound, an empty fixture would pass with nothing compared.
  ASSERT_GT(lines.size(), 40u);
  for (const auto& line : lines) {
    auto [input, expected] = vorn::test::SplitVector(line);
    const std::string op = input.substr(0, 3);
    // The operation is three letters and one blank. A bare "enc" has no fifth character, so it
    // means no bytes.
    const std::string rest = input.size() > 4 ? input.substr(4) : "";
    std::string got;
    if (op == "enc") {
      const auto bytes = ParseHex(rest);
      got = runtime::ToBase64(bytes) + " " + runtime::ToBase64Url(bytes);
      // The URL-safe text decodes back to the same bytes.
      EXPECT_EQ(runtime::FromBase64Url(runtime::ToBase64Url(bytes)), bytes) << input;
    } else {
      got = ResultOrException([&] { return ToHex(runtime::FromBase64(Unescape(rest))); });
    }
    // The vectors end "=> " for an empty result and lose the trailing space.
    while (!got.empty() && got.back() == ' ') got.pop_back();
    while (!expected.empty() && expected.back() == ' ') expected.pop_back();
    EXPECT_EQ(got, expected) << input;
  }
}

TEST(Base64, UrlSafeDecodingTakesBothAlphabetsAndOptionalPadding) {
  // The characters stand for 62, 63 and 60, which is 111110 111111 111100: two whole bytes, FB FF,
  // and two spare zero bits.
  EXPECT_EQ(ToHex(runtime::FromBase64Url("-_8")), "FB FF");
  EXPECT_EQ(ToHex(runtime::FromBase64Url("-_8=")), "FB FF");
  EXPECT_EQ(ToHex(runtime::FromBase64Url("+/8")), "FB FF");
  EXPECT_EQ(ToHex(runtime::FromBase64Url("Zm9vYg")), "66 6F 6F 62");
  // Four characters fill a group; a fifth alone carries six bits, too few for a byte.
  EXPECT_THROW(runtime::FromBase64Url("Zm9vY"), runtime::FormatException);
  EXPECT_THROW(runtime::FromBase64Url("Zm9v*"), runtime::FormatException);
}

TEST(Base64, PkceVerifierLengthIs43) {
  // 32 bytes give 43 URL-safe characters without padding.
  const std::vector<uint8_t> bytes(32, 0xAB);
  // 256 bits at six per character need 42.67 characters, rounded up to 43.
  EXPECT_EQ(runtime::ToBase64Url(bytes).size(), 43u);
}

TEST(UrlVectors, MatchTheRuntime) {
  const auto lines = vorn::test::FixtureLines("reference/url/vectors.txt");
  ASSERT_GT(lines.size(), 50u);
  for (const auto& line : lines) {
    auto [input, expected] = vorn::test::SplitVector(line);
    std::string text = input;
    // Only "\s" is undone here, so other backslashes reach UrlUnescape unchanged.
    for (size_t p; (p = text.find("\\s")) != std::string::npos;) text.replace(p, 2, " ");
    EXPECT_EQ(vorn::test::Utf16Hex(runtime::UrlUnescape(text)), expected) << input;
  }
}

}  // namespace
