// Arbitrary bytes as the bundle cache's index file, beside two cached bundle
// files. The cache reads, for a name, only versions whose files are there, and
// what it read survives its own rewrite of the index when a version is added.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/content/BundleCache.h"

namespace {

namespace fs = std::filesystem;

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

// A folder of its own for the run, removed when the run ends.
struct CacheFolder {
  fs::path path;
  CacheFolder() {
    const std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string pattern = base + "/vorn-fuzz-bundle-cache-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~CacheFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

void Touch(const fs::path& file) { std::ofstream(file, std::ios::binary) << "VBA1"; }

const char* const kNames[] = {"a", "ui_common.bundle", "b"};
const char* const kCached[] = {"0123456789abcdef0123456789abcdef", "ffffffffffffffffffffffffffffffff"};
const char* const kAdded = "00000000000000000000000000000001";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CacheFolder folder;
  static const bool quiet = [] {
    engine::Log::SetEnabled(false);
    return true;
  }();
  (void)quiet;
  if (folder.path.empty()) return 0;  // no folder of our own: never empty someone else's
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder.path, ec)) fs::remove_all(entry.path(), ec);
  for (const char* hex : kCached) Touch(folder.path / (std::string(hex) + ".bundle"));
  {
    std::ofstream out(folder.path / "index.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::BundleCache::ResetForTests();
  engine::BundleCache::SetFolder(folder.path);

  std::vector<std::vector<engine::BundleCache::Version>> read;
  for (const char* name : kNames) {
    read.push_back(engine::BundleCache::CachedVersions(name));
    for (const auto& v : read.back()) {
      Require(fs::exists(engine::BundleCache::PathOf(v.hash)));
      Require(engine::BundleCache::IsVersionCached(name, v.hash));
    }
  }

  const fs::path incoming = folder.path / "incoming.part";
  Touch(incoming);
  const auto added = *engine::Hash128::Parse(kAdded);
  Require(engine::BundleCache::Store(kNames[0], added, incoming, false));
  engine::BundleCache::ResetForTests();
  engine::BundleCache::SetFolder(folder.path);
  for (size_t i = 0; i < std::size(kNames); ++i) {
    const auto now = engine::BundleCache::CachedVersions(kNames[i]);
    // The added version's file was not there before: no index entry named it.
    auto expected = read[i];
    if (i == 0) expected.push_back({added, false});
    Require(now.size() == expected.size());
    for (size_t k = 0; k < now.size(); ++k)
      Require(now[k].hash == expected[k].hash && now[k].compressed == expected[k].compressed);
  }
  return 0;
}
