/*
 * Keeps the player's peerage title, ranking and season, fed from three sides. A pushed packet sets
 * the title and rebuilds totalStat from the tables, HTTP replies fill the rank, points and ranking
 * list, and SetSeasonIndex picks a season by comparing the clock with the season table. The HTTP
 * handlers reach the model through DataManager when the reply arrives and do not hold a pointer to
 * it.
 */
#include "state/models/cPeerageData.h"

#include <exception>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Mission_records.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/RankingRecords_records.h"
#include "net/http/NetHttpClient.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/RankRequestStatus.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cPeerageSeasonTable.h"
#include "tables/gen/cPeerageTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

cPeerageData::cPeerageData() = default;

// One handler is turned into a success and a failure callback, so action_ also runs for a reply
// that cannot be read, with rank and points left as they were. If DataManager is gone by then, the
// handler returns before action_ is called.
void cPeerageData::RequestHttpMyRanking(OnHttp action_) {
  auto [onAction, onFail] = rank_requests::AnswerBothWays(
      [action_ = std::move(action_)](const NetPacket::BaseHttpClient::PPResult& result) {
        DataManager* dm = DataManager::inst();
        if (!dm) return;
        if (const auto reply = result.Get<NetPacket::C2WB::sNetRecv_RankingMyPeerageT>()) {
          dm->PeerageData()._myRank = reply->Ranking;
          dm->PeerageData()._myPeeragePoint = reply->Point;
        }
        if (action_) action_(result);
      });
  NetworkManager::inst().Http().SendRankingMyPeerage(std::move(onAction), std::move(onFail));
}

void cPeerageData::RequestHttpRankingList(OnHttp action_) {
  auto [onAction, onFail] = rank_requests::AnswerBothWays(
      [action_ = std::move(action_)](const NetPacket::BaseHttpClient::PPResult& result) {
        DataManager* dm = DataManager::inst();
        if (!dm) return;
        if (const auto reply = result.Get<NetPacket::C2WB::sNetRecv_RankingPeerageListT>())
          dm->PeerageData()._rankingList = reply->List;
        if (action_) action_(result);
      });
  NetworkManager::inst().Http().SendRankingPeerageList(std::move(onAction), std::move(onFail));
}

void cPeerageData::RecvPkt_NtfyUpdatePeerageData(const NetPacket::C2S::sNetRecv_NtfyPeerageT& recvPkt) {
  _myPeerage = recvPkt.Peerage;
  // Cleared before the lookups, so a title without a table row, or whose skill has no level 1 row,
  // ends with no bonus and not with that of the previous title.
  totalStat.Clear();
  if (const auto title = detail::Row(TableManager::peerageTable(), _myPeerage)) {
    if (const auto level = detail::Row(TableManager::skillLevelTable(), title->SKILL_INDEX_01, int64_t{1})) {
      for (const int64_t index : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                                  level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                                  level->SKILL_ABILITYVALUE_INDEX_05})
        AddTotalStat(index);
    }
  }
  // Comes last, because the passives read totalStat directly and must find the new sums.
  if (DataManager* dm = DataManager::inst()) dm->RefreshUserPassive();
}

void cPeerageData::AddTotalStat(int64_t index) {
  // An index below 1 marks an unused ability slot of the skill row.
  if (index < 1) return;
  Utils::SetGuildAbilityStat(totalStat, true, index);
}

int64_t cPeerageData::GetTotalSeconds(runtime::DateTime t) {
  // The epoch is moved to local time as well, so t must be local too. Nine hours ahead of UTC the
  // epoch reads 09:00, and a local 09:01 on that day gives 60.
  const runtime::DateTime epoch = runtime::DateTime::UnixEpoch(runtime::DateTimeKind::Utc).ToLocalTime();
  return static_cast<int64_t>((t - epoch).TotalSeconds());
}

void cPeerageData::SetSeasonIndex() {
  const runtime::DateTime utc = runtime::DateTime::UtcNow();
  const runtime::DateTime local = utc.ToLocalTime();
  // The table dates are read as UTC and now is local, so the same offset is added to both season
  // ends before they are compared.
  const runtime::TimeSpan offset = local - utc;
  const int64_t now = GetTotalSeconds(local);
  cPeerageSeasonTable::RecordPtr ended;
  bool running = false, stop = false;
  // The seasons are listed in time order: the walk ends at the first one
  // still ahead.
  detail::ForEachRow(TableManager::peerageSeasonTable(), [&](const cPeerageSeasonTable::RecordPtr& row) {
    if (stop || !row) return;
    int64_t start = 0, end = 0;
    try {
      start = GetTotalSeconds(Arvelin::Extensions::ToDateTimeUtc(row->DATE_SEASON_START) + offset);
      end = GetTotalSeconds(Arvelin::Extensions::ToDateTimeUtc(row->DATE_SEASON_END) + offset);
    } catch (const std::exception&) {
      // A row with unreadable dates is skipped and the walk goes on, so it can be neither the
      // running nor the last ended season.
      MyDebug::LogError(runtime::Format("cPeerageData.SetSeasonIndex : bad season dates : {0}", {row->SEASON_INDEX}));
      return;
    }
    // Both ends are inclusive. With seasons at 100 to 200 and 300 to 400, a now of 200 runs the
    // first, while 250 stores the first as ended and stops at the second.
    if (start <= now && now <= end) {
      _seasonIndex = row->SEASON_INDEX;
      _seasonRewardIndex = row->SEASON_REWARD_INDEX;
      running = stop = true;
    } else if (now <= end) {
      stop = true;
    } else {
      ended = row;
    }
  });
  _isSeasonProgress = running;
  if (running) return;
  _seasonIndex = ended ? ended->SEASON_INDEX : 0;
  _seasonRewardIndex = ended ? ended->SEASON_REWARD_INDEX : 0;
}

void cPeerageData::Clear() {
  // Until SetSeasonIndex runs again, the season reads as in progress with index 0, the same as in
  // a new object.
  _isSeasonProgress = true;
  _myPeerage = eNetPeerage::NONE;
  _myRank = 0;
  _myPeeragePoint = 0;
  _seasonIndex = 0;
  _seasonRewardIndex = 0;
  _rankingList = {};
  totalStat.Clear();
}

}  // namespace VORN
