/*
 * Works out what the quest log shows without keeping state of its own: the functions read the
 * tables and DataManager afresh on each call. For navigation, CityOfMap and CityPosition turn a
 * map into a place in the main map list, and StepCity moves from there by running WalkCities with
 * TestCity. For the list, GroupByTitle builds the groups that DefaultSelection then searches. The
 * remaining functions turn counts, sectors and reward columns into values ready to display.
 */
#include "ui/screens/quest/QuestLogRules.h"

#include <algorithm>

#include "runtime/Format.h"
#include "state/DataManager.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cQuestAreaLockTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestRewardTable.h"

namespace VORN::quest_log {

// The starting city is tested last, not skipped: from 0 of 3 going forward the order is 1, 2, 0.
// If it is the only one with a main quest, the walk is Found at its own position. Going backward
// from -1 starts at the last city.
CityWalk WalkCities(const std::vector<int64_t>& cities, int32_t from, bool forward,
                    const std::function<CityState(int64_t)>& test) {
  const auto count = static_cast<int32_t>(cities.size());
  if (count == 0 || !test) return {};
  int32_t at = from;
  // One pass over the list at most: a list with no main quest anywhere ends.
  for (int32_t tried = 0; tried < count; ++tried) {
    // A position off the list (-1: the city is not listed) starts at an end.
    if (forward) at = at < 0 || at >= count - 1 ? 0 : at + 1;
    else at = at <= 0 || at > count - 1 ? count - 1 : at - 1;
    const CityState state = test(cities[static_cast<size_t>(at)]);
    if (state == CityState::NoMainQuest) continue;
    // A locked city ends the walk even if an open one lies beyond it, and its position is not
    // reported.
    if (state == CityState::Locked) return {WalkStop::Locked, -1};
    return {WalkStop::Found, at};
  }
  return {};
}

int64_t CityOfMap(int64_t mapIndex) {
  std::shared_ptr<tbl::cMapBasicTable_Record> map;
  if (const auto* maps = TableManager::mapBasicTable()) maps->TryGetRecord(tbl::cMapBasicTable_Key(mapIndex), map);
  return map ? map->MAIN_MAP_INDEX : 1;
}

int32_t CityPosition(int64_t city) {
  const auto& cities = TableManager::mainMapIndexList();
  const auto at = std::find(cities.begin(), cities.end(), city);
  return at == cities.end() ? -1 : static_cast<int32_t>(at - cities.begin());
}

// The quest is looked for before the lock, so a city without a quest of this type is NoMainQuest
// even when its lock is closed, and the walk passes over it. The first matching quest decides,
// since the lock depends only on the city.
CityState TestCity(eQuestType type, int64_t city) {
  DataManager* dm = DataManager::inst();
  if (!dm) return CityState::NoMainQuest;
  for (const auto& quest : dm->QuestDatas().GetQuestByTypeList(type)) {
    if (!quest || quest->MapIndex() != city) continue;
    std::shared_ptr<tbl::cQuestAreaLockTable_Record> lock;
    if (const auto* locks = TableManager::questAreaLockTable()) locks->TryGetRecord(tbl::cQuestAreaLockTable_Key(city), lock);
    if (!lock) return CityState::Open;
    return dm->IsHasClearQuest(lock->QUEST_INDEX) ? CityState::Open : CityState::Locked;
  }
  return CityState::NoMainQuest;
}

// No value means there is no lock row, which callers can tell apart from a row whose text is
// empty.
std::optional<std::string> CityName(int64_t city) {
  std::shared_ptr<tbl::cQuestAreaLockTable_Record> lock;
  if (const auto* locks = TableManager::questAreaLockTable()) locks->TryGetRecord(tbl::cQuestAreaLockTable_Key(city), lock);
  if (!lock) return std::nullopt;
  return TableManager::GetLocalizeString(lock->QUEST_MAP_STRKEY.view());
}

CityStep StepCity(eQuestType type, int32_t from, bool forward) {
  const auto& cities = TableManager::mainMapIndexList();
  const CityWalk walk = WalkCities(cities, from, forward, [type](int64_t city) { return TestCity(type, city); });
  // Position and city keep their defaults of -1 and 0 here, so read them only when stop is Found.
  if (walk.stop != WalkStop::Found) return {walk.stop};
  return {WalkStop::Found, walk.position, cities[static_cast<size_t>(walk.position)]};
}

// Quests need not be adjacent to share a group: titles A, B, A give A with two quests, then B with
// one.
std::vector<QuestGroup> GroupByTitle(const std::vector<QuestPtr>& quests) {
  std::vector<QuestGroup> groups;
  for (const auto& quest : quests) {
    // Dropping null quests here matters later, because DefaultSelection dereferences every quest
    // without a check.
    if (!quest || !quest->BasicTable()) continue;
    const std::string title(quest->BasicTable()->QUEST_GROUP_TITLE.view());
    auto group = std::find_if(groups.begin(), groups.end(), [&](const QuestGroup& g) { return g.title == title; });
    // Insertion may reallocate the vector, so the iterator it returns replaces the old one.
    if (group == groups.end()) group = groups.insert(groups.end(), QuestGroup{title, {}});
    group->quests.push_back(quest);
  }
  return groups;
}

QuestPtr DefaultSelection(const std::vector<QuestGroup>& groups, int64_t bookSelectedIndex) {
  using S = cQuestData::E_QUEST_STATE;
  // An index of 0 or less skips this search. A positive index that is in none of the groups falls
  // through to the next rule.
  if (bookSelectedIndex > 0)
    for (const auto& group : groups)
      for (const auto& quest : group.quests)
        if (quest->Index() == bookSelectedIndex) return quest;
  for (const auto& group : groups)
    for (const auto& quest : group.quests) {
      const S state = quest->State();
      if (state == S::QUEST_CAN_ACCEPT || state == S::QUEST_DOING || state == S::QUEST_CAN_COMPLETE) return quest;
    }
  // Stays null when no quest is complete, so the caller must accept an empty result.
  QuestPtr last;
  for (const auto& group : groups)
    for (auto it = group.quests.rbegin(); it != group.quests.rend(); ++it)
      if ((*it)->State() == S::QUEST_COMPLETE) {
        last = *it;
        // Leaves only the inner loop, so a later group overwrites the result. If A and B have
        // cleared quests and C has none, B's last cleared quest wins.
        break;
      }
  return last;
}

std::string ProgressText(int32_t cleared, int32_t total) {
  // No quest of the kind: the share of nothing is 0, not a NaN.
  const float percent = total == 0 ? 0.0f : static_cast<float>(cleared) * 100.0f / static_cast<float>(total);
  // The inner call formats the share first and its text fills the third place, so 1 of 8 gives
  // 12.5.
  return runtime::Format("{0} / {1} ({2}%)", {cleared, total, runtime::Format("{0:##0.##}", {percent})});
}

// With no sectors the result keeps low above high, which marks an empty range. Sectors of 12 to 18
// and 15 to 25 give 12 to 25.
LevelRange SectorLevelRange(const cZoneMapData::SectorDic& groups) {
  LevelRange range;
  for (const auto& [group, sectors] : groups)
    for (const auto& sector : sectors) {
      if (!sector) continue;
      range.low = std::min(range.low, sector->MobLowLevel);
      range.high = std::max(range.high, sector->MobHightLevel);
    }
  return range;
}

// Empty columns are kept, so position 0 is always column 01. The extra braces are for the array
// inside std::array.
RewardEntries FixedRewards(const tbl::cQuestRewardTable_Record& r) {
  return {{{r.ITEM_INDEX_01, r.ITEM_COUNT_01},
           {r.ITEM_INDEX_02, r.ITEM_COUNT_02},
           {r.ITEM_INDEX_03, r.ITEM_COUNT_03},
           {r.ITEM_INDEX_04, r.ITEM_COUNT_04},
           {r.ITEM_INDEX_05, r.ITEM_COUNT_05}}};
}

RewardEntries ChoiceRewards(const tbl::cQuestRewardTable_Record& r) {
  return {{{r.ITEM_SELECT_INDEX_01, r.ITEM_SELECT_COUNT_01},
           {r.ITEM_SELECT_INDEX_02, r.ITEM_SELECT_COUNT_02},
           {r.ITEM_SELECT_INDEX_03, r.ITEM_SELECT_COUNT_03},
           {r.ITEM_SELECT_INDEX_04, r.ITEM_SELECT_COUNT_04},
           {r.ITEM_SELECT_INDEX_05, r.ITEM_SELECT_COUNT_05}}};
}

}  // namespace VORN::quest_log
