// Achievement progress per group and the achievement button's alarm.
#include <algorithm>

#include "framework/MyDebug.h"
#include "messages/common/MissionRecords_records.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cAchievementBasicTable.h"
#include "tables/gen/cAchievementDetailTable.h"

namespace VORN {

namespace {

using DetailRecord = tbl::cAchievementDetailTable_Record;

// The group's detail records: one pass in record order, ending at the first
// record of another group after the group's own.
std::vector<std::shared_ptr<DetailRecord>> AchievementDetailsOf(int64_t groupIndex) {
  // The early end relies on a group's records lying next to each other in the table: for groups 1,
  // 1, 2, 1 a lookup of group 1 returns only the first two. A missing table and an unknown group
  // both give an empty list.
  std::vector<std::shared_ptr<DetailRecord>> out;
  const auto* table = TableManager::achievementDetailTable();
  if (!table || !table->Records()) return out;
  for (const auto& entry : *table->Records()) {
    if (!entry.value) continue;
    if (entry.value->ACHIEVEMENT_GROUP_INDEX == groupIndex)
      out.push_back(entry.value);
    else if (!out.empty())
      break;
  }
  return out;
}

std::shared_ptr<tbl::cAchievementBasicTable_Record> AchievementBasicOf(int64_t groupIndex) {
  const auto* table = TableManager::achievementBasicTable();
  std::shared_ptr<tbl::cAchievementBasicTable_Record> r;
  if (table && table->TryGetRecord(groupIndex, r)) return r;
  return nullptr;
}

// Unlike the basic lookup, a miss here is logged; callers still have to handle the null.
std::shared_ptr<DetailRecord> AchievementDetailOf(int64_t groupIndex, int64_t achievementIndex) {
  const auto* table = TableManager::achievementDetailTable();
  std::shared_ptr<DetailRecord> r;
  if (table && table->TryGetRecord(groupIndex, achievementIndex, r)) return r;
  MyDebug::LogErrorFormat("AchievementDetailTable lacks {0}, {1}", {groupIndex, achievementIndex});
  return nullptr;
}

}  // namespace

// A relation group has one count shared by all its steps, any other group one count per step. The
// clamp keeps a negative step count from turning into a huge size_t; with no steps the list is
// empty, GetValue gives 0 and SetValue stores no count.
DataManager::cAchievementData::cAchievementData(int64_t group, int32_t stepCount, bool isRelation)
    : groupIndex(group), allStep(stepCount), values(isRelation ? 1 : static_cast<size_t>(std::max(stepCount, 0)), 0) {}

// A single shared count answers for whatever step is asked. With several counts, a negative index
// means the count at position step, and positions past the end give the last count: with counts 5,
// 3, 0 and step 1, index -1 gives 3 and index 7 gives 0.
int32_t DataManager::cAchievementData::GetValue(int32_t stepIndex) const {
  if (values.empty()) return 0;
  if (values.size() == 1) return values.front();
  const auto n = static_cast<int32_t>(values.size());
  if (stepIndex >= n) return values.back();
  if (stepIndex < 0) return step < n ? values[static_cast<size_t>(std::max(step, 0))] : values.back();
  return values[static_cast<size_t>(stepIndex)];
}

void DataManager::cAchievementData::SetValue(int32_t stepIndex, int32_t value, int32_t rewardedStep) {
  // The step only moves up, so an update that carries reward step 0 can't take progress back. It
  // is raised before the index check, so a rejected index still records the reward.
  step = std::max(step, rewardedStep);
  if (values.size() > 1) {
    if (stepIndex < 0 || stepIndex >= static_cast<int32_t>(values.size())) {
      MyDebug::LogErrorFormat("cAchievementData({0}).SetValue : step index {1} of {2}",
                              {groupIndex, stepIndex, static_cast<int32_t>(values.size())});
      return;
    }
    values[static_cast<size_t>(stepIndex)] = value;
  } else if (!values.empty()) {
    values.front() = value;
  }
}

std::shared_ptr<DataManager::cAchievementData> DataManager::GetAchievementData(int64_t groupIndex) const {
  std::shared_ptr<cAchievementData> out;
  _achievementDatas.TryGetValue(groupIndex, out);
  return out;
}

// Turns the last rewarded record's index into its step number, then hands over to the overload
// below, which is chosen by the int32_t type of rewarded. An index under 1, or one not found in
// the group, passes step 0.
void DataManager::SetAchievementData(int64_t groupIndex, int32_t stepIndex, int32_t value, int64_t lastRewardIdx) {
  int32_t rewarded = 0;
  if (lastRewardIdx >= 1) {
    for (const auto& d : AchievementDetailsOf(groupIndex))
      if (d->ACHIEVEMENT_INDEX == lastRewardIdx) {
        rewarded = d->ACHIEVEMENT_STEP;
        break;
      }
  }
  SetAchievementData(groupIndex, stepIndex, value, rewarded);
}

// The entry is made on a group's first update, and its number of counts is fixed then from the
// detail table. A group without a basic record is treated as not being a relation group.
void DataManager::SetAchievementData(int64_t groupIndex, int32_t stepIndex, int32_t value, int32_t lastRewardStep) {
  auto data = GetAchievementData(groupIndex);
  if (!data) {
    const auto basic = AchievementBasicOf(groupIndex);
    const auto details = AchievementDetailsOf(groupIndex);
    data = std::make_shared<cAchievementData>(groupIndex, static_cast<int32_t>(details.size()),
                                              basic && basic->ACHIEVEMENT_RELATION);
    _achievementDatas.Set(groupIndex, data);
  }
  data->SetValue(stepIndex, value, lastRewardStep);
}

// The rewarded step number, counted from 1, doubles as the zero-based index of the step after it.
// With three steps, a last reward at step 2 gives index 2, the third step; a reward at step 3 is
// held at 2.
int32_t DataManager::AchievementStepIndexOf(const NetPacket::sNetAchievementGroupInfoT& group) const {
  if (group.LastRewardIdx < 1) return 0;
  const int32_t n = static_cast<int32_t>(AchievementDetailsOf(group.GroupIdx).size());
  const auto detail = AchievementDetailOf(group.GroupIdx, group.LastRewardIdx);
  const int32_t s = detail ? detail->ACHIEVEMENT_STEP : 0;
  return s < n ? s : n - 1;
}

void DataManager::AchievementDataUpdate(std::span<const std::shared_ptr<NetPacket::sNetAchievementGroupInfoT>> groups) {
  for (const auto& g : groups) {
    if (!g) continue;
    const auto basic = AchievementBasicOf(g->GroupIdx);
    if (!basic) continue;
    // A relation group's count comes with the group itself. For other groups this call makes the
    // entry and raises the step, and the per-achievement list brings the counts.
    if (basic->ACHIEVEMENT_RELATION)
      SetAchievementData(g->GroupIdx, AchievementStepIndexOf(*g), g->ClearCount, g->LastRewardIdx);
    else
      SetAchievementData(g->GroupIdx, 1, 0, g->LastRewardIdx);
  }
}

void DataManager::AchievementDataUpdate(std::span<const std::shared_ptr<NetPacket::sNetAchievementInfoT>> infos) {
  for (const auto& a : infos) {
    if (!a || !AchievementBasicOf(a->GroupIdx)) continue;
    const auto detail = AchievementDetailOf(a->GroupIdx, a->AchievementIdx);
    const auto data = GetAchievementData(a->GroupIdx);
    // The counts come after the group list; a group without one is dropped.
    if (!detail || !data) {
      MyDebug::LogErrorFormat("AchievementDataUpdate : group {0} has no progress yet", {a->GroupIdx});
      continue;
    }
    // ACHIEVEMENT_STEP counts from 1 and the count list from 0, so step 2 writes position 1.
    SetAchievementData(a->GroupIdx, detail->ACHIEVEMENT_STEP - 1, a->ClearCount, data->CurStep() - 1);
  }
  if (_services.ui && _services.ui->HasRunMain()) CheckCompleteAchievement();
}

// Handles both lists in one call: a relation group takes its own count, and another group takes a
// count from each matching info, each time with the group's last reward. A non-relation group with
// no matching info is left as it was.
void DataManager::AchievementDataUpdate(std::span<const std::shared_ptr<NetPacket::sNetAchievementGroupInfoT>> groups,
                                        std::span<const std::shared_ptr<NetPacket::sNetAchievementInfoT>> infos) {
  for (const auto& g : groups) {
    if (!g) continue;
    const auto basic = AchievementBasicOf(g->GroupIdx);
    if (!basic) continue;
    if (basic->ACHIEVEMENT_RELATION) {
      SetAchievementData(g->GroupIdx, AchievementStepIndexOf(*g), g->ClearCount, g->LastRewardIdx);
      continue;
    }
    for (const auto& a : infos) {
      if (!a || a->GroupIdx != g->GroupIdx) continue;
      const auto detail = AchievementDetailOf(a->GroupIdx, a->AchievementIdx);
      if (detail) SetAchievementData(g->GroupIdx, detail->ACHIEVEMENT_STEP - 1, a->ClearCount, g->LastRewardIdx);
    }
  }
  if (_services.ui && _services.ui->HasRunMain()) CheckCompleteAchievement();
}

// Raises the alarm at the first shown group whose current step has reached its target and returns
// at once; the alarm is hidden only after a full scan finds none. Groups with no progress entry
// are skipped.
void DataManager::CheckCompleteAchievement() {
  const auto* basics = TableManager::achievementBasicTable();
  if (basics && basics->Records())
    for (const auto& entry : *basics->Records()) {
      const auto& basic = entry.value;
      if (!basic || !basic->ACHIEVEMENT_SHOW) continue;
      const auto data = GetAchievementData(basic->ACHIEVEMENT_GROUP_INDEX);
      if (!data) continue;
      const auto details = AchievementDetailsOf(basic->ACHIEVEMENT_GROUP_INDEX);
      if (data->CurStep() >= static_cast<int32_t>(details.size())) continue;
      for (const auto& d : details) {
        if (d->ACHIEVEMENT_STEP != data->CurStep()) continue;
        if (data->GetValue(d->ACHIEVEMENT_STEP - 1) >= d->TARGET_COUNT) {
          ShowRunMainPanelMenuAlarm(ePanelBtnType::ACHIEVEMENT);
          return;
        }
        break;
      }
    }
  HideRunMainPanelMenuAlarm(ePanelBtnType::ACHIEVEMENT);
}

}  // namespace VORN
