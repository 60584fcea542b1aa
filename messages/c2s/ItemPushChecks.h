#pragma once

// What the handlers of the item and battle-pass pushes need of a decoded
// push (see FieldPushChecks.h for DecodePush). A time-charge ticket update
// (1001) or a battle-pass mission update (4201) without its Info is dropped
// whole. An event-drop push (3007) without Data is kept: its handler shows
// the failure.

#include "messages/c2s/BattlePass_records.h"
#include "messages/c2s/FieldPushChecks.h"
#include "messages/c2s/ItemUse_records.h"

namespace VORN::NetPacket::C2S {

const char* MissingRecord(const sNetRecv_NtfyTimeChargeTicketInfoT& push);
const char* MissingRecord(const sNetRecv_NtfyBattlePassMissionUpdateT& push);

}  // namespace VORN::NetPacket::C2S
