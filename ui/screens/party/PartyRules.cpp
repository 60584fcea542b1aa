/*
 * Decides what the party screens show without touching a widget: button visibility and text keys
 * from the role and the map records, percentages from reward factors, and the promotion advert's
 * text. ExpAdvantage and VisAdvantage share AdvantageOf and differ only in their text keys. No
 * state is kept here, so the windows may call these functions at every refresh.
 */
#include "ui/screens/party/PartyRules.h"

#include <cmath>
#include <limits>

#include "runtime/Numbers.h"
#include "state/models/cPartyData.h"
#include "tables/gen/cMapBasicTable.h"

namespace VORN::party {

bool IsLimitedZone(const MapRecord& map) {
  return map && map->PARTY_TYPE == ePartyType::NORMAL && map->AREA_TYPE == eNetAreaType::ZONE_LIMIT;
}

bool SummonAllowedOn(const MapRecord& map) {
  if (!map) return true;
  return map->PARTY_TYPE != ePartyType::UNABLE && !IsLimitedZone(map);
}

ButtonStates ButtonsFor(bool isLeader, eNetPartyInviteType inviteType, const MapRecord& curMap,
                        const MapRecord& leaderMap) {
  ButtonStates out;
  out.summon = SummonAllowedOn(curMap);
  if (isLeader) {
    out.promotion = true;
    out.invite = true;
    out.summonKey = "UI_PARTY_RECALL_PARTY_MEMBER";
  } else {
    out.invite = inviteType == eNetPartyInviteType::EVERYONE;
    out.summonKey = "UI_PARTY_LEADER_MOVE_BUTTON";
    // A member travels to the leader, so the leader's map counts as well as the member's own. A
    // null leaderMap adds no restriction.
    if (leaderMap && leaderMap->AREA_TYPE == eNetAreaType::ZONE_LIMIT && leaderMap->PARTY_TYPE == ePartyType::NORMAL)
      out.summon = false;
  }
  return out;
}

namespace {

Advantage AdvantageOf(float factor, const char* bonusKey, const char* penaltyKey) {
  // A factor of 1.25 gives the bonus key with 25, 0.75 the penalty key with 25, and exactly 1 the
  // bonus key with 0.
  Advantage out{bonusKey, 0};
  float value = 0.0f;
  if (factor > 1.0f) {
    value = factor - 1.0f;
  } else if (factor < 1.0f) {
    out.key = penaltyKey;
    value = 1.0f - factor;
  }
  const float percent = value * 100.0f;
  // A factor from the wire may be anything; out-of-range percents show 0.
  if (!std::isfinite(percent) || std::fabs(percent) > 1e9f) return out;
  out.percent = static_cast<int32_t>(runtime::RoundHalfEven(static_cast<double>(percent)));
  return out;
}

}  // namespace

Advantage ExpAdvantage(float factor) { return AdvantageOf(factor, "UI_PARTY_BONUS_EXP", "UI_PARTY_PENATLY_EXP"); }
Advantage VisAdvantage(float factor) { return AdvantageOf(factor, "UI_PARTY_BONUS_VIS", "UI_PARTY_PENATLY_VIS"); }

std::string PromotionMessage(const std::string& censoredText, uint64_t partyId) {
  sPartyPromotionData data;
  data._partyId = partyId;
  return censoredText + "#" + data.ToJson();
}

std::string PromotionSubKey(uint64_t partyId) { return "PARTY_ID_" + std::to_string(partyId); }

int32_t CardSecondsLeft(float x) {
  const double left = runtime::RoundHalfEven(static_cast<double>(10.0f - x));
  // Negated so that NaN also gives 0. Example: x = 2.4 leaves 7.6 and shows 8.
  if (!(left >= 0.0)) return 0;
  return left > 10.0 ? 10 : static_cast<int32_t>(left);
}

}  // namespace VORN::party
