#pragma once
// The start screen's road from the title touch to the game server: the
// world queue over HTTPS (polling while the world is full), the world
// connection and CheckAuth, the web-API token, the game connection, Connect
// and the barrack information. Every wait has a limit: past it, or on a
// reply that leaves nothing to wait for, the error is shown, the connection
// state reset and the sign-in stage started again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "messages/common/Records_records.h"
#include "messages/common/Enums_generated.h"

namespace engine {
class Behaviour;
}

namespace VORN::Experimental {

class StartMainLogin;

class StartMainConnect {
 public:
  // Seconds each step may wait for its connection or reply: past the network
  // layer's own time-outs (a TCP connection or reply 60 s, a web exchange
  // with its retries 75 s), which end a silent step first and are shown; a
  // reply they would still deliver is never taken for silence. Only a step
  // nothing else ends (a web failure whose handler is never called) meets it.
  static constexpr float WAIT_TIME_OUT = 90.0f;

  struct Hooks {
    std::function<void(int32_t)> openQueuePopup;    // queue number
    std::function<void(int32_t)> updateQueuePopup;  // an open popup only
    std::function<void()> closeQueuePopup;
    std::function<void()> closeServerSelect;
    std::function<void()> openServerSelect;
    std::function<void()> startLoginStep;  // the start mode's sign-in step
    std::function<std::string()> languageValue;
  };

  // `owner` runs the routines; `login` holds the chosen world and the
  // maintenance table. Both outlive this object.
  StartMainConnect(engine::Behaviour& owner, StartMainLogin& login, Hooks hooks = {});
  ~StartMainConnect();

  void SetWaitTimeOut(float seconds) { _waitTimeOut = seconds; }
  void SetHooks(Hooks hooks) { _hooks = std::move(hooks); }

  void OnClickBtn_TouchToScreen();
  void StartConnectToWorldServer(const std::string& ip, int32_t port);
  void InitConnect();
  // The world choice moved to another queue server while queued.
  void SetWorldQueueServerChanged() { _isWorldQueueServerChanged = true; }
  // A world was applied: another one than before must pass the queue anew.
  void OnWorldChosen(bool changed);

  bool WaitUntil_PassedWorldQueue() const;
  bool WaitUntil_CompleteCheckAuth() const { return _isCompleteCheckAuth; }
  bool WaitUntil_RecvHttpToken() const { return _isRecvHttpToken; }
  bool WaitUntil_CompleteConnect() const { return _isCompleteConnect; }
  bool IsCreatedFamily() const { return _isCreatedFamily; }
  bool IsSelectedCharacter() const { return _isSelectedCharacter; }
  bool IsBlockTouchToStart() const { return _isBlockTouchToStart; }
  bool IsBlockServerSelect() const { return _isBlockServerSelect; }
  bool IsQueuePolling() const { return _hasQueuePoll; }
  int32_t CurrentQueueNumber() const { return _queueNumber; }
  eNetResultType LastCheckAuthResult() const { return _lastCheckAuthResult; }

  // The key's fingerprint for logs: the first 4 hex digits of its SHA-256.
  static std::string KeyFingerprint(const std::string& key);
  // A port a connection can use: 1 to 65535.
  static bool IsUsablePort(uint32_t port) { return port >= 1 && port <= 65535; }

 private:
  engine::Routine ConnectToWorldServer(std::string ip, int32_t port);
  engine::Routine WorldQueueProcess(std::string ip, int32_t port);
  engine::Routine QueuePoll(int32_t queueNumber);
  engine::Routine ConnectToGameServer(std::string ip, int32_t port);
  // Waits for `done` at most the wait limit; false (and the road reset)
  engine::Routine WaitStep(std::function<bool()> done, const char* what, bool* ok);
  void SendPkt_CheckAuth();
  void FailAndReturnToLogin(eNetResultType result, const std::string& why);
  bool Alive(uint64_t sequence) const { return sequence == _sequence; }

  engine::Behaviour& _owner;
  StartMainLogin& _login;
  Hooks _hooks;
  float _waitTimeOut = WAIT_TIME_OUT;
  std::shared_ptr<NetPacket::sNetServerInfoT> _worldServerInfo;
  std::shared_ptr<NetPacket::sNetServerInfoT> _channelServerInfo;
  engine::RoutineHandle _connectHandle;
  engine::RoutineHandle _queuePollHandle;
  bool _hasQueuePoll = false;
  int32_t _queueNumber = 0;
  // Bumped by every reset: a reply of an earlier road is dropped.
  uint64_t _sequence = 0;
  uint64_t _pollSerial = 0;
  bool _failed = false;
  eNetResultType _lastCheckAuthResult = eNetResultType::SUCCESS;
  bool _isWorldQueueServerChanged = false;
  bool _isCompleteCheckAuth = false;
  bool _isRecvHttpToken = false;
  bool _isCompleteConnect = false;
  bool _isCreatedFamily = false;
  bool _isSelectedCharacter = false;
  bool _isBlockTouchToStart = false;
  bool _isBlockServerSelect = false;
  bool _isUnregistered = false;
  bool _isBarrackAnswered = false;
};

}  // namespace VORN::Experimental
