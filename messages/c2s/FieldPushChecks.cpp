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
  if (!push.ActorInfo) return "ActorInfo";
  if (!push.ActorInfo->ActorBaseInfo) return "ActorInfo.ActorBaseInfo";
  return nullptr;
}

const char* MissingRecord(const sNetRecv_NtfyMapLimitTimeInfoT& push) { return push.List ? nullptr : "List"; }

PacketEntryAction CheckPacketEntry(const sNetPacketInfoT* entry) {
  if (entry == nullptr) return PacketEntryAction::Stop;
  const auto has = [](const auto& record) { return record ? PacketEntryAction::Apply : PacketEntryAction::Stop; };
  switch (entry->RecvPid) {
    case eNetPacketInfoType::UPDATE_HP:
      return has(entry->UpdateHp);
    case eNetPacketInfoType::UPDATE_SP:
      return has(entry->UpdateSp);
    case eNetPacketInfoType::UPDATE_BUFF:
      return has(entry->UpdateBuff);
    case eNetPacketInfoType::SUMMON_SUICIDE:
      return has(entry->SummonSuicide);
    case eNetPacketInfoType::MOVE:
      return entry->Move && entry->Move->Pos ? PacketEntryAction::Apply : PacketEntryAction::Stop;
    case eNetPacketInfoType::APPEAR:
      if (!entry->Appear) return PacketEntryAction::Stop;
      return entry->Appear->ActorInfo && entry->Appear->ActorInfo->ActorBaseInfo ? PacketEntryAction::Apply
                                                                                 : PacketEntryAction::Skip;
    case eNetPacketInfoType::DISAPPEAR:
      return has(entry->Disappear);
    case eNetPacketInfoType::CASTING_SKILL:
      return has(entry->CastingSkill);
    case eNetPacketInfoType::CAST_SKILL:
      return has(entry->CastSkill);
    default:
      return PacketEntryAction::Skip;
  }
}

}  // namespace VORN::NetPacket::C2S
