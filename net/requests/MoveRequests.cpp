// The requests whose shape differs from their record: the hero movement,
// built in the shared builder and answered in place, and the two outlaw
// trace moves, whose parameters are named apart from their fields and which
// the MovePortal reply answers.
#include <utility>

#include "engine/math/Vector3.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/common/FlatWriter.h"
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
// Heroes past this many are packed by the builder: the room is claimed up
// front and the table offsets are kept on the stack.
constexpr size_t kWrittenMovesMax = 64;
// Room for one hero: a position table (vtable, offset, four floats), a move
// table (vtable, offset, three fields) and its slot in the list, with padding.
constexpr size_t kMoveEntryRoom = 80;

// The Move request laid out as the builder lays it out for the same calls:
// per hero a sNetPosition, then its sNetActorMoveReq; then the list and the
// root table. False when it is left to the builder.
bool WriteMove(NetPacket::RequestBuilder& builder, std::span<const int32_t> ids, std::span<const engine::Vector3> pos,
               std::span<const float> dir, std::span<const float> speed) {
  const size_t n = ids.size();
  if (n > kWrittenMovesMax) return false;
  const size_t room = 64 + kMoveEntryRoom * n;
  NetPacket::FlatWriter::Scratch scratch;
  NetPacket::FlatWriter w(builder.Claim(room), room, scratch);
  uint32_t moves[kWrittenMovesMax];
  for (size_t i = 0; i < n; ++i) {
    const uint32_t p = w.StartTable();
    w.Add(3, dir[i], 0.0f);
    w.Add(2, pos[i].z, 0.0f);
    w.Add(1, pos[i].y, 0.0f);
    w.Add(0, pos[i].x, 0.0f);
    const uint32_t position = w.EndTable(p);
    const uint32_t m = w.StartTable();
    w.Add(2, speed[i], 0.0f);
    w.AddOffset(1, position);
    w.Add(0, ids[i], 0);
    moves[i] = w.EndTable(m);
  }
  const uint32_t list = w.OffsetVector(moves, n);
  const uint32_t root = w.StartTable();
  w.AddOffset(0, list);
  w.Finish(w.EndTable(root));
  if (w.Failed()) return false;
  builder.Commit(w, room);
  return true;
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
  if (!WriteMove(fbb, pawnIds_, pos_, dir_, speed_)) {
    fbb.Clear();
    NetPacket::OffsetScratch items;
    for (size_t i = 0; i < n; ++i) {
      const auto pos = NetPacket::CreatesNetPosition(fbb, pos_[i].x, pos_[i].y, pos_[i].z, dir_[i]);
      items.push_back(NetPacket::CreatesNetActorMoveReq(fbb, pawnIds_[i], pos, speed_[i]).o);
    }
    const auto list = items.Finish<NetPacket::sNetActorMoveReq>(fbb);
    fbb.Finish(CreatesNetSend_Move(fbb, list));
  }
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
