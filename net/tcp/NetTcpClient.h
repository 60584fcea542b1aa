#pragma once
// The game's framed connection: routes every received frame to the push
// handler of its id or to the completion waiting for that reply id.
//
// Completions of one reply id wait in a first-in first-out queue: the server
// answers in order on one connection, so the oldest waiting request gets the
// next reply of its id. A standing completion (registered at start-up for
// replies that also come unasked) serves a reply that arrives while nothing
// waits. Waiting completions are dropped when a new connection starts,
// because the old connection's replies can no longer come.
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <unordered_map>

#include "messages/common/Enums_generated.h"
#include "net/tcp/NetTcpClientEx.h"
#include "net/tcp/TcpClientNtfyManager.h"

namespace VORN {

// Called with the whole frame (payload aligned) and the payload offset 5.
using RecvCompletion = std::function<void(std::span<const uint8_t> frame, int offset)>;

class NetTcpClient : public Arvelin::NetTcpClientEx {
 public:
  NetTcpClient();
  explicit NetTcpClient(std::shared_ptr<const Arvelin::EncryptKeyTable> keys);

  void SetServerType(eNetServerType type) { _serverType = type; }
  eNetServerType GetServerType() const { return _serverType; }
  void SetNetworkManager(TcpClientNtfyManager* nm) { _nm = nm; }

  // A request's completion, after those already waiting for the id.
  void RegisterRecvPairPacketCallback(uint16_t replyId, RecvCompletion completion);
  // The standing completion of the id; replaces an earlier one.
  void RegisterStandingRecvPacketCallback(uint16_t replyId, RecvCompletion completion);
  // Removes the standing completion of the id (requests still waiting keep
  // their turn).
  void RemoveRecvPairPacketCallback(uint16_t replyId);
  size_t PendingCount(uint16_t replyId) const;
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
