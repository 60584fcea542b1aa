#pragma once

// What the handlers of the character, quest and social pushes need of a
// decoded push; DecodePush (messages/c2s/FieldPushChecks.h) drops a push that
// lacks it. Include this header where these pushes are decoded. Replies are
// never checked: their completions must run, and test what they read.

#include "messages/c2s/Costume_records.h"
#include "messages/c2s/FieldPushChecks.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Mission_records.h"

namespace VORN::NetPacket::C2S {

const char* MissingRecord(const sNetRecv_NtfyDiePenaltyListT& push);
const char* MissingRecord(const sNetRecv_NtfyDiePenaltyInfoT& push);
const char* MissingRecord(const sNetRecv_NtfyCharacterItemUpdateT& push);
const char* MissingRecord(const sNetRecv_NtfyMissionInfoT& push);
const char* MissingRecord(const sNetRecv_NtfyAchievementGroupListT& push);
const char* MissingRecord(const sNetRecv_NtfyAchievementListT& push);
const char* MissingRecord(const sNetRecv_NtfyAchievementUpdateT& push);

}  // namespace VORN::NetPacket::C2S
