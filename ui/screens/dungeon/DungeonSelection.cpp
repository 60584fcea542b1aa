#include "ui/screens/dungeon/DungeonSelection.h"

#include "runtime/Format.h"

namespace VORN {

eDungeonFace ChooseDungeonFace(eBountyHuterModeType mode, int64_t tableIndex,
                               std::optional<eNetMapLimitType> limitType) {
  if (tableIndex == 0) return eDungeonFace::List;
  switch (mode) {
    case eBountyHuterModeType::MAP_LIMIT:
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
  return count > kCap ? std::to_string(kCap) + "+" : std::to_string(count);
}

bool IsOutsidePlayHours(runtime::TimeSpan nowOfDay, runtime::TimeSpan start, runtime::TimeSpan end) {
  return end < nowOfDay && nowOfDay < start;
}

std::optional<runtime::TimeSpan> ReadTimeOfDay(std::string_view text) {
  int parts[3] = {0, 0, 0};
  int count = 0;
  size_t i = 0;
  while (count < 3 && i < text.size()) {
    const size_t begin = i;
    int v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - begin < 2) v = v * 10 + (text[i++] - '0');
    if (i == begin) return std::nullopt;
    parts[count++] = v;
    if (i < text.size()) {
      if (text[i] != ':') return std::nullopt;
      ++i;
    }
  }
  if (i != text.size() || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return runtime::TimeSpan::FromTicks(parts[0] * runtime::TimeSpan::TicksPerHour +
                                      parts[1] * runtime::TimeSpan::TicksPerMinute +
                                      parts[2] * runtime::TimeSpan::TicksPerSecond);
}

}  // namespace VORN
