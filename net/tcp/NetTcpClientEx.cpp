#include "net/tcp/NetTcpClientEx.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <new>

#include <boost/asio/bind_allocator.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include "engine/Engine.h"
#include "engine/MainThread.h"
#include "engine/Time.h"
#include "net/tcp/NetConsts.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetIoThread.h"
#include "runtime/Format.h"

namespace Arvelin {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Storage for the write kicks posted from the main thread, where asio keeps
// no handler cache: one kick waits per session at a time, so a few slots
// serve every client; past them a kick takes the heap as before. The slots
// are static, so a kick still queued when its client ends can give its slot
// back.
struct KickSlot {
  static constexpr size_t kBytes = 128;
  alignas(std::max_align_t) unsigned char bytes[kBytes];
  std::atomic<bool> busy{false};
};
KickSlot g_kickSlots[8];

void* TakeKickSlot(size_t n) {
  if (n <= KickSlot::kBytes)
    for (KickSlot& s : g_kickSlots)
      if (!s.busy.exchange(true, std::memory_order_acquire)) return s.bytes;
  return ::operator new(n);
}

void GiveKickSlot(void* p) {
  for (KickSlot& s : g_kickSlots)
    if (p == s.bytes) {
      s.busy.store(false, std::memory_order_release);
      return;
    }
  ::operator delete(p);
}

template <class T>
struct KickAllocator {
  using value_type = T;
  KickAllocator() = default;
  template <class U>
  KickAllocator(const KickAllocator<U>&) {}  // NOLINT: rebinding
  T* allocate(size_t n) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    return static_cast<T*>(TakeKickSlot(n * sizeof(T)));
  }
  void deallocate(T* p, size_t) { GiveKickSlot(p); }
  friend bool operator==(const KickAllocator&, const KickAllocator&) { return true; }
  friend bool operator!=(const KickAllocator&, const KickAllocator&) { return false; }
};

}  // namespace

// One connection attempt and its socket. Completions hold the session, not
// the client: once a session is dead (a new Connect, a Disconnect, the
// client's end) its completions return without touching the client.
struct NetTcpClientEx::Session {
  explicit Session(NetTcpClientEx* o)
      : owner(o), resolver(NetIoThread::Context()), _socket(NetIoThread::Context()) {}
  NetTcpClientEx* owner;
  std::atomic<bool> dead{false};
  tcp::resolver resolver;
  tcp::socket _socket;
  std::array<uint8_t, RECV_BUFFER_SIZE> _recvBuffer{};
  // Under _sendMutex: a kick or a write is under way, and the I/O thread
  // takes what is queued when it ends; only a send to an idle writer wakes it.
  bool draining = false;
  // Under _sendMutex: the kick of this frame's first send waits for the frame's end.
  bool kickDue = false;
  bool readPaused = false;             // under _recvMutex: the queue bound stopped the receive chain
  bool writing = false;                // I/O thread
  std::unique_ptr<stSendData> current;  // record being written (I/O thread)
  std::string host;
  std::string port;
  int32_t portNumber = 0;

  void CloseSocket() {
    boost::system::error_code ignored;
    resolver.cancel();
    if (_socket.is_open()) {
      _socket.shutdown(tcp::socket::shutdown_both, ignored);
      _socket.close(ignored);
    }
  }
};


NetTcpClientEx::NetTcpClientEx() : NetTcpClientEx(EncryptKeyTable::Shared()) {}

NetTcpClientEx::NetTcpClientEx(std::shared_ptr<const EncryptKeyTable> keys) : ENCRYPT_KEY(std::move(keys)) {}

NetTcpClientEx::~NetTcpClientEx() { Finalize(); }

void NetTcpClientEx::Finalize() {
  Disconnect(false);
  std::shared_ptr<Session> s;
  {
    std::lock_guard lock(_oLock);
    std::lock_guard rl(_recvMutex);
    s = std::move(_session);
    if (s) s->dead = true;
  }
  {
    std::lock_guard sl(_sendMutex);
    _sendSession.reset();
  }
  if (s && !NetIoThread::IsIoThread()) {
    // Wait until the I/O thread has closed the socket: completions already
    // running then see the dead session before touching this client.
    struct Arg {
      std::shared_ptr<Session> s;
    } arg{s};
    NetIoThread::RunAndWait([](void* a) { static_cast<Arg*>(a)->s->CloseSocket(); }, &arg);
  }
}

void NetTcpClientEx::ClearQueuesLocked() {
  // Caller holds _recvMutex.
  _queRecv.clear();
  _queClose.clear();
  _pendingReports = 0;
  _queuedBytes = 0;
  ++_clearGeneration;
}

bool NetTcpClientEx::QueueReport(const std::shared_ptr<Session>& s, stRecvData report, bool setConnected) {
  std::lock_guard lock(_recvMutex);
  if (s->dead) return false;
  if (setConnected) {
    _eConnectType = static_cast<int32_t>(eConnectType::Connected);
    boost::system::error_code ec;
    auto r = s->_socket.remote_endpoint(ec);
    if (!ec) _remote = r.address().to_string() + ":" + std::to_string(r.port());
    auto l = s->_socket.local_endpoint(ec);
    if (!ec) _local = l.address().to_string() + ":" + std::to_string(l.port());
  }
  _queuedBytes += report.Bytes.size();
  _queRecv.push_back(std::move(report));
  _pendingReports.fetch_add(1, std::memory_order_release);
  return true;
}

void NetTcpClientEx::Connect(int32_t serverType, const std::string& host, int32_t port, ConnectHook onConnect,
                             CloseHook onClose, SendHook onSend) {
  std::shared_ptr<Session> s = std::make_shared<Session>(this);
  std::shared_ptr<Session> old;
  {
    std::lock_guard lock(_oLock);
    _onClose = nullptr;
    _weighedHolds = 0;
    {
      std::lock_guard rl(_recvMutex);
      old = std::move(_session);
      if (old) old->dead = true;
      ClearQueuesLocked();
      _remote.clear();
      _local.clear();
      _eConnectType = static_cast<int32_t>(eConnectType::Disconnected);
      _session = s;
    }
    {
      std::lock_guard sl(_sendMutex);
      for (size_t i = _queSendHead; i < _queSend.size(); ++i) _poolSend.push_back(std::move(_queSend[i]));
      _queSend.clear();
      _queSendHead = 0;
      _queuedSendBytes = 0;
      _sendSession = s;
    }
    _onConnectCallback = std::move(onConnect);
    _onClose = std::move(onClose);
    _onSendPacket = std::move(onSend);
    _ip = host;
    _serverType = serverType;
    _port = port;
    s->host = host;
    s->port = std::to_string(port);
    s->portNumber = port;
  }
  asio::post(NetIoThread::Context(), [this, s, old] {
    // The old socket closes before the new attempt starts, so no completion
    // of it can reach the new connection.
    if (old) old->CloseSocket();
    if (s->dead) return;
    _cutter.Clear();
    StartResolve(s, 1);
  });
}

void NetTcpClientEx::StartResolve(const std::shared_ptr<Session>& s, int tryCount) {
  if (s->port.empty() || _port <= 0 || _port > 65535) {
    OnError(-1, "Connect: invalid port");
    QueueReport(s, stRecvData{eDispatch::Connected, 0, {}}, false);
    return;
  }
  s->resolver.async_resolve(
      tcp::v4(), s->host, s->port, tcp::resolver::numeric_service,
      [this, s, tryCount](const boost::system::error_code& ec, tcp::resolver::results_type results) {
        if (s->dead) return;
        if (ec || results.empty()) {
          if (tryCount < RESOLVE_TRY_COUNT) {
            StartResolve(s, tryCount + 1);
            return;
          }
          OnError(ec ? ec.value() : -1, "Connect: no address for " + s->host);
          // An attempt always ends in a report, or callers would wait for ever.
          QueueReport(s, stRecvData{eDispatch::Connected, 0, {}}, false);
          return;
        }
        tcp::endpoint endpoint = results.begin()->endpoint();
        StartConnect(s, &endpoint);
      });
}

void NetTcpClientEx::StartConnect(const std::shared_ptr<Session>& s, const void* ep) {
  const tcp::endpoint endpoint = *static_cast<const tcp::endpoint*>(ep);
  boost::system::error_code ec;
  s->_socket.open(tcp::v4(), ec);
  if (!ec) s->_socket.set_option(tcp::no_delay(true), ec);
  if (!ec) s->_socket.set_option(asio::socket_base::linger(false, 0), ec);
  if (!ec) {
    timeval tv{TIME_OUT / 1000, 0};
    ::setsockopt(s->_socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(s->_socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  }
  if (ec) {
    OnError(ec.value(), "Connect: " + ec.message());
    s->CloseSocket();
    QueueReport(s, stRecvData{eDispatch::Connected, 0, {}}, false);
    return;
  }
  s->_socket.async_connect(endpoint, [this, s](const boost::system::error_code& cec) {
    if (s->dead) return;
    if (cec) {
      OnError(cec.value(), "ConnectCallback: " + cec.message());
      s->CloseSocket();
      QueueReport(s, stRecvData{eDispatch::Connected, 0, {}}, false);
      return;
    }
    if (QueueReport(s, stRecvData{eDispatch::Connected, 1, {}}, true)) StartReceive(s);
  });
}

void NetTcpClientEx::StartReceive(const std::shared_ptr<Session>& s) {
  s->_socket.async_read_some(asio::buffer(s->_recvBuffer), [this, s](const boost::system::error_code& ec, size_t n) {
    if (s->dead || !IsConnect()) return;
    if (ec == asio::error::eof || (!ec && n < 1)) {
      Fail(s, -5, runtime::Format("OnReceiveCallBack ReceiveSize:{0}", {0}));
      return;
    }
    if (ec) {
      // Time-outs and shut-downs included: the socket is no longer usable.
      Fail(s, ec.value(), "OnReceiveCallBack: " + ec.message());
      return;
    }
    if (!ReadBuffer(std::span<const uint8_t>(s->_recvBuffer.data(), n))) {
      // No frame boundary can be found again: close rather than read garbage.
      Fail(s, -2, runtime::Format("OnReceiveCallBack: frame length {0} is shorter than the header",
                                  {_cutter.badLength()}));
      return;
    }
    {
      // Back-pressure: the peer waits in the socket while the main thread
      // is behind, instead of the queue growing without bound.
      std::lock_guard lock(_recvMutex);
      if (s->dead) return;
      if (_queuedBytes > _recvQueueLimit.load()) {
        s->readPaused = true;
        return;
      }
    }
    StartReceive(s);
  });
}

void NetTcpClientEx::ReleaseQueued(size_t bytes, uint64_t generation) {
  std::shared_ptr<Session> resume;
  {
    std::lock_guard rl(_recvMutex);
    // A Connect or Disconnect meanwhile already cleared the count.
    if (_clearGeneration != generation) return;
    _queuedBytes -= std::min(bytes, _queuedBytes);
    if (_session && _session->readPaused && !_session->dead && _queuedBytes <= _recvQueueLimit.load()) {
      _session->readPaused = false;
      resume = _session;
    }
  }
  if (resume) {
    asio::post(NetIoThread::Context(), [this, resume] {
      if (!resume->dead && IsConnect()) StartReceive(resume);
    });
  }
}

bool NetTcpClientEx::ReadBuffer(std::span<const uint8_t> received) {
  const auto result = _cutter.Append(received, [&](std::span<const uint8_t> f) {
    OnReceive(static_cast<int32_t>(f.size()), f);
  });
  return result == FrameCutter::Result::Ok;
}

bool NetTcpClientEx::OnReceive(int32_t /*length*/, std::span<const uint8_t> frame) {
  std::shared_ptr<Session> s;
  {
    std::lock_guard lock(_recvMutex);
    s = _session;
  }
  if (!s) return true;
  return QueueReport(s, stRecvData{eDispatch::Received, 0, NetFrame(frame)}, false) || true;
}

void NetTcpClientEx::Fail(const std::shared_ptr<Session>& s, int32_t code, const std::string& text) {
  if (s->dead) return;
  OnError(code, text);
  CloseConnection(true, false);
}

bool NetTcpClientEx::Send(int32_t pid, std::span<const uint8_t> frame) {
  if (!IsConnect()) return false;
  if (frame.size() < NET_PACKET_HEADER_SIZE || frame.size() > NET_PACKET_BUFFER_MAX_SIZE ||
      ReadU16(frame.data()) != frame.size()) {
    OnError(-3, "Send: not a frame");
    return false;
  }
  std::shared_ptr<Session> kick;
  bool overflow = false;
  {
    std::lock_guard sl(_sendMutex);
    Session* s = _sendSession.get();
    if (!s || s->dead) return false;
    overflow = _queuedSendBytes + frame.size() > _sendQueueLimit;
  }
  if (overflow) {
    OnError(-4, "Send: the peer reads nothing; " + std::to_string(QueuedSendBytes()) + " bytes wait");
    CloseConnection(true, false);
    return false;
  }
  if (_onSendPacket) _onSendPacket(pid);
  // Inside a frame a kick waits for the frame's end: the frame's later sends
  // join the queue behind this one and go in the same write, instead of each
  // waking the socket thread in the middle of the frame. Elsewhere, or once
  // the frame's kicks were handed off, or when a whole write's worth waits,
  // it goes at once.
  const bool inFrame = engine::MainThread::IsMainThread() && engine::Engine::InFrame() &&
                       HandedOffFrame() != engine::Time::frameCount();
  bool defer = false;
  {
    std::lock_guard sl(_sendMutex);
    Session* s = _sendSession.get();
    if (!s || s->dead) return false;
    _queuedSendBytes += frame.size();
    // A frame behind one that still waits joins it, up to a frame's size:
    // one write carries both, and a backlog takes no record per frame.
    if (_queSendHead < _queSend.size() &&
        static_cast<size_t>(_queSend.back()->BufferSize) + frame.size() <= NET_PACKET_BUFFER_MAX_SIZE) {
      _queSend.back()->Append(pid, frame);
    } else {
      std::unique_ptr<stSendData> rec;
      if (!_poolSend.empty()) {
        rec = std::move(_poolSend.back());
        _poolSend.pop_back();
      } else {
        // Room for a whole write up front: frames joining it never regrow it.
        rec = std::make_unique<stSendData>();
        rec->Buffer.reserve(NET_PACKET_BUFFER_MAX_SIZE);
      }
      rec->Set(pid, frame);
      // Slots before the head were handed to the writer: reuse them before
      // the FIFO grows, so a writer that never quite catches up costs no heap.
      if (_queSendHead > 0 && _queSend.size() == _queSend.capacity()) {
        _queSend.erase(_queSend.begin(), _queSend.begin() + static_cast<std::ptrdiff_t>(_queSendHead));
        _queSendHead = 0;
      }
      _queSend.push_back(std::move(rec));
    }
    if (!s->draining) {
      kick = _sendSession;
      defer = inFrame && _queuedSendBytes < static_cast<size_t>(NET_PACKET_BUFFER_MAX_SIZE);
      s->kickDue = defer;
    } else if (s->kickDue && _queuedSendBytes >= static_cast<size_t>(NET_PACKET_BUFFER_MAX_SIZE)) {
      kick = _sendSession;  // the due one still goes at the frame's end, finding the writer busy
      s->kickDue = false;
    }
    s->draining = true;
  }
  if (!kick) return true;
  if (defer) {
    DueKicks().push_back({this, std::move(kick)});
  } else {
    PostKick(this, std::move(kick));
  }
  return true;
}

void NetTcpClientEx::PostKick(NetTcpClientEx* self, const std::shared_ptr<Session>& s) {
  // A dead session's kick touches nothing of the client, which may be gone.
  asio::post(NetIoThread::Context(), asio::bind_allocator(KickAllocator<void>(), [self, s] {
               if (!s->dead && !s->writing) self->StartWrite(s);
             }));
}

std::vector<NetTcpClientEx::DueKick>& NetTcpClientEx::DueKicks() {
  // Main thread only. Mostly one a connection, its writer busy until the kick
  // has run; a backlog's own kick may let it go idle and queue one more, so
  // the bound is the frame's sends.
  static std::vector<DueKick>* due = [] {
    auto* list = new std::vector<DueKick>();
    engine::Engine::AddFramePump(engine::FramePhase::Handoff, [] { PostDueKicks(); }, true);
    engine::Engine::AddResetHook([list] {
      list->clear();
      HandedOffFrame() = -1;
    });
    return list;
  }();
  return *due;
}

int& NetTcpClientEx::HandedOffFrame() {
  static int frame = -1;
  return frame;
}

void NetTcpClientEx::PostDueKicks() {
  HandedOffFrame() = engine::Time::frameCount();
  std::vector<DueKick>& due = DueKicks();
  // A post that throws leaves its kick and the rest for the next hand-off:
  // a kick dropped would leave its writer waiting for good.
  size_t posted = 0;
  struct Spent {
    std::vector<DueKick>& due;
    const size_t& posted;
    ~Spent() { due.erase(due.begin(), due.begin() + static_cast<std::ptrdiff_t>(posted)); }
  } spent{due, posted};
  for (; posted < due.size(); ++posted) PostKick(due[posted].client, due[posted].session);
}

bool NetTcpClientEx::CopyPendingSendPacketBuffer(int32_t pid, std::span<const uint8_t> frame, int32_t /*size*/) {
  return Send(pid, frame);
}

void NetTcpClientEx::StartWrite(const std::shared_ptr<Session>& s) {
  {
    std::lock_guard sl(_sendMutex);
    s->kickDue = false;  // the writer runs: it takes what is queued from now on
    if (s->current) _poolSend.push_back(std::move(s->current));
    if (_queSendHead >= _queSend.size()) {
      _queSend.clear();
      _queSendHead = 0;
      _queuedSendBytes = 0;
      s->writing = false;
      s->draining = false;
      return;
    }
    s->current = std::move(_queSend[_queSendHead++]);
    _queuedSendBytes -= std::min(_queuedSendBytes, static_cast<size_t>(s->current->BufferSize));
  }
  s->writing = true;
  stSendData* rec = s->current.get();
  asio::async_write(s->_socket, asio::buffer(rec->Buffer.data(), static_cast<size_t>(rec->BufferSize)),
                    [this, s, rec](const boost::system::error_code& ec, size_t n) {
                      if (s->dead) return;
                      rec->SentSize += static_cast<int32_t>(n);
                      if (ec) {
                        s->writing = false;
                        Fail(s, ec.value(), "OnSendCallBack: " + ec.message());
                        return;
                      }
                      StartWrite(s);
                    });
}

bool NetTcpClientEx::Disconnect(bool isError) { return CloseConnection(isError, true); }

bool NetTcpClientEx::CloseConnection(bool isError, bool dropUnread) {
  std::shared_ptr<Session> s;
  {
    std::lock_guard lock(_oLock);
    if (IsDisconnect()) return false;
    {
      std::lock_guard rl(_recvMutex);
      _eConnectType = static_cast<int32_t>(eConnectType::Disconnected);
      s = _session;
      if (s) s->dead = true;
      if (dropUnread) ClearQueuesLocked();
      _queClose.push_back(stRecvData{eDispatch::Closed, static_cast<uint8_t>(isError ? 1 : 0), {}});
      _pendingReports.fetch_add(1, std::memory_order_release);
    }
    {
      std::lock_guard sl(_sendMutex);
      for (size_t i = _queSendHead; i < _queSend.size(); ++i) _poolSend.push_back(std::move(_queSend[i]));
      _queSend.clear();
      _queSendHead = 0;
      _queuedSendBytes = 0;
    }
  }
  if (s) asio::post(NetIoThread::Context(), [s] { s->CloseSocket(); });
  return true;
}

bool NetTcpClientEx::HandFrame(const NetFrame& frame, uint32_t resume) {
  struct Handing {
    NetTcpClientEx& c;
    ~Handing() { c._handing = false; }
  } handing{*this};
  _handing = true;
  _holdAsked = false;
  _handingResume = resume;
  OnStub(frame);
  return _holdAsked;
}

void NetTcpClientEx::Dispatch() {
  _entriesSpent = 0;
  if (!_held.empty()) {
    bool current;
    {
      std::lock_guard rl(_recvMutex);
      current = _clearGeneration == _heldGeneration;
    }
    NetFrame held = std::move(_held);
    // A failure inside the handler drops the held rest, as it would a frame.
    if (current && HandFrame(held, _heldResume)) {
      _held = std::move(held);
      _heldResume = _holdResume;
      return;
    }
  }
  if (_pendingReports.load(std::memory_order_acquire) == 0) return;
  const bool connected = IsConnect();
  std::vector<stRecvData> batch;
  uint64_t generation;
  {
    std::lock_guard rl(_recvMutex);
    batch.swap(_poolRecv);
    batch.swap(_queRecv);
    _pendingReports -= batch.size();
    generation = _clearGeneration;
  }
  size_t batchBytes = 0;
  for (const auto& r : batch) batchBytes += r.Bytes.size();
  auto stillCurrent = [&] {
    std::lock_guard rl(_recvMutex);
    return _clearGeneration == generation;
  };
  // The reports after `from` wait for the next pump, ahead of any received
  // meanwhile, unless a Connect or Disconnect discarded them; their bytes.
  auto putBack = [&](size_t from) {
    size_t restBytes = 0;
    std::lock_guard rl(_recvMutex);
    if (_clearGeneration != generation || from >= batch.size()) return restBytes;
    std::vector<stRecvData> rest;
    rest.reserve(batch.size() - from + _queRecv.size());
    for (size_t j = from; j < batch.size(); ++j) {
      restBytes += batch[j].Bytes.size();
      rest.push_back(std::move(batch[j]));
    }
    for (auto& q : _queRecv) rest.push_back(std::move(q));
    _pendingReports += batch.size() - from;
    _queRecv.swap(rest);
    return restBytes;
  };
  size_t i = 0;
  bool held = false;
  bool weighed = false;  // frame i waits for the weight budget of the next dispatch
  const uint32_t budget = DISPATCH_WEIGHT_BUDGET * (1 + std::min(_weighedHolds, 1u << 20) / DISPATCH_WEIGHED_HOLDS);
  uint32_t weight = 0;
  try {
    for (; i < batch.size(); ++i) {
      if (i > 0 && !stillCurrent()) break;  // a Connect or Disconnect discarded the rest
      stRecvData& r = batch[i];
      if (r.eDispatchType == eDispatch::Received) {
        // Frames still queued arrived before any close of the peer's (the
        // owner's own close drops them): they are delivered, disconnected
        // or not.
        if (r.Bytes.size() < static_cast<size_t>(NET_PACKET_HEADER_SIZE)) continue;
        const uint32_t w = FrameWeight(r.Bytes);
        if (w > 0 && weight > 0 && w > budget - std::min(weight, budget)) {
          weighed = true;
          break;
        }
        weight += std::min(w, UINT32_MAX - weight);
        const size_t len = r.Bytes.size();
        if (!Decrypt(r.Bytes.keyIndex(), r.Bytes.mutableBytes(), NET_PACKET_HEADER_SIZE, len - NET_PACKET_HEADER_SIZE)) {
          OnError(-2, "Dispatch: no key table");
          continue;
        }
        if (HandFrame(r.Bytes, 0)) {
          _held = std::move(r.Bytes);
          _heldResume = _holdResume;
          _heldGeneration = generation;
          held = true;
          break;
        }
      } else if (r.eDispatchType == eDispatch::Connected) {
        if (_onConnectCallback) {
          auto hook = _onConnectCallback;  // the hook may Connect again
          hook(r.flag == 1);
        }
      }
    }
  } catch (...) {
    ReleaseQueued(batchBytes - putBack(i + 1), generation);
    throw;
  }
  if (held) {
    // The held frame's bytes leave the count: one frame at most.
    ReleaseQueued(batchBytes - putBack(i + 1), generation);
    return;
  }
  if (weighed) {
    _weighedHolds += _weighedHolds < UINT32_MAX;
    ReleaseQueued(batchBytes - putBack(i), generation);
    return;
  }
  _weighedHolds = 0;
  batch.clear();
  ReleaseQueued(batchBytes, generation);
  {
    std::lock_guard rl(_recvMutex);
    if (_poolRecv.capacity() < batch.capacity()) _poolRecv.swap(batch);
  }
  if (connected) return;
  std::vector<stRecvData> closes;
  {
    std::lock_guard rl(_recvMutex);
    closes.swap(_queClose);
    _pendingReports -= closes.size();
  }
  for (auto& c : closes) {
    if (_onClose) {
      auto hook = _onClose;
      hook(_serverType, _ip, _port, c.flag == 1);
    }
  }
}

void NetTcpClientEx::OnStub(const NetFrame& /*frame*/) {}

void NetTcpClientEx::OnError(int32_t code, const std::string& text) {
  if (_lastErrorCode.load() != code) _lastErrorCode = code;
  // The text says what failed; the code alone rarely does.
  Arvelin::NetLog::Error(
      runtime::Format("NetTcpClientEx.OnError serverType:{0} code:{1} {2}", {_serverType.load(), code, text}));
}

bool NetTcpClientEx::IsSending() const {
  std::lock_guard sl(_sendMutex);
  return _sendSession && !_sendSession->dead && _sendSession->draining;
}

size_t NetTcpClientEx::QueuedSendBytes() const {
  std::lock_guard sl(_sendMutex);
  return _queuedSendBytes;
}

size_t NetTcpClientEx::QueuedRecvBytes() const {
  std::lock_guard rl(_recvMutex);
  return _queuedBytes;
}

uint32_t NetTcpClientEx::FrameWeight(const NetFrame&) const noexcept { return 0; }

size_t NetTcpClientEx::QueuedFrames(uint16_t pid) const {
  size_t count = !_held.empty() && _held.pid() == pid ? 1 : 0;
  std::lock_guard rl(_recvMutex);
  for (const auto& r : _queRecv) count += r.eDispatchType == eDispatch::Received && r.Bytes.pid() == pid;
  return count;
}

std::string NetTcpClientEx::Address() const {
  std::lock_guard rl(_recvMutex);
  return _remote;
}

std::string NetTcpClientEx::LocalAddress() const {
  std::lock_guard rl(_recvMutex);
  return _local;
}

std::string_view NetTcpClientEx::GetEncryptKey(int32_t index) const {
  if (!ENCRYPT_KEY) return {};
  return ENCRYPT_KEY->Key(index);
}

bool NetTcpClientEx::Encrypt(int32_t index, std::span<uint8_t> bytes, size_t start, size_t length) const {
  if (index == 0) return true;
  if (!ENCRYPT_KEY) return false;
  if (start > bytes.size() || length > bytes.size() - start) return false;
  XorPattern(ENCRYPT_KEY->Pattern(index), bytes.data() + start, length);
  return true;
}

bool NetTcpClientEx::Decrypt(int32_t index, std::span<uint8_t> bytes, size_t start, size_t length) const {
  return Encrypt(index, bytes, start, length);
}

}  // namespace Arvelin
