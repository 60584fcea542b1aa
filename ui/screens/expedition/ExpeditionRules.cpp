/*
 * Computes the expedition screens' values and decisions from plain inputs; most functions keep no
 * state and can be called in any order. Times, prices, gauges and market rates become numbers or
 * text, server replies and the dispatch map become ordered lists, and the Before functions rank
 * two entries. Some build on others: the instant-completion cost multiplies the started units, and
 * the next reset starts from the reset instant of the current day. StoreDispatch is the exception,
 * since it changes the model passed to it.
 */
#include "ui/screens/expedition/ExpeditionRules.h"

#include <algorithm>
#include <cmath>

#include "framework/MyDebug.h"
#include "messages/common/ExpeditionRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"

namespace VORN::expedition {

std::string RemainTimeText(runtime::TimeSpan left) {
  std::string out;
  if (left.Hours() > 0) out += std::to_string(left.Hours());
  if (left.Minutes() > 0) {
    if (!out.empty()) out += ':';
    out += std::to_string(left.Minutes());
  }
  // The zero case brings its own colon, so it reads the same whether or not anything was written
  // before it.
  if (left.Seconds() < 1) {
    out += ":0";
  } else {
    if (!out.empty()) out += ':';
    out += std::to_string(left.Seconds());
  }
  return out;
}

// The milliseconds become whole seconds added to the epoch, whose midnight start makes the clock
// part equal the duration: 5400000 ms is 5400 s, shown as "01:30:00".
std::string DurationText(int64_t expeditionTimeMs) {
  const int64_t seconds = runtime::DoubleToInt64(static_cast<double>(expeditionTimeMs) * 0.001);
  const runtime::DateTime at = runtime::DateTime::UnixEpoch().AddSeconds(static_cast<double>(seconds));
  return at.ToString("HH:mm:ss");
}

int64_t ImmediateUnits(double secondsLeft, int64_t unitMs) {
  // Integer division drops part seconds (1500 ms counts as 1 s), and the floor of 1 keeps the
  // division below from dividing by zero.
  const int64_t unit = std::max<int64_t>(1, unitMs / 1000);
  // With 601 s left and a 600 s unit the quotient is about 1.0017, which rounds up to 2. An excess
  // too small for a float vanishes here and starts no further unit.
  const float quotient = static_cast<float>(secondsLeft / static_cast<double>(unit));
  return runtime::FloatToInt64(std::ceil(quotient));
}

int64_t ImmediateCost(double secondsLeft, int64_t unitMs, int64_t unitCost) {
  return runtime::WrapMul(unitCost, ImmediateUnits(secondsLeft, unitMs));
}

// Ties go to the even number: 25000 scales to 2.5 and gives 2, while 35000 scales to 3.5 and gives
// 4. DetailGaugeValue gives 3 for that 35000, so the two views can differ by one.
int32_t SelectGaugeValue(int64_t prob) {
  const float scaled = static_cast<float>(prob) * 0.0001f;
  return runtime::DoubleToInt32(runtime::RoundHalfEven(static_cast<double>(scaled)));
}

int64_t DetailGaugeValue(int64_t prob) { return prob / 10000; }

int64_t Contribution(int64_t battlePower, int64_t necessityPower) {
  if (necessityPower == 0) return 0;
  // The one quotient that overflows wraps, as the runtime's unchecked division would not trap here.
  if (necessityPower == -1) return runtime::WrapNeg(battlePower);
  // Truncates toward zero, so a hero with less power than a positive requirement adds 0, and 2500
  // against 1000 adds 2.
  return battlePower / necessityPower;
}

// The 10 scales only the power term: a count of 4 with x = 0.5 gives (2 * 10 + 1) * 4 = 84.
int64_t GainValue(int32_t gainCnt, float x) {
  const float g = static_cast<float>(gainCnt);
  const float v = (std::pow(g, x) * 10.0f + 1.0f) * g;
  return runtime::FloatToInt64(std::floor(v));
}

// Here the 10 scales the whole product, unlike in GainValue: a loss of 4 with x = 0.5 gives (2 +
// 1) * 4 * 10 = 120.
int64_t LossValue(int32_t loss, float x) {
  const float l = static_cast<float>(loss);
  const float v = (std::pow(l, x) + 1.0f) * l * 10.0f;
  return runtime::FloatToInt64(std::floor(v));
}

std::vector<std::pair<int64_t, int32_t>> RewardTotals(
    const std::vector<std::shared_ptr<NetPacket::sNetExpeditionCompleteT>>& results) {
  // Sums stay in 64 bits until every line is added and are narrowed once at the end. A vector
  // searched linearly keeps first-seen order, which a map keyed by item would lose.
  std::vector<std::pair<int64_t, int64_t>> sums;
  for (const auto& result : results) {
    if (!result) continue;
    for (const auto& reward : result->Rewards.Items()) {
      if (!reward) continue;
      auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == reward->ItemIdx; });
      if (it == sums.end())
        sums.emplace_back(reward->ItemIdx, reward->ItemCnt);
      else
        it->second = runtime::WrapAdd(it->second, reward->ItemCnt);
    }
  }
  std::vector<std::pair<int64_t, int32_t>> out;
  out.reserve(sums.size());
  // The item cell counts in 32 bits; a larger sum wraps as the runtime's cast does.
  for (const auto& [idx, cnt] : sums) out.emplace_back(idx, static_cast<int32_t>(static_cast<uint32_t>(cnt)));
  return out;
}

eNetResultType CompletionResult(const std::vector<std::shared_ptr<NetPacket::sNetExpeditionCompleteT>>& infos) {
  // A null first entry fails just like an empty list; results after the first are not consulted.
  if (infos.empty() || !infos.front()) return eNetResultType::FAIL;
  return infos.front()->Result;
}

std::optional<std::string> UpperFirstChar(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string out;
  out.reserve(text.size());
  bool first = true;
  for (const char c : text) {
    // An underscore is kept and makes the next character a capital again.
    if (c == '_') {
      out += '_';
      first = true;
      continue;
    }
    // toupper and tolower are undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    const auto u = static_cast<unsigned char>(c);
    out += static_cast<char>(first ? std::toupper(u) : std::tolower(u));
    first = false;
  }
  return out;
}

// ---- Market ---------------------------------------------------------------------

int64_t ReferencePrice(int64_t minValue, int64_t maxValue) { return runtime::WrapAdd(minValue, maxValue) / 2; }

sMarketRate MarketRate(int64_t price, int64_t referencePrice, int32_t downPoint, int32_t upPoint) {
  if (referencePrice == 0) return {0, eTrend::Flat};
  const float ratio = static_cast<float>(price) / static_cast<float>(referencePrice);
  // The rate is a whole percentage rounded down: a price of 150 against a reference of 200 gives
  // 75.
  const int32_t rate = runtime::FloatToInt32(std::floor(ratio * 100.0f));
  // Both bounds are inclusive, and the down test comes first, so it wins should the two ranges
  // overlap.
  if (rate <= downPoint) return {rate, eTrend::Down};
  if (rate >= upPoint) return {rate, eTrend::Up};
  return {rate, eTrend::Flat};
}

std::string_view TrendMark(eTrend trend) {
  switch (trend) {
    case eTrend::Down:
      return "\u25BC";
    case eTrend::Up:
      return "\u25B2";
    case eTrend::Flat:
      break;
  }
  return "-";
}

// Two equal lines yield false in either order, as a standard sort requires of its comparator.
bool MarketBefore(const sMarketLine& a, const sMarketLine& b) {
  if (a.held != b.held) return a.held;
  if (a.rate != b.rate) return a.rate > b.rate;
  return a.marketIndex > b.marketIndex;
}

// ---- Days -------------------------------------------------------------------------

std::optional<runtime::DateTime> ResetInstant(runtime::DateTime day, std::string_view resetTime) {
  // The trailing space separates the date from the time text appended below.
  const std::string date = day.ToString("yyyy-MM-dd ");
  try {
    return runtime::DateTime::SpecifyKind(runtime::DateTime::ParseExact(date + std::string(resetTime)), runtime::DateTimeKind::Utc);
  } catch (const std::exception&) {
  }
  // A value written as a whole date and time gives its time of day.
  try {
    // Such a value fails the first attempt because the date would stand twice. Parsed alone, it
    // lends only its clock part to the requested day.
    const runtime::DateTime at = runtime::DateTime::ParseExact(resetTime);
    return runtime::DateTime::SpecifyKind(runtime::DateTime::ParseExact(date + at.ToString("HH:mm:ss")), runtime::DateTimeKind::Utc);
  } catch (const std::exception&) {
  }
  MyDebug::LogError(runtime::Format("Expedition reset time is not a time of day : {0}", {std::string(resetTime)}));
  return std::nullopt;
}

std::optional<runtime::DateTime> NextReset(runtime::DateTime now, std::string_view resetTime) {
  auto today = ResetInstant(now, resetTime);
  if (!today) return std::nullopt;
  // The comparison is strict: with a 05:00:00 reset, 04:59:59 still gives today's, while exactly
  // 05:00:00 gives tomorrow's.
  if (*today > now) return today;
  return today->AddDays(1);
}

// ---- Ships and slots ----------------------------------------------------------------

std::vector<cExpeditionData::sShipData> BuildShipList(
    const std::vector<std::shared_ptr<NetPacket::sNetExpeditionKeyT>>& reply,
    const cExpeditionData::DispatchMap& dispatches) {
  std::vector<cExpeditionData::sShipData> ships;
  for (const auto& entry : reply) {
    if (!entry) continue;
    cExpeditionData::sShipData ship;
    // An entry lacking either key is still listed, with those fields left at their defaults.
    if (entry->TableKey) {
      ship.expeditionIdx = entry->TableKey->GroupIdx;
      ship.expeditionKey = entry->TableKey->GroupKey;
    }
    if (entry->ConditionKey) {
      ship.conditionIdx = entry->ConditionKey->GroupIdx;
      ship.conditionKey = entry->ConditionKey->GroupKey;
    }
    ships.push_back(ship);
  }
  for (const auto& [slot, dispatch] : dispatches) {
    // The search covers ships appended by this loop too, so two dispatches with equal ship data
    // add one card at most.
    if (dispatch && std::find(ships.begin(), ships.end(), dispatch->shipData) == ships.end())
      ships.push_back(dispatch->shipData);
  }
  return ships;
}

std::vector<int8_t> CompletedSlots(const cExpeditionData::DispatchMap& dispatches, double nowUnix) {
  std::vector<int8_t> slots;
  for (const auto& [slot, dispatch] : dispatches) {
    if (!dispatch) continue;
    // An end time equal to now counts as finished: at 1000, a timer ending at 1000 is listed and
    // one ending at 1001 is not.
    if (!dispatch->IsCompleteArmed() || !(dispatch->completeUnixTime > nowUnix)) slots.push_back(slot);
  }
  return slots;
}

void StoreDispatch(cExpeditionData& model, int8_t slot, std::shared_ptr<cExpeditionData::cDispatchData> dispatch) {
  auto& map = model.DispatchShipDatas();
  if (auto* old = map.Find(slot)) {
    MyDebug::LogError(runtime::Format("Expedition dispatch slot {0} already held; replaced", {static_cast<int32_t>(slot)}));
    // Clearing must come before Set, which overwrites the entry that old points to.
    if (*old) (*old)->ClearData();
  }
  map.Set(slot, std::move(dispatch));
}

// The order of the tests decides which message appears when several fail. The returned views refer
// to string literals, so they stay valid after the call.
std::optional<std::string_view> DispatchRefusal(const sDispatchCheck& check) {
  if (check.chosen < check.minChosen) return "ERRMSG_EXPEDITION_NONE_ORG_CHA";
  if (check.haveTickets < 1) return "ERRMSG_EXPEDITION_COMPLETE_SLOT_NOT";
  if (check.conditionCount > 0 && check.coveredConditions < check.conditionCount)
    return "ERRMSG_EXPEDITION_NOT_COMPULSORY_CONDITION";
  return std::nullopt;
}

// ---- Hero orders ---------------------------------------------------------------------

bool ConditionHeroBefore(const sConditionHero& a, const sConditionHero& b) {
  if (a.owned != b.owned) return a.owned;
  // The negation puts the hero that is not dispatched first, since only one of the two flags is
  // true here.
  if (a.dispatched != b.dispatched) return !a.dispatched;
  return a.characterIndex > b.characterIndex;
}

bool OwnedHeroBefore(const sOwnedHero& a, const sOwnedHero& b) {
  if (a.dispatched != b.dispatched) return !a.dispatched;
  // Covering a condition outranks battle power, so a weaker covering hero precedes a stronger one
  // that covers nothing.
  if (a.coversCondition != b.coversCondition) return a.coversCondition;
  if (a.battlePower != b.battlePower) return a.battlePower > b.battlePower;
  return a.characterIndex > b.characterIndex;
}

bool CoverConditionNames(const std::vector<std::string>& conditionNames, const std::vector<std::string>& heroNames,
                         std::vector<size_t>& covered) {
  const size_t before = covered.size();
  for (size_t i = 0; i < conditionNames.size(); ++i) {
    // Positions covered by earlier heroes are skipped, but the test runs before the name loop, so
    // one hero can add a position repeatedly: conditions A and B with hero names B and B append 1
    // twice.
    if (std::find(covered.begin(), covered.end(), i) != covered.end()) continue;
    for (const auto& name : heroNames)
      if (name == conditionNames[i]) covered.push_back(i);
  }
  return covered.size() > before;
}

}  // namespace VORN::expedition
