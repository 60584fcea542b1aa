/*
 * Picks out the rotation rows that run today on the player's world and gathers the heroes of their
 * groups. SetRotationData empties both lists, then takes each basic row through the date check and
 * AppliesToWorld, and scans the character table for the heroes of each row that passes. The lists
 * hold until the next call, so a change of day or world needs a new one.
 */
#include "state/models/cRotationData.h"

#include <charconv>
#include <exception>
#include <string>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cRotationBasicTable.h"
#include "tables/gen/cRotationCharacter.h"

namespace VORN {

bool cRotationData::AppliesToWorld(std::string_view applyWorld, int32_t worldId) {
  // Whole numbers, whatever separates them: world 1 is not in "11".
  size_t i = 0;
  while (i < applyWorld.size()) {
    if (applyWorld[i] < '0' || applyWorld[i] > '9') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < applyWorld.size() && applyWorld[end] >= '0' && applyWorld[end] <= '9') ++end;
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(applyWorld.data() + i, applyWorld.data() + end, value);
    // A run of digits too large for int32_t makes from_chars fail and matches no world; the scan
    // goes on behind it.
    if (ec == std::errc() && ptr == applyWorld.data() + end && value == worldId) return true;
    i = end;
  }
  return false;
}

void cRotationData::SetRotationData() {
  // Emptied first: the main HUD fills it again each time it starts.
  Clear();
  auto* dm = DataManager::inst();
  if (!dm) return;
  const int32_t worldId = dm->WorldId();
  const runtime::DateTime today = runtime::DateTime::Now().Date();
  detail::ForEachRow(TableManager::rotationBasicTable(), [&](const cRotationBasicTable::RecordPtr& row) {
    if (!row) return;
    runtime::DateTime start, end;
    try {
      start = Arvelin::Extensions::ToDateTimeUtc(row->ROTATION_START).ToLocalTime();
      end = Arvelin::Extensions::ToDateTimeUtc(row->ROTATION_END).ToLocalTime();
    } catch (const std::exception&) {
      MyDebug::LogError(runtime::Format("cRotationData.SetRotationData : bad dates : {0}", {row->ROTATION_INDEX}));
      return;
    }
    // Both ends count, measured at local midnight today: a row that ends at 09:00 today still
    // holds for the whole day.
    if (!(start <= today && end >= today) || !AppliesToWorld(row->APPLY_WORLD, worldId)) return;
    _curRotationBasicList.push_back(row);
    detail::ForEachRow(TableManager::rotationCharacter(), [&](const cRotationCharacter::RecordPtr& hero) {
      if (hero && hero->ROTATION_GROUP_INDEX == row->ROTATION_GROUP_INDEX) _curRotationCharList.push_back(hero);
    });
  });
}

void cRotationData::Clear() {
  _curRotationBasicList.clear();
  _curRotationCharList.clear();
}

}  // namespace VORN
