#include "net/tcp/NetTcpClient.h"

#include <algorithm>
#include <exception>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Ids_records.h"
#include "messages/common/DecodeCount.h"
#include "net/handlers/PushDispatch.h"
#include "net/tcp/NetLog.h"
#include "runtime/Format.h"

namespace VORN {

using namespace NetPacket::C2S;

NetTcpClient::NetTcpClient() = default;

NetTcpClient::NetTcpClient(std::shared_ptr<const Arvelin::EncryptKeyTable> keys)
    : Arvelin::NetTcpClientEx(std::move(keys)) {}

NetTcpClient::Entry& NetTcpClient::EntryOf(uint16_t replyId) {
  if (Entry* e = FindEntry(replyId)) return *e;
  Entry& e = _recvPacketCallbacks[replyId];
  _lastId = replyId;
  _lastEntry = &e;
  return e;
}

NetTcpClient::Entry* NetTcpClient::FindEntry(uint16_t replyId) const {
  if (_lastEntry && _lastId == replyId) return _lastEntry;
  auto it = _recvPacketCallbacks.find(replyId);
  if (it == _recvPacketCallbacks.end()) return nullptr;
  _lastId = replyId;
  _lastEntry = const_cast<Entry*>(&it->second);
  return _lastEntry;
}

void NetTcpClient::RegisterRecvPairPacketCallback(uint16_t replyId, RecvCompletion&& completion, double deadline,
                                                  uint16_t sendId, engine::RoutineHandle caller) {
  Entry& entry = EntryOf(replyId);
  // A request under an id that also comes unasked takes over the standing
  // role: later unasked replies of the id go to its completion.
  if (entry.standing) entry.standing = completion;
  PendingCompletions& q = entry.pending;
  if (q.waiting() >= PENDING_LIMIT) {
    Arvelin::NetLog::Error(runtime::Format("Reply {0} ({1}): {2} requests wait already; the oldest ends now",
                                           {EnumText(static_cast<NetPacket::C2S::eNetRecvPID>(replyId)),
                                            static_cast<int32_t>(replyId), PENDING_LIMIT}));
    // Told on the next pump, never inside this caller's send; its marker
    // keeps its reply from the request after it.
    for (size_t i = 0; i < q.size(); ++i) {
      PendingSlot& slot = q.at(i);
      if (slot.late) continue;
      _crowdedOut.push_back(Overdue{slot.sendId, replyId, q.MarkLate(slot, deadline), true});
      break;
    }
  }
  // The oldest markers make room; a request there still waiting is told.
  while (q.size() >= SLOT_LIMIT) {
    if (!q.front().late) _crowdedOut.push_back(Overdue{q.front().sendId, replyId, std::move(q.front().completion), true});
    q.pop_front();
  }
  q.push_back(PendingSlot{std::move(completion), deadline, sendId, false, caller}, SLOT_LIMIT);
  _nextDue = std::min(_nextDue, deadline);
}

void NetTcpClient::TakeCrowdedOut(std::vector<Overdue>& out) {
  for (Overdue& o : _crowdedOut) out.push_back(std::move(o));
  _crowdedOut.clear();
}

void NetTcpClient::TakeOverdue(double now, double markerLife, std::vector<Overdue>& out) {
  TakeCrowdedOut(out);
  if (now < _nextDue) return;
  // Frames received in time but left for the next dispatch may answer or
  // refuse any of the waiting requests: none is overdue until they are
  // handed, a few frames at most.
  if (LeftFramesWaiting()) return;
  double next = NO_DEADLINE;
  for (auto& [id, entry] : _recvPacketCallbacks) {
    PendingCompletions& q = entry.pending;
    if (q.empty()) continue;
    // Replies received and not yet dispatched (a dispatch may leave frames
    // for the next one) answer the oldest slots: those are neither overdue
    // nor ended markers.
    const size_t answered = QueuedFrames(id);
    if (answered == 0)
      while (!q.empty() && q.front().late && q.front().due <= now) q.pop_front();
    for (size_t i = 0; i < q.size(); ++i) {
      PendingSlot& slot = q.at(i);
      if (i >= answered && !slot.late && slot.due <= now) {
        const uint16_t sendId = slot.sendId;
        out.push_back(Overdue{sendId, id, q.MarkLate(slot, now + markerLife)});
      }
      next = std::min(next, slot.due);
    }
  }
  _nextDue = next;
}

void NetTcpClient::TakeWaiting(std::vector<Overdue>& out) {
  TakeCrowdedOut(out);
  for (auto& [id, entry] : _recvPacketCallbacks) {
    PendingCompletions& q = entry.pending;
    for (; !q.empty(); q.pop_front()) {
      PendingSlot& slot = q.front();
      if (!slot.late) out.push_back(Overdue{slot.sendId, id, std::move(slot.completion)});
    }
  }
  _nextDue = NO_DEADLINE;
}

NetTcpClient::eRefusal NetTcpClient::RefuseOldest(uint16_t replyId, eNetResultType code,
                                                  engine::RoutineHandle* caller) {
  Entry* entry = FindEntry(replyId);
  if (!entry || entry->pending.empty()) return eRefusal::NoneWaiting;
  const bool late = entry->pending.front().late;
  if (caller) *caller = entry->pending.front().caller;
  RecvCompletion completion = std::move(entry->pending.front().completion);
  entry->pending.pop_front();
  if (late) return eRefusal::Late;
  if (!completion.Refused(code)) return eRefusal::NoResultField;
  return eRefusal::Completed;
}

void NetTcpClient::RegisterStandingRecvPacketCallback(uint16_t replyId, RecvCompletion completion) {
  EntryOf(replyId).standing = std::move(completion);
}

void NetTcpClient::RemoveRecvPairPacketCallback(uint16_t replyId) {
  if (Entry* entry = FindEntry(replyId)) entry->standing = {};
}

size_t NetTcpClient::PendingCount(uint16_t replyId) const {
  const Entry* entry = FindEntry(replyId);
  return entry ? entry->pending.waiting() : 0;
}

size_t NetTcpClient::PendingCount() const {
  size_t count = 0;
  for (const auto& [id, entry] : _recvPacketCallbacks) count += entry.pending.waiting();
  return count;
}

size_t NetTcpClient::InFlightCount() const {
  size_t count = 0;
  for (const auto& [id, entry] : _recvPacketCallbacks)
    if (entry.pending.waiting() > 0) count += entry.pending.WaitingFrom(QueuedFrames(id));
  return count;
}

bool NetTcpClient::HasStanding(uint16_t replyId) const {
  const Entry* entry = FindEntry(replyId);
  return entry && static_cast<bool>(entry->standing);
}

void NetTcpClient::ClearPending() {
  for (auto& [id, entry] : _recvPacketCallbacks) entry.pending.clear();
  _crowdedOut.clear();
  _nextDue = NO_DEADLINE;
}

namespace {

// Frames in a row that fail to decode before the connection is taken for
// lost (frames that nothing reads neither count nor break the row).
constexpr int kUndecodedFramesLimit = 3;

}  // namespace

void NetTcpClient::Connect(int32_t serverType, const std::string& host, int32_t port, ConnectHook onConnect,
                           CloseHook onClose, SendHook onSend) {
  ClearPending();
  _undecodedRow = 0;
  Arvelin::NetTcpClientEx::Connect(serverType, host, port, std::move(onConnect), std::move(onClose), std::move(onSend));
}

uint32_t NetTcpClient::FrameWeight(const Arvelin::NetFrame& frame) const noexcept {
  const auto pid = static_cast<eNetRecvPID>(frame.pid());
  return pid == eNetRecvPID::NtfyCastSkill || pid == eNetRecvPID::NtfyCastSkillList ? 1 : 0;
}

void NetTcpClient::OnStub(const Arvelin::NetFrame& frame) {
  const uint64_t failedBefore = NetPacket::DecodeFailureCount();
  const int32_t pid = frame.pid();
  if (onRecvPacket()) {
    // One-shot: answered true, it is gone (unless it installed a new one).
    RecvPacketHook hook = std::move(onRecvPacket());
    onRecvPacket() = nullptr;
    const bool done = hook(pid);
    if (!done && !onRecvPacket()) onRecvPacket() = std::move(hook);
  }
  const auto bytes = frame.bytes();
  bool read = OnNotify(pid, bytes, Arvelin::NET_PACKET_HEADER_SIZE);
  if (!read) {
    if (Entry* found = FindEntry(static_cast<uint16_t>(pid))) {
      Entry& entry = *found;
      RecvCompletion completion;
      if (!entry.pending.empty()) {
        // A marker's late reply ends with it: its request was told already.
        completion = std::move(entry.pending.front().completion);
        entry.pending.pop_front();
      } else {
        completion = entry.standing;  // a copy: the call may replace it
      }
      // A failure inside a completion is not caught here: it ends this pump.
      if (completion) completion.Frame(bytes, Arvelin::NET_PACKET_HEADER_SIZE);
      read = static_cast<bool>(completion);
    }
  }
  int& row = _undecodedRow;
  if (NetPacket::DecodeFailureCount() == failedBefore) {
    if (read) row = 0;
    return;
  }
  if (++row < kUndecodedFramesLimit) return;
  row = 0;
  // Each frame's length was read from the one before: past a few frames that
  // read as nothing, the rest of the stream cannot be trusted either.
  Arvelin::NetLog::Error(runtime::Format(
      "{0} frames in a row did not decode: the stream is out of step; the connection is closed as a lost one",
      {kUndecodedFramesLimit}));
  Disconnect(true);
}

bool NetTcpClient::OnNotify(int32_t pid, std::span<const uint8_t> frame, int offset) {
  if (frame.empty()) return true;
  try {
    const auto delivered = DispatchPush(_nm, static_cast<uint32_t>(pid), frame, offset);
    return delivered.value_or(false);
  } catch (const std::exception& e) {
    // A push that fails is dropped; the frame goes on to the registry, where
    // nothing waits for a push id.
    Arvelin::NetLog::Error(runtime::Format("OnNotify {0}: {1}", {EnumText(static_cast<eNetRecvPID>(pid)), e.what()}));
    return false;
  }
}

void NetTcpClient::OnError(int32_t code, const std::string& text) { Arvelin::NetTcpClientEx::OnError(code, text); }

}  // namespace VORN
