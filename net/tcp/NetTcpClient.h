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
// reply meant for the one before.
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <type_traits>
#include <unordered_map>

#include "messages/common/Enums_generated.h"
#include "net/tcp/NetTcpClientEx.h"
#include "net/tcp/TcpClientNtfyManager.h"

namespace VORN {

// What waits for a reply id. onFrame is called with the whole reply frame
// (payload aligned) and the payload offset 5. onRefused, when set, is called
// in its place when the server refuses the request; it answers false when
// the reply record has no field to carry the refused code.
struct RecvCompletion {
  using FrameFn = std::function<void(std::span<const uint8_t> frame, int offset)>;
  using RefusedFn = std::function<bool(eNetResultType code)>;

  RecvCompletion() = default;
  template <class F>
    requires std::is_invocable_v<F&, std::span<const uint8_t>, int>
  RecvCompletion(F frame) : onFrame(std::move(frame)) {}
  RecvCompletion(FrameFn frame, RefusedFn refused) : onFrame(std::move(frame)), onRefused(std::move(refused)) {}
  explicit operator bool() const { return static_cast<bool>(onFrame); }

  FrameFn onFrame;
  RefusedFn onRefused;
};

class NetTcpClient : public Arvelin::NetTcpClientEx {
 public:
  // Requests of one reply id that may wait at once; past it the oldest is
  // dropped (its reply is long overdue).
  static constexpr size_t PENDING_LIMIT = 64;

  enum class eRefusal { NoneWaiting, Completed, NoResultField };

  NetTcpClient();
  explicit NetTcpClient(std::shared_ptr<const Arvelin::EncryptKeyTable> keys);

  void SetServerType(eNetServerType type) { _serverType = type; }
  eNetServerType GetServerType() const { return _serverType; }
  void SetNetworkManager(TcpClientNtfyManager* nm) { _nm = nm; }

  // A request's completion, after those already waiting for the id; where the
  // id has a standing completion, this one replaces it.
  void RegisterRecvPairPacketCallback(uint16_t replyId, RecvCompletion completion);
  // The standing completion of the id; replaces an earlier one.
  void RegisterStandingRecvPacketCallback(uint16_t replyId, RecvCompletion completion);
  // Removes the standing completion of the id (requests still waiting keep
  // their turn).
  void RemoveRecvPairPacketCallback(uint16_t replyId);
  // The oldest request waiting for the id leaves the queue and is told of
  // the refusal; a standing completion stays as it is.
  eRefusal RefuseOldest(uint16_t replyId, eNetResultType code);
  size_t PendingCount(uint16_t replyId) const;
  // Requests of every id still waiting for their reply.
  size_t PendingCount() const;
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

 private:
  struct Entry {
    std::deque<RecvCompletion> pending;
    RecvCompletion standing;
  };
  eNetServerType _serverType = eNetServerType::NONE;
  std::unordered_map<uint16_t, Entry> _recvPacketCallbacks;
  TcpClientNtfyManager* _nm = nullptr;
};

}  // namespace VORN
