// Arbitrary text as the stored list of tracked preference keys: it reads to
// the texts it lists, and tracking one more key keeps those and adds it once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "shell/PlayerPrefsTracker.h"

namespace {
void Require(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::PlayerPrefs::ResetForTests();  // an in-memory store
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::PlayerPrefs::SetString(VORN::PlayerPrefsTracker::kKeysListKey, text);
  const std::vector<std::string> keys = VORN::PlayerPrefsTracker::GetPlayerPrefsKeysList();
  const std::string added = "fuzz.tracked.key";
  VORN::PlayerPrefsTracker::SetPlayerPrefWithTracking(added, "v");
  std::vector<std::string> expected = keys;
  if (std::find(keys.begin(), keys.end(), added) == keys.end()) expected.push_back(added);
  Require(VORN::PlayerPrefsTracker::GetPlayerPrefsKeysList() == expected);
  return 0;
}
