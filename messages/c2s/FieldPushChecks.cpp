/*
 * Presence checks for the field pushes; the names returned are string literals, so they outlive
 * the push they describe.
 */
#include "messages/c2s/FieldPushChecks.h"

namespace VORN::NetPacket::C2S {

const char* MissingRecord(const sNetRecv_NtfyUpdateHpT& push) { return push.Info ? nullptr : "Info"; }
const char* MissingRecord(const sNetRecv_NtfyUpdateSpT& push) { return push.Info ? nullptr : "Info"; }
const char* MissingRecord(const sNetRecv_NtfyUpdateBuffT& push) { return push.Info ? nullptr : "Info"; }

const char* MissingRecord(const sNetRecv_NtfyCastingSkillT& push) {
  return push.CastingSkillInfo ? nullptr : "CastingSkillInfo";
}

const char* MissingRecord(const sNetRecv_NtfyCastSkillT& push) { return push.Info ? nullptr : "Info"; }

const char* MissingRecord(const sNetRecv_NtfyAppearT& push) {
  // ActorInfo is tested first because the next test reads through it; the dotted name tells a
  // missing inner record from a missing outer one.
  if (!push.ActorInfo) return "ActorInfo";
  if (!push.ActorInfo->ActorBaseInfo) return "ActorInfo.ActorBaseInfo";
  return nullptr;
}

const char* MissingRecord(const sNetRecv_NtfyMapLimitTimeInfoT& push) { return push.List ? nullptr : "List"; }

}  // namespace VORN::NetPacket::C2S
