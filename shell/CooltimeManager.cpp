/*
 * Keeps cool-downs in one process-wide table keyed by kind and sub-key, with times from the
 * real-time clock. Starting one writes an entry; finished ones go when GetRemainTime meets them or
 * HasCooltime sweeps the table, so Count can include expired entries. Nothing here takes a lock,
 * so calls must not overlap between threads.
 */
#include "shell/CooltimeManager.h"

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace VORN {

namespace {

// A null sub-key hashes to a fixed number. A collision with some text does no harm, as key
// equality still tells them apart.
struct KeyHash {
  size_t operator()(const CooltimeManager::sCooltimeDataKey& k) const {
    const size_t h = k._subKey ? std::hash<std::string>{}(*k._subKey) : 0x9e3779b97f4a7c15ULL;
    return h ^ (static_cast<size_t>(k._cooltimeType) * 0x100000001b3ULL);
  }
};

using Map = std::unordered_map<CooltimeManager::sCooltimeDataKey, CooltimeManager::sCooltimeData, KeyHash>;

// The table is created on first use and never deleted, so it outlives static destruction. The
// reset hook is registered once and empties it.
Map& Entries() {
  static Map* map = [] {
    auto* m = new Map();
    engine::Engine::AddResetHook([m] { m->clear(); });
    return m;
  }();
  return *map;
}

float CooltimeNow() { return engine::Time::realtimeSinceStartup(); }

CooltimeManager::sCooltimeDataKey KeyOf(eCooltimeType type, const CooltimeManager::SubKey& subKey) {
  return CooltimeManager::sCooltimeDataKey{type, subKey};
}

}  // namespace

void CooltimeManager::StartCooltime(eCooltimeType coolType_, const SubKey& subKey_, float coolTime_) {
  Map& m = Entries();
  const auto key = KeyOf(coolType_, subKey_);
  // emplace leaves an existing entry untouched, so without this erase a restart would keep the old
  // times.
  m.erase(key);
  const float now = CooltimeNow();
  m.emplace(key, sCooltimeData{now, now + coolTime_});
}

CooltimeManager::sCooltimeData CooltimeManager::GetCooltime(eCooltimeType coolType_, const SubKey& subKey_) {
  const Map& m = Entries();
  auto it = m.find(KeyOf(coolType_, subKey_));
  return it == m.end() ? sCooltimeData{} : it->second;
}

float CooltimeManager::GetRemainTime(eCooltimeType coolType_, const SubKey& subKey_) {
  Map& m = Entries();
  auto it = m.find(KeyOf(coolType_, subKey_));
  if (it == m.end()) return 0.0f;
  const float remain = it->second._endTime - CooltimeNow();
  if (remain > 0.0f) return remain;
  // Started at 10 for 2 seconds, an entry read at 12 has 0 left and goes here, whereas the sweep
  // would still keep it at that instant.
  m.erase(it);
  return 0.0f;
}

void CooltimeManager::ClearEndCooltime() {
  Map& m = Entries();
  std::vector<sCooltimeDataKey> keys;
  keys.reserve(m.size());
  for (const auto& [key, data] : m) keys.push_back(key);
  for (const auto& key : keys) {
    auto it = m.find(key);
    if (it != m.end() && it->second._endTime < CooltimeNow()) m.erase(it);
  }
}

bool CooltimeManager::HasCooltime(eCooltimeType coolType_, const SubKey& subKey_) {
  ClearEndCooltime();
  return Entries().count(KeyOf(coolType_, subKey_)) > 0;
}

void CooltimeManager::RemoveCooltime(eCooltimeType coolType_, const SubKey& subKey_) {
  Entries().erase(KeyOf(coolType_, subKey_));
}

void CooltimeManager::RemoveAllCooltime(eCooltimeType coolType_) {
  std::erase_if(Entries(), [coolType_](const auto& entry) { return entry.first._cooltimeType == coolType_; });
}

size_t CooltimeManager::Count() { return Entries().size(); }

}  // namespace VORN
