#pragma once
// The cache of downloaded bundles, by internal bundle name and 128-bit hash.
// Files are named by hash only (<cache>/<hash>.bundle); an index file maps
// names to their cached versions. Downloads land in <cache>/incoming/ and
// enter the cache by an atomic rename once verified.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/BundleArchive.h"
#include "engine/content/ContentHash.h"

namespace engine {

class BundleCache {
 public:
  struct Version {
    Hash128 hash;
    bool compressed = true;  // the compression switch when its download started
  };

  // Default: the persistent data folder's "BundleCache".
  static void SetFolder(std::filesystem::path folder);
  static std::filesystem::path folder();
  static std::filesystem::path PathOf(const Hash128& hash);
  static std::filesystem::path IncomingPath(const Hash128& hash);

  static bool IsVersionCached(std::string_view name, const Hash128& hash);
  static std::vector<Version> CachedVersions(std::string_view name);
  // Moves a verified file into the cache under (name, hash); false with
  // `error` for a refused name or a failed move.
  static bool Store(std::string_view name, const Hash128& hash, const std::filesystem::path& verified, bool compressed,
                    std::string* error = nullptr);
  static std::optional<BundleArchive> Open(std::string_view name, const Hash128& hash, std::string* error = nullptr);
  // Every version of one name; false when none was cached.
  static bool ClearCache(std::string_view name);
  // The whole cache, downloads in progress included.
  static bool ClearCache();

  static bool compressionEnabled();
  static void SetCompressionEnabled(bool enabled);

  // Forgets the folder and the index read from it (tests).
  static void ResetForTests();
};

}  // namespace engine
