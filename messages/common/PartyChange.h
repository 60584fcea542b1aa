#pragma once

// One change of an open-world party list entry (sNetPartyChangeInfo): the
// setting named by ChangeType, with its new value packed into Value.

#include <cstdint>

#include "messages/common/PartyRecords_records.h"

namespace VORN::NetPacket {

// Applies the change to the entry. JOIN_TYPE and INVITE_TYPE read bits 0-7,
// LEVEL bits 0-15 (LevelMin) and 32-47 (LevelMax), CHANGE_LEADER the whole
// value; other bits are ignored. Any other ChangeType (NONE, TEXT, a reserve
// bit, several bits together) changes nothing and gives false.
bool ApplyPartyChange(const sNetPartyChangeInfoT& change, sNetNormalPartyListInfoT& entry);

}  // namespace VORN::NetPacket
