#pragma once
// The trade screens' arithmetic, apart from their widgets: countdowns, the
// instant-completion price, travel times, how far heroes meet a
// destination's conditions, and the back-off of a refresh the server keeps
// answering with an ended voyage.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "state/models/GuildTradeShips.h"
#include "tables/gen/TableForward.h"
#include "ui/screens/guild/GuildTabRules.h"

namespace VORN::guildtrade {

// A remaining time split for the labels: whole hours (not folded into
// days), then minutes and seconds.
struct RemainParts {
  int64_t hours = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
};
RemainParts SplitRemain(double seconds);

// Seconds until the ship's next change as the screens count it (0 at the
// latest): the departure while boarding, the arrival while sailing, the end
// of the reward time once arrived. Other states have nothing to count.
double RemainSeconds(const cGuildData_cGuildTradeShip& ship, double nowUnix, int64_t startDelay, int64_t rewardTime);

// The countdown label of a state, none when nothing is left (the label
// keeps what it showed).
std::optional<std::string> CountdownText(eNetTradeShipStatusType state, double remain);
// The same, for a label counting every second: the state's patterns are
// read once, the text is written into `out`, which keeps its storage.
struct CountdownPatterns {
  eNetTradeShipStatusType state = eNetTradeShipStatusType::NONE;
  guildtab::TickingPattern hour, minute, second, complete;
  void Read(eNetTradeShipStatusType shipState);
};
// False, `out` untouched, when nothing is left or the state counts nothing.
bool WriteCountdown(std::string& out, const CountdownPatterns& patterns, double remain);

// FESO for ending a voyage now: `unitMs` of remaining voyage per `unitCost`.
// None when a unit is shorter than a second (no price can be made).
std::optional<int64_t> InstantCost(double remain, int64_t unitMs, int64_t unitCost);

// A voyage's length, "hh:mm:ss" with the total hours.
std::string TravelTimeText(int64_t milliseconds);

// Minutes a ship takes off a voyage, from the table's negative milliseconds,
// in the default number text ("5", "1.5").
std::string DiscountMinutesText(int64_t milliseconds);

// How many of `conditions` (condition type indexes) a hero meets.
int32_t FitConditionCount(const tbl::cCharacterBasicTable_Record& hero, std::span<const int64_t> conditions);

// The stability bar: what the conditions ask for and what the heroes aboard
// (other families') plus `picked` (the player's own hero uids) meet, capped.
struct Stability {
  int64_t need = 0;
  int64_t have = 0;
};
Stability ComputeStability(std::span<const int64_t> conditions, const cGuildData_cGuildTradeShip& ship,
                           uint64_t ownFamily, const std::vector<uint64_t>* picked);

// The wait before the n-th refresh in a row that found the voyage over
// (from 0): 1, 2, 4 … seconds, capped at 30.
float RefreshBackoff(int32_t attempt);

}  // namespace VORN::guildtrade
