#pragma once
// The guild screens' rules over plain values: the rejoin wait, the contents
// re-use wait after joining, the next attendance reset, and the rank shift
// that takes requested guilds out of the list page.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/DateTime.h"

namespace VORN {
namespace NetPacket {
struct sNetApiGuildListT;
}

class cGuildData;

namespace guild {

// The client state's guild model; null before the state exists.
cGuildData* OwnGuild();

using GuildRow = std::shared_ptr<NetPacket::sNetApiGuildListT>;

// Free to create or join: no wait (below 1), or the wait is not later than
// now. A time outside the representable dates reads as no wait.
bool IsValidJoinTime(int64_t rejoinUnix, runtime::DateTime now);
// The guild contents that wait after a join are open: at least `limitSeconds`
// passed since `joinUnix` (fractions count).
bool IsElapsedTime(int64_t joinUnix, runtime::DateTime now, int64_t limitSeconds);
// Tomorrow (UTC) at `timeOfDay`, in Unix seconds: the reset after an
// attendance, whatever the hour it was made.
int64_t NextAttendanceReset(runtime::DateTime now, runtime::TimeSpan timeOfDay);

// The list page shows ranks 1 to `maxCount`; a requested guild is moved
// past them and back. Each returns whether the guild was in `rows`.
bool ShiftRequested(std::vector<GuildRow>& rows, uint64_t guildUid, int32_t maxCount);
bool UnshiftRequested(std::vector<GuildRow>& rows, uint64_t guildUid, int32_t maxCount);
// A fresh list: each requested guild still in view is shifted once.
void ShiftRequestedInFreshList(std::vector<GuildRow>& rows, const std::vector<uint64_t>& requested, int32_t maxCount);

// Rewards summed per item, the items in the order they first appear.
std::vector<std::pair<int64_t, int64_t>> SumRewards(const std::vector<std::pair<int64_t, int64_t>>& rewards);

}  // namespace guild
}  // namespace VORN
