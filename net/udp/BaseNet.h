#pragma once
// A small datagram messaging layer: frames of a 32-bit little-endian total
// length (payload + 5), an 8-bit message id and the payload, over a UDP
// socket whose receptions reach the owner's thread through a queue.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

class IUdpClient {
 public:
  virtual ~IUdpClient() = default;
  virtual void OnStub(std::span<const uint8_t> bytes, int32_t offset, int32_t size) = 0;
};

// The datagram socket client: receives on a worker thread, queues each
// datagram without its 4-byte length field and hands them to the target on
// the owner's thread in Dispatch.
class UdpClient {
 public:
  static constexpr size_t kInitialReceiveSize = 65536;
  static constexpr size_t kSendBufferSize = 8192;
  // Datagrams waiting for Dispatch; past it the oldest is dropped.
  static constexpr size_t kQueueLimit = 4096;

  explicit UdpClient(IUdpClient* target);
  ~UdpClient();
  UdpClient(const UdpClient&) = delete;
  UdpClient& operator=(const UdpClient&) = delete;

  int64_t Id() const { return _id; }
  // Resolves the host, connects the socket and starts receiving; false when
  // the host or port is unusable.
  bool Connect(const std::string& host, int32_t port);
  void Close();
  bool Send(std::span<const uint8_t> bytes);
  // Hands the datagrams queued so far to the target, in arrival order.
  void Dispatch();
  // The local port the socket is bound to (0 before Connect).
  uint16_t LocalPort() const;
  uint64_t ReceivedDatagrams() const { return _received.load(); }

 private:
  struct Item {
    std::vector<uint8_t> bytes;
  };
  void Receive();

  IUdpClient* _target;
  int64_t _id;
  boost::asio::io_context _io;
  boost::asio::ip::udp::socket _socket;
  std::vector<uint8_t> _buffer;
  std::thread _thread;
  mutable std::mutex _lock;
  std::deque<Item> _queue;
  std::atomic<uint64_t> _received{0};
};

class BaseNet : public IUdpClient {
 public:
  using Action = std::function<void(const std::shared_ptr<void>& result)>;

  BaseNet() = default;
  ~BaseNet() override = default;

  void Connect(const std::string& ip, int32_t port);
  // False for null bytes; otherwise registers the action under the id and
  // sends the frame.
  bool SendUdp(uint8_t id, const std::vector<uint8_t>* bytes, Action onAction);
  void OnCallback(uint8_t id, const std::shared_ptr<void>& result);
  void Dispatch();

  void OnStub(std::span<const uint8_t> /*bytes*/, int32_t /*offset*/, int32_t /*size*/) override {}
  virtual void OnConnected(bool /*connected*/) {}
  virtual void OnClosed() {}

  UdpClient* Udp() { return _udp.get(); }

 private:
  std::unique_ptr<UdpClient> _udp;
  std::unordered_map<uint8_t, Action> dicCallback_;
};
