// The content models behind the push seams of the arena, the outlaws, the
// guild, map time limits and quests (the parties: NetPushModelsParty.cpp).
#include "state/NetPushModels.h"

#include <exception>
#include <memory>
#include <string>

#include "framework/MyDebug.h"
#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Expedition_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Mission_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/c2s/Quest_records.h"
#include "messages/common/ContentRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/NetPushModelsGuard.h"
#include "state/models/cArenaData.h"
#include "state/models/cBaronData.h"
#include "state/models/cExpeditionData.h"
#include "state/models/cGuildData.h"
#include "state/models/cQuestDatas.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/Enums.h"

namespace VORN {

namespace C2S = NetPacket::C2S;
using netpush::Guarded;

// ---- Arena and expeditions.

void NetPushArena::OnNtfyExpeditionInfo(const C2S::sNetRecv_NtfyExpeditionInfoT& pkt) {
  // Guarded supplies the DataManager that the lambda works on. The first argument is the handler's
  // own name written out by hand, so change it when copying a handler.
  Guarded("OnNtfyExpeditionInfo", [&](DataManager& dm) { dm.ExpeditionData().Apply(pkt); });
}
void NetPushArena::OnNtfyArenaLobbyEnter(const C2S::sNetRecv_NtfyArenaLobbyEnterT& pkt) {
  Guarded("OnNtfyArenaLobbyEnter", [&](DataManager& dm) {
    // The text is built inside a callable, so formatting costs nothing unless LogNet invokes it.
    // This line comes before the model call, so the push is logged ahead of any change it causes.
    MyDebug::LogNet([&] { return runtime::Format("OnNtfyArenaLobbyEnter:{0}", {EnumText(pkt.ResultType)}); });
    dm.ArenaData().RecvPkt_NtfyArenaLobbyEnter(pkt);
  });
}
void NetPushArena::OnNtfyArenaBattleResult(const C2S::sNetRecv_NtfyArenaBattleResultT& pkt) {
  Guarded("OnNtfyArenaBattleResult", [&](DataManager& dm) {
    // The model takes the result before the log text is built; the log reads only the packet, so
    // it shows the server's values and not the model's.
    dm.ArenaData().RecvPkt_ArenaBattleResult(pkt);
    MyDebug::LogNet([&] {
      // The result name is converted once because it fills both placeholder 0 and placeholder 1.
      // The twelve arguments match placeholders 0 to 11 by position, so a new field needs a
      // placeholder and an argument at the same place.
      const std::string result = EnumText(pkt.ResultType);
      return runtime::Format(
          "OnNtfyArenaBattleResult:{0} | ResultType: {1} | GainRankPoint: {2} | RankPoint: {3} | RankNo: {4} | "
          "RankRate: {5} | RankStep: {6} | Win: {7} | Lose: {8} | Streak: {9} | EarnArenaPoint: {10} | "
          "ArenaPoint: {11} | ",
          {result, result, pkt.GainRankPoint, pkt.RankPoint, pkt.RankNo, pkt.RankRate, EnumText(pkt.RankStep), pkt.Win,
           pkt.Lose, pkt.Streak, pkt.EarnArenaPoint, pkt.ArenaPoint});
    });
  });
}

// ---- Outlaws.

void NetPushBaron::OnNtfyBaronInfoUpdate(const C2S::sNetRecv_NtfyBaronInfoUpdateT& pkt) {
  Guarded("OnNtfyBaronInfoUpdate", [&](DataManager& dm) {
    // The record is optional in the packet and is dereferenced for the copy below, so its absence
    // has to end the handler here. Drop gets the handler's name and the reason.
    if (!pkt.BaronInfo) return netpush::Drop("OnNtfyBaronInfoUpdate", "no BaronInfo");
    // The model keeps the record it is given: hand it a copy of its own.
    dm.BaronData().Apply(std::make_shared<NetPacket::sNetBaronInfoT>(*pkt.BaronInfo));
  });
}
void NetPushBaron::OnNtfyBaronHistoryInfo(const C2S::sNetRecv_NtfyBaronHistoryInfoT& pkt) {
  Guarded("OnNtfyBaronHistoryInfo", [&](DataManager& dm) {
    if (!pkt.Info) return netpush::Drop("OnNtfyBaronHistoryInfo", "no Info");
    // NtfyType travels with the record so that the model can tell what kind of change it is. The
    // record is passed by dereferencing the packet's pointer, which the check above makes
    // possible.
    dm.BaronData().ModifyHistoryData(pkt.NtfyType, *pkt.Info);
  });
}
void NetPushBaron::OnNtfyBaronSeasonInfo(const C2S::sNetRecv_NtfyBaronSeasonInfoT& pkt) {
  Guarded("OnNtfyBaronSeasonInfo", [&](DataManager& dm) {
    if (!pkt.Info) return netpush::Drop("OnNtfyBaronSeasonInfo", "no Info");
    dm.BaronData().MyData(*pkt.Info);
  });
}

// ---- The guild.

void NetPushGuild::OnNtfyGuildMyInfo(const C2S::sNetRecv_NtfyGuildMyInfoT& pkt) {
  // Own info, joins, leaves and diplomacy go to the guild model with the whole packet. Position,
  // level, name, join type and mark are instead raised as events further down, without a call to
  // the model from here.
  Guarded("OnNtfyGuildMyInfo", [&](DataManager& dm) { dm.GuildData().OnNtfyGuildMyInfo(pkt); });
}
void NetPushGuild::OnNtfyGuildJoinRes(const C2S::sNetRecv_NtfyGuildJoinResT& pkt) {
  Guarded("OnNtfyGuildJoinRes", [&](DataManager& dm) { dm.GuildData().OnNtfyGuildJoinRes(pkt); });
}
void NetPushGuild::OnNtfyGuildMemberJoin(const C2S::sNetRecv_NtfyGuildMemberJoinT& pkt) {
  Guarded("OnNtfyGuildMemberJoin", [&](DataManager& dm) { dm.GuildData().OnNtfyGuildMemberJoin(pkt); });
}
void NetPushGuild::OnNtfyGuildLeave(const C2S::sNetRecv_NtfyGuildLeaveT& pkt) {
  Guarded("OnNtfyGuildLeave", [&](DataManager& dm) { dm.GuildData().OnNtfyGuildLeave(pkt); });
}
void NetPushGuild::OnNtfyGuildMemberLeave(const C2S::sNetRecv_NtfyGuildMemberLeaveT& pkt) {
  Guarded("OnNtfyGuildMemberLeave", [&](DataManager& dm) { dm.GuildData().OnNtfyGuildMemberLeave(pkt); });
}
void NetPushGuild::OnNtfyGuildChangePosition(const C2S::sNetRecv_NtfyGuildChangePositionT& pkt) {
  // The DataManager parameter is unnamed because this handler does not use it. The new position
  // reaches only the listeners on the event bus, and without a bus the change is not passed on.
  Guarded("OnNtfyGuildChangePosition", [&](DataManager&) {
    if (auto* bus = EventManager::inst()) bus->OnChangeGuildPositionEvent(pkt.Position);
  });
}
void NetPushGuild::OnNtfyGuildLevel(const C2S::sNetRecv_NtfyGuildLevelT& pkt) {
  Guarded("OnNtfyGuildLevel", [&](DataManager&) {
    // The event carries a shared copy of the packet, so a listener can hold on to it after this
    // handler has returned and the caller's packet is gone.
    if (auto* bus = EventManager::inst()) bus->OnGuildLevelUpEvent(std::make_shared<C2S::sNetRecv_NtfyGuildLevelT>(pkt));
  });
}
void NetPushGuild::OnNtfyGuildChangeName(const C2S::sNetRecv_NtfyGuildChangeNameT& pkt) {
  Guarded("OnNtfyGuildChangeName", [&](DataManager&) {
    // An absent name is sent as an empty string, so listeners cannot tell it from a name that is
    // really empty.
    if (auto* bus = EventManager::inst()) bus->OnChangeGuildNameEvent(pkt.Name.value_or(std::string()));
  });
}
void NetPushGuild::OnNtfyGuildChangeJoinType(const C2S::sNetRecv_NtfyGuildChangeJoinTypeT& pkt) {
  Guarded("OnNtfyGuildChangeJoinType", [&](DataManager&) {
    if (auto* bus = EventManager::inst()) bus->OnChangeGuildJoinTypeEvent(pkt.JoinType);
  });
}
void NetPushGuild::OnNtfyGuildChangeMark(const C2S::sNetRecv_NtfyGuildChangeMarkT& pkt) {
  Guarded("OnNtfyGuildChangeMark", [&](DataManager&) {
    if (auto* bus = EventManager::inst()) bus->OnChangeGuildMarkEvent(pkt.Mark);
  });
}
void NetPushGuild::OnNtfyGuildChangeDiplomacy(const C2S::sNetRecv_NtfyGuildChangeDiplomacyT& pkt) {
  // Unlike the name and mark changes above, this one is handed to the guild model, and no event is
  // raised here.
  Guarded("OnNtfyGuildChangeDiplomacy", [&](DataManager& dm) { dm.GuildData().OnNtfyGuildChangeDiplomacy(pkt); });
}
void NetPushGuild::OnNtfyGuildDiplomacyList(const C2S::sNetRecv_NtfyGuildDiplomacyListT& pkt) {
  Guarded("OnNtfyGuildDiplomacyList", [&](DataManager& dm) { dm.GuildData().OnNtfyGuildDiplomacyList(pkt); });
}

// ---- Map time limits.

void NetPushMaplimit::OnNtfyMapLimitTimeInfoList(const C2S::sNetRecv_NtfyMapLimitTimeInfoListT& pkt) {
  // The time limits are handled by the DataManager itself and not by one of its models, so the
  // packet goes straight to it.
  Guarded("OnNtfyMapLimitTimeInfoList", [&](DataManager& dm) { dm.RecvPkt_NtfyMapLimitTimeInfoList(pkt); });
}
void NetPushMaplimit::OnNtfyMapLimitTimeInfo(const C2S::sNetRecv_NtfyMapLimitTimeInfoT& pkt) {
  Guarded("OnNtfyMapLimitTimeInfo", [&](DataManager& dm) { dm.RecvPkt_NtfyMapLimitTimeInfo(pkt); });
}

// ---- Quests and missions.

namespace {

// After a whole quest list: the quest marks of the field's pawns, then the
// quest screens.
void NetPushQuestListApplied(DataManager& dm) {
  // A missing world service and a world without a current zone both end up as a null zone, which
  // is why one branch below handles the two cases.
  IStateZoneWorld* zone = dm.Services().world ? dm.Services().world->curZoneWorld() : nullptr;
  if (zone) {
    zone->UpdateInteractionPawn();
  } else {
    // Having no zone is logged but does not stop the update: only the pawn marks are skipped. The
    // text is the same when the world service itself is missing.
    MyDebug::Log("WorldManager.curZoneWorld == null");
  }
  // Raised whether or not a zone was found, and after the pawns were updated, so quest screens
  // refresh even when no field is loaded.
  if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::QUEST_UPDATE_LIST);
}

}  // namespace

void NetPushQuest::OnNtfyQuestPlayInfo(const C2S::sNetRecv_NtfyQuestPlayInfoT& pkt) {
  // A single quest's progress goes to the model only; the pawn marks and the list event belong to
  // the two list handlers below.
  Guarded("OnNtfyQuestPlayInfo", [&](DataManager& dm) { dm.QuestDatas().SetPlayInfo(pkt); });
}
void NetPushQuest::OnNtfyQuestPlayList(const C2S::sNetRecv_NtfyQuestPlayListT& pkt) {
  Guarded("OnNtfyQuestPlayList", [&](DataManager& dm) {
    dm.QuestDatas().RecvPkt_QuestPlayList(pkt);
    // Has to follow the model call, since the pawns and screens are told to refresh and would
    // otherwise do so against the old list.
    NetPushQuestListApplied(dm);
  });
}
void NetPushQuest::OnNtfyQuestClearList(const C2S::sNetRecv_NtfyQuestClearListT& pkt) {
  Guarded("OnNtfyQuestClearList", [&](DataManager& dm) {
    dm.QuestDatas().RecvPkt_QuestClearList(pkt);
    // The cleared list triggers the same refresh and the same event as the play list, so when both
    // pushes arrive the refresh runs twice.
    NetPushQuestListApplied(dm);
  });
}
void NetPushQuest::OnNtfyMissionInfo(const C2S::sNetRecv_NtfyMissionInfoT& pkt) {
  Guarded("OnNtfyMissionInfo", [&](DataManager& dm) { dm.QuestDatas().SetMissionData(pkt); });
}
void NetPushQuest::OnNtfyAddMissionList(const C2S::sNetRecv_NtfyAddMissionListT& pkt) {
  Guarded("OnNtfyAddMissionList", [&](DataManager& dm) {
    auto& quests = dm.QuestDatas();
    // One push carries three lists for the same terrain, and each is stored under its own period
    // type. There is no check for an empty list, so the model is called for all three periods
    // every time.
    quests.SetAcceptMissionList(pkt.TerrainIdx, static_cast<int32_t>(ePeriodType::DAILY), pkt.DailyRandomList.ToVector());
    quests.SetAcceptMissionList(pkt.TerrainIdx, static_cast<int32_t>(ePeriodType::WEEKLY), pkt.WeeklyRandomList.ToVector());
    quests.SetAcceptMissionList(pkt.TerrainIdx, static_cast<int32_t>(ePeriodType::MONTHLY),
                                pkt.MonthlyRandomList.ToVector());
  });
}

// ---- Registration.

void SetNetPushModels(NetPushSeams& seams) {
  // The handlers are static because the seams keep plain pointers to them after this function
  // returns; ordinary locals would leave those pointers dangling.
  static NetPushArena arena;
  static NetPushBaron baron;
  static NetPushGuild guild;
  static NetPushMaplimit maplimit;
  static NetPushParty party;
  static NetPushQuest quest;
  // The seams do not own these objects and must not delete them. Calling the function again, even
  // with another NetPushSeams, assigns the same six addresses, so all holders share one set of
  // handlers. Fields other than these six are left as they were.
  seams.arena = &arena;
  seams.baron = &baron;
  seams.guild = &guild;
  seams.maplimit = &maplimit;
  seams.party = &party;
  seams.quest = &quest;
}

}  // namespace VORN
