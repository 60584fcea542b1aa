/*
 * Runs one hub connection as coroutines on the shared I/O context: resolve, negotiate over HTTPS,
 * upgrade to a web socket, shake hands, then read records until the session ends. Run drives the
 * whole life, calling Open for each start and Session for each open stretch; Session starts a
 * Writer beside itself that drains the send queue. Send and Stop may come from other threads: they
 * change locked or atomic state and post the rest to the I/O context. Events go out under one
 * lock, which is how Stop can cut them off.
 */
#include "net/chat/HubConnection.h"

#include <atomic>
#include <deque>
#include <mutex>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <nlohmann/json.hpp>
#include <openssl/ssl.h>

#include "net/chat/HubProtocol.h"
#include "net/tcp/NetIoThread.h"

namespace VORN::NetPacket {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;
using asio::awaitable;
// Makes an awaited operation hand back its error code as the first tuple element instead of
// throwing, so a cancelled timer or closed socket is an ordinary branch.
constexpr auto kHubTuple = asio::as_tuple(asio::use_awaitable);
constexpr size_t kHubReadChunk = 64 * 1024;
constexpr std::chrono::milliseconds kHubRoomPoll{2};

using HubTlsStream = beast::ssl_stream<beast::tcp_stream>;
using HubWsStream = ws::stream<HubTlsStream>;

bool HubIsIpLiteral(const std::string& host) {
  boost::system::error_code ec;
  asio::ip::make_address(host, ec);
  return !ec;
}

// An IPv6 literal needs brackets, or its colons would run into the port: "::1" with 443 gives
// "[::1]:443".
std::string HubHostHeader(const std::string& host, uint16_t port) {
  const bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

HubError HubFault(const boost::system::error_code& ec, const std::string& what) {
  return {ec.value(), what + ": " + ec.message()};
}

// Handlers and coroutines hold a shared pointer to the object, so it lives until the last of them
// has finished, even if the owner lets go earlier.
class HubConnectionImpl final : public HubConnection, public std::enable_shared_from_this<HubConnectionImpl> {
 public:
  HubConnectionImpl(HubOptions options, HubEvents events)
      : _o(std::move(options)), _e(std::move(events)), _ioc(Arvelin::NetIoThread::Context()),
        _ssl(asio::ssl::context::tls_client), _wake(_ioc), _pause(_ioc), _room(_ioc), _closeTimer(_ioc),
        _chunk(kHubReadChunk) {
    // The floor of the HTTPS transport, whatever the system's configuration allows.
    SSL_CTX_set_min_proto_version(_ssl.native_handle(), TLS1_2_VERSION);
    _ssl.set_default_verify_paths();
    for (const auto& pem : _o.extraCaPem) {
      boost::system::error_code ec;
      _ssl.add_certificate_authority(asio::buffer(pem), ec);
    }
    // This checks the certificate chain; the host name is checked per stream in ConnectTls.
    _ssl.set_verify_mode(asio::ssl::verify_peer);
  }

  // The shared state outlives the object, so a copy of the future can still be waited on after the
  // last reference is gone.
  std::shared_future<void> Gone() const override { return _goneSignal.gone; }

  void Start() override {
    auto self = shared_from_this();
    asio::post(_ioc, [self] { asio::co_spawn(self->_ioc, self->Run(), asio::detached); });
  }

  // True means queued, not written: records still waiting when a session ends are discarded.
  bool Send(std::string record) override {
    {
      std::lock_guard lock(_sendLock);
      if (!_open.load() || _sendQueue.size() >= _o.maxSendQueue) return false;
      _sendQueue.push_back(std::move(record));
    }
    auto self = shared_from_this();
    // The timer belongs to the I/O context, hence the post. If the writer is busy writing, the
    // cancel finds no wait to end, and the writer looks at the queue again before it next sleeps.
    asio::post(_ioc, [self] { self->_wake.cancel(); });
    return true;
  }

  void Stop() override {
    {
      // Waits out an event being reported: none runs once Stop returns.
      std::lock_guard lock(_eventLock);
      // Must not be reached from inside an event or hasRoom, whose caller already holds this
      // non-recursive mutex.
      _stopped.store(true);
    }
    _open.store(false);
    auto self = shared_from_this();
    asio::post(_ioc, [self] { self->StopIo(); });
  }

 private:
  // Closing the sockets makes pending reads and writes complete with an error, which lets the
  // coroutines waiting on them run to their end.
  void CloseIo() {
    _wake.cancel();
    _pause.cancel();
    _room.cancel();
    _closeTimer.cancel();
    if (_ws) beast::get_lowest_layer(*_ws).close();
    if (_negotiate) beast::get_lowest_layer(*_negotiate).close();
  }

  // An open session's writer says goodbye; the timer ends it if the hub
  // does not answer in time. Anything else is simply closed.
  void StopIo() {
    if (!_sessionLive) {
      CloseIo();
      return;
    }
    _pause.cancel();
    _room.cancel();
    _wake.cancel();
    auto self = shared_from_this();
    _closeTimer.expires_after(_o.closeTimeout);
    _closeTimer.async_wait([self](const boost::system::error_code& ec) {
      // Session cancels the timer when it ends in time; the wait then completes with an error and
      // nothing is closed here.
      if (!ec) self->CloseIo();
    });
  }

  bool HasRoom() {
    std::lock_guard lock(_eventLock);
    // The stop flag is tested first, so hasRoom is not called after Stop and a waiting session
    // gets out of its loop. Without a hasRoom callback there is always room.
    return _stopped.load() || !_e.hasRoom || _e.hasRoom();
  }

  // Reads what the socket has (at most one chunk) into the record reader.
  awaitable<bool> ReadSome(HubError& err, const char* what) {
    // The bytes may hold several records or a fraction of one; the reader puts them together, so
    // web socket message boundaries do not matter.
    auto [ec, n] = co_await _ws->async_read_some(asio::buffer(_chunk), kHubTuple);
    if (ec) {
      err = HubFault(ec, what);
      co_return false;
    }
    if (!_reader.Append({_chunk.data(), n})) {
      err = {-1, _reader.error()};
      err.overLimit = true;
      co_return false;
    }
    co_return true;
  }

  bool Stopped() const { return _stopped.load(); }

  template <class Fn, class... Args>
  void Emit(const Fn& fn, const Args&... args) {
    // The flag is read under the lock: tested outside it, Stop could return between the test and
    // the call.
    std::lock_guard lock(_eventLock);
    if (!_stopped.load() && fn) fn(args...);
  }

  // Sends are taken from before the event is told: a send from the event, or
  // one that follows it on another thread, waits in the queue for the writer.
  void EmitOpen(const std::function<void()>& fn) {
    std::lock_guard lock(_eventLock);
    if (_stopped.load()) return;
    // Set after the stop test and under the same lock, so it cannot turn true again once Stop has
    // cleared it.
    _open.store(true);
    if (fn) fn();
  }

  awaitable<bool> Resolve(std::vector<tcp::endpoint>& out, HubError& err) {
    tcp::resolver resolver(_ioc);
    // A resolveTries of 0 or less still gives one try. An answer without addresses counts as a
    // failure, and err keeps the fault of the last try.
    for (int i = 0; i < std::max(1, _o.resolveTries) && !Stopped(); ++i) {
      auto [ec, results] = co_await resolver.async_resolve(_o.host, std::to_string(_o.port), kHubTuple);
      if (!ec && !results.empty()) {
        for (const auto& r : results) out.push_back(r.endpoint());
        co_return true;
      }
      err = ec ? HubFault(ec, "resolve " + _o.host) : HubError{-1, "resolve " + _o.host + ": no address"};
      err.unresolved = true;
    }
    co_return false;
  }

  // TCP to the resolved address, TLS verified against the given host name.
  awaitable<bool> ConnectTls(HubTlsStream& s, const tcp::endpoint& ep, HubError& err) {
    auto& low = beast::get_lowest_layer(s);
    // One deadline for connect and TLS handshake together; it is not renewed, so in Negotiate it
    // covers the HTTP exchange as well.
    low.expires_after(_o.stepTimeout);
    auto [ec] = co_await low.async_connect(ep, kHubTuple);
    if (ec) {
      err = HubFault(ec, "connect " + ep.address().to_string());
      co_return false;
    }
    // The server name extension carries DNS names, not addresses, and has to be set before the
    // handshake sends it.
    if (!HubIsIpLiteral(_o.host) && !SSL_set_tlsext_host_name(s.native_handle(), _o.host.c_str())) {
      err = {-1, "TLS server name refused"};
      co_return false;
    }
    // Without this, a valid certificate issued for some other host would pass the chain check.
    s.set_verify_callback(asio::ssl::host_name_verification(_o.host));
    auto [hec] = co_await s.async_handshake(asio::ssl::stream_base::client, kHubTuple);
    if (hec) {
      err = HubFault(hec, "TLS handshake with " + _o.host);
      co_return false;
    }
    co_return true;
  }

  awaitable<bool> Negotiate(const tcp::endpoint& ep, std::string& token, HubError& err) {
    // A member rather than a local, so that CloseIo can reach the socket and end a pending step.
    _negotiate = std::make_unique<HubTlsStream>(_ioc, _ssl);
    if (!co_await ConnectTls(*_negotiate, ep, err)) co_return false;
    http::request<http::empty_body> req{http::verb::post, _o.path + "/negotiate?negotiateVersion=1", 11};
    req.set(http::field::host, HubHostHeader(_o.host, _o.port));
    req.set(http::field::content_length, "0");
    req.set("X-Requested-With", "XMLHttpRequest");
    auto [wec, wn] = co_await http::async_write(*_negotiate, req, kHubTuple);
    if (wec) {
      err = HubFault(wec, "negotiate");
      co_return false;
    }
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(64 * 1024);
    auto [rec, rn] = co_await http::async_read(*_negotiate, buffer, parser, kHubTuple);
    // Closed before the result is looked at, so success and failure both release the socket.
    beast::get_lowest_layer(*_negotiate).close();
    if (rec) {
      err = HubFault(rec, "negotiate");
      co_return false;
    }
    const auto& res = parser.get();
    if (res.result_int() != 200) {
      err = {static_cast<int32_t>(res.result_int()), "negotiate answered " + std::to_string(res.result_int())};
      co_return false;
    }
    std::string why;
    if (!ParseNegotiate(res.body(), token, why)) {
      err = {-1, why};
      co_return false;
    }
    co_return true;
  }

  // One start of the connection, up to an accepted handshake.
  awaitable<bool> Open(HubError& err) {
    std::vector<tcp::endpoint> eps;
    if (!co_await Resolve(eps, err)) co_return false;
    if (Stopped()) co_return false;
    // Told once per connection object, although each reconnect resolves again.
    if (!_resolvedOnce) Emit(_e.onResolved, eps.front().address().to_string());
    _resolvedOnce = true;
    std::string token;
    // A stop returns false without filling err; that goes unreported, since Emit is silent once
    // stopped.
    if (!co_await Negotiate(eps.front(), token, err) || Stopped()) co_return false;
    _ws = std::make_unique<HubWsStream>(_ioc, _ssl);
    if (!co_await ConnectTls(_ws->next_layer(), eps.front(), err) || Stopped()) co_return false;
    // Ends the step deadline set in ConnectTls, which would otherwise keep running under the web
    // socket's own time-outs.
    beast::get_lowest_layer(*_ws).expires_never();
    ws::stream_base::timeout t{};
    t.handshake_timeout = _o.stepTimeout;
    // Ends a session in which the hub stays silent this long. Web socket pings are off because
    // Writer sends the hub's own ping records.
    t.idle_timeout = _o.serverTimeout;
    t.keep_alive_pings = false;
    _ws->set_option(t);
    _ws->text(true);
    // Records are bounded one by one (the reader), not the message.
    _ws->read_message_max(0);
    auto [hec] = co_await _ws->async_handshake(HubHostHeader(_o.host, _o.port),
                                               _o.path + "?id=" + HubUrlEncode(token), kHubTuple);
    if (hec) {
      err = HubFault(hec, "web socket upgrade");
      co_return false;
    }
    // The handshake's answer is a step like the others: the server time-out
    // only bounds an open session.
    beast::get_lowest_layer(*_ws).expires_after(_o.stepTimeout);
    auto [wec, wn] = co_await _ws->async_write(asio::buffer(HubHandshakeRecord()), kHubTuple);
    if (wec) {
      err = HubFault(wec, "hub handshake");
      co_return false;
    }
    // Bytes left over from a lost connection would otherwise be joined to the start of the new
    // stream.
    _reader.Reset();
    for (;;) {
      // Records that arrive in the same chunk behind the handshake answer stay in the reader, and
      // Session takes them before it reads the socket.
      if (auto rec = _reader.Next()) {
        std::string why;
        if (!ParseHubHandshake(*rec, why)) {
          err = {-1, why};
          co_return false;
        }
        beast::get_lowest_layer(*_ws).expires_never();
        co_return true;
      }
      if (!co_await ReadSome(err, "hub handshake")) co_return false;
    }
  }

  // The session's only writer: records and keep-alive pings leave one at a
  // time. `done` wakes the session when it has let go of the stream.
  struct WriterState {
    // Each session gets its own state, shared with its writer. Session clears alive to end the
    // writer, and the writer sets finished on its way out.
    explicit WriterState(asio::io_context& ioc) : done(ioc) {}
    bool alive = true;
    bool finished = false;
    asio::steady_timer done;
  };

  awaitable<void> Writer(std::shared_ptr<WriterState> w) {
    auto self = shared_from_this();
    bool broken = false;
    while (w->alive && !Stopped()) {
      std::string record;
      {
        std::lock_guard lock(_sendLock);
        if (!_sendQueue.empty()) {
          record = std::move(_sendQueue.front());
          _sendQueue.pop_front();
        }
      }
      if (record.empty()) {
        // The wait starts anew after each write, so pings fill only silence: were keepAlive 15 s
        // and a record sent at 10 s, the ping would be due at 25 s. A cancelled wait means there
        // may be something in the queue.
        _wake.expires_after(_o.keepAlive);
        auto [ec] = co_await _wake.async_wait(kHubTuple);
        if (!w->alive || Stopped()) break;
        if (!ec) record = HubPingRecord();  // quiet this long: keep the server's idle timer fed
        else continue;
      }
      auto [wec, n] = co_await _ws->async_write(asio::buffer(record), kHubTuple);
      if (wec) {
        // Makes the session's pending read fail, so that Session notices the loss.
        beast::get_lowest_layer(*_ws).close();
        broken = true;
        break;
      }
    }
    if (Stopped() && w->alive && !broken) {
      // The hub hears that the client leaves, then the web socket closes.
      // Bounded by the close timer, which closes the socket.
      auto [cec, cn] = co_await _ws->async_write(asio::buffer(HubCloseRecord()), kHubTuple);
      if (!cec) co_await _ws->async_close(ws::close_code::normal, kHubTuple);
    }
    // Set before the cancel: if Session is not waiting yet, the cancel has no effect and the flag
    // alone tells it.
    w->finished = true;
    w->done.cancel();
  }

  // Reads until the connection ends; true when the hub may be reconnected.
  awaitable<bool> Session(HubError& err) {
    auto writer = std::make_shared<WriterState>(_ioc);
    _sessionLive = true;
    asio::co_spawn(_ioc, Writer(writer), asio::detached);
    bool reconnect = true;
    // Reused from record to record and passed to onMessage by reference, so a receiver copies
    // whatever it wants to keep.
    nlohmann::json args;
    HubMessage msg;
    for (;;) {
      bool ended = false;
      for (;;) {
        // A receiver that is behind is waited for, record by record, rather
        // than flooded; one that stays behind loses the connection.
        const auto behindSince = std::chrono::steady_clock::now();
        // The clock restarts for each record, so a slow receiver that keeps taking them is not cut
        // off. Meanwhile the socket is not read, which holds the hub back.
        while (!HasRoom() && !Stopped()) {
          if (std::chrono::steady_clock::now() - behindSince >= _o.serverTimeout) {
            err = {-1, "hub messages not taken within the server time-out"};
            ended = true;
            break;
          }
          _room.expires_after(kHubRoomPoll);
          co_await _room.async_wait(kHubTuple);
        }
        if (ended || Stopped()) break;
        auto rec = _reader.Next();
        if (!rec) break;
        std::string why;
        if (!ParseHubMessage(*rec, msg, args, why)) {
          err = {-1, why};
          ended = true;
          break;
        }
        if (msg.type == HubMessage::Type::Close) {
          err = msg.error ? HubError{-1, "server closed: " + *msg.error} : HubError{};
          reconnect = msg.allowReconnect;
          ended = true;
          break;
        }
        // Other types are not passed on; their arrival has already restarted the idle time-out.
        if (msg.type == HubMessage::Type::Invocation || msg.type == HubMessage::Type::Completion) {
          Emit(_e.onMessage, msg, args);
        }
      }
      if (ended || Stopped()) break;
      if (!co_await ReadSome(err, "hub read")) break;
    }
    // Cleared before the queue is emptied. Send tests the flag under _sendLock, so a record either
    // gets in before the clear and is dropped or is refused; none leaks into the next session.
    _open.store(false);
    {
      std::lock_guard lock(_sendLock);
      _sendQueue.clear();
    }
    // A stopped session's writer is saying goodbye on the stream (bounded by
    // the close timer); a lost one's is woken by closing the socket.
    if (!Stopped()) {
      // Cleared before the wake-up, since the woken writer tests it to decide whether to go on.
      writer->alive = false;
      _wake.cancel();
      if (_ws) beast::get_lowest_layer(*_ws).close();
    }
    // The next start replaces the stream: the writer lets go of it first.
    while (!writer->finished) {
      // A wait without an end, used as a signal: the writer's cancel completes it.
      writer->done.expires_at(asio::steady_timer::time_point::max());
      co_await writer->done.async_wait(kHubTuple);
    }
    _sessionLive = false;
    _closeTimer.cancel();
    if (_ws) beast::get_lowest_layer(*_ws).close();
    co_return reconnect;
  }

  awaitable<void> Run() {
    auto self = shared_from_this();
    HubError err;
    // A failed first start is final; the reconnect delays apply only after the connection has been
    // open once.
    if (!co_await Open(err)) {
      Emit(_e.onStartFailed, err);
      co_return;
    }
    if (Stopped()) co_return;
    EmitOpen(_e.onOpen);
    size_t nextDelay = 0;
    for (;;) {
      HubError lost;
      const auto openedAt = std::chrono::steady_clock::now();
      const bool mayReconnect = co_await Session(lost);
      if (Stopped()) co_return;
      if (!mayReconnect) {
        Emit(_e.onClosed, lost);
        co_return;
      }
      // The position in the delay list survives short sessions. With delays of 0, 2 and 10 s, a
      // connection regained at once but lost before stableAfter goes on with 2 s, not 0.
      if (std::chrono::steady_clock::now() - openedAt >= _o.stableAfter) nextDelay = 0;
      Emit(_e.onReconnecting, lost);
      bool back = false;
      while (nextDelay < _o.reconnectDelays.size()) {
        const auto delay = _o.reconnectDelays[nextDelay++];
        _pause.expires_after(delay);
        co_await _pause.async_wait(kHubTuple);
        if (Stopped()) co_return;
        // Overwrites lost, so if the delays run out onClosed reports the latest failed start
        // rather than the original loss.
        if (co_await Open(lost)) {
          back = true;
          break;
        }
        if (Stopped()) co_return;
      }
      if (!back) {
        Emit(_e.onClosed, lost);
        co_return;
      }
      EmitOpen(_e.onReconnected);
    }
  }

  // First member, so it fires after every other one is destroyed.
  struct GoneSignal {
    std::promise<void> signal;
    // Declared after signal, from which its initialiser takes the future.
    std::shared_future<void> gone{signal.get_future().share()};
    ~GoneSignal() { signal.set_value(); }
  } _goneSignal;
  HubOptions _o;
  HubEvents _e;
  // Stands ahead of the timers because they are constructed from it, and members are initialised
  // in declaration order.
  asio::io_context& _ioc;
  asio::ssl::context _ssl;
  asio::steady_timer _wake;
  asio::steady_timer _pause;
  asio::steady_timer _room;
  asio::steady_timer _closeTimer;
  std::vector<char> _chunk;
  std::unique_ptr<HubWsStream> _ws;
  std::unique_ptr<HubTlsStream> _negotiate;
  HubRecordReader _reader;
  std::mutex _sendLock;
  // Held while an event runs, and an event may call Send, so the order is _eventLock, then
  // _sendLock; taking them the other way round could deadlock.
  std::mutex _eventLock;
  std::deque<std::string> _sendQueue;
  std::atomic<bool> _open{false};
  // Goes from false to true once and is not reset, so a stopped connection cannot be started
  // again.
  std::atomic<bool> _stopped{false};
  bool _resolvedOnce = false;
  bool _sessionLive = false;  // I/O thread only
};

}  // namespace

// Start and Send call shared_from_this, which needs an object owned by a shared pointer. Nothing
// connects until Start.
std::shared_ptr<HubConnection> HubConnection::Create(HubOptions options, HubEvents events) {
  return std::make_shared<HubConnectionImpl>(std::move(options), std::move(events));
}

}  // namespace VORN::NetPacket
