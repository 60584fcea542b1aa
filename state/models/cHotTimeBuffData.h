#pragma once
// The hot-time buffs: time-limited bonuses on some maps (more item drops,
// more vis, faster monster respawn). DataManager::MonsterTimeBuffDic keeps
// the active ones by the buff event's uid; the zone map screen keeps its own
// map of the same records. Plain data: a new record is empty.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/HashSet.h"

namespace VORN {

// One effect of a buff.
struct HotTimeBuffAbilityData {
  std::string UIAtlas;       // the sprite atlas of the icon
  std::string IconAssetKey;  // the icon's sprite key
  std::string NameStrKey;
  // A rate for the drop effects, whole seconds for the respawn time.
  int32_t Value = 0;
  bool operator==(const HotTimeBuffAbilityData&) const = default;
};

// One buff event. Its times are service time: the server's moment shifted by
// SERVICE_TIME_ZONE hours.
struct HotTimeBuffMapList {
  runtime::DateTime StartTimeStamp;
  runtime::DateTime EndTimeStamp;
  // The maps where the buff applies.
  runtime::HashSet<int64_t> TerrainList;
  std::string StrKey;
  // The effects, in the order given.
  std::vector<HotTimeBuffAbilityData> AbilityList;
};

}  // namespace VORN
