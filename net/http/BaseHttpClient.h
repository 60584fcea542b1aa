#pragma once
// The common transport of the side-server clients: one HTTPS POST per
// exchange, its address, tries and time-out, and what a caller is handed.
// Two ways of running, chosen once: driven by an engine object (routines on
// it, retries, the failure popup) or without one (tools, tests: one try, no
// popup). Both complete on the main thread, so nothing here needs a lock.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Any.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Behaviour;
}

namespace VORN {
class INetUIManager;
}

namespace VORN::NetPacket {

// "https://host:port/" for a DNS name or an IP literal (IPv6 bracketed, given
// with or without brackets) and a port of 1 to 65535; nothing otherwise.
std::optional<std::string> MakeHttpsBaseAddress(std::string_view host, int32_t port);

// The name of a status in the runtime's HTTP status enumeration ("OK",
// "ServiceUnavailable"), or its number when it has none.
std::string HttpStatusName(int32_t status);

class BaseHttpClient {
 public:
  static constexpr int32_t TIME_OUT = 60;  // seconds, one try
  static constexpr int32_t MAX_TRY_COUNT = 3;
  // Seconds from the first try to the caller's outcome, tries and pauses
  // together: a server that accepts and says nothing costs this, not three
  // whole tries.
  static constexpr int32_t REQUEST_TIME_LIMIT = 75;

  // What every side-server caller receives.
  struct PPResult {
    PPResult() = default;
    PPResult(int32_t errorCode, std::optional<std::string> error, engine::Any protocol)
        : ErrorCode(errorCode), Error(std::move(error)), Protocol(std::move(protocol)) {}
    int32_t ErrorCode = 0;  // HTTP status; 0 when no response arrived
    std::optional<std::string> Error;
    engine::Any Protocol;  // the reply record, or null

    // The reply record when it is one of type T, else null.
    template <class T>
    std::shared_ptr<T> Get() const {
      return Protocol.GetOr<std::shared_ptr<T>>(nullptr);
    }
  };
  using OnResult = std::function<void(const PPResult&)>;

  // One engine-driven exchange, from its bytes to its outcome. The client
  // keeps them pooled: the exchange a wave of requests used serves the next
  // (its path's and bytes' storage with it), so a request takes no record,
  // callback or byte buffer of its own from the heap.
  struct Exchange {
    virtual ~Exchange() = default;
    std::string path;
    std::vector<uint8_t> bytes;  // handed to the request, taken back when it is done
    // Address, result kind (as engine::WebRequestResult), status, error text,
    // body (only on success).
    virtual void End(const std::string& url, int32_t resultKind, int32_t status, const std::string& error,
                     std::optional<std::vector<uint8_t>> body) = 0;
    // The routine went before the end (its driving object was destroyed):
    // let go of what the caller handed over.
    virtual void Abandon() {}
  };

  BaseHttpClient();
  virtual ~BaseHttpClient();
  BaseHttpClient(const BaseHttpClient&) = delete;
  BaseHttpClient& operator=(const BaseHttpClient&) = delete;

  const std::optional<std::string>& Address() const { return _address; }
  void SetDriver(engine::Behaviour* driver);
  void SetNoDriver();
  bool HasDriver() const { return _hasDriver; }
  // False, address unchanged, for a host that is no DNS name or IP literal or
  // a port outside 1 to 65535.
  bool SetAddress(const std::string& ip, int32_t port, const std::string& mediaType);
  // Where the failure popup and the waiting window open; may stay unset.
  void SetUI(INetUIManager* ui) { _ui = ui; }
  INetUIManager* UI() const { return _ui; }
  // One try's limit in real seconds (tests shorten it).
  void SetTimeOut(double seconds) { _timeOut = seconds; }
  // The whole exchange's limit, tries and pauses, on the web requests' clock.
  void SetRequestTimeLimit(double seconds) { _requestTimeLimit = seconds; }
  double RequestTimeLimit() const { return _requestTimeLimit; }
  // Reply bodies above this end the exchange as a data-processing error.
  void SetMaxReplyBytes(size_t bytes) { _maxReplyBytes = bytes; }

  // One engine-driven exchange with its retries; runs on the driving object.
  engine::Routine CoPost(std::shared_ptr<Exchange> exchange);
  // One exchange without retry: `onAction` gets the status, reason phrase and
  // body for a 2xx status; every other outcome goes to `onFail` with the
  // status (0 for none) and the error text, after a log line.
  void Post(const std::string& path, std::vector<uint8_t> bytes,
            std::function<void(int32_t status, const std::string& reason, std::vector<uint8_t> body)> onAction,
            std::function<void(int32_t status, const std::string& error)> onFail);

 protected:
  // Runs the exchange the way chosen; the driving object hosts its routine.
  bool StartCoPost(std::shared_ptr<Exchange> exchange);
  // Cleared when the client goes, so late completions touch nothing.
  std::weak_ptr<int> AliveToken() const { return _alive; }

 private:
  std::optional<std::string> _address;
  std::optional<std::string> mediaType_;
  engine::Ref<engine::Behaviour> driver_;
  bool _hasDriver = false;
  INetUIManager* _ui = nullptr;
  double _timeOut = TIME_OUT;
  double _requestTimeLimit = REQUEST_TIME_LIMIT;
  size_t _maxReplyBytes = 16u << 20;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace VORN::NetPacket
