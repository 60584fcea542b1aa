// The requests whose shape differs from their record: the hero movement,
// built in the shared builder and answered in place, and the two outlaw
// trace moves, whose parameters are named apart from their fields and which
// the MovePortal reply answers.
#include <utility>

#include "engine/math/Vector3.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/common/RecordSupport.h"
#include "net/tcp/NetDebug.h"
#include "net/tcp/NetworkManagerSend.h"
#include "runtime/Format.h"

namespace VORN {

using namespace NetPacket::C2S;

namespace {

// The Move reply reaches the caller's corrections; held in the completion,
// so that the send, sixty times a second, allocates nothing.
void MoveReplyFrame(const NetworkManager::MoveCorrectionFn& onResponse, std::span<const uint8_t> frame, int offset) {
  if (!onResponse) return;
  const auto read = ReadMoveReply(Arvelin::PayloadOf(frame, offset), onResponse);
  if (read.outcome == ReadOutcome::Rejected) NetDebug::LogError("SendMove: the Move reply is malformed");
}
// The Move reply has no field for a refused code.
bool MoveReplyRefused(const NetworkManager::MoveCorrectionFn&, eNetResultType) { return false; }

}  // namespace

void NetworkManager::SendMove(std::span<const int32_t> pawnIds_, std::span<const engine::Vector3> pos_,
                              std::span<const float> dir_, std::span<const float> speed_,
                              MoveCorrectionFn onResponse) {
  const size_t n = pawnIds_.size();
  if (pos_.size() != n || dir_.size() != n || speed_.size() != n) {
    // The arrays are parallel: any other length reads past one of them or
    // drops heroes without a word.
    NetDebug::LogError(runtime::Format("SendMove: {0} pawn ids, {1} positions, {2} directions, {3} speeds; nothing sent",
                                       {n, pos_.size(), dir_.size(), speed_.size()}));
    return;
  }
  auto& fbb = *_builder;
  fbb.Clear();
  NetPacket::OffsetScratch items;
  for (size_t i = 0; i < n; ++i) {
    const auto pos = NetPacket::CreatesNetPosition(fbb, pos_[i].x, pos_[i].y, pos_[i].z, dir_[i]);
    items.push_back(NetPacket::CreatesNetActorMoveReq(fbb, pawnIds_[i], pos, speed_[i]).o);
  }
  const auto list = items.Finish<NetPacket::sNetActorMoveReq>(fbb);
  fbb.Finish(CreatesNetSend_Move(fbb, list));
  SendPairedFrame(static_cast<uint32_t>(eNetSendPID::Move),
                  RecvCompletion::Held<MoveCorrectionFn, &MoveReplyFrame, &MoveReplyRefused>(std::move(onResponse)));
}

void NetworkManager::SendMoveTargetTrace(uint64_t targetUserUid_, uint64_t wayPointIdx_,
                                         std::function<void(std::shared_ptr<sNetRecv_MovePortalT>)> onResponse_) {
  sNetSend_MoveTargetTraceT record;
  record.TargetUserUid = targetUserUid_;
  record.WayPointIdx = wayPointIdx_;
  SendPaired<sNetRecv_MovePortal>(*this, static_cast<uint32_t>(eNetSendPID::MoveTargetTrace), record,
                                  std::move(onResponse_));
}

void NetworkManager::SendMoveBaronLevelTrace(uint64_t targetUserUid_, uint64_t wayPointIdx_,
                                             std::function<void(std::shared_ptr<sNetRecv_MovePortalT>)> onResponse_) {
  sNetSend_MoveBaronLevelTraceT record;
  record.TargetUerUid = targetUserUid_;
  record.WayPointIdx = wayPointIdx_;
  SendPaired<sNetRecv_MovePortal>(*this, static_cast<uint32_t>(eNetSendPID::MoveBaronLevelTrace), record,
                                  std::move(onResponse_));
}

}  // namespace VORN
