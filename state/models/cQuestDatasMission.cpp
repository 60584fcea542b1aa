// The mission board of the quest book.
#include <tuple>

#include "runtime/Numbers.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/cQuestBasicTable.h"

namespace VORN {

void cQuestDatas::InitializeMission() {}

int64_t cQuestDatas::GetNextDoingMission() const {
  int64_t best = 0;
  bool found = false;
  std::tuple<int32_t, int64_t, int64_t> bestKey{};
  for (const auto& [index, quest] : _curPlayingQuestList) {
    if (quest->QuestType() != eQuestType::MISSION || quest->State() != E_QUEST_STATE::QUEST_DOING) continue;
    const std::tuple<int32_t, int64_t, int64_t> key{static_cast<int32_t>(quest->BasicTable()->PERIOD_TYPE),
                                                    quest->MissionMapIndex(), index};
    if (!found || key < bestKey) {
      found = true;
      best = index;
      bestKey = key;
    }
  }
  return best;
}

void cQuestDatas::AddMissionClearCnts(int32_t period, int32_t value) {
  int32_t count = 0;
  _missionClearCnts.TryGetValue(period, count);
  count = runtime::WrapAdd(count, value);
  _missionClearCnts.Set(period, count < 0 ? 0 : count);
}

}  // namespace VORN
