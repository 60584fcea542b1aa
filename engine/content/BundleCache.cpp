/*
 * Keeps an index of bundle names and their cached hashes in one static state, read from index.json
 * on first use. Store and the one-name ClearCache change it in memory and write it back whole
 * through Save. Bundle files carry only their hash, so several names may share one file, and
 * clearing a name deletes only files that no other name lists. The state has no lock, so calls
 * must not overlap.
 */
#include "engine/content/BundleCache.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/storage/ApplicationData.h"
#include "runtime/Utf8.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

struct CacheState {
  std::optional<fs::path> folder;
  bool loaded = false;
  std::map<std::string, std::vector<BundleCache::Version>, std::less<>> index;
  bool compression = true;
};

CacheState& CacheS() {
  static CacheState s;
  return s;
}

fs::path IndexPath() { return BundleCache::folder() / "index.json"; }

// The flag goes up before the file is opened, so a missing or unreadable index counts as an empty
// cache and is not tried again on the next call. Faulty entries are skipped singly and the rest
// kept.
void Load() {
  CacheState& s = CacheS();
  if (s.loaded) return;
  s.loaded = true;
  s.index.clear();
  std::ifstream in(IndexPath(), std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  Json doc = Json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Warning("bundle cache: unreadable index, starting empty");
    return;
  }
  for (auto& [name, list] : doc.items()) {
    if (!IsSafeContentName(name) || !list.is_array()) continue;
    for (auto& v : list) {
      if (!v.is_object() || !v.contains("Hash") || !v["Hash"].is_string()) continue;
      auto hash = Hash128::Parse(v["Hash"].get<std::string>());
      if (!hash) continue;
      std::error_code ec;
      // An entry whose bundle file is gone is left out; index.json itself keeps it until the next
      // Save.
      if (!fs::exists(BundleCache::PathOf(*hash), ec)) continue;
      const bool compressed = !v.contains("Compressed") || !v["Compressed"].is_boolean() || v["Compressed"].get<bool>();
      s.index[name].push_back({*hash, compressed});
    }
  }
}

bool Save() {
  Json doc = Json::object();
  for (const auto& [name, versions] : CacheS().index) {
    Json list = Json::array();
    for (const auto& v : versions) list.push_back({{"Hash", v.hash.ToString()}, {"Compressed", v.compressed}});
    doc[name] = std::move(list);
  }
  std::error_code ec;
  fs::create_directories(BundleCache::folder(), ec);
  // Written beside the index and renamed over it, so a write that fails half-way leaves the old
  // index in place.
  const fs::path tmp = IndexPath().string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << doc.dump();
    if (!out.flush()) return false;
  }
  fs::rename(tmp, IndexPath(), ec);
  return !ec;
}

bool Referenced(const Hash128& hash) {
  for (const auto& [name, versions] : CacheS().index) {
    for (const auto& v : versions) {
      if (v.hash == hash) return true;
    }
  }
  return false;
}

}  // namespace

void BundleCache::SetFolder(fs::path folder) {
  CacheS().folder = std::move(folder);
  // Makes the next Load drop the old folder's index and read the one in the new folder.
  CacheS().loaded = false;
}

fs::path BundleCache::folder() {
  if (CacheS().folder) return *CacheS().folder;
  return ApplicationData::persistentDataPath() / "BundleCache";
}

fs::path BundleCache::PathOf(const Hash128& hash) { return folder() / (hash.ToString() + ".bundle"); }

fs::path BundleCache::IncomingPath(const Hash128& hash) { return folder() / "incoming" / (hash.ToString() + ".part"); }

bool BundleCache::IsVersionCached(std::string_view name, const Hash128& hash) {
  Load();
  auto it = CacheS().index.find(name);
  if (it == CacheS().index.end()) return false;
  for (const auto& v : it->second) {
    if (v.hash == hash) {
      // The file may have gone since Load read the index, so the disk is asked again.
      std::error_code ec;
      return fs::exists(PathOf(hash), ec);
    }
  }
  return false;
}

std::vector<BundleCache::Version> BundleCache::CachedVersions(std::string_view name) {
  Load();
  auto it = CacheS().index.find(name);
  return it == CacheS().index.end() ? std::vector<Version>{} : it->second;
}

bool BundleCache::Store(std::string_view name, const Hash128& hash, const fs::path& verified, bool compressed,
                        std::string* error) {
  if (!IsSafeContentName(name)) {
    if (error) *error = "refused bundle name " + runtime::QuotedText(name);
    return false;
  }
  // Must run before the index is touched, because a first Load clears it.
  Load();
  std::error_code ec;
  fs::create_directories(folder(), ec);
  // The file moves before its entry is saved, so a failed move leaves the index as it was. A
  // folder that could not be created also shows up here, as a failed move.
  fs::rename(verified, PathOf(hash), ec);
  if (ec) {
    if (error) *error = "cannot move the bundle into the cache: " + ec.message();
    return false;
  }
  auto& versions = CacheS().index[std::string(name)];
  auto it = std::find_if(versions.begin(), versions.end(), [&](const Version& v) { return v.hash == hash; });
  if (it == versions.end()) {
    versions.push_back({hash, compressed});
  } else {
    it->compressed = compressed;
  }
  if (!Save()) {
    if (error) *error = "cannot write the bundle cache index";
    return false;
  }
  return true;
}

std::optional<BundleArchive> BundleCache::Open(std::string_view name, const Hash128& hash, std::string* error) {
  if (!IsVersionCached(name, hash)) {
    if (error) *error = "bundle " + std::string(name) + " " + hash.ToString() + " is not cached";
    return std::nullopt;
  }
  return BundleArchive::OpenFile(PathOf(hash).string(), error);
}

bool BundleCache::ClearCache(std::string_view name) {
  Load();
  auto it = CacheS().index.find(name);
  if (it == CacheS().index.end()) return false;
  std::vector<Version> versions = std::move(it->second);
  // The name leaves the index before Referenced is asked, or its own entries would keep its files.
  // If names A and B both list one hash, clearing A leaves that file for B.
  CacheS().index.erase(it);
  std::error_code ec;
  for (const auto& v : versions) {
    if (!Referenced(v.hash)) fs::remove(PathOf(v.hash), ec);
  }
  Save();
  return !versions.empty();
}

bool BundleCache::ClearCache() {
  // Marks the index as read, so that a later call does not refill it from an index.json that could
  // not be removed.
  Load();
  CacheS().index.clear();
  std::error_code ec;
  fs::remove_all(folder(), ec);
  return !ec;
}

bool BundleCache::compressionEnabled() { return CacheS().compression; }

void BundleCache::SetCompressionEnabled(bool enabled) { CacheS().compression = enabled; }

void BundleCache::ResetForTests() { CacheS() = CacheState{}; }

}  // namespace engine
