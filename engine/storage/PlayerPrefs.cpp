/*
 * Owns the single PreferenceStore behind the static API. Store() makes it on first use, with an
 * empty path (in memory) or the default file, while Flush, OnQuit and FlushIfDue leave a missing
 * store unmade.
 */
#include "engine/storage/PlayerPrefs.h"

#include <memory>

#include "engine/storage/ApplicationData.h"

namespace engine {

namespace {

std::unique_ptr<PreferenceStore>& Current() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

// Set by ResetForTests: the next lazily made store is in memory.
bool& MemoryOnly() {
  static bool memoryOnly = false;
  return memoryOnly;
}

}  // namespace

PreferenceStore& PlayerPrefs::Store() {
  auto& store = Current();
  if (!store) store = std::make_unique<PreferenceStore>(MemoryOnly() ? std::filesystem::path() : DefaultFile());
  return *store;
}

std::filesystem::path PlayerPrefs::DefaultFile() { return ApplicationData::persistentDataPath() / kFileName; }

void PlayerPrefs::OpenDefault(PreferenceStore::Reporter reporter) { Open(DefaultFile(), std::move(reporter)); }

bool PlayerPrefs::IsOpen() { return Current() != nullptr; }

// With no store there is nothing waiting to be written, so this counts as success.
bool PlayerPrefs::Flush() { return Current() ? Current()->Flush() : true; }

void PlayerPrefs::OnQuit() {
  if (Current()) Current()->OnQuit();
}

bool PlayerPrefs::FlushIfDue(double realtimeSinceStartup) {
  return Current() ? Current()->FlushIfDue(realtimeSinceStartup) : false;
}

void PlayerPrefs::Open(const std::filesystem::path& file, PreferenceStore::Reporter reporter) {
  auto& store = Current();
  store.reset();  // saves the old one
  MemoryOnly() = false;
  store = std::make_unique<PreferenceStore>(file, std::move(reporter));
}

void PlayerPrefs::ResetForTests() {
  auto& store = Current();
  // Discarding comes first because the PreferenceStore destructor calls Save and would write the
  // pending changes to the file.
  if (store) store->DiscardPendingChanges();
  store.reset();
  MemoryOnly() = true;
}

}  // namespace engine
