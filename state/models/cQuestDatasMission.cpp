// The mission board of the quest book: the missions offered per period and
// city, the period's refresh and clear counts, when each period's offer
// renews, and the renewal request with its one retry.
#include <algorithm>
#include <tuple>

#include "framework/MyDebug.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Mission_records.h"
#include "messages/common/MissionRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "rx/MainThreadScheduler.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/StateHelpers.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMissionBasicTable.h"
#include "tables/gen/cMissionRefreshCostTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

using statedetail::Bus;
using statedetail::UtcFromUnix;
namespace C2S = NetPacket::C2S;

namespace {

// The period enum is cast to plain integers because the per-period dictionaries below are keyed
// that way.
constexpr int32_t kDaily = static_cast<int32_t>(ePeriodType::DAILY);
constexpr int32_t kWeekly = static_cast<int32_t>(ePeriodType::WEEKLY);
constexpr int32_t kMonthly = static_cast<int32_t>(ePeriodType::MONTHLY);

// The table check comes first because PeriodOf reads the basic table without testing it. Callers
// run this, or test BasicTable() themselves, before asking for the period.
bool IsMission(const cQuestData& q) { return q.BasicTable() && q.QuestType() == eQuestType::MISSION; }
int32_t PeriodOf(const cQuestData& q) { return static_cast<int32_t>(q.BasicTable()->PERIOD_TYPE); }

void RaiseMissionUpdate() {
  if (auto* bus = Bus()) bus->OnCallEvent(eEventType::MISSION_UPDATE_ACCEPT_DATA);
}

// A quest with no mission row ranks as difficulty 0 instead of failing inside the sort of
// GetMissionList.
int32_t DifficultyOf(const cQuestData& q) {
  return q.MissionTable() ? static_cast<int32_t>(q.MissionTable()->DIFFICULTY_TYPE) : 0;
}

}  // namespace

// Reads the limits, using the literals when the table is not loaded, and drops the state of any
// renewal in progress. Disposing the timer keeps a retry scheduled earlier from sending after this
// reset.
void cQuestDatas::InitializeMission() {
  const auto* values = TableManager::systemValueTable();
  _maxMissionRefreshCount = values ? values->TryGetInt8("MISSION_RESET_MAX_COUNT", 15) : 15;
  _openMissionQuestIndex = values ? values->TryGetInt64("MISSION_OPEN_QEUST_INDEX", 3040101010) : 3040101010;
  _disMissionRefresh.Dispose();
  _disMissionRefresh = {};
  // A reply lost with the last connection must not block the next renewal.
  _isSendMissionRefresh = false;
}

// An index of 0 means that no quest gates the panel, so it is open from the start.
bool cQuestDatas::IsOpenMissionPanel() const {
  return _openMissionQuestIndex == 0 || IsHasClearQuest(_openMissionQuestIndex);
}

// Replaces the whole board from the server's notice in three passes: counts and times, then
// clearing, then filling. AddAcceptMission files a quest by its own table period, not by the list
// that carried it, so clearing and filling in a single pass could wipe a quest just added.
void cQuestDatas::SetMissionData(const C2S::sNetRecv_NtfyMissionInfoT& info) {
  const struct {
    int32_t period;
    const std::shared_ptr<NetPacket::sNetMissionInfoT>& counts;
    const NetPacket::NetList<int64_t>& offer;
    const char* name;
  } periods[] = {{kDaily, info.DailyInfo, info.DailyRandomList, "Daily"},
                 {kWeekly, info.WeeklyInfo, info.WeeklyRandomList, "Weekly"},
                 {kMonthly, info.MonthlyInfo, info.MonthlyRandomList, "Monthly"}};
  for (const auto& p : periods) {
    // A period sent without counts keeps its old counts and renewal time, yet its offer is still
    // cleared and refilled below.
    if (!p.counts) continue;
    _missionRefreshCnts.Set(p.period, p.counts->RefreshCnt);
    _missionClearCnts.Set(p.period, p.counts->ClearCnt);
    // The renewal falls due five seconds after the server's reset time, so 1000 becomes 1005. A
    // value within five of the 64-bit maximum is used as it is, since adding would overflow.
    const int64_t renew = p.counts->ResetTime > INT64_MAX - 5 ? p.counts->ResetTime : p.counts->ResetTime + 5;
    _missionRefreshCostTimes.Set(p.period, UtcFromUnix(renew, runtime::DateTime::MaxValue()));
  }
  for (const auto& p : periods)
    if (auto* offered = _acceptMissionList.Find(p.period)) offered->Clear();
  for (const auto& p : periods)
    for (const int64_t index : p.offer.Items()) {
      QuestPtr quest;
      // An index the quest tables do not know is logged and skipped, and the rest of the offer
      // still loads.
      if (!_totalQuestList.TryGetValue(index, quest) || !quest) {
        MyDebug::LogError(runtime::Format("cQuestDatas.SetMissionData : {0} : Not find QuestBasicTable : {1}",
                                          {p.name, index}));
        continue;
      }
      AddAcceptMission(quest);
    }
}

// Files a mission under its period and then its city, creating either level when it is missing.
// Anything that is not a mission is ignored, so callers can pass quests unfiltered.
void cQuestDatas::AddAcceptMission(const QuestPtr& quest) {
  if (!quest || !IsMission(*quest)) return;
  auto* byMap = _acceptMissionList.Find(PeriodOf(*quest));
  if (!byMap) {
    _acceptMissionList.Add(PeriodOf(*quest), runtime::Dictionary<int64_t, QuestList>{});
    byMap = _acceptMissionList.Find(PeriodOf(*quest));
  }
  auto* list = byMap->Find(quest->MapIndex());
  if (!list) {
    byMap->Add(quest->MapIndex(), QuestList{});
    list = byMap->Find(quest->MapIndex());
  }
  // The comparison is by pointer, so an index that appears twice in one list, and finds the same
  // quest object twice, is offered once.
  if (std::find(list->begin(), list->end(), quest) == list->end()) list->push_back(quest);
}

// Takes the quest out of its city's offer and leaves the list in place even when it ends up empty.
// A period or city that was never filled is no error.
void cQuestDatas::RemoveAcceptMission(const QuestPtr& quest) {
  if (!quest || !quest->BasicTable()) return;
  auto* byMap = _acceptMissionList.Find(PeriodOf(*quest));
  auto* list = byMap ? byMap->Find(quest->MapIndex()) : nullptr;
  if (list) std::erase(*list, quest);
}

// Replaces the offer of one city. Only the named city is cleared, but each quest is then filed
// under its own table period and city, so the indexes passed should belong to the same pair.
// Unknown indexes are skipped without a log.
void cQuestDatas::SetAcceptMissionList(int64_t mapIndex, int32_t period, const std::vector<int64_t>& list) {
  if (auto* byMap = _acceptMissionList.Find(period))
    if (auto* offered = byMap->Find(mapIndex)) offered->clear();
  for (const int64_t index : list) {
    QuestPtr quest;
    if (_totalQuestList.TryGetValue(index, quest) && quest) AddAcceptMission(quest);
  }
}

// Applies a refresh reply in one of two ways, chosen by the caller's mapIndex and not by the
// reply. A city index replaces that city's offer and uses up one refresh; 0 replaces the whole
// period and starts its counts again.
void cQuestDatas::SetMissionAcceptList(const C2S::sNetRecv_MissionRefreshT& reply, int64_t mapIndex) {
  const int32_t period = static_cast<int32_t>(reply.PeriodType);
  if (mapIndex != 0) {
    // A paid refresh of one city.
    if (auto* byMap = _acceptMissionList.Find(period))
      if (auto* offered = byMap->Find(mapIndex)) offered->clear();
    // Stays 0 when the period has no stored count, so the first refresh stores 1; a stored 2
    // becomes 3.
    int32_t used = 0;
    _missionRefreshCnts.TryGetValue(period, used);
    _missionRefreshCnts.Set(period, runtime::WrapAdd(used, 1));
  } else {
    // The period renewed.
    if (auto* byMap = _acceptMissionList.Find(period)) byMap->Clear();
    _missionRefreshCnts.Set(period, 0);
    _missionClearCnts.Set(period, 0);
    // The next moment is worked out from the stored one, not from the current clock. A period with
    // no stored time, or with the maximum as its time, is left alone.
    if (auto* at = _missionRefreshCostTimes.Find(period); at && *at < runtime::DateTime::MaxValue())
      *at = Utils::SetResetTime(static_cast<ePeriodType>(period), *at);
  }
  for (const int64_t index : reply.RandomList.Items()) {
    QuestPtr quest;
    if (_totalQuestList.TryGetValue(index, quest) && quest) AddAcceptMission(quest);
  }
}

// Tells whether the period's renewal is due. The exact moment already counts as due, and a period
// with no stored time is not due.
bool cQuestDatas::IsMissionRefresh(int32_t period) const {
  const auto* at = _missionRefreshCostTimes.Find(period);
  return at && !(runtime::DateTime::UtcNow() < *at);
}

// Entry point for showing a period. When nothing is due the update event is raised at once, so
// listeners can draw from the data held. When a request is already out it returns silently,
// because that reply raises the event. The flag is shared by all periods, so a weekly call during
// a daily request is dropped, not queued.
void cQuestDatas::RefreshMission(int32_t period) {
  if (!IsMissionRefresh(period)) {
    RaiseMissionUpdate();
    return;
  }
  if (_isSendMissionRefresh) return;
  SendMissionRefresh(period, true);
}

// Runs when the retry timer fires. Both conditions are tested again because the period may have
// been renewed, or another request sent, during the wait. Passing false means a second failure
// schedules nothing more.
void cQuestDatas::ResendMissionRefresh(int32_t period) {
  if (!IsMissionRefresh(period) || _isSendMissionRefresh) return;
  SendMissionRefresh(period, false);
}

// Sends the renewal of a whole period. The flag goes up before the send and comes down in the
// reply handler on success and failure alike. Callers must have checked that it was down.
void cQuestDatas::SendMissionRefresh(int32_t period, bool retryOnError) {
  _isSendMissionRefresh = true;
  // The handlers hold only a weak reference, so a reply or timer that outlives the book finds
  // nothing and returns.
  std::weak_ptr<cQuestDatas*> weak = _self;
  MyDebug::Log("SendPkt_MissionRefresh : 0", "#FF00FFFF");
  statedetail::SendOrRefuse<C2S::sNetRecv_MissionRefreshT>(
      [&](NetworkManager& nm, auto cb) {
        nm.SendMissionRefresh(static_cast<eNetQuestPeriodType>(period), 0, std::move(cb));
      },
      [weak, period, retryOnError](std::shared_ptr<C2S::sNetRecv_MissionRefreshT> reply) {
        const auto self = weak.lock();
        if (!self || !*self) return;
        cQuestDatas& book = **self;
        book._isSendMissionRefresh = false;
        if (reply->Result != eNetResultType::SUCCESS) {
          MyDebug::LogError(runtime::Format("RecvPkt_MissionRefresh : 0 : ({0})", {EnumNameeNetResultType(reply->Result)}));
          Utils::OpenErrorMsg(reply->Result);
          if (retryOnError) {
            // One retry waits at a time. If a weekly request fails while a daily retry is pending,
            // the weekly one takes its place. The delay runs on unscaled time, so pausing or
            // slowing the game does not stretch it.
            book._disMissionRefresh.Dispose();
            book._disMissionRefresh = rx::MainThreadScheduler::Instance().Schedule(
                static_cast<float>(Consts::TIME_SPAN_3_SEC.TotalSeconds()), rx::TimeKind::Unscaled, [weak, period] {
                  const auto again = weak.lock();
                  if (!again || !*again) return;
                  (*again)->_disMissionRefresh = {};
                  (*again)->ResendMissionRefresh(period);
                });
          }
        } else {
          // Map 0 selects the whole-period branch, which also resets the counts and moves the
          // renewal time.
          book.SetMissionAcceptList(*reply, 0);
        }
        // Raised after a failure too, so listeners waiting on the request are always answered.
        RaiseMissionUpdate();
      });
}

// Picks the running mission with the smallest period, then city, then quest index, so the result
// does not depend on dictionary order. With keys (1, 20, 7) and (1, 10, 9) the second wins and 9
// is returned. The result is 0 when none is running.
int64_t cQuestDatas::GetNextDoingMission() const {
  int64_t best = 0;
  bool found = false;
  std::tuple<int32_t, int64_t, int64_t> bestKey{};
  for (const auto& [index, quest] : _curPlayingQuestList) {
    if (!quest || !IsMission(*quest) || quest->State() != E_QUEST_STATE::QUEST_DOING) continue;
    const std::tuple<int32_t, int64_t, int64_t> key{PeriodOf(*quest), quest->MissionMapIndex(), index};
    // The flag is needed because the initial key is all zeros and would beat every key with
    // positive parts.
    if (!found || key < bestKey) {
      found = true;
      best = index;
      bestKey = key;
    }
  }
  return best;
}

// Builds one city's board in display order: missions ready to complete, then those on offer, then
// those in progress, each group hardest first.
cQuestDatas::QuestList cQuestDatas::GetMissionList(int32_t period, int64_t mapIndex) {
  const auto onBoard = [&](const cQuestData& q) {
    return IsMission(q) && PeriodOf(q) == period && q.MapIndex() == mapIndex;
  };
  QuestList completable, offered, doing;
  for (const auto& [index, quest] : _curPlayingQuestList) {
    if (!quest || !onBoard(*quest)) continue;
    if (quest->State() == E_QUEST_STATE::QUEST_CAN_COMPLETE) completable.push_back(quest);
    if (quest->State() == E_QUEST_STATE::QUEST_DOING) doing.push_back(quest);
  }
  if (const auto* byMap = _acceptMissionList.Find(period))
    if (const auto* list = byMap->Find(mapIndex))
      for (const auto& quest : *list) {
        // An accepted mission may still stand in the offer list; skipping quests that are in the
        // playing list keeps it from showing twice.
        if (!quest || !onBoard(*quest) || _curPlayingQuestList.ContainsKey(quest->Index())) continue;
        // This changes the shared quest object, not a copy, so the new state is seen wherever that
        // quest is held.
        quest->SetQuestState(E_QUEST_STATE::QUEST_CAN_ACCEPT);
        offered.push_back(quest);
      }
  const auto hardestFirst = [](const QuestPtr& a, const QuestPtr& b) { return DifficultyOf(*a) > DifficultyOf(*b); };
  QuestList out;
  for (QuestList* group : {&completable, &offered, &doing}) {
    // The stable sort keeps the collected order among equals: difficulties 1, 3, 3 come out as 3,
    // 3, 1 with the two 3s in their earlier order.
    std::stable_sort(group->begin(), group->end(), hardestFirst);
    out.insert(out.end(), group->begin(), group->end());
  }
  return out;
}

int32_t cQuestDatas::GetCompleteMissionCount(int32_t period) const {
  const auto* n = _missionClearCnts.Find(period);
  return n ? *n : 0;
}

bool cQuestDatas::IsCanCompleteMission() const {
  for (const auto& [index, quest] : _curPlayingQuestList)
    if (quest && IsMission(*quest) && quest->State() == E_QUEST_STATE::QUEST_CAN_COMPLETE) return true;
  return false;
}

// Counts the missions ready to complete by period and then city. The output is emptied first, so
// old contents are never added to, and false means it stayed empty.
bool cQuestDatas::TryGetCanCompleteMissionCount(MissionCounts& counts) const {
  counts = MissionCounts{};
  for (const auto& [index, quest] : _curPlayingQuestList) {
    if (!quest || !IsMission(*quest) || quest->State() != E_QUEST_STATE::QUEST_CAN_COMPLETE) continue;
    auto* byMap = counts.Find(PeriodOf(*quest));
    if (!byMap) {
      counts.Add(PeriodOf(*quest), runtime::Dictionary<int64_t, int32_t>{});
      byMap = counts.Find(PeriodOf(*quest));
    }
    int32_t n = 0;
    byMap->TryGetValue(quest->MapIndex(), n);
    byMap->Set(quest->MapIndex(), n + 1);
  }
  return counts.Count() > 0;
}

// Counts missions in progress or ready to complete. A mapIndex below 1 takes in all cities of the
// period.
int32_t cQuestDatas::GetAcceptedMissionCount(int32_t period, int64_t mapIndex) const {
  int32_t n = 0;
  for (const auto& [index, quest] : _curPlayingQuestList) {
    if (!quest || !IsMission(*quest) || PeriodOf(*quest) != period) continue;
    if (quest->State() != E_QUEST_STATE::QUEST_DOING && quest->State() != E_QUEST_STATE::QUEST_CAN_COMPLETE) continue;
    if (mapIndex >= 1 && quest->MapIndex() != mapIndex) continue;
    ++n;
  }
  return n;
}

// Gives the raw size of the city's offer. Unlike GetMissionList, it does not leave out quests that
// are already being played.
int32_t cQuestDatas::GetAcceptMissionCount(int32_t period, int64_t mapIndex) const {
  const auto* byMap = _acceptMissionList.Find(period);
  const auto* list = byMap ? byMap->Find(mapIndex) : nullptr;
  return list ? static_cast<int32_t>(list->size()) : 0;
}

// The value may be negative, but the stored count never drops below 0: 2 with -3 gives 0. A sum
// that wraps past the 32-bit maximum turns negative and is also stored as 0.
void cQuestDatas::AddMissionClearCnts(int32_t period, int32_t value) {
  int32_t count = 0;
  _missionClearCnts.TryGetValue(period, count);
  count = runtime::WrapAdd(count, value);
  _missionClearCnts.Set(period, count < 0 ? 0 : count);
}

// Returns the refreshes left and hands back the cost row keyed by the number already used. With a
// maximum of 15 and 4 used, 11 are left and the row is that of key 4. A period with no stored
// count gets the full maximum and row 0.
int32_t cQuestDatas::GetMissionRefreshCostCount(int32_t period,
                                                std::shared_ptr<tbl::cMissionRefreshCostTable_Record>& row) const {
  int32_t used = 0;
  const bool stored = _missionRefreshCnts.TryGetValue(period, used);
  row = detail::Row(TableManager::missionRefreshCostTable(), cMissionRefreshCostTable::Key(stored ? used : 0));
  if (!stored) return _maxMissionRefreshCount;
  return std::max(0, _maxMissionRefreshCount - used);
}

}  // namespace VORN
