#pragma once
#include <string>
#include <string_view>

namespace runtime {

// Decodes %XX escapes as UTF-8 bytes, as the runtime's
// Uri.UnescapeDataString does: "+" stays "+", and an escape that is not two
// hex digits, or whose bytes are not valid UTF-8, is left as written.
std::string UrlUnescape(std::string_view text);

}  // namespace runtime
