/*
 * A worker thread receives datagrams into a locked queue, and Dispatch empties that queue on the
 * caller's thread, passing each datagram to the target's OnStub. BaseNet adds message ids on top:
 * SendUdp stores an action under an id and sends the frame, and OnCallback runs the action stored
 * there. Nothing reaches the target unless Dispatch is called regularly.
 */
#include "net/udp/BaseNet.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/address.hpp>

#include "net/udp/BAWriter.h"

namespace {
std::atomic<int64_t> g_udpClientIds{0};
}

UdpClient::UdpClient(IUdpClient* target)
    : _target(target), _id(++g_udpClientIds), _socket(_io), _buffer(kInitialReceiveSize) {}

UdpClient::~UdpClient() { Close(); }

bool UdpClient::Connect(const std::string& host, int32_t port) {
  Close();
  if (port <= 0 || port > 65535) return false;
  boost::system::error_code ec;
  boost::asio::ip::udp::resolver resolver(_io);
  const auto results = resolver.resolve(boost::asio::ip::udp::v4(), host, std::to_string(port), ec);
  if (ec || results.empty()) return false;
  // Close stopped the io_context, and run() would return at once without this restart.
  _io.restart();
  _socket.open(boost::asio::ip::udp::v4(), ec);
  if (ec) return false;
  _socket.set_option(boost::asio::socket_base::send_buffer_size(static_cast<int>(kSendBufferSize)), ec);
  _socket.connect(*results.begin(), ec);
  if (ec) {
    _socket.close(ec);
    return false;
  }
  // The first receive is queued before the thread starts, since run() returns as soon as it has no
  // work.
  Receive();
  _thread = std::thread([this] { _io.run(); });
  return true;
}

void UdpClient::Close() {
  boost::system::error_code ec;
  _io.stop();
  // The worker uses the socket and the buffer, so it must end before the socket is closed. Calling
  // Close from the worker itself would make it join itself.
  if (_thread.joinable()) _thread.join();
  if (_socket.is_open()) _socket.close(ec);
  std::lock_guard<std::mutex> lock(_lock);
  _queue.clear();
}

bool UdpClient::Send(std::span<const uint8_t> bytes) {
  if (!_socket.is_open()) return false;
  boost::system::error_code ec;
  _socket.send(boost::asio::buffer(bytes.data(), bytes.size()), 0, ec);
  return !ec;
}

uint16_t UdpClient::LocalPort() const {
  boost::system::error_code ec;
  const auto ep = _socket.local_endpoint(ec);
  return ec ? 0 : ep.port();
}

void UdpClient::Receive() {
  _socket.async_receive(boost::asio::buffer(_buffer), [this](const boost::system::error_code& ec, size_t n) {
    // A receive cancelled by closing the socket must not start another one.
    if (ec == boost::asio::error::operation_aborted) return;
    if (!ec) {
      ++_received;
      // The 4-byte length field stays out of what the target sees.
      if (n >= 4) {
        std::lock_guard<std::mutex> lock(_lock);
        if (_queue.size() >= kQueueLimit) _queue.pop_front();
        _queue.push_back({std::vector<uint8_t>(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(n))});
      }
      // A datagram that filled the buffer may have been cut: room for more.
      if (n == _buffer.size()) _buffer.resize(_buffer.size() * 2);
    }
    Receive();
  });
}

void UdpClient::Dispatch() {
  std::deque<Item> items;
  {
    std::lock_guard<std::mutex> lock(_lock);
    // Swapping keeps the lock short and lets OnStub run without it. Datagrams that arrive
    // meanwhile wait for the next Dispatch.
    items.swap(_queue);
  }
  for (const auto& item : items) {
    if (_target) _target->OnStub(item.bytes, 4, static_cast<int32_t>(item.bytes.size()) - 4);
  }
}

void BaseNet::Connect(const std::string& ip, int32_t port) {
  if (!_udp) _udp = std::make_unique<UdpClient>(this);
  _udp->Connect(ip, port);
}

bool BaseNet::SendUdp(uint8_t id, const std::vector<uint8_t>* bytes, Action onAction) {
  if (!bytes) return false;
  // A second send under the same id replaces the earlier action, even if that one has not run yet.
  dicCallback_[id] = std::move(onAction);
  auto writer = BAWriterPool::Get();
  // The length counts itself and the id: 10 payload bytes give 4 + 1 + 10 = 15.
  writer->AddInt(static_cast<int32_t>(bytes->size() + 5)).AddByte(id).AddBytes(*bytes);
  if (_udp) _udp->Send(writer->Bytes());
  BAWriterPool::Return(std::move(writer));
  return true;
}

// The action stays registered after it runs, so later results under the same id call it again.
void BaseNet::OnCallback(uint8_t id, const std::shared_ptr<void>& result) {
  auto it = dicCallback_.find(id);
  if (it == dicCallback_.end() || !it->second) return;
  Action action = it->second;  // a copy: the action may register another
  action(result);
}

void BaseNet::Dispatch() {
  if (_udp) _udp->Dispatch();
}
