/*
 * Gives the guild screens their time checks, rank shifts and reward sums as functions over plain
 * values, with OwnGuild as the one way into the client state. The rank functions find a row by
 * guild uid and change the shared record in place, so whoever else holds that record sees the new
 * rank. Sums stop at the integer limits instead of wrapping.
 */
#include "ui/screens/guild/GuildRules.h"

#include <algorithm>

#include "messages/common/GuildRecords_records.h"
#include "state/DataManager.h"
#include "state/StateHelpers.h"
#include "state/models/cGuildData.h"

namespace VORN::guild {

namespace {

// The result points into `rows`, so it holds only until the vector is changed. Null rows are
// skipped.
GuildRow* Find(std::vector<GuildRow>& rows, uint64_t uid) {
  const auto it = std::find_if(rows.begin(), rows.end(), [uid](const GuildRow& r) { return r && r->GuildUid == uid; });
  return it == rows.end() ? nullptr : &*it;
}

int32_t AddClamped(int32_t a, int32_t b) {
  int32_t out = 0;
  if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT32_MAX : INT32_MIN;
  return out;
}

}  // namespace

cGuildData* OwnGuild() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->GuildData() : nullptr;
}

bool IsValidJoinTime(int64_t rejoinUnix, runtime::DateTime now) {
  // Below 1 means that no wait was set.
  if (rejoinUnix < 1) return true;
  // A wait that ends exactly now is already over.
  return !(statedetail::UtcFromUnix(rejoinUnix, runtime::DateTime::MinValue()) > now);
}

bool IsElapsedTime(int64_t joinUnix, runtime::DateTime now, int64_t limitSeconds) {
  const runtime::DateTime joined = statedetail::UtcFromUnix(joinUnix, runtime::DateTime::MinValue());
  return !((now - joined).TotalSeconds() < static_cast<double>(limitSeconds));
}

int64_t NextAttendanceReset(runtime::DateTime now, runtime::TimeSpan timeOfDay) {
  // With a `timeOfDay` of 05:00, both 01:00 and 23:00 give 05:00 of the following day.
  return (now.Date() + timeOfDay + runtime::TimeSpan::FromDays(1)).ToUnixSeconds();
}

bool ShiftRequested(std::vector<GuildRow>& rows, uint64_t guildUid, int32_t maxCount) {
  GuildRow* row = Find(rows, guildUid);
  if (!row) return false;
  (*row)->Ranking = AddClamped((*row)->Ranking, maxCount);
  return true;
}

bool UnshiftRequested(std::vector<GuildRow>& rows, uint64_t guildUid, int32_t maxCount) {
  GuildRow* row = Find(rows, guildUid);
  if (!row) return false;
  (*row)->Ranking = AddClamped((*row)->Ranking, -maxCount);
  return true;
}

void ShiftRequestedInFreshList(std::vector<GuildRow>& rows, const std::vector<uint64_t>& requested,
                               int32_t maxCount) {
  for (uint64_t uid : requested) {
    GuildRow* row = Find(rows, uid);
    // The rank test stops a second shift when a uid is listed twice: with a `maxCount` of 50, rank
    // 7 becomes 57 and is then left alone.
    if (row && (*row)->Ranking <= maxCount) (*row)->Ranking = AddClamped((*row)->Ranking, maxCount);
  }
}

// (5, 2), (7, 1), (5, 3) gives (5, 5), (7, 1).
std::vector<std::pair<int64_t, int64_t>> SumRewards(const std::vector<std::pair<int64_t, int64_t>>& rewards) {
  std::vector<std::pair<int64_t, int64_t>> out;
  for (const auto& reward : rewards) {
    const int64_t index = reward.first, count = reward.second;
    auto it = std::find_if(out.begin(), out.end(), [index](const auto& e) { return e.first == index; });
    if (it == out.end()) {
      out.emplace_back(index, count);
    } else if (__builtin_add_overflow(it->second, count, &it->second)) {
      // An overflow needs both numbers to have the same sign, so the sign of `count` tells which
      // limit was passed.
      it->second = count > 0 ? INT64_MAX : INT64_MIN;
    }
  }
  return out;
}

}  // namespace VORN::guild
