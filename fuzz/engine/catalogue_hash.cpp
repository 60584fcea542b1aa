// Arbitrary bytes as a catalogue hash file: a hash read back prints as the
// 32 digits it was read from.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/content/ContentHash.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto h = engine::ParseHashFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (h && engine::Hash128::Parse(h->ToString()) != h) __builtin_trap();
  return 0;
}
