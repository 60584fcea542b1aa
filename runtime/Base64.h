#pragma once
// Base64 as the runtime's Convert does it, and the URL-safe alphabet.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// Standard alphabet with "=" padding.
std::string ToBase64(std::span<const uint8_t> bytes);

// The runtime's rules: spaces, tabs, CR and LF are ignored anywhere; the
// other characters must be of the alphabet; one or two "=" end the text (only
// whitespace may follow); the characters must come in groups of four. Any
// other text is a FormatException.
std::vector<uint8_t> FromBase64(std::string_view text);

// "-" and "_" for "+" and "/", no padding.
std::string ToBase64Url(std::span<const uint8_t> bytes);

// Accepts the URL-safe alphabet (and the standard one) with or without
// padding; whitespace as in FromBase64. A text that cannot be padded to
// groups of four, or any other fault, is a FormatException.
std::vector<uint8_t> FromBase64Url(std::string_view text);

}  // namespace runtime
