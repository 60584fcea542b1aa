#include "net/tcp/NetTcpClient.h"

#include <exception>

#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/SignIn_records.h"
#include "net/tcp/NetDecode.h"

namespace VORN {

using namespace NetPacket::C2S;

NetTcpClient::NetTcpClient() = default;

NetTcpClient::NetTcpClient(std::shared_ptr<const Arvelin::EncryptKeyTable> keys)
    : Arvelin::NetTcpClientEx(std::move(keys)) {}

void NetTcpClient::RegisterRecvPairPacketCallback(uint16_t replyId, RecvCompletion completion) {
  _recvPacketCallbacks[replyId].pending.push_back(std::move(completion));
}

void NetTcpClient::RegisterStandingRecvPacketCallback(uint16_t replyId, RecvCompletion completion) {
  _recvPacketCallbacks[replyId].standing = std::move(completion);
}

void NetTcpClient::RemoveRecvPairPacketCallback(uint16_t replyId) {
  auto it = _recvPacketCallbacks.find(replyId);
  if (it != _recvPacketCallbacks.end()) it->second.standing = nullptr;
}

size_t NetTcpClient::PendingCount(uint16_t replyId) const {
  auto it = _recvPacketCallbacks.find(replyId);
  return it == _recvPacketCallbacks.end() ? 0 : it->second.pending.size();
}

bool NetTcpClient::HasStanding(uint16_t replyId) const {
  auto it = _recvPacketCallbacks.find(replyId);
  return it != _recvPacketCallbacks.end() && static_cast<bool>(it->second.standing);
}

void NetTcpClient::ClearPending() {
  for (auto& [id, entry] : _recvPacketCallbacks) entry.pending.clear();
}

void NetTcpClient::Connect(int32_t serverType, const std::string& host, int32_t port, ConnectHook onConnect,
                           CloseHook onClose, SendHook onSend) {
  ClearPending();
  Arvelin::NetTcpClientEx::Connect(serverType, host, port, std::move(onConnect), std::move(onClose), std::move(onSend));
}

void NetTcpClient::OnStub(const Arvelin::NetFrame& frame) {
  const int32_t pid = frame.pid();
  if (onRecvPacket()) {
    // One-shot: answered true, it is gone (unless it installed a new one).
    RecvPacketHook hook = std::move(onRecvPacket());
    onRecvPacket() = nullptr;
    const bool done = hook(pid);
    if (!done && !onRecvPacket()) onRecvPacket() = std::move(hook);
  }
  const auto bytes = frame.bytes();
  if (OnNotify(pid, bytes, Arvelin::NET_PACKET_HEADER_SIZE)) return;
  auto it = _recvPacketCallbacks.find(static_cast<uint16_t>(pid));
  if (it == _recvPacketCallbacks.end()) return;
  Entry& entry = it->second;
  RecvCompletion completion;
  if (!entry.pending.empty()) {
    completion = std::move(entry.pending.front());
    entry.pending.pop_front();
  } else {
    completion = entry.standing;  // a copy: the call may replace it
  }
  // A failure inside a completion is not caught here: it ends this pump.
  if (completion) completion(bytes, Arvelin::NET_PACKET_HEADER_SIZE);
}

namespace {

template <class Table, class Record>
bool Deliver(std::span<const uint8_t> frame, int offset, TcpClientNtfyManager* nm,
             void (TcpClientNtfyManager::*handler)(std::shared_ptr<Record>)) {
  auto record = DecodePayload<Table>(frame, offset);
  if (!record) return false;
  if (nm) (nm->*handler)(std::move(record));
  return true;
}

}  // namespace

bool NetTcpClient::OnNotify(int32_t pid, std::span<const uint8_t> frame, int offset) {
  if (frame.empty()) return true;
  try {
    switch (static_cast<eNetRecvPID>(pid)) {
      case eNetRecvPID::NtfyCharacterList:
        return Deliver<sNetRecv_NtfyCharacterList>(frame, offset, _nm, &TcpClientNtfyManager::OnNtfyCharacterList);
      case eNetRecvPID::NtfyUserKick:
        return Deliver<sNetRecv_NtfyUserKick>(frame, offset, _nm, &TcpClientNtfyManager::OnNtfyUserKick);
      case eNetRecvPID::NtfyAdminCheatResultMsg:
        return Deliver<sNetRecv_NtfyAdminCheatResultMsg>(frame, offset, _nm,
                                                         &TcpClientNtfyManager::OnNtfyAdminCheatResultMsg);
      case eNetRecvPID::NtfyErrorMsg:
        return Deliver<sNetRecv_NtfyErrorMsg>(frame, offset, _nm, &TcpClientNtfyManager::OnNtfyErrorMsg);
      default:
        return false;
    }
  } catch (const std::exception&) {
    // A push that fails is dropped; the frame goes on to the registry, where
    // nothing waits for a push id.
    return false;
  }
}

void NetTcpClient::OnError(int32_t code, const std::string& text) { Arvelin::NetTcpClientEx::OnError(code, text); }

}  // namespace VORN
