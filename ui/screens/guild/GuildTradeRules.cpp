/*
 * Computes the numbers and texts the trade screens show, with no widget involved. A ship's state
 * and times become remaining seconds, those are split into hours, minutes and seconds, and the
 * split picks the localized pattern to write; the same seconds also give the price for ending a
 * voyage. Heroes are weighed against a destination's conditions one at a time, and the stability
 * adds those counts up over everyone aboard. Nothing is kept between calls except the patterns in
 * CountdownPatterns, which must be read for a state before a countdown of that state is written.
 */
#include "ui/screens/guild/GuildTradeRules.h"

#include <algorithm>
#include <cmath>

#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "runtime/TimeSpan.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cTradeShipConditionTypeTable.h"

namespace VORN::guildtrade {

using guildtab::AppendLocalized;

// Negative input counts as 0. Hours come from the total ticks because a span's own hour part
// starts again after each day: 90061 seconds give 25 hours, 1 minute and 1 second.
RemainParts SplitRemain(double seconds) {
  const runtime::TimeSpan span = runtime::TimeSpan::FromSeconds(std::max(0.0, seconds));
  RemainParts p;
  p.hours = span.Ticks() / runtime::TimeSpan::TicksPerHour;
  p.minutes = span.Minutes();
  p.seconds = span.Seconds();
  return p;
}

// Each counted state has its own end point, and the clock is subtracted from it. While boarding, a
// `_waitTime` of 1000 with a delay of 600 ends at 1600, so at 1500 there are 100 seconds left.
// Callers pass 0 for the delay or reward time their state does not use.
double RemainSeconds(const cGuildData_cGuildTradeShip& ship, double nowUnix, int64_t startDelay, int64_t rewardTime) {
  double target = 0;
  switch (ship._state) {
    case eNetTradeShipStatusType::WAIT_BOARDING: target = ship._waitTime + static_cast<double>(startDelay); break;
    case eNetTradeShipStatusType::SAILING: target = ship._endTime; break;
    case eNetTradeShipStatusType::COMPLETE: target = ship._endTime + static_cast<double>(rewardTime); break;
    default: return 0;
  }
  return std::max(0.0, target - nowUnix);
}

void CountdownPatterns::Read(eNetTradeShipStatusType shipState) {
  // Recorded even for a state without patterns. WriteCountdown looks at it and refuses such a
  // state, so the unread patterns are never used.
  state = shipState;
  const char* keys[3] = {};
  switch (shipState) {
    case eNetTradeShipStatusType::WAIT_BOARDING:
      keys[0] = "GUILD_TRADE_SHIP_START_DELAY_HOUR", keys[1] = "GUILD_TRADE_SHIP_START_DELAY_MINUTE",
      keys[2] = "GUILD_TRADE_SHIP_START_DELAY_SECOND";
      break;
    case eNetTradeShipStatusType::SAILING:
      keys[0] = "UI_EXPEDITION_REMAIN_TIME", keys[1] = "UI_EXPEDITION_REMAIN_TIME_01", keys[2] = "UI_EXPEDITION_REMAIN_TIME_02";
      break;
    case eNetTradeShipStatusType::COMPLETE:
      keys[0] = "UI_GUILD_EXPEDITION_REMAIN_TIME", keys[1] = "UI_GUILD_EXPEDITION_REMAIN_TIME_01",
      keys[2] = "UI_GUILD_EXPEDITION_REMAIN_TIME_02";
      // Only an arrived ship has a line above its countdown, so this pattern is read for that
      // state alone.
      complete.Read("GUILD_TRADE_COMPLETE_SAILING");
      break;
    default: return;
  }
  hour.Read(keys[0]);
  minute.Read(keys[1]);
  second.Read(keys[2]);
}

bool WriteCountdown(std::string& out, const CountdownPatterns& patterns, double remain) {
  const eNetTradeShipStatusType state = patterns.state;
  if (state != eNetTradeShipStatusType::WAIT_BOARDING && state != eNetTradeShipStatusType::SAILING &&
      state != eNetTradeShipStatusType::COMPLETE)
    return false;
  const RemainParts p = SplitRemain(remain);
  // Tested on the split parts, not on `remain`: 0.4 seconds split into zeros and already count as
  // nothing left.
  if (p.hours < 1 && p.minutes <= 0 && p.seconds <= 0) return false;
  out.clear();
  if (state == eNetTradeShipStatusType::COMPLETE) (out += patterns.complete.text) += '\n';
  // Boarding names hours with minutes, the voyage hours with both.
  const runtime::FormatArg hms[3] = {p.hours, p.minutes, p.seconds};
  const runtime::FormatArg ms[2] = {p.minutes, p.seconds};
  const runtime::FormatArg s[1] = {p.seconds};
  // The largest part that is not zero chooses the pattern. 3700 seconds split into 1, 1 and 40:
  // boarding passes only the first two, the other states all three. 100 seconds use the minute
  // pattern with 1 and 40.
  if (p.hours >= 1)
    AppendLocalized(out, patterns.hour, std::span(hms, state == eNetTradeShipStatusType::WAIT_BOARDING ? 2 : 3));
  else if (p.minutes > 0)
    AppendLocalized(out, patterns.minute, ms);
  else
    AppendLocalized(out, patterns.second, s);
  return true;
}

// For a single text: it reads the patterns on every call, which a label ticking each second avoids
// by keeping its own CountdownPatterns.
std::optional<std::string> CountdownText(eNetTradeShipStatusType state, double remain) {
  CountdownPatterns patterns;
  patterns.Read(state);
  std::string text;
  if (!WriteCountdown(text, patterns, remain)) return std::nullopt;
  return text;
}

// A started unit is charged in full. With 600000 ms per unit the unit is 600 seconds, so 601
// seconds remaining make 2 units, and at a cost of 10 the price is 20. Nothing remaining costs 0,
// which is still a price and not none.
std::optional<int64_t> InstantCost(double remain, int64_t unitMs, int64_t unitCost) {
  const int64_t unit = unitMs / 1000;
  if (unit < 1) return std::nullopt;
  // Divided in double, rounded to single precision, then the ceiling.
  const float units = static_cast<float>(remain / static_cast<double>(unit));
  // The product wraps on overflow instead of being undefined, as signed multiplication in C++
  // would be.
  return runtime::WrapMul(unitCost, runtime::FloatToInt64(std::ceil(units)));
}

std::string TravelTimeText(int64_t milliseconds) {
  const runtime::TimeSpan span = runtime::TimeSpan::FromMilliseconds(static_cast<double>(milliseconds));
  // Total hours, so a voyage of 90000000 ms reads "25:00:00" and does not lose its day.
  const int64_t hours = span.Ticks() / runtime::TimeSpan::TicksPerHour;
  return runtime::Format("{0:D2}:{1:D2}:{2:D2}", {hours, span.Minutes(), span.Seconds()});
}

std::string DiscountMinutesText(int64_t milliseconds) {
  // The minus sign turns the table's negative time into a positive number of minutes: -90000
  // becomes 90 seconds and then 1.5.
  const double minutes = static_cast<double>(milliseconds) * -0.001 / 60;
  return runtime::Format("{0}", {minutes});
}

// Each condition adds 1 at most, by comparing the hero's type, attack or job with the one the
// condition stands for. An index without a row and a category of another kind add nothing; an
// index listed twice counts twice.
int32_t FitConditionCount(const tbl::cCharacterBasicTable_Record& hero, std::span<const int64_t> conditions) {
  int32_t count = 0;
  for (const int64_t idx : conditions) {
    const auto c = detail::Row(TableManager::tradeShipConditionTypeTable(), cTradeShipConditionTypeTable::Key(idx));
    if (!c) continue;
    switch (c->CONDITION_CATEGORY_TYPE) {
      case eNetGuildExpeditionContidionCategoryType::CHARACTER_TYPE:
        count += hero.CHARACTER_TYPE == cTradeShipConditionTypeTable::ConvertConditionToCharacterType(c->CONDITION_TYPE);
        break;
      case eNetGuildExpeditionContidionCategoryType::ATTACK_TYPE:
        count += hero.ATTACK_TYPE == cTradeShipConditionTypeTable::ConvertConditionToAttackType(c->CONDITION_TYPE);
        break;
      case eNetGuildExpeditionContidionCategoryType::JOB_TYPE:
        count += hero.JOB_TYPE == cTradeShipConditionTypeTable::ConvertConditionToJobType(c->CONDITION_TYPE);
        break;
      default: break;
    }
  }
  return count;
}

// Needed and met are compared as totals, not condition by condition. If two conditions ask for 2
// and 1, the need is 3, and three heroes who each meet only the first fill the bar.
Stability ComputeStability(std::span<const int64_t> conditions, const cGuildData_cGuildTradeShip& ship,
                           uint64_t ownFamily, const std::vector<uint64_t>* picked) {
  Stability s;
  for (const int64_t idx : conditions)
    if (const auto c = detail::Row(TableManager::tradeShipConditionTypeTable(), cTradeShipConditionTypeTable::Key(idx)))
      s.need += c->CONDITION_VALUE;
  int64_t have = 0;
  for (const auto& [family, join] : ship._otherChars) {
    // The player's own family is left out here because its heroes come in through `picked`;
    // counting both would add them twice.
    if (family == ownFamily || !join) continue;
    for (const int64_t index : join->_charList)
      if (const auto hero = detail::Row(TableManager::characterBasicTable(), cCharacterBasicTable::Key(index)))
        have += FitConditionCount(*hero, conditions);
  }
  if (picked) {
    DataManager* dm = DataManager::inst();
    for (const uint64_t uid : *picked) {
      const auto* found = dm ? dm->HaveCharacterDatas().Find(uid) : nullptr;
      const auto record = found && *found ? (*found)->CharacterBasicTableRecord() : nullptr;
      if (record) have += FitConditionCount(*record, conditions);
    }
  }
  // Surplus heroes do not push the bar past its end: a need of 3 with 4 met gives 3.
  s.have = std::min(s.need, have);
  return s;
}

float RefreshBackoff(int32_t attempt) {
  if (attempt <= 0) return 1.0f;
  // Attempt 4 still waits 16 seconds, attempt 5 would give 32 and is held at 30. Returning here
  // also keeps the shift below small however long the row of attempts grows.
  if (attempt >= 5) return 30.0f;
  return std::min(30.0f, static_cast<float>(1 << attempt));
}

}  // namespace VORN::guildtrade
