// Decodes arbitrary bytes as an MS-NRBF value; whatever is accepted must
// re-encode and decode to the same value.
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/Exceptions.h"
#include "runtime/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  runtime::NrbfValue value;
  try {
    value = runtime::NrbfDecode(std::span<const uint8_t>(data, size));
  } catch (const runtime::SerializationException&) {
    return 0;
  }
  const std::vector<uint8_t> bytes = runtime::NrbfEncode(value);
  const runtime::NrbfValue again = runtime::NrbfDecode(bytes);
  if (!(again == value)) __builtin_trap();
  if (runtime::NrbfEncode(again) != bytes) __builtin_trap();
  return 0;
}
