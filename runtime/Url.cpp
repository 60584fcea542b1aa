#include "runtime/Url.h"

#include <cstdint>
#include <vector>

#include "runtime/Utf8.h"

namespace runtime {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EscapeAt(std::string_view text, size_t i) {
  return i + 2 < text.size() && text[i] == '%' && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0;
}

}  // namespace

std::string UrlUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::vector<uint8_t> run;
  for (size_t i = 0; i < text.size();) {
    if (!EscapeAt(text, i)) {
      out += text[i++];
      continue;
    }
    // A run of escapes decodes as one UTF-8 byte string; bytes that do not
    // form a valid character stay escaped (with upper-case digits, as the
    // runtime writes them back).
    run.clear();
    while (EscapeAt(text, i)) {
      run.push_back(static_cast<uint8_t>(HexValue(text[i + 1]) << 4 | HexValue(text[i + 2])));
      i += 3;
    }
    for (size_t k = 0; k < run.size();) {
      const size_t len = ValidUtf8SequenceLength(std::span<const uint8_t>(run).subspan(k));
      if (len != 0) {
        out.append(reinterpret_cast<const char*>(run.data() + k), len);
        k += len;
      } else {
        static const char* digits = "0123456789ABCDEF";
        out += '%';
        out += digits[run[k] >> 4];
        out += digits[run[k] & 15];
        ++k;
      }
    }
  }
  return out;
}

}  // namespace runtime
