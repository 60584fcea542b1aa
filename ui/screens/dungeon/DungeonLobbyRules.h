#pragma once
// The party lobby's decisions as plain functions over values: the power gap
// text, the party list's order and filter, a row's join decision and the
// refresh countdown's whole seconds.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "tables/gen/Enums.h"

namespace VORN {

class InstancePartyListInfo;

// The text key of a power gap: (power − recommended)·100/recommended in
// single precision. A recommended power of 0 gives an infinity or a NaN,
// both of which read EASY.
std::string_view PowerGapKey(int64_t power, int32_t recommended);

// Sorts the lobby's parties in place: the own party first, then parties of
// the shown dungeon, instance ascending, the shown difficulty first then
// difficulty ascending, party id ascending.
void SortDungeonParties(std::vector<std::shared_ptr<InstancePartyListInfo>>& parties, uint64_t ownPartyId,
                        int64_t shownInstance, eNetMapDifficulty shownDifficulty);

// Whether the list shows a party: public ones, and the own party always.
bool IsListedParty(const InstancePartyListInfo& party, uint64_t ownPartyId);

// A public row's join answer: the entry check's result, PARTY_IS_FULL for a
// full party that the check lets in.
eNetResultType JoinDecision(eNetResultType entryCheck, int32_t members, int32_t maxMembers);

// Seconds shown by the refresh countdown: the remainder rounded to the
// nearest whole second, halves to the even neighbour.
int32_t RefreshSeconds(float remaining);

}  // namespace VORN
