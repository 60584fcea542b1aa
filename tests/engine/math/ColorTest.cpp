/*
 * Checks colour conversion to and from 8-bit channels, HTML colour text in both directions, and
 * the arithmetic and tolerant equality of float colours. Most checks compare as Color32, where
 * small float differences vanish.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Floats are clamped to 0..1, scaled by 255 and rounded half to even. For example 0.2 gives 51,
// and 51 / 255 gives 0.2 back.
TEST(ColorTest, Color32Conversions) {
  struct Case {
    Color in;
    Color32 out;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
      {{1, 1, 1, 1}, {255, 255, 255, 255}},
      {{0.5f, 0.5f, 0.5f, 1}, {128, 128, 128, 255}},  // 127.5 rounds to the even 128
      {{0.2f, 0.4f, 0.6f, 0.8f}, {51, 102, 153, 204}},
      {{1.5f, -0.5f, 2, -1}, {255, 0, 255, 0}},  // clamped
      {{0.0019607844f, 0.0058823531f, 0, 1}, {0, 2, 0, 255}},  // 0.5 -> 0 and 1.5 -> 2
  };
  for (const auto& c : cases) EXPECT_EQ(Color32(c.in), c.out) << c.in.r << " " << c.in.g;
  Color back = Color32(51, 102, 153, 204);
  EXPECT_FLOAT_EQ(back.r, 0.2f);
  EXPECT_FLOAT_EQ(back.a, 0.8f);
  // Interpolation cuts the fraction instead of rounding: halfway from 200 to 255 is 227.5, which
  // gives 227.
  EXPECT_EQ(Color32::Lerp({0, 100, 200, 255}, {100, 0, 255, 255}, 0.5f), Color32(50, 50, 227, 255));
}

// A short form doubles each digit, so the 8 in "#F008" becomes 0x88 = 136. Without alpha digits
// the alpha is 255.
TEST(ColorTest, ParseHtml) {
  struct Case {
    const char* text;
    bool ok;
    Color32 expected;
  };
  const Case cases[] = {
      {"#FF00FFFF", true, {255, 0, 255, 255}},
      {"#ff00ff", true, {255, 0, 255, 255}},
      {"#F00", true, {255, 0, 0, 255}},
      {"#F008", true, {255, 0, 0, 136}},
      {"#12345678", true, {0x12, 0x34, 0x56, 0x78}},
      {"#0000FF", true, {0, 0, 255, 255}},
      {"red", true, {255, 0, 0, 255}},
      {"RED", true, {255, 0, 0, 255}},
      {"darkblue", true, {0, 0, 160, 255}},
      {"orange", true, {255, 165, 0, 255}},
      {"grey", true, {128, 128, 128, 255}},
      {"FF0000", false, {}},    // hex needs the '#'
      {"#GG0000", false, {}},
      {"#12345", false, {}},
      {"#", false, {}},
      {"", false, {}},
      {"reddish", false, {}},
      {"#FF0000 ", false, {}},
  };
  for (const auto& c : cases) {
    // Starts from a value that no case expects, so a failed parse must really overwrite it with
    // the clear colour.
    Color color(0.3f, 0.3f, 0.3f, 0.3f);
    EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, color), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(Color32(color), c.expected) << c.text;
    } else {
      EXPECT_TRUE(color == Color::clear()) << c.text;
    }
  }
}

TEST(ColorTest, FormatHtml) {
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color::magenta()), "FF00FFFF");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color::gray()), "808080");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(0.2f, 0.4f, 0.6f, 0.8f)), "336699CC");
  Color parsed;
  // The formatter leaves out the '#' that the parser requires, so it is added here. The comparison
  // is in bytes because formatting has already reduced the floats to 8 bits.
  ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(Color(0.1f, 0.7f, 0.3f, 0.9f)), parsed));
  EXPECT_EQ(Color32(parsed), Color32(Color(0.1f, 0.7f, 0.3f, 0.9f)));
}

TEST(ColorTest, ArithmeticAndEquality) {
  Color a(0.2f, 0.4f, 0.6f, 1);
  // Scaling includes alpha and does not clamp, so 1.2 and 2 are kept.
  EXPECT_TRUE(a * 2.0f == Color(0.4f, 0.8f, 1.2f, 2));
  EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 3) == Color::white());
  // A difference of 4e-6 still counts as equal, while 2e-5 does not.
  EXPECT_TRUE(a == Color(0.2f + 4e-6f, 0.4f, 0.6f, 1));
  EXPECT_FALSE(a == Color(0.2f + 2e-5f, 0.4f, 0.6f, 1));
  EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
  // Alpha is left out: it is 1 here, yet the answer is 0.6.
  EXPECT_FLOAT_EQ(a.maxColorComponent(), 0.6f);
  EXPECT_FLOAT_EQ(Color(1, 0, 0).a, 1);
  EXPECT_ANY_THROW((void)a[4]);
}

}  // namespace
}  // namespace engine
