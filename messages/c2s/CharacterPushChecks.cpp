/*
 * Each overload names the first record its push lacks, or returns nullptr; DecodePush picks one by
 * the push's type and logs the name.
 */
#include "messages/c2s/CharacterPushChecks.h"

namespace VORN::NetPacket::C2S {

const char* MissingRecord(const sNetRecv_NtfyDiePenaltyListT& push) { return push.DiePenalty ? nullptr : "DiePenalty"; }
const char* MissingRecord(const sNetRecv_NtfyDiePenaltyInfoT& push) { return push.DiePenalty ? nullptr : "DiePenalty"; }
const char* MissingRecord(const sNetRecv_NtfyCharacterItemUpdateT& push) { return push.ItemInfo ? nullptr : "ItemInfo"; }

// All three are required and tested in this order: with WeeklyInfo and MonthlyInfo both absent,
// only "WeeklyInfo" is reported.
const char* MissingRecord(const sNetRecv_NtfyMissionInfoT& push) {
  if (!push.DailyInfo) return "DailyInfo";
  if (!push.WeeklyInfo) return "WeeklyInfo";
  if (!push.MonthlyInfo) return "MonthlyInfo";
  return nullptr;
}

// Only the presence of List is tested, not its entries.
const char* MissingRecord(const sNetRecv_NtfyAchievementGroupListT& push) { return push.List ? nullptr : "List"; }
const char* MissingRecord(const sNetRecv_NtfyAchievementListT& push) { return push.List ? nullptr : "List"; }
const char* MissingRecord(const sNetRecv_NtfyAchievementUpdateT& push) { return push.List ? nullptr : "List"; }

}  // namespace VORN::NetPacket::C2S
