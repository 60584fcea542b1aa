#pragma once
// The asset manifest of one patch version, remote and local alike, and the
// keys that tie its entries to the content system's bundle locations.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Dictionary.h"

namespace VORN {

enum class eBundleBuildResultType : int32_t { NONE = 0, NEW = 1, INTACT = 2, MODIFIED = 3 };

class BundleInfo {
 public:
  std::string BuildResultType = "NONE";
  std::string AppVersionCode = "000000";
  int32_t PatchVersion = 0;
  std::string FileName;
  std::string InternalBundleName;
  std::string Hash;
  uint32_t Crc = 0;
  int64_t Size = 0;

  bool operator==(const BundleInfo&) const = default;
};

class AssetManifest {
 public:
  std::string AppVersionCode;
  int32_t PatchVersion = 0;
  std::string LastestAppVersionCode;
  int32_t LastestPatchVersion = 0;
  runtime::Dictionary<std::string, BundleInfo> BundleInfos;

  static AssetManifest New();
  // Our JSON form, members by exact name; throws std::runtime_error for a
  // malformed document, a refused name (bundle keys, file and bundle names,
  // folders: [A-Za-z0-9._-]+ without ".."), a hash that is not 32
  // hexadecimal digits or an unknown build result.
  static AssetManifest Parse(std::string_view json);
  // Indented JSON, UTF-8 without a byte-order mark.
  std::string ToJson() const;
};

// "ui_common.bundle" and "abc123" give "ui_common_abc123.bundle".
std::string ConvertBundleLocationKey(std::string_view bundleFileName_, std::string_view bundleHash_);
// "ui_common_abc123.bundle" gives "ui_common".
std::string ConvertBundleInfoKey(std::string_view bundleLocationKey_);
// "http://ui_common.bundle" gives "ui_common".
std::string BundleInfoKeyOfInternalId(std::string_view internalId);

// Application version codes: ordinal when both are digits of one length;
// otherwise an error line and a numeric compare (ordinal for non-digits).
// Negative, zero or positive as a is below, equal to or above b.
int CompareVersionCodes(std::string_view a, std::string_view b);

}  // namespace VORN
