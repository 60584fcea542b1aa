#pragma once
// The expedition screens' arithmetic and orders, apart from their windows:
// prices, gauges, time texts, market rates, the checks before a dispatch and
// the orders the ship cards, completed slots and hero lists follow.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "runtime/DateTime.h"
#include "runtime/TimeSpan.h"
#include "state/models/cExpeditionData.h"

namespace VORN {

namespace NetPacket {
struct sNetExpeditionKeyT;
struct sNetExpeditionCompleteT;
}  // namespace NetPacket

namespace expedition {

// The time left as the instant-completion popup writes it: unpadded parts,
// days left out ("1:5:3", "1:30", "5:0", "45", ":0").
std::string RemainTimeText(runtime::TimeSpan left);

// "HH:mm:ss" of the travel time taken as a time of day (25 h shows 01:00:00).
std::string DurationText(int64_t expeditionTimeMs);

// Started units of instant completion: the quotient in double, rounded up in
// single precision. A unit below one second counts as one second.
int64_t ImmediateUnits(double secondsLeft, int64_t unitMs);
int64_t ImmediateCost(double secondsLeft, int64_t unitMs, int64_t unitCost);

// The safety gauge: the crew popup rounds, the ship details divide.
int32_t SelectGaugeValue(int64_t prob);
int64_t DetailGaugeValue(int64_t prob);
// One hero's share of the gauge; a ship needing no power adds nothing.
int64_t Contribution(int64_t battlePower, int64_t necessityPower);

// The result view's gain and loss figures, in single precision.
int64_t GainValue(int32_t gainCnt, float x);
int64_t LossValue(int32_t loss, float x);

// Reward lines added up per item, in the order items first appear.
std::vector<std::pair<int64_t, int32_t>> RewardTotals(
    const std::vector<std::shared_ptr<NetPacket::sNetExpeditionCompleteT>>& results);

// A completion reply's deciding code: its first result's; none is a failure.
eNetResultType CompletionResult(const std::vector<std::shared_ptr<NetPacket::sNetExpeditionCompleteT>>& infos);

// "TREASURE_HUNTER" -> "Treasure_Hunter"; empty stays none.
std::optional<std::string> UpperFirstChar(std::string_view text);

// ---- Market ---------------------------------------------------------------------
enum class eTrend { Down, Flat, Up };
struct sMarketRate {
  int32_t rate = 0;
  eTrend trend = eTrend::Flat;
};
int64_t ReferencePrice(int64_t minValue, int64_t maxValue);
// A reference price of 0 has no rate: 0 with the flat mark.
sMarketRate MarketRate(int64_t price, int64_t referencePrice, int32_t downPoint, int32_t upPoint);
std::string_view TrendMark(eTrend trend);
struct sMarketLine {
  bool held = false;
  int32_t rate = 0;
  int64_t marketIndex = 0;
};
// Held lines first, then the higher rate, then the higher market index.
bool MarketBefore(const sMarketLine& a, const sMarketLine& b);

// ---- Days -------------------------------------------------------------------------
// The reset instant of `day` (its UTC date) at "HH:mm:ss"; none when the
// text is not a time of day.
std::optional<runtime::DateTime> ResetInstant(runtime::DateTime day, std::string_view resetTime);
// Today's reset while it lies ahead, tomorrow's once it has passed.
std::optional<runtime::DateTime> NextReset(runtime::DateTime now, std::string_view resetTime);

// ---- Ships and slots ----------------------------------------------------------------
// The day's ships in reply order, then dispatched ships the list no longer
// offers, in the dispatch map's order.
std::vector<cExpeditionData::sShipData> BuildShipList(const std::vector<std::shared_ptr<NetPacket::sNetExpeditionKeyT>>& reply,
                                                      const cExpeditionData::DispatchMap& dispatches);
// Slots whose ship is home: no completion timer, or its end not ahead.
std::vector<int8_t> CompletedSlots(const cExpeditionData::DispatchMap& dispatches, double nowUnix);
// Stores a new dispatch; a slot the model already holds is replaced, logged.
void StoreDispatch(cExpeditionData& model, int8_t slot, std::shared_ptr<cExpeditionData::cDispatchData> dispatch);

// The first failing check before a dispatch (its message key), or none.
struct sDispatchCheck {
  int32_t chosen = 0;
  int32_t minChosen = 0;
  int32_t haveTickets = 0;
  int32_t conditionCount = 0;   // names of the ship's compulsory conditions
  int32_t coveredConditions = 0;
};
std::optional<std::string_view> DispatchRefusal(const sDispatchCheck& check);

// ---- Hero orders ---------------------------------------------------------------------
// The condition hero list: owned first, then not dispatched, then the
// higher table index.
struct sConditionHero {
  bool owned = false;
  bool dispatched = false;
  int64_t characterIndex = 0;
};
bool ConditionHeroBefore(const sConditionHero& a, const sConditionHero& b);
// The crew popup's list: free first, then covering a condition, then the
// higher battle power, then the higher table index.
struct sOwnedHero {
  bool dispatched = false;
  bool coversCondition = false;
  int64_t battlePower = 0;
  int64_t characterIndex = 0;
};
bool OwnedHeroBefore(const sOwnedHero& a, const sOwnedHero& b);
// Appends each position of `conditionNames` not yet in `covered` once for
// every one of the hero's names equal to it (a name in two columns counts
// twice); true when anything was appended.
bool CoverConditionNames(const std::vector<std::string>& conditionNames, const std::vector<std::string>& heroNames,
                         std::vector<size_t>& covered);

}  // namespace expedition
}  // namespace VORN
