#pragma once
// The dungeon screen's decisions as plain functions over values: which face a
// selection shows, where Back leads, the free-admission count text and the
// party play-hours notice.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/DateTime.h"
#include "tables/gen/Enums.h"

namespace VORN {

enum class eDungeonFace { List, LimitedLobby, DayOfWeekLobby, VevirureLobby, DailyLobby, PartyLobby, None };

// What a selection shows; `limitType` is the map-limit record's kind of
// `tableIndex` when the map-limit table has one.
eDungeonFace ChooseDungeonFace(eBountyHuterModeType mode, int64_t tableIndex,
                               std::optional<eNetMapLimitType> limitType);

enum class eDungeonBack { CloseWindow, AskVevirureLobby, ToList };
eDungeonBack ChooseDungeonBack(bool inDungeonParty, eBountyHuterModeType mode, int64_t tableIndex);

// A count as the free-admission text writes it: plain up to 99999999, above
// it "99999999+".
std::string CappedCount(int64_t count);

// Whether the party dungeons are closed at `nowOfDay` (UTC time of day):
// strictly after END and strictly before START. START at or before END never
// closes them.
bool IsOutsidePlayHours(runtime::TimeSpan nowOfDay, runtime::TimeSpan start, runtime::TimeSpan end);

}  // namespace VORN
