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

RemainParts SplitRemain(double seconds) {
  const runtime::TimeSpan span = runtime::TimeSpan::FromSeconds(std::max(0.0, seconds));
  RemainParts p;
  p.hours = span.Ticks() / runtime::TimeSpan::TicksPerHour;
  p.minutes = span.Minutes();
  p.seconds = span.Seconds();
  return p;
}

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

std::optional<std::string> CountdownText(eNetTradeShipStatusType state, double remain) {
  struct Keys {
    const char* hour;
    const char* minute;
    const char* second;
  };
  Keys keys{};
  switch (state) {
    case eNetTradeShipStatusType::WAIT_BOARDING:
      keys = {"GUILD_TRADE_SHIP_START_DELAY_HOUR", "GUILD_TRADE_SHIP_START_DELAY_MINUTE",
              "GUILD_TRADE_SHIP_START_DELAY_SECOND"};
      break;
    case eNetTradeShipStatusType::SAILING:
      keys = {"UI_EXPEDITION_REMAIN_TIME", "UI_EXPEDITION_REMAIN_TIME_01", "UI_EXPEDITION_REMAIN_TIME_02"};
      break;
    case eNetTradeShipStatusType::COMPLETE:
      keys = {"UI_GUILD_EXPEDITION_REMAIN_TIME", "UI_GUILD_EXPEDITION_REMAIN_TIME_01",
              "UI_GUILD_EXPEDITION_REMAIN_TIME_02"};
      break;
    default: return std::nullopt;
  }
  const RemainParts p = SplitRemain(remain);
  // Boarding names hours with minutes, the voyage hours with both.
  const bool boarding = state == eNetTradeShipStatusType::WAIT_BOARDING;
  std::string text;
  if (p.hours >= 1) {
    text = boarding ? TableManager::GetLocalizeString(keys.hour, {p.hours, p.minutes})
                    : TableManager::GetLocalizeString(keys.hour, {p.hours, p.minutes, p.seconds});
  } else if (p.minutes > 0) {
    text = TableManager::GetLocalizeString(keys.minute, {p.minutes, p.seconds});
  } else if (p.seconds > 0) {
    text = TableManager::GetLocalizeString(keys.second, {p.seconds});
  } else {
    return std::nullopt;
  }
  if (state == eNetTradeShipStatusType::COMPLETE)
    text = TableManager::GetLocalizeString("GUILD_TRADE_COMPLETE_SAILING") + "\n" + text;
  return text;
}

std::optional<int64_t> InstantCost(double remain, int64_t unitMs, int64_t unitCost) {
  const int64_t unit = unitMs / 1000;
  if (unit < 1) return std::nullopt;
  // Divided in double, rounded to single precision, then the ceiling.
  const float units = static_cast<float>(remain / static_cast<double>(unit));
  return runtime::WrapMul(unitCost, runtime::FloatToInt64(std::ceil(units)));
}

std::string TravelTimeText(int64_t milliseconds) {
  const runtime::TimeSpan span = runtime::TimeSpan::FromMilliseconds(static_cast<double>(milliseconds));
  const int64_t hours = span.Ticks() / runtime::TimeSpan::TicksPerHour;
  return runtime::Format("{0:D2}:{1:D2}:{2:D2}", {hours, span.Minutes(), span.Seconds()});
}

std::string DiscountMinutesText(int64_t milliseconds) {
  const double minutes = static_cast<double>(milliseconds) * -0.001 / 60;
  return runtime::Format("{0}", {minutes});
}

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

Stability ComputeStability(std::span<const int64_t> conditions, const cGuildData_cGuildTradeShip& ship,
                           uint64_t ownFamily, const std::vector<uint64_t>* picked) {
  Stability s;
  for (const int64_t idx : conditions)
    if (const auto c = detail::Row(TableManager::tradeShipConditionTypeTable(), cTradeShipConditionTypeTable::Key(idx)))
      s.need += c->CONDITION_VALUE;
  int64_t have = 0;
  for (const auto& [family, join] : ship._otherChars) {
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
  s.have = std::min(s.need, have);
  return s;
}

float RefreshBackoff(int32_t attempt) {
  if (attempt <= 0) return 1.0f;
  if (attempt >= 5) return 30.0f;
  return std::min(30.0f, static_cast<float>(1 << attempt));
}

}  // namespace VORN::guildtrade
