/*
 * Maintains a JSON list of key names inside the preference store itself. Adding a key reads the
 * stored list, appends the key if it qualifies, writes the whole list back and then saves the
 * store.
 */
#include "shell/PlayerPrefsTracker.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/storage/PlayerPrefs.h"

namespace VORN {

const std::vector<std::string>& PlayerPrefsTracker::NotUseKeyList() {
  static const std::vector<std::string> keys = {
      "TEMP_LOCAL_CAMERA_MODE", "TEMP_LOCAL_LAST_SELECT_LANGUAGE", "TEMP_LOCAL_LAST_SELECT_FONT",
      "PLAY_START_AGREE_TERMS_OF_SERVICE", "patch_platform_type", "patch_server_type", "use_encrypt_table",
      "All_OpenContents", "use_test_login", "TEST_LOGIN_ID_LIST", "TEST_LOGIN_ID", "patch_connect_server_idx",
      "LOGIN_ID", "PLAY_LAST_PLAYED_WORLD_SERVER_ID"};
  return keys;
}

std::vector<std::string> PlayerPrefsTracker::GetPlayerPrefsKeysList() {
  const std::string text = engine::PlayerPrefs::GetString(kKeysListKey, "");
  if (text.empty() || text == "[]") return {};
  // With exceptions off, broken text parses to a discarded value, which fails the is_object test
  // below and so reads as an empty list.
  const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  std::vector<std::string> keys;
  if (!doc.is_object()) return keys;
  auto it = doc.find("keys");
  if (it == doc.end() || !it->is_array()) return keys;
  for (const auto& k : *it) {
    // Elements that are not strings are dropped: {"keys":["A",5]} gives just "A", and the next
    // tracked write stores it that way.
    if (k.is_string()) keys.push_back(k.get<std::string>());
  }
  return keys;
}

void PlayerPrefsTracker::SavePlayerPrefsKeysList(const std::vector<std::string>& keys) {
  nlohmann::json doc;
  doc["keys"] = keys;
  // Replaces the whole entry; an empty list is stored as {"keys":[]}. Keys must be valid UTF-8, as
  // dump throws on other bytes.
  engine::PlayerPrefs::SetString(kKeysListKey, doc.dump());
}

void PlayerPrefsTracker::SetPlayerPrefWithTracking(const std::string& key, const std::string& /*value*/) {
  std::vector<std::string> keys = GetPlayerPrefsKeysList();
  const auto& skip = NotUseKeyList();
  if (std::find(keys.begin(), keys.end(), key) == keys.end() &&
      std::find(skip.begin(), skip.end(), key) == skip.end()) {
    keys.push_back(key);
  }
  // Runs even when nothing was added: tracking "LOGIN_ID" on an empty store still writes
  // {"keys":[]}.
  SavePlayerPrefsKeysList(keys);
  engine::PlayerPrefs::Save();
}

}  // namespace VORN
