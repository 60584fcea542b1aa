/*
 * Names the first absent record of a push, or returns null when it is complete enough to handle.
 */
#include "messages/c2s/GuildPushChecks.h"

namespace VORN::NetPacket::C2S {

const char* MissingRecord(const sNetRecv_NtfyGuildJoinResT& push) { return push.Info ? nullptr : "Info"; }

const char* MissingRecord(const sNetRecv_NtfyGuildBattleInfoT& push) {
  // With both teams absent, only ATeamInfo is named.
  if (!push.ATeamInfo) return "ATeamInfo";
  if (!push.BTeamInfo) return "BTeamInfo";
  return nullptr;
}

const char* MissingRecord(const sNetRecv_NtfyBaronInfoUpdateT& push) { return push.BaronInfo ? nullptr : "BaronInfo"; }
const char* MissingRecord(const sNetRecv_NtfyBaronHistoryInfoT& push) { return push.Info ? nullptr : "Info"; }

}  // namespace VORN::NetPacket::C2S
