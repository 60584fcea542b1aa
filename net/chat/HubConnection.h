#pragma once
// One hub connection over a verified TLS web socket: negotiate, upgrade,
// handshake, then records both ways, with the server time-out, keep-alive
// pings and automatic reconnection. Runs on the network I/O thread; every
// event is reported there, never after Stop.
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace VORN::NetPacket {

struct HubMessage;

struct HubOptions {
  std::string host;  // name or address; the certificate is checked against it
  uint16_t port = 443;
  std::string path = "/ChatHub";
  // Trusted besides the system's store (test authorities).
  std::vector<std::string> extraCaPem;
  int resolveTries = 3;
  std::chrono::milliseconds stepTimeout{10000};     // connect, TLS, negotiate, upgrade, handshake
  std::chrono::milliseconds serverTimeout{30000};   // nothing heard this long: the connection is lost
  std::chrono::milliseconds keepAlive{300000};      // a ping after this long without a send
  std::vector<std::chrono::milliseconds> reconnectDelays{std::chrono::milliseconds(0), std::chrono::seconds(2),
                                                         std::chrono::seconds(10), std::chrono::seconds(30)};
  size_t maxSendQueue = 1024;
};

struct HubError {
  int32_t code = 0;  // the transport's error code, or -1 for a protocol fault
  std::string text;
  bool unresolved = false;  // the host gave no address
};

struct HubEvents {
  std::function<void(const std::string& address)> onResolved;
  std::function<void()> onOpen;
  std::function<void(const HubError&)> onStartFailed;
  std::function<void(const HubMessage&, const nlohmann::json& arguments)> onMessage;
  std::function<void(const HubError&)> onReconnecting;
  std::function<void()> onReconnected;
  // Error absent (code 0, empty text) on a close without error.
  std::function<void(const HubError&)> onClosed;
};

class HubConnection {
 public:
  static std::shared_ptr<HubConnection> Create(HubOptions options, HubEvents events);
  virtual ~HubConnection() = default;
  // Any thread.
  virtual void Start() = 0;
  // False when the send queue is full or the connection is not open.
  virtual bool Send(std::string record) = 0;
  // Drops the connection without waiting; no event follows.
  virtual void Stop() = 0;
  // Ready once the connection's last resource is released on the I/O
  // thread; whoever ends with the process waits for it after Stop.
  virtual std::shared_future<void> Gone() const = 0;
};

}  // namespace VORN::NetPacket
