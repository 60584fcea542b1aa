// Arbitrary bytes as an asset manifest: refused with an error, or read into
// entries whose names are safe, and written and read back unchanged, every
// member of every entry.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/content/ContentHash.h"
#include "startup/AssetManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto m = VORN::AssetManifest::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& e : m.BundleInfos) {
      if (!engine::IsSafeContentName(e.key)) __builtin_trap();
      if (!e.value.FileName.empty() && !engine::IsSafeContentName(e.value.FileName)) __builtin_trap();
    }
    const auto back = VORN::AssetManifest::Parse(m.ToJson());
    if (back.BundleInfos.Count() != m.BundleInfos.Count() || back.PatchVersion != m.PatchVersion ||
        back.AppVersionCode != m.AppVersionCode || back.LastestAppVersionCode != m.LastestAppVersionCode ||
        back.LastestPatchVersion != m.LastestPatchVersion) {
      __builtin_trap();
    }
    // Every entry comes back whole, in order.
    auto a = m.BundleInfos.begin();
    for (const auto& e : back.BundleInfos) {
      if (e.key != a->key || !(e.value == a->value)) __builtin_trap();
      ++a;
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
