#pragma once
// One hub connection over a verified TLS web socket (TLS 1.2 at least):
// negotiate, upgrade, handshake, then records both ways, with the server
// time-out, keep-alive pings and automatic reconnection. Runs on the network
// I/O thread; every event is reported there, never after Stop.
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
  // Only a connection that stayed up this long starts the delays afresh; a
  // hub that drops each one at once is held to the rest of the schedule.
  std::chrono::milliseconds stableAfter{5000};
  // Stop's close record and close frame, then the socket goes regardless.
  std::chrono::milliseconds closeTimeout{1000};
  size_t maxSendQueue = 1024;
};

struct HubError {
  int32_t code = 0;  // the transport's error code, or -1 for a protocol fault
  std::string text;
  bool unresolved = false;  // the host gave no address
  bool overLimit = false;   // the hub sent more than a record's bound
};

struct HubEvents {
  std::function<void(const std::string& address)> onResolved;
  std::function<void()> onOpen;
  std::function<void(const HubError&)> onStartFailed;
  std::function<void(const HubMessage&, const nlohmann::json& arguments)> onMessage;
  // Whether the receiver takes another message now; while it does not, the
  // connection stops reading (for at most the server time-out).
  std::function<bool()> hasRoom;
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
  // Ends the connection without waiting: an open session says goodbye (the
  // close record, then a close frame) within the close time-out. No event
  // follows.
  virtual void Stop() = 0;
  // Ready once the connection's last resource is released on the I/O
  // thread; whoever ends with the process waits for it after Stop.
  virtual std::shared_future<void> Gone() const = 0;
};

}  // namespace VORN::NetPacket
