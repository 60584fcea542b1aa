#pragma once
// The engine's key-value preference store as a static API over one
// process-wide PreferenceStore. The file is "PlayerPrefs.sqlite3" in the
// application data folder unless Open() names another; it opens on first use.
// After ResetForTests the store lives in memory until Open or OpenDefault, so
// tests never read or write a real preference file by accident.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace engine {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "PlayerPrefs.sqlite3";

  static void SetInt(const std::string& key, int32_t value) { Store().SetInt(key, value); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static float GetFloat(const std::string& key, float defaultValue = 0.0f) {
    return Store().GetFloat(key, defaultValue);
  }
  static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static size_t DeleteKeysWithPrefix(std::string_view prefix) { return Store().DeleteKeysWithPrefix(prefix); }
  static bool Save() { return Store().Save(); }

  // For the frame loop and the quit path. These do nothing while no store is
  // open, so a loop that never touches preferences creates no file.
  static bool Flush();
  static void OnQuit();
  static bool FlushIfDue(double realtimeSinceStartup);
  static bool IsOpen();

  // Saves and closes the current store, then uses `file` (opened now).
  static void Open(const std::filesystem::path& file, PreferenceStore::Reporter reporter = nullptr);
  // The same with the default file in the application data folder.
  static void OpenDefault(PreferenceStore::Reporter reporter = nullptr);
  static std::filesystem::path DefaultFile();
  // The current store, opened on first use (see above).
  static PreferenceStore& Store();
  // Closes the store without saving; the next use gets a fresh in-memory store.
  static void ResetForTests();
};

}  // namespace engine
