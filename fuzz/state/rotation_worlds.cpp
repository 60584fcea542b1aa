// Arbitrary bytes as a rotation's world list and a world id. The answer must
// be exactly whether one maximal run of digits reads as that world.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "state/models/cRotationData.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool RotationWorldsNamed(std::string_view text, int32_t world) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    size_t end = i;
    int64_t value = 0;
    bool fits = true;
    for (; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end) {
      if (fits) value = value * 10 + (text[end] - '0');
      if (value > INT32_MAX) fits = false;
    }
    if (fits && value == world) return true;
    i = end;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(int32_t)) return 0;
  int32_t world = 0;
  std::memcpy(&world, data, sizeof(world));
  const std::string_view text(reinterpret_cast<const char*>(data + sizeof(world)), size - sizeof(world));
  Check(VORN::cRotationData::AppliesToWorld(text, world) == RotationWorldsNamed(text, world));
  return 0;
}
