/*
 * Returns the literal "Info" when a decoded push came without that record, and null when it is
 * there.
 */
#include "messages/c2s/ItemPushChecks.h"

namespace VORN::NetPacket::C2S {

const char* MissingRecord(const sNetRecv_NtfyTimeChargeTicketInfoT& push) { return push.Info ? nullptr : "Info"; }

const char* MissingRecord(const sNetRecv_NtfyBattlePassMissionUpdateT& push) {
  return push.Info ? nullptr : "Info";
}

}  // namespace VORN::NetPacket::C2S
