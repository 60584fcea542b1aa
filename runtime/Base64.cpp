/*
 * Turns bytes into Base64 text and back, in the standard and the URL-safe alphabet. Both encoders
 * share Encode and differ in alphabet and padding. FromBase64Url rewrites its text to the standard
 * form and leaves the decoding and the remaining checks to FromBase64, so the strict rules live in
 * one place.
 */
#include "runtime/Base64.h"

#include "runtime/Exceptions.h"

namespace runtime {
namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Encode(std::span<const uint8_t> bytes, const char* alphabet, bool pad) {
  std::string out;
  // Four characters for each group of three bytes begun: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indexes: 4D 61 6E gives 19, 22, 5, 46, written
    // "TWFu".
    const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += alphabet[v & 63];
  }
  const size_t left = bytes.size() - i;
  if (left != 0) {
    // The missing low bytes count as zero. One byte left needs two characters, two need three: 4D
    // alone gives "TQ", then "==" if padded.
    const uint32_t v = uint32_t{bytes[i]} << 16 | (left == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    if (left == 2) out += alphabet[(v >> 6) & 63];
    if (pad) out.append(left == 1 ? 2 : 1, '=');
  }
  return out;
}

[[noreturn]] void BadChar() {
  throw FormatException(
      "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
      "characters, or an illegal character among the padding characters.");
}
[[noreturn]] void BadLength() { throw FormatException("Invalid length for a Base-64 char array or string."); }

}  // namespace

std::string ToBase64(std::span<const uint8_t> bytes) { return Encode(bytes, kStandard, true); }
std::string ToBase64Url(std::span<const uint8_t> bytes) { return Encode(bytes, kUrl, false); }

// The runtime's decoder, step for step: trailing whitespace is dropped, the
// output size is taken from the characters above U+0020 and the "=" count,
// then the characters are decoded in groups of four.
std::vector<uint8_t> FromBase64(std::string_view text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);

  size_t useful = text.size();
  size_t padding = 0;
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= 0x20) --useful;
    else if (c == '=') --useful, ++padding;
  }
  if (padding > 2) BadChar();
  // For "TWE=" useful is 3 and padding 1, so 3 / 4 * 3 + 2 = 2 bytes.
  const size_t capacity = useful / 4 * 3 + (padding == 1 ? 2 : padding == 2 ? 1 : 0);
  std::vector<uint8_t> out(capacity);
  size_t at = 0;
  auto put = [&](uint32_t b) {
    // The capacity comes from counts made before the characters are checked, so each store is
    // tested against it.
    if (at < capacity) out[at] = static_cast<uint8_t>(b);
    ++at;
  };

  uint32_t block = 0xFF;  // the sentinel reaches bit 31 after four codes
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    uint32_t code;
    if (c >= 'A' && c <= 'Z') code = static_cast<uint32_t>(c - 'A');
    else if (c >= 'a' && c <= 'z') code = static_cast<uint32_t>(c - 'a' + 26);
    else if (c >= '0' && c <= '9') code = static_cast<uint32_t>(c - '0' + 52);
    else if (c == '+') code = 62;
    else if (c == '/') code = 63;
    else if (IsSpace(c)) continue;
    else if (c == '=') break;
    else BadChar();
    block = block << 6 | code;
    // The sentinel's top bit starts at 7 and moves up 6 per code: bit 25 after three codes, bit 31
    // after four, with the 24 data bits below it.
    if (block & 0x80000000u) {
      put(block >> 16);
      put(block >> 8);
      put(block);
      block = 0xFF;
    }
  }
  if (i < text.size()) {  // stopped at "="
    ++i;
    if (i == text.size()) {
      // The single "=" stands in for the fourth code. Three codes plus this shift bring the
      // sentinel to bit 31; with fewer it stays lower and the length is refused. Only two bytes
      // are real data.
      block <<= 6;
      if ((block & 0x80000000u) == 0) BadLength();
      put(block >> 16);
      put(block >> 8);
      block = 0xFF;
    } else {
      while (i + 1 < text.size() && IsSpace(text[i])) ++i;
      // Trailing whitespace is already gone, so the second "=" must be the very last character.
      if (i + 1 == text.size() && text[i] == '=') {
        // "==" ends a group of exactly two codes; with three, the shift
        // below would push the sentinel out and look complete.
        if ((block >> 18) == 0xFF) BadChar();
        // Two codes plus 12 bits fill the block, of which only the top byte is data.
        block <<= 12;
        if ((block & 0x80000000u) == 0) BadLength();
        put(block >> 16);
        block = 0xFF;
      } else {
        BadChar();
      }
    }
  }
  // Anything but the bare sentinel means one to three codes were left without padding, as in
  // "TWE".
  if (block != 0xFF) BadLength();
  return out;
}

std::vector<uint8_t> FromBase64Url(std::string_view text) {
  std::string standard;
  standard.reserve(text.size() + 2);
  size_t significant = 0;
  bool padded = false;
  for (char c : text) {
    if (c == '-') c = '+';
    else if (c == '_') c = '/';
    if (c == '=') padded = true;
    else if (!IsSpace(c)) ++significant;
    standard += c;
  }
  // Text that already contains "=" goes on as it is, and FromBase64 judges its padding.
  if (!padded) {
    // One code over a multiple of four carries 6 bits, too few for a byte, so no padding can
    // complete it.
    if (significant % 4 == 1) BadLength();
    while (!standard.empty() && IsSpace(standard.back())) standard.pop_back();
    if (significant % 4 != 0) standard.append(4 - significant % 4, '=');
  }
  return FromBase64(standard);
}

}  // namespace runtime
