/*
 * Converts colours between floats, bytes and HTML text. Parsing goes through Color32 whichever
 * form the text has, and formatting first rounds the floats to bytes, so a colour written out and
 * read back keeps only 8 bits a channel. The helpers in the unnamed namespace do the work and the
 * public methods choose among them.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "runtime/Exceptions.h"

namespace engine {

float Color::operator[](int index) const {
  switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw runtime::ArgumentOutOfRangeException("Invalid Color index!");
  }
}

float& Color::operator[](int index) {
  switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw runtime::ArgumentOutOfRangeException("Invalid Color index!");
  }
}

namespace {

// A channel of 0.5 gives 127.5 and so 128. The negated comparison catches NaN, for which every
// ordered comparison is false.
uint8_t ToByte(float channel) {
  float v = Mathf::Round(Mathf::Clamp01(channel) * 255.0f);
  if (!(v >= 0.0f)) v = 0.0f;  // NaN
  return static_cast<uint8_t>(v);
}

uint8_t LerpByte(uint8_t x, uint8_t y, float t) {
  // As the runtime's byte cast: the float is truncated, then wrapped to 8 bits.
  float v = static_cast<float>(x) + static_cast<float>(y - x) * t;
  // Converting a float outside the int32 range is undefined, so such values and NaN give 0 before
  // the cast.
  if (!std::isfinite(v) || v >= 2147483648.0f || v < -2147483648.0f) return 0;
  // Reached with t outside 0 to 1, where channels wrap instead of saturating: from 200 to 250 with
  // t = 2 gives 300, stored as 44.
  return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFFu);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  std::string_view name;
  Color32 value;
};

// These are the HTML values, not those of Color's constants: "green" is (0, 128, 0), while
// Color::green() equals "lime".
constexpr NamedColor kNamedColors[] = {
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},       {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},         {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},   {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},       {"orange", {255, 165, 0, 255}},     {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},    {"green", {0, 128, 0, 255}},        {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},      {"teal", {0, 128, 128, 255}},       {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
};

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Every digit is checked first, so the helpers below never see -1 from HexDigit.
bool ParseHex(std::string_view hex, Color32& out) {
  for (char c : hex)
    if (HexDigit(c) < 0) return false;
  auto pair = [&](size_t i) { return static_cast<uint8_t>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])); };
  // Times 17 doubles the digit: "A" is 10, giving 170, the same as "AA".
  auto single = [&](size_t i) { return static_cast<uint8_t>(HexDigit(hex[i]) * 17); };
  switch (hex.size()) {
    case 3: out = {single(0), single(1), single(2), 255}; return true;
    case 4: out = {single(0), single(1), single(2), single(3)}; return true;
    case 6: out = {pair(0), pair(2), pair(4), 255}; return true;
    case 8: out = {pair(0), pair(2), pair(4), pair(6)}; return true;
    default: return false;
  }
}

std::string Hex(const Color32& c, bool withAlpha) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (uint8_t v : {c.r, c.g, c.b, c.a}) {
    // Six characters mean red, green and blue are written, so only alpha is left to skip.
    if (s.size() == 6 && !withAlpha) break;
    s.push_back(kDigits[v >> 4]);
    s.push_back(kDigits[v & 15]);
  }
  return s;
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32::operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

Color32 Color32::LerpUnclamped(const Color32& x, const Color32& y, float t) {
  return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

// Empty text takes the name branch and fails there. The colour is overwritten in either case, so a
// caller wanting a default must set it after a failure.
bool ColorUtility::TryParseHtmlString(std::string_view html, Color& color) {
  Color32 parsed;
  bool ok = false;
  if (!html.empty() && html[0] == '#') {
    ok = ParseHex(html.substr(1), parsed);
  } else {
    for (const auto& named : kNamedColors) {
      if (EqualsIgnoreAsciiCase(html, named.name)) {
        parsed = named.value;
        ok = true;
        break;
      }
    }
  }
  color = ok ? static_cast<Color>(parsed) : Color::clear();
  return ok;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& color) { return Hex(Color32(color), false); }
std::string ColorUtility::ToHtmlStringRGBA(const Color& color) { return Hex(Color32(color), true); }

}  // namespace engine
