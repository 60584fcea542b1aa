// The requests whose shape differs from their record: the hero movement,
// built in the shared builder and answered in place, and the two outlaw
// trace moves, whose parameters are named apart from their fields and which
// the MovePortal reply answers.
#include <array>
#include <cstring>
#include <utility>

#include "engine/math/Vector3.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/common/RecordSupport.h"
#include "messages/common/RequestBuilder.h"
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

// Every vtable a Move request can hold, by layout: a sNetPosition by the
// fields present (bit id, X to Direction) and whether its table starts 2
// bytes off the 4-byte grid (so is padded by 2 first); a sNetActorMoveReq by
// Speed, ActorId and the same padding; the root. Fields are pushed from the
// highest id down, each 4 bytes, then the table's vtable offset: the j-th
// of k pushed lies 4 * (k - j) bytes before the offset.
struct MoveVtable {
  uint64_t lo = 0, hi = 0;  // its 16-bit words, four to a word
  uint32_t bytes = 0;
  uint8_t canon = 0;        // the first layout with the same words
};
constexpr size_t kPositionLayouts = 32, kMoveReqLayouts = 8, kMoveLayouts = kPositionLayouts + kMoveReqLayouts + 1;
constexpr size_t kMoveRootLayout = kMoveLayouts - 1;

constexpr std::array<MoveVtable, kMoveLayouts> MakeMoveVtables() {
  std::array<MoveVtable, kMoveLayouts> out{};
  const auto set = [&](size_t layout, const uint32_t* words, uint32_t count) {
    MoveVtable v;
    for (uint32_t k = 0; k < count; ++k) {
      if (k < 4) v.lo |= static_cast<uint64_t>(words[k]) << (16 * k);
      else v.hi |= static_cast<uint64_t>(words[k]) << (16 * (k - 4));
    }
    v.bytes = 2 * count;
    out[layout] = v;
  };
  for (uint32_t layout = 0; layout < kPositionLayouts; ++layout) {
    const uint32_t mask = layout & 15u, pad = layout & 16u ? 2 : 0;
    uint32_t words[6] = {}, count = 2, k = 0;
    for (uint32_t id = 0; id < 4; ++id) k += mask >> id & 1u;
    uint32_t j = 0;
    for (int id = 3; id >= 0; --id) {
      if (!(mask >> id & 1u)) continue;
      words[2 + id] = 4 * (k - j++);
      if (count == 2) count = 3 + static_cast<uint32_t>(id);
    }
    words[1] = pad + 4 * k + 4;
    words[0] = 2 * count;
    set(layout, words, count);
  }
  for (uint32_t m = 0; m < kMoveReqLayouts; ++m) {
    const bool speed = m & 1u, actor = m & 2u;
    const uint32_t pad = m & 4u ? 2 : 0, k = 1 + speed + actor;
    uint32_t words[6] = {}, j = 0;
    if (speed) words[4] = 4 * (k - j++);
    words[3] = 4 * (k - j++);
    if (actor) words[2] = 4 * (k - j++);
    const uint32_t count = speed ? 5 : 4;
    words[1] = pad + 4 * k + 4;
    words[0] = 2 * count;
    set(kPositionLayouts + m, words, count);
  }
  const uint32_t root[3] = {6, 8, 4};  // its one field just before its vtable offset
  set(kMoveRootLayout, root, 3);
  for (size_t i = 0; i < kMoveLayouts; ++i) {
    size_t c = i;
    for (size_t e = 0; e < i; ++e) {
      if (out[e].lo == out[i].lo && out[e].hi == out[i].hi) {
        c = e;
        break;
      }
    }
    out[i].canon = static_cast<uint8_t>(c);
  }
  return out;
}
constexpr auto kMoveVtables = MakeMoveVtables();

// Writes the message back to front from `end`. Every step is inlined into
// WriteMove, where the state stays in registers (stores into the message
// alias anything whose address is known).
class MoveLayout {
 public:
  explicit MoveLayout(uint8_t* end) : end_(end) {}
  uint32_t Size() const { return size_; }
  // 2 when the next table starts off the 4-byte grid (sizes are even).
  uint32_t Misaligned() const { return size_ & 2u; }

  [[gnu::always_inline]] void Align4() {
    if ((size_ & 3u) == 0) return;
    size_ += 2;
    std::memset(end_ - size_, 0, 2);
  }
  // A table's padding comes before its first element, whichever that is, so
  // a table begins with Align4 and its elements need none: Put, PutOffset
  // and EndTable are called aligned.
  template <class T>
  [[gnu::always_inline]] void Put(T v) {
    static_assert(sizeof v == 4);
    size_ += 4;
    std::memcpy(end_ - size_, &v, 4);
  }
  // The offset of something written before, as an element.
  [[gnu::always_inline]] void PutOffset(uint32_t to) { Put(size_ - to + 4); }
  // Ends a table: its vtable offset, then its vtable unless one with the
  // same words was written before, which the table then shares (as the
  // builder does).
  [[gnu::always_inline]] uint32_t EndTable(size_t layout) {
    size_ += 4;
    const uint32_t loc = size_;
    const MoveVtable& vt = kMoveVtables[layout];
    uint32_t& use = at_[vt.canon];
    if (use == 0) {
      size_ += vt.bytes;
      uint8_t* to = end_ - size_;
      if (vt.bytes >= 8) {
        std::memcpy(to, &vt.lo, 8);
        if (vt.bytes >= 10) {
          const auto w4 = static_cast<uint16_t>(vt.hi);
          std::memcpy(to + 8, &w4, 2);
        }
        if (vt.bytes >= 12) {
          const auto w5 = static_cast<uint16_t>(vt.hi >> 16);
          std::memcpy(to + 10, &w5, 2);
        }
      } else {
        const auto w01 = static_cast<uint32_t>(vt.lo);
        std::memcpy(to, &w01, 4);
        if (vt.bytes == 6) {
          const auto w2 = static_cast<uint16_t>(vt.lo >> 32);
          std::memcpy(to + 4, &w2, 2);
        }
      }
      use = size_;
    }
    const int32_t soffset = static_cast<int32_t>(use) - static_cast<int32_t>(loc);
    std::memcpy(end_ - loc, &soffset, 4);
    return loc;
  }

 private:
  uint8_t* end_;
  uint32_t size_ = 0;
  uint32_t at_[kMoveLayouts] = {};  // where each vtable was written, 0 before
};

// The Move request laid out as the builder lays it out for the same calls:
// per hero a sNetPosition (Direction, Z, Y, X pushed in that order), then
// its sNetActorMoveReq (Speed, Pos, ActorId); then the list and the root
// table. A field equal to its default (0, also -0.0) is left out.
// False when it is left to the builder.
bool WriteMove(NetPacket::RequestBuilder& builder, std::span<const int32_t> ids, std::span<const engine::Vector3> pos,
               std::span<const float> dir, std::span<const float> speed) {
  const size_t n = ids.size();
  if (n > kWrittenMovesMax) return false;
  const size_t room = kMoveRootRoom + kMoveEntryRoom * n;
  MoveLayout w(builder.Claim(room) + room);
  uint32_t moves[kWrittenMovesMax];
  for (size_t i = 0; i < n; ++i) {
    size_t layout = w.Misaligned() ? 16 : 0;
    w.Align4();
    if (dir[i] != 0.0f) {
      w.Put(dir[i]);
      layout |= 8;
    }
    if (pos[i].z != 0.0f) {
      w.Put(pos[i].z);
      layout |= 4;
    }
    if (pos[i].y != 0.0f) {
      w.Put(pos[i].y);
      layout |= 2;
    }
    if (pos[i].x != 0.0f) {
      w.Put(pos[i].x);
      layout |= 1;
    }
    const uint32_t position = w.EndTable(layout);

    layout = kPositionLayouts + (w.Misaligned() ? 4 : 0);
    w.Align4();
    if (speed[i] != 0.0f) {
      w.Put(speed[i]);
      layout |= 1;
    }
    w.PutOffset(position);
    if (ids[i] != 0) {
      w.Put(ids[i]);
      layout |= 2;
    }
    moves[i] = w.EndTable(layout);
  }
  w.Align4();
  for (size_t i = n; i-- > 0;) w.PutOffset(moves[i]);
  w.Put(static_cast<uint32_t>(n));
  const uint32_t list = w.Size();
  w.PutOffset(list);
  const uint32_t root = w.EndTable(kMoveRootLayout);
  w.Align4();
  w.PutOffset(root);
  if (w.Size() > room) return false;  // cannot happen: the rooms above bound every layout
  builder.Commit(w.Size(), room, 4);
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
