// Arbitrary bytes as a bundle archive: refused, or every entry lies inside.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/content/BundleArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto a = engine::BundleArchive::Parse(std::vector<uint8_t>(data, data + size));
  if (!a) return 0;
  size_t total = 0;
  for (const auto& k : a->keys()) {
    if (!a->Contains(k)) __builtin_trap();
    total += a->Read(k).size();
    if (total > size) __builtin_trap();
  }
  return 0;
}
