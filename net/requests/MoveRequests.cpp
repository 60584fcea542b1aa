// The requests whose shape differs from their record: the hero movement,
// built in the shared builder and answered in place, and the two outlaw
// trace moves, whose parameters are named apart from their fields and which
// the MovePortal reply answers.
#include <cstring>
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
// Room for one hero: a position table (2 bytes of padding, four floats, its
// vtable offset, a vtable of up to 12 bytes), a move table (padding, three
// fields, offset, vtable of up to 10) and its slot in the list: 66 at most.
constexpr size_t kMoveEntryRoom = 80;
// The list's length and padding, the root table and its vtable, the root
// offset: 28 at most.
constexpr size_t kMoveRootRoom = 64;

// The Move request laid out as the builder lays it out for the same calls:
// per hero a sNetPosition, then its sNetActorMoveReq; then the list and the
// root table. Every element is 4 bytes and every vtable an even size, so
// padding is 0 or 2 bytes; a field equal to its default is left out, and a
// vtable equal to one written before is shared. The state is kept in locals
// (stores into the message alias anything whose address is known).
// False when it is left to the builder.
bool WriteMove(NetPacket::RequestBuilder& builder, std::span<const int32_t> ids, std::span<const engine::Vector3> pos,
               std::span<const float> dir, std::span<const float> speed) {
  const size_t n = ids.size();
  if (n > kWrittenMovesMax) return false;
  const size_t room = kMoveRootRoom + kMoveEntryRoom * n;
  uint8_t* const end = builder.Claim(room) + room;
  uint32_t size = 0;  // bytes written, back to front from `end`

  const auto align4 = [&] {
    if ((size & 3u) == 0) return;
    size += 2;
    std::memset(end - size, 0, 2);
  };
  const auto put = [&](auto v) {
    static_assert(sizeof v == 4);
    align4();
    size += 4;
    std::memcpy(end - size, &v, 4);
    return size;
  };
  // Vtables written so far: their 16-bit words (up to six) in two words,
  // and where they are.
  struct KnownVtable {
    uint64_t lo, hi;
    uint32_t at;
  };
  KnownVtable known[2 * 16 + 2 * 4 + 2];
  size_t knownCount = 0;
  // Ends the table begun at `start` whose fields' vtable words are `words`
  // (entry 0 and 1 filled here); returns the table's offset.
  const auto endTable = [&](uint32_t start, uint16_t* words, uint32_t bytes) {
    align4();
    size += 4;
    const uint32_t loc = size;
    words[0] = static_cast<uint16_t>(bytes);
    words[1] = static_cast<uint16_t>(loc - start);
    uint64_t lo = 0, hi = 0;
    for (uint32_t k = 0; k < bytes / 2; ++k) {
      if (k < 4)
        lo |= static_cast<uint64_t>(words[k]) << (16 * k);
      else
        hi |= static_cast<uint64_t>(words[k]) << (16 * (k - 4));
    }
    uint32_t use = 0;
    for (size_t i = 0; i < knownCount; ++i) {
      if (known[i].lo == lo && known[i].hi == hi) {
        use = known[i].at;
        break;
      }
    }
    if (use == 0) {
      size += bytes;
      std::memcpy(end - size, words, bytes);
      use = size;
      known[knownCount++] = {lo, hi, use};
    }
    const int32_t soffset = static_cast<int32_t>(use) - static_cast<int32_t>(loc);
    std::memcpy(end - loc, &soffset, 4);
    return loc;
  };

  uint32_t moves[kWrittenMovesMax];
  for (size_t i = 0; i < n; ++i) {
    // sNetPosition: Direction, Z, Y, X pushed in that order (ids 3 to 0).
    uint16_t pw[6] = {};
    uint32_t start = size;
    const float fields[4] = {pos[i].x, pos[i].y, pos[i].z, dir[i]};
    uint32_t at[4] = {};
    int top = -1;
    for (int id = 3; id >= 0; --id) {
      if (fields[id] == 0.0f) continue;
      at[id] = put(fields[id]);
      if (top < 0) top = id;
    }
    const uint32_t pbytes = 4 + 2 * static_cast<uint32_t>(top + 1);
    // The vtable offset lands at size + 4 (after padding the table is
    // aligned already): the entries are known before it is written.
    const uint32_t ploc = ((size + 3u) & ~3u) + 4;
    for (int id = 0; id <= top; ++id) pw[2 + id] = at[id] ? static_cast<uint16_t>(ploc - at[id]) : 0;
    const uint32_t position = endTable(start, pw, pbytes);

    // sNetActorMoveReq: Speed, Pos, ActorId (ids 2 to 0).
    uint16_t mw[6] = {};
    start = size;
    const uint32_t speedAt = speed[i] != 0.0f ? put(speed[i]) : 0;
    align4();
    const uint32_t posAt = put(size - position + 4);
    const uint32_t idAt = ids[i] != 0 ? put(ids[i]) : 0;
    const uint32_t mloc = size + 4;
    mw[2] = idAt ? static_cast<uint16_t>(mloc - idAt) : 0;
    mw[3] = static_cast<uint16_t>(mloc - posAt);
    mw[4] = speedAt ? static_cast<uint16_t>(mloc - speedAt) : 0;
    moves[i] = endTable(start, mw, speedAt ? 10 : 8);
  }
  // The list of move tables, then the root table with it as its one field.
  align4();
  for (size_t i = n; i-- > 0;) put(size - moves[i] + 4);
  const uint32_t list = put(static_cast<uint32_t>(n));
  uint16_t rw[6] = {};
  const uint32_t start = size;
  put(size - list + 4);
  rw[2] = 4;  // the table's offset follows the field at once
  const uint32_t root = endTable(start, rw, 6);
  align4();  // an offset counts from where it lands
  put(size - root + 4);
  if (size > room) return false;  // cannot happen: the rooms above bound every layout
  builder.Commit(size, room, 4);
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
