#pragma once
// The chat hub client: invocations go out asynchronously and each caller's
// action runs once, on the main thread, with the server call that answers it
// (first in, first out per method; a call about another member answers
// nothing), or with a failure on an invocation error, a close or the
// time-out; one made while the hub is not connected fails with NOT_CONNECTED
// before the call returns. Server calls are copied into pooled records on the I/O thread
// and dispatched by Listen once per frame while connected; a Disconnect
// keeps them for the next connect.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "net/chat/ChatIds.h"
#include "net/chat/HubConnection.h"
#include "net/chat/HubProtocol.h"

namespace VORN {
class TcpClientNtfyManager;
}

namespace VORN::NetPacket {

class NetWSChatClient {
 public:
  using Action = std::function<void(const MsgData&)>;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr size_t MAX_QUEUE = 8192;   // records waiting for the main thread
  // Idle records kept: as many as can wait, so a burst that filled the
  // queue once is served from the pool ever after.
  static constexpr size_t MAX_POOL = MAX_QUEUE;
  static constexpr size_t MAX_PENDING = 1024; // invocations awaiting their answer
  static constexpr std::chrono::seconds RETIRE_WAIT{2};  // the destructor's wait for the I/O thread

  // The record pool's policy: a returned record is cleared and always kept.
  struct MsgDataPolicy {
    static MsgData* Create() { return new MsgData(); }
    static bool Return(MsgData& msg) {
      msg.Clear();
      return true;
    }
  };

  // Tests shorten the hub's times and trust their own authority.
  struct Settings {
    std::chrono::milliseconds invokeTimeout{10000};
    HubOptions hub;  // host and port are set by Connect
    Clock now = [] { return std::chrono::steady_clock::now(); };
  };

  NetWSChatClient();
  ~NetWSChatClient();

  void SetSettings(Settings settings) { _settings = std::move(settings); }
  void SetNetworkManager(TcpClientNtfyManager* nm) { _nm = nm; }
  // Queued on the main-thread queue after every automatic reconnection.
  void SetReauthenticate(std::function<void()> fn) { _reauth = std::move(fn); }
  // A failed connect is reported once to the login server: kind, text, detail.
  void SetClientLog(std::function<void(const std::string&, const std::string&, const std::string&)> fn) {
    _clientLog = std::move(fn);
  }
  // The player's family uid as the I/O thread sees it (set on the main thread).
  void SetFamilyUid(uint64_t uid) { _familyUid.store(uid); }

  void Connect(const std::string& ip, uint16_t port, std::function<void()> onConnected,
               std::function<void(int32_t, const std::string&)> onClosed);
  void Disconnect();
  void Listen();
  // Drops what the server sent and nobody has seen (a new login).
  void ClearQueue();

  bool IsConnect() const { return _isConnect.load(); }
  bool IsDisconnecting() const { return _isDisconnecting.load(); }
  bool IsReconnecting() const { return _isReconnecting.load(); }
  size_t PendingInvocations() const { return _dicAction.size(); }
  // Records waiting for the main thread.
  size_t QueuedRecords() {
    std::lock_guard lock(_queueLock);
    return msgQue.size();
  }
  // Records made since the start; a client that keeps pace makes none.
  uint64_t RecordsMade() const { return _recordsMade.load(); }

  void Token(const std::string& accountId, const std::string& authKey, Action onAction);
  void AuthWithBlockList(const std::vector<uint8_t>& token, int32_t worldId, const std::string& familyName,
                         Action onAction);
  void BlockAdd(uint64_t otherUserUid, Action onAction);
  void BlockRemove(uint64_t otherUserUid, Action onAction);
  void BlockList(Action onAction);
  void EnterWorld(Action onAction);
  void ExitWorld(Action onAction);
  void ChangeWorldChannel(int32_t channel, Action onAction);
  void EnterTerrain(int32_t terrainId, Action onAction);
  void ExitTerrain(Action onAction);
  void ChangeTerrain(int32_t terrainId, Action onAction);
  void EnterGuild(uint64_t guildUid, Action onAction);
  void ExitGuild(Action onAction);
  void EnterParty(uint64_t partyUid, Action onAction);
  void ExitParty(Action onAction);
  void ChatWhisper(uint64_t userUid, const std::string& msg, Action onAction);
  void ChatWhisperByName(const std::string& familyName, const std::string& msg, Action onAction);
  void ChatWorld(const std::string& msg, Action onAction);
  void ChatTerrain(const std::string& msg, Action onAction);
  void ChatGuild(const std::string& msg, Action onAction);
  void ChatParty(const std::string& msg, Action onAction);
  void FriendRequest(uint64_t userUid, Action onAction);
  void FriendPermission(uint64_t userUid, Action onAction);
  void FriendRemove(uint64_t userUid, Action onAction);
  void FriendList(int32_t revision, Action onAction);
  void FamilyName(const std::vector<uint64_t>& userUids, Action onAction);
  void FamilyNameList(int32_t worldId, const std::vector<uint64_t>& userUids, Action onAction);
  void Ping(Action onAction);

 private:
  struct Pending {
    C2CH::eNetRecvPID reply;
    Action action;
    std::chrono::steady_clock::time_point deadline;
  };
  // One entry of the record queue: a server call, or an invocation that
  // the server reported failed (kept in line with the calls before it).
  struct Queued {
    uint64_t generation = 0;
    MsgData* msg = nullptr;
    uint64_t failedInvocation = 0;
  };
  struct Control {
    enum class Kind { Resolved, Open, StartFailed, Reconnecting, Reconnected, Closed } kind = Kind::Open;
    uint64_t generation = 0;
    HubError error;
    std::string text;
  };

  void Invoke(C2CH::eNetRecvPID reply, const std::string& method, const nlohmann::json& arguments,
              Action onAction);
  // Answers an invocation that was not sent, inside the call.
  static void Refuse(C2CH::eNetRecvPID reply, eNetResultType result, const Action& onAction);
  void OnServerMessage(uint64_t generation, const HubMessage& msg, const nlohmann::json& arguments);
  void PushControl(Control::Kind kind, uint64_t generation, const HubError* error = nullptr, std::string text = {});
  void Enqueue(Queued q);
  MsgData* TakeRecord();
  void ReturnRecord(MsgData* msg);
  void Dispatch();
  void RunControl();
  void LogOverLimit(const HubError& error);
  void Answer(MsgData& msg);
  void Fail(uint64_t invocationId, eNetResultType result);
  void FailAll(eNetResultType result);
  void SweepTimeouts();
  void DropQueue();

  Settings _settings;
  TcpClientNtfyManager* _nm = nullptr;
  std::function<void()> _reauth;
  std::shared_ptr<std::atomic<bool>> _reauthQueued = std::make_shared<std::atomic<bool>>(false);
  std::function<void(const std::string&, const std::string&, const std::string&)> _clientLog;
  std::shared_ptr<HubConnection> _connection;
  // Stopped connections the I/O thread may still be releasing.
  std::vector<std::shared_future<void>> _retired;
  std::function<void(int32_t, const std::string&)> _onClosedNext;  // of the live connection
  std::function<void(int32_t, const std::string&)> _onClosed;      // stored by the last close
  std::function<void()> _onConnected;
  std::string _host;

  std::mutex _queueLock;
  std::deque<Queued> msgQue;
  std::deque<Control> _controls;
  bool _overflowReported = false;
  bool _overLimitLogged = false;  // main thread; once per Connect
  std::mutex _poolLock;
  std::vector<std::unique_ptr<MsgData>> msgPool;
  std::atomic<uint64_t> _recordsMade{0};

  std::atomic<uint64_t> _generation{0};
  std::atomic<uint64_t> _familyUid{0};
  std::atomic<bool> _isConnect{false};
  std::atomic<bool> _isDisconnecting{true};
  std::atomic<bool> _isReconnecting{false};

  // The hub method names, as the server knows them.
#define VORN_CHAT_NAME_FIELD(name, field, send, reply, args) const std::string field{#name};
  VORN_CHAT_HUB_METHODS(VORN_CHAT_NAME_FIELD)
#undef VORN_CHAT_NAME_FIELD

  uint64_t _nextInvocation = 0;
  // The reply-action table: each invocation's action until the server call
  // that answers it, a failure or the time-out.
  std::unordered_map<uint64_t, Pending> _dicAction;
  // The one-element argument list the four channel sends reuse.
  std::unique_ptr<nlohmann::json> OBJECT_CHAT;
  std::unordered_map<uint8_t, std::deque<uint64_t>> _pendingByMethod;
};

}  // namespace VORN::NetPacket
