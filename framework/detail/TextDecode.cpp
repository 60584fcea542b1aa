/*
 * Chooses a decoder from the leading bytes, cuts the mark off and returns UTF-8 whichever encoding
 * came in. UTF-8 and UTF-16 go through the runtime's converters, while UTF-32 is re-encoded here
 * by hand. UTF-16 or UTF-32 input that ends partway through a unit gets one replacement character
 * for the leftover bytes.
 */
#include "framework/detail/TextDecode.h"

#include <cstdint>
#include <span>

#include "runtime/Text.h"
#include "runtime/Utf8.h"

namespace Arvelin::detail {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

std::string DecodeUtf16(std::string_view bytes, bool little) {
  std::u16string units;
  // Comparing i + 1 with the size, not i with size - 1, keeps an empty input from wrapping around.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<uint8_t>(bytes[i]), b = static_cast<uint8_t>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(little ? (a | (b << 8)) : ((a << 8) | b)));
  }
  std::string text = runtime::Utf16ToUtf8(units);
  if (bytes.size() % 2 != 0) text += kReplacement;
  return text;
}

std::string DecodeUtf32(std::string_view bytes, bool little) {
  std::string text;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    uint32_t cp = 0;
    for (int k = 0; k < 4; ++k) {
      // Takes the most significant byte first in either order; little-endian indexes run 3, 2, 1,
      // 0, so 41 00 00 00 gives 0x41.
      const auto byte = static_cast<uint8_t>(bytes[i + static_cast<size_t>(little ? 3 - k : k)]);
      cp = (cp << 8) | byte;
    }
    // Surrogates and values past the last code point have no valid UTF-8 form.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      text += kReplacement;
    } else if (cp < 0x80) {
      text += static_cast<char>(cp);
    } else if (cp < 0x800) {
      text += static_cast<char>(0xC0 | (cp >> 6));
      text += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // For example, U+20AC becomes E2 82 AC.
      text += static_cast<char>(0xE0 | (cp >> 12));
      text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (cp >> 18));
      text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  if (bytes.size() % 4 != 0) text += kReplacement;
  return text;
}

std::string DecodeUtf8(std::string_view bytes) {
  return runtime::DecodeUtf8Lossy(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace

std::string DecodeTextWithBom(std::string_view bytes) {
  // The four-byte marks go first, because the UTF-32 LE mark begins with the UTF-16 LE one. The
  // explicit length 4 keeps the zero bytes, at which a plain literal would end.
  if (bytes.starts_with(std::string_view("\xFF\xFE\x00\x00", 4))) return DecodeUtf32(bytes.substr(4), true);
  if (bytes.starts_with(std::string_view("\x00\x00\xFE\xFF", 4))) return DecodeUtf32(bytes.substr(4), false);
  if (bytes.starts_with("\xEF\xBB\xBF")) return DecodeUtf8(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), false);
  return DecodeUtf8(bytes);
}

}  // namespace Arvelin::detail
