#pragma once
// HTTP(S) requests in the engine's style: build a request, send it, and get
// the completion on the main thread when WebRequestSystem::Poll runs in the
// frame loop. Certificate and host-name verification are always on, TLS 1.2 is
// the oldest version spoken; the only trust that can be added is an extra CA
// (tests use their own). No request waits for ever: each has a whole-exchange
// time-out and a low-speed limit, both with defaults a caller may replace.
// The low-speed limit applies once the reply has begun: a server that says
// nothing is given the whole time-out. Both are measured on the system's
// clock (the steady clock unless a test sets its own), checked at each poll.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web/ResponseHeaders.h"

namespace engine {

enum class WebRequestResult {
  InProgress,
  Success,
  ConnectionError,
  ProtocolError,
  DataProcessingError,
};

const char* ToString(WebRequestResult result);

class WebRequestSystem;
struct WebRequestSystemAccess;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
  // The key of the constructor: only Get and Post can name it.
  struct Made {
    explicit Made() = default;
  };

 public:
  using Completion = std::function<void(WebRequest&)>;

  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Post(std::string url, std::vector<uint8_t> body,
                                          std::string_view contentType = "application/octet-stream");

  // Made by Get and Post only, in one allocation with its shared count.
  WebRequest(Made, std::string method, std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  static constexpr double kDefaultTimeoutSeconds = 60;
  // A reply that, once begun, comes slower than this many bytes a second on
  // average over this many seconds is given up as a time-out.
  static constexpr long kDefaultLowSpeedBytesPerSecond = 1;
  static constexpr long kDefaultLowSpeedSeconds = 30;

  // Replaces a header of the same name in any letter case.
  void SetRequestHeader(std::string_view name, std::string_view value);
  // Whole-exchange limit; must be positive (throws std::invalid_argument).
  void SetTimeout(double seconds);
  // Both must be at least 1 (throws std::invalid_argument).
  void SetLowSpeedLimit(long bytesPerSecond, long seconds);
  double timeout() const { return timeoutSeconds_; }
  // Bodies larger than this end with DataProcessingError.
  void SetMaxResponseBytes(size_t bytes) { maxResponseBytes_ = bytes; }
  // Streams the body to `sink` instead of keeping it in data(): each piece
  // comes with the reply's status code; a false answer stops the exchange
  // with DataProcessingError. The size limit does not apply.
  using BodySink = std::function<bool(long status, const uint8_t* data, size_t n)>;
  void SetBodySink(BodySink sink) { sink_ = std::move(sink); }
  // Body bytes received so far (kept or streamed).
  uint64_t receivedBytes() const { return received_; }

  // Starts the exchange on the shared system; `done` runs on the main thread
  // from WebRequestSystem::Poll, once, unless the request is disposed first.
  void SendWebRequest(Completion done = {});
  // Aborts a running exchange; its completion never runs.
  void Dispose();

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  bool isDone() const { return result_ != WebRequestResult::InProgress; }
  bool isDisposed() const { return disposed_; }
  WebRequestResult result() const { return result_; }
  long responseCode() const { return responseCode_; }
  const std::string& error() const { return error_; }
  // The text after the status code in the reply's status line ("OK").
  std::string reasonPhrase() const;
  const std::vector<uint8_t>& data() const { return body_; }
  // The kept body, moved out (data() is empty after).
  std::vector<uint8_t> TakeData() {
    std::vector<uint8_t> out;
    out.swap(body_);
    return out;
  }
  // The bytes a POST sent, moved out once it is done (for sending them again).
  std::vector<uint8_t> TakeUpload() {
    std::vector<uint8_t> out;
    if (isDone()) out.swap(upload_);
    return out;
  }
  std::string text() const { return std::string(body_.begin(), body_.end()); }
  // Response header by name, case-insensitive; empty when absent.
  std::string GetResponseHeader(const std::string& name) const;

 private:
  friend class WebRequestSystem;
  friend struct WebRequestSystemAccess;

  std::string method_;
  std::string url_;
  // Each header as "Name: value" and a NUL, one after another: the form the
  // transfer takes, in one allocation for all of them.
  std::string headerLines_;
  std::vector<uint8_t> upload_;
  double timeoutSeconds_ = kDefaultTimeoutSeconds;
  long lowSpeedBytesPerSecond_ = kDefaultLowSpeedBytesPerSecond;
  long lowSpeedSeconds_ = kDefaultLowSpeedSeconds;
  size_t maxResponseBytes_ = 64u << 20;

  WebRequestResult result_ = WebRequestResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::vector<uint8_t> body_;
  detail::ResponseHeaders responseHeaders_;
  bool sent_ = false;
  bool disposed_ = false;
  bool overflow_ = false;
  bool sinkRefused_ = false;
  BodySink sink_;
  uint64_t received_ = 0;
  uint64_t headerBytes_ = 0;
  double startedAt_ = 0;     // on the system's clock
  double windowStart_ = -1;  // the low-speed window, once bytes have come
  uint64_t windowBytes_ = 0;
  char errorBuffer_[256] = {};
  Completion done_;
  void* handle_ = nullptr;   // CURL easy handle while running
  void* headerList_ = nullptr;
};

// The one curl multi handle of the process. Poll once per frame on the main
// thread: it advances transfers without blocking and runs completions.
class WebRequestSystem {
 public:
  static WebRequestSystem& Instance();

  void Poll();
  size_t ActiveCount() const { return active_.size(); }
  // Moves transfers on between frames, waiting up to `waitMs` for their
  // sockets, and returns how many are still exchanging. Completions stay for
  // the next Poll, so they still run inside a frame (virtual-time harnesses).
  int Advance(int waitMs);
  // Adds a PEM file of CA certificates to the system trust store for every
  // later request; the file is read at this call. It never replaces the
  // system store or turns checks off.
  void AddTrustedCaFile(const std::string& pemPath);
  void ClearExtraTrust();
  // Aborts every running request without completions (shutdown, tests).
  void AbortAll();
  // Seconds from any origin for the time-outs; empty: the steady clock.
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
  double Now() const;

  ~WebRequestSystem();

 private:
  WebRequestSystem();
  friend class WebRequest;
  void Start(const std::shared_ptr<WebRequest>& request);
  void Abort(WebRequest& request);
  void Finish(WebRequest& request, int curlCode);
  // Past its time-out, or slower than its low-speed limit once begun.
  static bool OutOfTime(WebRequest& request, double now);
  std::function<double()> clock_;

  void* multi_ = nullptr;
  std::vector<std::shared_ptr<WebRequest>> active_;
  std::vector<WebRequest*> pendingFailures_;  // failed to start; reported on the next poll
  std::vector<std::shared_ptr<WebRequest>> finishedSpare_;  // a poll's finished list, kept for the next
  void RebuildTrust();
  std::vector<std::string> extraCaFiles_;
  std::string trustFile_;  // the system CAs and the extra ones, while there are extra ones
};

}  // namespace engine
