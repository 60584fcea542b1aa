/*
 * Picks which dungeon view opens, what the back button does, and how counts and play hours read,
 * purely from the arguments. A table index of 0 means no dungeon is chosen and is tested ahead of
 * the mode.
 */
#include "ui/screens/dungeon/DungeonSelection.h"

#include "runtime/Format.h"

namespace VORN {

eDungeonFace ChooseDungeonFace(eBountyHuterModeType mode, int64_t tableIndex,
                               std::optional<eNetMapLimitType> limitType) {
  if (tableIndex == 0) return eDungeonFace::List;
  switch (mode) {
    case eBountyHuterModeType::MAP_LIMIT:
      // An absent limit type compares unequal, so it leads to LimitedLobby.
      return limitType == eNetMapLimitType::DAY_OF_WEEK ? eDungeonFace::DayOfWeekLobby : eDungeonFace::LimitedLobby;
    case eBountyHuterModeType::VEVIRURE: return eDungeonFace::VevirureLobby;
    default: break;
  }
  if (!limitType) return eDungeonFace::PartyLobby;
  return *limitType == eNetMapLimitType::WEEKLY_LIMIT ? eDungeonFace::DailyLobby : eDungeonFace::None;
}

eDungeonBack ChooseDungeonBack(bool inDungeonParty, eBountyHuterModeType mode, int64_t tableIndex) {
  if (inDungeonParty || tableIndex == 0) return eDungeonBack::CloseWindow;
  return mode == eBountyHuterModeType::VEVIRURE ? eDungeonBack::AskVevirureLobby : eDungeonBack::ToList;
}

std::string CappedCount(int64_t count) {
  constexpr int64_t kCap = 99999999;
  // 99999999 prints as it is, 100000000 as "99999999+".
  return count > kCap ? std::to_string(kCap) + "+" : std::to_string(count);
}

bool IsOutsidePlayHours(runtime::TimeSpan nowOfDay, runtime::TimeSpan start, runtime::TimeSpan end) {
  // Fits hours that run past midnight: from 10:00 to 02:00, 05:00 is outside, and both edges count
  // as inside.
  return end < nowOfDay && nowOfDay < start;
}

}  // namespace VORN
