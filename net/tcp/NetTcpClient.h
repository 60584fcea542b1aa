#pragma once
// The game's framed connection: routes every received frame to the push
// handler of its id or to the completion waiting for that reply id.
//
// Completions of one reply id wait in a first-in first-out queue: the server
// answers in order on one connection, so the oldest waiting request gets the
// next reply of its id. A standing completion (registered at start-up for
// replies that also come unasked) serves a reply that arrives while nothing
// waits; a request registered under such an id becomes its standing
// completion from then on. Waiting completions are dropped when a new connection starts,
// because the old connection's replies can no longer come. A request the
// server refuses (NtfyErrorMsg) gets no reply: its completion leaves the
// queue with the refusal, or every later caller of the id would get the
// reply meant for the one before. A request whose reply is overdue is told
// so (TakeOverdue) and leaves a marker in its turn, which takes its late
// reply or refusal, for the same reason.
#include <cstdint>
#include <algorithm>
#include <functional>
#include <limits>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Routine.h"
#include "messages/common/Enums_generated.h"
#include "net/tcp/NetTcpClientEx.h"
#include "net/tcp/TcpClientNtfyManager.h"

namespace VORN {

// What waits for a reply id. onFrame is called with the whole reply frame
// (payload aligned) and the payload offset 5. onRefused, when set, is called
// in its place when the server refuses the request; it answers false when
// the reply record has no field to carry the refused code.
//
// A request's own completion (Held) keeps its reply handler inside the
// completion instead of in two heap-held closures: a send allocates nothing.
class RecvCompletion {
 public:
  using FrameFn = std::function<void(std::span<const uint8_t> frame, int offset)>;
  using RefusedFn = std::function<bool(eNetResultType code)>;

  RecvCompletion() = default;
  template <class F>
    requires std::is_invocable_v<F&, std::span<const uint8_t>, int>
  RecvCompletion(F frame) : onFrame(std::move(frame)) {}
  RecvCompletion(FrameFn frame, RefusedFn refused) : onFrame(std::move(frame)), onRefused(std::move(refused)) {}

  // Handler is a std::function; OnFrame and OnRefused are called with it in
  // place of onFrame and onRefused.
  template <class Handler, void (*OnFrame)(const Handler&, std::span<const uint8_t>, int),
            bool (*OnRefused)(const Handler&, eNetResultType)>
  static RecvCompletion Held(Handler handler) {
    static_assert(sizeof(Handler) <= sizeof(HeldStorage) && alignof(Handler) <= alignof(HeldStorage));
    RecvCompletion c;
    ::new (static_cast<void*>(c.held_.bytes)) Handler(std::move(handler));
    c.heldOps_ = &HeldOpsOf<Handler, OnFrame, OnRefused>::kOps;
    return c;
  }

  RecvCompletion(const RecvCompletion& o) : onFrame(o.onFrame), onRefused(o.onRefused) { CopyHeld(o); }
  RecvCompletion(RecvCompletion&& o) noexcept : onFrame(std::move(o.onFrame)), onRefused(std::move(o.onRefused)) {
    MoveHeld(o);
  }
  RecvCompletion& operator=(const RecvCompletion& o) {
    if (this != &o) {
      RecvCompletion copy(o);
      *this = std::move(copy);
    }
    return *this;
  }
  RecvCompletion& operator=(RecvCompletion&& o) noexcept {
    if (this != &o) {
      ResetHeld();
      onFrame = std::move(o.onFrame);
      onRefused = std::move(o.onRefused);
      MoveHeld(o);
    }
    return *this;
  }
  ~RecvCompletion() { ResetHeld(); }
  // Empty again, as a new one.
  void Reset() noexcept {
    ResetHeld();
    onFrame = nullptr;
    onRefused = nullptr;
  }

  explicit operator bool() const { return heldOps_ != nullptr || static_cast<bool>(onFrame); }
  // The reply frame reaches the completion (which must be set).
  void Frame(std::span<const uint8_t> frame, int offset) const {
    if (heldOps_)
      heldOps_->frame(held_.bytes, frame, offset);
    else
      onFrame(frame, offset);
  }
  // The refusal reaches the completion; false when it has no use for it.
  bool Refused(eNetResultType code) const {
    if (heldOps_) return heldOps_->refused(held_.bytes, code);
    return onRefused && onRefused(code);
  }

  FrameFn onFrame;
  RefusedFn onRefused;

 private:
  struct HeldOps {
    void (*frame)(const void*, std::span<const uint8_t>, int);
    bool (*refused)(const void*, eNetResultType);
    void (*copy)(void* to, const void* from);
    void (*move)(void* to, void* from) noexcept;
    void (*destroy)(void*) noexcept;
  };
  template <class H, void (*OnFrame)(const H&, std::span<const uint8_t>, int),
            bool (*OnRefused)(const H&, eNetResultType)>
  struct HeldOpsOf {
    static void Frame(const void* p, std::span<const uint8_t> f, int o) { OnFrame(*static_cast<const H*>(p), f, o); }
    static bool Refused(const void* p, eNetResultType c) { return OnRefused(*static_cast<const H*>(p), c); }
    static void Copy(void* to, const void* from) { ::new (to) H(*static_cast<const H*>(from)); }
    static void Move(void* to, void* from) noexcept { ::new (to) H(std::move(*static_cast<H*>(from))); }
    static void Destroy(void* p) noexcept { static_cast<H*>(p)->~H(); }
    static constexpr HeldOps kOps{&Frame, &Refused, &Copy, &Move, &Destroy};
  };
  // Room for one std::function (all have the same size).
  struct HeldStorage {
    alignas(std::function<void()>) unsigned char bytes[sizeof(std::function<void()>)];
  };

  void CopyHeld(const RecvCompletion& o) {
    if (!o.heldOps_) return;
    o.heldOps_->copy(held_.bytes, o.held_.bytes);
    heldOps_ = o.heldOps_;
  }
  void MoveHeld(RecvCompletion& o) noexcept {
    if (!o.heldOps_) return;
    o.heldOps_->move(held_.bytes, o.held_.bytes);
    heldOps_ = o.heldOps_;
    o.ResetHeld();
  }
  void ResetHeld() noexcept {
    if (!heldOps_) return;
    heldOps_->destroy(held_.bytes);
    heldOps_ = nullptr;
  }

  HeldStorage held_;
  const HeldOps* heldOps_ = nullptr;
};

// One request's wait for its reply: the completion, when the reply is due,
// the request it answers and the routine that sent it (which goes on to
// answer the player when the completion only hands it the reply). A request whose reply did not come in time leaves a
// marker without a completion in its turn, until its late reply or the
// marker's own end takes it out: that late reply must not reach the request
// after it.
struct PendingSlot {
  RecvCompletion completion;
  double due = std::numeric_limits<double>::infinity();  // for a marker: when it goes
  uint16_t sendId = 0;
  bool late = false;
  engine::RoutineHandle caller;
};

// The waits for one reply id, oldest first. Its storage grows to the most
// that waited at once (at most the client's limit) and is kept.
class PendingCompletions {
 public:
  bool empty() const { return count_ == 0; }
  // Slots taken, markers included.
  size_t size() const { return count_; }
  // Requests still waiting (markers left out).
  size_t waiting() const { return count_ - late_; }
  PendingSlot& front() { return slots_[head_]; }
  // The i-th oldest slot (i < size()).
  PendingSlot& at(size_t i) { return slots_[Next(head_, i)]; }
  const PendingSlot& at(size_t i) const { return slots_[Next(head_, i)]; }
  // Requests still waiting among the slots from the i-th oldest on.
  size_t WaitingFrom(size_t i) const {
    size_t n = 0;
    for (; i < count_; ++i) n += !at(i).late;
    return n;
  }
  void pop_front() {
    PendingSlot& s = slots_[head_];
    if (s.late) --late_;
    s = PendingSlot{};
    head_ = Next(head_, 1);
    --count_;
  }
  // The caller keeps size() below `limit`.
  void push_back(PendingSlot&& s, size_t limit) {
    if (count_ == slots_.size()) Grow(limit);
    late_ += s.late;
    slots_[Next(head_, count_)] = std::move(s);
    ++count_;
  }
  // The slot's request leaves its completion and becomes a marker until `markerEnd`.
  RecvCompletion MarkLate(PendingSlot& s, double markerEnd) {
    RecvCompletion c = std::move(s.completion);
    s.completion.Reset();
    if (!s.late) ++late_;
    s.late = true;
    s.due = markerEnd;
    return c;
  }
  void clear() {
    while (!empty()) pop_front();
    head_ = 0;
  }
  // Storage for the first waits made now.
  void Reserve(size_t limit) {
    if (slots_.empty()) Grow(limit);
  }

 private:
  // The slot `by` after `at`, around the ring (by <= size).
  size_t Next(size_t at, size_t by) const {
    const size_t i = at + by;
    return i >= slots_.size() ? i - slots_.size() : i;
  }
  void Grow(size_t limit) {
    const size_t n = slots_.empty() ? 4 : std::min(slots_.size() * 2, limit);
    std::vector<PendingSlot> grown(n < count_ + 1 ? count_ + 1 : n);
    for (size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) % slots_.size()]);
    slots_ = std::move(grown);
    head_ = 0;
  }
  std::vector<PendingSlot> slots_;
  size_t head_ = 0, count_ = 0, late_ = 0;
};

class NetTcpClient : public Arvelin::NetTcpClientEx {
 public:
  // Requests of one reply id that may wait at once; past it the oldest is
  // handed out with the overdue ones and leaves a marker for its reply.
  static constexpr size_t PENDING_LIMIT = 64;
  // Slots of one reply id, markers included.
  static constexpr size_t SLOT_LIMIT = 2 * PENDING_LIMIT;

  enum class eRefusal { NoneWaiting, Completed, NoResultField, Late };

  NetTcpClient();
  explicit NetTcpClient(std::shared_ptr<const Arvelin::EncryptKeyTable> keys);

  void SetServerType(eNetServerType type) { _serverType = type; }
  eNetServerType GetServerType() const { return _serverType; }
  void SetNetworkManager(TcpClientNtfyManager* nm) { _nm = nm; }

  static constexpr double NO_DEADLINE = std::numeric_limits<double>::infinity();

  // A request's completion, after those already waiting for the id; where the
  // id has a standing completion, this one replaces it. `deadline` is when the
  // reply is overdue (TakeOverdue's clock); `sendId` names the request and
  // `caller` the routine that sent it, if any.
  void RegisterRecvPairPacketCallback(uint16_t replyId, RecvCompletion&& completion, double deadline = NO_DEADLINE,
                                      uint16_t sendId = 0, engine::RoutineHandle caller = {});
  // Makes the id's waits ready before its first request.
  void ReserveReply(uint16_t replyId) { EntryOf(replyId).pending.Reserve(PENDING_LIMIT); }
  // A request whose reply did not come by its deadline.
  struct Overdue {
    uint16_t sendId = 0;
    uint16_t replyId = 0;
    RecvCompletion completion;
    bool crowdedOut = false;  // ended by the limit of its id, not by its deadline
  };
  // Takes out into `out` every request overdue at `now`, oldest first per id,
  // after those crowded out since the last call; each leaves a marker that
  // drops its late reply, kept until now + `markerLife` (a crowded-out one's
  // until the deadline of the request that crowded it out). Markers past
  // their end go.
  void TakeOverdue(double now, double markerLife, std::vector<Overdue>& out);
  // Takes out every request still waiting, oldest first per id, and drops the
  // markers: a connection being replaced answers none of them.
  void TakeWaiting(std::vector<Overdue>& out);
  // The standing completion of the id; replaces an earlier one.
  void RegisterStandingRecvPacketCallback(uint16_t replyId, RecvCompletion completion);
  // Removes the standing completion of the id (requests still waiting keep
  // their turn).
  void RemoveRecvPairPacketCallback(uint16_t replyId);
  // The oldest request waiting for the id leaves the queue and is told of
  // the refusal; a standing completion stays as it is. The refusal of a
  // request already told of its time-out only takes its marker out (Late).
  // `caller`, when given, is set to the routine that sent the request before
  // its completion runs.
  eRefusal RefuseOldest(uint16_t replyId, eNetResultType code, engine::RoutineHandle* caller = nullptr);
  size_t PendingCount(uint16_t replyId) const;
  // Requests of every id still waiting for their reply (not those already
  // told of their time-out).
  size_t PendingCount() const;
  // Of those, the ones whose reply this connection has not received yet: a
  // reply queued for the next dispatch answers the oldest slot, a marker's
  // included (main thread).
  size_t InFlightCount() const;
  bool HasStanding(uint16_t replyId) const;
  void ClearPending();

  void Listen() { Dispatch(); }
  // Handles the frame as a push; true when it was one.
  bool OnNotify(int32_t pid, std::span<const uint8_t> frame, int offset);

  void Connect(int32_t serverType, const std::string& host, int32_t port, ConnectHook onConnect, CloseHook onClose,
               SendHook onSend) override;

 protected:
  void OnStub(const Arvelin::NetFrame& frame) override;
  void OnError(int32_t code, const std::string& text) override;
  // A strike (a cast landing, with its hits, its numbers and its sounds)
  // weighs 1: a pack's strikes of one moment are shown over a few frames. A
  // list of them weighs 1 too: its entries are not cut.
  uint32_t FrameWeight(const Arvelin::NetFrame& frame) const noexcept override;

 private:
  struct Entry {
    PendingCompletions pending;
    RecvCompletion standing;
  };
  // The entry of the id, made when missing. The last one found is kept: a
  // request and its reply look up the same id (map nodes never move).
  Entry& EntryOf(uint16_t replyId);
  Entry* FindEntry(uint16_t replyId) const;
  void TakeCrowdedOut(std::vector<Overdue>& out);

  eNetServerType _serverType = eNetServerType::NONE;
  std::unordered_map<uint16_t, Entry> _recvPacketCallbacks;
  mutable uint16_t _lastId = 0;
  mutable Entry* _lastEntry = nullptr;
  // No slot is due before this (it may be early, never late).
  double _nextDue = NO_DEADLINE;
  // Requests crowded out since the last TakeOverdue, still to be told: one
  // per request sent past its id's limit, each a frame the send queue's
  // bound let out.
  std::vector<Overdue> _crowdedOut;
  TcpClientNtfyManager* _nm = nullptr;
  // Frames in a row of this connection that failed to decode; a new
  // connection starts its own row.
  int _undecodedRow = 0;
};

}  // namespace VORN
