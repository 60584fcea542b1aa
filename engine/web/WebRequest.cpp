/*
 * Runs HTTP requests over one libcurl multi handle, driven from the frame loop. SendWebRequest
 * hands the request to Start, which sets up an easy handle and puts a shared pointer into active_;
 * that pointer keeps the request alive while curl holds raw pointers to it. Poll moves the
 * transfers on, during which curl's callbacks fill in body and headers, then gathers the finished
 * ones, sets their results and runs their completions last. A request leaves the multi handle
 * before it leaves active_, and failures at the start wait in pendingFailures_ for the next Poll.
 */
#include "engine/web/WebRequest.h"

#include "engine/Engine.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <mutex>
#include <stdexcept>

namespace engine {

namespace {

CURL* Easy(void* p) { return static_cast<CURL*>(p); }
CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

// Gives the C callbacks access to the request's private state.
struct WebRequestSystemAccess {
  // Takes one piece of the body. Returning less than n stops the transfer, and the flag set
  // beforehand lets Finish tell a refusal from a network failure.
  static size_t Append(WebRequest& r, const char* data, size_t n) {
    if (r.sink_) {
      long status = 0;
      // The sink gets the status with every piece, so it can tell an error page from the wanted
      // body; a streamed body is not kept in body_, and maxResponseBytes_ does not bound it.
      if (r.handle_) curl_easy_getinfo(static_cast<CURL*>(r.handle_), CURLINFO_RESPONSE_CODE, &status);
      if (!r.sink_(status, reinterpret_cast<const uint8_t*>(data), n)) {
        r.sinkRefused_ = true;
        return 0;
      }
      r.received_ += n;
      return n;
    }
    // Checked before storing: with a limit of 100 and 90 bytes held, a piece of 10 fits and one of
    // 11 stops the transfer.
    if (r.body_.size() + n > r.maxResponseBytes_) {
      r.overflow_ = true;
      return 0;  // makes curl stop with a write error
    }
    r.body_.insert(r.body_.end(), data, data + n);
    r.received_ += n;
    return n;
  }
  static void Header(WebRequest& r, const char* data, size_t n) {
    r.headerBytes_ += n;
    r.responseHeaders_.AddLine(std::string_view(data, n));
  }
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  return WebRequestSystemAccess::Append(*static_cast<WebRequest*>(user), data, size * count);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  WebRequestSystemAccess::Header(*static_cast<WebRequest*>(user), data, size * count);
  return size * count;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::once_flag g_curlInit;

}  // namespace

const char* ToString(WebRequestResult result) {
  switch (result) {
    case WebRequestResult::InProgress: return "InProgress";
    case WebRequestResult::Success: return "Success";
    case WebRequestResult::ConnectionError: return "ConnectionError";
    case WebRequestResult::ProtocolError: return "ProtocolError";
    case WebRequestResult::DataProcessingError: return "DataProcessingError";
  }
  return "Unknown";
}

WebRequest::WebRequest(Made, std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {}

WebRequest::~WebRequest() {
  // The easy handle goes first, as it still refers to the header list.
  if (handle_) curl_easy_cleanup(Easy(handle_));
  if (headerList_) curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_shared<WebRequest>(Made{}, "GET", std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<uint8_t> body,
                                             std::string_view contentType) {
  auto request = std::make_shared<WebRequest>(Made{}, "POST", std::move(url));
  request->upload_ = std::move(body);
  request->SetRequestHeader("Content-Type", contentType);
  return request;
}

void WebRequest::SetTimeout(double seconds) {
  // Written as !(seconds > 0) so that NaN is refused too, for which seconds > 0 is false.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    throw std::invalid_argument("web request time-out must be positive: " + std::to_string(seconds));
  }
  timeoutSeconds_ = seconds;
}

void WebRequest::SetLowSpeedLimit(long bytesPerSecond, long seconds) {
  if (bytesPerSecond < 1 || seconds < 1) {
    throw std::invalid_argument("web request low-speed limit must be at least 1 byte over 1 second");
  }
  lowSpeedBytesPerSecond_ = bytesPerSecond;
  lowSpeedSeconds_ = seconds;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  using namespace std::string_view_literals;
  // A line break would end this header and begin another, and a colon would move the end of the
  // name.
  if (name.find_first_of(":\r\n\0"sv) != std::string_view::npos || value.find_first_of("\r\n") != std::string_view::npos) {
    throw std::invalid_argument("invalid request header: " + std::string(name.substr(0, name.find('\0'))));
  }
  // The transfer takes C strings: a value ends at its first NUL.
  value = value.substr(0, value.find('\0'));
  for (size_t at = 0; at < headerLines_.size();) {
    const size_t end = headerLines_.find('\0', at);
    const size_t colon = headerLines_.find(':', at);
    if (EqualsIgnoreCase(std::string_view(headerLines_).substr(at, colon - at), name)) {
      // Lines are stored as "Name: value" with a NUL after each. In "A: xy" the colon is at 1 and
      // the NUL at 5, so two characters from index 3 are replaced; setting a name again thus
      // overwrites its value.
      headerLines_.replace(colon + 2, end - colon - 2, value);
      return;
    }
    at = end + 1;
  }
  // A request's usual few headers in one allocation.
  if (headerLines_.capacity() < 128) headerLines_.reserve(128);
  headerLines_.append(name).append(": ").append(value).push_back('\0');
}

std::string WebRequest::reasonPhrase() const { return responseHeaders_.ReasonPhrase(); }

std::string WebRequest::GetResponseHeader(const std::string& name) const { return responseHeaders_.Get(name); }

void WebRequest::SendWebRequest(Completion done) {
  if (sent_) throw std::logic_error("web request sent twice: " + url_);
  if (disposed_) throw std::logic_error("web request used after dispose: " + url_);
  sent_ = true;
  done_ = std::move(done);
  // Does not run the completion itself: even a request that cannot start completes in a later
  // Poll.
  WebRequestSystem::Instance().Start(shared_from_this());
}

void WebRequest::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  done_ = nullptr;
  // Abort may release the last owner, so nothing follows it. A request without a handle stays in
  // active_ until Poll takes it out, and its completion is already gone.
  if (handle_ && !isDone()) WebRequestSystem::Instance().Abort(*this);
}

WebRequestSystem& WebRequestSystem::Instance() {
  static WebRequestSystem system;
  return system;
}

WebRequestSystem::WebRequestSystem() {
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("curl_multi_init failed");
  // Idle connections kept for reuse, beyond curl's default of four per
  // running request (which falls to nothing between bursts).
  curl_multi_setopt(Multi(multi_), CURLMOPT_MAXCONNECTS, 64L);
  // Completions arrive in the frame's Completions phase.
  Engine::AddFramePump(FramePhase::Completions, [this] { Poll(); }, true);
}

WebRequestSystem::~WebRequestSystem() {
  AbortAll();
  if (!trustFile_.empty()) std::remove(trustFile_.c_str());
  curl_multi_cleanup(Multi(multi_));
}

void WebRequestSystem::AddTrustedCaFile(const std::string& pemPath) {
  if (std::find(extraCaFiles_.begin(), extraCaFiles_.end(), pemPath) == extraCaFiles_.end()) {
    extraCaFiles_.push_back(pemPath);
  }
  RebuildTrust();  // the file is read now: a file written anew is added anew
}

void WebRequestSystem::ClearExtraTrust() {
  extraCaFiles_.clear();
  RebuildTrust();
}

void WebRequestSystem::RebuildTrust() {
  if (!trustFile_.empty()) std::remove(trustFile_.c_str());
  trustFile_.clear();
  // With trustFile_ empty, Start leaves curl's default CA file in place.
  if (extraCaFiles_.empty()) return;
  // One file of the system's CAs and the extra ones: curl keeps a CA file
  // parsed across connections, which it cannot do for certificates added
  // to each connection's store.
  std::string bundle;
  if (CURL* probe = curl_easy_init()) {
    char* systemFile = nullptr;
    if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &systemFile) == CURLE_OK && systemFile) {
      bundle = ReadFile(systemFile);
    }
    curl_easy_cleanup(probe);
  }
  // The line break keeps a file's last line from running into the next certificate's first when it
  // has no line end.
  for (const auto& path : extraCaFiles_) bundle += "\n" + ReadFile(path);
  static int serial = 0;
  // The process id keeps processes apart and the serial gives each rebuild a new path, so what
  // curl parsed from an earlier bundle is not taken for this one.
  trustFile_ = (std::filesystem::temp_directory_path() /
                ("vorn-trust-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".pem"))
                   .string();
  std::ofstream(trustFile_, std::ios::binary | std::ios::trunc) << bundle;
}

void WebRequestSystem::Start(const std::shared_ptr<WebRequest>& request) {
  CURL* easy = curl_easy_init();
  if (!easy) {
    request->result_ = WebRequestResult::ConnectionError;
    request->error_ = "cannot create request";
    active_.push_back(request);  // completes on the next poll, like any other
    pendingFailures_.push_back(request.get());
    return;
  }
  request->handle_ = easy;
  curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are not followed: a 302 comes back as the reply itself, and Finish counts it as a
  // success.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // The system CA file alone, which curl keeps parsed for every later
  // connection; with a CA folder set it would parse the bundle afresh for
  // each new connection (tens of milliseconds of CPU each).
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  // Whatever the system's OpenSSL configuration allows, nothing older.
  curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!trustFile_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, trustFile_.c_str());
  // The time-out and the low-speed limit are this system's own (OutOfTime):
  // curl's low-speed limit would run from the start and cut off a server
  // that is still thinking.
  request->startedAt_ = Now();
  // Streamed bodies are large: fewer, larger pieces per poll.
  if (request->sink_) curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
  // A buffer inside the request, which has to stay in place as long as the handle uses it; Finish
  // adds its text to the error.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer_);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  if (request->method_ == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // curl does not copy this data, so upload_ must stay unchanged until the transfer ends. The
    // size is given because the body may hold zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->upload_.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request->upload_.size()));
  } else if (request->method_ != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request->method_.c_str());
  }
  curl_slist* list = nullptr;
  // The body goes out with the headers: no 100-continue round trip.
  list = curl_slist_append(list, "Expect:");
  // Each stored line ends in NUL and so can be passed as a C string; curl_slist_append copies it.
  for (size_t at = 0; at < request->headerLines_.size(); at = request->headerLines_.find('\0', at) + 1) {
    list = curl_slist_append(list, request->headerLines_.c_str() + at);
  }
  // The handle keeps only a pointer to the list, so the request owns it until its destructor.
  request->headerList_ = list;
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

  // Added before the multi handle accepts it, so that a refusal is found and completed by Poll
  // like any other.
  active_.push_back(request);
  if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
    request->result_ = WebRequestResult::ConnectionError;
    request->error_ = "cannot start request";
    pendingFailures_.push_back(request.get());
  }
}

void WebRequestSystem::Abort(WebRequest& request) {
  if (request.handle_) curl_multi_remove_handle(Multi(multi_), Easy(request.handle_));
  request.result_ = WebRequestResult::ConnectionError;
  request.error_ = "Request aborted";
  auto it = std::find_if(active_.begin(), active_.end(),
                         [&](const auto& p) { return p.get() == &request; });
  if (it != active_.end()) active_.erase(it);  // may destroy the request: touch nothing after
}

void WebRequestSystem::AbortAll() {
  while (!active_.empty()) {
    // This copy keeps the request alive while Abort erases it from active_, which also makes the
    // loop end.
    auto request = active_.back();
    request->done_ = nullptr;
    Abort(*request);
  }
  pendingFailures_.clear();
}

void WebRequestSystem::Finish(WebRequest& r, int code) {
  long status = 0;
  if (r.handle_) curl_easy_getinfo(Easy(r.handle_), CURLINFO_RESPONSE_CODE, &status);
  r.responseCode_ = status;
  if (code == CURLE_OK) {
    // For curl a 404 is a transfer that went well, so the status is judged here: the error becomes
    // the status line, such as "HTTP/1.1 404 Not Found", or "HTTP 404" without one.
    if (status >= 400) {
      r.result_ = WebRequestResult::ProtocolError;
      r.error_ = r.responseHeaders_.statusLine.empty() ? "HTTP " + std::to_string(status) : r.responseHeaders_.statusLine;
    } else {
      r.result_ = WebRequestResult::Success;
    }
    return;
  }
  // Asked before the code, since a refused and an oversized body both reach this point as curl's
  // write error.
  if (r.sinkRefused_) {
    r.result_ = WebRequestResult::DataProcessingError;
    r.error_ = "the body was refused by its receiver";
    return;
  }
  if (r.overflow_) {
    r.result_ = WebRequestResult::DataProcessingError;
    r.error_ = "response larger than " + std::to_string(r.maxResponseBytes_) + " bytes";
    return;
  }
  r.result_ = WebRequestResult::ConnectionError;
  if (code == CURLE_OPERATION_TIMEDOUT) {
    r.error_ = "Request timeout";
  } else {
    r.error_ = curl_easy_strerror(static_cast<CURLcode>(code));
    if (r.errorBuffer_[0]) r.error_ += std::string(": ") + r.errorBuffer_;
  }
}

void WebRequestSystem::Poll() {
  if (active_.empty()) return;
  int running = 0;
  curl_multi_perform(Multi(multi_), &running);

  // The storage of the polls before; a poll inside a completion takes its own.
  std::vector<std::shared_ptr<WebRequest>> finished;
  finished.swap(finishedSpare_);
  for (WebRequest* failed : pendingFailures_) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const auto& p) { return p.get() == failed; });
    if (it != active_.end()) {
      finished.push_back(*it);
      active_.erase(it);
    }
  }
  pendingFailures_.clear();
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebRequest* request = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &request);
    // Read before the handle is removed, because the message does not outlive that call.
    int code = msg->data.result;
    curl_multi_remove_handle(Multi(multi_), msg->easy_handle);
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const auto& p) { return p.get() == request; });
    if (it == active_.end()) continue;
    Finish(**it, code);
    finished.push_back(*it);
    active_.erase(it);
  }

  const double now = Now();
  // Comes after the finished transfers are taken out, so a reply that completed in this poll is
  // not turned into a time-out.
  for (auto it = active_.begin(); it != active_.end();) {
    WebRequest& r = **it;
    if (r.isDone() || !r.handle_ || !OutOfTime(r, now)) {
      ++it;
      continue;
    }
    curl_easy_getinfo(Easy(r.handle_), CURLINFO_RESPONSE_CODE, &r.responseCode_);
    curl_multi_remove_handle(Multi(multi_), Easy(r.handle_));
    r.result_ = WebRequestResult::ConnectionError;
    r.error_ = "Request timeout";
    finished.push_back(*it);
    it = active_.erase(it);
  }

  // Completions may start or dispose other requests; every one runs even if
  // an earlier one throws, and the first failure reaches the frame loop.
  std::exception_ptr first;
  for (auto& request : finished) {
    // Moved out first, so it runs once and what it captured is released at the end of this turn.
    auto done = std::move(request->done_);
    request->done_ = nullptr;
    // An earlier completion in this loop may have disposed this request.
    if (!done || request->disposed_) continue;
    try {
      done(*request);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  finished.clear();
  // A poll nested in a completion may have put its storage back already; then this one is dropped.
  if (finishedSpare_.capacity() == 0) finishedSpare_.swap(finished);
  if (first) std::rethrow_exception(first);
}

double WebRequestSystem::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool WebRequestSystem::OutOfTime(WebRequest& r, double now) {
  if (now - r.startedAt_ >= r.timeoutSeconds_) return true;
  const uint64_t seen = r.headerBytes_ + r.received_;
  if (seen == 0) return false;  // nothing yet: only the time-out applies
  // A negative start means that no window is open. The first one opens when bytes have been seen,
  // so a slow first answer is left to the time-out.
  if (r.windowStart_ < 0) {
    r.windowStart_ = now;
    r.windowBytes_ = seen;
    return false;
  }
  const double span = now - r.windowStart_;
  if (span < static_cast<double>(r.lowSpeedSeconds_)) return false;
  // With 100 bytes per second over 10 seconds, a window opened at 500 bytes needs 1000 more after
  // 10 seconds and 1200 after 12; a total of 1300 at 10 seconds is too slow, 1600 opens a new
  // window.
  if (static_cast<double>(seen - r.windowBytes_) < static_cast<double>(r.lowSpeedBytesPerSecond_) * span) return true;
  r.windowStart_ = now;
  r.windowBytes_ = seen;
  return false;
}

// Moves transfers on without completing them: results and completions wait for Poll even when 0 is
// returned. With waitMs above 0 it waits up to that long for network activity.
int WebRequestSystem::Advance(int waitMs) {
  if (active_.empty()) return 0;
  int running = 0;
  curl_multi_perform(Multi(multi_), &running);
  if (running > 0 && waitMs > 0) {
    curl_multi_poll(Multi(multi_), nullptr, 0, waitMs, nullptr);
    curl_multi_perform(Multi(multi_), &running);
  }
  return running;
}

}  // namespace engine
