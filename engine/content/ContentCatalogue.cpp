/*
 * Turns catalogue JSON into a list of locations and answers lookups on it. Parse checks each item
 * as it reads it, throws through Bad at the first fault, and so returns either a whole catalogue
 * or none. Both maps and the key lists hold positions in locations_ rather than pointers, so they
 * stay right when the catalogue is copied or moved. The lookups hand out pointers into locations_,
 * which last only as long as that catalogue's list.
 */
#include "engine/content/ContentCatalogue.h"
#include "runtime/Utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {

using OrderedJson = nlohmann::ordered_json;

[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error("content catalogue: " + what); }

// The reference points into the parsed document, so it must not outlive it. Empty text passes; a
// caller that needs more checks for itself.
const std::string& MemberText(const OrderedJson& object, const char* member, const std::string& where) {
  auto it = object.find(member);
  if (it == object.end() || !it->is_string()) Bad(where + ": member " + member + " must be text");
  return it->get_ref<const std::string&>();
}

// An absent member gives an empty list, but one that is present must be an array of non-empty
// texts; null is refused.
std::vector<std::string> MemberTextList(const OrderedJson& object, const char* member, const std::string& where) {
  std::vector<std::string> out;
  auto it = object.find(member);
  if (it == object.end()) return out;
  if (!it->is_array()) Bad(where + ": member " + member + " must be a list");
  for (const auto& v : *it) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) Bad(where + ": " + member + " holds a non-text");
    out.push_back(v.get<std::string>());
  }
  return out;
}

int64_t Whole(const OrderedJson& object, const char* member, int64_t low, int64_t high, const std::string& where) {
  auto it = object.find(member);
  if (it == object.end() || !it->is_number_integer()) Bad(where + ": member " + member + " must be a whole number");
  int64_t v = 0;
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    // Checked before the cast, which would otherwise turn 18446744073709551615 into -1 and report
    // the wrong value to the range test below.
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Bad(where + ": " + member + " out of range");
    v = static_cast<int64_t>(u);
  } else {
    v = it->get<int64_t>();
  }
  if (v < low || v > high) Bad(where + ": " + member + " out of range");
  return v;
}

}  // namespace

ContentCatalogue ContentCatalogue::Parse(std::string_view text) {
  OrderedJson doc = OrderedJson::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) Bad("not a JSON object");
  auto list = doc.find("Locations");
  if (list == doc.end() || !list->is_array()) Bad("no Locations list");

  ContentCatalogue c;
  auto& byPrimary = c.byPrimary_;
  auto& keyIndex = c.keyIndex_;
  c.locations_.reserve(list->size());
  for (const auto& item : *list) {
    // Each pass appends one location or throws, so the current size is both the item's number in
    // messages and the position it will get. The maps below rely on this, so the push_back must
    // stay last.
    const std::string where = "location " + std::to_string(c.locations_.size());
    if (!item.is_object()) Bad(where + " is not an object");
    ResourceLocation loc;
    loc.primaryKey = MemberText(item, "PrimaryKey", where);
    loc.internalId = MemberText(item, "InternalId", where);
    if (loc.primaryKey.empty()) Bad(where + ": empty primary key");
    const std::string& type = MemberText(item, "ResourceType", where);
    if (type == "Bundle") {
      loc.resourceType = ResourceType::Bundle;
    } else if (type == "Asset") {
      loc.resourceType = ResourceType::Asset;
    } else {
      Bad(where + ": unknown resource type " + runtime::QuotedText(type));
    }
    loc.dependencies = MemberTextList(item, "Dependencies", where);
    auto data = item.find("Data");
    if (loc.resourceType == ResourceType::Bundle) {
      if (data == item.end() || !data->is_object()) Bad(where + ": a bundle needs its Data");
      BundleRequestOptions o;
      o.bundleName = MemberText(*data, "BundleName", where);
      if (!IsSafeContentName(o.bundleName)) Bad(where + ": refused bundle name " + runtime::QuotedText(o.bundleName));
      auto hash = Hash128::Parse(MemberText(*data, "Hash", where));
      if (!hash) Bad(where + ": Hash must be 32 hexadecimal digits");
      o.hash = *hash;
      o.crc = static_cast<uint32_t>(Whole(*data, "Crc", 0, 0xFFFFFFFFll, where));
      o.bundleSize = Whole(*data, "BundleSize", 0, std::numeric_limits<int64_t>::max(), where);
      loc.data = std::move(o);
    } else if (data != item.end()) {
      // Even a null Data is refused on an asset, since the member is present.
      Bad(where + ": only bundles carry Data");
    }
    if (!byPrimary.emplace(loc.primaryKey, c.locations_.size()).second) {
      Bad(where + ": primary key " + runtime::QuotedText(loc.primaryKey) + " occurs twice");
    }
    std::vector<std::string> keys = MemberTextList(item, "Keys", where);
    // The primary key counts as an address key too, and comes first. Say location 0 is "a" with
    // Keys ["x", "a"] and location 1 is "b" with ["x"]: keys_ becomes a, x, b, and their locations
    // are [0], [0, 1] and [1].
    keys.insert(keys.begin(), loc.primaryKey);
    for (auto& k : keys) {
      auto [it, added] = keyIndex.emplace(k, c.keys_.size());
      if (added) {
        c.keys_.push_back(k);
        c.keyLocations_.emplace_back();
      }
      auto& at = c.keyLocations_[it->second];
      // Positions only grow, so a key repeated within one location is caught by looking at the
      // last one alone.
      if (at.empty() || at.back() != c.locations_.size()) at.push_back(c.locations_.size());
    }
    c.locations_.push_back(std::move(loc));
  }
  // A second pass, because a location may depend on a bundle listed after it.
  for (const auto& loc : c.locations_) {
    for (const auto& d : loc.dependencies) {
      auto it = byPrimary.find(d);
      if (it == byPrimary.end() || c.locations_[it->second].resourceType != ResourceType::Bundle) {
        Bad("location " + runtime::QuotedText(loc.primaryKey) + " depends on " + runtime::QuotedText(d) +
            ", which is no bundle of the catalogue");
      }
    }
  }
  return c;
}

std::vector<const ResourceLocation*> ContentCatalogue::Locate(std::string_view key) const {
  std::vector<const ResourceLocation*> out;
  auto it = keyIndex_.find(std::string(key));
  if (it == keyIndex_.end()) return out;
  for (size_t i : keyLocations_[it->second]) out.push_back(&locations_[i]);
  return out;
}

const ResourceLocation* ContentCatalogue::FindByPrimaryKey(std::string_view primaryKey) const {
  auto it = byPrimary_.find(std::string(primaryKey));
  return it == byPrimary_.end() ? nullptr : &locations_[it->second];
}

// Takes the location's own list only, without following the dependencies of its bundles. Repeats
// are found by address, so the location should be one of this catalogue's own; a bundle that names
// itself then appears once.
std::vector<const ResourceLocation*> ContentCatalogue::WithDependencies(const ResourceLocation& location) const {
  std::vector<const ResourceLocation*> out{&location};
  for (const auto& d : location.dependencies) {
    const ResourceLocation* dep = FindByPrimaryKey(d);
    if (dep && std::find(out.begin(), out.end(), dep) == out.end()) out.push_back(dep);
  }
  return out;
}

}  // namespace engine
