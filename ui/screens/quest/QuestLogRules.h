#pragma once
// The quest log's rules that need no window: which city a quest log shows
// and where its arrows lead, how a city's quests group under their titles,
// which quest is selected first, the progress text, and the monster levels
// of a mission's map.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "state/models/cZoneMapData.h"
#include "tables/gen/Enums.h"

namespace VORN {

class cQuestData;
namespace tbl {
struct cQuestRewardTable_Record;
}

namespace quest_log {

using QuestPtr = std::shared_ptr<cQuestData>;

// What a city offers the log: its main quests and whether it is open.
enum class CityState : int32_t { Open = 0, NoMainQuest = 1, Locked = 2 };

// How a city walk ended: at an open city, at a locked one, or after one pass
// that found neither (the arrows then do nothing).
enum class WalkStop : int32_t { Found = 0, Locked = 1, NothingFound = 2 };
struct CityWalk {
  WalkStop stop = WalkStop::NothingFound;
  int32_t position = -1;  // of the open city when Found
};
// From position `from` of `cities`, the next (or previous) city whose test
// is not NoMainQuest, wrapping round, one pass at most.
CityWalk WalkCities(const std::vector<int64_t>& cities, int32_t from, bool forward,
                    const std::function<CityState(int64_t)>& test);

// The city a quest screen opens on for a map: the main map of its row, 1
// without a row; and the city's place in the main map list, -1 when absent.
int64_t CityOfMap(int64_t mapIndex);
int32_t CityPosition(int64_t city);
// The city test of the quest screens over the quest book's quests of `type`:
// open with no area lock row or a cleared lock quest, locked otherwise.
CityState TestCity(eQuestType type, int64_t city);
// The localised name of the city's area lock row; none without a row.
std::optional<std::string> CityName(int64_t city);
// WalkCities over the main map list with TestCity(type).
struct CityStep {
  WalkStop stop = WalkStop::NothingFound;
  int32_t position = -1;
  int64_t city = 0;
};
CityStep StepCity(eQuestType type, int32_t from, bool forward);

// The quests of one group title, in the quest book's order.
struct QuestGroup {
  std::string title;
  std::vector<QuestPtr> quests;
};
// Groups in the order their first quest comes.
std::vector<QuestGroup> GroupByTitle(const std::vector<QuestPtr>& quests);

// The quest the log selects first: the quest book's selected quest, else the
// first one being played, else the last cleared one of the last group that
// has one.
QuestPtr DefaultSelection(const std::vector<QuestGroup>& groups, int64_t bookSelectedIndex);

// "3 / 9 (33.33%)"; no quests shows "0 / 0 (0%)".
std::string ProgressText(int32_t cleared, int32_t total);

// The lowest and highest monster levels of a map's sectors (low starts at
// the largest 32-bit value, high at 0).
struct LevelRange {
  int32_t low = INT32_MAX;
  int32_t high = 0;
};
LevelRange SectorLevelRange(const cZoneMapData::SectorDic& groups);

// A reward record's fixed and choice entries in column order: item index
// and count (0 for an empty column).
struct RewardEntry {
  int64_t index = 0;
  int32_t count = 0;
};
using RewardEntries = std::array<RewardEntry, 5>;
RewardEntries FixedRewards(const tbl::cQuestRewardTable_Record& reward);
RewardEntries ChoiceRewards(const tbl::cQuestRewardTable_Record& reward);

}  // namespace quest_log
}  // namespace VORN
