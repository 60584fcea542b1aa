#pragma once
// Typed and table text as valid UTF-8: unchanged when it already is, else
// with each invalid sequence replaced as the runtime's decoder does.
#include <span>
#include <string>
#include <string_view>

#include "runtime/Utf8.h"

namespace VORN::detail {

inline std::string ValidUtf8(std::string_view text) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = runtime::ValidUtf8SequenceLength(bytes.subspan(i));
    if (n == 0) return runtime::DecodeUtf8Lossy(bytes);
    i += n;
  }
  return std::string(text);
}

}  // namespace VORN::detail
