#include "startup/AssetManifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/content/ContentHash.h"
#include "framework/MyDebug.h"

namespace VORN {

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error("asset manifest: " + what); }

std::string Text(const Json& o, const char* name, const std::string& where) {
  auto it = o.find(name);
  if (it == o.end() || it->is_null()) return {};
  if (!it->is_string()) Bad(where + ": " + name + " must be text");
  return it->get<std::string>();
}

int64_t Whole(const Json& o, const char* name, int64_t low, int64_t high, const std::string& where) {
  auto it = o.find(name);
  if (it == o.end() || it->is_null()) return 0;
  if (!it->is_number_integer()) Bad(where + ": " + name + " must be a whole number");
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(high)) Bad(where + ": " + name + " out of range");
  const int64_t v = it->is_number_unsigned() ? static_cast<int64_t>(it->get<uint64_t>()) : it->get<int64_t>();
  if (v < low || v > high) Bad(where + ": " + name + " out of range");
  return v;
}

void CheckName(const std::string& value, const char* what, const std::string& where, bool mayBeEmpty) {
  if (mayBeEmpty && value.empty()) return;
  if (!engine::IsSafeContentName(value)) Bad(where + ": refused " + what + " '" + value + "'");
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

AssetManifest AssetManifest::New() {
  AssetManifest m;
  m.AppVersionCode = "000000";
  m.LastestAppVersionCode = "000000";
  return m;
}

AssetManifest AssetManifest::Parse(std::string_view text) {
  Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) Bad("not a JSON object");
  constexpr int64_t i32min = std::numeric_limits<int32_t>::min(), i32max = std::numeric_limits<int32_t>::max();
  AssetManifest m;
  m.AppVersionCode = Text(doc, "AppVersionCode", "manifest");
  m.PatchVersion = static_cast<int32_t>(Whole(doc, "PatchVersion", i32min, i32max, "manifest"));
  m.LastestAppVersionCode = Text(doc, "LastestAppVersionCode", "manifest");
  m.LastestPatchVersion = static_cast<int32_t>(Whole(doc, "LastestPatchVersion", i32min, i32max, "manifest"));
  auto infos = doc.find("BundleInfos");
  if (infos == doc.end() || infos->is_null()) return m;
  if (!infos->is_object()) Bad("BundleInfos must be an object");
  for (auto& [key, value] : infos->items()) {
    const std::string where = "bundle '" + key + "'";
    CheckName(key, "bundle key", where, false);
    if (!value.is_object()) Bad(where + " is not an object");
    BundleInfo b;
    b.BuildResultType = Text(value, "BuildResultType", where);
    if (b.BuildResultType != "NONE" && b.BuildResultType != "NEW" && b.BuildResultType != "INTACT" &&
        b.BuildResultType != "MODIFIED") {
      Bad(where + ": unknown build result '" + b.BuildResultType + "'");
    }
    b.AppVersionCode = Text(value, "AppVersionCode", where);
    CheckName(b.AppVersionCode, "folder", where, true);
    b.PatchVersion = static_cast<int32_t>(Whole(value, "PatchVersion", i32min, i32max, where));
    b.FileName = Text(value, "FileName", where);
    CheckName(b.FileName, "file name", where, true);
    b.InternalBundleName = Text(value, "InternalBundleName", where);
    CheckName(b.InternalBundleName, "bundle name", where, true);
    b.Hash = Text(value, "Hash", where);
    if (!b.Hash.empty() && !engine::Hash128::Parse(b.Hash)) Bad(where + ": Hash must be 32 hexadecimal digits");
    b.Crc = static_cast<uint32_t>(Whole(value, "Crc", 0, 0xFFFFFFFFll, where));
    b.Size = Whole(value, "Size", 0, std::numeric_limits<int64_t>::max(), where);
    // A repeated member replaces the value where it first stood.
    m.BundleInfos.Set(key, std::move(b));
  }
  return m;
}

std::string AssetManifest::ToJson() const {
  Json doc;
  doc["AppVersionCode"] = AppVersionCode;
  doc["PatchVersion"] = PatchVersion;
  doc["LastestAppVersionCode"] = LastestAppVersionCode;
  doc["LastestPatchVersion"] = LastestPatchVersion;
  Json infos = Json::object();
  for (const auto& e : BundleInfos) {
    const BundleInfo& b = e.value;
    infos[e.key] = Json{{"BuildResultType", b.BuildResultType}, {"AppVersionCode", b.AppVersionCode},
                        {"PatchVersion", b.PatchVersion},       {"FileName", b.FileName},
                        {"InternalBundleName", b.InternalBundleName},
                        {"Hash", b.Hash},                        {"Crc", b.Crc},
                        {"Size", b.Size}};
  }
  doc["BundleInfos"] = std::move(infos);
  return doc.dump(2);
}

std::string ConvertBundleLocationKey(std::string_view bundleFileName_, std::string_view bundleHash_) {
  std::string key(bundleFileName_);
  ReplaceAll(key, ".bundle", "_" + std::string(bundleHash_) + ".bundle");
  return key;
}

std::string ConvertBundleInfoKey(std::string_view bundleLocationKey_) {
  std::string key(bundleLocationKey_);
  const size_t last = key.rfind('_');
  const std::string piece = "_" + (last == std::string::npos ? key : key.substr(last + 1));
  ReplaceAll(key, piece, "");
  return key;
}

std::string BundleInfoKeyOfInternalId(std::string_view internalId) {
  std::string key(internalId);
  ReplaceAll(key, "http://", "");
  ReplaceAll(key, ".bundle", "");
  auto trimStart = [&](char c) { key.erase(0, std::min(key.find_first_not_of(c), key.size())); };
  auto trimEnd = [&](char c) {
    const size_t at = key.find_last_not_of(c);
    key.erase(at == std::string::npos ? 0 : at + 1);
  };
  trimStart('/');
  trimStart('\\');
  trimEnd('/');
  trimEnd('\\');
  return key;
}

int CompareVersionCodes(std::string_view a, std::string_view b) {
  auto ordinal = [&] {
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  };
  const bool digits = AllDigits(a) && AllDigits(b);
  if (digits && a.size() == b.size()) return ordinal();
  MyDebug::LogError("[패치시스템] version codes of unlike form compared: '" + std::string(a) + "' and '" +
                    std::string(b) + "'");
  if (!digits) return ordinal();
  // Leading zeros aside, the longer number is the larger.
  auto strip = [](std::string_view s) {
    const size_t at = s.find_first_not_of('0');
    return at == std::string_view::npos ? std::string_view() : s.substr(at);
  };
  const std::string_view x = strip(a), y = strip(b);
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  const int c = x.compare(y);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace VORN
