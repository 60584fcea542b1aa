#include "net/http/BaseHttpClient.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/Behaviour.h"
#include "engine/web/WebRequest.h"
#include "framework/MyDebug.h"
#include "shell/Consts.h"

namespace VORN::NetPacket {

namespace {

bool IsDnsName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  size_t start = 0;
  std::string_view last;
  while (start <= host.size()) {
    size_t dot = host.find('.', start);
    if (dot == std::string_view::npos) dot = host.size();
    const std::string_view label = host.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (unsigned char c : label) {
      if (!std::isalnum(c) && c != '-') return false;
    }
    last = label;
    start = dot + 1;
    if (dot == host.size()) break;
  }
  // "1.2.3" or "0x7f" would be read as a shortened IPv4 address.
  return !std::all_of(last.begin(), last.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool IsRetried(engine::WebRequestResult result, long status) {
  // What never reached the server, or failed on the server's side, may go
  // again; a refusal (4xx), another 2xx or an oversized body would only
  // repeat itself.
  return result == engine::WebRequestResult::ConnectionError ||
         (result == engine::WebRequestResult::ProtocolError && status >= 500 && status <= 599);
}

// The pause between tries (Consts::WAIT_FOR_2000_MSEC) and the shortest try
// worth making in what is left of an exchange's limit.
constexpr double kPauseSeconds = 2.0;
constexpr double kShortestTry = 1.0;

// Gives up a web request still running when the routine holding it ends.
struct DisposeOnExit {
  std::shared_ptr<engine::WebRequest> request;
  ~DisposeOnExit() {
    if (request) request->Dispose();
  }
};

// Abandons the exchange when its routine ends before handing the outcome on.
struct AbandonOnExit {
  BaseHttpClient::Exchange& exchange;
  bool ended = false;
  ~AbandonOnExit() {
    if (!ended) exchange.Abandon();
  }
};

}  // namespace

std::optional<std::string> MakeHttpsBaseAddress(std::string_view host, int32_t port) {
  if (port < 1 || port > 65535) return std::nullopt;
  std::string literal(host);
  const bool bracketed = literal.size() >= 2 && literal.front() == '[' && literal.back() == ']';
  if (bracketed) literal = literal.substr(1, literal.size() - 2);
  in6_addr v6{};
  in_addr v4{};
  std::string authority;
  if (inet_pton(AF_INET6, literal.c_str(), &v6) == 1) {
    authority = "[" + literal + "]";
  } else if (bracketed) {
    return std::nullopt;
  } else if (inet_pton(AF_INET, literal.c_str(), &v4) == 1 || IsDnsName(literal)) {
    authority = literal;
  } else {
    return std::nullopt;
  }
  return "https://" + authority + ":" + std::to_string(port) + "/";
}

std::string HttpStatusName(int32_t status) {
  static constexpr std::pair<int32_t, const char*> kNames[] = {
      {100, "Continue"}, {101, "SwitchingProtocols"}, {102, "Processing"}, {103, "EarlyHints"},
      {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {203, "NonAuthoritativeInformation"},
      {204, "NoContent"}, {205, "ResetContent"}, {206, "PartialContent"}, {207, "MultiStatus"},
      {208, "AlreadyReported"}, {226, "IMUsed"}, {300, "Ambiguous"}, {301, "Moved"}, {302, "Redirect"},
      {303, "RedirectMethod"}, {304, "NotModified"}, {305, "UseProxy"}, {306, "Unused"},
      {307, "TemporaryRedirect"}, {308, "PermanentRedirect"}, {400, "BadRequest"}, {401, "Unauthorized"},
      {402, "PaymentRequired"}, {403, "Forbidden"}, {404, "NotFound"}, {405, "MethodNotAllowed"},
      {406, "NotAcceptable"}, {407, "ProxyAuthenticationRequired"}, {408, "RequestTimeout"},
      {409, "Conflict"}, {410, "Gone"}, {411, "LengthRequired"}, {412, "PreconditionFailed"},
      {413, "RequestEntityTooLarge"}, {414, "RequestUriTooLong"}, {415, "UnsupportedMediaType"},
      {416, "RequestedRangeNotSatisfiable"}, {417, "ExpectationFailed"}, {421, "MisdirectedRequest"},
      {422, "UnprocessableEntity"}, {423, "Locked"}, {424, "FailedDependency"}, {426, "UpgradeRequired"},
      {428, "PreconditionRequired"}, {429, "TooManyRequests"}, {431, "RequestHeaderFieldsTooLarge"},
      {451, "UnavailableForLegalReasons"}, {500, "InternalServerError"}, {501, "NotImplemented"},
      {502, "BadGateway"}, {503, "ServiceUnavailable"}, {504, "GatewayTimeout"},
      {505, "HttpVersionNotSupported"}, {506, "VariantAlsoNegotiates"}, {507, "InsufficientStorage"},
      {508, "LoopDetected"}, {510, "NotExtended"}, {511, "NetworkAuthenticationRequired"},
  };
  for (const auto& [code, name] : kNames) {
    if (code == status) return name;
  }
  return std::to_string(status);
}

BaseHttpClient::BaseHttpClient() = default;
BaseHttpClient::~BaseHttpClient() = default;

void BaseHttpClient::SetDriver(engine::Behaviour* driver) {
  driver_ = driver;
  _hasDriver = driver != nullptr;
}

void BaseHttpClient::SetNoDriver() {
  driver_ = nullptr;
  _hasDriver = false;
}

bool BaseHttpClient::SetAddress(const std::string& ip, int32_t port, const std::string& mediaType) {
  auto address = MakeHttpsBaseAddress(ip, port);
  if (!address) return false;
  _address = std::move(address);
  if (!_hasDriver) mediaType_ = mediaType;
  return true;
}

engine::Routine BaseHttpClient::CoPost(std::shared_ptr<Exchange> exchange) {
  // The address and path in one allocation, which the request then holds.
  std::string url;
  url.reserve((_address ? _address->size() : 0) + exchange->path.size());
  if (_address) url += *_address;
  url += exchange->path;
  const double timeOut = _timeOut;
  const size_t maxReplyBytes = _maxReplyBytes;
  engine::WebRequestSystem& web = engine::WebRequestSystem::Instance();
  const double deadline = web.Now() + _requestTimeLimit;
  int32_t resultKind = 0;
  int32_t status = 0;
  std::string error;
  std::optional<std::vector<uint8_t>> body;
  AbandonOnExit abandon{*exchange};
  DisposeOnExit held;
  for (int32_t tryCount = 0; tryCount < MAX_TRY_COUNT; ++tryCount) {
    // The bytes go with the request; a retry takes them back from it.
    if (held.request) url = held.request->url();
    held.request = engine::WebRequest::Post(std::move(url), std::move(exchange->bytes), "application/octet-stream");
    // A later try gets what is left of the whole exchange's limit.
    held.request->SetTimeout(std::max(kShortestTry, std::min(timeOut, deadline - web.Now())));
    held.request->SetMaxResponseBytes(maxReplyBytes);
    held.request->SendWebRequest();
    // A named awaiter: GCC 12 destroys a temporary one twice when the routine
    // is destroyed while it waits.
    engine::WaitUntil done{[r = held.request.get()] { return r->isDone(); }};
    co_await done;
    const auto result = held.request->result();
    resultKind = static_cast<int32_t>(result);
    status = static_cast<int32_t>(held.request->responseCode());
    error = held.request->error();
    exchange->bytes = held.request->TakeUpload();
    if (result == engine::WebRequestResult::Success) {
      body = held.request->TakeData();
      break;
    }
    if (!IsRetried(result, status)) break;
    // The pause and a try after it must fit in the limit; else the caller
    // hears of the failure now.
    if (deadline - web.Now() < kPauseSeconds + kShortestTry) break;
    co_await Consts::WAIT_FOR_2000_MSEC;
  }
  abandon.ended = true;
  exchange->End(held.request->url(), resultKind, status, error, std::move(body));
}

bool BaseHttpClient::StartCoPost(std::shared_ptr<Exchange> exchange) {
  engine::Behaviour* driver = driver_.Get();
  if (!driver) return false;
  driver->StartRoutine(CoPost(std::move(exchange)));
  return true;
}

void BaseHttpClient::Post(const std::string& path, std::vector<uint8_t> bytes,
                          std::function<void(int32_t, const std::string&, std::vector<uint8_t>)> onAction,
                          std::function<void(int32_t, const std::string&)> onFail) {
  const std::string url = _address.value_or("") + path;
  auto request = engine::WebRequest::Post(url, std::move(bytes), mediaType_.value_or("application/octet-stream"));
  request->SetTimeout(std::min(_timeOut, _requestTimeLimit));
  request->SetMaxResponseBytes(_maxReplyBytes);
  request->SendWebRequest([alive = AliveToken(), url, onAction = std::move(onAction),
                           onFail = std::move(onFail)](engine::WebRequest& r) {
    if (alive.expired()) return;
    const auto status = static_cast<int32_t>(r.responseCode());
    if (r.result() == engine::WebRequestResult::Success && status >= 200 && status <= 299) {
      if (onAction) onAction(status, r.reasonPhrase(), r.data());
      return;
    }
    const std::string error = r.error().empty() ? r.reasonPhrase() : r.error();
    MyDebug::LogError("POST " + url + " failed: " + std::to_string(status) + " " + error);
    if (onFail) onFail(status, error);
  });
}

}  // namespace VORN::NetPacket
