#pragma once
// The party screens' rules: the buttons each role sees on a map, the
// advantage percentages, the promotion advert and the invitation card's
// seconds left.
#include <cstdint>
#include <memory>
#include <string>

#include "messages/common/PartyRecords_records.h"
#include "tables/gen/Enums.h"

namespace VORN {

namespace tbl {
struct cMapBasicTable_Record;
}

namespace party {

using MapRecord = std::shared_ptr<const tbl::cMapBasicTable_Record>;

// Whether the summon button may show on a map: a map the table lacks
// allows it; one without parties, or a normal-party limited zone, does not.
bool SummonAllowedOn(const MapRecord& map);
// Whether the leader's map is a normal-party limited zone, which a member
// cannot move to.
bool IsLimitedZone(const MapRecord& map);

struct ButtonStates {
  bool promotion = false;
  bool invite = false;
  bool summon = false;
  const char* summonKey = "";
};
ButtonStates ButtonsFor(bool isLeader, eNetPartyInviteType inviteType, const MapRecord& curMap,
                        const MapRecord& leaderMap);

// One advantage: the text key and its whole percent (halves to even).
struct Advantage {
  const char* key = "";
  int32_t percent = 0;
};
Advantage ExpAdvantage(float factor);
Advantage VisAdvantage(float factor);

// The world-chat advert of a party: the recruiting text, '#', the party's id.
std::string PromotionMessage(const std::string& censoredText, uint64_t partyId);
std::string PromotionSubKey(uint64_t partyId);

// The seconds shown on a card at tween value x of 0..10.
int32_t CardSecondsLeft(float x);

}  // namespace party
}  // namespace VORN
