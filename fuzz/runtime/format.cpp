// Arbitrary format strings over a fixed set of arguments: the formatter
// either returns a text or throws FormatException, nothing else. The first
// input byte picks the number types' values so patterns meet many digits.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  uint64_t bits;
  std::memcpy(&bits, data, 8);
  std::string_view format(reinterpret_cast<const char*>(data + 8), size - 8);
  if (format.size() > 4096) return 0;  // keep padding widths from dominating
  double d = std::bit_cast<double>(bits);
  float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
  int64_t l = static_cast<int64_t>(bits);
  int32_t i = static_cast<int32_t>(bits >> 16);
  uint64_t u = bits * 0x9E3779B97F4A7C15u;
  try {
    std::string s = runtime::Format(format, {d, f, l, i, u, "text", nullptr, true, static_cast<int8_t>(bits)});
    (void)runtime::Utf16Length(s);
  } catch (const runtime::FormatException&) {
  }
  // The same text as a single value's format part.
  for (runtime::FormatArg a : {runtime::FormatArg(d), runtime::FormatArg(f), runtime::FormatArg(l),
                               runtime::FormatArg(u), runtime::FormatArg(static_cast<int16_t>(bits))}) {
    try {
      std::string out;
      runtime::AppendValue(out, a, format);
    } catch (const runtime::FormatException&) {
    }
  }
  return 0;
}
