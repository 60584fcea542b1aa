#pragma once
// The content catalogue: address keys mapped to resource locations, read
// from our JSON form (order kept):
//   {"Locations": [{"PrimaryKey": "...", "InternalId": "...",
//     "ResourceType": "Bundle" | "Asset", "Keys": ["..."],
//     "Dependencies": ["<primary key of a bundle>"],
//     "Data": {"BundleName": "...", "Hash": "<32 hex>", "Crc": n, "BundleSize": n}}]}
// A bundle location's internal id is "http://" + its info key + ".bundle",
// its primary key "<info key>_<hash>.bundle"; "Data" belongs to bundles only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentHash.h"

namespace engine {

enum class ResourceType { Asset, Bundle };

struct BundleRequestOptions {
  std::string bundleName;
  Hash128 hash;
  uint32_t crc = 0;
  int64_t bundleSize = 0;
};

struct ResourceLocation {
  std::string primaryKey;
  std::string internalId;
  ResourceType resourceType = ResourceType::Asset;
  std::vector<std::string> dependencies;  // primary keys of bundle locations
  std::optional<BundleRequestOptions> data;
};

class ContentCatalogue {
 public:
  // Throws std::runtime_error naming the first fault.
  static ContentCatalogue Parse(std::string_view json);

  const std::vector<ResourceLocation>& locations() const { return locations_; }
  // Address keys in first-seen order.
  const std::vector<std::string>& keys() const { return keys_; }
  // The locations an address key (or a primary key) names, in catalogue order.
  std::vector<const ResourceLocation*> Locate(std::string_view key) const;
  const ResourceLocation* FindByPrimaryKey(std::string_view primaryKey) const;
  // The location and the bundles it needs, each once.
  std::vector<const ResourceLocation*> WithDependencies(const ResourceLocation& location) const;

 private:
  std::vector<ResourceLocation> locations_;
  std::vector<std::string> keys_;
  std::vector<std::vector<size_t>> keyLocations_;  // parallel to keys_
  std::unordered_map<std::string, size_t> keyIndex_;
  std::unordered_map<std::string, size_t> byPrimary_;
};

}  // namespace engine
