#pragma once
// RGBA colour in floats (0..1 nominal), its 8-bit twin Color32, and the
// parsing and formatting of HTML colour texts.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector4.h"

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Opaque.
  constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}

  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color grey() { return gray(); }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // Component by index 0..3 (r, g, b, a); any other index throws ArgumentOutOfRangeException.
  float operator[](int index) const;
  float& operator[](int index);

  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float maxColorComponent() const {
    float m = r > g ? r : g;
    return m > b ? m : b;
  }
  constexpr operator Vector4() const { return {r, g, b, a}; }  // NOLINT(google-explicit-constructor)

  static Color Lerp(const Color& x, const Color& y, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return LerpUnclamped(x, y, t);
  }
  static Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

inline Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
inline Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
inline Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
inline Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
inline Color operator*(float s, const Color& x) { return x * s; }
inline Color operator/(const Color& x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
// Approximate, as the four-component vectors.
inline bool operator==(const Color& x, const Color& y) { return Vector4(x) == Vector4(y); }
inline bool operator!=(const Color& x, const Color& y) { return !(x == y); }

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel clamped to [0, 1], times 255, rounded (halves to even).
  Color32(const Color& c);  // NOLINT(google-explicit-constructor)
  // Each channel / 255.
  operator Color() const;  // NOLINT(google-explicit-constructor)

  static Color32 Lerp(const Color32& x, const Color32& y, float t);
  static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t);
};

inline bool operator==(const Color32& x, const Color32& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

struct ColorUtility {
  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case; alpha
  // defaults to opaque) or one of the named colours ("red", "cyan", "blue",
  // "darkblue", "lightblue", "purple", "yellow", "lime", "fuchsia", "white",
  // "silver", "grey", "black", "orange", "brown", "maroon", "green", "olive",
  // "navy", "teal", "aqua", "magenta"; any letter case). On failure the
  // colour is set to clear and false is returned.
  static bool TryParseHtmlString(std::string_view html, Color& color);
  // "RRGGBB" and "RRGGBBAA", upper-case hex of the Color32 channels, no "#".
  static std::string ToHtmlStringRGB(const Color& color);
  static std::string ToHtmlStringRGBA(const Color& color);
};

}  // namespace engine
