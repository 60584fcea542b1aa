#pragma once
// Asynchronous TCP client under every framed connection. Socket work runs on
// the network I/O thread; connect results, received frames and close
// reports wait in queues until the owner calls Dispatch on the main thread,
// where every hook runs. Frames that arrived before the peer closed (or the
// socket failed) are delivered before the close report; only the owner's own
// Disconnect drops what is unread. Past RECV_QUEUE_LIMIT unread bytes the
// socket is not read until Dispatch catches up, so a slow main thread holds
// the peer back instead of losing frames or memory.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/FrameCutter.h"
#include "net/tcp/NetFrame.h"

namespace Arvelin {

class NetTcpClientEx {
 public:
  static constexpr int TIME_OUT = 60000;  // milliseconds
  static constexpr int RECV_BUFFER_SIZE = 65535;
  static constexpr int READ_BUFFER_SIZE = 524280;
  // Tries of name resolution before an attempt fails.
  static constexpr int RESOLVE_TRY_COUNT = 3;
  // Received bytes waiting for Dispatch past which the socket is not read
  // until the main thread catches up.
  static constexpr size_t RECV_QUEUE_LIMIT = 4 * 1024 * 1024;
  // Frame bytes waiting behind the write under way past which the peer counts
  // as reading nothing: the connection fails rather than the backlog growing.
  static constexpr size_t SEND_QUEUE_LIMIT = 4 * 1024 * 1024;

  enum class eConnectType : int32_t { Disconnected = 0, Connected = 1 };
  enum class eDispatch : uint8_t { Connected = 0, Closed = 1, Received = 2 };

  using ConnectHook = std::function<void(bool connected)>;
  using CloseHook = std::function<void(int32_t serverType, const std::string& host, int32_t port, bool isError)>;
  using SendHook = std::function<void(int32_t pid)>;
  using RecvPacketHook = std::function<bool(int32_t pid)>;

  struct stSendData {
    int32_t SendPid = 0;
    std::vector<uint8_t> Buffer;
    int32_t BufferSize = 0;
    int32_t SentSize = 0;
    void Set(int32_t pid, std::span<const uint8_t> bytes) {
      SendPid = pid;
      Buffer.assign(bytes.begin(), bytes.end());
      BufferSize = static_cast<int32_t>(bytes.size());
      SentSize = 0;
    }
    // A frame behind those held, written with them.
    void Append(int32_t pid, std::span<const uint8_t> bytes) {
      SendPid = pid;
      Buffer.insert(Buffer.end(), bytes.begin(), bytes.end());
      BufferSize = static_cast<int32_t>(Buffer.size());
    }
  };

  struct stRecvData {
    eDispatch eDispatchType = eDispatch::Received;
    uint8_t flag = 0;  // connect flag, or 1 for a close caused by an error
    NetFrame Bytes;    // one whole frame for Received
  };

  // Takes the shared key table (EncryptKeyTable::Shared) unless one is given.
  NetTcpClientEx();
  explicit NetTcpClientEx(std::shared_ptr<const EncryptKeyTable> keys);
  virtual ~NetTcpClientEx();
  NetTcpClientEx(const NetTcpClientEx&) = delete;
  NetTcpClientEx& operator=(const NetTcpClientEx&) = delete;

  virtual void Connect(int32_t serverType, const std::string& host, int32_t port, ConnectHook onConnect,
                       CloseHook onClose, SendHook onSend);
  // The owner closes the connection: frames not yet dispatched are dropped
  // and a close report is queued; false when it was not connected (nothing
  // is reported then).
  bool Disconnect(bool isError);
  // Queue a whole frame for writing; dropped (false) while not connected or
  // when it is not a well-formed frame of at most 65535 bytes.
  virtual bool Send(int32_t pid, std::span<const uint8_t> frame);
  virtual bool CopyPendingSendPacketBuffer(int32_t pid, std::span<const uint8_t> frame, int32_t size);
  // Main thread, once per frame: delivers the queued reports.
  virtual void Dispatch();

  // List entries the frame handlers of one Dispatch take on: a burst of
  // big lists is spread over the next frames instead of stalling one.
  static constexpr uint32_t DISPATCH_ENTRY_BUDGET = 500;
  // While Dispatch hands a frame: the entries still allowed, and taking them.
  uint32_t EntryRoom() const { return _handing ? DISPATCH_ENTRY_BUDGET - std::min(_entriesSpent, DISPATCH_ENTRY_BUDGET) : UINT32_MAX; }
  void SpendEntries(uint32_t entries) { _entriesSpent += std::min(entries, UINT32_MAX - _entriesSpent); }
  // Frames the owner weighs (FrameWeight) share a budget a dispatch: past
  // it, the frame waits for the next dispatch with every frame and close
  // behind it, so a burst of them (a pack of monsters striking at once) is
  // spread over a few frames instead of stalling one. The first weighed
  // frame of a dispatch always goes, and every DISPATCH_WEIGHED_HOLDS
  // dispatches in a row that left one waiting add a budget to the next
  // ones: a backlog is worked off within a few frames and a steady excess
  // cannot grow the queue without bound.
  static constexpr uint32_t DISPATCH_WEIGHT_BUDGET = 4;
  static constexpr uint32_t DISPATCH_WEIGHED_HOLDS = 6;
  // A handler that did only part of the frame it is handed: the next
  // Dispatch hands the same frame first, FrameResume() then `resume`, and
  // the frames and close behind it wait, so they keep their order. Only
  // while Dispatch hands a frame (CanHoldFrame); a Connect or Disconnect
  // drops a held frame with the rest.
  bool CanHoldFrame() const { return _handing; }
  void HoldFrame(uint32_t resume) {
    _holdAsked = _handing;
    _holdResume = resume;
  }
  // Where the frame being handed was held at; 0 for a new one.
  uint32_t FrameResume() const { return _handingResume; }
  // The last dispatch left received frames for the next one (main thread).
  bool LeftFramesWaiting() const { return _weighedHolds > 0 || !_held.empty(); }

  void SetOnRecvPacket(RecvPacketHook hook) { _onRecvPacket = std::move(hook); }
  bool HasOnRecvPacket() const { return static_cast<bool>(_onRecvPacket); }

  bool IsConnect() const { return _eConnectType.load() == static_cast<int32_t>(eConnectType::Connected); }
  bool IsDisconnect() const { return !IsConnect(); }
  int32_t ServerType() const { return _serverType.load(); }
  const std::string& IP() const { return _ip; }
  int32_t Port() const { return _port; }
  std::string Address() const;
  std::string LocalAddress() const;
  int32_t LastErrorCode() const { return _lastErrorCode.load(); }
  void SetRecvQueueLimit(size_t bytes) { _recvQueueLimit = bytes; }
  void SetSendQueueLimit(size_t bytes) { _sendQueueLimit = bytes; }
  // Frame bytes queued behind the write under way.
  size_t QueuedSendBytes() const;
  // Bytes of received frames not yet dispatched.
  size_t QueuedRecvBytes() const;
  // Received frames of the id not yet dispatched, a held one too (main
  // thread).
  size_t QueuedFrames(uint16_t pid) const;
  // Frames handed to Send that are not all written to the socket yet.
  bool IsSending() const;

  std::string_view GetEncryptKey(int32_t index) const;
  // In place over bytes[start, start + length); nothing for index 0. False
  // when no key table is configured.
  virtual bool Encrypt(int32_t index, std::span<uint8_t> bytes, size_t start, size_t length) const;
  virtual bool Decrypt(int32_t index, std::span<uint8_t> bytes, size_t start, size_t length) const;
  const std::shared_ptr<const EncryptKeyTable>& keyTable() const { return ENCRYPT_KEY; }

 protected:
  // Each received frame after descrambling (main thread).
  virtual void OnStub(const NetFrame& frame);
  // Worker thread: queues a Received report.
  virtual bool OnReceive(int32_t length, std::span<const uint8_t> frame);
  virtual void OnError(int32_t code, const std::string& text);
  // What a received frame costs of the dispatch's weight budget (main
  // thread, before it is descrambled; 0 for most).
  virtual uint32_t FrameWeight(const NetFrame& frame) const noexcept;

  RecvPacketHook& onRecvPacket() { return _onRecvPacket; }

 private:
  struct Session;
  friend struct SessionOps;

  // Destruction: disconnects without error and waits until the socket is
  // closed, so no completion reaches a destroyed client.
  void Finalize();
  // I/O thread: appends received bytes and hands every whole frame to
  // OnReceive; false when the stream broke (a length field below the header).
  bool ReadBuffer(std::span<const uint8_t> received);
  void ClearQueuesLocked();
  // OnStub with the frame's resume point; true when the handler held it.
  bool HandFrame(const NetFrame& frame, uint32_t resume);
  // dropUnread: the owner's own close. A close by the peer or a failure
  // keeps what was received, which Dispatch delivers before the close.
  bool CloseConnection(bool isError, bool dropUnread);
  // The frames of a dispatched batch are gone: reading may go on.
  void ReleaseQueued(size_t bytes, uint64_t generation);
  bool QueueReport(const std::shared_ptr<Session>& s, stRecvData report, bool setConnected);
  void StartResolve(const std::shared_ptr<Session>& s, int tryCount);
  void StartConnect(const std::shared_ptr<Session>& s, const void* endpoint);
  void StartReceive(const std::shared_ptr<Session>& s);
  void StartWrite(const std::shared_ptr<Session>& s);
  // The write kicks of sends made in a frame, posted at its end.
  struct DueKick {
    NetTcpClientEx* client;
    std::shared_ptr<Session> session;
  };
  static std::vector<DueKick>& DueKicks();
  static void PostDueKicks();
  static int& HandedOffFrame();  // the frame whose kicks went; later sends in it kick at once
  static void PostKick(NetTcpClientEx* self, const std::shared_ptr<Session>& s);
  void Fail(const std::shared_ptr<Session>& s, int32_t code, const std::string& text);

  std::shared_ptr<const EncryptKeyTable> ENCRYPT_KEY;  // the scramble keys; none until configured
  std::atomic<int32_t> _eConnectType{0};
  std::mutex _oLock;
  std::shared_ptr<Session> _session;
  ConnectHook _onConnectCallback;
  CloseHook _onClose;
  SendHook _onSendPacket;
  RecvPacketHook _onRecvPacket;
  FrameCutter _cutter;  // I/O thread only; holds _readBuffer and _readSize
  std::atomic<int32_t> _lastErrorCode{0};

  mutable std::mutex _recvMutex;  // _queRecv, _queClose, endpoints, session liveness
  std::vector<stRecvData> _queRecv;
  std::vector<stRecvData> _queClose;
  std::vector<stRecvData> _poolRecv;  // record storage swapped with _queRecv, reused
  std::atomic<size_t> _pendingReports{0};
  size_t _queuedBytes = 0;  // under _recvMutex: frame bytes in _queRecv and in the batch being dispatched
  std::atomic<size_t> _recvQueueLimit{RECV_QUEUE_LIMIT};
  uint64_t _clearGeneration = 0;  // under _recvMutex
  // Main thread: the frame a handler held, of the queues' generation then.
  NetFrame _held;
  uint32_t _heldResume = 0;
  uint64_t _heldGeneration = 0;
  bool _handing = false;
  bool _holdAsked = false;
  uint32_t _holdResume = 0;
  uint32_t _handingResume = 0;
  uint32_t _entriesSpent = 0;
  uint32_t _weighedHolds = 0;  // dispatches in a row that left a weighed frame waiting
  std::string _remote, _local;

  mutable std::mutex _sendMutex;
  // The session frames are queued for: _session, kept apart so that a send
  // takes one lock.
  std::shared_ptr<Session> _sendSession;
  std::vector<std::unique_ptr<stSendData>> _queSend;  // FIFO (front = next)
  size_t _queSendHead = 0;
  size_t _queuedSendBytes = 0;  // under _sendMutex: bytes of the records in _queSend from _queSendHead
  size_t _sendQueueLimit = SEND_QUEUE_LIMIT;  // under _sendMutex
  std::vector<std::unique_ptr<stSendData>> _poolSend;

  std::atomic<int32_t> _serverType{-1};  // read by OnError on the I/O thread
  std::string _ip;
  int32_t _port = 0;
};

}  // namespace Arvelin
