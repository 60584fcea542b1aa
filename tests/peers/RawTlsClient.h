#pragma once
// A bare TLS client for the peers' tests: sends exact bytes (malformed ones
// included) and reads replies without any HTTP library in between.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vorn::test {

struct RawReply {
  int status = 0;
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
};

class RawTlsClient {
 public:
  // Connects to 127.0.0.1:port trusting only `caPem`; throws when it cannot.
  RawTlsClient(uint16_t port, const std::string& caPem);
  ~RawTlsClient();
  RawTlsClient(const RawTlsClient&) = delete;
  RawTlsClient& operator=(const RawTlsClient&) = delete;

  bool Send(const std::string& bytes);
  // One reply framed by its Content-Length; nullopt on close or time-out.
  std::optional<RawReply> Read(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // True when the peer closed (or reset) the connection within the time.
  bool WaitClosed(std::chrono::milliseconds timeout = std::chrono::seconds(5));

 private:
  bool Fill(std::chrono::steady_clock::time_point deadline);
  void* ctx_ = nullptr;
  void* ssl_ = nullptr;
  int fd_ = -1;
  std::string data_;
};

}  // namespace vorn::test
