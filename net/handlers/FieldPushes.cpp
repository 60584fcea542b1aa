// The field's pushes: pawns in sight, moves, skills, HP, SP and buffs,
// gadgets, cool-downs and server moves.
#include <memory>
#include <string>

#include "messages/c2s/Channel_records.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Skill_records.h"
#include "net/tcp/NetDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"

namespace VORN {

using namespace NetPacket;
using namespace NetPacket::C2S;

namespace {

// The batch's entries to the same entry points as the single pushes.
class PacketInfoToState final : public PacketInfoSink {
 public:
  // Keeps a reference and owns nothing, so the state must outlive the sink. OnNtfyPacketInfo makes
  // one on the stack for a single read.
  explicit PacketInfoToState(INetPushState& s) : s_(s) {}
  void UpdateHp(const sNetUpdateHpInfoT& info) override { s_.SetupNtfyPkt_UpdateHp(info); }
  void UpdateSp(const sNetUpdateSpInfoT& info) override { s_.SetupNtfyPkt_UpdateSp(info); }
  void UpdateBuff(const sNetUpdateBuffInfoT& info) override { s_.SetupNtfyPkt_UpdateBuff(info); }
  void SummonSuicide(const sNetSummonSuicideInfoT& info) override { s_.SetupNtfy_SummonSuicide(info); }
  void Move(const MoveValues& move) override { s_.SetupNtfyPkt_Move(move); }
  void Appear(const sNetAppearInfoT* appear) override {
    // Both nested parts are checked because the actor is passed on by reference. An incomplete
    // entry is logged and dropped, and the callback returns normally.
    if (appear && appear->ActorInfo && appear->ActorInfo->ActorBaseInfo) {
      s_.RecvPkt_Appear(*appear->ActorInfo, appear->CastingSkillInfo, false);
    } else {
      NetDebug::LogError("[OnNtfyPacketInfo] APPEAR without ActorInfo");
    }
  }
  void Disappear(const DisappearValues& gone) override {
    s_.SetupNtfyPkt_Disappear(gone.ActorId, gone.CastingSkillInfo, false, false);
  }
  void CastingSkill(const sNetCastingSkillInfoT& info) override { s_.RecvPkt_NtfyCastingSkill(info); }
  void CastSkill(const sNetCastSkillInfoT& info) override { s_.RecvPkt_NtfyCastSkill(info); }

 private:
  INetPushState& s_;
};

}  // namespace

// Without a state the payload is not even read. The span is valid only during the call, so the
// entries are applied before returning and the span must not be kept.
void NetworkManager::OnNtfyPacketInfo(std::span<const uint8_t> payload) {
  INetPushState* s = _pushServices.state;
  if (!s) return;
  // In list order: the server's order of events is the order they apply in.
  PacketInfoToState sink(*s);
  ReadNtfyPacketInfo(payload, sink);
}

void NetworkManager::OnNtfyAppear(std::shared_ptr<sNetRecv_NtfyAppearT> pkt) {
  NetDebug::LogNet("OnNtfyAppear");
  if (pkt && pkt->ActorInfo && _pushServices.state) {
    _pushServices.state->RecvPkt_Appear(*pkt->ActorInfo, pkt->CastingSkillInfo, false);
  }
}

// The values are used only after a complete read, so a payload that fails to decode removes no
// pawn.
void NetworkManager::OnNtfyDisappear(std::span<const uint8_t> payload) {
  DisappearValues v;
  if (ReadNtfyDisappear(payload, v) != ReadOutcome::Read) return;
  if (_pushServices.state) _pushServices.state->SetupNtfyPkt_Disappear(v.ActorId, v.CastingSkillInfo, false, false);
}

void NetworkManager::OnNtfyMove(std::span<const uint8_t> payload) {
  MoveValues v;
  if (ReadNtfyMove(payload, v) != ReadOutcome::Read) return;
  if (_pushServices.state) _pushServices.state->SetupNtfyPkt_Move(v);
}

// May handle one frame over several calls: each call walks the entries the budget allows, then
// holds the frame with the index to resume from. Every pawn handed over goes through the same
// entry point as a single appear push.
void NetworkManager::OnNtfyAppearList(std::span<const uint8_t> payload) {
  INetPushState* s = _pushServices.state;
  if (!s) return;
  // A crowded server's burst of lists: the game connection's budget of
  // entries a frame; the rest of the list, and every frame behind it, next
  // frame.
  NetTcpClient* game = GetNetClient(eNetServerType::GAME);
  // Without a game connection that can hold the frame, a default slice is used and no budget is
  // spent, since nothing could resume the list later.
  const bool sliced = game && game->CanHoldFrame();
  const ListSlice slice = sliced ? ListSlice{game->FrameResume(), game->EntryRoom()} : ListSlice{};
  const ListRead read = ReadNtfyAppearList(payload, slice, [s](const std::shared_ptr<sNetActorInfoT>& actor,
                                                               const std::shared_ptr<sNetCastingSkillInfoT>& casting) {
    s->RecvPkt_Appear(*actor, casting, false);
  });
  if (!sliced) return;
  // Skipped entries count too, because the resume point is a position in the list. From 20, with
  // 18 handed over and 2 skipped, the next call must start at 40; counting only handed entries
  // would repeat two.
  const uint32_t walked = read.handed + read.skipped;
  // Spent before the outcome is checked, so entries walked in a list that then fails still use up
  // the frame's budget.
  game->SpendEntries(walked);
  // With 50 entries and room for 20 a frame, the calls hold at 20, then at 40, and the third walks
  // the last 10 and lets the frame go. A failed read is not held, so it is not tried again.
  if (read.outcome == ReadOutcome::Read && read.left > 0) game->HoldFrame(slice.from + walked);
}

// The list carries actor ids only, so no casting info can be passed on. It is read even without a
// state; the check sits in the callback.
void NetworkManager::OnNtfyDisappearList(std::span<const uint8_t> payload) {
  INetPushState* s = _pushServices.state;
  ReadNtfyDisappearList(payload, [s](int32_t actorId) {
    if (s) s->SetupNtfyPkt_Disappear(actorId, nullptr, false, false);
  });
}

void NetworkManager::OnNtfyMoveList(std::span<const uint8_t> payload) {
  INetPushState* s = _pushServices.state;
  ReadNtfyMoveList(payload, [s](const MoveValues& v) {
    if (s) s->SetupNtfyPkt_Move(v);
  });
}

// A trace only: the appear and disappear pushes change what is in sight.
void NetworkManager::OnNtfySight(std::shared_ptr<sNetRecv_NtfySightT> pkt) {
  if (!pkt) return;
  NetDebug::LogNet(runtime::Format("OnNtfySight - ActorId:{0}, TargetActorId:{1}, IsSight:{2}",
                                   {pkt->ActorId, pkt->TargetActorId, pkt->IsSight}));
}

// Only the time-limit reason tells the player something; the others are just logged.
void NetworkManager::OnNtfyMapLeaveReason(std::shared_ptr<sNetRecv_NtfyMapLeaveReasonT> pkt) {
  if (!pkt) return;
  NetDebug::LogNet(runtime::Format("OnNtfyMapLeaveReason : {0}", {EnumText(pkt->Reason)}));
  if (pkt->Reason == eNetMapLeaveReason::MAP_LIMIT_TIMEOUT && _pushServices.ui) {
    _pushServices.ui->OpenPopupCheck("UI_POPUP_AUTO_RETURN_HOME_TEXT");
  }
}

void NetworkManager::OnNtfySkillcooltimeList(std::shared_ptr<sNetRecv_NtfySkillcooltimeListT> pkt) {
  if (!pkt) return;
  for (const auto& e : pkt->List) {
    if (!e) continue;
    // The key joins character and skill, so character 12 with skill 305 gives "12_305" and the
    // same skill on another character cools down separately. The remaining time arrives in
    // milliseconds and is passed in seconds: 2500 becomes 2.5.
    CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, runtime::Format("{0}_{1}", {e->CharUid, e->SkillIdx}),
                                   static_cast<float>(e->RemainTime) * 0.001f);
  }
}

void NetworkManager::OnNtfyCastSkill(std::shared_ptr<sNetRecv_NtfyCastSkillT> pkt) {
  if (pkt && pkt->Info && _pushServices.state) _pushServices.state->RecvPkt_NtfyCastSkill(*pkt->Info);
}

// Missing casting info is logged as an error here, while OnNtfyCastSkill ignores a missing record
// silently.
void NetworkManager::OnNtfyCastingSkill(std::shared_ptr<sNetRecv_NtfyCastingSkillT> pkt) {
  if (!pkt) return;
  if (!pkt->CastingSkillInfo) {
    NetDebug::LogError("[RecvPkt_NtfyCastingSkill] recvPkt.CastingSkillInfo.Value is Null !!");
    return;
  }
  if (_pushServices.state) _pushServices.state->RecvPkt_NtfyCastingSkill(*pkt->CastingSkillInfo);
}

void NetworkManager::OnNtfyCastingSkillStop(std::shared_ptr<sNetRecv_NtfyCastingSkillStopT> pkt) {
  INetPushState* s = _pushServices.state;
  if (!pkt || !s) return;
  // The state turns the actor id into the character uid of the player's own pawn, or 0 for any
  // other pawn, so the receiver can tell the two apart.
  s->RecvPkt_NtfyCastingSkillStop(pkt->Result, s->UserPawnCharUid(pkt->CastActorId), pkt->CastActorId, pkt->SkillIdx,
                                  pkt->ResultValue);
}

void NetworkManager::OnNtfyUseNextSkill(std::shared_ptr<sNetRecv_NtfyUseNextSkillT> pkt) {
  if (!pkt) return;
  // The event carries the level as 16 bits; a level beyond them is bad data.
  if (pkt->SkillLevel < INT16_MIN || pkt->SkillLevel > INT16_MAX) {
    NetDebug::LogError(runtime::Format("OnNtfyUseNextSkill : skill level {0} out of range", {pkt->SkillLevel}));
    return;
  }
  // This goes over the event bus and not the push state, so it works without push services; with
  // no bus the push is dropped.
  if (auto* bus = EventManager::inst()) {
    bus->OnBattleUseNextSkillEvent(pkt->CastActorId, pkt->SkillIdx, static_cast<int16_t>(pkt->SkillLevel));
  }
}

void NetworkManager::OnNtfyUpdateHp(std::shared_ptr<sNetRecv_NtfyUpdateHpT> pkt) {
  if (pkt && pkt->Info && _pushServices.state) _pushServices.state->SetupNtfyPkt_UpdateHp(*pkt->Info);
}
void NetworkManager::OnNtfyUpdateSp(std::shared_ptr<sNetRecv_NtfyUpdateSpT> pkt) {
  if (pkt && pkt->Info && _pushServices.state) _pushServices.state->SetupNtfyPkt_UpdateSp(*pkt->Info);
}
void NetworkManager::OnNtfyUpdateBuff(std::shared_ptr<sNetRecv_NtfyUpdateBuffT> pkt) {
  if (pkt && pkt->Info && _pushServices.state) _pushServices.state->SetupNtfyPkt_UpdateBuff(*pkt->Info);
}

// Entries go one by one, in list order, to the same state method as the single push, and null
// entries are skipped without a log.
void NetworkManager::OnNtfyCastSkillList(std::shared_ptr<sNetRecv_NtfyCastSkillListT> pkt) {
  if (!pkt || !_pushServices.state) return;
  for (const auto& e : pkt->List) {
    if (e) _pushServices.state->RecvPkt_NtfyCastSkill(*e);
  }
}

// The state is checked inside the loop, so null entries are logged even when no state is set.
void NetworkManager::OnNtfyCastingSkillList(std::shared_ptr<sNetRecv_NtfyCastingSkillListT> pkt) {
  if (!pkt) return;
  for (const auto& e : pkt->List) {
    if (!e) {
      NetDebug::LogError("[OnNtfyCastingSkillList] recvPkt.CastingSkillInfo.Value is Null !!");
      continue;
    }
    if (_pushServices.state) _pushServices.state->RecvPkt_NtfyCastingSkill(*e);
  }
}

void NetworkManager::OnNtfyUpdateHpList(std::shared_ptr<sNetRecv_NtfyUpdateHpListT> pkt) {
  if (!pkt || !_pushServices.state) return;
  for (const auto& e : pkt->List) {
    if (e) _pushServices.state->SetupNtfyPkt_UpdateHp(*e);
  }
}
void NetworkManager::OnNtfyUpdateSpList(std::shared_ptr<sNetRecv_NtfyUpdateSpListT> pkt) {
  if (!pkt || !_pushServices.state) return;
  for (const auto& e : pkt->List) {
    if (e) _pushServices.state->SetupNtfyPkt_UpdateSp(*e);
  }
}
void NetworkManager::OnNtfyUpdateBuffList(std::shared_ptr<sNetRecv_NtfyUpdateBuffListT> pkt) {
  if (!pkt || !_pushServices.state) return;
  for (const auto& e : pkt->List) {
    if (e) _pushServices.state->SetupNtfyPkt_UpdateBuff(*e);
  }
}
// Uses the same state method as the summon entries of a packet batch, so both routes have the same
// effect.
void NetworkManager::OnNtfySummonSuicideList(std::shared_ptr<sNetRecv_NtfySummonSuicideListT> pkt) {
  if (!pkt || !_pushServices.state) return;
  for (const auto& e : pkt->List) {
    if (e) _pushServices.state->SetupNtfy_SummonSuicide(*e);
  }
}

// Gadget pushes go to the event bus and carry spawn indexes only; without a bus they have no
// effect.
void NetworkManager::OnNtfyGadgetAppear(std::shared_ptr<sNetRecv_NtfyGadgetAppearT> pkt) {
  if (!pkt) return;
  if (auto* bus = EventManager::inst()) bus->OnGadgetAppearEvent(pkt->SpawnIdx);
}
void NetworkManager::OnNtfyGadgetDisappear(std::shared_ptr<sNetRecv_NtfyGadgetDisappearT> pkt) {
  if (!pkt) return;
  if (auto* bus = EventManager::inst()) bus->OnGadgetDisappearEvent(pkt->SpawnIdx);
}
void NetworkManager::OnNtfyGadgetList(std::shared_ptr<sNetRecv_NtfyGadgetListT> pkt) {
  if (!pkt) return;
  // The indexes are copied into a shared vector, so a listener can keep the list after the packet
  // is gone.
  if (auto* bus = EventManager::inst()) bus->OnGadgetListEvent(std::make_shared<std::vector<int64_t>>(pkt->SpawnIdxList.ToVector()));
}

// Ends in one of two ways: with both a position and server info the client is sent to the new map,
// otherwise the missing parts are logged and the game connection is closed.
void NetworkManager::OnNtfyMoveServer(std::shared_ptr<sNetRecv_NtfyMoveServerT> pkt) {
  if (!pkt) return;
  // The record's log leaves the connect key out.
  NetDebug::LogNet(runtime::Format("OnNtfyMoveServer : {0} : {1}", {EnumText(pkt->MoveType), pkt->TerrainIdx}));
  if (pkt->Pos && pkt->ConnectServerInfo) {
    INetPushUI* ui = _pushServices.ui;
    // The reward window belongs to the instance being left, so it is closed before the map move
    // starts.
    if (pkt->MoveType == eNetMoveServerType::INSTANCE_LEAVE && ui) ui->Close(ePushWindow::UIPanel_DungeonReward);
    if (ui) ui->ReconnectMoveMap(pkt->TerrainIdx, *pkt->Pos, pkt->ConnectKey, *pkt->ConnectServerInfo);
    // Returns even when no UI service is set; in that case the push neither moves the player nor
    // disconnects.
    return;
  }
  // The two checks are separate so that a push lacking both parts logs both errors before the
  // disconnect.
  if (!pkt->Pos) NetDebug::LogError("[RecvPkt_NtfyMoveServer] recvPkt.Pos is Null !!");
  if (!pkt->ConnectServerInfo) NetDebug::LogError("[RecvPkt_NtfyMoveServer] recvPkt.ConnectServerInfo is Null !!");
  Disconnect(eNetServerType::GAME, true, eCloseChoice::NotPlayers);
}

}  // namespace VORN
