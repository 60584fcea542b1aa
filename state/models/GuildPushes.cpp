// The game server's guild pushes as the guild model applies them.
#include <memory>
#include <string>

#include "framework/MyDebug.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/common/GuildRecords_records.h"
#include "net/chat/ChatLog.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/models/cGuildData.h"

namespace VORN {

namespace C2S = NetPacket::C2S;

// Turns guild pushes into model changes, bus events, guild chat lines and fresh requests for the
// member list. Joins and leaves are announced on the event bus and, except for the player's own
// join, written to the guild chat. The player's own info and the diplomacy pushes go straight to
// the model's apply methods. Without an event bus the events are skipped, but the requests and
// chat lines still go out.
void cGuildData::OnNtfyGuildMyInfo(const C2S::sNetRecv_NtfyGuildMyInfoT& pkt) { Apply(pkt); }

void cGuildData::OnNtfyGuildJoinRes(const C2S::sNetRecv_NtfyGuildJoinResT& pkt) {
  if (!pkt.Info) {
    MyDebug::LogError("OnNtfyGuildJoinRes : no Info");
    return;
  }
  // Subscribers read the guild already set from the record.
  if (auto* bus = EventManager::inst()) bus->OnGuildJoinResEvent(pkt.Info);
  // Asked for after the event, since the guild has to be set from the record before its members
  // are requested.
  SendPkt_GuildMemberData();
}

void cGuildData::OnNtfyGuildMemberJoin(const C2S::sNetRecv_NtfyGuildMemberJoinT& pkt) {
  const std::string name = pkt.FamilyName.value_or(std::string());
  SendPkt_GuildMemberData();
  if (auto* bus = EventManager::inst()) bus->OnGuildMemberJoinEvent(name);
  NetworkManager::inst().SystemChatGuild(eSystemChatType::MSG_GUILD_JOIN, name, eNetLeaveType::NONE);
}

void cGuildData::OnNtfyGuildLeave(const C2S::sNetRecv_NtfyGuildLeaveT& pkt) {
  MyDebug::Log([&] { return runtime::Format("OnNtfyGuildLeave : LeaveType = {0}", {static_cast<int32_t>(pkt.LeaveType)}); });
  // The deport event publishes first and then clears this model.
  if (auto* bus = EventManager::inst()) bus->OnGuildDeport();
  // The name comes from DataManager, not from this model, which the event above has just cleared.
  std::string ownName;
  if (auto* dm = DataManager::inst()) ownName = dm->FamilyName();
  NetworkManager::inst().SystemChatGuild(eSystemChatType::MSG_GUILD_BAN, ownName, pkt.LeaveType);
}

void cGuildData::OnNtfyGuildMemberLeave(const C2S::sNetRecv_NtfyGuildMemberLeaveT& pkt) {
  const std::string name = pkt.FamilyName.value_or(std::string());
  if (auto* bus = EventManager::inst()) bus->OnGuildMemberLeaveEvent(name);
  SendPkt_GuildMemberData();
  NetworkManager::inst().SystemChatGuild(eSystemChatType::MSG_GUILD_WIHTHDRAW, name, pkt.LeaveType);
}

void cGuildData::OnNtfyGuildChangeDiplomacy(const C2S::sNetRecv_NtfyGuildChangeDiplomacyT& pkt) {
  RecvPkt_NtfyGuildChangeDiplomacy(pkt);
}

void cGuildData::OnNtfyGuildDiplomacyList(const C2S::sNetRecv_NtfyGuildDiplomacyListT& pkt) {
  for (const auto& info : pkt.List.Items()) {
    if (!info) {
      MyDebug::LogError("OnNtfyGuildDiplomacyList : empty entry");
      // One empty entry is skipped so that the rest of the list still applies.
      continue;
    }
    RecvPkt_NtfyGuildDiplomacyList(*info);
  }
}

}  // namespace VORN
