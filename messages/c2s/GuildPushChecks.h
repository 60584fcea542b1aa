#pragma once

// What the handlers of the guild and outlaw pushes need of a decoded push;
// DecodePush (messages/c2s/FieldPushChecks.h) drops a push that lacks it.
// Include this header where these pushes are decoded. NtfyMoveServer needs
// nothing: without Pos its handler returns to the start scene.

#include "messages/c2s/FieldPushChecks.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Outlaw_records.h"

namespace VORN::NetPacket::C2S {

const char* MissingRecord(const sNetRecv_NtfyGuildJoinResT& push);
const char* MissingRecord(const sNetRecv_NtfyGuildBattleInfoT& push);
const char* MissingRecord(const sNetRecv_NtfyBaronInfoUpdateT& push);
const char* MissingRecord(const sNetRecv_NtfyBaronHistoryInfoT& push);

}  // namespace VORN::NetPacket::C2S
