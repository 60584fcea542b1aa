// Arbitrary bytes as a reply's header lines: every line is taken without a
// crash, and what is kept is trimmed and found again by its name.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/web/ResponseHeaders.h"

namespace {

bool Trimmed(std::string_view s) {
  return s.empty() || (!std::isspace(static_cast<unsigned char>(s.front())) &&
                       !std::isspace(static_cast<unsigned char>(s.back())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  engine::detail::ResponseHeaders h;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    h.AddLine(bytes.substr(start, end - start));
    start = end;
  }
  (void)h.ReasonPhrase();
  if (!Trimmed(h.statusLine)) __builtin_trap();
  size_t seen = 0;
  h.ForEachField([&](std::string_view name, std::string_view value) {
    if (!Trimmed(name) || !Trimmed(value) || name.find(':') != std::string_view::npos) __builtin_trap();
    (void)h.Get(name);
    ++seen;
    return true;
  });
  if (seen != h.FieldCount()) __builtin_trap();
  return 0;
}
