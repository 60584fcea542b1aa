#pragma once
// Keeps, under the plain store key "PlayerPrefsKeysList", a JSON list
// {"keys": [...]} of the store keys written through it (less a fixed set of
// keys it never lists). It does not write the values themselves.
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace VORN {

class PlayerPrefsTracker : public engine::Behaviour {
  VORN_ENGINE_TYPE(PlayerPrefsTracker, engine::Behaviour)

 public:
  static constexpr const char* kKeysListKey = "PlayerPrefsKeysList";

  // Lists `key` (unless listed already or never listed), then saves the store.
  static void SetPlayerPrefWithTracking(const std::string& key, const std::string& value);
  // The stored list; empty when the entry is missing, empty, "[]" or unreadable.
  static std::vector<std::string> GetPlayerPrefsKeysList();
  static void SavePlayerPrefsKeysList(const std::vector<std::string>& keys);
  static std::vector<std::string> DisplayAllPlayerPrefsKeys() { return GetPlayerPrefsKeysList(); }
  static const std::vector<std::string>& NotUseKeyList();
};

}  // namespace VORN
