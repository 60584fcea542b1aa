// Arbitrary bytes as a content catalogue: refused with an error or read into
// locations whose dependencies all resolve to bundles.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/content/ContentCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto c = engine::ContentCatalogue::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& l : c.locations()) {
      for (const auto* d : c.WithDependencies(l)) {
        if (d != &l && d->resourceType != engine::ResourceType::Bundle) __builtin_trap();
      }
      if (c.Locate(l.primaryKey).empty()) __builtin_trap();
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
